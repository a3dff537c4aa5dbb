// The row editor base and the plain node rows.
#include "Libs/inspector/prop_editor.h"

#include "support/qstring_print.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/lists/string_list.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace framework;

namespace {

// A row with a fixed list of values that remembers what was stored.
class TListRow : public TXMLPropEditor
{
public:
    QStringList Values;
    QString Stored;
    // Attributes added to those of the base class, so a test can turn on sorting without another
    // subclass.
    TPropertyAttributes Extra;

    void GetProperties(const TPropEnumProc&, void*) override {}
    void GetValues(TStringList*, const TGetStrProc& EnumProc) override
    {
        for (const QString& v : Values)
            EnumProc(v);
    }
    QString GetValue() override { return Stored; }
    void SetValue(const QString& Value) override { Stored = Value; }
    TPropertyAttributes GetAttributes() override
    {
        // Starting from the base result keeps paReadOnly following the ReadOnly field.
        TPropertyAttributes result = TXMLPropEditor::GetAttributes();
        // Walks the ordinals from 0 and relies on paFullWidthName being the highest, at 8.
        for (int i = 0; i <= paFullWidthName; ++i)
            if (Extra.Contains(TPropertyAttribute(i)))
                result.Include(TPropertyAttribute(i));
        return result;
    }
};

TEST(PropertyAttributes, EachAttributeIsTheBitOfItsOrdinal)
{
    EXPECT_EQ((TPropertyAttributes{paValueList}.Bits()), 1u);
    EXPECT_EQ((TPropertyAttributes{paReadOnly}.Bits()), 64u);
    EXPECT_EQ((TPropertyAttributes{paFullWidthName}.Bits()), 256u);
    // Bits beyond the nine known attributes are dropped: 0xFFFF keeps only bits 0 to 8, which is
    // 0x1FF.
    const TPropertyAttributes all = TPropertyAttributes::FromBits(0xFFFF);
    EXPECT_EQ(all.Bits(), 0x1FFu);
    EXPECT_TRUE((TPropertyAttributes{paDialog, paSortList}.Exclude(paDialog) == TPropertyAttributes{paSortList}));
}

TEST(PropEditorBase, AnswersTheDefaultsOfTheProtocol)
{
    TListRow row;
    // The qualified calls bypass virtual dispatch and reach the base versions. A plain GetValue()
    // would answer with Stored.
    EXPECT_EQ(row.TXMLPropEditor::GetName(), QStringLiteral("Prop Name"));
    EXPECT_EQ(row.TXMLPropEditor::GetValue(), QString());
    EXPECT_EQ(row.GetAllowedChars(), QString());
    EXPECT_EQ(row.GetEditLimit(), 255);
    EXPECT_EQ(row.GetPropColor(), 0x1FFFFFFF);
    EXPECT_TRUE(row.GetAttributes().Empty());
    row.ReadOnly = true;
    // Equality of the whole set, so ReadOnly must add this one attribute and no other.
    EXPECT_TRUE((row.GetAttributes() == TPropertyAttributes{paReadOnly}));
    EXPECT_EQ(row.AsXML(QStringLiteral("row"))->Code(), QStringLiteral("<row READONLY=\"1\"/>"));
}

TEST(PropEditorBase, EditStepsToTheNextValueAndWraps)
{
    TListRow row;
    row.Values = {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")};
    struct Case
    {
        bool sorted;
        const char* current;
        const char* next;
    };
    // Unsorted, the order is b, a, c, so b steps to a and c wraps to b. Sorted, it is a, b, c, so
    // b steps to c and c wraps to a. A current value that is not in the list, such as zzz or the
    // empty text, leads to the first value of the order in use.
    const Case cases[] = {
        {false, "b", "a"}, {false, "c", "b"}, {false, "zzz", "b"},
        {true, "b", "c"},  {true, "c", "a"},  {true, "", "a"},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so sorting does not carry over from one to the next.
        row.Extra = c.sorted ? TPropertyAttributes{paSortList} : TPropertyAttributes{};
        row.Stored = QLatin1String(c.current);
        row.Edit();
        EXPECT_EQ(row.Stored, QLatin1String(c.next)) << c.sorted << " " << c.current;
    }
    // With no values to step to, Edit() must leave the stored value alone rather than clear it.
    row.Values.clear();
    row.Stored = QStringLiteral("kept");
    row.Edit();
    EXPECT_EQ(row.Stored, QStringLiteral("kept"));
}

TEST(NodeEditor, ShowsNodesAttributesAndChildren)
{
    const std::unique_ptr<TXMLNode> doc = TXMLNode::CreateDoc(QStringLiteral("<n a=\"1\"><c>t</c><e/></n>"));
    // The row works on the document's own node, so the document has to outlive the row and the
    // children made from it.
    TXMLNodeEditor row(doc.get(), nullptr);
    EXPECT_EQ(row.GetName(), QStringLiteral("n"));
    EXPECT_EQ(row.GetValue(), QStringLiteral("<+>"));
    EXPECT_TRUE((row.GetAttributes() == TPropertyAttributes{paDialog, paReadOnly, paSubProperties}));

    std::vector<std::unique_ptr<TXMLPropEditor>> children;
    // The callback receives ownership of each child row and must move it somewhere that lasts;
    // otherwise the row is gone when the callback returns.
    row.GetProperties([&](std::unique_ptr<TXMLPropEditor> Prop, void*) { children.push_back(std::move(Prop)); },
                      nullptr);
    // Attributes come before child elements, giving a, c and e in that order.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->GetName() + QLatin1Char('=') + children[0]->GetValue(), QStringLiteral("a=1"));
    EXPECT_EQ(children[1]->GetName(), QStringLiteral("c"));
    EXPECT_TRUE((children[0]->GetAttributes() == TPropertyAttributes{paValueList, paSortList, paRevertable}));
    // The element e has neither attributes nor children, so paSubProperties is absent here, unlike
    // for n above.
    EXPECT_TRUE((children[2]->GetAttributes() == TPropertyAttributes{paDialog, paReadOnly}));

    // Only an attribute's value can be set.
    children[0]->SetValue(QStringLiteral("2"));
    // Setting an element's row is silently ignored: c keeps its text t, while the attribute's new
    // value shows up in the document's code.
    children[1]->SetValue(QStringLiteral("changed"));
    EXPECT_EQ(doc->Code(), QStringLiteral("<n a=\"2\"><c>t</c><e/></n>"));
}

} // namespace
