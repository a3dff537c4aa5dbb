// Feeds arbitrary bytes to the image decoders: the GIF block scanner, the bitmap and
// JPEG decoders and the general decoder behind document images, then steps the frames
// and builds the texture brush of the result.
#include "html/markup/graphics/image.h"
#include "platform/images/gif_frame_delays.h"
#include "platform/images/image_decoder.h"

#include "fuzz_application.h"

#include <QGuiApplication>
#include <QImageReader>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // 64 megabytes at most per image: forged sizes stay cheap.
    StartOffscreenApplication<QGuiApplication>("fuzz_images", [] { QImageReader::setAllocationLimit(64); });

    // A copy with no spare room after the data, so that any read past the end is caught.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    GifFrameDelays(bytes);
    DecodeBitmapFile(bytes);

    THtImage image(bytes);
    for (int step = 0; step < 4; ++step) {
        image.NextFrame(1000);
        image.CheckFrame();
    }
    image.GetBrush({3, 4}, 0, 7);
    return 0;
}
