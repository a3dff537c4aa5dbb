#pragma once

#include <QString>
#include <cstdint>

class TElement;
class THtImage;

// What every element that shows one image from the document's cache does with its
// source: the HTML image and the SVG image keep the same three fields and follow the
// same steps, so the steps live here once.
struct TImageSource {
    QString& Url;
    THtImage*& HI;              // held by the document's image cache
    uint32_t& fImageGeneration; // the cache generation HI belongs to

    // Takes "src" as it is and "xlink:href" URL-decoded; a new source drops the image
    // and asks for a new layout.
    void ParseAttribute(const TElement& Owner, const QString& Name, const QString& Value);
    // Asks the document for the image of Url; Url is emptied when none comes back, so it
    // is not asked for again. A failing host callback gives no image.
    void Load(TElement& Owner);
    // Drops an image freed by a reset of the document's image cache, so that it is
    // asked for again.
    void DropIfStale(const TElement& Owner);
};

// Whether the image is decoded and has a size.
bool ImageDecoded(const THtImage* I);
