// What a schema row tells its grid about itself: kind, caption, values and typing limits,
// the same whichever prefix the schema uses.
#include "Libs/inspector/xsd_schema_editor.h"

#include "Libs/services/checks/validation_service.h"
#include "support/qstring_print.h"
#include "support/error_text.h"
#include "support/row_fixtures.h"

#include <gtest/gtest.h>

namespace xsd_row_kinds_test {

using namespace framework;
using namespace inspector_test;

namespace {

// A validator that upper-cases, refuses values that do not start with "A" and gives the
// in-place editor a mask, characters and a length.
class TCodeValidator : public TAbstractValidator
{
public:
    TCodeValidator()
    {
        // Both limits reach the row with the semantic testcode: the characters come back from
        // GetAllowedChars and the 7 from MaxLength, while its GetEditLimit stays at 255.
        fAllowedChars = QStringLiteral("ABC0123456789");
        fMaxLength = 7;
    }
    QString EditTemplate() override { return QStringLiteral("!999;1;_"); }
    QString Normalize(const QString& Value) override { return Value.toUpper(); }
    // An empty result accepts the value, any other is the text of the refusal. The comparison is
    // case-sensitive, so a12 passes only once Normalize has made it A12.
    QString Check(const TScriptValue& Value, TObjectBase*) override
    {
        return Value.AsString().startsWith(QLatin1Char('A')) ? QString() : QStringLiteral("Код должен начинаться с A");
    }
};

// Schema replaces "P:" with the prefix under test and single quotes with double ones, so the two
// quote styles can mix here. A new declaration that a test fetches through Row needs a name no
// earlier node carries, since Decl returns the first match.
const char* const kKindsSchema =
    "<P:element name=\"root\"><P:complexType><P:sequence>"
    " <P:element name='amount'><P:complexType><P:simpleContent><P:extension base='P:decimal'>"
    "  <P:attribute name='currency' type='P:string'/></P:extension></P:simpleContent></P:complexType></P:element>"
    " <P:element name='stamp'><P:complexType><P:simpleContent><P:restriction base='P:dateTime'/>"
    "  </P:simpleContent></P:complexType></P:element>"
    " <P:element name='box'><P:complexType><P:sequence><P:element name='inner' type='P:string'/>"
    "  </P:sequence></P:complexType></P:element>"
    " <P:element name='customer' type='TCustomer'/>"
    " <P:element ref='address'/>"
    "</P:sequence>"
    " <P:attribute name='s' type='P:string'><P:annotation><P:documentation>Caption S</P:documentation>"
    "  </P:annotation></P:attribute>"
    " <P:attribute name='n' type='P:integer'/>"
    " <P:attribute name='f' type='P:float'/>"
    " <P:attribute name='lim'><P:simpleType><P:restriction base='P:string'><P:maxLength value='12'/>"
    "  </P:restriction></P:simpleType></P:attribute>"
    " <P:attribute name='badlim'><P:simpleType><P:restriction base='P:string'><P:maxLength value='x12'/>"
    "  </P:restriction></P:simpleType></P:attribute>"
    " <P:attribute name='b' type='P:boolean'/>"
    " <P:attribute name='ib' type='P:intboolean'/>"
    " <P:attribute name='e'><P:simpleType><P:restriction base='P:string'><P:enumeration value='b'/>"
    "  <P:enumeration value='a'/></P:restriction></P:simpleType></P:attribute>"
    " <P:attribute name='ne' type='TColour'/>"
    " <P:attribute name='ms' id='@cities' multiselect='true'/>"
    " <P:attribute name='dd' id='@cities' dialog='true'/>"
    " <P:attribute name='sel' id='#people'/>"
    " <P:attribute name='uri' type='P:anyURI'/>"
    " <P:attribute name='any' type='P:anySimpleType'/>"
    " <P:attribute name='file' type='TFile'/>"
    " <P:attribute name='code' type='P:string' semantic='testcode'/>"
    "</P:complexType></P:element>"
    "<P:simpleType name=\"TColour\"><P:restriction base=\"P:string\"><P:enumeration value=\"red\"/>"
    " <P:enumeration value='green'/></P:restriction></P:simpleType>"
    "<P:simpleType name=\"TFile\" semantic=\"file\"><P:restriction base=\"P:string\"/></P:simpleType>"
    "<P:complexType name=\"TCustomer\"><P:sequence><P:element name=\"name\" type=\"P:string\"/></P:sequence>"
    "</P:complexType>"
    "<P:element name=\"address\"><P:annotation><P:documentation>Address</P:documentation></P:annotation>"
    " <P:complexType><P:attribute name='city' type='P:string'/></P:complexType></P:element>";

// The names stand in the order of the enum up to paFullWidthName, as the loop index serves both as
// the flag and as the array index; a flag added to the enum needs its name at the same place. The
// result follows that order too, whatever order the flags were set in.
QString Kind(TPropertyAttributes a)
{
    static const char* const names[] = {"ValueList", "SubProperties", "Dialog",   "MultiSelect",  "AutoUpdate",
                                        "SortList",  "ReadOnly",      "Revertable", "FullWidthName"};
    QStringList result;
    for (int i = 0; i <= paFullWidthName; ++i)
        if (a.Contains(TPropertyAttribute(i)))
            result << QLatin1String(names[i]);
    return result.join(QLatin1Char(' '));
}

// A null id list asks for display values alone, and a dictionary row then sorts them: ms gives
// Moscow|Tver here, though the dictionary holds Tver first.
QString Values(TXSDSchemaEditor& Row)
{
    QStringList values;
    Row.GetValues(nullptr, [&values](const QString& S) { values << S; });
    return values.join(QLatin1Char('|'));
}

// Each test runs once for each prefix. The rows get raw pointers to data, the grid and a node of
// the schema, so a row must not outlive the fixture.
class XSDRowKinds : public testing::TestWithParam<const char*>
{
protected:
    static void SetUpTestSuite()
    {
        ValidationService().RegisterValidator(QStringLiteral("testcode"), std::make_unique<TCodeValidator>());
    }

    void SetUp() override
    {
        schema = Schema(QString::fromLatin1(GetParam()), QString::fromUtf8(kKindsSchema));
        // The key is the bare name cities, because the grid looks up the expanded name and not the
        // @cities of the schema. With Tver before Moscow, dictionary order and sorted order give
        // different results.
        grid.Dictionaries[QStringLiteral("cities")] = std::make_shared<TFakeDictionary>(
            std::initializer_list<std::pair<QString, QString>>{{QStringLiteral("2"), QStringLiteral("Tver")},
                                                               {QStringLiteral("1"), QStringLiteral("Moscow")}});
    }

    std::unique_ptr<TXSDSchemaEditor> Row(const char* name)
    {
        TXMLNode* decl = Decl(*schema, QString::fromLatin1(name));
        EXPECT_NE(decl, nullptr) << name;
        return TXSDSchemaEditor::Create(data.get(), nullptr, &grid, decl);
    }

    std::unique_ptr<TXMLNode> schema;
    std::unique_ptr<TXMLNode> data = Data(QStringLiteral("<root/>"));
    TFakeGrid grid;
};

TEST_P(XSDRowKinds, EachDeclarationGivesItsKindCaptionValuesAndTypingLimits)
{
    struct Case
    {
        const char* name;
        const char* kind;
        const char* caption;
        const char* values;
        const char* allowed;
        int limit;
    };
    // The edit limit is 255 unless maxLength gives a number: 12 for lim, while x12 in badlim falls
    // back. Content decides the rest: amount has a value and an attribute, so it has sub-rows and
    // stays editable; box and customer hold only child elements and are read-only; stamp has
    // simple content without attributes and is a plain row. dd names the same dictionary as ms,
    // but with a dialog it lists nothing.
    const Case cases[] = {
        {"s", "", "Caption S", "", "", 255},
        {"n", "", "n", "", "-0123456789", 255},
        {"f", "", "f", "", "-0123456789.eE", 255},
        {"lim", "", "lim", "", "", 12},
        {"badlim", "", "badlim", "", "", 255},
        {"b", "ValueList Revertable", "b", "true|false", "", 255},
        {"ib", "ValueList Revertable", "ib", "1|0", "", 255},
        {"e", "ValueList Revertable", "e", "b|a", "", 255},
        {"ne", "ValueList Revertable", "ne", "red|green", "", 255},
        {"ms", "ValueList MultiSelect Revertable", "ms", "Moscow|Tver", "", 255},
        {"dd", "ValueList Dialog Revertable", "dd", "", "", 255},
        {"sel", "", "sel", "", "", 255},
        {"uri", "Dialog ReadOnly", "uri", "", "", 255},
        {"any", "ReadOnly", "any", "", "", 255},
        {"file", "Dialog", "file", "", "", 255},
        {"code", "", "code", "", "ABC0123456789", 255},
        {"amount", "SubProperties", "amount", "", "", 255},
        {"stamp", "", "stamp", "", "", 255},
        {"box", "SubProperties ReadOnly", "box", "", "", 255},
        {"customer", "SubProperties ReadOnly", "customer", "", "", 255},
        {"address", "SubProperties ReadOnly", "Address", "", "", 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TXSDSchemaEditor> row = Row(c.name);
        // Row finds the global declaration by its name, while the case is about the reference,
        // which carries ref and no name. The caption Address shows that the row reads the
        // documentation of the element referred to.
        if (QLatin1String(c.name) == QLatin1String("address")) // the row of the reference
            row = TXSDSchemaEditor::Create(data.get(), nullptr, &grid,
                                           TXMLNode::FindNodebyAttr(schema.get(), QStringLiteral("ref"),
                                                                    QStringLiteral("address")));
        EXPECT_EQ(Kind(row->GetAttributes()), QLatin1String(c.kind));
        EXPECT_EQ(row->GetName(), QString::fromUtf8(c.caption));
        EXPECT_EQ(Values(*row), QLatin1String(c.values));
        EXPECT_EQ(row->GetAllowedChars(), QLatin1String(c.allowed));
        EXPECT_EQ(row->GetEditLimit(), c.limit);
    }
}

TEST_P(XSDRowKinds, BooleanRowsFollowTheGridsBooleanTextsWhileIntbooleanKeepsDigits)
{
    // With the grid's default texts b listed true|false and ib 1|0, so b follows the grid and ib
    // does not.
    grid.True = QStringLiteral("1");
    grid.False = QStringLiteral("0");
    EXPECT_EQ(Values(*Row("b")), QStringLiteral("1|0"));
    EXPECT_EQ(Values(*Row("ib")), QStringLiteral("1|0"));
}

TEST_P(XSDRowKinds, ADictionaryGivesItsKeysInTheOrderOfItsValuesWhenAsked)
{
    TStringList ids;
    QStringList values;
    // With an id list the values come unsorted and both lists run in step: index 0 is 2 and Tver,
    // index 1 is 1 and Moscow.
    Row("ms")->GetValues(&ids, [&values](const QString& S) { values << S; });
    EXPECT_EQ(values.join(QLatin1Char('|')), QStringLiteral("Tver|Moscow"));
    ASSERT_EQ(ids.Count(), 2);
    EXPECT_EQ(ids.Strings(0), QStringLiteral("2"));
    EXPECT_EQ(ids.Strings(1), QStringLiteral("1"));
}

TEST_P(XSDRowKinds, DictionaryRowsListNothingWithoutAHandlerAndFailForAMissingDictionary)
{
    // The dictionary is still in the grid, but without a handler the list is empty, with no error.
    grid.Handler = false;
    EXPECT_EQ(Values(*Row("ms")), QString());
    grid.Handler = true;
    // Now there is a handler but RequestDictionary returns null, and the row raises an error with
    // the expanded name.
    grid.Dictionaries.clear();
    EXPECT_EQ(ErrorText([&] { Values(*Row("ms")); }), QStringLiteral("Cannot find dictionary \"cities"));
}

TEST_P(XSDRowKinds, TheSemanticKeysGiveMaskAndMaximumLength)
{
    const std::unique_ptr<TXSDSchemaEditor> code = Row("code");
    EXPECT_EQ(code->EditMask(), QStringLiteral("!999;1;_"));
    // MaxLength is separate from the edit limit, which is 255 for the same row. Without a semantic
    // it is 0 and the mask is empty.
    EXPECT_EQ(code->MaxLength(), 7);
    const std::unique_ptr<TXSDSchemaEditor> plain = Row("s");
    EXPECT_EQ(plain->EditMask(), QString());
    EXPECT_EQ(plain->MaxLength(), 0);
}

TEST_P(XSDRowKinds, ReadOnlyRowsAndReadOnlyGridsAddReadOnly)
{
    std::unique_ptr<TXSDSchemaEditor> row = Row("e");
    // The flag is set after the row was made and still shows, so GetAttributes reads it when
    // called.
    row->ReadOnly = true;
    EXPECT_EQ(Kind(row->GetAttributes()), QStringLiteral("ValueList ReadOnly Revertable"));
    grid.GridReadOnly = true;
    EXPECT_EQ(Kind(Row("s")->GetAttributes()), QStringLiteral("ReadOnly"));
}

INSTANTIATE_TEST_SUITE_P(Prefixes, XSDRowKinds, testing::Values("xsd:", "xs:", ""),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // googletest wants names that are not empty and hold no colon: "xsd:"
                             // becomes xsd, and the empty prefix becomes None.
                             const QString prefix = QString::fromLatin1(info.param);
                             return prefix.isEmpty() ? std::string("None") : prefix.chopped(1).toStdString();
                         });

TEST(XSDRowSchemaMessages, MissingTypesAndReferencesAreNamed)
{
    TFakeGrid grid;
    const std::unique_ptr<TXMLNode> data = Data(QStringLiteral("<root/>"));
    // The schema uses xs:, so xsd:string is no built-in type here and is reported missing just
    // like the user type TLost.
    const std::unique_ptr<TXMLNode> schema = Schema(QStringLiteral("xs:"), QStringLiteral(
        "<xs:attribute name=\"foreign\" type=\"xsd:string\"/><xs:attribute name=\"lost\" type=\"TLost\"/>"
        "<xs:attribute ref=\"nowhere\"/>"));
    const auto row = [&](TXMLNode* decl) { return TXSDSchemaEditor::Create(data.get(), nullptr, &grid, decl); };
    EXPECT_EQ(ErrorText([&] { row(Decl(*schema, QStringLiteral("foreign")))->GetAttributes(); }),
              QStringLiteral("Тип xsd:string не найден в схеме"));
    EXPECT_EQ(ErrorText([&] { row(Decl(*schema, QStringLiteral("lost")))->GetAttributes(); }),
              QStringLiteral("Тип TLost не найден в схеме"));
    // The reference has no name attribute, so Decl cannot find it and it is searched by ref.
    TXMLNode* reference = TXMLNode::FindNodebyAttr(schema.get(), QStringLiteral("ref"), QStringLiteral("nowhere"));
    EXPECT_EQ(ErrorText([&] { row(reference)->GetName(); }),
              QStringLiteral("Error in XSD Schema: referenced type nowhere not found"));
    // The two calls fail differently: GetName names the missing target, while GetAttributes has no
    // type name to put in its message, which leaves two spaces in a row.
    EXPECT_EQ(ErrorText([&] { row(reference)->GetAttributes(); }), QStringLiteral("Тип  не найден в схеме"));
    // The value list of a row whose type is missing is empty rather than an error.
    EXPECT_EQ(Values(*row(Decl(*schema, QStringLiteral("lost")))), QString());
}

TEST(XSDRowSchemaMessages, TheIntbooleanLiteralMakesTheRowStoreDigits)
{
    TFakeGrid grid;
    const std::unique_ptr<TXMLNode> data = Data(QStringLiteral("<root/>"));
    const std::unique_ptr<TXMLNode> xsd = Schema(QStringLiteral("xsd:"), QStringLiteral(
        "<xsd:attribute name=\"ib\" type=\"xsd:intboolean\"/><xsd:attribute name=\"b\" type=\"xsd:boolean\"/>"));
    const std::unique_ptr<TXMLNode> xs = Schema(QStringLiteral("xs:"), QStringLiteral(
        "<xs:attribute name=\"ib\" type=\"xs:intboolean\"/>"));
    const auto row = [&](TXMLNode& schema, const char* name) {
        return TXSDSchemaEditor::Create(data.get(), nullptr, &grid, Decl(schema, QLatin1String(name)));
    };
    EXPECT_EQ(row(*xsd, "ib")->sTrue + row(*xsd, "ib")->sFalse, QStringLiteral("10"));
    EXPECT_EQ(row(*xsd, "b")->sTrue + row(*xsd, "b")->sFalse, QStringLiteral("truefalse"));
    // The stored texts depend on the literal xsd:intboolean: under xs: the same type keeps the
    // grid's true, though its value list is 1|0 for each prefix in the tests above.
    EXPECT_EQ(row(*xs, "ib")->sTrue, QStringLiteral("true"));
}

} // namespace

} // namespace xsd_row_kinds_test
