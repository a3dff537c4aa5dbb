/*
 * Turns the gathered sums of each column into total rows among the data rows. InsertTotals lets
 * CorrectSums settle rounding differences first, then builds one row per level from what Evaluate
 * gives for each field's word. Evaluate reads XRecs and Count, so both must stand for the same
 * group, or for the whole set, before a call.
 */
#include "html/markup/xml/xml_node.h"
#include "html/reports/datapackets/datapacket_total_text.h"
#include "html/reports/datapackets/datapacket_totals.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/format.h"
#include "platform/runtime/rounding.h"

namespace {

// The attribute that holds a field's word for total row Level (from 1).
QString LevelAttr(int32_t Level)
{
    return Level == 1 ? QStringLiteral("total") : QStringLiteral("total") + QString::number(Level);
}

// One field with the attribute is enough, even if its value is empty. InsertTotals stops at the
// first level no field has, so "total3" without "total2" is not reached.
bool HasLevel(const THtXMLNode* Fields, const QString& Attr)
{
    for (int32_t i = 0; i < Fields->Count(); ++i)
        if (Fields->GetNode(i)->HasAttribute(Attr))
            return true;
    return false;
}

// A sum shown with the pattern, as ten-thousandths.
int64_t Scaled(const QString& Pattern, long double Sum)
{
    // Whole numbers can be compared exactly: with "0.##" a sum of 3.012 reads back as 3.01 and
    // gives 30100.
    return RoundHalfEven(RoundedTo(Pattern, static_cast<double>(Sum)) * 10000);
}

} // namespace

TTotalList::TTotal TTotalList::Evaluate(int32_t FieldIndex, const QString& TotalType) const
{
    const TTotalRec* rec = XRecs->GetRec(FieldIndex);
    TTotal total;
    total.IsTime = rec->ColType == 1;
    // For "avg" the sum is divided by Count, the accumulated rows, so rows with an empty cell
    // weigh in: 10, empty and 20 give 10.
    if (TotalType == u"sum")
        total.Number = rec->vSum;
    else if (TotalType == u"max")
        total.Number = rec->vMax;
    else if (TotalType == u"min")
        total.Number = rec->vMin;
    else if (TotalType == u"avg")
        total.Number = Count < 1 ? 0 : rec->vSum / Count;
    else {
        // Counts are numbers even in a column of times.
        total.IsTime = false;
        // Both count words contain "(", so they are matched before the test for expressions.
        if (TotalType == u"count(*)")
            total.Number = Count;
        else if (TotalType == u"count(distinct)")
            total.Number = rec->Distinct;
        else if (TotalType.contains(u'(') || TotalType.contains(u'*') || TotalType.contains(u'/')
                 || TotalType.contains(u'+'))
            total.Number = 0; // expressions are not evaluated
        else {
            total.IsLabel = true;
            total.Label = TotalType;
        }
    }
    return total;
}

QString TTotalList::TotalValue(int32_t FieldIndex, const QString& TotalType) const
{
    const TTotal total = Evaluate(FieldIndex, TotalType);
    if (total.IsLabel)
        return QString();
    if (total.IsTime)
        return TotalTimeText(total.Number);
    return FloatToStr(static_cast<double>(total.Number));
}

void TTotalList::CorrectSums(int32_t Position)
{
    if (Position != Rows->Count())
        return;
    for (size_t i = 0; i < fPatterns.size(); ++i) {
        const QString& pattern = fPatterns[i];
        if (pattern.isEmpty())
            continue;
        TTotalRec* rec = XRecs->GetRec(static_cast<int32_t>(i));
        // Without the correction the total itself gives way: it becomes the sum of the rounded
        // values, 3.00 in the example above.
        if (Fields->GetNode(static_cast<int32_t>(i))->GetAttr(u"correctsum") != u"1") {
            rec->vSum = rec->vRoundSum;
            continue;
        }
        const int64_t shown = Scaled(pattern, rec->vSum);
        const int64_t added = Scaled(pattern, rec->vRoundSum);
        if (shown == added)
            continue;
        // The last value of a data row takes the difference; total rows already
        // inserted are no data.
        for (int32_t r = Rows->Count() - 1; r >= 0; --r) {
            THtXMLNode* row = Rows->GetNode(r);
            if (row->GetAttr(u"class").startsWith(u"total"))
                continue;
            // Empty, unreadable and zero cells are passed over, and the search goes on to the row
            // above.
            double v = 0;
            if (!ReadTotalNumber(row->GetAttr(fNames[i]), v) || v == 0)
                continue;
            row->SetAttr(fNames[i], FormatFloat(pattern, (v * 10000 + double(shown - added)) / 10000));
            // The rounded sums now hold the corrected value, so that the whole-set row
            // that may follow does not correct the same difference once more.
            const long double shift = static_cast<long double>(shown - added) / 10000;
            rec->vRoundSum += shift;
            // A group's cell is part of the overall sums too, so they shift as well; when XRecs is
            // AllRecs, a second shift would count the difference twice.
            if (XRecs != AllRecs.get())
                AllRecs->GetRec(static_cast<int32_t>(i))->vRoundSum += shift;
            break;
        }
    }
}

int32_t TTotalList::InsertTotals(int32_t Position, const QString& AttrName, const QString& RowType)
{
    // Comes first because it may replace vSum, which Evaluate reads below.
    CorrectSums(Position);
    int32_t inserted = 0;
    for (int32_t level = 1;; ++level) {
        const QString levelAttr = LevelAttr(level);
        if (!HasLevel(Fields, levelAttr))
            break;
        auto row = std::make_unique<THtXMLNode>();
        row->Name = QStringLiteral("ROW");
        row->SetAttr(QStringLiteral("class"), level == 1 ? QStringLiteral("total") : levelAttr);
        row->SetAttr(QStringLiteral("type"), RowType);
        for (int32_t i = 0; i < Fields->Count(); ++i) {
            const THtXMLNode* field = Fields->GetNode(i);
            // The attribute AttrName wins over the level's own word, on every level; a field
            // without it keeps its usual total.
            const QString word = !AttrName.isEmpty() && field->HasAttribute(AttrName) ? field->GetAttr(AttrName)
                                                                                      : field->GetAttr(levelAttr);
            if (word.isEmpty() || fNames[i].isEmpty())
                continue;
            const TTotal total = Evaluate(i, word);
            // A field with total_format gets the total itself, which the table formats
            // with it; written with "#.##" first, 0 would be no text and 2.468 2.47.
            const QString value = total.IsLabel  ? total.Label
                                  : total.IsTime ? TotalTimeText(total.Number)
                                  : field->GetAttr(u"total_format").isEmpty()
                                      ? FormatFloat(QStringLiteral("#.##"), double(total.Number))
                                      : FloatToStr(double(total.Number));
            row->SetAttr(fNames[i], value);
            if (TotalNode)
                TotalNode->SetAttr(fNames[i], value);
        }
        fInserted.push_back(Rows->InsertNode(Position, std::move(row)));
        // Moving on keeps the levels in order, "total" above "total2".
        ++Position;
        ++inserted;
    }
    return inserted;
}
