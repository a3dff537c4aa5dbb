#pragma once

#include <QLatin1String>
#include <QString>

// A DATAPACKET-like row set: an XML declaration, field definitions and `rows` rows of six
// attributes each, one per line (10,000 rows make about 1 MB of text).
inline QString MakeDataPacket(int rows)
{
    QString text = QStringLiteral(
        "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"ID\" fieldtype=\"i4\"/><FIELD attrname=\"NAME\" fieldtype=\"string\" WIDTH=\"60\"/>"
        "<FIELD attrname=\"CITY\" fieldtype=\"string\" WIDTH=\"30\"/><FIELD attrname=\"AMOUNT\" fieldtype=\"r8\"/>"
        "<FIELD attrname=\"DATE\" fieldtype=\"date\"/><FIELD attrname=\"STATUS\" fieldtype=\"string\" WIDTH=\"1\"/>"
        "</FIELDS><PARAMS LCID=\"1049\"/></METADATA><ROWDATA>\r\n");
    static const char* const cities[] = {"Moscow", "Kazan", "Samara", "Tver"};
    for (int i = 1; i <= rows; ++i) {
        text += QStringLiteral("<ROW ID=\"%1\" NAME=\"Customer %1 &amp; Sons\" CITY=\"%2\" "
                               "AMOUNT=\"%3.%4\" DATE=\"2011-%5-%6\" STATUS=\"A\"/>\r\n")
                    .arg(i)
                    .arg(QLatin1String(cities[i % 4]))
                    .arg(i * 37 % 100000)
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                    .arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
    }
    text += QStringLiteral("</ROWDATA></DATAPACKET>");
    return text;
}

// The row set of 10,000 rows, built once.
inline const QString& DataPacket()
{
    static const QString text = MakeDataPacket(10000);
    return text;
}
