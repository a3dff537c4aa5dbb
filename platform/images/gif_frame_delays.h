#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

// The delay of every image of a GIF file in hundredths of a second, in file order, as its
// graphic control extension gives it (0 for an image without one). Reading stops at the
// trailer, at a malformed block or at the end of the data; what was read until then is
// kept. Not a GIF: empty.
std::vector<int32_t> GifFrameDelays(const QByteArray& data);
