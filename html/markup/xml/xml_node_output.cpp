// Writing the light XML tree as text, and the escaping routines of its writers.
#include "html/markup/strings/fast_string.h"
#include "html/markup/xml/xml_node.h"

namespace {

constexpr int32_t LeafChunkSize = 1024;
constexpr int32_t TreeChunkSize = 65535;
constexpr int32_t InnerChunkSize = 4096;

// A CDATA section cannot hold "]]>": such a text is split across two sections.
void AddCData(TFastString& FS, const QString& text)
{
    FS.Add(u"<![CDATA[");
    QStringView rest(text);
    for (qsizetype end; (end = rest.indexOf(u"]]>")) >= 0; rest = rest.mid(end + 2))
        FS.Add(rest.first(end + 2)).Add(u"]]><![CDATA[");
    FS.Add(rest).Add(u"]]>");
}

} // namespace

QString EscapeXmlText(const QString& text)
{
    return EscapeMarkup(text, false);
}

QString EscapeXmlAttr(const QString& text)
{
    return EscapeMarkup(text, true, false);
}

QString EscapeXmlAll(const QString& text)
{
    return EscapeAttrValue(text);
}

void THtXMLNode::FastCode(TFastString& FS) const
{
    if (Name.isEmpty()) {
        if (TagType == htCData)
            AddCData(FS, FValue);
        else
            FS.Add(EscapeXmlText(FValue));
        return;
    }
    // Every attribute is written, empty values too, and "<" is escaped in values, so
    // that the text reads back with the same attributes.
    FS.Add(u"<").Add(Name);
    fAttributes.FastAsString(FS, true);
    if (Count() == 0) {
        FS.Add(u"/>");
        return;
    }
    FS.Add(u">");
    for (const THtXMLNode* child : *fNodes)
        child->FastCode(FS);
    FS.Add(u"</").Add(Name).Add(u">");
}

QString THtXMLNode::Code() const
{
    TFastString FS(Count() > 0 ? TreeChunkSize : LeafChunkSize);
    FastCode(FS);
    return FS.ToString();
}

QString THtXMLNode::InnerCode() const
{
    if (Name.isEmpty() || Count() == 0)
        return QString();
    TFastString FS(InnerChunkSize);
    for (const THtXMLNode* child : *fNodes)
        child->FastCode(FS);
    return FS.ToString();
}
