// Sorting the children of a node by attribute or path values.
#include "Libs/services/xml_node.h"

#include "Libs/services/date_routines.h"
#include "Libs/services/number_routines.h"
#include "platform/conversions.h"
#include "platform/text_compare.h"

#include <utility>

namespace {

using TSortList = TXMLNodeList::Storage;

// Hoare's partition around the middle node, as the platform's list sort does. The scans
// also stop at the ends of the range, so that a comparison that contradicts itself can
// misplace nodes but never read outside the list. The smaller part is sorted first by
// recursion and the larger one by the loop, which keeps the recursion depth logarithmic.
void QuickSort(TSortList& items, int L, int R, const TXMLNodeCompare& Compare)
{
    while (L < R) {
        int i = L;
        int j = R;
        const TXMLNode& pivot = *items[static_cast<size_t>((L + R) / 2)];
        do {
            while (i < R && Compare(*items[static_cast<size_t>(i)], pivot) < 0)
                ++i;
            while (j > L && Compare(*items[static_cast<size_t>(j)], pivot) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - L < R - i) {
            QuickSort(items, L, j, Compare);
            L = i;
        } else {
            QuickSort(items, i, R, Compare);
            R = j;
        }
    }
}

int Sign(int64_t v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The keys of a sort: separated by "," or ";", empty ones skipped.
QStringList SplitKeys(const QString& keys)
{
    QStringList list;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= keys.size(); ++i) {
        if (i == keys.size() || keys[i] == u',' || keys[i] == u';') {
            if (i > start)
                list.append(keys.mid(start, i - start));
            start = i + 1;
        }
    }
    return list;
}

// Compares two nodes key by key with CompareKey(a, b, key), the first difference deciding.
// The keys travel inside the comparison, so sorts on different threads never share them.
template <class F>
void SortChildren(TXMLNode& node, const QString& keys, bool Asc, F CompareKey)
{
    if (node.Count() < 2)
        return;
    node.Nodes().Sort(
        [list = SplitKeys(keys), CompareKey](const TXMLNode& a, const TXMLNode& b) {
            for (const QString& key : list)
                if (const int c = CompareKey(a, b, key); c != 0)
                    return c;
            return 0;
        },
        Asc);
}

int CompareIgnoringCase(const QString& a, const QString& b)
{
    return AnsiCompareText(a, b);
}

// The difference of the two integers, taken in 64 bits so that values far apart keep the
// sign of their order instead of wrapping.
int CompareInt(const QString& a, const QString& b)
{
    return Sign(int64_t(StrToInt(a)) - int64_t(StrToInt(b)));
}

int CompareNumber(const QString& a, const QString& b)
{
    return framework::CompareFloatStr(a, b);
}

int CompareDate(const QString& a, const QString& b)
{
    static const QString format = QStringLiteral("dd.mm.yyyy");
    return framework::CompareFloat(StrtoDateFmt(a, format), StrtoDateFmt(b, format));
}

template <int (*Compare)(const QString&, const QString&)>
int ByAttr(const TXMLNode& a, const TXMLNode& b, const QString& key)
{
    return Compare(a.GetAttr(key), b.GetAttr(key));
}

template <int (*Compare)(const QString&, const QString&)>
int ByNode(const TXMLNode& a, const TXMLNode& b, const QString& key)
{
    return Compare(a.GetNode(key), b.GetNode(key));
}

} // namespace

void TXMLNodeList::Sort(const TXMLNodeCompare& Compare, bool Asc)
{
    if (Count() < 2)
        return;
    if (Asc) {
        QuickSort(fItems, 0, Count() - 1, Compare);
        return;
    }
    QuickSort(fItems, 0, Count() - 1, [&Compare](const TXMLNode& a, const TXMLNode& b) {
        const int c = Compare(a, b);
        return c > 0 ? -1 : (c < 0 ? 1 : 0);
    });
}

void TXMLNode::SortbyAttr(const QString& AttrName, bool Asc)
{
    SortChildren(*this, AttrName, Asc, ByAttr<CompareIgnoringCase>);
}

void TXMLNode::SortbyIntAttr(const QString& AttrName, bool Asc)
{
    SortChildren(*this, AttrName, Asc, ByAttr<CompareInt>);
}

void TXMLNode::SortbyFloatAttr(const QString& AttrName, bool Asc)
{
    SortChildren(*this, AttrName, Asc, ByAttr<CompareNumber>);
}

void TXMLNode::SortbyDateAttr(const QString& AttrName, bool Asc)
{
    SortChildren(*this, AttrName, Asc, ByAttr<CompareDate>);
}

void TXMLNode::SortbyNode(const QString& NodeName, bool Asc)
{
    SortChildren(*this, NodeName, Asc, ByNode<CompareIgnoringCase>);
}

void TXMLNode::SortbyIntNode(const QString& NodeName, bool Asc)
{
    SortChildren(*this, NodeName, Asc, ByNode<CompareInt>);
}

void TXMLNode::SortbyFloatNode(const QString& NodeName, bool Asc)
{
    SortChildren(*this, NodeName, Asc, ByNode<CompareNumber>);
}
