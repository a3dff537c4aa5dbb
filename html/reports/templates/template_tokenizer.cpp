#include "html/reports/templates/template_tokenizer.h"

#include <algorithm>

namespace {

const QStringView BlockStart = u"<template-";

bool IsTagStart(const char16_t* p, const char16_t* end)
{
    return p + 1 < end && p[0] == u'{' && p[1] == u'{';
}

} // namespace

THtTemplateTokenizer::THtTemplateTokenizer(const QString& s)
    : SP(std::make_unique<TStringParser>(s))
{
}

QString THtTemplateTokenizer::TextFrom(const char16_t* start) const
{
    return QString(reinterpret_cast<const QChar*>(start), SP->PTail() - start);
}

bool THtTemplateTokenizer::NextToken()
{
    if (SP->Empty()) {
        Empty = true;
        return false;
    }
    Token.StartPos = SP->Pos();
    Token.Closed = true;
    const char16_t* p = SP->PTail();
    const char16_t* end = p + (SP->Length() - SP->Pos() + 1);
    if (*p == u'<' && SP->StartsWith(BlockStart))
        ReadBlock();
    else if (IsTagStart(p, end))
        ReadTag();
    else
        ReadText();
    Token.EndPos = SP->Pos() - 1;
    return true;
}

void THtTemplateTokenizer::ReadTag()
{
    SP->Skip(2);
    Token.Kind = ttkVariable;
    if (SP->GetCurrent() == u'{') {
        SP->Skip(1);
        Token.Kind = ttkVarHTML;
    }
    const char16_t* start = SP->PTail();
    SP->Skipto(u'}');
    Token.Name = TextFrom(start);
    // Two (three) characters after the name are skipped, never beyond the end; they must
    // be the closing braces, or the tag is unfinished.
    const QStringView closer = Token.Kind == ttkVarHTML ? QStringView(u"}}}") : QStringView(u"}}");
    Token.Closed = QStringView(SP->PTail(), SP->Length() - SP->Pos() + 1).startsWith(closer);
    SP->Skip(static_cast<int32_t>(closer.size()));
}

QString THtTemplateTokenizer::PositionText(int32_t Pos) const
{
    const QString& text = SP->Text();
    const qsizetype end = std::clamp<qsizetype>(Pos - 1, 0, text.size());
    const QStringView before = QStringView(text).first(end);
    const qsizetype lineStart = before.lastIndexOf(u'\n') + 1;
    return QStringLiteral("line %1, column %2").arg(before.count(u'\n') + 1).arg(end - lineStart + 1);
}

void THtTemplateTokenizer::ReadText()
{
    // Only the exact lower-case "<template-" ends a text run; the first character never
    // starts a tag or a block, or NextToken would not have come here.
    const char16_t* start = SP->PTail();
    const char16_t* end = start + (SP->Length() - SP->Pos() + 1);
    const char16_t* p = start + 1;
    while (p < end && !IsTagStart(p, end)
           && !(*p == u'<' && QStringView(p, end).startsWith(BlockStart)))
        ++p;
    SP->Skip(static_cast<int32_t>(p - start));
    Token.Kind = ttkText;
    Token.Name = TextFrom(start);
}

void THtTemplateTokenizer::ReadBlock()
{
    const char16_t* start = SP->PTail();
    SP->Skip(1);
    const char16_t* nameStart = SP->PTail();
    while (!SP->Empty() && SP->GetCurrent() > 32 && SP->GetCurrent() != u'>')
        SP->Skip(1);
    const QString closer = QStringLiteral("</") + TextFrom(nameStart) + u'>';
    // The closer is compared with the lower-cased text, so a block's name is written in
    // lower case; a block without its closer runs to the end of the text.
    while (!SP->Empty()) {
        SP->Skipto(u'<');
        if (SP->StartsWith(closer)) {
            SP->Skip(static_cast<int32_t>(closer.size()));
            break;
        }
        SP->Skip(1);
    }
    Token.Kind = ttkTemplate;
    Token.Name = TextFrom(start);
}

std::unique_ptr<THtXMLNode> THtTemplateTokenizer::AsHtXML(const QString& Tag) const
{
    return ObjectToXMLNode(*this, Tag);
}

const THtPropertyTable<THtTemplateTokenizer>& THtTemplateTokenizer::PropertyTable()
{
    static const THtPropertyTable<THtTemplateTokenizer> table{
        HtField("Empty", &THtTemplateTokenizer::Empty),
    };
    return table;
}
