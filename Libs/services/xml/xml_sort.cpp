// Sorting the children of a node, by a comparison of nodes or by attribute or path values.
#include "Libs/services/xml/xml_node.h"

#include "Libs/services/text/date_routines.h"
#include "Libs/services/text/number_routines.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/text_compare.h"

#include <functional>
#include <numeric>
#include <utility>
#include <vector>

namespace {

using TOrder = std::vector<int>;
using TIndexCompare = std::function<int(int, int)>;

// Hoare's partition around the middle item, as the platform's list sort does, on the
// positions of the items. The scans also stop at the ends of the range, so that a
// comparison that contradicts itself can misplace items but never read outside the list.
// The smaller part is sorted by recursion and the larger one by the loop, which keeps the
// recursion depth logarithmic.
void QuickSort(TOrder& order, int L, int R, const TIndexCompare& Compare)
{
    while (L < R) {
        int i = L;
        int j = R;
        const int pivot = order[static_cast<size_t>((L + R) / 2)];
        do {
            while (i < R && Compare(order[static_cast<size_t>(i)], pivot) < 0)
                ++i;
            while (j > L && Compare(order[static_cast<size_t>(j)], pivot) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - L < R - i) {
            QuickSort(order, L, j, Compare);
            L = i;
        } else {
            QuickSort(order, i, R, Compare);
            R = j;
        }
    }
}

// Sorts the items by Compare of their positions. The list takes the order reached even
// when Compare raises, so a failed sort leaves it partly sorted with every node in it.
void SortItems(TXMLNodeList::Storage& items, bool Asc, const std::function<int(int, int)>& Compare)
{
    TOrder order(items.size());
    std::iota(order.begin(), order.end(), 0);
    const auto put = [&items, &order] {
        TXMLNodeList::Storage sorted;
        sorted.reserve(items.size());
        for (const int i : order)
            sorted.push_back(std::move(items[static_cast<size_t>(i)]));
        items.swap(sorted);
    };
    const TIndexCompare compare = Asc ? Compare : [&Compare](int a, int b) {
        const int c = Compare(a, b);
        return c > 0 ? -1 : (c < 0 ? 1 : 0);
    };
    try {
        QuickSort(order, 0, static_cast<int>(order.size()) - 1, compare);
    } catch (...) {
        put();
        throw;
    }
    put();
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

QString AttrValue(const TXMLNode& node, const QString& key)
{
    return node.GetAttr(key);
}

QString PathValue(const TXMLNode& node, const QString& key)
{
    return node.GetNode(key);
}

int CompareIgnoringCase(const QString& a, const QString& b)
{
    return AnsiCompareText(a, b);
}

// The difference of the two integers, taken in 64 bits so that values far apart keep the
// sign of their order instead of wrapping.
int CompareInt(const QString& a, const QString& b)
{
    const int64_t d = int64_t(StrToInt(a)) - int64_t(StrToInt(b));
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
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

} // namespace

void TXMLNodeList::Sort(const TXMLNodeCompare& Compare, bool Asc)
{
    if (Count() < 2)
        return;
    SortItems(fItems, Asc, [this, &Compare](int a, int b) {
        return Compare(*fItems[static_cast<size_t>(a)], *fItems[static_cast<size_t>(b)]);
    });
}

void TXMLNode::SortByKeys(const QString& Keys, bool Asc, QString (*Read)(const TXMLNode&, const QString&),
                          int (*Compare)(const QString&, const QString&))
{
    if (Count() < 2)
        return;
    // Each value is read once, not on every comparison: a grid sorts thousands of rows.
    // Conversions still happen while comparing, so a value that does not convert stops
    // the sort where it is met. The keys live in this call, so sorts on other threads
    // never see them.
    const QStringList keys = SplitKeys(Keys);
    const size_t width = static_cast<size_t>(keys.size());
    TXMLNodeList::Storage& items = fNodes->fItems;
    std::vector<QString> values;
    values.reserve(items.size() * width);
    for (const auto& item : items)
        for (const QString& key : keys)
            values.push_back(Read(*item, key));
    SortItems(items, Asc, [&values, width, Compare](int a, int b) {
        for (size_t k = 0; k < width; ++k)
            if (const int c = Compare(values[size_t(a) * width + k], values[size_t(b) * width + k]); c != 0)
                return c;
        return 0;
    });
}

void TXMLNode::SortbyAttr(const QString& AttrName, bool Asc)
{
    SortByKeys(AttrName, Asc, AttrValue, CompareIgnoringCase);
}

void TXMLNode::SortbyIntAttr(const QString& AttrName, bool Asc)
{
    SortByKeys(AttrName, Asc, AttrValue, CompareInt);
}

void TXMLNode::SortbyFloatAttr(const QString& AttrName, bool Asc)
{
    SortByKeys(AttrName, Asc, AttrValue, CompareNumber);
}

void TXMLNode::SortbyDateAttr(const QString& AttrName, bool Asc)
{
    SortByKeys(AttrName, Asc, AttrValue, CompareDate);
}

void TXMLNode::SortbyNode(const QString& NodeName, bool Asc)
{
    SortByKeys(NodeName, Asc, PathValue, CompareIgnoringCase);
}

void TXMLNode::SortbyIntNode(const QString& NodeName, bool Asc)
{
    SortByKeys(NodeName, Asc, PathValue, CompareInt);
}

void TXMLNode::SortbyFloatNode(const QString& NodeName, bool Asc)
{
    SortByKeys(NodeName, Asc, PathValue, CompareNumber);
}
