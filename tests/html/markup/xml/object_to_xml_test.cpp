/*
 * Checks how objects are written as XML attributes from property tables that their classes
 * declare. Each sample class returns a static table of fields and properties, and ObjectToXMLNode
 * turns the object into a node whose markup is compared as a whole. A derived table is chained to
 * that of its base, which shows what is inherited and what is not.
 */
#include "html/markup/xml/object_to_xml.h"
#include "platform/runtime/date_time.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A public field, a published Boolean property and a private field.
class TSample
{
public:
    int32_t Count = 3;
    bool Visible() const { return fVisible; }

    static const THtPropertyTable<TSample>& PropertyTable()
    {
        // A local static, so the table is built once, on the first call.
        static const THtPropertyTable<TSample> table{
            HtField("Count", &TSample::Count),
            HtProperty("Visible", &TSample::Visible),
        };
        return table;
    }

private:
    bool fVisible = true;
    [[maybe_unused]] int32_t fSecret = 42; // not declared: private members are not written
};

enum TShade : uint8_t { shLight, shDark, shDeep };

class TBaseItem
{
public:
    // Holds the characters that must be escaped in an attribute value.
    QString Caption = QStringLiteral("base \"<&\"");
    // Too large for 32 bits, so a narrowing on the way would show.
    int64_t Id = 10000000000;
    QString Title() const { return QStringLiteral("t"); }

    static const THtPropertyTable<TBaseItem>& PropertyTable()
    {
        static const THtPropertyTable<TBaseItem> table{
            HtField("Caption", &TBaseItem::Caption),
            HtField("Id", &TBaseItem::Id),
            HtProperty("Title", &TBaseItem::Title),
        };
        return table;
    }
};

class TItem : public TBaseItem
{
public:
    TShade Shade = shDeep;
    double Ratio = 2.5;
    TDateTime Created = EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 0);
    QChar Mark = u'x';
    int32_t Width = -4;

    // The entry "width" is in lower case on purpose: names are upper-cased on output, so it meets
    // "Width" below. The field gives -4, and the property then replaces that with -8.
    static const THtPropertyTable<TItem>& PropertyTable()
    {
        static const THtPropertyTable<TItem> table(TBaseItem::PropertyTable(), {
            HtField("Shade", &TItem::Shade),
            HtField("Ratio", &TItem::Ratio),
            HtField("Created", &TItem::Created, tkDateTime),
            HtField("Mark", &TItem::Mark),
            HtField("width", &TItem::Width),
            // A property of the same upper-cased name replaces the field's value.
            HtProperty<TItem>("Width", [](const TItem& item) { return item.Width * 2; }),
        });
        return table;
    }
};

} // namespace

TEST(ObjectToXml, WritesPublicFieldsAndPublishedProperties)
{
    const std::unique_ptr<THtXMLNode> node = ObjectToXMLNode(TSample(), QStringLiteral("sample"));
    EXPECT_EQ(node->Code().toStdString(), "<sample COUNT=\"3\" VISIBLE=\"1\"/>");
    EXPECT_EQ(node->TagType, htIdent);
    EXPECT_EQ(node->Parent, nullptr);
}

TEST(ObjectToXml, WritesEachKindAndInheritedFieldsButNotInheritedProperties)
{
    const std::unique_ptr<THtXMLNode> node = ObjectToXMLNode(TItem(), QStringLiteral("item"));
    // Attributes come out sorted by name, not in table order. The enum is written as its number,
    // and the inherited Title property is absent although the inherited fields are there.
    EXPECT_EQ(node->Code().toStdString(),
              "<item CAPTION=\"base &quot;&lt;&amp;&quot;\" CREATED=\"05.03.2024 07:08:09\" ID=\"10000000000\" "
              "MARK=\"x\" RATIO=\"2.5\" SHADE=\"2\" WIDTH=\"-8\"/>");

    // The base class written as itself declares its property.
    EXPECT_EQ(ObjectToXMLNode(TBaseItem(), QStringLiteral("b"))->GetAttr(u"TITLE").toStdString(), "t");
}
