#include "html/reports/datapackets/datapacket_element.h"

#include "html/markup/strings/fast_string.h"
#include "html/reports/datapackets/datapacket_format.h"
#include "html/reports/document/report_document.h"

#include <QRegularExpression>

namespace {

bool IsDatapacketTag(const QString& Tag)
{
    return Tag.compare(u"datapacket", Qt::CaseInsensitive) == 0;
}

// The packet's SQL texts keep their template tags through the pass over the packet's
// markup: each is rendered later on its own, for SQL (LoadRows), where no value can
// change the statement.
QString ShieldSQLTexts(const QString& Html)
{
    static const QRegularExpression sql(QStringLiteral("<sql(?:\\s[^>]*)?(?<!/)>(.*?)</sql>"),
                                        QRegularExpression::CaseInsensitiveOption
                                            | QRegularExpression::DotMatchesEverythingOption);
    if (!Html.contains(u"{{"))
        return Html;
    QString result;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = sql.globalMatch(Html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += QStringView(Html).sliced(done, m.capturedStart(1) - done);
        result += ShieldTemplateBraces(m.captured(1));
        done = m.capturedEnd(1);
    }
    result += QStringView(Html).sliced(done);
    return result;
}

} // namespace

THtmlNodeClass TDatapacketElement::NodeClass()
{
    return NodeClassOf<TDatapacketElement>("TDatapacketElement");
}

void TDatapacketElement::FastInnerHTML(TFastString& FS)
{
    if (!Processed) {
        Processed = true;
        Process();
    }
    if (!IsDatapacketTag(Tag())) {
        // The table holds data: its text passes the report's last template pass as it
        // is, so no value can run as a template tag there.
        TFastString table(65536);
        THTMLNode::FastInnerHTML(table);
        FS.Add(ShieldTemplateBraces(table.ToString()));
        return;
    }
    THTMLNode::FastInnerHTML(FS);
}

void TDatapacketElement::Process()
{
    if (IsDatapacketTag(Tag()))
        CreateTable();
}

void TDatapacketElement::CreateTable()
{
    for (const THTMLNode* node = Parent(); node; node = node->Parent())
        if (IsDatapacketTag(node->Tag()))
            return;
    Processor = std::make_unique<TDatapacketProcessor>();
    TFastString markup(4096);
    THTMLNode::FastInnerHTML(markup);
    QString html = markup.ToString();
    if (auto* report = dynamic_cast<THtReportDocument*>(Root()))
        html = report->ProcessTemplate(ShieldSQLTexts(html));
    try {
        Processor->Parse(this, html);
        SetTag(QString());
        const QString table = Processor->GenerateHTML();
        // The packet's attributes went onto the table; the div that replaces the
        // packet has none, so an id is not written twice.
        fAttributes.Reset();
        SetInnerHTML(QStringLiteral("<div>") + table + QStringLiteral("</div>"));
    } catch (...) {
        Processor.reset();
        throw;
    }
    Processor.reset();
}
