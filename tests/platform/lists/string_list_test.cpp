/*
 * Checks how texts compare and how a string list stores, sorts, searches and saves them. The
 * comparison tests come first because a sorted list's order, its duplicate check and its search
 * all rest on comparing texts. Lists are then filled through their public calls and read back
 * whole with Texts, so a misplaced or lost item shows up. Failing calls are followed by a look at
 * the contents, which must be what they were before the call.
 */
#include "platform/runtime/code_page.h"
#include "platform/runtime/exception.h"
#include "platform/lists/string_list.h"
#include "platform/runtime/text_compare.h"
#include "support/error_text.h"
#include "support/string_list_texts.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Orders by the number a text holds and refuses any other text, as a list sorted by
// value does.
class TNumberList : public TStringList
{
public:
    // Sorting and searching both go through this override, so a text that is not a number makes
    // the sort itself throw. The conversion error then leaves through SetSorted to the caller.
    int CompareStrings(QStringView a, QStringView b) const override
    {
        bool okA = false;
        bool okB = false;
        const int x = a.toInt(&okA);
        const int y = b.toInt(&okB);
        if (!okA || !okB)
            throw EConvertError(QStringLiteral("not a number"));
        // Only the sign matters to the order: 9 against 10 gives -1, where a comparison of
        // characters would put "10" first.
        return x - y;
    }
};

} // namespace

TEST(TextCase, OneRuleFoldsLatinAndCyrillicAndKeepsLengths)
{
    EXPECT_TRUE(AnsiSameText(u"Привет World", u"пРИВЕТ wORLD"));
    // Folding joins the two cases of one letter, not similar letters, so ё and е stay different.
    EXPECT_FALSE(AnsiSameText(u"ё", u"е"));
    // The full capital of ß is "SS", which would stretch this text from 9 units to 10; ß is kept
    // so that positions stay valid after folding.
    EXPECT_EQ(AnsiUpperCase(u"straße ёж"), QStringLiteral("STRAßE ЁЖ")); // one unit each
    EXPECT_EQ(AnsiLowerCase(u"ЩУКА Pike"), QStringLiteral("щука pike"));
    // Ordered by lower-cased units: "_" (0x5F) comes before "a", and "Б" after "а".
    EXPECT_LT(AnsiCompareText(u"_x", u"A"), 0);
    // By raw code the order would be the reverse, as the capital Б (0x0411) lies below the small а
    // (0x0430).
    EXPECT_LT(AnsiCompareText(u"а", u"Б"), 0);
    // Case tells texts apart only when they are equal ignoring it.
    EXPECT_LT(AnsiCompareStr(u"A", u"a"), 0);
    // The case-blind order decides first: a comes before b, although the code of "B" (0x42) is
    // below that of "a" (0x61).
    EXPECT_LT(AnsiCompareStr(u"a", u"B"), 0);
    EXPECT_EQ(AnsiCompareStr(u"Ж", u"Ж"), 0);
}

TEST(StringList, SortedListOrdersIgnoringCaseAndHandlesDuplicates)
{
    TStringList list;
    list.SetSorted(true);
    // Five texts go in, but "Банан" and "apple" match earlier ones ignoring case, so three stay.
    for (const char16_t* s : {u"банан", u"Apple", u"яблоко", u"Банан", u"apple"})
        list.Add(QString::fromUtf16(s));
    // dupIgnore keeps the first spelling of each text.
    EXPECT_EQ(Texts(list), (QStringList{u"Apple"_qs, u"банан"_qs, u"яблоко"_qs}));
    int32_t index = -1;
    EXPECT_TRUE(list.Find(u"БАНАН", index));
    EXPECT_EQ(index, 1);
    // A failed search still sets the index: "вишня" belongs after "банан" at 1 and before
    // "яблоко", hence 2.
    EXPECT_FALSE(list.Find(u"вишня", index));
    EXPECT_EQ(index, 2); // where it would go
    EXPECT_EQ(list.IndexOf(u"APPLE"), 0);

    // Accepting duplicates affects later additions only; the spellings dropped earlier do not come
    // back.
    list.SetDuplicates(dupAccept);
    EXPECT_EQ(list.Add(u"APPLE"_qs), 0);
    EXPECT_EQ(list.Count(), 4);
}

TEST(StringList, ErrorsLeaveTheListAsItWas)
{
    TStringList list;
    TObjectBase object;
    // The object is attached to "b" while it stands first, so the sort below has to move the pair
    // from index 0 to 1.
    list.AddObject(u"b"_qs, &object);
    list.Add(u"a"_qs);
    list.SetSorted(true);
    list.SetDuplicates(dupError);
    const QStringList before = Texts(list);

    // "A" counts as a duplicate of "a" because the list compares ignoring case.
    EXPECT_EQ(ErrorText([&] { list.Add(u"A"_qs); }), QStringLiteral("SDuplicateString"));
    // A sorted list picks the positions itself, so both inserting at an index and replacing a text
    // are refused, even for a valid index.
    EXPECT_EQ(ErrorText([&] { list.Insert(0, u"c"_qs); }), QStringLiteral("SSortedListError"));
    EXPECT_EQ(ErrorText([&] { list.Put(0, u"c"_qs); }), QStringLiteral("SSortedListError"));
    EXPECT_EQ(ErrorText([&] { list.Strings(2); }), QStringLiteral("SListIndexError"));
    EXPECT_EQ(ErrorText([&] { list.Delete(-1); }), QStringLiteral("SListIndexError"));
    EXPECT_EQ(Texts(list), before);
    EXPECT_EQ(list.Objects(1), &object); // the object travelled with its text
    EXPECT_EQ(list.IndexOfObject(&object), 1);

    list.SetSorted(false);
    // With two items, inserting at 2 appends and is allowed, while 3 would leave a gap.
    EXPECT_EQ(ErrorText([&] { list.Insert(3, u"c"_qs); }), QStringLiteral("SListIndexError"));
    list.Insert(2, u"c"_qs);
    EXPECT_EQ(Texts(list), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
}

TEST(StringList, VirtualComparisonDrivesSortingAndAFailedSortChangesNothing)
{
    TNumberList list;
    for (const char16_t* s : {u"10", u"9", u"100", u"1"})
        list.Add(QString::fromUtf16(s));
    list.SetSorted(true);
    // Compared as texts, the order would be 1, 10, 100, 9; this one shows that the sort calls the
    // override.
    EXPECT_EQ(Texts(list), (QStringList{u"1"_qs, u"9"_qs, u"10"_qs, u"100"_qs}));
    EXPECT_EQ(list.IndexOf(u"10"), 2);

    TNumberList mixed;
    for (const char16_t* s : {u"3", u"x", u"2", u"1"})
        mixed.Add(QString::fromUtf16(s));
    // The "x" cannot be compared, so the sort fails partway. Neither the sorted flag nor a
    // half-finished order may remain, or later searches would trust an order that is not there.
    EXPECT_THROW(mixed.SetSorted(true), EConvertError);
    EXPECT_FALSE(mixed.Sorted());
    EXPECT_EQ(Texts(mixed), (QStringList{u"3"_qs, u"x"_qs, u"2"_qs, u"1"_qs}));
}

TEST(StringListText, LinesCommaTextAndNamedValues)
{
    TStringList list;
    // CR LF, LF and a lone CR each end one line. Writing back uses LF alone and puts one after the
    // last line too, though the input had none there.
    list.SetText(QStringLiteral("a\r\nb\nc\rd"));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Text(), QStringLiteral("a\nb\nc\nd\n"));

    // Spaces separate items as commas do, and a doubled quote inside quotes stands for one. The
    // items are p, q "r", s and two empty ones, the last coming from the trailing comma.
    list.SetCommaText(QStringLiteral(" p, \"q \"\"r\"\"\" s,,"));
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Strings(1), QStringLiteral("q \"r\""));
    EXPECT_EQ(list.Strings(2), QStringLiteral("s"));
    EXPECT_EQ(list.Strings(3), QString());
    EXPECT_EQ(list.CommaText(), QStringLiteral("p,\"q \"\"r\"\"\",s,\"\",\"\""));

    list.Clear();
    list.SetValues(QStringLiteral("Key"), QStringLiteral("1"));
    // The name is matched ignoring case and the line is replaced, not added. Only the first "="
    // splits name from value, so "2=3" stays whole.
    list.SetValues(QStringLiteral("KEY"), QStringLiteral("2=3"));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Values(QStringLiteral("key")), QStringLiteral("2=3"));
    EXPECT_EQ(list.Names(0), QStringLiteral("KEY")); // the name as last set
    // Setting an empty value removes the line instead of leaving "key=" behind.
    list.SetValues(QStringLiteral("key"), QString());
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringListText, FilesInUtf8AndTheSystemCodePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("l.txt"));
    TStringList list;
    list.SetText(QStringLiteral("один\nдва"));
    list.SaveToFile(path);
    TStringList back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Text(), list.Text());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // These bytes are not valid UTF-8, so the text comes back right only if loading falls back to
    // the system code page.
    file.write(ToAnsi(QStringLiteral("три")));
    file.close();
    back.LoadFromFile(path);
    EXPECT_EQ(back.Strings(0), QStringLiteral("три"));
    // A file that cannot be opened leaves the list with the line loaded before.
    EXPECT_THROW(back.LoadFromFile(dir.filePath(QStringLiteral("none"))), EFileError);
    EXPECT_EQ(back.Count(), 1);
}
