#include "Libs/services/xml/xml_parser.h"

#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_text.h"
#include "platform/runtime/exception.h"

bool IsXMLNameChar(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
        return true;
    switch (u) {
    case u'$': case u'%': case u'*': case u'-': case u'.': case u':': case u'@': case u'_':
        return true;
    default:
        return u >= 0xC0 && u <= 0xFF;
    }
}

namespace {

// The characters of ACode from `start` (clamped to the text's start) on, at most `length`
// of them: the excerpt that error messages show.
QString Slice(QStringView code, int start, int length)
{
    if (start < 0)
        start = 0;
    return code.mid(start, length).toString();
}

bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\n' || u == u'\r';
}

void SkipBlanks(QStringView code, int& pos)
{
    while (pos < code.size() && IsBlank(code[pos]))
        ++pos;
}

bool BlankOrControlOnly(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

} // namespace

TXMLTokenKind ReadXMLToken(QStringView ACode, int& sPos, QString& Value)
{
    const int len = static_cast<int>(ACode.size());
    if (sPos >= len)
        return xtName;
    const QChar c = ACode[sPos];
    switch (c.unicode()) {
    case u'>': ++sPos; return xtClose;
    case u'/': ++sPos; return xtSlash;
    case u'!': ++sPos; return xtBang;
    case u'?': ++sPos; return xtQuestion;
    case u'"': {
        const qsizetype end = ACode.indexOf(u'"', sPos + 1);
        if (end < 0)
            throw Exception(QStringLiteral("Unterminated attribute"));
        Value = DecodeXMLEntities(ACode.mid(sPos + 1, end - sPos - 1));
        sPos = static_cast<int>(end) + 1;
        return xtValue;
    }
    default:
        break;
    }
    if (!IsXMLNameChar(c))
        throw Exception(QString::number(sPos) + QStringLiteral(" :Illegal symbol in XML:") +
                        Slice(ACode, sPos - 1, 20));
    const int start = sPos;
    while (sPos < len && IsXMLNameChar(ACode[sPos]))
        ++sPos;
    Value = ACode.mid(start, sPos - start).toString();
    return xtName;
}

// Builds a node from text; ParseXML of the node is its entry.
class TXMLParser
{
public:
    explicit TXMLParser(QStringView code) : fCode(code), fLen(static_cast<int>(code.size())) {}

    void ParseNode(TXMLNode& node, int& pos, int depth);
    // Whether the element ParseNode read at depth 0 ended within the text: with "/>" or with
    // its whole closing tag, rather than by the text running out while it was open.
    bool RootClosed() const { return fRootClosed; }

private:
    enum TAttrOwner { aoElement, aoHeader };

    // Attributes up to the ">" that ends the tag (answered as xtClose; anything else means
    // the text ran out); a "/" among them marks an element empty.
    TXMLTokenKind ReadAttributes(TXMLNode& node, int& pos, TAttrOwner owner, bool& empty);
    // After an attribute name: "=", then its value; appends the attribute and answers
    // the kind of the token that followed "=".
    TXMLTokenKind ReadAttribute(TXMLNode& node, int& pos, const QString& name, TAttrOwner owner);
    // Answers whether the element's closing tag was read whole.
    bool ReadContent(TXMLNode& node, int& pos, int depth);
    void ReadProcessingInstruction(TXMLNode& node, int& pos);
    void SkipDeclaration(int& pos);

    QStringView fCode;
    int fLen;
    bool fRootClosed = false;
};

void TXMLNode::ParseXML(QStringView ACode, int& sPos)
{
    TXMLParser(ACode).ParseNode(*this, sPos, 0);
}

bool ParseXMLDocument(TXMLNode& Doc, QStringView ACode)
{
    TXMLParser parser(ACode);
    int pos = 0;
    parser.ParseNode(Doc, pos, 0);
    return parser.RootClosed();
}

void TXMLParser::ParseNode(TXMLNode& node, int& pos, int depth)
{
    if (depth >= MaxXMLDepth)
        throw Exception(QStringLiteral("XML nesting is deeper than %1 levels").arg(MaxXMLDepth));
    // Each pass reads one tag; prolog items (processing instructions, and comments and
    // document type declarations of a document) send it round again for the next tag.
    for (;;) {
        if (pos >= fLen || fCode[pos] != u'<')
            throw Exception(QStringLiteral("< expected"));
        ++pos;
        const TXMLTokenKind kind = ReadXMLToken(fCode, pos, node.Name);
        switch (kind) {
        case xtName:
            break;
        case xtBang:
            if (fCode.mid(pos).startsWith(QLatin1StringView("[CDATA["))) {
                pos += 7;
                node.Name = QStringLiteral("#cdata-section");
                node.NodeType = ntCData;
                const qsizetype end = fCode.indexOf(QLatin1StringView("]]>"), pos);
                const int stop = end < 0 ? fLen : static_cast<int>(end);
                node.fValue = fCode.mid(pos, stop - pos).toString();
                pos = end < 0 ? fLen : stop + 3;
                return;
            }
            if (fCode.mid(pos).startsWith(QLatin1StringView("--"))) {
                pos += 2;
                node.Name = QStringLiteral("#comment");
                const qsizetype end = fCode.indexOf(QLatin1StringView("-->"), pos);
                if (end < 0)
                    throw Exception(QStringLiteral("Unclosed Comment in XML"));
                node.fValue = fCode.mid(pos, end - pos).toString();
                pos = static_cast<int>(end) + 3;
                SkipBlanks(fCode, pos);
                if (node.Parent) {
                    node.NodeType = ntComment;
                    return;
                }
                if (!node.Headers)
                    node.Headers = std::make_unique<TXMLNodeList>(&node);
                node.Headers->Add(node.MakeChild(ntComment, node.Name, node.fValue));
                continue;
            }
            // A document type declaration: a document skips it and reads on; inside
            // content it leaves a nameless element behind.
            if (node.Parent)
                return;
            SkipDeclaration(pos);
            SkipBlanks(fCode, pos);
            continue;
        case xtQuestion:
            ReadProcessingInstruction(node, pos);
            continue;
        default:
            throw Exception(QStringLiteral("Tag name expected: ") + Slice(fCode, pos - 21, 200));
        }

        bool empty = false;
        if (ReadAttributes(node, pos, aoElement, empty) != xtClose)
            throw Exception(QStringLiteral("> expected"));
        const bool closed = empty || ReadContent(node, pos, depth);
        if (depth == 0)
            fRootClosed = closed;
        return;
    }
}

TXMLTokenKind TXMLParser::ReadAttributes(TXMLNode& node, int& pos, TAttrOwner owner, bool& empty)
{
    TXMLTokenKind token = xtName;
    while (pos < fLen && token != xtClose) {
        SkipBlanks(fCode, pos);
        if (pos >= fLen)
            break;
        QString text;
        token = ReadXMLToken(fCode, pos, text);
        if (token == xtSlash && owner == aoElement)
            empty = true;
        else if (token == xtName)
            token = ReadAttribute(node, pos, text, owner);
    }
    return token;
}

TXMLTokenKind TXMLParser::ReadAttribute(TXMLNode& node, int& pos, const QString& name, TAttrOwner owner)
{
    if (owner == aoElement)
        SkipBlanks(fCode, pos);
    if (pos >= fLen || fCode[pos] != u'=') {
        if (owner == aoHeader)
            throw Exception(QStringLiteral("= expected"));
        throw Exception(QStringLiteral("= expected:") + Slice(fCode, pos - 51, 100));
    }
    ++pos;
    QString value;
    const TXMLTokenKind token = ReadXMLToken(fCode, pos, value);
    if (token == xtName && !node.HTMLMode)
        throw Exception(QStringLiteral("Attribute value expected: ") + Slice(fCode, pos - 21, 50));
    node.Attributes().Add(node.MakeChild(ntAttr, name, value));
    // A value token is used up; any other token goes back to the attribute loop.
    return token == xtValue || token == xtName ? xtName : token;
}

bool TXMLParser::ReadContent(TXMLNode& node, int& pos, int depth)
{
    // Text of blanks alone is kept only when it is the element's whole content (a value of
    // blanks); between children it is layout and makes no node. It is held back until the
    // element ends, since only then is it known whether children follow.
    QString blanks;
    bool heldBlanks = false;
    const auto keepHeldBlanks = [&]() {
        if (heldBlanks && node.Count() == 0)
            node.Nodes().Add(node.MakeChild(ntText, QString(), blanks));
    };
    while (pos < fLen) {
        if (fCode[pos] != u'<') {
            qsizetype end = fCode.indexOf(u'<', pos);
            if (end < 0)
                end = fLen;
            const QStringView raw = fCode.mid(pos, end - pos);
            pos = static_cast<int>(end);
            if (!BlankOrControlOnly(raw)) {
                node.Nodes().Add(node.MakeChild(ntText, QString(), DecodeXMLEntities(raw)));
            } else if (node.Count() == 0 && !heldBlanks) {
                blanks = raw.toString();
                heldBlanks = true;
            }
            continue;
        }
        if (pos + 1 < fLen && fCode[pos + 1] == u'/') {
            // The closing tag must carry the whole name: "</ab>" does not close "<a>".
            const int nameEnd = pos + 2 + static_cast<int>(node.Name.size());
            if (!fCode.mid(pos + 2).startsWith(node.Name) || (nameEnd < fLen && IsXMLNameChar(fCode[nameEnd])))
                throw Exception(QStringLiteral("Tag order error. Tag: \"") + node.Name +
                                QStringLiteral("\" code: ") + Slice(fCode, pos - 101, 200));
            pos = nameEnd;
            SkipBlanks(fCode, pos);
            if (pos >= fLen) {
                // A closing tag cut before its ">" ends the element all the same (the
                // parser is lenient), but it was not read whole.
                keepHeldBlanks();
                return false;
            }
            if (fCode[pos] != u'>')
                throw Exception(QStringLiteral("> expected"));
            ++pos;
            keepHeldBlanks();
            return true;
        }
        std::unique_ptr<TXMLNode> child = node.NewNode(&node);
        ParseNode(*child, pos, depth + 1); // a child that fails is freed with `child`
        node.Nodes().Add(std::move(child));
    }
    // The text ended before the closing tag: the element is complete all the same.
    // Callers rely on this leniency (for example to read a document cut short).
    keepHeldBlanks();
    return false;
}

void TXMLParser::ReadProcessingInstruction(TXMLNode& node, int& pos)
{
    if (fCode.indexOf(QLatin1StringView("?>"), pos) < 0)
        throw Exception(QStringLiteral("Unclosed XML header"));
    if (!node.Headers)
        node.Headers = std::make_unique<TXMLNodeList>(&node);
    QString target;
    ReadXMLToken(fCode, pos, target);
    TXMLNode* item = node.Headers->Add(node.MakeChild(ntNode, target, QString()));
    bool empty = false;
    ReadAttributes(*item, pos, aoHeader, empty);
    SkipBlanks(fCode, pos);
}

void TXMLParser::SkipDeclaration(int& pos)
{
    // Up to the ">" that ends the declaration, past quoted texts and an internal subset.
    int brackets = 0;
    QChar quote;
    for (; pos < fLen; ++pos) {
        const QChar c = fCode[pos];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'[') {
            ++brackets;
        } else if (c == u']') {
            if (brackets > 0)
                --brackets;
        } else if (c == u'>' && brackets == 0) {
            ++pos;
            return;
        }
    }
    throw Exception(QStringLiteral("> expected"));
}
