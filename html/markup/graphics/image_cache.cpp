/*
 * Sets up the URL-keyed image list and turns a failed lookup into null.
 */
#include "html/markup/graphics/image_cache.h"

THtImages::THtImages()
{
    SetCaseSensitive(false);
    SetSorted(true);
}

THtImage* THtImages::FindImage(const QString& Url) const
{
    int32_t index;
    return Find(Url, index) ? Objects(index) : nullptr;
}
