/*
 * Checks three ways of rewriting a company's name: a short form taken from its quoted part, a long
 * form from a built-in list of abbreviations, and an expansion from an XML table given by the
 * caller. The functions are first called directly, then through CustomerNameFunctionHandler with
 * script values, and at last from a running script. The expected texts include leading and
 * trailing blanks, since the comparisons are exact.
 */
#include "Libs/services/checks/company_names.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/support/script_run.h"
#include "platform/runtime/exception.h"

#include "support/qstring_print.h"
#include "Libs/services/support/utf8_text.h"

#include <gtest/gtest.h>

using namespace framework;

TEST(CompanyNames, ShortFormsFromTheQuotedName)
{
    // The text after the first double quote is taken and the remaining quotes are removed. The
    // leading "Торговый Дом" is then cut and its abbreviation goes to the end. A name without
    // quotes, as on the next line, keeps its "ООО".
    EXPECT_EQ(ShortCustomerName(u"ООО \"Торговый Дом Ромашка\""_qs), u"Ромашка ТД"_qs);
    EXPECT_EQ(ShortCustomerName(u"ООО Ромашка"_qs), u"ООО Ромашка"_qs);
    EXPECT_EQ(ShortCustomerName(u"ЗАО \"Ромашка\" и \"Лютик\""_qs), u"Ромашка и Лютик"_qs);
    EXPECT_EQ(ShortCustomerName(QString()), QString());
    EXPECT_EQ(ShortCustomerName(u"\""_qs), QString());
    // A long form needs a blank after it, so a name that is only the form stays.
    EXPECT_EQ(ShortCustomerName(u"Компания"_qs), u"Компания"_qs);
    // Each pair is tried once, in the list's order: "Фирма" comes before "ИП".
    EXPECT_EQ(ShortCustomerName(u"\"ИП Фирма Ромашка\""_qs), u"Фирма Ромашка"_qs);
    // Here "Фирма" is cut first and leaves "ИП Ромашка", which the later "ИП" pair then shortens.
    // In the case before, "Фирма" was not at the start when its turn came, so it stayed.
    EXPECT_EQ(ShortCustomerName(u"\"Фирма ИП Ромашка\""_qs), u"Ромашка"_qs);
}

TEST(CompanyNames, EveryShortFormPairIgnoringCase)
{
    struct Case { const char16_t *name, *expected; };
    // A form is recognised at the start of the name. Some forms move to the end as an
    // abbreviation, others, such as "Компания" and "ИП", vanish. Longer forms must win over
    // shorter ones: "Туристическая Компания Альфа" has to lose both words.
    const Case cases[] = {
        {u"Торговый Дом Альфа", u"Альфа ТД"},
        {u"ТД Альфа", u"Альфа ТД"},
        {u"Технический Центр Альфа", u"Альфа ТЦ"},
        {u"тц Альфа", u"Альфа ТЦ"},
        {u"Агенство Альфа", u"Альфа Агенство"},
        {u"Агентство Альфа", u"Агентство Альфа"}, // matched only as spelled in the list
        {u"Управляющая Компания Альфа", u"Альфа УК"},
        {u"УК Альфа", u"Альфа УК"},
        {u"НПО Альфа", u"Альфа НПО"},
        {u"ФГУП Альфа", u"Альфа ФГУП"},
        {u"Страховая Группа Альфа", u"Альфа СГ"},
        {u"СТРАХОВАЯ КОМПАНИЯ Альфа", u"Альфа СК"},
        {u"СК Альфа", u"Альфа СК"},
        {u"Компания Альфа", u"Альфа"},
        {u"Представительство Альфа", u"Альфа предст."},
        {u"Кадровое Агенство Альфа", u"Альфа КА"},
        {u"Охранное предприятие Альфа", u"Альфа ОП"},
        {u"ОП Альфа", u"Альфа ОП"},
        {u"Туристическая Компания Альфа", u"Альфа"},
        {u"фирма Альфа", u"Альфа"},
        {u"ТЭК Альфа", u"Альфа"},
        {u"ИП Иванов", u"Иванов"},
    };
    for (const Case& c : cases) {
        // The text after the first double quote is what is shortened.
        const QString quoted = u"Х \""_qs + QString::fromUtf16(c.name) + u"\""_qs;
        EXPECT_EQ(ShortCustomerName(quoted), QString::fromUtf16(c.expected)) << Utf8(c.name);
    }
}

TEST(CompanyNames, LongFormsOfEveryAbbreviation)
{
    struct Case { const char16_t *name, *expected; };
    // Only a whole first word counts, so "ОООР" stays, and so does "ООО" with no name after it.
    // Extra blanks around the rest are removed: "ТОО  Ромашка " ends up with a single blank inside
    // and none at the end.
    const Case cases[] = {
        {u"ООО Ромашка", u"Общество с ограниченной ответственностью Ромашка"},
        {u"ЗАО Ромашка", u"Закрытое Акционерное Общество Ромашка"},
        {u"ОАО Ромашка", u"Открытое Акционерное Общество Ромашка"},
        {u"ИП Иванов", u"Индивидуальный Предприниматель Иванов"},
        {u"ГП Ромашка", u"Государственное предприятие Ромашка"},
        {u"ТОО  Ромашка ", u"Товарищество с ограниченной ответственностью Ромашка"},
        {u"АО Ромашка", u"Акционерное общество Ромашка"},
        {u"ПК Ромашка", u"Производственный кооператив Ромашка"},
        {u"КБ Ромашка", u"Коммерческий банк Ромашка"},
        {u"ГУ Ромашка", u"Государственное учреждение Ромашка"},
        {u"ооо Ромашка", u"ооо Ромашка"}, // case-sensitive
        {u"ООО", u"ООО"},
        {u"ОООР Ромашка", u"ОООР Ромашка"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LongCustomerName(QString::fromUtf16(c.name)), QString::fromUtf16(c.expected)) << Utf8(c.name);
}

TEST(CompanyNames, ExpandFromATable)
{
    // "НПФ" is listed twice to show that the first matching row wins.
    const QString table = u"<ABBS><A ABB_ID=\"ООО\" ABB_NAME=\"Общество\"/><A ABB_ID=\"НПФ\" ABB_NAME=\"Фирма\"/>"
                          u"<A ABB_ID=\"НПФ\" ABB_NAME=\"второй\"/></ABBS>"_qs;
    struct Case { const char16_t *name, *expected; };
    // Words are looked up from the left until one is not in the table, and the rest is kept as it
    // stands: "ООО" after "Ромашка" is not expanded. The result starts with a blank. It also ends
    // with one when the word looked up last is the final word, as in "ООО Ромашка"; with more
    // words after the unknown one there is none.
    const Case cases[] = {
        {u"ООО НПФ Ромашка и сыновья", u" Общество Фирма Ромашка и сыновья"},
        {u"Ромашка ООО", u" Ромашка ООО"},
        {u"ООО ооо Ромашка", u" Общество ооо Ромашка"},
        {u"ООО", u" Общество "},
        {u"ООО Ромашка", u" Общество Ромашка "},
        {u"", u" "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandCustomerName(QString::fromUtf16(c.name), table), QString::fromUtf16(c.expected))
            << Utf8(c.name);
    // No table at all is no error: the name only gets its leading blank. Broken XML, however,
    // raises.
    EXPECT_EQ(ExpandCustomerName(u"ООО Ромашка"_qs, QString()), u" ООО Ромашка"_qs);
    EXPECT_THROW(ExpandCustomerName(u"ООО Ромашка"_qs, u"<ABBS><A ABB_ID=\"ООО>"_qs), Exception);
}

TEST(CompanyNames, FunctionHandlerAnswersItsThreeNamesOnly)
{
    TParser parser{QString()};
    // The array is longer than the number of arguments used; the count passed to the handler says
    // how many are given.
    TVariantParams params(15);
    params[0] = TScriptValue(u"ООО Ромашка"_qs);
    params[1] = TScriptValue(u"<T><A ABB_ID=\"ООО\" ABB_NAME=\"Общество\"/></T>"_qs);

    struct Case { const char* name; int32_t count; const char16_t* expected; };
    const Case cases[] = {
        {"longcustomername", 1, u"Общество с ограниченной ответственностью Ромашка"},
        {"shortcustomername", 1, u"ООО Ромашка"},
        {"expandcustomername", 2, u" Общество Ромашка "},
        {"expandcustomername", 1, u" ООО Ромашка"}, // no table given
    };
    for (const Case& c : cases) {
        TScriptValue result = TScriptValue::Null();
        CustomerNameFunctionHandler(parser, QString::fromLatin1(c.name), &params, c.count, result);
        // Stops the test here on a wrong kind, so the text is read only from a string value.
        ASSERT_EQ(result.Kind(), vkString) << c.name;
        EXPECT_EQ(result.AsString(), QString::fromUtf16(c.expected)) << c.name;
    }
    // For a name it does not know the handler leaves the result untouched. Its own names match in
    // lower case only, so "LongCustomerName" is unknown to it as well.
    for (const char* other : {"LongCustomerName", "customername", "checkinn", ""}) {
        TScriptValue result = TScriptValue::Null();
        CustomerNameFunctionHandler(parser, QString::fromLatin1(other), &params, 1, result);
        EXPECT_TRUE(result.IsNull()) << other;
    }

    // A table that is no XML passes the parser's error on to the script.
    params[1] = TScriptValue(u"<T><A ABB_ID=\"x></T>"_qs);
    TScriptValue result = TScriptValue::Null();
    EXPECT_THROW(CustomerNameFunctionHandler(parser, u"expandcustomername"_qs, &params, 2, result), Exception);
}

TEST(CompanyNames, ScriptsReachTheFormsThroughTheLibrarysStart)
{
    // Nothing is registered here, so the function has to be known to scripts already. The
    // mixed-case spelling works in a script, unlike in the direct handler call above.
    const auto parser = Ran(u"x := LongCustomerName('ООО Ромашка');"_qs);
    EXPECT_EQ(Var(*parser, u"x"_qs).AsString(), u"Общество с ограниченной ответственностью Ромашка"_qs);
}
