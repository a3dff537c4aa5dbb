#pragma once

#include <QChar>
#include <QString>
#include <cstddef>
#include <cstdint>

// A fuzz input split into a mode byte (its first byte) and the text of the rest: as UTF-8
// when bit 0 of the mode is set, otherwise as raw UTF-16 units, so that surrogates, NULs
// and characters above 255 all occur. The text is a copy with no spare room after it, so
// that any read past its end is caught. False for an empty input.
inline bool ReadFuzzInput(const uint8_t* data, size_t size, uint8_t& mode, QString& text)
{
    if (size < 1)
        return false;
    mode = data[0];
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const auto length = static_cast<qsizetype>(size - 1);
    const QString decoded = (mode & 1) ? QString::fromUtf8(bytes, length)
                                       : QString(reinterpret_cast<const QChar*>(bytes), length / 2);
    text = QString(decoded.constData(), decoded.size());
    return true;
}
