#pragma once

#include <QString>
#include <QStringView>
#include <string>

// Text for GoogleTest's failure messages, which stream only 8-bit strings.
inline std::string Utf8(QStringView s)
{
    return s.toString().toStdString();
}
