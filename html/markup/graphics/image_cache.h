#pragma once

#include "html/markup/graphics/image.h"
#include "html/markup/strings/fast_string_list.h"

#include <QString>

// A document's decoded images keyed by URL: a sorted list whose lookups ignore ASCII case;
// it owns its images and frees them with their entries.
class THtImages : public TFastStringListOf<THtImage, true>
{
public:
    THtImages();

    // The image cached under Url; null when there is none.
    THtImage* FindImage(const QString& Url) const;
};
