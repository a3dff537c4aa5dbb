/*
 * Replaces a chart's markup with its finished drawing once that markup has been parsed. AfterParse
 * leads to CreateChart, which hands the inner markup to a short-lived processor and takes back svg
 * text, along with a flag telling whether the rows came from an adapter. FastInnerHTML reads that
 * flag on later writes and picks either the brace-escaping writer or the inherited one.
 */
#include "html/reports/charts/chart_element.h"

#include "html/markup/strings/fast_string.h"
#include "html/reports/charts/chart_processor.h"

namespace {

bool HasChildTagged(THTMLNode& Node, QStringView Tag)
{
    // Looks at direct children only, so a sql element nested deeper does not count.
    for (int32_t i = 0; i < Node.GetCount(); ++i)
        if (Node.Nodes()->GetNode(i)->Tag().compare(Tag, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool HasAncestorTagged(const THTMLNode& Node, QStringView Tag)
{
    for (const THTMLNode* node = Node.Parent(); node; node = node->Parent())
        if (node->Tag().compare(Tag, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString BraceSafe(QString text)
{
    return text.replace(u'{', QStringLiteral("&#123;"));
}

// Writes Node as THTMLNode does, with every "{" of a text or an attribute value as a
// character reference; the raw text of style and script elements stays as it is.
void WriteBraceSafe(THTMLNode& Node, TFastString& FS)
{
    const QString& tag = Node.Tag();
    if (tag.isEmpty() && Node.TagType != htCData) {
        // Escaping comes first: done the other way round, the "&" of "&#123;" would itself be
        // escaped and the reference would show as text.
        FS.Add(BraceSafe(THTMLNode::EscapeHtmlText(Node.Content())));
        return;
    }
    if (tag.isEmpty() || tag == u"!" || tag.compare(u"style", Qt::CaseInsensitive) == 0 ||
        tag.compare(u"script", Qt::CaseInsensitive) == 0) {
        // The qualified call bypasses overrides. A virtual call on a chart element with its flag
        // set would come straight back here with the same node and never end.
        Node.THTMLNode::FastInnerHTML(FS);
        return;
    }
    FS.Add(u"<").Add(tag);
    if (const THtAttributes* attributes = Node.Attributes())
        for (int32_t i = 0; i < attributes->Count(); ++i)
            FS.Add(u" ")
                .Add(attributes->Names(i))
                .Add(u"=\"")
                .Add(BraceSafe(EscapeAttrValue(attributes->Values(i))))
                .Add(u"\"");
    if (Node.GetCount() == 0) {
        FS.Add(u"/>");
        return;
    }
    FS.Add(u">");
    for (THTMLNode* child : *Node.Nodes())
        WriteBraceSafe(*child, FS);
    FS.Add(u"</").Add(tag).Add(u">");
}

} // namespace

TChartElement::TChartElement() = default;

TChartElement::~TChartElement() = default;

THtmlNodeClass TChartElement::NodeClass()
{
    return NodeClassOf<TChartElement>("TChartElement");
}

void TChartElement::AfterParse()
{
    THTMLNode::AfterParse();
    if (Tag().compare(u"chart", Qt::CaseInsensitive) == 0)
        CreateChart();
}

void TChartElement::CreateChart()
{
    if (HasAncestorTagged(*this, u"datapacket"))
        return;
    if (!HasChildTagged(*this, u"sql") && !HasChildTagged(*this, u"rowdata"))
        return;
    Processor = std::make_unique<TChartProcessor>();
    try {
        Processor->Element = this;
        Processor->Parse(GetInnerHTML());
        const QString svg = Processor->GenerateHTML();
        // The svg text is complete before the tag is cleared, so a failure in Parse or
        // GenerateHTML leaves the tag as it was.
        SetTag(QString());
        fDataFromAdapter = Processor->RowsFromAdapter();
        SetInnerHTML(svg);
    } catch (...) {
        Processor.reset();
        throw;
    }
    Processor.reset();
}

void TChartElement::FastInnerHTML(TFastString& FS)
{
    if (fDataFromAdapter)
        WriteBraceSafe(*this, FS);
    else
        THTMLNode::FastInnerHTML(FS);
}
