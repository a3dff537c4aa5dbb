#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

// A GIF89a of 2 x 2 frames with a red and blue global palette; frame i is all red for
// even i and all blue for odd i. A frame with a delay gets a graphic control extension.
inline QByteArray MakeGif(const std::vector<std::optional<int>>& delays)
{
    QByteArray gif("GIF89a");
    auto word = [&gif](int v) {
        gif.append(char(v & 0xFF));
        gif.append(char(v >> 8));
    };
    word(2);
    word(2);
    gif.append(char(0x80)); // global palette of 2 colours
    gif.append(2, '\0');
    gif.append(QByteArray("\xFF\x00\x00\x00\x00\xFF", 6));
    for (size_t i = 0; i < delays.size(); ++i) {
        if (delays[i]) {
            gif.append(QByteArray("\x21\xF9\x04\x00", 4));
            word(*delays[i]);
            gif.append(2, '\0');
        }
        gif.append(char(0x2C));
        word(0);
        word(0);
        word(2);
        word(2);
        gif.append('\0');
        // LZW with 2-bit pixels: a clear code before every pixel keeps codes 3 bits wide.
        const int pixel = int(i % 2);
        std::vector<int> codes;
        for (int p = 0; p < 4; ++p)
            codes.insert(codes.end(), {4, pixel});
        codes.push_back(5);
        QByteArray packed;
        unsigned bits = 0;
        int count = 0;
        for (int code : codes) {
            bits |= unsigned(code) << count;
            for (count += 3; count >= 8; count -= 8, bits >>= 8)
                packed.append(char(bits & 0xFF));
        }
        if (count > 0)
            packed.append(char(bits & 0xFF));
        gif.append(char(2));
        gif.append(char(packed.size()));
        gif.append(packed);
        gif.append('\0');
    }
    gif.append(char(0x3B));
    return gif;
}
