// Storing typed values through schema rows: every check that can refuse a value, what
// is stored when it passes, and a data node left exactly as it was when it does not.
#include "Libs/inspector/xsd_schema_editor.h"

#include "Libs/services/checks/validation_service.h"
#include "support/qstring_print.h"
#include "support/error_text.h"
#include "support/row_fixtures.h"

#include <gtest/gtest.h>

using namespace framework;
using namespace inspector_test;

namespace {

// Upper-cases and refuses what does not start with "A"; remembers the node it checked in.
class TStartsWithAValidator : public TAbstractValidator
{
public:
    // This runs before Check and its result is what gets stored: "abc" passes a test for a capital
    // A and ends up as "ABC".
    QString Normalize(const QString& Value) override { return Value.toUpper(); }
    // An empty result accepts the value, and other text is the refusal, which reaches the caller
    // of SetValue as the error message. The node is noted before the decision, so a refused value
    // records it too.
    QString Check(const TScriptValue& Value, TObjectBase* Data) override
    {
        CheckedIn = Data;
        return Value.AsString().startsWith(QLatin1Char('A')) ? QString() : QStringLiteral("Код должен начинаться с A");
    }
    // Static because the registered instance belongs to the service and the tests hold no pointer
    // to it. The value outlives a single test, so a test that reads it has to reset it first.
    static inline TObjectBase* CheckedIn = nullptr;
};

// The three dictionary attributes differ in what they store: city turns the shown text into its
// key, cityd with dialog='true' stores the shown text itself, and cityc also takes text that is
// not in the list. The pattern of badpat leaves its bracket and parenthesis open, so it cannot
// compile.
const char* const kStoreSchema =
    "<P:element name='root'><P:complexType><P:sequence>"
    " <P:element name='text' type='P:string'/>"
    " <P:element name='opts'><P:complexType><P:attribute name='note' type='P:string'/></P:complexType></P:element>"
    "</P:sequence>"
    " <P:attribute name='s' type='P:string'/>"
    " <P:attribute name='e'><P:simpleType><P:restriction base='P:string'><P:enumeration value='a'/>"
    "  <P:enumeration value='b'/></P:restriction></P:simpleType></P:attribute>"
    " <P:attribute name='city' id='@cities'/>"
    " <P:attribute name='cityd' id='@cities' dialog='true'/>"
    " <P:attribute name='cityc' id='@cities' customvalues='true'/>"
    " <P:attribute name='code' type='P:string' semantic='startsA'/>"
    " <P:attribute name='pat'><P:simpleType><P:restriction base='P:string'><P:pattern value='[0-9]{3}|x'/>"
    "  </P:restriction></P:simpleType></P:attribute>"
    " <P:attribute name='badpat'><P:simpleType><P:restriction base='P:string'><P:pattern value='([0-9'/>"
    "  </P:restriction></P:simpleType></P:attribute>"
    " <P:attribute name='n' type='P:integer'/>"
    " <P:attribute name='fl' type='P:float'/>"
    " <P:attribute name='d' type='P:date'/>"
    " <P:attribute name='dt' type='P:dateTime'/>"
    "</P:complexType></P:element>";

class XSDRowStore : public testing::Test
{
protected:
    // Once per suite is enough because the registration lives in the service, not in the fixture.
    // The name has to equal the semantic value of the code attribute, which is how that row
    // reaches the validator.
    static void SetUpTestSuite()
    {
        ValidationService().RegisterValidator(QStringLiteral("startsA"), std::make_unique<TStartsWithAValidator>());
    }

    XSDRowStore()
    {
        // Each pair is a key followed by its shown text, so typing "Tver" into city stores "2".
        // The entry's name is the id from the schema without its @.
        grid.Dictionaries[QStringLiteral("cities")] = std::make_shared<TFakeDictionary>(
            std::initializer_list<std::pair<QString, QString>>{{QStringLiteral("1"), QStringLiteral("Moscow")},
                                                               {QStringLiteral("2"), QStringLiteral("Tver")}});
        grid.Current = data.get();
    }

    // Stores Value through the row of Name on the root: the stored attribute, or the
    // error's message (checking the node did not change).
    QString Store(const char* name, const QString& value)
    {
        // A new row per call keeps anything worked out for an earlier value from carrying over.
        // The data node is shared, though, so what one case stores is still there for the next.
        const auto row = TXSDSchemaEditor::Create(data.get(), nullptr, &grid, Decl(*schema, QLatin1String(name)));
        // The code of the whole root is compared, so a refusal that altered another attribute or a
        // child would be noticed as well.
        const QString before = data->Code();
        const QString error = ErrorText([&] { row->SetValue(value); });
        if (error != QStringLiteral("(no error)")) {
            EXPECT_EQ(data->Code(), before) << name << " " << value.toStdString();
            return QStringLiteral("error: ") + error;
        }
        return data->GetAttr(QLatin1String(name));
    }

    std::unique_ptr<TXMLNode> schema = Schema(QStringLiteral("xsd:"), QString::fromUtf8(kStoreSchema));
    // The fields start filled, so an empty result after a store shows that the field was cleared
    // and not merely left alone.
    std::unique_ptr<TXMLNode> data =
        Data(QStringLiteral("<root s='old' e='a' city='1' cityd='Tver' n='5' d='01.01.2001' dt='01.01.2001 01:02:03'>"
                            "<text>t</text><opts note='x'/></root>"));
    TFakeGrid grid;
};

struct StoreCase
{
    const char* name;
    const char* value;
    const char* stored; // "error: " + message for a refusal
};

// Store is a protected member of the fixture, out of reach for a free function, so each test
// passes it in through a lambda. Both texts are read as UTF-8 because the refusal messages contain
// Cyrillic.
void RunCases(XSDRowStore* test, std::initializer_list<StoreCase> cases,
              const std::function<QString(const char*, const QString&)>& store)
{
    for (const StoreCase& c : cases)
        EXPECT_EQ(store(c.name, QString::fromUtf8(c.value)), QString::fromUtf8(c.stored))
            << c.name << " <- \"" << c.value << "\"";
}

// Trailing blanks and tabs are cut before storing, and an empty value passes the enumeration
// although it is not listed. A pattern has to cover the whole value: "1234" contains three digits
// and "x12" begins with x, yet both are refused.
TEST_F(XSDRowStore, ValuesAreCheckedAndStoredOrRefusedLeavingTheNodeAsItWas)
{
    // A date of zeros is stored as two quote characters, whereas a mask with blanks between its
    // dots clears the field. The day 31.12.1899 is refused for both date types, each with its own
    // message, and the float field keeps its text as typed, comma included.
    RunCases(this,
             {
                 {"s", "abc  \t ", "abc"},
                 {"s", "", ""},
                 {"e", "b", "b"},
                 {"e", "c", "error: Значения c нет в списке"},
                 {"e", "", ""},
                 {"city", "Tver", "2"},
                 {"city", "Paris", "error: Значения Paris нет в списке"},
                 {"cityd", "Moscow", "Moscow"},
                 {"cityd", "Paris", "error: Значения Paris нет в списке"},
                 {"cityc", "Paris", "Paris"},
                 {"code", "abc", "ABC"},
                 {"code", "bcd", "error: Код должен начинаться с A"},
                 {"pat", "123", "123"},
                 {"pat", "x", "x"},
                 {"pat", "1234", "error: Значение 1234 не соответствует шаблону"},
                 {"pat", "x12", "error: Значение x12 не соответствует шаблону"},
                 {"n", "-12", "-12"},
                 {"n", "1x", "error: '1x' is not a valid integer value"},
                 {"fl", "1,5", "1,5"},
                 {"fl", "abc", "abc"},
                 {"d", "02.03.2020", "02.03.2020"},
                 {"d", "00.00.0000", "''"},
                 {"d", "31.12.1899", "error: Incorrect Date"},
                 {"d", "  .  .    ", ""},
                 {"dt", "02.03.2020 04:05:06", "02.03.2020 04:05:06"},
                 {"dt", "00.00.0000 00:00:00", "''"},
                 {"dt", "31.12.1899 23:59:59", "error: Некорректная дата"},
             },
             [this](const char* name, const QString& value) { return Store(name, value); });
}

TEST_F(XSDRowStore, AnUntouchedOrClearedDateTimeMaskClearsTheField)
{
    // Separators with nothing but blanks between them count as no value. The field held 01.01.2001
    // 01:02:03 before, so the empty attribute below proves that it was cleared.
    EXPECT_EQ(Store("dt", QStringLiteral("  .  .       :  :  ")), QString());
    EXPECT_EQ(data->GetAttr(QStringLiteral("dt")), QString());
}

TEST_F(XSDRowStore, ADateThatDoesNotReadIsRefusedWithTheReadersMessage)
{
    // Both texts have the right shape but name no real moment: February has no 31st day and a day
    // has no hour 25. The wording comes from the reader, so just the error prefix is compared.
    EXPECT_TRUE(Store("d", QStringLiteral("31.02.2020")).startsWith(QStringLiteral("error: ")));
    EXPECT_TRUE(Store("dt", QStringLiteral("02.03.2020 25:00:00")).startsWith(QStringLiteral("error: ")));
}

TEST_F(XSDRowStore, WithoutPatternChecksOnlyNumbersAndDatesAreChecked)
{
    // This switches off the list, dictionary and pattern checks. "Paris" has no key, so city
    // stores it as typed, and badpat takes "1" because its broken pattern no longer gets in the
    // way.
    grid.Check = false;
    RunCases(this,
             {
                 {"e", "c", "c"},
                 {"city", "Paris", "Paris"},
                 {"pat", "1234", "1234"},
                 {"badpat", "1", "1"},
                 {"n", "1x", "error: '1x' is not a valid integer value"},
                 {"d", "31.12.1899", "error: Incorrect Date"},
             },
             [this](const char* name, const QString& value) { return Store(name, value); });
}

TEST_F(XSDRowStore, APatternThatDoesNotCompileIsReportedWithTheEnginesMessage)
{
    const QString result = Store("badpat", QStringLiteral("1"));
    EXPECT_TRUE(result.startsWith(QStringLiteral("error: "))) << result.toStdString();
    // Either word will do, since the wording belongs to the regular expression engine and it may
    // complain about the open bracket or the open parenthesis.
    EXPECT_TRUE(result.contains(QStringLiteral("parenthesis")) || result.contains(QStringLiteral("missing")))
        << result.toStdString();
}

TEST_F(XSDRowStore, ValidatorsCheckInTheGridsNode)
{
    // Clears what an earlier test may have left, so that a match below can come from this store
    // alone.
    TStartsWithAValidator::CheckedIn = nullptr;
    Store("code", QStringLiteral("a1"));
    EXPECT_EQ(TStartsWithAValidator::CheckedIn, data.get());
}

TEST_F(XSDRowStore, ElementRowsStoreTheirText)
{
    TXMLNode* text = data->NodebyName(QStringLiteral("text"), false, QString(), false);
    // An element row stands on the element itself, while an attribute row stands on the node that
    // carries the attribute. The value therefore goes into the element's text, with trailing
    // blanks cut as for attributes.
    const auto row = TXSDSchemaEditor::Create(text, nullptr, &grid, Decl(*schema, QStringLiteral("text")));
    row->SetValue(QStringLiteral("new  "));
    EXPECT_EQ(text->Value(), QStringLiteral("new"));
}

TEST_F(XSDRowStore, EditStepsThroughTheValueList)
{
    const auto row = TXSDSchemaEditor::Create(data.get(), nullptr, &grid, Decl(*schema, QStringLiteral("e")));
    // Each call moves one value on from the stored one and wraps at the end: with the list a, b
    // the field goes from a to b, then back to a.
    row->Edit();
    EXPECT_EQ(data->GetAttr(QStringLiteral("e")), QStringLiteral("b"));
    row->Edit();
    EXPECT_EQ(data->GetAttr(QStringLiteral("e")), QStringLiteral("a"));
    const auto city = TXSDSchemaEditor::Create(data.get(), nullptr, &grid, Decl(*schema, QStringLiteral("city")));
    city->Edit(); // Moscow, then Tver: the displayed value steps and the key is stored
    EXPECT_EQ(data->GetAttr(QStringLiteral("city")), QStringLiteral("2"));
}

} // namespace
