/*
 * Turns two small record classes into XML elements with ObjectToXML and compares the exact text.
 * Each class lists its fields in a property table, and the writer makes one attribute from a field
 * of the class itself. The last tests show that the numbers use the current format settings and
 * that a bad tag raises the same kind of message as the XML parser.
 */
#include "Libs/services/xml/xml_object_writer.h"
#include "platform/runtime/format_settings.h"

#include "support/qstring_print.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// The writer prints the number of the enumerator, so mdAuto appears as MODE="2"; reordering the
// names changes the expected text.
enum TMode : uint8_t { mdOff, mdOn, mdAuto };

class TBaseRecord
{
public:
    QString Owner = QStringLiteral("base");

    static const THtPropertyTable<TBaseRecord>& PropertyTable()
    {
        static const THtPropertyTable<TBaseRecord> table{HtField("Owner", &TBaseRecord::Owner)};
        return table;
    }
};

class TRecord : public TBaseRecord
{
public:
    QString Caption;
    bool Active = true;
    int32_t Count = 0;
    int64_t Big = 10000000000;
    double Ratio = 0.25;
    TDateTime Created = 45000.5;
    TMode Mode = mdAuto;
    QChar Mark = u'x';
    QString Note = QStringLiteral("a \"b\" <c>");

    // For a default record this gives 0 + 1 = 1, so TOTAL is not missing because the value is
    // empty.
    int32_t Total() const { return Count + 1; }

    static const THtPropertyTable<TRecord>& PropertyTable()
    {
        // "count" is written in lower case on purpose for the checks: the attribute still comes
        // out as COUNT.
        static const THtPropertyTable<TRecord> table(TBaseRecord::PropertyTable(), {
            HtField("Caption", &TRecord::Caption),
            HtField("Active", &TRecord::Active),
            HtField("count", &TRecord::Count),
            HtField("Big", &TRecord::Big),
            HtField("Ratio", &TRecord::Ratio),
            HtField("Created", &TRecord::Created, tkDateTime),
            HtField("Mode", &TRecord::Mode),
            HtField("Mark", &TRecord::Mark),
            HtField("Note", &TRecord::Note),
            HtProperty("Total", &TRecord::Total),
        });
        return table;
    }

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const { return ObjectToXML(*this, Tag); }
};

} // namespace

TEST(XmlObjectWriter, WritesTheClassOwnFieldsOnly)
{
    TRecord record;
    const std::unique_ptr<TXMLNode> node = record.AsXML("rec");
    // No CAPTION (empty), no OWNER (inherited), no TOTAL (a property); the date-time as
    // its day number.
    EXPECT_EQ(node->Code(), "<rec ACTIVE=\"1\" COUNT=\"0\" BIG=\"10000000000\" RATIO=\"0.25\" CREATED=\"45000.5\" "
                            "MODE=\"2\" MARK=\"x\" NOTE=\"a &quot;b&quot; &lt;c>\"/>");
    EXPECT_EQ(node->Parent, nullptr);

    record.Caption = "c";
    // False is written as "0" and not dropped, unlike an empty string.
    record.Active = false;
    EXPECT_EQ(record.AsXML("rec")->GetAttr("CAPTION"), "c");
    EXPECT_EQ(record.AsXML("rec")->GetAttr("ACTIVE"), "0");
    EXPECT_EQ(ObjectToXML(TBaseRecord(), "b")->Code(), "<b OWNER=\"base\"/>");
}

TEST(XmlObjectWriter, NumbersFollowTheFormatSettings)
{
    TFormatSettings settings;
    settings.DecimalSeparator = u',';
    // Must stand before AsXML, so that the comma is in force when 0.25 and 45000.5 become text.
    ScopedFormatSettings scoped(settings);
    const std::unique_ptr<TXMLNode> node = TRecord().AsXML("rec");
    EXPECT_EQ(node->GetAttr("RATIO"), "0,25");
    EXPECT_EQ(node->GetAttr("CREATED"), "45000,5");
}

TEST(XmlObjectWriter, AnInvalidTagRaisesTheParserError)
{
    // Each tag fails at another point: no name at all, a second word that reads as an attribute
    // without "=", and a letter that names may not contain.
    const TRecord record;
    EXPECT_TRUE(ErrorText([&] { record.AsXML(""); }).startsWith("Tag name expected: "));
    EXPECT_TRUE(ErrorText([&] { record.AsXML("a b"); }).startsWith("= expected:"));
    EXPECT_TRUE(ErrorText([&] { record.AsXML(QString::fromUtf8("запись")); }).startsWith("1 :Illegal symbol in XML:"));
}
