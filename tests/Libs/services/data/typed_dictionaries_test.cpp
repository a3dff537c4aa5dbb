/*
 * Checks three dictionaries behind the common interface IXDictionary: rows of an XML document
 * under integer keys, the same rows under text keys, and plain pairs of text. The tests look up in
 * both directions, list keys and values, add a key twice and copy the rows to an XML dictionary.
 * The two row dictionaries share their data but not their rules: the integer one trims names when
 * it searches or lists them, while the text one takes them exactly as they stand.
 */
#include "Libs/services/data/typed_dictionaries.h"
#include "Libs/services/xml/xml_dictionary.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/lists/string_list.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace framework;
using namespace Qt::Literals::StringLiterals;

namespace {

// The list's lines sorted, so that no expectation depends on the hash order.
QStringList SortedLines(const TStringList& list, int32_t from = 0)
{
    // Lines before "from" are skipped, so a test can check those by position and the appended ones
    // by content.
    QStringList lines;
    for (int32_t i = from; i < list.Count(); ++i)
        lines << list.Strings(i);
    lines.sort();
    return lines;
}

// Rows 12 "Twelve", 13 " Twelve", 14 "Fourteen " under their ID, as the builders fill
// a dictionary: the document first, then each row under its key.
template <class Dictionary, class Key>
void Fill(Dictionary& d, Key (*keyOf)(const QString&))
{
    // The dictionary holds the document and its entries point to rows inside it, so the document
    // has to stay as long as entries are looked up.
    d.XML = TXMLNode::CreateDoc(u"<ROWS><R ID=\"12\" NAME=\"Twelve\"/><R ID=\"13\" NAME=\" Twelve\"/>"
                                "<R ID=\"14\" NAME=\"Fourteen \" T=\"x\"/></ROWS>"_s);
    for (int i = 0; i < d.XML->Count(); ++i) {
        TXMLNode* row = d.XML->GetNodebyIndex(i);
        // keyOf turns the ID into the dictionary's key type, which lets one helper fill both
        // kinds.
        d.Add(keyOf(row->GetAttr(u"ID"_s)), row);
    }
}

// toInt answers 0 for text that is no number, which cannot happen with the IDs used here.
int32_t IntKey(const QString& s) { return s.toInt(); }
QString TextKey(const QString& s) { return s; }

} // namespace

TEST(TypedDictionaries, IntegerKeyedRowsTrimTheirNames)
{
    TXDictionary d;
    Fill(d, IntKey);
    // The interface takes keys as text even here. "14" is converted and found, "99" converts but
    // is absent and gives an empty answer, and "x12" cannot be converted and raises.
    IXDictionary& lookup = d;
    EXPECT_EQ(lookup.GetCount(), 3);
    // The row's name as it stands; only the searches and lists trim it.
    EXPECT_EQ(lookup.ValuebyKey(u"14"_s), u"Fourteen "_s);
    EXPECT_EQ(lookup.ValuebyKey(u"99"_s), QString());
    EXPECT_THROW(lookup.ValuebyKey(u"x12"_s), EConvertError);
    EXPECT_EQ(lookup.KeybyValue(u"Fourteen"_s), u"14"_s);
    // Both rows read "Twelve" once trimmed: either key may answer.
    EXPECT_TRUE(QStringList({u"12"_s, u"13"_s}).contains(lookup.KeybyValue(u"Twelve"_s)));
    EXPECT_EQ(lookup.KeybyValue(u"Nothing"_s), QString());

    // The attribute is read at each lookup, so changing its name takes effect without filling the
    // dictionary again.
    d.NameAttr = u"T"_s;
    EXPECT_EQ(lookup.ValuebyKey(u"14"_s), u"x"_s);
}

TEST(TypedDictionaries, TextKeyedRowsCompareExactlyAndUntrimmed)
{
    TSXDictionary d;
    Fill(d, TextKey);
    IXDictionary& lookup = d;
    EXPECT_EQ(lookup.ValuebyKey(u"14"_s), u"Fourteen "_s);
    // Text keys are not trimmed, so the leading blank makes this another key.
    EXPECT_EQ(lookup.ValuebyKey(u" 14"_s), QString());
    EXPECT_EQ(lookup.KeybyValue(u"Twelve"_s), u"12"_s);
    EXPECT_EQ(lookup.KeybyValue(u" Twelve"_s), u"13"_s);
    EXPECT_EQ(lookup.KeybyValue(u"Fourteen"_s), QString());

    TStringDictionary s;
    s.Add(u"Key"_s, u"Value"_s);
    EXPECT_EQ(s.ValuebyKey(u"Key"_s), u"Value"_s);
    EXPECT_EQ(s.ValuebyKey(u"key"_s), QString());
    EXPECT_EQ(s.KeybyValue(u"Value"_s), u"Key"_s);
    EXPECT_EQ(s.KeybyValue(u"value"_s), QString());
}

TEST(TypedDictionaries, ListsAppendAfterExistingLines)
{
    TXDictionary x;
    Fill(x, IntKey);
    TSXDictionary sx;
    Fill(sx, TextKey);
    TStringDictionary s;
    s.Add(u"a"_s, u"1"_s);
    s.Add(u"b"_s, u"2"_s);

    struct Case
    {
        IXDictionary* dictionary;
        QStringList values;
        QStringList keys;
    };
    // The expected lists are in sorted order, where a blank comes before letters. The first
    // dictionary lists "Twelve" twice because it trims, while the second keeps " Twelve" and
    // "Fourteen " whole.
    const Case cases[] = {
        {&x, {u"Fourteen"_s, u"Twelve"_s, u"Twelve"_s}, {u"12"_s, u"13"_s, u"14"_s}},
        {&sx, {u" Twelve"_s, u"Fourteen "_s, u"Twelve"_s}, {u"12"_s, u"13"_s, u"14"_s}},
        {&s, {u"1"_s, u"2"_s}, {u"a"_s, u"b"_s}},
    };
    for (const Case& c : cases) {
        TStringList values;
        values.Add(u"first"_s);
        values.Add(u"second"_s);
        c.dictionary->ValuesToStrings(values);
        ASSERT_EQ(values.Count(), 2 + c.values.size());
        EXPECT_EQ(values.Strings(0), u"first"_s);
        EXPECT_EQ(values.Strings(1), u"second"_s);
        EXPECT_EQ(SortedLines(values, 2), c.values);
        // Any BeginUpdate made while filling the list must have been matched, or the list would
        // stay locked in its update state.
        EXPECT_EQ(values.UpdateCount(), 0);

        TStringList keys;
        keys.Add(u"first"_s);
        c.dictionary->KeysToStrings(keys);
        EXPECT_EQ(SortedLines(keys, 1), c.keys);
    }
    TStringList same;
    x.ToStrings(same);
    EXPECT_EQ(SortedLines(same), cases[0].values);
}

TEST(TypedDictionaries, AddOfAPresentKeyRaisesAndKeepsTheOldEntry)
{
    TStringDictionary s;
    // Each text serves as key and value. The second "a" raises after "a" and "b" have gone in, and
    // those two stay: a failed load is not rolled back.
    EXPECT_THROW(s.LoadfromEnumerator(QStringList{u"a"_s, u"b"_s, u"a"_s}), EStringListError);
    EXPECT_EQ(s.GetCount(), 2);
    EXPECT_EQ(s.ValuebyKey(u"a"_s), u"a"_s);
    EXPECT_EQ(s.ValuebyKey(u"b"_s), u"b"_s);

    TXDictionary x;
    Fill(x, IntKey);
    // Offers the row of ID 14 under the taken key 12. The lookup below must still give "Twelve",
    // so the entry was not replaced.
    EXPECT_THROW(x.Add(12, x.XML->GetNodebyIndex(2)), EStringListError);
    EXPECT_EQ(x.ValuebyKey(u"12"_s), u"Twelve"_s);
    EXPECT_EQ(x.GetCount(), 3);
}

TEST(TypedDictionaries, ToXMLDictionaryCopiesRowsWithTheirName)
{
    TXDictionary x;
    Fill(x, IntKey);
    const std::unique_ptr<TXMLDictionary> copy = x.ToXMLDictionary();
    // Frees the rows that x still points to, so x must not be used for lookups from here on.
    x.XML.reset(); // the copy shares nothing with the source rows
    ASSERT_EQ(copy->GetCount(), 3);
    const TXMLNode* row = copy->FindItem(u"14"_s);
    ASSERT_NE(row, nullptr);
    // The copy gains a lower-case "name" with the trimmed text beside the untouched "NAME".
    // Attribute names are case-sensitive, so the two do not collide.
    EXPECT_EQ(row->GetAttr(u"name"_s), u"Fourteen"_s);
    EXPECT_EQ(row->GetAttr(u"NAME"_s), u"Fourteen "_s);
    EXPECT_EQ(row->GetAttr(u"T"_s), u"x"_s);
    EXPECT_EQ(copy->ValuebyKey(u"13"_s), u"Twelve"_s);
}
