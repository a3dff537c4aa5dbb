// Rules a schema row applies from the data: when it is disabled, its colour, and the
// dictionary name it asks for.
#include "Libs/inspector/dictionary_names.h"
#include "Libs/inspector/xsd_schema_editor.h"

#include "support/qstring_print.h"
#include "support/row_fixtures.h"

#include <gtest/gtest.h>

using namespace framework;
using namespace inspector_test;

namespace {

// The attributes supply a filled master (mode), a master whose text is "false" (off) and, by
// leaving out none, a missing one. Params gives a path with an element step, and opts is empty but
// has root as its parent, which the "../" parameters need.
const QString kData = QStringLiteral(
    "<root mode='x' off='false' town='12'><Params kind='abc'/><opts/></root>");

// A row of a one-attribute schema whose declaration carries Attributes, on Node.
class RowRules : public testing::Test
{
protected:
    // Attributes is pasted unescaped into the declaration, so a single quote inside a value has to
    // arrive as &apos;. Without a Node the row stands on the data root. The returned reference
    // survives later calls, because the vector holds pointers and growing it does not move the
    // rows.
    TXSDSchemaEditor& Row(const QString& Attributes, TXMLNode* Node = nullptr, TXSDSchemaEditor* Parent = nullptr)
    {
        schemas.push_back(Schema(QStringLiteral("xsd:"),
                                 QStringLiteral("<P:attribute name='v' type='P:string' ") + Attributes +
                                     QStringLiteral("/>")));
        rows.push_back(TXSDSchemaEditor::Create(Node ? Node : data.get(), Parent, &grid,
                                                Decl(*schemas.back(), QStringLiteral("v"))));
        return *rows.back();
    }

    // Members are destroyed from last to first, so the rows go before the schemas, the grid and
    // the data they were created with.
    std::unique_ptr<TXMLNode> data = Data(kData);
    TFakeGrid grid;
    std::vector<std::unique_ptr<TXMLNode>> schemas;
    std::vector<std::unique_ptr<TXSDSchemaEditor>> rows;
};

TEST_F(RowRules, TheMasterFieldsValueDisablesRowsThatItsRuleMatches)
{
    struct Case
    {
        const char* master;
        const char* rule; // null: no masterdisable
        bool disabled;
    };
    // A rule is compared with the whole master value, where * stands for a run of characters, ?
    // for one, and a leading ! reverses the answer. With kind='abc', "a?c" matches but "a?" is one
    // character short, and "!*b*" leaves the row enabled because *b* does match.
    const Case cases[] = {
        {"none", nullptr, true},          // an empty master disables by default
        {"mode", nullptr, false},
        {"mode", "x", true},
        {"mode", "!x", false},
        {"mode", "y", false},
        {"mode", "false", false},         // a rule of "false" is the empty rule
        {"off", nullptr, true},           // a master of "false" is empty
        {"off", "''", true},
        {"mode", "''", false},
        {"mode", "!''", true},
        {"Params/@kind", "a*", true},     // a path from the data root
        {"Params/@kind", "a?c", true},
        {"Params/@kind", "a?", false},
        {"Params/@kind", "!*b*", false},
    };
    for (const Case& c : cases) {
        QString attributes = QStringLiteral("master='%1'").arg(QLatin1String(c.master));
        // The quotes of a rule such as '' would end the single-quoted XML attribute, so they are
        // written as entities and come back when the schema is parsed.
        if (c.rule)
            attributes += QStringLiteral(" masterdisable='%1'").arg(QString::fromLatin1(c.rule).replace(
                QLatin1Char('\''), QStringLiteral("&apos;")));
        // The row stands on opts, which has no attributes of its own, so a value such as mode='x'
        // has to be found outside the row's node.
        TXSDSchemaEditor& row = Row(attributes, data->NodebyName(QStringLiteral("opts"), false, QString(), false));
        EXPECT_EQ(row.IsDisabled(), c.disabled) << c.master << " " << (c.rule ? c.rule : "(none)");
        EXPECT_EQ(row.GetAttributes().Contains(paReadOnly), c.disabled) << c.master;
    }
}

TEST_F(RowRules, ReadOnlyRowsGridsAndParentsDisable)
{
    TXSDSchemaEditor& parent = Row(QString());
    TXSDSchemaEditor& child = Row(QString(), nullptr, &parent);
    EXPECT_FALSE(child.IsDisabled());
    // The same child answered false a line earlier, so IsDisabled follows the parent's current
    // flag and does not keep the state from creation.
    parent.ReadOnly = true;
    EXPECT_TRUE(child.IsDisabled());
    // Cleared first, so that the grid's flag alone accounts for the next true.
    parent.ReadOnly = false;
    grid.GridReadOnly = true;
    EXPECT_TRUE(child.IsDisabled());
}

TEST_F(RowRules, RequiredHighlightedAndDisabledRowsHaveTheirColours)
{
    struct Case
    {
        const char* attributes;
        const char* value;
        TColor color;
    };
    // Highlight pairs are tried from left to right: "y" passes x and '' and ends at *, giving
    // 0x00FF00. A highlight for the empty value wins over the red of an empty required field, and
    // the grey of a disabled row wins over that red too. 0x1FFFFFFF is the result when no rule
    // gives a colour.
    const Case cases[] = {
        {"use='required'", "", 0x0000FF},
        {"required='true'", "", 0x0000FF},
        {"nillable='false'", "", 0x0000FF},
        {"use='required'", "1", 0x1FFFFFFF},
        {"", "", 0x1FFFFFFF},
        {"highlight='x=clRed, &apos;&apos;=clYellow, *=$00FF00'", "x", 0x0000FF},
        {"highlight='x=clRed, &apos;&apos;=clYellow, *=$00FF00'", "", 0x00FFFF},
        {"highlight='x=clRed, &apos;&apos;=clYellow, *=$00FF00'", "y", 0x00FF00},
        {"highlight='x=clRed'", "y", 0x1FFFFFFF},
        {"use='required' highlight='&apos;&apos;=clLime'", "", 0x00FF00},
        {"highlight='x=no colour at all, *=clRed'", "x", 0x1FFFFFFF}, // the first match decides
        {"highlight='junk, x = clBlue '", "x", 0xFF0000},
        {"use='required' master='none'", "", 0x808080},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<TXMLNode> node = Data(QStringLiteral("<n v='%1'/>").arg(QLatin1String(c.value)));
        EXPECT_EQ(Row(QLatin1String(c.attributes), node.get()).GetPropColor(), c.color)
            << c.attributes << " / " << c.value;
    }
}

TEST(DictionaryNames, ParametersAreLiteralsParentPathsOrPathsFromTheGridsNode)
{
    const std::unique_ptr<TXMLNode> data = Data(kData);
    TXMLNode* opts = data->NodebyName(QStringLiteral("opts"), false, QString(), false);
    struct Case
    {
        const char* name;
        const char* expanded;
    };
    // An empty parameter before the first value leaves no comma, so (@none, '7') becomes (7),
    // while one after a value keeps its comma, as in (7,). When nothing but empty parameters
    // remain, the brackets go as well.
    const Case cases[] = {
        {"cities", "cities"},
        {"streets('5', ../@town, Params/@kind)", "streets(5,12,abc)"},
        {"streets( Params/@none , '7')", "streets(7)"},
        {"streets('7', Params/@none)", "streets(7,)"},
        {"streets(../@none, Params/@none)", "streets"},
        {"streets()", "streets"},
        {"streets('')", "streets"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandDictionaryName(QLatin1String(c.name), *opts, data.get()), QLatin1String(c.expanded)) << c.name;
    // A "../" parameter on a node without a parent, and paths without a grid node, read empty.
    EXPECT_EQ(ExpandDictionaryName(QStringLiteral("s(../@town)"), *data, data.get()), QStringLiteral("s"));
    EXPECT_EQ(ExpandDictionaryName(QStringLiteral("s(Params/@kind)"), *opts, nullptr), QStringLiteral("s"));
}

TEST_F(RowRules, ARowAsksTheGridForItsDictionaryByTheExpandedName)
{
    grid.Current = data.get();
    TXSDSchemaEditor& row = Row(QStringLiteral("id='@streets(&apos;5&apos;, ../@town)'"),
                                data->NodebyName(QStringLiteral("opts"), false, QString(), false));
    // The row keeps the name without its @ and with the parameters unexpanded. The paths are read
    // when the dictionary is asked for, so the request below already holds town's 12.
    EXPECT_EQ(row.DictionaryName, QStringLiteral("streets('5', ../@town)"));
    // The fake grid has no dictionary of this name, hence the null. The call is still needed,
    // since it makes the request that is checked next.
    EXPECT_EQ(row.Dictionary(), nullptr);
    EXPECT_EQ(grid.Requested, QStringList{QStringLiteral("streets(5,12)")});
}

} // namespace
