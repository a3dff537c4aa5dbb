#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_text.h"
#include "html/markup/strings/fast_string.h"

namespace {

// Appends a node's text the way Code does; `everyAttribute` also writes attributes with
// empty values, `headers` writes each element's prolog items in front of it.
template <typename Sink>
void WriteNode(const TXMLNode& node, Sink& out, bool everyAttribute, bool headers)
{
    if (headers && node.Headers)
        for (const auto& item : *node.Headers)
            out.Add(item->HeaderCode());
    switch (node.NodeType) {
    case ntNode: {
        out.Add(QStringLiteral("<"));
        out.Add(node.Name);
        if (const TXMLNodeList* attrs = node.AttributesIfAny())
            for (const auto& a : *attrs)
                if (everyAttribute || !a->OwnValue().isEmpty()) {
                    out.Add(QStringLiteral(" "));
                    WriteNode(*a, out, everyAttribute, headers);
                }
        if (node.Count() == 0) {
            out.Add(QStringLiteral("/>"));
            return;
        }
        out.Add(QStringLiteral(">"));
        for (const auto& child : node)
            WriteNode(*child, out, everyAttribute, headers);
        out.Add(QStringLiteral("</"));
        out.Add(node.Name);
        out.Add(QStringLiteral(">"));
        return;
    }
    case ntAttr:
        out.Add(node.Name);
        out.Add(QStringLiteral("=\""));
        out.Add(XMLEncodeAttr(node.OwnValue()));
        out.Add(QStringLiteral("\""));
        return;
    case ntText:
        out.AddText(node.OwnValue());
        return;
    case ntCData:
        out.Add(QStringLiteral("<![CDATA["));
        out.Add(node.OwnValue());
        out.Add(QStringLiteral("]]>"));
        return;
    case ntComment:
        out.Add(QStringLiteral("<!--"));
        out.Add(node.OwnValue());
        out.Add(QStringLiteral("-->"));
        return;
    }
}

struct StringSink
{
    QString& text;
    void Add(const QString& s) { text += s; }
    // Element text with "&" and "<" as entities, as XMLEncodeText writes it, appended in
    // runs: a long value is not copied whole before it is appended.
    void AddText(const QString& s)
    {
        const QStringView view(s);
        qsizetype done = 0;
        for (qsizetype i = 0; i < view.size(); ++i) {
            const QChar c = view[i];
            if (c != u'&' && c != u'<')
                continue;
            text.append(view.mid(done, i - done));
            text.append(c == u'&' ? QStringView(u"&amp;") : QStringView(u"&lt;"));
            done = i + 1;
        }
        text.append(view.mid(done));
    }
};

struct FastStringSink
{
    TFastString& text;
    void Add(const QString& s) { text.Add(s); }
    void AddText(const QString& s) { text.Add(XMLEncodeText(s)); }
};

} // namespace

QString TXMLNode::Code() const
{
    QString text;
    StringSink sink{text};
    WriteNode(*this, sink, false, true);
    return text;
}

void TXMLNode::FastCode(TFastString& s) const
{
    FastStringSink sink{s};
    WriteNode(*this, sink, true, false);
}

QString TXMLNode::HeaderCode() const
{
    if (NodeType == ntComment)
        return QStringLiteral("<!--") + fValue + QStringLiteral("-->");
    QString text = QStringLiteral("<?") + Name;
    if (fAttributes)
        for (const auto& a : *fAttributes)
            text += u' ' + a->Code();
    return text + QStringLiteral(" ?>");
}

QString TXMLNode::FormattedCode(const QString& Offset) const
{
    if (NodeType != ntNode)
        return Code();
    QString text = u'<' + Name;
    if (fAttributes)
        for (const auto& a : *fAttributes)
            text += u' ' + a->Code();
    if (Count() == 0)
        return text + QStringLiteral("/>\r\n");
    text += fNodes->Nodes(0)->NodeType == ntText ? QStringLiteral(">") : QStringLiteral(">\r\n");
    bool wroteElement = false;
    for (const auto& child : *fNodes) {
        if (child->NodeType == ntNode) {
            text += Offset + child->FormattedCode(Offset + u' ');
            wroteElement = true;
        } else {
            text += child->Code();
        }
    }
    if (wroteElement)
        text += Offset.left(Offset.size() - 1);
    return text + QStringLiteral("</") + Name + QStringLiteral(">\r\n");
}
