#pragma once

#include <QChar>
#include <QString>
#include <cstddef>
#include <cstdint>

// The text of a fuzz input: as UTF-8, or as raw UTF-16 units so that surrogates, NULs and
// characters above 255 all occur. The text is a copy with no spare room after it, so that
// any read past its end is caught.
inline QString FuzzText(const uint8_t* data, size_t size, bool utf8)
{
    const QString text = utf8 ? QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size))
                              : QString(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    return QString(text.constData(), text.size());
}
