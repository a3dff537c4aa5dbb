/*
 * These tests cover a single field: finding its type by name, reading and writing its value as
 * text, and its XML form. The type decides which member holds the value: Value for the two text
 * types, AsInt64 or AsInt for whole numbers, and the double AsDateTime for floats, dates, times
 * and Booleans. Several checks rely on the numeric order of the types. Failed conversions are
 * tested with a value already in place, to show that it survives.
 */
#include "Libs/pipeline/field.h"
#include "Libs/services/text/date_routines.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format_settings.h"
#include "platform/system/translation.h"

#include "support/qstring_print.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace framework;

namespace {

// An impossible date marks the calling test as failed but does not stop it, because EXPECT_TRUE
// lets the code run on.
TDateTime Date(int year, int month, int day)
{
    TDateTime result = 0;
    EXPECT_TRUE(TryEncodeDate(year, month, day, result));
    return result;
}

TEST(VornFieldType, FoundByNameIgnoringCaseInTheEnumerationsOrder)
{
    const char* names[] = {"cfString", "CFINTEGER", "cfint64", "CFINT", "cfFloat",
                           "cfdate", "cfTime", "CfDateTime", "cfBoolean"};
    // The position in names is the type's number, so reordering the enumeration fails here. The
    // number also leaves the program: AsXML writes cfInt as DATATYPE 3.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(FieldTypeByName(QString::fromLatin1(names[i])), static_cast<TVornFieldType>(i)) << names[i];
}

TEST(VornFieldType, AnUnknownNameRaisesTheTranslatedMessage)
{
    EXPECT_EQ(ErrorText([] { FieldTypeByName(QStringLiteral("number")); }),
              QStringLiteral("Неверный тип поля number"));
    // The name is not trimmed: one trailing space makes it unknown, and the message repeats it
    // with the space.
    EXPECT_EQ(ErrorText([] { FieldTypeByName(QStringLiteral("cfInt ")); }),
              QStringLiteral("Неверный тип поля cfInt "));

    // The message is looked up before the name is put in.
    SetTranslationLookup([](const QString& text) {
        // Only the pattern with %s is translated. If the name were put in first, the lookup would
        // be given "Неверный тип поля number" and hand it back unchanged.
        return text == QStringLiteral("Неверный тип поля %s") ? QStringLiteral("Bad field type %s") : text;
    });
    const QString translated = ErrorText([] { FieldTypeByName(QStringLiteral("number")); });
    // The lookup is shared by the whole program, so it is taken away again before other tests read
    // their messages.
    SetTranslationLookup({});
    EXPECT_EQ(translated, QStringLiteral("Bad field type number"));
}

TEST(VornField, StartsNullWithOnlyWhatItWasCreatedWith)
{
    const TVornField field(nullptr, cfInt, QStringLiteral("Count"), 12);
    EXPECT_EQ(field.DataType, cfInt);
    EXPECT_EQ(field.Name, QStringLiteral("Count"));
    EXPECT_EQ(field.Size, 12);
    EXPECT_TRUE(field.IsNull);
    EXPECT_EQ(field.Creator, nullptr);
    EXPECT_EQ(field.Data, nullptr);
    EXPECT_TRUE(field.Value.isEmpty() && field.Format.isEmpty() && field.Description.isEmpty());
    EXPECT_EQ(field.AsInt, 0);
    EXPECT_EQ(field.AsInt64, 0);
    EXPECT_EQ(field.AsDateTime, 0);
    EXPECT_EQ(field.Tag, 0);
}

TEST(VornField, ReadsItsValueAsTextByType)
{
    struct Case
    {
        TVornFieldType type;
        QString value;
        // Copied into both AsInt64 and AsInt; the field reads the one that belongs to its type.
        int64_t whole;
        double real;
        const char* text;
    };
    // Text types keep leading zeros. Floats are rounded to four decimals, so 1.23456 gives 1.2346,
    // and 3 has no decimal point. A date drops its time of day (the 0.75). A time counts hours
    // beyond a day: 1.5 * 24 = 36, while 0.25 + 1/86400 is six hours and one second.
    const Case cases[] = {
        {cfString, QStringLiteral("abc"), 0, 0, "abc"},
        {cfInteger, QStringLiteral("0042"), 0, 0, "0042"},
        {cfInt64, {}, -2, 0, "-2"},
        {cfInt64, {}, 10000000000, 0, "10000000000"},
        {cfInt, {}, -7, 0, "-7"},
        {cfFloat, {}, 0, 2.5, "2.5"},
        {cfFloat, {}, 0, 1.23456, "1.2346"},
        {cfFloat, {}, 0, 3, "3"},
        {cfDate, {}, 0, Date(2020, 12, 31) + 0.75, "31.12.2020"},
        {cfTime, {}, 0, 1.5, "36:00:00"},
        {cfTime, {}, 0, 0.25 + 1.0 / 86400, "06:00:01"},
        {cfDateTime, {}, 0, Date(1999, 1, 2) + 0.5 + 5.0 / 86400, "02.01.1999 12:00:05"},
        {cfBoolean, {}, 0, 1, ""},
    };
    for (const Case& c : cases) {
        TVornField field(nullptr, c.type, QStringLiteral("F"), 0);
        field.Value = c.value;
        field.AsInt64 = c.whole;
        field.AsInt = static_cast<int32_t>(c.whole);
        field.AsDateTime = c.real;
        EXPECT_EQ(field.AsString(), QString::fromUtf8(c.text)) << "type " << int(c.type);
    }
}

TEST(VornField, WritesFloatsWithTheSettingsDecimalSeparator)
{
    TFormatSettings settings;
    // The separator comes from the current format settings, not from the field, so the same 2.5
    // that reads "2.5" in the table above reads "2,5" here.
    settings.DecimalSeparator = u',';
    ScopedFormatSettings scoped(settings);
    TVornField field(nullptr, cfFloat, QStringLiteral("F"), 0);
    field.AsDateTime = 2.5;
    EXPECT_EQ(field.AsString(), QStringLiteral("2,5"));
}

TEST(VornField, TakesTextByTypeAndLeavesIsNullAlone)
{
    struct Case
    {
        TVornFieldType type;
        const char* text;
        int64_t whole;   // AsInt64 or AsInt
        double real;     // AsDateTime
        const char* back; // AsString afterwards
    };
    // 4294967297 is 2^32 + 1, which leaves 1 in 32 bits; 4294967295 has all 32 bits set, which is
    // -1. Empty text is 0 for an int64, not an error. A float takes a comma or a point. Text given
    // to a Boolean is ignored, so its double stays 0.
    const Case cases[] = {
        {cfString, "абв", 0, 0, "абв"},
        {cfInteger, "12x", 0, 0, "12x"},
        {cfInt64, "-9000000000", -9000000000, 0, "-9000000000"},
        {cfInt64, "", 0, 0, "0"},
        {cfInt, "4294967297", 1, 0, "1"},     // the low 32 bits
        {cfInt, "4294967295", -1, 0, "-1"},
        {cfInt, "-5", -5, 0, "-5"},
        {cfFloat, "2,5", 0, 2.5, "2.5"},
        {cfFloat, "2.5", 0, 2.5, "2.5"},
        {cfFloat, "abc", 0, 0, "0"},          // the lenient reader gives 0
        {cfTime, "36:00:00", 0, 1.5, "36:00:00"},
        {cfBoolean, "1", 0, 0, ""},
    };
    // Both starting states are tried, so a setter that forced the flag either way would fail in
    // one of the two passes.
    for (const bool isNull : {true, false})
        for (const Case& c : cases) {
            TVornField field(nullptr, c.type, QStringLiteral("F"), 0);
            field.IsNull = isNull;
            field.SetAsString(QString::fromUtf8(c.text));
            EXPECT_EQ(field.IsNull, isNull);
            EXPECT_EQ(field.AsString(), QString::fromUtf8(c.back)) << c.text;
            if (c.type == cfInt64) {
                EXPECT_EQ(field.AsInt64, c.whole) << c.text;
            } else if (c.type == cfInt) {
                EXPECT_EQ(field.AsInt, c.whole) << c.text;
            } else if (c.type >= cfFloat) {
                // Types from cfFloat upwards share AsDateTime. The two text types have no number
                // to compare and are covered by the AsString check above.
                EXPECT_DOUBLE_EQ(field.AsDateTime, c.real) << c.text;
            }
        }

    TVornField date(nullptr, cfDate, QStringLiteral("D"), 0);
    date.SetAsString(QStringLiteral("31.12.2020"));
    EXPECT_EQ(date.AsDateTime, Date(2020, 12, 31));
    TVornField stamp(nullptr, cfDateTime, QStringLiteral("D"), 0);
    stamp.SetAsString(QStringLiteral("02.01.1999 12:00:05"));
    EXPECT_EQ(stamp.AsString(), QStringLiteral("02.01.1999 12:00:05"));
}

TEST(VornField, BadTextRaisesAndLeavesTheValue)
{
    TVornField whole(nullptr, cfInt, QStringLiteral("N"), 0);
    // A value other than 0 shows that the failed conversion did not overwrite it with a default.
    whole.AsInt = 7;
    EXPECT_THROW(whole.SetAsString(QStringLiteral("12x")), EConvertError);
    EXPECT_EQ(whole.AsInt, 7);

    TVornField big(nullptr, cfInt64, QStringLiteral("N"), 0);
    big.AsInt64 = 7;
    EXPECT_THROW(big.SetAsString(QStringLiteral("seven")), EConvertError);
    EXPECT_EQ(big.AsInt64, 7);

    for (const auto& typeAndFormat : {std::pair{cfDate, "dd.mm.yyyy"}, std::pair{cfDateTime, "dd.mm.yyyy hh:nn:ss"}}) {
        TVornField date(nullptr, typeAndFormat.first, QStringLiteral("D"), 0);
        date.AsDateTime = 100;
        const QString text = QStringLiteral("32.13.2020");
        const QString format = QString::fromLatin1(typeAndFormat.second);
        // The expected message is taken from the date reader itself: SetAsString must let its
        // error through unchanged.
        const QString expected = ErrorText([&] { StrtoDateFmt(text, format); });
        // Guards the comparison below: if neither call raised, both texts would be "(no error)"
        // and would match.
        EXPECT_NE(expected, QStringLiteral("(no error)"));
        EXPECT_EQ(ErrorText([&] { date.SetAsString(text); }), expected);
        EXPECT_EQ(date.AsDateTime, 100);
    }
}

// A record from a file or a peer may put any double into a date; reading it as text
// raises instead of handing it to the date routines.
TEST(VornField, ADateOutsideTheCalendarRaisesWhenRead)
{
    // 2958466 is the day after 31.12.9999 and -693594 the day before 01.01.0001, so both limits
    // are tested one day outside. NaN compares false with any bound, so a range check must be
    // written to reject it too. Times obey the same limits as dates.
    for (const TVornFieldType type : {cfDate, cfTime, cfDateTime})
        for (const double value : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300,
                                   std::numeric_limits<double>::infinity(), 2958466.0, -693594.0}) {
            TVornField field(nullptr, type, QStringLiteral("When"), 0);
            field.AsDateTime = value;
            EXPECT_EQ(ErrorText([&] { (void)field.AsString(); }), QStringLiteral("Field When holds no valid date or time"))
                << int(type) << " " << value;
        }
    TVornField first(nullptr, cfDate, QStringLiteral("When"), 0);
    first.AsDateTime = Date(1, 1, 1);
    EXPECT_EQ(first.AsString(), QStringLiteral("01.01.0001"));
    // The last day is valid with a time of day as well, so the upper limit lies after its
    // midnight.
    first.AsDateTime = Date(9999, 12, 31) + 0.5;
    EXPECT_EQ(first.AsString(), QStringLiteral("31.12.9999"));
}

TEST(VornField, WritesItsFieldsAsOneElementWithoutThePointers)
{
    int data = 0;
    TVornField field(nullptr, cfInt, QStringLiteral("Count"), 10);
    field.AsInt = -3;
    field.Tag = 5;
    field.Data = &data;
    field.Format = QStringLiteral("0.00");
    const std::unique_ptr<TXMLNode> node = field.AsXML(QStringLiteral("field"));
    // Numbers are written even when they are 0, but the empty Value and Description do not appear.
    // Data is set and still left out, since an address means nothing outside the running program.
    EXPECT_EQ(node->Code(), QStringLiteral("<field DATATYPE=\"3\" NAME=\"Count\" FORMAT=\"0.00\" ASDATETIME=\"0\" "
                                           "SIZE=\"10\" TAG=\"5\" ASINT64=\"0\" ASINT=\"-3\" ISNULL=\"1\"/>"));
}

} // namespace
