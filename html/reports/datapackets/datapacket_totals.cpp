/*
 * Walks the rows of a datapacket, adds each column's values into one accumulator for the current
 * group and one for all rows, and has total rows inserted on the way. Calculate drives it: Init
 * sets the state, AddRow takes a row in, and a change in GroupValue inserts the group's totals
 * before ResetGroup empties them. Rows must therefore come ordered by their group columns, as a
 * value that returns later counts as a new group. GRecs, Count and fGroup belong to the current
 * group and change together.
 */
#include "html/reports/datapackets/datapacket_totals.h"

#include "html/markup/xml/xml_node.h"
#include "html/reports/datapackets/datapacket_total_text.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"

#include <algorithm>

namespace {

// The overall accumulators make room for this many distinct values at most up front; a
// column with more grows as it goes.
constexpr int32_t kReservedValues = 65536;

// More decimals than a double holds would only lengthen the rounding pattern.
constexpr int32_t kMaxPrecision = 18;

// "0." followed by one "#" per decimal of the field's precision; empty without one.
QString RoundingPattern(const THtXMLNode* Field)
{
    int32_t precision = 0;
    if (!TryStrToInt(Field->GetAttr(u"precision").trimmed(), precision) || precision < 0)
        return QString();
    // A precision of 2 gives "0.##". A precision of 0 gives "0.", which is not empty, so that
    // column is still rounded.
    return QStringLiteral("0.") + QString(std::min(precision, kMaxPrecision), u'#');
}

} // namespace

bool TTotalRec::AddDistinct(const QString& Value, int32_t Group)
{
    // Most values (numbers, dates) have no capitals: they go in as they are, shared.
    QString key = Value;
    for (const QChar c : Value)
        if (LowerUnit(c.unicode()) != c.unicode()) {
            key = AnsiLowerCase(Value);
            break;
        }
    int32_t& last = List[key]; // 0 for a value never seen
    if (last == 0)
        ++Distinct;
    // Only the last group is remembered, which is enough because group numbers only grow. "A" in
    // group 1, then "a" in group 2, leaves Distinct at 1 but answers true both times; a further
    // "A" in group 2 answers false.
    const bool newToGroup = last != Group;
    last = Group;
    return newToGroup;
}

void TTotalRec::Accumulate(long double Value, long double Rounded)
{
    // Starting from the first value rather than from 0 keeps the maximum of -5 and -3 at -3.
    if (ValueCount == 0) {
        vMax = Value;
        vMin = Value;
    } else {
        vMax = std::max(vMax, Value);
        vMin = std::min(vMin, Value);
    }
    vRoundSum += Rounded;
    vSum += Value;
    ++ValueCount;
    vAvg = vSum / ValueCount;
}

std::unique_ptr<THtXMLNode> TTotalRec::AsHtXML(const QString& Tag) const
{
    return ObjectToXMLNode(*this, Tag);
}

const THtPropertyTable<TTotalRec>& TTotalRec::PropertyTable()
{
    static const THtPropertyTable<TTotalRec> table{
        HtField("Incorrect", &TTotalRec::Incorrect),
        HtField("ColType", &TTotalRec::ColType),
        HtField("vMax", &TTotalRec::vMax),
        HtField("vMin", &TTotalRec::vMin),
        HtField("vSum", &TTotalRec::vSum),
        HtField("vAvg", &TTotalRec::vAvg),
        HtField("vRoundSum", &TTotalRec::vRoundSum),
        HtField("Distinct", &TTotalRec::Distinct),
    };
    return table;
}

void TTotalRecs::SetLength(int32_t ALength)
{
    // Adds to what is there, so Init and ResetGroup call Clear first to keep one accumulator per
    // field.
    for (int32_t i = 0; i < ALength; ++i)
        Add(std::make_unique<TTotalRec>());
}

TTotalList::TTotalList() : GRecs(std::make_unique<TTotalRecs>()), AllRecs(std::make_unique<TTotalRecs>())
{
    XRecs = GRecs.get();
}

TTotalList::~TTotalList() = default;

void TTotalList::Init(THtXMLNode* AFields, THtXMLNode* ARows, const QStringList* AGroupCols, THtXMLNode* AMeta)
{
    Fields = AFields;
    Rows = ARows;
    Meta = AMeta;
    HasTotals = false;
    fNames.clear();
    fPatterns.clear();
    const int32_t fieldCount = Fields ? Fields->Count() : 0;
    for (int32_t i = 0; i < fieldCount; ++i) {
        const THtXMLNode* field = Fields->GetNode(i);
        if (!field->GetAttr(u"total").isEmpty() || field->GetAttr(u"action").startsWith(u'%'))
            HasTotals = true;
        fNames.push_back(field->GetAttr(u"name"));
        fPatterns.push_back(RoundingPattern(field));
    }
    LGroupCols = AGroupCols ? std::make_unique<QStringList>(*AGroupCols) : nullptr;
    FirstRow = true;
    Count = 0;
    AllCount = 0;
    GRecs->Clear();
    GRecs->SetLength(fieldCount);
    AllRecs->Clear();
    AllRecs->SetLength(fieldCount);
    const int32_t rowCount = Rows ? Rows->Count() : 0;
    for (int32_t i = 0; i < fieldCount; ++i)
        AllRecs->GetRec(i)->ReserveDistinct(std::min(rowCount, kReservedValues));
    XRecs = GRecs.get();
    fInserted.clear();
    // Numbering starts at 1 because 0 marks a value that AddDistinct has not seen in any group.
    fGroup = 1;
}

QString TTotalList::GroupValue(int32_t Index) const
{
    if (!Rows || !LGroupCols)
        return QString();
    Index = std::max(Index, 0);
    if (Index >= Rows->Count())
        return QString();
    const THtXMLNode* row = Rows->GetNode(Index);
    QString value;
    for (qsizetype i = 0; i < LGroupCols->size(); ++i) {
        if (i > 0)
            value += u'|';
        value += row->GetAttr(LGroupCols->at(i));
    }
    return value;
}

void TTotalList::AddRow(int32_t Index)
{
    const THtXMLNode* row = Rows->GetNode(Index);
    for (size_t i = 0; i < fNames.size(); ++i) {
        TTotalRec* group = GRecs->GetRec(static_cast<int32_t>(i));
        TTotalRec* all = AllRecs->GetRec(static_cast<int32_t>(i));
        // Empty cells are left out of everything, the distinct values too. Texts that are no
        // number still count as distinct values, because they are noted before they are read.
        const QString t = row->GetAttr(fNames[i]).trimmed();
        if (t.isEmpty())
            continue;
        // A group row counts its own group's distinct values, the whole-set row all of them.
        if (all->AddDistinct(t, fGroup))
            ++group->Distinct;
        // A value that does not read as a number or a time is left out of the sums and
        // extremes, as an empty one is; it is noted, and the values after it still count.
        long double v = 0;
        long double r = 0;
        try {
            if (!t.contains(u':')) {
                const QChar first = t[0];
                double number = 0;
                if ((first != u'-' && first != u'.' && !first.isDigit()) || !ReadTotalNumber(t, number)) {
                    group->Incorrect = true;
                    continue;
                }
                // v keeps the exact value and r the rounded one: 1.004 with "0.##" adds 1.004 to
                // vSum and 1.00 to vRoundSum.
                v = r = number;
                if (!fPatterns[i].isEmpty())
                    r = RoundedTo(fPatterns[i], number);
            } else if (t.size() <= 8 && t[0].isDigit()) {
                // Times are fractions of a day, so "18:00" and "12:00" add 0.75 and 0.5. One
                // readable time makes the sums and extremes of the whole column times; if
                // StrToTime raises, the type stays as it was.
                v = r = StrToTime(t);
                group->ColType = 1;
                all->ColType = 1;
            } else {
                group->Incorrect = true;
                continue;
            }
        } catch (const Exception&) {
            group->Incorrect = true;
            continue;
        }
        group->Accumulate(v, r);
        all->Accumulate(v, r);
    }
    ++Count;
    ++AllCount;
    FirstRow = false;
}

void TTotalList::ResetGroup()
{
    // The old accumulators go, so the group's totals must have been inserted before. AllRecs
    // stays, and the new group number lets AddDistinct count known values afresh for the next
    // group.
    GRecs->Clear();
    GRecs->SetLength(static_cast<int32_t>(fNames.size()));
    XRecs = GRecs.get();
    FirstRow = true;
    Count = 0;
    ++fGroup;
}

int32_t TTotalList::InsertGroupTotals(int32_t Position)
{
    XRecs = GRecs.get();
    return InsertTotals(Position, QString(), QStringLiteral("group_totals"));
}

void TTotalList::Calculate(THtXMLNode* AFields, THtXMLNode* ARows, THtXMLNode* AMeta, THtXMLNode* ATotalNode,
                           const QStringList* AGroupCols, bool HeaderTotals)
{
    Init(AFields, ARows, AGroupCols, AMeta);
    if (!HasTotals || !Rows)
        return;
    TotalNode = ATotalNode;
    const QString totalTypes = Meta ? Meta->GetAttr(u"totaltypes") : QString();
    const bool grouped = LGroupCols != nullptr;
    int32_t groupStart = 0;
    QString lastGroup;
    for (int32_t i = 0; i < Rows->Count(); ++i) {
        const THtXMLNode* row = Rows->GetNode(i);
        if (grouped) {
            const QString group = GroupValue(i);
            if (i > 0 && group != lastGroup) {
                const int32_t inserted = InsertGroupTotals(HeaderTotals ? groupStart : i);
                // Inserted rows push the current row down, whether they went in at its place or at
                // the group's start. With one level and a break at row 3, that row moves to 4,
                // where the walk goes on; without this step AddRow would take in the wrong row.
                i += inserted;
                ResetGroup();
                groupStart = i;
            }
            lastGroup = group;
        }
        const QString type = row->GetAttr(u"TYPE");
        // These rows are left out of the sums, but the group test above has already seen them, so
        // they can still start a new group.
        if ((!totalTypes.isEmpty() && type != totalTypes) || type == u"group")
            continue;
        AddRow(i);
    }
    if (!Meta || Meta->GetAttr(u"totals") != u"false") {
        if (grouped) {
            // Without rows there is no group to total.
            if (Rows->Count() > 0) {
                // No later row ends the last group, so its totals are inserted here.
                InsertGroupTotals(HeaderTotals ? groupStart : Rows->Count());
                ResetGroup();
            }
        } else {
            InsertTotals(Rows->Count(), QString(), QString());
        }
    }
    if (Meta && Meta->GetAttr(u"alltotals") == u"true") {
        // XRecs and Count must change together, since "avg" divides a sum of the one by the other.
        // Both stay on the whole set until the next Init.
        XRecs = AllRecs.get();
        Count = AllCount;
        // Only a row that was inserted here turns into the whole-set row.
        if (InsertTotals(Rows->Count(), QStringLiteral("total_all"), QString()) > 0)
            Rows->GetNode(Rows->Count() - 1)->SetAttr(QStringLiteral("class"), QStringLiteral("total_all"));
    }
}

std::unique_ptr<THtXMLNode> TTotalList::AsHtXML(const QString& Tag) const
{
    return ObjectToXMLNode(*this, Tag);
}

const THtPropertyTable<TTotalList>& TTotalList::PropertyTable()
{
    static const THtPropertyTable<TTotalList> table{
        HtField("Count", &TTotalList::Count),
        HtField("AllCount", &TTotalList::AllCount),
        HtField("HasTotals", &TTotalList::HasTotals),
        HtField("FirstRow", &TTotalList::FirstRow),
    };
    return table;
}
