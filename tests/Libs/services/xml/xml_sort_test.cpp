/*
 * Sorts the children of small documents by attributes, by node paths or by a comparison function,
 * and compares the resulting order. The main helper reads one attribute of each child into a
 * comma-separated list, so an order can be checked as plain text. Further tests cover ties,
 * integers at the ends of their range, values that cannot be converted, comparisons that
 * contradict themselves and sorts running on two threads.
 */
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/exception.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>

namespace xml_sort_test {

namespace {

// Four rows whose first keys tie in pairs, so the second key decides within each pair.
// Each value is held twice: as an attribute and as a child element.
const char* const kRows =
    "<rows>"
    "<row id=\"1\" grp=\"B\" num=\"10\" val=\"2,5\" day=\"01.02.2021\" upd=\"01.01.2001\"><G>B</G><N>10</N><V>2,5</V></row>"
    "<row id=\"2\" grp=\"a\" num=\"9\" val=\"10\" day=\"15.01.2021\" upd=\"02.01.2000\"><G>a</G><N>9</N><V>10</V></row>"
    "<row id=\"3\" grp=\"b\" num=\"10\" val=\"2.50\" day=\"01.02.2020\" upd=\"01.01.2001\"><G>b</G><N>10</N><V>2.50</V></row>"
    "<row id=\"4\" grp=\"A\" num=\"9\" val=\"-1\" day=\"15.01.2021\" upd=\"01.01.2000\"><G>A</G><N>9</N><V>-1</V></row>"
    "</rows>";

std::unique_ptr<TXMLNode> Doc(const char* code)
{
    return TXMLNode::CreateDoc(QString::fromUtf8(code));
}

// Reads the children in their current order; a child without the attribute leaves an empty entry.
QString Order(const TXMLNode& node, const QString& attr = QStringLiteral("id"))
{
    QStringList ids;
    for (const auto& child : node)
        ids << child->GetAttr(attr);
    return ids.join(u',');
}

// Equals the descending order only where the keys leave no ties, since equal nodes have no fixed
// order.
QString Reversed(const QString& order)
{
    QStringList ids = order.split(u',');
    std::reverse(ids.begin(), ids.end());
    return ids.join(u',');
}

struct SortCase
{
    const char* name;
    // The sort methods share one signature, keys and direction, so a single loop can run them
    // through a member pointer.
    void (TXMLNode::*sort)(const QString&, bool);
    const char* keys;
    const char* ascending;
};

} // namespace

TEST(XmlSort, TwoKeysInBothDirections)
{
    const SortCase cases[] = {
        {"text, ignoring case", &TXMLNode::SortbyAttr, "grp;id", "2,4,1,3"},
        {"integers", &TXMLNode::SortbyIntAttr, "num,id", "2,4,1,3"},      // 9 before 10
        {"numbers", &TXMLNode::SortbyFloatAttr, "val;id", "4,1,3,2"},     // "2,5" equals "2.50"
        {"dates", &TXMLNode::SortbyDateAttr, "day,;upd", "3,4,2,1"},      // an empty key is skipped
        {"node text", &TXMLNode::SortbyNode, "G;@id", "2,4,1,3"},         // keys are paths
        {"node integers", &TXMLNode::SortbyIntNode, "N;@id", "2,4,1,3"},
        {"node numbers", &TXMLNode::SortbyFloatNode, "V,@id", "4,1,3,2"},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = Doc(kRows);
        (doc.get()->*c.sort)(QString::fromUtf8(c.keys), true);
        EXPECT_EQ(Order(*doc), c.ascending);
        (doc.get()->*c.sort)(QString::fromUtf8(c.keys), false); // every key reversed
        // Starts from the rows as the ascending sort left them, not from the original order.
        EXPECT_EQ(Order(*doc), Reversed(c.ascending));
    }
}

TEST(XmlSort, QuicksortAroundTheMiddleIsNotStable)
{
    // Equal nodes around the middle one are swapped pairwise: three equals come out reversed.
    auto doc = Doc("<r><x id=\"1\"/><x id=\"2\"/><x id=\"3\"/></r>");
    // No node has this attribute, so all compare equal; the nodes on both sides of the middle one,
    // 1 and 3, change places.
    doc->SortbyAttr("missing", true);
    EXPECT_EQ(Order(*doc), "3,2,1");
}

TEST(XmlSort, IntegersFarApartKeepTheirOrder)
{
    // The difference between the largest and the smallest value does not fit into 32 bits. A
    // comparison that subtracts would wrap around and put the two in the wrong order.
    auto doc = Doc("<r><x v=\"-2147483648\"/><x v=\"7\"/><x v=\"2147483647\"/><x v=\"-5\"/><x v=\"0\"/></r>");
    doc->SortbyIntAttr("v", true);
    EXPECT_EQ(Order(*doc, "v"), "-2147483648,-5,0,7,2147483647");
}

TEST(XmlSort, IntegerSortsRaiseTheConversionError)
{
    for (const char* bad : {"", "x1", "1.5"}) {
        SCOPED_TRACE(bad);
        auto doc = Doc(kRows);
        doc->GetNodebyIndex(2)->SetAttr("num", bad);
        // Both values are spoiled before the first sort, because a sort that fails may leave
        // another row at index 2.
        doc->GetNodebyIndex(2)->SetNode("N", bad);
        EXPECT_THROW(doc->SortbyIntAttr("num", true), EConvertError);
        EXPECT_THROW(doc->SortbyIntNode("N", false), EConvertError);
        EXPECT_EQ(doc->Count(), 4); // partly sorted, but every row is still there
    }
    // Unreadable numbers count as 0 and raise nothing.
    auto doc = Doc("<r><x id=\"a\" v=\"1\"/><x id=\"b\" v=\"abc\"/><x id=\"c\" v=\"-1\"/></r>");
    // The keys are 1, 0 and -1, so the ascending order is the reverse of the input and shows that
    // the sort ran.
    doc->SortbyFloatAttr("v", true);
    EXPECT_EQ(Order(*doc), "c,b,a");
}

TEST(XmlSort, ListSortTakesAnyComparison)
{
    auto doc = Doc("<r><ccc/><a/><bb/><dddd/></r>");
    // A positive result places a after b. With the direction false the longest name, "dddd", comes
    // first.
    const TXMLNodeCompare byLength = [](const TXMLNode& a, const TXMLNode& b) {
        return int(a.Name.size() - b.Name.size());
    };
    doc->Nodes().Sort(byLength, false);
    EXPECT_EQ(doc->GetNodebyIndex(0)->Name, "dddd");
    EXPECT_EQ(doc->GetNodebyIndex(3)->Name, "a");

    // A comparison that contradicts itself misplaces nodes but loses none.
    for (int answer : {-1, 1}) {
        auto many = Doc("<r><a/><b/><c/><d/><e/><f/><g/></r>");
        // The constant answer says that every node lies on the same side of every other. A scan
        // that waits for a different answer must still stop at the ends of the list.
        many->Nodes().Sort([answer](const TXMLNode&, const TXMLNode&) { return answer; }, true);
        QStringList names;
        for (const auto& child : *many)
            names << child->Name;
        // The order is meaningless here, so the names are sorted before checking that all seven
        // are present.
        names.sort();
        EXPECT_EQ(names.join(u""), "abcdefg");
    }
}

TEST(XmlSort, SortsOnTwoThreadsKeepTheirOwnKeys)
{
    auto first = Doc(kRows);
    auto second = Doc(kRows);
    const auto sortMany = [](TXMLNode& doc, const QString& keys, const QString& expected, bool& ok) {
        ok = true;
        // The direction changes with each round, so every sort has to move rows again while the
        // other thread works with different keys.
        for (int i = 0; i < 200; ++i) {
            doc.SortbyAttr(keys, i % 2 == 0);
            ok = ok && Order(doc) == (i % 2 == 0 ? expected : Reversed(expected));
        }
    };
    bool firstOk = false, secondOk = false;
    std::thread t1(sortMany, std::ref(*first), QStringLiteral("grp;id"), QStringLiteral("2,4,1,3"), std::ref(firstOk));
    // SortbyAttr compares the days as text, so "01.02.2021" comes before "15.01.2021" and row 1
    // before row 2, unlike in the date sort.
    std::thread t2(sortMany, std::ref(*second), QStringLiteral("day;id"), QStringLiteral("3,1,2,4"), std::ref(secondOk));
    // Both threads must have ended before the flags are read and before the documents, passed by
    // reference, are freed.
    t1.join();
    t2.join();
    EXPECT_TRUE(firstOk);
    EXPECT_TRUE(secondOk);
}

} // namespace xml_sort_test
