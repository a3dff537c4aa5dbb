#pragma once

#include <QString>
#include <QStringList>

// Values that must come back unchanged from the XML model's writer and reader, also when
// they travel inside a SOAP call: markup characters, entity look-alikes, blanks only,
// leading and trailing blanks, control characters, Cyrillic and characters beyond the BMP.
inline QStringList RoundTripValues()
{
    return {
        QStringLiteral("<"),
        QStringLiteral(">"),
        QStringLiteral("&"),
        QStringLiteral("\""),
        QStringLiteral("'"),
        QStringLiteral("a < b > c & d \"e\" 'f'"),
        QStringLiteral("&gt;&lt;&amp;&#65;&quot;"),
        QStringLiteral("]]>"),
        QStringLiteral(" "),
        QStringLiteral("   "),
        QStringLiteral("\r\n\t "),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("Привет, мир"),
        QString::fromUcs4(U"\U0001F600 \U00010348 mixed \U0001D11E"),
        QStringLiteral("tab\there"),
    };
}
