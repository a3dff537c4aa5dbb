#include "Libs/pipeline/field_list.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/exception.h"

#include "Libs/pipeline/support/field_lists.h"
#include "support/qstring_print.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray result;
    for (const int b : bytes)
        result.append(static_cast<char>(b));
    return result;
}

TEST(VornRecord, PacksEachTypeLittleEndianWithoutPadding)
{
    EXPECT_EQ(TVornFieldList().PackFields(), Bytes({0, 0}));

    struct Case
    {
        const char* what;
        TVornFieldType type;
        void (*set)(TVornField&);
        QByteArray entry;
    };
    const Case cases[] = {
        {"abc", cfString, [](TVornField& f) { f.Value = QStringLiteral("abc"); f.IsNull = false; },
         Bytes({0, 3, 0, 0, 0, 'a', 'b', 'c'})},
        {"null abc", cfString, [](TVornField& f) { f.Value = QStringLiteral("abc"); },
         Bytes({1, 3, 0, 0, 0, 'a', 'b', 'c'})},
        {"Cyrillic in the code page", cfInteger, [](TVornField& f) { f.Value = QStringLiteral("абв"); },
         Bytes({1, 3, 0, 0, 0, 0xE0, 0xE1, 0xE2})},
        {"empty text", cfString, [](TVornField&) {}, Bytes({1, 0, 0, 0, 0})},
        {"int64 -2", cfInt64, [](TVornField& f) { f.AsInt64 = -2; f.IsNull = false; },
         Bytes({0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"int 0x01020304", cfInt, [](TVornField& f) { f.AsInt = 0x01020304; },
         Bytes({1, 4, 3, 2, 1})},
        {"float 1.0", cfFloat, [](TVornField& f) { f.AsDateTime = 1.0; },
         Bytes({1, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
        {"boolean -2.0", cfBoolean, [](TVornField& f) { f.AsDateTime = -2.0; },
         Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0xC0})},
    };
    for (const Case& c : cases) {
        const auto list = ListOfTypes({c.type});
        c.set(*list->GetField(0));
        EXPECT_EQ(list->PackFields(), Bytes({1, 0}) + c.entry) << c.what;
    }
}

TEST(VornRecord, EveryTypeRoundTripsIntoAListOfTheSameTypes)
{
    const auto source = ListOfEveryType();
    const auto target = ListOfEveryType();
    FillEveryType(*source, 1);
    FillEveryType(*target, 2);

    const QByteArray record = source->PackFields();
    target->UnpackFields(record);

    for (int i = 0; i < source->Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(target->GetField(i)->IsNull, source->GetField(i)->IsNull);
        EXPECT_EQ(target->GetField(i)->AsString(), source->GetField(i)->AsString());
    }
    EXPECT_EQ(target->GetField(8)->AsDateTime, source->GetField(8)->AsDateTime); // the Boolean's double
    EXPECT_EQ(target->PackFields(), record);
}

// Text travels as bytes of the code page; every byte comes back as it was, those the
// code page leaves unmapped (0x98 in Windows-1251) included.
TEST(VornRecord, TextKeepsEveryByteThroughUnpackAndPack)
{
    QByteArray text;
    for (int b = 0; b < 256; ++b)
        text.append(static_cast<char>(b));
    QByteArray record = Bytes({1, 0, 0, 0, 1, 0, 0});
    record += text;

    const auto list = ListOfTypes({cfString});
    list->UnpackFields(record);
    EXPECT_EQ(list->GetField(0)->Value.size(), 256);
    EXPECT_EQ(list->GetField(0)->Value.mid(0xE0, 3), QStringLiteral("абв"));
    EXPECT_EQ(list->PackFields(), record);
}

// Records packed one after another take the code page as it is at the time, and a text
// the code page cannot hold leaves nothing behind for the fields after it.
TEST(VornRecord, TextFollowsTheCodePageFromRecordToRecord)
{
    const auto list = ListOfTypes({cfString, cfString, cfString});
    list->GetField(0)->Value = QStringLiteral("а\u4e2d");
    list->GetField(1)->Value = QStringLiteral("б\xD800");
    list->GetField(2)->Value = QStringLiteral("в");
    const QByteArray in1251 = Bytes({3, 0, 1, 2, 0, 0, 0, 0xE0, '?', 1, 2, 0, 0, 0, 0xE1, '?', 1, 1, 0, 0, 0, 0xE2});
    EXPECT_EQ(list->PackFields(), in1251);

    const QString codePage = AnsiCodePage();
    SetAnsiCodePage(QStringLiteral("CP866"));
    const QByteArray in866 = list->PackFields();
    list->UnpackFields(in1251);
    const QString read = list->GetField(0)->Value;
    SetAnsiCodePage(codePage);
    EXPECT_EQ(in866, Bytes({3, 0, 1, 2, 0, 0, 0, 0xA0, '?', 1, 2, 0, 0, 0, 0xA1, '?', 1, 1, 0, 0, 0, 0xA2}));
    EXPECT_EQ(read, QStringLiteral("р?")); // 0xE0 in CP866
}

TEST(VornRecord, UnpacksAsManyFieldsAsTheListAndTheRecordBothHave)
{
    const auto three = ListOfTypes({cfString, cfInt, cfFloat});
    FillEveryType(*three, 1);
    const auto five = ListOfTypes({cfString, cfInt, cfFloat, cfInt64, cfString});
    FillEveryType(*five, 2);
    const QByteArray fiveBefore = five->PackFields();

    // A record of 3 into a list of 5: the last two keep their values.
    five->UnpackFields(three->PackFields());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(five->GetField(i)->AsString(), three->GetField(i)->AsString()) << i;
    const auto untouched = ListOfTypes({cfString, cfInt, cfFloat, cfInt64, cfString});
    FillEveryType(*untouched, 2);
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(five->GetField(i)->AsString(), untouched->GetField(i)->AsString()) << i;
        EXPECT_EQ(five->GetField(i)->IsNull, untouched->GetField(i)->IsNull) << i;
    }

    // A record of 5 into a list of 3 reads the first 3 entries.
    const auto target = ListOfTypes({cfString, cfInt, cfFloat});
    target->UnpackFields(fiveBefore);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(target->GetField(i)->AsString(), untouched->GetField(i)->AsString()) << i;
}

TEST(VornRecord, ACutOrHostileRecordRaisesAndChangesNothing)
{
    const auto source = ListOfEveryType();
    FillEveryType(*source, 1);
    const QByteArray record = source->PackFields();

    const auto target = ListOfEveryType();
    FillEveryType(*target, 2);
    const QByteArray before = target->PackFields();

    for (qsizetype length = 0; length < record.size(); ++length) {
        EXPECT_THROW(target->UnpackFields(record.left(length)), Exception) << length;
        EXPECT_EQ(target->PackFields(), before) << length;
    }

    // A text length far past the end of the record.
    const auto text = ListOfTypes({cfInt, cfString});
    text->GetField(0)->AsInt = 9;
    const QByteArray hostile = Bytes({2, 0, 0, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'a'});
    EXPECT_EQ(ErrorText([&] { text->UnpackFields(hostile); }),
              QStringLiteral("UnpackFields: the record ends inside the entry of field 2"));
    EXPECT_EQ(text->GetField(0)->AsInt, 9);
    EXPECT_EQ(ErrorText([&] { text->UnpackFields(Bytes({2})); }),
              QStringLiteral("UnpackFields: the record is shorter than its field count"));
    // A null flag that is neither 0 nor 1: a damaged record, or one of other types read
    // out of step (here the int64 2^33 and an empty text read as an int and a text).
    EXPECT_EQ(ErrorText([&] { text->UnpackFields(Bytes({2, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0})); }),
              QStringLiteral("UnpackFields: the null flag of field 2 is 2, not 0 or 1"));
    EXPECT_EQ(text->GetField(0)->AsInt, 9);
}

TEST(VornRecord, ATypeOutsideTheEnumerationRaises)
{
    const auto list = ListOfTypes({cfInt, static_cast<TVornFieldType>(9)});
    EXPECT_EQ(ErrorText([&] { list->PackFields(); }), QStringLiteral("PackFields: Incorrect Vorn Field type"));

    list->GetField(0)->AsInt = 9;
    EXPECT_THROW(list->UnpackFields(Bytes({2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})), Exception);
    EXPECT_EQ(list->GetField(0)->AsInt, 9);
}

// The count is 16 bits wide; a longer list would write a record that reads back wrong.
TEST(VornRecord, AListOfMoreFieldsThanTheCountHoldsIsRefused)
{
    TVornFieldList list;
    for (int i = 0; i < 65535; ++i)
        list.Add(std::make_unique<TVornField>(nullptr, cfInt, QString(), 0));
    const QByteArray record = list.PackFields();
    EXPECT_EQ(record.left(2), Bytes({0xFF, 0xFF}));
    EXPECT_EQ(record.size(), 2 + 65535 * 5);

    list.Add(std::make_unique<TVornField>(nullptr, cfInt, QString(), 0));
    EXPECT_EQ(ErrorText([&] { list.PackFields(); }),
              QStringLiteral("PackFields: a record holds at most 65535 fields, the list has 65536"));
}

} // namespace
