/*
 * Renders single rows of a packet as table cells, both for records and totals and for the rows
 * that open a group. A value passes through escaping, the replacement for empty values, number
 * formatting, the field's template attribute and finally its cell template, each step working on
 * the result of the one before or replacing it. Row spans carry state from one row to the next, so
 * rows must be processed in the order of RowList with RowNum set to the current index. The cells
 * are returned without their row tags, which ParseRowTemplate adds.
 */
#include "html/markup/nodes/html_attributes.h"
#include "html/markup/xml/xml_node.h"
#include "html/reports/datapackets/datapacket_format.h"
#include "html/reports/datapackets/datapacket_processor.h"
#include "html/reports/templates/template.h"
#include "platform/runtime/conversions.h"

namespace {

constexpr int kLongValue = 50;  // values this long stay off the row's attributes
constexpr int kValueLength = 30; // the cell's value attribute holds this much of its text

// Appends one escaped attribute with a space only between attributes: an empty Markup becomes
// row="3", then row="3" class="odd".
void AddAttribute(QString& Markup, const QString& Name, const QString& Value)
{
    if (!Markup.isEmpty())
        Markup += u' ';
    Markup += Name + QStringLiteral("=\"") + EscapeAttrValue(Value) + u'"';
}

// Trimming drops the space when either side is empty, so "" and "odd" give "odd", and two empty
// parts give an empty string that callers can test.
QString Joined(const QString& A, const QString& B)
{
    return (A + u' ' + B).trimmed();
}

// Text of a value for an HTML cell.
QString CellText(const QString& Value)
{
    return EscapeMarkup(Value, false);
}

} // namespace

bool TDatapacketProcessor::IsGroupColumn(const QString& Name) const
{
    return LGroupCols && LGroupCols->contains(Name);
}

// Value goes in as it is, so callers pass it already escaped; row values are escaped here. With
// the template "#: @CODE@", the value 7 and a CODE of "A#1", the literal "#: " becomes "7: " and
// the result is "7: A#1". Inserted text is never scanned again.
QString TDatapacketProcessor::ApplyFieldTemplate(const QString& Template, const THtXMLNode* Row,
                                                 const QString& Value) const
{
    if (Template.isEmpty())
        return Value;
    // Each @name@ takes the row's value; each "#" of the template's own text takes the
    // cell's value. A "#" or "@" inside an inserted row value stays as it is.
    QString result;
    qsizetype from = 0;
    while (from < Template.size()) {
        const qsizetype open = Template.indexOf(u'@', from);
        const qsizetype close = open < 0 ? -1 : Template.indexOf(u'@', open + 1);
        // An "@" without a partner is ordinary text: the literal then runs to the end of the
        // template and the loop stops.
        const qsizetype stop = close < 0 ? Template.size() : open;
        QString literal = Template.mid(from, stop - from);
        literal.replace(u'#', Value);
        result += literal;
        if (close < 0)
            break;
        result += CellText(Row->GetAttr(QStringView(Template).mid(open + 1, close - open - 1)));
        from = close + 1;
    }
    return result;
}

// The template is built on first use and kept by column index. The cache is only valid while the
// columns stay the same, which is why RestoreDeclaredFields clears it. Returns null for a field
// without a template-cell; the pointer stays owned by CellTemplates.
THtTemplate* TDatapacketProcessor::CellTemplate(int32_t Index, const THtXMLNode* Field)
{
    std::unique_ptr<THtTemplate>& slot = CellTemplates[Index];
    if (!slot) {
        const THtXMLNode* node = Field->NodebyName(u"template-cell");
        if (!node)
            return nullptr;
        slot = NodetoTemplate(node, QString(), QString(), QString());
    }
    return slot.get();
}

QString TDatapacketProcessor::ProcessRow(THtXMLNode* Row, QString& rowattr, const QString& detail)
{
    rowattr.clear();
    QString rowClass = Joined(Row->GetAttr(u"class"), Row->GetAttr(u"ROW_CLASS"));
    if (Row->HasAttribute(u"ROW")) {
        const QString number = Row->GetAttr(u"ROW");
        // Striping follows the ROW attribute, not RowNum: 3 gives "odd" and 4 gives "even".
        rowClass = Joined(rowClass, StrToInt(number) % 2 != 0 ? QStringLiteral("odd") : QStringLiteral("even"));
        AddAttribute(rowattr, QStringLiteral("row"), number);
    }
    const int32_t fieldCount = Fields->Count();
    for (int32_t i = 0; i < fieldCount; ++i) {
        const QString name = Fields->GetNode(i)->GetAttr(u"name");
        const QString value = Row->GetAttr(name);
        if (!value.isEmpty() && value.size() < kLongValue)
            AddAttribute(rowattr, name, value);
    }
    if (!rowClass.isEmpty())
        AddAttribute(rowattr, QStringLiteral("class"), rowClass);

    // A cross-tab can leave more fields than Parse sized these vectors for. Growing them keeps the
    // counters of the existing columns.
    if (RowSpans.size() < static_cast<size_t>(fieldCount))
        RowSpans.resize(fieldCount, 0);
    if (CellTemplates.size() < static_cast<size_t>(fieldCount))
        CellTemplates.resize(fieldCount);
    const bool totalRow = rowClass.startsWith(u"total");
    QString cells;
    for (int32_t i = 0; i < fieldCount; ++i) {
        // A cell above still covers this column, so no td may be written; an extra one would push
        // the rest of the row to the right.
        if (RowSpans[i] > 0) {
            --RowSpans[i];
            continue;
        }
        const THtXMLNode* field = Fields->GetNode(i);
        const QString name = field->GetAttr(u"name");
        const QString raw = Row->GetAttr(name);
        QString v = CellText(raw);
        bool replaced = false;
        // Blank text and a plain "0" both count as empty, but only for fields that have the
        // attribute. The replacement skips the field's normal format, so a dash stays a dash,
        // while a total row's total_format still applies to it.
        if ((v.trimmed().isEmpty() || v.trimmed() == u"0") && field->HasAttribute(u"empty")) {
            v = field->GetAttr(u"empty");
            replaced = true;
        }
        QString cell = QStringLiteral("<td field=\"") + EscapeAttrValue(name) + u'"';
        // Widths stand in for the missing header. The first row is enough for one table, but with
        // a detail each row is a table of its own by default, so every row needs them.
        if (NoHeader && (RowNum == 0 || DetailPacket) && field->HasAttribute(u"width"))
            cell += QStringLiteral(" width=\"") + EscapeAttrValue(field->GetAttr(u"width")) + u'"';
        // A field SUM with class "money" and type "float", in a row whose SUM_CLASS is "red",
        // gives "money red float".
        const QString cellClass =
            Joined(Joined(field->GetAttr(u"class"), Row->GetAttr(name + QStringLiteral("_CLASS"))),
                   field->GetAttr(u"type"));
        if (!cellClass.isEmpty())
            cell += QStringLiteral(" class=\"") + EscapeAttrValue(cellClass) + u'"';
        if (!field->GetAttr(u"align").isEmpty())
            cell += QStringLiteral(" align=\"") + EscapeAttrValue(field->GetAttr(u"align")) + u'"';

        // A total row prefers total_format and falls back to the field's format when that is
        // missing.
        QString format = totalRow ? field->GetAttr(u"total_format") : QString();
        if (format.isEmpty() && !replaced)
            format = field->GetAttr(u"format");
        if (!format.isEmpty())
            v = FormatDatapacketValue(v, format);

        // The comparison is with the whole joined class: a row of class "total" alone gets no
        // templates and no style, while a longer class that merely starts with "total" still does.
        if (rowClass != u"total") {
            v = ApplyFieldTemplate(field->GetAttr(u"template"), Row, v);
            if (THtTemplate* cellTemplate = CellTemplate(i, field)) {
                // ParseRowTemplate sets the detail only after all cells are done, so a cell
                // template that shows it needs it on the row now.
                Row->SetAttr(QStringLiteral("detail"), detail);
                cellTemplate->SetVariable(QStringLiteral("."), Row);
                cellTemplate->Context->IndexVar = RowNum;
                cellTemplate->Context->IndexCount = static_cast<int32_t>(RowList.size());
                // The rendered text replaces v entirely, including what the format and the
                // template attribute made of it.
                v = cellTemplate->Render();
            }
            if (!field->GetAttr(u"style").isEmpty())
                cell += QStringLiteral(" style=\"") + EscapeAttrValue(field->GetAttr(u"style")) + u'"';
        }
        if (field->GetAttr(u"rowspan") == u"*") {
            // Compares raw values, before any formatting. For the values x, x, x, y the first row
            // finds 2 following, writes rowspan 3 and sets the counter to 2, so the next two rows
            // skip this column. The count stops at the end of RowList, so the rows left are enough
            // to bring it back to zero.
            int32_t following = 0;
            for (size_t next = static_cast<size_t>(RowNum) + 1;
                 next < RowList.size() && RowList[next]->GetAttr(name) == raw; ++next)
                ++following;
            if (following > 0) {
                cell += QStringLiteral(" rowspan=\"") + QString::number(following + 1) + u'"';
                RowSpans[i] = following;
            }
        }
        // The value attribute holds the start of the cell's text, escaped once.
        cell += QStringLiteral(" value=\"") + EscapeAttrValue(PlainTextPrefix(v, kValueLength).trimmed()) +
                QStringLiteral("\">") + v + QStringLiteral("</td>");
        cells += cell;
    }
    return cells;
}

// Builds the row shown before the first record of a group. Each group column keeps its own cell,
// and neighbouring columns outside the group merge into one: with the fields A, G, B, C, D and the
// group column G, the cells are A, G and one with colspan 3.
QString TDatapacketProcessor::GenerateGroupRow(THtXMLNode* Row)
{
    QString cells;
    const int32_t fieldCount = Fields->Count();
    for (int32_t i = 0; i < fieldCount;) {
        const THtXMLNode* field = Fields->GetNode(i);
        const QString name = field->GetAttr(u"name");
        int32_t span = 1;
        // A merged cell takes its align and group_template from the first field of the run; those
        // of the fields it swallows are not read.
        if (!IsGroupColumn(name))
            while (i + span < fieldCount && !IsGroupColumn(Fields->GetNode(i + span)->GetAttr(u"name")))
                ++span;
        QString cell = QStringLiteral("<td");
        if (!field->GetAttr(u"align").isEmpty())
            cell += QStringLiteral(" align=\"") + EscapeAttrValue(field->GetAttr(u"align")) + u'"';
        if (span > 1)
            cell += QStringLiteral(" colspan=\"") + QString::number(span) + u'"';
        // A group column shows the group's value. Any other column has no value of the
        // group (the row is only the group's first); its cell shows only what its
        // group_template writes, with an empty "#".
        QString cellText;
        // Only a group column falls back to the ordinary template. For the others an empty
        // group_template returns the empty value passed in, which leaves the cell blank.
        if (IsGroupColumn(name)) {
            QString groupTemplate = field->GetAttr(u"group_template");
            if (groupTemplate.isEmpty())
                groupTemplate = field->GetAttr(u"template");
            cellText = ApplyFieldTemplate(groupTemplate, Row, CellText(Row->GetAttr(name)));
        } else {
            cellText = ApplyFieldTemplate(field->GetAttr(u"group_template"), Row, QString());
        }
        cells += cell + u'>' + cellText + QStringLiteral("</td>");
        i += span;
    }
    // Has to precede ParseRowTemplate, which passes GroupData to the template as "group".
    if (LGroupCols)
        for (const QString& column : *LGroupCols)
            GroupData->SetAttr(column, Row->GetAttr(column));
    // The packet's attributes are needed here because, with a detail, the default group row
    // template opens its own table with them.
    const QString attrs = Packet->Attributes() ? Packet->Attributes()->AsString() : QString();
    return ParseRowTemplate(cells, Row, attrs, QStringLiteral("class=\"group\""), QString(), true, false);
}
