/*
 * Reads the markup of one packet, loads its rows from the packet itself or through the adapter's
 * SQL, and renders them through templates into one HTML string. Parsing binds the node pointers,
 * then loads the rows of a top-level packet; a detail waits until its master walks its rows, and
 * is loaded and rendered once for each row that is not a total. Rendering turns a row into cells,
 * wraps them with the row template, gathers body and footer separately and puts both into the
 * table template. The row, metadata and field pointers refer into trees owned by the processor, so
 * replacing or handing over a tree means setting them again.
 */
#include "html/reports/datapackets/datapacket_processor.h"

#include "html/markup/nodes/html_attributes.h"
#include "html/markup/strings/fast_string.h"
#include "html/markup/strings/text_routines.h"
#include "html/markup/xml/xml_node.h"
#include "html/reports/datapackets/datapacket_totals.h"
#include "html/reports/document/report_defaults.h"
#include "html/reports/document/report_document.h"
#include "html/reports/templates/template.h"
#include "platform/runtime/exception.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// The body of a top-level table grows in large blocks; a detail's is small and made
// once per master row.
constexpr int32_t kBodyBlock = 1048576;
constexpr int32_t kDetailBodyBlock = 16384;

} // namespace

// GroupData starts as an empty node, so group rows can set attributes on it and row templates can
// receive it even when no group has begun.
TDatapacketProcessor::TDatapacketProcessor()
    : GroupData(std::make_unique<THtXMLNode>(QStringLiteral("<R/>")))
{
}

// Defined here because the header only forward-declares the template and totals classes, and
// unique_ptr needs their complete types to delete them.
TDatapacketProcessor::~TDatapacketProcessor() = default;

void TDatapacketProcessor::Parse(THTMLNode* APacket, const QString& html)
{
    Document = APacket->Root();
    Packet = std::make_unique<THtXMLNode>(html);
    Meta = Packet->NodebyName(u"metadata");
    if (!Meta)
        throw Exception(QStringLiteral("METADATA not found in datapacket"));
    // A packet without fields gets an empty node, so later code can use Fields without a null
    // test.
    Fields = Meta->NodebyName(u"fields");
    if (!Fields)
        Fields = Meta->Add(QStringLiteral("FIELDS"));
    Rows = Packet->NodebyName(u"rowdata");
    // Only field nodes may remain, since a column's index in Fields also indexes RowSpans and
    // CellTemplates. Going backwards keeps the indexes still to be visited valid after a deletion.
    for (int32_t i = Fields->Count() - 1; i >= 0; --i)
        if (Fields->GetNode(i)->Name != u"field")
            Fields->Delete(i);
    RowSpans.assign(Fields->Count(), 0);
    CellTemplates.clear();
    CellTemplates.resize(Fields->Count());

    const QString group = Meta->GetAttr(u"group");
    if (!group.isEmpty())
        LGroupCols = std::make_unique<QStringList>(group.split(u','));

    const THtXMLNode* sql = Meta->NodebyName(u"sql");
    const QString adapterName = sql ? sql->GetAttr(u"type") : QString();
    if (auto* report = dynamic_cast<THtReportDocument*>(Document))
        Adapter = report->GetAdapter(adapterName);
    else
        Adapter = THtReportAdapter(DefaultSQLAdapter());
    // EncodeBlob is static, so the adapter holds a plain function pointer that does not depend on
    // this processor's lifetime.
    if (Adapter)
        Adapter->fBlobEncoder = &TDatapacketProcessor::EncodeBlob;
    // A detail cannot load yet: its SQL parameters are taken with the master's CurrentRow, which
    // is set only while the master generates its rows.
    if (!Master)
        LoadRows();

    if (const THtXMLNode* detail = Packet->NodebyName(u"detail")) {
        DetailPacket = std::make_unique<TDatapacketProcessor>();
        // Master has to be set before Parse, which tests it to decide whether to load rows at
        // once. A detail inside the detail is set up the same way by the nested call.
        DetailPacket->Master = this;
        DetailPacket->Parse(APacket, detail->Code());
    }
    // With a detail, each row is by default wrapped in a table of its own (see ParseRowTemplate),
    // so the outer template adds no table tags around them.
    if (DetailPacket)
        TableTemplate = NodetoTemplate(Packet->NodebyName(u"template-table"),
                                       QStringLiteral("{{{header}}}{{{body}}}{{{footer}}}"), QString(), QString());
    else
        TableTemplate = NodetoTemplate(Packet->NodebyName(u"template-table"),
                                       QStringLiteral("<thead>{{{header}}}</thead>\r\n<tbody>{{{body}}}</tbody>\r\n"
                                                      "<tfoot>{{{footer}}}</tfoot>"),
                                       QStringLiteral("<table {{{attributes}}}>"), QStringLiteral("</table>"));
}

// Runs once for a top-level packet and again for each master row of a detail, so it must leave
// nothing of the previous row's data in use. SQL rows take precedence over the packet's own
// rowdata, which stays in place if the adapter answers no packet or one without rows.
void TDatapacketProcessor::LoadRows()
{
    OwnedRows.reset();
    Rows = Packet->NodebyName(u"rowdata");
    if (!Rows && !Adapter)
        throw Exception(QStringLiteral("No SQL adapter available"));
    const THtXMLNode* sql = Meta->NodebyName(u"sql");
    if (sql && Adapter) {
        auto* report = dynamic_cast<THtReportDocument*>(Document);
        const QString text = report ? report->ProcessSQLTemplate(sql->GetValue()) : sql->GetValue();
        // For a detail the master's current row is passed along for the parameter values; a
        // top-level packet passes null.
        SQLPacket = Adapter->GetXML(text, SQLParamValues(text, Master ? Master->CurrentRow : nullptr, report));
        if (SQLPacket) {
            if (THtXMLNode* rowdata = SQLPacket->NodebyName(u"ROWDATA")) {
                // Extract moves the rows out of the answer into OwnedRows, so that they outlive
                // the reset of SQLPacket below.
                OwnedRows = SQLPacket->Extract(rowdata);
                Rows = OwnedRows.get();
            }
            // The answer's metadata only fills gaps: a type, align or format declared in the
            // packet wins. The type is settled first because the float defaults depend on it. A
            // field declared without a type that the query reports as float thus becomes
            // right-aligned and gets the default number format.
            if (const THtXMLNode* sqlFields = SQLPacket->NodebyName(u"METADATA/FIELDS"))
                for (int32_t i = 0; i < sqlFields->Count(); ++i) {
                    const THtXMLNode* sqlField = sqlFields->GetNode(i);
                    const QString name = sqlField->GetAttr(u"name");
                    for (int32_t j = 0; j < Fields->Count(); ++j) {
                        THtXMLNode* field = Fields->GetNode(j);
                        if (field->GetAttr(u"name") != name)
                            continue;
                        if (field->GetAttr(u"type").isEmpty())
                            field->SetAttr(QStringLiteral("type"), sqlField->GetAttr(u"type"));
                        if (field->GetAttr(u"type") == u"float") {
                            if (field->GetAttr(u"align").isEmpty())
                                field->SetAttr(QStringLiteral("align"), QStringLiteral("right"));
                            if (field->GetAttr(u"format").isEmpty())
                                field->SetAttr(QStringLiteral("format"), QStringLiteral("# ### ### ##0.##"));
                        }
                    }
                }
            SQLPacket.reset();
        }
    }
    // Comes last because the cross-tab and the totals work on the final Rows, and may use the
    // field types filled in above.
    ProcessTotals();
}

QString TDatapacketProcessor::GenerateHTML()
{
    if (!Packet)
        throw Exception(QStringLiteral("No packet node in datapacket"));
    TFastString body(Master ? kDetailBodyBlock : kBodyBlock);
    QString footer;
    const QString attrs = Packet->Attributes() ? Packet->Attributes()->AsString() : QString();
    QString header;
    // Without a header, ProcessRow writes the column widths on the cells instead.
    if (DetailPacket && Meta->GetAttr(u"header") != u"true")
        NoHeader = true;
    else
        header = GenerateHeader();

    // Rebuilt on every call, since a detail's rows are replaced for each master row and old
    // pointers would dangle. Nodes without a name are left out, so RowNum counts only real rows.
    RowList.clear();
    if (Rows)
        for (int32_t i = 0; i < Rows->Count(); ++i)
            if (!Rows->GetNode(i)->Name.isEmpty())
                RowList.push_back(Rows->GetNode(i));
    LastGroupValue.clear();
    for (size_t r = 0; r < RowList.size(); ++r) {
        // ProcessRow starts its rowspan look-ahead from RowNum, and a detail reads CurrentRow
        // while loading, so both are set before either is called.
        RowNum = static_cast<int32_t>(r);
        THtXMLNode* row = RowList[r];
        CurrentRow = row;
        const bool isTotal = row->GetAttr(u"class").startsWith(u"total");
        if (LGroupCols) {
            // Each column adds a leading bar, so a key is never empty: two blank group values give
            // "||". The first row that is not a total therefore differs from the cleared
            // LastGroupValue and opens a group.
            QString key;
            for (const QString& column : *LGroupCols)
                key += u'|' + row->GetAttr(column);
            if (key != LastGroupValue && !isTotal) {
                body.Add(GenerateGroupRow(row));
                LastGroupValue = key;
            }
        }
        QString rowattr;
        // Group totals stay in the body at their place among the rows, whatever their class; other
        // total rows are collected for the footer.
        if (row->GetAttr(u"type") == u"group_totals") {
            const QString cells = ProcessRow(row, rowattr, QString());
            body.Add(ParseRowTemplate(cells, row, attrs, rowattr, QString(), false, true)).Add(u'\r');
            continue;
        }
        QString detail;
        if (!isTotal && DetailPacket) {
            // The detail processor is reused, so its templates are built once while its rows are
            // loaded afresh for this CurrentRow.
            DetailPacket->LoadRows();
            detail = DetailPacket->GenerateHTML();
        }
        const QString cells = ProcessRow(row, rowattr, detail);
        const QString text = ParseRowTemplate(cells, row, attrs, rowattr, detail, false, false);
        if (isTotal)
            footer += text;
        else
            body.Add(text).Add(u'\r');
    }
    // Must be rendered before the packet is handed over below, as the table template works on Rows
    // and Fields.
    const QString result = ParseTableTemplate(body.ToString(), attrs, header, footer);

    // A named packet stays with the report as a variable, its shown rows under it.
    const QString name = Packet->GetAttr(u"name");
    auto* report = dynamic_cast<THtReportDocument*>(Document);
    if (!name.isEmpty() && report && !Master) {
        // Rows from the adapter live outside the packet, so they replace any written rowdata
        // before the packet is moved away.
        if (OwnedRows) {
            if (const THtXMLNode* written = Packet->NodebyName(u"rowdata"))
                Packet->DeleteNode(written);
            Packet->AddNode(std::move(OwnedRows));
        }
        report->RegisterVariable(name, std::move(Packet));
        // These pointed into the packet, which now belongs to the report. With Packet empty,
        // another call of GenerateHTML raises its exception.
        Rows = Meta = Fields = nullptr;
        CurrentRow = nullptr;
        RowList.clear();
    }
    return result;
}

QString TDatapacketProcessor::ParseRowTemplate(const QString& Row, THtXMLNode* RN, const QString& tableattr,
                                               const QString& rowattr, const QString& detail, bool IsGroup,
                                               bool IsTotals)
{
    // The slot is a reference, so the template built on first use is stored in the matching member
    // and reused for later rows.
    std::unique_ptr<THtTemplate>& slot = IsGroup ? GroupRowTemplate : IsTotals ? GroupTotalsTemplate : RowTemplate;
    if (!slot) {
        const QString tag = IsGroup    ? QStringLiteral("template-group-row")
                            : IsTotals ? QStringLiteral("template-group-totals")
                                       : QStringLiteral("template-row");
        QString start = QStringLiteral("<tr {{{attributes}}}>");
        QString end = QStringLiteral("</tr>");
        // A plain row of a packet with a detail becomes a one-row table followed by the detail's
        // markup: table, tr, cells, end of tr, end of table, detail. Group and group total rows
        // get the table but no detail.
        if (DetailPacket) {
            start = QStringLiteral("<table {{{tableattributes}}}>") + start;
            end += QStringLiteral("</table>");
            if (!IsGroup && !IsTotals)
                end += QStringLiteral("{{{detail}}}");
        }
        slot = NodetoTemplate(Packet->NodebyName(tag), QStringLiteral("{{{text}}}"), start, end);
    }
    // The parts are passed as attributes of the row itself, so this must run after ProcessRow has
    // read the column values from the same node.
    RN->SetAttr(QStringLiteral("text"), Row);
    RN->SetAttr(QStringLiteral("tableattributes"), tableattr);
    RN->SetAttr(QStringLiteral("attributes"), rowattr);
    RN->SetAttr(QStringLiteral("detail"), detail);
    slot->SetVariable(QStringLiteral("."), RN);
    slot->SetVariable(QStringLiteral("row"), RN);
    slot->SetVariable(QStringLiteral("group"), GroupData.get());
    const QString result = slot->Render();
    // The row keeps its complete markup, no longer just its cells, as its text.
    RN->SetAttr(QStringLiteral("text"), result);
    return result;
}

QString TDatapacketProcessor::ParseTableTemplate(const QString& table, const QString& attrs, const QString& header,
                                                 const QString& footer)
{
    // Without a rowdata node there is nothing to carry the parts, and the result is empty; an
    // empty rowdata still renders the table.
    if (!Rows)
        return QString();
    Rows->SetAttr(QStringLiteral("body"), table);
    Rows->SetAttr(QStringLiteral("header"), header);
    Rows->SetAttr(QStringLiteral("footer"), footer);
    Rows->SetAttr(QStringLiteral("attributes"), attrs);
    TableTemplate->SetVariable(QStringLiteral("."), Rows);
    TableTemplate->SetVariable(QStringLiteral("rows"), Rows);
    TableTemplate->SetVariable(QStringLiteral("fields"), Fields);
    // Lets a detail's table template read values of the master row it belongs to.
    if (Master)
        TableTemplate->SetVariable(QStringLiteral("master"), Master->CurrentRow);
    return TableTemplate->Render();
}

std::unique_ptr<THtTemplate> TDatapacketProcessor::NodetoTemplate(const THtXMLNode* XN, const QString& Default,
                                                                  const QString& CStart, const QString& CEnd)
{
    if (!XN)
        return std::make_unique<THtTemplate>(CStart + Default + CEnd);
    QString text;
    if (XN->Count() > 0 && XN->GetNode(0)->TagType == htCData)
        text = XN->GetNode(0)->GetValue();
    else
        text = XN->InnerCode().trimmed();
    // A custom template brings its own outer tags, so the default wrapping is dropped.
    if (XN->GetAttr(u"custom") == u"true")
        return std::make_unique<THtTemplate>(text);
    return std::make_unique<THtTemplate>(CStart + text + CEnd);
}

QString TDatapacketProcessor::EncodeBlob(const TField& Field)
{
    // The bitmap text holds one byte per character, encoded as those bytes.
    return BytesToBase64(BlobToBitmapString(Field).toLatin1());
}

std::unique_ptr<THtXMLNode> TDatapacketProcessor::AsHtXML(const QString& Tag) const
{
    return ObjectToXMLNode(*this, Tag);
}

const THtPropertyTable<TDatapacketProcessor>& TDatapacketProcessor::PropertyTable()
{
    // Built on the first call and shared by later ones.
    static const THtPropertyTable<TDatapacketProcessor> table{
        HtField("LastGroupValue", &TDatapacketProcessor::LastGroupValue),
        HtField("NoHeader", &TDatapacketProcessor::NoHeader),
        HtField("RowNum", &TDatapacketProcessor::RowNum),
    };
    return table;
}
