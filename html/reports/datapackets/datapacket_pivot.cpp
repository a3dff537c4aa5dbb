#include "html/markup/xml/xml_node.h"
#include "html/reports/datapackets/datapacket_processor.h"
#include "html/reports/datapackets/datapacket_total_text.h"
#include "html/reports/datapackets/datapacket_totals.h"
#include "html/reports/templates/template.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/lists/string_list.h"
#include "platform/runtime/text_compare.h"

#include <QHash>

#include <memory>
#include <utility>

namespace {

const QString kStar = QStringLiteral("*");

void CheckColumnCount(long double Columns)
{
    if (Columns > TDatapacketProcessor::MaxCrossTabColumns)
        throw Exception(QStringLiteral("A cross-tab of %1 columns exceeds the limit of %2 columns")
                            .arg(QString::number(static_cast<double>(Columns), 'f', 0))
                            .arg(TDatapacketProcessor::MaxCrossTabColumns));
}

// The key of a row: its values of every field but the "*" placeholder.
QString RowKey(const THtXMLNode* Row, const std::vector<QString>& Keys)
{
    QString key;
    for (size_t i = 0; i < Keys.size(); ++i) {
        if (i > 0)
            key += u'|';
        key += Row->GetAttr(Keys[i]);
    }
    return key;
}

// The sum of a row's attributes F<First> .. F<Last>; values that do not read count as 0.
// Walking the row's attributes costs as much as the row holds, not the range.
double GeneratedSum(const THtXMLNode* Row, int64_t First, int64_t Last)
{
    double sum = 0;
    const THtAttributes* attrs = Row->Attributes();
    if (!attrs)
        return sum;
    for (int32_t i = 0; i < attrs->Count(); ++i) {
        const QString& name = attrs->Names(i);
        if (name.size() < 2 || (name[0] != u'F' && name[0] != u'f'))
            continue;
        bool ok = false;
        const int64_t index = name.mid(1).toLongLong(&ok);
        double value = 0;
        if (ok && index >= First && index <= Last && name.mid(1) == QString::number(index)
            && ReadTotalNumber(attrs->Values(i), value))
            sum += value;
    }
    return sum;
}

} // namespace

void TDatapacketProcessor::ProcessTotals()
{
    // A detail loads its rows for every master row. Rows written into the packet come
    // back with the total rows of the last pass, which go first.
    if (Totals && !OwnedRows && Rows && Totals->Rows == Rows)
        for (const THtXMLNode* row : Totals->InsertedRows())
            Rows->DeleteNode(row);
    Totals.reset();
    // An empty rowdata still gets its cross-tab columns and its total rows, so that it
    // shows the same columns as a packet with rows, and totals of zero.
    if (!Rows)
        return;
    const QString transform = Meta->GetAttr(u"transform");
    if (!transform.isEmpty()) {
        RestoreDeclaredFields();
        const qsizetype dash = transform.indexOf(u'-');
        if (dash >= 0)
            TransformRange(StrToInt(transform.left(dash)), StrToInt(transform.mid(dash + 1)));
        else
            TransformColumns(transform);
    }
    Totals = std::make_unique<TTotalList>();
    Totals->Calculate(Fields, Rows, Meta, nullptr, LGroupCols.get(), false);
}

void TDatapacketProcessor::RestoreDeclaredFields()
{
    // Each cross-tab starts from the declared fields, so that a detail's cross-tab
    // builds its columns again from the rows of every master row.
    if (DeclaredFields.isEmpty()) {
        for (int32_t i = 0; i < Fields->Count(); ++i)
            DeclaredFields.append(Fields->GetNode(i)->Code());
        return;
    }
    while (Fields->Count() > 0)
        Fields->Delete(Fields->Count() - 1);
    for (const QString& code : DeclaredFields)
        Fields->AddNode(std::make_unique<THtXMLNode>(code));
    CellTemplates.clear();
    CellTemplates.resize(Fields->Count());
}

void TDatapacketProcessor::FoldRows(const std::vector<QString>& Targets)
{
    std::vector<QString> keys;
    for (int32_t i = 0; i < Fields->Count(); ++i) {
        const QString name = Fields->GetNode(i)->GetAttr(u"name");
        if (name != kStar)
            keys.push_back(name);
    }
    std::vector<int32_t> folded;
    THtXMLNode* first = nullptr;
    QString firstKey;
    for (int32_t r = 0; r < Rows->Count(); ++r) {
        THtXMLNode* row = Rows->GetNode(r);
        const QString key = RowKey(row, keys);
        if (!first || key != firstKey) {
            first = row;
            firstKey = key;
        } else {
            folded.push_back(r);
        }
        if (!Targets[r].isEmpty())
            first->SetAttr(Targets[r], row->GetAttr(u"VALUE"));
    }
    for (auto r = folded.rbegin(); r != folded.rend(); ++r)
        Rows->Delete(*r);
}

void TDatapacketProcessor::AddCrossTabColumns(const std::vector<std::pair<QString, QString>>& Columns)
{
    const THtXMLNode* star = Fields->NodebyAttr(u"name", kStar);
    const QString model = star ? star->Code() : QStringLiteral("<field/>");
    const QString totalCaption = Fields->Count() > 0 ? Fields->GetNode(0)->GetAttr(u"total") : QString();
    auto add = [&](const QString& Name, const QString& Caption) {
        THtXMLNode* field = Fields->AddNode(std::make_unique<THtXMLNode>(model));
        field->SetAttr(QStringLiteral("name"), Name);
        field->SetAttr(QStringLiteral("caption"), Caption);
        field->SetAttr(QStringLiteral("type"), QStringLiteral("float"));
        return field;
    };
    for (const auto& [name, caption] : Columns)
        add(name, caption);
    add(QStringLiteral("FTOTAL"), totalCaption)->SetAttr(QStringLiteral("class"), QStringLiteral("total"));
    if (star)
        Fields->DeleteNode(star);
}

void TDatapacketProcessor::FinishCrossTab(int64_t First, int64_t Last)
{
    for (int32_t r = 0; r < Rows->Count(); ++r) {
        THtXMLNode* row = Rows->GetNode(r);
        row->SetAttr(QStringLiteral("ROW"), IntToStr(r));
        row->SetAttr(QStringLiteral("FTOTAL"), FloatToStr(GeneratedSum(row, First, Last)));
    }
}

void TDatapacketProcessor::TransformRange(int32_t A, int32_t B)
{
    if (!Rows)
        return;
    const int64_t first = A;
    const int64_t last = B;
    CheckColumnCount(last - first + 1);
    std::vector<QString> targets;
    targets.reserve(Rows->Count());
    for (int32_t r = 0; r < Rows->Count(); ++r)
        targets.push_back(u'F' + Rows->GetNode(r)->GetAttr(u"FIELD"));
    FoldRows(targets);
    std::vector<std::pair<QString, QString>> columns;
    for (int64_t d = first; d <= last; ++d)
        columns.emplace_back(u'F' + IntToStr(d), IntToStr(d));
    AddCrossTabColumns(columns);
    FinishCrossTab(first, last);
}

void TDatapacketProcessor::TransformColumns(const QString& List)
{
    if (!Rows)
        return;
    QStringList pivots = List.split(u',');
    for (QString& pivot : pivots)
        pivot = pivot.trimmed();
    // Each pivot column's distinct values, in the platform list's order (values that
    // differ only in case are one). They are counted before any list is sorted, so that
    // too many columns fail early.
    std::vector<std::unique_ptr<TStringList>> values;
    long double columnCount = 1;
    for (const QString& pivot : pivots) {
        QHash<QString, QString> seen;
        for (int32_t r = 0; r < Rows->Count(); ++r) {
            const QString value = Rows->GetNode(r)->GetAttr(pivot);
            const QString folded = AnsiLowerCase(value);
            if (!seen.contains(folded))
                seen.insert(folded, value);
        }
        columnCount *= seen.size();
        CheckColumnCount(columnCount);
        auto& list = values.emplace_back(std::make_unique<TStringList>());
        for (const QString& value : std::as_const(seen))
            list->Add(value);
        list->SetSorted(true);
    }
    const int32_t k = static_cast<int32_t>(columnCount);

    // The last pivot column varies fastest, so the indexes run depth first.
    std::vector<int32_t> weights(pivots.size(), 1);
    for (qsizetype j = pivots.size() - 2; j >= 0; --j)
        weights[j] = weights[j + 1] * values[j + 1]->Count();

    std::vector<QString> targets;
    targets.reserve(Rows->Count());
    for (int32_t r = 0; r < Rows->Count(); ++r) {
        const THtXMLNode* row = Rows->GetNode(r);
        int32_t index = 0;
        for (qsizetype j = 0; j < pivots.size(); ++j)
            index += values[j]->IndexOf(row->GetAttr(pivots[j])) * weights[j];
        targets.push_back(u'F' + IntToStr(index));
    }
    FoldRows(targets);

    std::vector<std::pair<QString, QString>> columns;
    columns.reserve(k);
    for (int32_t index = 0; index < k; ++index) {
        QStringList parts;
        for (qsizetype j = 0; j < pivots.size(); ++j)
            parts.append(values[j]->Strings(index / weights[j] % values[j]->Count()));
        QString caption = parts.join(u'|');
        if (caption.isEmpty())
            caption = QStringLiteral(" ");
        columns.emplace_back(u'F' + IntToStr(index), caption);
    }
    AddCrossTabColumns(columns);
    FinishCrossTab(0, k - 1);
}
