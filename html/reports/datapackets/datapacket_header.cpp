/*
 * Builds the header rows of a datapacket table, where "|" in a caption separates nested group
 * levels. A first pass splits the captions and finds the deepest level; a second walks the fields
 * and adds each cell to the text of its row, and the rows are joined at the end. Captions
 * "Sales|2023", "Sales|2024" and "Name" give two rows: "Sales" over two columns, "Name" over two
 * rows. Meta and Fields must be set beforehand.
 */
#include "html/markup/xml/xml_node.h"
#include "html/reports/datapackets/datapacket_processor.h"
#include "html/reports/templates/template.h"

#include <algorithm>
#include <vector>

namespace {

// Whether two captions share their first Count parts as groups: each of those parts
// is followed by a "|" in both, and the parts are equal.
bool ShareGroups(const QStringList& A, const QStringList& B, qsizetype Count)
{
    // A caption's last part is no group, so two neighbouring fields both captioned "Total" keep
    // separate cells.
    if (A.size() <= Count || B.size() <= Count)
        return false;
    for (qsizetype i = 0; i < Count; ++i)
        if (A[i] != B[i])
            return false;
    return true;
}

QString AttributeText(const QString& Name, const QString& Value)
{
    return Name + QStringLiteral("=\"") + EscapeXmlAttr(Value) + u'"';
}

} // namespace

QString TDatapacketProcessor::GenerateHeader()
{
    if (Meta->GetAttr(u"header") == u"false") {
        NoHeader = true;
        return QString();
    }
    NoHeader = false;
    const int32_t fieldCount = Fields->Count();
    std::vector<QStringList> captions;
    captions.reserve(fieldCount);
    qsizetype n = 0;
    for (int32_t i = 0; i < fieldCount; ++i) {
        const THtXMLNode* field = Fields->GetNode(i);
        const QString caption = field->GetAttr(u"caption");
        n = std::max(n, caption.count(u'|'));
        captions.push_back((caption.isEmpty() ? field->GetAttr(u"name") : caption).split(u'|'));
    }
    const bool autosort = Meta->GetAttr(u"autosort") == u"true";
    const QString defaultCell = QStringLiteral("<th {{{attributes}}}>{{{sort-before}}}{{value}}{{{sort-after}}}</th>");
    THtTemplate defaultTemplate(defaultCell);
    // One text per level, because the loop below goes field by field and so adds to several rows
    // in turn.
    std::vector<QString> headerRows(static_cast<size_t>(n) + 1);

    for (int32_t i = 0; i < fieldCount; ++i) {
        const THtXMLNode* field = Fields->GetNode(i);
        std::unique_ptr<THtTemplate> own;
        if (const THtXMLNode* cellNode = field->NodebyName(u"template-header"))
            own = std::make_unique<THtTemplate>(cellNode->InnerCode());
        THtTemplate& cellTemplate = own ? *own : defaultTemplate;
        const QStringList& parts = captions[i];
        // The bound on k protects headerRows: n counts bars in captions only, and a field name
        // standing in for an empty caption may hold more.
        for (qsizetype k = 0; k < parts.size() && k <= n; ++k) {
            // The field to the left already wrote this group's cell, and its colspan covers this
            // column.
            if (i > 0 && ShareGroups(captions[i - 1], parts, k + 1))
                continue;
            int32_t colspan = 1;
            while (i + colspan < fieldCount && ShareGroups(captions[i + colspan], parts, k + 1))
                ++colspan;
            // A merged cell carries the name and width of its group's first field.
            QString attributes = AttributeText(QStringLiteral("field"), field->GetAttr(u"name"));
            if (colspan > 1)
                attributes += u' ' + AttributeText(QStringLiteral("colspan"), QString::number(colspan));
            if (!field->GetAttr(u"width").isEmpty())
                attributes += u' ' + AttributeText(QStringLiteral("width"), field->GetAttr(u"width"));
            // The last part of a short caption reaches down to the bottom row.
            if (k == parts.size() - 1 && k < n)
                attributes += u' ' + AttributeText(QStringLiteral("rowspan"), QString::number(n - k + 1));
            THtXMLNode cell(QStringLiteral("<cell/>"));
            cell.SetAttr(QStringLiteral("value"), parts[k]);
            cell.SetAttr(QStringLiteral("attributes"), attributes);
            // Both halves of the link are set together, so an opened tag is also closed.
            if (autosort) {
                cell.SetAttr(QStringLiteral("sort-before"),
                             QStringLiteral("<a onclick=\"this.parent.parent.parent.SortColumn:=this.parent.Col;\">"));
                cell.SetAttr(QStringLiteral("sort-after"), QStringLiteral("</a>"));
            }
            // A template can serve several cells, so its variables are set anew before each
            // Render, which runs while the cell still exists.
            cellTemplate.SetVariable(QStringLiteral("."), &cell);
            cellTemplate.SetVariable(QStringLiteral("rows"), Rows);
            headerRows[k] += cellTemplate.Render();
        }
    }
    // Without fields one empty row is still written, as headerRows holds at least one entry.
    QString result;
    for (const QString& row : headerRows)
        result += QStringLiteral("<tr>") + row + QStringLiteral("</tr>\r\n");
    return result;
}
