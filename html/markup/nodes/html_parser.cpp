#include "html/markup/nodes/html_parser.h"

namespace {

constexpr qsizetype MaxSharedValueLength = 32;

inline bool IsBodyToken(THTMLTokenType type)
{
    return type == htScript || type == htStyle;
}

} // namespace

THtmlParser::THtmlParser(const QString& s, bool AXMLMode)
{
    if (!s.isEmpty()) {
        Tokenizer = std::make_unique<THTMLTokenizer>(s);
        Tokenizer->XMLMode = AXMLMode;
    }
}

THtmlParser::~THtmlParser() = default;

const QString& THtmlParser::Normalise(QStringView name)
{
    return fNames.Get(name, !CaseSensitive);
}

// The next token, or the current one again when the previous item ended on it.
bool THtmlParser::ReadToken()
{
    if (fPending) {
        fPending = false;
        return true;
    }
    return Tokenizer->NextToken();
}

// The next token that is neither blank nor a comment.
bool THtmlParser::ReadNonBlank()
{
    do {
        if (!ReadToken())
            return false;
    } while (Tokenizer->Token.CType == htSpace || Tokenizer->Token.CType == htComment);
    return true;
}

bool THtmlParser::NextItem()
{
    if (!Tokenizer || !ReadToken())
        return false;
    Attributes.Clear();
    Tag.clear();
    TagClosed = false;
    IsCloseTag = false;

    const THTMLToken& token = Tokenizer->Token;
    for (;;) {
        switch (token.CType) {
        case htTagStart: {
            if (!ReadToken())
                return false;
            bool closing = false;
            if (token.CType == htTagClose) {
                closing = true;
                if (!ReadToken())
                    return false;
            }
            if (token.CType == htIdent) {
                IsCloseTag = closing;
                Tag = Normalise(token.Name);
                TagPos = token.StartPos;
                TagType = htIdent;
                return ReadTagRemainder();
            }
            continue; // a "<" not followed by a name starts no element
        }
        case htString:
            if (token.Name.isEmpty())
                break; // an empty quoted string after a stray "</" carries no text
            [[fallthrough]];
        case htScript:
        case htStyle:
        case htComment:
        case htCData:
            TagType = token.CType;
            Value = token.CType == htString ? InternValue(token.Name) : token.Name.toString();
            TagClosed = true;
            return true;
        default:
            break; // blanks, stray names, "=", "/", ">" and declarations
        }
        if (!ReadToken())
            return false;
    }
}

// Attributes, "/" and the raw body up to ">" or a new "<".
bool THtmlParser::ReadTagRemainder()
{
    const THTMLToken& token = Tokenizer->Token;
    if (!ReadToken())
        return false;
    for (;;) {
        switch (token.CType) {
        case htIdent:
            if (!ReadAttribute())
                return false;
            continue; // the attribute reader leaves the next token to be examined
        case htTagClose:
            TagClosed = true;
            break;
        case htScript:
        case htStyle:
            TagClosed = true;
            Value = token.Name.toString();
            TagType = token.CType;
            SkipRawEndTag();
            return true;
        case htTagEnd:
            return true;
        case htTagStart:
            fPending = true; // the "<" opens the next item
            return true;
        default:
            break;
        }
        if (!ReadToken())
            return false;
    }
}

// An attribute name, optionally "=" and a value. On return the current token is the
// first one after the attribute. False when the text ends inside the attribute.
bool THtmlParser::ReadAttribute()
{
    const THTMLToken& token = Tokenizer->Token;
    attrname = Normalise(token.Name);
    attrvalue.clear();
    if (!ReadNonBlank())
        return false;
    if (token.CType != htEq) {
        StoreAttribute();
        return true;
    }
    if (!ReadNonBlank())
        return false;
    if (token.CType == htTagClose) {
        if (!ReadToken())
            return false;
        if (token.CType == htTagEnd) {
            TagClosed = true; // "/>": the tag closes and the attribute has no value
            return true;
        }
        attrvalue = QStringLiteral("/"); // an unquoted value may be a path
    }
    if (token.CType == htString) {
        const bool unquoted = Unquoted(token);
        if (attrvalue.isEmpty())
            attrvalue = InternValue(token.Name);
        else
            attrvalue += token.Name;
        if (!ReadToken()) {
            StoreAttribute();
            return false;
        }
        if (unquoted)
            CloseAfterUnquoted();
        StoreAttribute();
        return true;
    }
    if (token.CType == htIdent) {
        // An unquoted value: every token up to a blank or the end of the tag, so that
        // values such as "/docs/index.html" or "100%" stay whole. A "/" right before ">"
        // closes the tag instead.
        for (;;) {
            if (token.CType == htTagClose) {
                if (!ReadToken())
                    return false;
                if (token.CType == htTagEnd) {
                    TagClosed = true;
                    break;
                }
                attrvalue += u'/';
                continue;
            }
            if (token.CType == htSpace || token.CType == htTagEnd || IsBodyToken(token.CType))
                break;
            attrvalue += token.Name;
            if (!ReadToken())
                return false;
        }
        CloseAfterUnquoted();
        attrvalue = InternValue(attrvalue);
        StoreAttribute();
    }
    return true; // without a value the attribute is dropped
}

// Whether a text token inside a tag is an unquoted value (a quoted one starts with its
// quote character).
bool THtmlParser::Unquoted(const THTMLToken& token) const
{
    const QString& text = Tokenizer->SP.Text();
    const qsizetype at = token.StartPos - 1;
    return at < 0 || at >= text.size() || (text[at] != u'"' && text[at] != u'\'');
}

// After an unquoted value, with the current token the one that ended it: where "/>"
// closes tags, a value ending in "/" right before ">" loses the "/" and closes the tag.
// (A text token inside a tag runs up to a blank or ">", so its last "/" stands right
// before the ">" that follows it.)
void THtmlParser::CloseAfterUnquoted()
{
    if (!SlashClosesUnquoted || TagClosed || Tokenizer->Token.CType != htTagEnd || !attrvalue.endsWith(u'/'))
        return;
    attrvalue.chop(1);
    TagClosed = true;
}

// Short values (attribute values, and texts such as the words of table cells or the line
// breaks between elements) are shared between the nodes that hold the same text.
QString THtmlParser::InternValue(QStringView value)
{
    return value.size() <= MaxSharedValueLength ? fValues.Get(value, false) : value.toString();
}

void THtmlParser::StoreAttribute()
{
    Attributes.SetAttribute(attrname, attrvalue);
}

// After a raw body the cursor stands on the element's end tag, which is consumed here.
void THtmlParser::SkipRawEndTag()
{
    const QStringView name = TagType == htScript ? QStringView(u"script") : QStringView(u"style");
    const THTMLToken& token = Tokenizer->Token;
    while (Tokenizer->NextToken()) {
        if (token.CType == htString || IsBodyToken(token.CType) || token.CType == htCData)
            Value += token.Name;
        else if (token.CType == htIdent && token.Name.compare(name, Qt::CaseInsensitive) == 0)
            break;
    }
    while (Tokenizer->NextToken())
        if (token.CType == htTagEnd)
            break;
}
