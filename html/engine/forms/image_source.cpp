/*
 * Carries an element's image from its address to an entry of the document's cache. The fields are
 * references into the owning element, so each step changes the element itself. ParseAttribute sets
 * the address, Load fetches, and DropIfStale has to run before HI is used again, since a cache
 * reset leaves it dangling.
 */
#include "html/engine/forms/image_source.h"

#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/markup/graphics/image.h"
#include "html/markup/strings/text_routines.h"
#include "platform/graphics/image.h"

#include <exception>

bool ImageDecoded(const THtImage* I)
{
    if (!I)
        return false;
    const std::shared_ptr<const TGPImage> gi = I->GI();
    return gi && gi->GetLastStatus() == TGPStatus::Ok && I->Width() > 0 && I->Height() > 0;
}

void TImageSource::ParseAttribute(const TElement& Owner, const QString& Name, const QString& Value)
{
    const QString old = Url;
    if (Name == u"src")
        Url = Value;
    else if (Name == u"xlink:href")
        Url = UrlDecode(Value);
    // Compared after decoding, so setting the same address again keeps the image.
    if (Url != old && HI) {
        HI = nullptr; // the cache keeps it
        if (THtDocument* doc = Owner.Document())
            doc->NeedRecalc = true;
    }
}

void TImageSource::Load(TElement& Owner)
{
    THtDocument* doc = Owner.Document();
    if (Url.isEmpty() || !doc)
        return;
    // Noted before the request, so a reset during GetImage leaves the image stale, not current.
    fImageGeneration = doc->ImageGeneration();
    try {
        HI = doc->GetImage(Url, &Owner);
    } catch (const std::exception&) {
        HI = nullptr; // a host callback that fails gives no image
    }
    if (!HI) {
        Url.clear(); // not asked for again
        return;
    }
    doc->NeedRecalc = true;
    if (ImageDecoded(HI) && HI->Animated()) {
        doc->SetFlag(efHasAnimatedImages, true);
        doc->SubscribetoAnimation();
    }
}

void TImageSource::DropIfStale(const TElement& Owner)
{
    // Compares generations only; HI may be freed already and is not dereferenced.
    if (const THtDocument* doc = Owner.Document(); HI && doc && fImageGeneration != doc->ImageGeneration())
        HI = nullptr;
}
