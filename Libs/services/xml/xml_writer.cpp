#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_text.h"
#include "html/markup/strings/fast_string.h"

#include <vector>

namespace {

// Appends a node's text the way Code does; `everyAttribute` also writes attributes with
// empty values, `headers` writes each element's prolog items in front of it. Elements
// open on a stack of their own, so that a tree of any depth is written without deep
// recursion.
template <typename Sink>
class TNodeWriter
{
public:
    TNodeWriter(Sink& out, bool everyAttribute, bool headers)
        : fOut(out), fEveryAttribute(everyAttribute), fHeaders(headers)
    {
    }

    void Write(const TXMLNode& node)
    {
        Enter(node);
        while (!fOpen.empty()) {
            TOpen& top = fOpen.back();
            const TXMLNode& element = *top.Element;
            if (top.InAttributes) {
                const TXMLNodeList* attrs = element.AttributesIfAny();
                if (attrs && top.Next < attrs->Count()) {
                    const TXMLNode& a = *attrs->Nodes(top.Next++);
                    if (fEveryAttribute || !a.OwnValue().isEmpty()) {
                        fOut.Add(QStringLiteral(" "));
                        Enter(a); // may invalidate top
                    }
                    continue;
                }
                if (element.Count() == 0) {
                    fOut.Add(QStringLiteral("/>"));
                    fOpen.pop_back();
                    continue;
                }
                fOut.Add(QStringLiteral(">"));
                top.InAttributes = false;
                top.Next = 0;
                continue;
            }
            if (top.Next < element.Count()) {
                Enter(*element.GetNodebyIndex(top.Next++));
                continue;
            }
            fOut.Add(QStringLiteral("</"));
            fOut.Add(element.Name);
            fOut.Add(QStringLiteral(">"));
            fOpen.pop_back();
        }
    }

private:
    // An element whose tag is open: its attributes are written first, then its children.
    struct TOpen
    {
        const TXMLNode* Element;
        bool InAttributes;
        int Next; // the attribute or child to write next
    };

    // Writes a node whole, except an element, which is opened and left on the stack.
    void Enter(const TXMLNode& node)
    {
        if (fHeaders && node.Headers)
            for (const auto& item : *node.Headers)
                fOut.Add(item->HeaderCode());
        switch (node.NodeType) {
        case ntNode:
            fOut.Add(QStringLiteral("<"));
            fOut.Add(node.Name);
            fOpen.push_back({&node, true, 0});
            return;
        case ntAttr:
            fOut.Add(node.Name);
            fOut.Add(QStringLiteral("=\""));
            fOut.Add(XMLEncodeAttr(node.OwnValue()));
            fOut.Add(QStringLiteral("\""));
            return;
        case ntText:
            fOut.AddText(node.OwnValue());
            return;
        case ntCData:
            fOut.Add(QStringLiteral("<![CDATA["));
            fOut.Add(node.OwnValue());
            fOut.Add(QStringLiteral("]]>"));
            return;
        case ntComment:
            fOut.Add(QStringLiteral("<!--"));
            fOut.Add(node.OwnValue());
            fOut.Add(QStringLiteral("-->"));
            return;
        }
    }

    Sink& fOut;
    const bool fEveryAttribute;
    const bool fHeaders;
    std::vector<TOpen> fOpen;
};

template <typename Sink>
void WriteNode(const TXMLNode& node, Sink& out, bool everyAttribute, bool headers)
{
    TNodeWriter<Sink>(out, everyAttribute, headers).Write(node);
}

struct StringSink
{
    QString& text;
    void Add(const QString& s) { text += s; }
    // Element text appended as it is escaped: a long value is not copied whole first.
    void AddText(const QString& s) { AppendXMLEncodedText(text, s); }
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

namespace {

// The start of an element's formatted text: its tag with every attribute, then "/>" and a
// line break when it has no children; answers whether it has.
bool OpenFormatted(const TXMLNode& node, QString& text)
{
    text += u'<' + node.Name;
    if (const TXMLNodeList* attrs = node.AttributesIfAny())
        for (const auto& a : *attrs)
            text += u' ' + a->Code();
    if (node.Count() == 0) {
        text += QStringLiteral("/>\r\n");
        return false;
    }
    text += node.GetNodebyIndex(0)->NodeType == ntText ? QStringLiteral(">") : QStringLiteral(">\r\n");
    return true;
}

} // namespace

QString TXMLNode::FormattedCode(const QString& Offset) const
{
    if (NodeType != ntNode)
        return Code();
    // Each element child is indented by the offset of its parent and writes its own
    // children one blank further in. The open elements are kept on a stack of their own,
    // so that a tree of any depth is written without deep recursion, into one text.
    struct TOpen
    {
        const TXMLNode* Element;
        int Next;
        bool WroteElement;
    };
    QString text;
    if (!OpenFormatted(*this, text))
        return text;
    QString offset = Offset; // that of the innermost open element
    std::vector<TOpen> open{{this, 0, false}};
    while (!open.empty()) {
        TOpen& top = open.back();
        if (top.Next < top.Element->Count()) {
            const TXMLNode& child = *top.Element->GetNodebyIndex(top.Next++);
            if (child.NodeType != ntNode) {
                text += child.Code();
                continue;
            }
            top.WroteElement = true;
            text += offset;
            if (OpenFormatted(child, text)) {
                offset += u' ';
                open.push_back({&child, 0, false});
            }
            continue;
        }
        if (top.WroteElement && !offset.isEmpty())
            text += QStringView(offset).first(offset.size() - 1);
        text += QStringLiteral("</") + top.Element->Name + QStringLiteral(">\r\n");
        open.pop_back();
        if (!open.empty())
            offset.chop(1);
    }
    return text;
}
