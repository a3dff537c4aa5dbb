// Writing a node tree back as markup, and its text.
#include "html/markup/nodes/html_node.h"
#include "html/markup/strings/fast_string.h"

namespace {

// Chunk size of the builder that collects a tree's markup.
constexpr int32_t TreeChunkSize = 65535;
constexpr int32_t LeafChunkSize = 1024;

bool IsRawTextTag(const QString& tag)
{
    return tag.compare(u"script", Qt::CaseInsensitive) == 0 ||
           tag.compare(u"style", Qt::CaseInsensitive) == 0;
}

} // namespace

QString THTMLNode::EscapeHtmlText(const QString& text)
{
    return EscapeMarkup(text, false);
}

void THTMLNode::FastInnerHTML(TFastString& FS)
{
    if (Tag().isEmpty()) {
        if (TagType == htCData)
            FS.Add(u"<![CDATA[").Add(Content()).Add(u"]]>");
        else
            FS.Add(EscapeHtmlText(Content()));
        return;
    }
    if (Tag() == u"!") {
        FS.Add(u"<!--").Add(Content()).Add(u"-->");
        return;
    }
    if (IsRawTextTag(Tag())) {
        FS.Add(u"<").Add(Tag());
        if (fAttributes.Count() > 0)
            FS.Add(u" ").Add(fAttributes.AsString());
        FS.Add(u">").Add(Content()).Add(u"</").Add(Tag()).Add(u">");
        return;
    }
    FS.Add(u"<").Add(Tag());
    fAttributes.FastAsString(FS, true);
    // An element without children is written closed, whether or not its list was ever
    // made: an end tag of its own would read as a second element (for "br", a second
    // line break) elsewhere.
    if (GetCount() == 0) {
        FS.Add(u"/>");
        return;
    }
    FS.Add(u">");
    for (THTMLNode* child : fNodes)
        child->FastInnerHTML(FS);
    FS.Add(u"</").Add(Tag()).Add(u">");
}

QString THTMLNode::GetInnerHTML()
{
    TFastString FS(fNodes.Count() > 0 ? TreeChunkSize : LeafChunkSize);
    FastInnerHTML(FS);
    return FS.ToString();
}

void THTMLNode::AppendInnerText(QString& text) const
{
    text += Content();
    for (const THTMLNode* child : fNodes)
        child->AppendInnerText(text);
}

QString THTMLNode::GetInnerText() const
{
    if (fNodes.IsEmpty())
        return Content();
    QString text;
    AppendInnerText(text);
    return text;
}
