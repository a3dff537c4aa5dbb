/*
 * Checks XML escaping and its undoing, and the conversion between dates and XSD date text, on
 * fixed samples and, for escaping, by a round trip.
 */
#include "Libs/services/xml/xml_text.h"
#include "platform/runtime/exception.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

TEST(XmlText, EncodingsAndDecodings)
{
    const QString raw = QStringLiteral("a&b\"c<d>e");
    EXPECT_EQ(XMLEncode(raw), "a&amp;b&quot;c&lt;d&gt;e");
    EXPECT_EQ(XMLEncodeAttr(raw), "a&amp;b&quot;c&lt;d>e");
    EXPECT_EQ(XMLDecode(XMLEncode(raw)), raw);
    // "&amp;" goes last, so an escaped entity comes back as the entity's text.
    EXPECT_EQ(XMLDecode("&amp;lt; &#65;"), "&lt; &#65;");
    // This decoder resolves only the ampersand and less-than entities; the other two stay as they
    // are.
    EXPECT_EQ(DecodeXMLText("&amp;lt; &lt; &gt; &quot;"), "&lt; < &gt; &quot;");
    EXPECT_EQ(DecodeXMLText("plain"), "plain");
}

TEST(XmlText, XsdDatesBothWays)
{
    EXPECT_EQ(XSDDatetoDate("2010-03-05"), EncodeDate(2010, 3, 5));
    EXPECT_EQ(XSDDatetoDate("2012-02-29T10:00:00+03:00"), EncodeDate(2012, 2, 29));
    EXPECT_THROW(XSDDatetoDate("2010-00-05"), EConvertError); // "00" is month 0
    EXPECT_THROW(XSDDatetoDate("2010-02-30"), EConvertError);
    EXPECT_THROW(XSDDatetoDate("20x0-01-05"), EConvertError);
    // The fraction 0.75 is 18:00 on that day, and it is dropped.
    EXPECT_EQ(DatetoXSDDate(EncodeDate(2010, 3, 5) + 0.75), "2010-03-05");
    // The year is not padded to four digits.
    EXPECT_EQ(DatetoXSDDate(EncodeDate(987, 12, 1)), "987-12-01");
}
