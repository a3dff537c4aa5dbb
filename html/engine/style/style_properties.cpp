// TElementStyle::SetProperty: one CSS declaration applied to the computed style.

#include "html/engine/style/element_style.h"

#include "html/engine/style/font_families.h"

#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/markup/strings/case_fold.h"
#include "platform/runtime/rounding.h"
#include "platform/runtime/text_compare.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

using TProperty = void (*)(TElementStyle& S, TCSSTokenSequence& TS);

// Prefix and suffix tests of a property name against a literal, compared in place with
// the literal's length known when compiled: every declaration of a border, margin or
// padding asks several of them.
template <size_t N>
bool StartsWith(QStringView s, const char16_t (&prefix)[N])
{
    constexpr size_t n = N - 1;
    return size_t(s.size()) >= n && std::memcmp(s.utf16(), prefix, n * sizeof(char16_t)) == 0;
}
template <size_t N>
bool EndsWith(QStringView s, const char16_t (&suffix)[N])
{
    constexpr size_t n = N - 1;
    return size_t(s.size()) >= n && std::memcmp(s.utf16() + (size_t(s.size()) - n), suffix, n * sizeof(char16_t)) == 0;
}

bool IsLength(const TCSSToken& t)
{
    return t.CType == ctNumber || t.CType == ctPercentage || t.CType == ctDimension;
}

bool IsWord(const TCSSToken* t, QStringView word)
{
    return t && t->CType == ctIdent && SameText(t->Name, word);
}

// A keyword looked up with the enumeration's prefix; unknown keywords leave the field.
template <class E>
void Keyword(TCSSTokenSequence& TS, const char* prefix, const TEnumInfo& info, E& field)
{
    if (TS.T)
        KeywordToEnum(prefix, TS.T->Name, info, field);
}

// The style every property starts from, for the initial values of lengths.
const TElementStyle& InitialStyle()
{
    static const TElementStyle initial;
    return initial;
}

// m takes From, the parent's length of the same property. Lengths relative to the
// parent's font (its font size itself, em, percentages of a font size) become the
// pixels they are there, so that they do not scale again with this element's font;
// all others are taken as written.
void TakeInherited(TMeasure& m, const TMeasure& From, const TElementStyle& Parent)
{
    m.AssignValue(From);
    if (From.GetMeasureAuto())
        return;
    const bool ofFont = From.Parent == mbOwnFontSize || From.Parent == mbParentFontSize;
    float px;
    if (&From == &Parent.FontSize)
        px = Parent.FontSizeCss();
    else if (From.fMUnit == muEM)
        px = From.fValue * Parent.FontSizeCss();
    else if (From.fMUnit == muPercent && ofFont)
        px = From.fValue * Parent.FontSizeCss() / 100;
    else
        return;
    m.SetMeasureUnit(muPX);
    m.SetMeasureValue(px);
}

// One of the style's own lengths, Pick(style) giving it in any style. Besides what
// TMeasure::Decode reads, a keyword gives the whole value: "inherit" the parent's (the
// initial value at the root), and Reset, the property's word for its initial value
// ("normal", "none"), that initial value.
template <class Pick>
void DecodeLength(TElementStyle& S, TCSSTokenSequence& TS, Pick pick, QStringView Reset = {})
{
    TMeasure& m = pick(S);
    if (IsWord(TS.T, u"inherit")) {
        if (const TElementStyle* parent = S.ParentStyle())
            TakeInherited(m, pick(*parent), *parent);
        else
            m.AssignValue(pick(InitialStyle()));
    } else if (!Reset.isEmpty() && IsWord(TS.T, Reset)) {
        m.AssignValue(pick(InitialStyle()));
    } else {
        m.Decode(TS);
    }
}

// A table entry for the length Field of the style.
template <TMeasure TElementStyle::*Field>
void LengthProperty(TElementStyle& S, TCSSTokenSequence& TS)
{
    DecodeLength(S, TS, [](auto& style) -> auto& { return style.*Field; });
}

// The rare lengths of a style: to write into, or to read.
TElementStyle::TRareLengths& RareLengths(TElementStyle& S)
{
    return S.NeedLengths();
}

const TElementStyle::TRareLengths& RareLengths(const TElementStyle& S)
{
    return S.Lengths();
}

// A table entry for the length Field of the style's rare lengths.
template <TMeasure TElementStyle::TRareLengths::*Field>
void RareLengthProperty(TElementStyle& S, TCSSTokenSequence& TS)
{
    DecodeLength(S, TS, [](auto& style) -> auto& { return RareLengths(style).*Field; });
}

// max-width and max-height: "none" is no limit, their initial value.
template <TMeasure TElementStyle::TRareLengths::*Field>
void MaxLengthProperty(TElementStyle& S, TCSSTokenSequence& TS)
{
    DecodeLength(S, TS, [](auto& style) -> auto& { return RareLengths(style).*Field; }, u"none");
}

// "normal" is the font's own line height, the initial value. A negative line height is
// invalid: the declaration is ignored.
void LineHeight(TElementStyle& S, TCSSTokenSequence& TS)
{
    if (IsLength(*TS.T) && TS.T->AsFloat < 0)
        return;
    DecodeLength(S, TS, [](auto& style) -> auto& { return style.LineHeight; }, u"normal");
}

// Whether a length from the current token on is below zero: padding and border widths
// cannot be negative, and a declaration giving one is invalid as a whole.
bool HasNegativeLength(const TCSSTokenSequence& TS)
{
    for (int32_t i = std::max(TS.Index, 0); i < TS.Count; ++i) {
        const TCSSToken& t = (*TS.fPTokens)[size_t(i)];
        if (IsLength(t) && t.AsFloat < 0)
            return true;
    }
    return false;
}

// The border widths and the font sizes that keywords name, in pixels.
bool KeywordPixels(const TCSSToken* t, std::initializer_list<std::pair<const char16_t*, int32_t>> Words,
                   int32_t& Pixels)
{
    for (auto [word, px] : Words)
        if (IsWord(t, word)) {
            Pixels = px;
            return true;
        }
    return false;
}

bool BorderWidthKeyword(const TCSSToken* t, int32_t& Pixels)
{
    return KeywordPixels(t, {{u"thin", 1}, {u"medium", 3}, {u"thick", 5}}, Pixels);
}

// A border width: a length, or thin, medium or thick.
void DecodeBorderWidth(TMeasure& m, TCSSTokenSequence& TS)
{
    int32_t px;
    if (BorderWidthKeyword(TS.T, px))
        m.AssignValue(TMeasure::Pixels(float(px)));
    else
        m.Decode(TS);
}

// Four-sided values given with fewer than four entries: with three, left is right;
// with two, bottom is top as well; with one, all four are the same.
template <class T, class Copy>
void FillSides(T& side0, T& side1, T& side2, T& side3, int count, Copy copy)
{
    if (count < 4)
        copy(side3, side1);
    if (count < 3)
        copy(side2, side0);
    if (count == 1) {
        copy(side1, side0);
        copy(side3, side0);
    }
}

void FillMeasures(std::array<TMeasure*, 4> m, int count)
{
    if (count > 0)
        FillSides(*m[0], *m[1], *m[2], *m[3], count,
                  [](TMeasure& to, const TMeasure& from) { to.AssignValue(from); });
}

// Decodes up to four tokens into m[0..3]; answers how many were read.
template <class Decode>
int DecodeSides(TCSSTokenSequence& TS, std::array<TMeasure*, 4> m, Decode decode)
{
    int count = 0;
    for (; TS.T && count < 4; TS.Next())
        decode(*m[count++], TS);
    return count;
}

int DecodeSides(TCSSTokenSequence& TS, std::array<TMeasure*, 4> m)
{
    return DecodeSides(TS, m, [](TMeasure& side, TCSSTokenSequence& ts) { side.Decode(ts); });
}

// Margins and paddings: "margin" sets up to four sides ("inherit" all four), "margin-top"
// etc. one side; other names of the family are ignored.
// The margins (or paddings) of a style: to write into, or to read.
std::array<TMeasure, 4>& BoxSidesOf(TElementStyle& S, bool Margins)
{
    TElementStyle::TBoxLengths& box = S.NeedBox();
    return Margins ? box.Margin : box.Padding;
}

const std::array<TMeasure, 4>& BoxSidesOf(const TElementStyle& S, bool Margins)
{
    return Margins ? S.Margin() : S.Padding();
}

void BoxSides(TElementStyle& S, TCSSTokenSequence& TS, QStringView name, QStringView family, bool Margins)
{
    auto side = [Margins](int i) {
        return [Margins, i](auto& style) -> auto& { return BoxSidesOf(style, Margins)[size_t(i)]; };
    };
    if (name == family) {
        if (IsWord(TS.T, u"inherit")) {
            for (int i = 0; i < 4; ++i)
                DecodeLength(S, TS, side(i));
            return;
        }
        std::array<TMeasure, 4>& sides = BoxSidesOf(S, Margins);
        std::array<TMeasure*, 4> m{&sides[0], &sides[1], &sides[2], &sides[3]};
        FillMeasures(m, DecodeSides(TS, m));
        return;
    }
    static constexpr const char16_t* suffixes[] = {u"-top", u"-right", u"-bottom", u"-left"};
    for (int i = 0; i < 4; ++i) {
        if (name.mid(family.size()) == QStringView(suffixes[i])) {
            DecodeLength(S, TS, side(i));
            return;
        }
    }
}

int SideIndex(QStringView name)
{
    if (StartsWith(name, u"border-top"))
        return 0;
    if (StartsWith(name, u"border-right"))
        return 1;
    if (StartsWith(name, u"border-bottom"))
        return 2;
    if (StartsWith(name, u"border-left"))
        return 3;
    return -1;
}

// The side (0 top, 1 right, 2 bottom, 3 left) of "border-<side><suffix>", -1 for any
// other name.
int LonghandSide(QStringView name, QStringView suffix)
{
    const int i = SideIndex(name);
    if (i < 0 || !name.endsWith(suffix))
        return -1;
    static constexpr qsizetype sideLength[] = {10, 12, 13, 11}; // "border-top" ... "border-left"
    return name.size() == sideLength[i] + suffix.size() ? i : -1;
}

bool IsBorderShorthand(QStringView name)
{
    return name == u"border" || name == u"border-top" || name == u"border-right" || name == u"border-bottom"
           || name == u"border-left";
}

// "border", "border-top" etc.: line style, colour and width in any order, up to a
// comma. A side with a line but no width gets 3 px; one without a colour is painted in
// the text colour.
void BorderShorthand(TElementStyle& S, TCSSTokenSequence& TS, QStringView name)
{
    int32_t px;
    THtBorderStyle side;
    side.LineStyle = lsSolid;
    side.Width.Style = &S;
    side.Width.SetMeasureAuto(true);
    for (; TS.T && TS.T->CType != ctComma; TS.Next()) {
        const TCSSToken& t = *TS.T;
        if (t.CType == ctIdent && KeywordToEnum("ls", t.Name, LineStyleInfo, side.LineStyle))
            continue;
        if (IsLength(t) || BorderWidthKeyword(&t, px))
            DecodeBorderWidth(side.Width, TS);
        else if (t.CType == ctIdent || t.CType == ctHash || t.CType == ctFunction)
            ReadDecorationColor(TS, side.Color);
        if (!TS.T)
            break;
    }
    if (side.LineStyle != lsNone && side.Width.GetMeasureAuto())
        side.Width.SetMeasurePixels(3);
    auto& B = S.NeedBorder()->B;
    if (name == u"border") {
        for (THtBorderStyle& b : B)
            b.Assign(side);
    } else if (IsBorderShorthand(name)) {
        B[SideIndex(name)].Assign(side);
    }
}

void BorderFamily(TElementStyle& S, TCSSTokenSequence& TS, QStringView name)
{
    if ((name == u"border-width" || LonghandSide(name, u"-width") >= 0 || IsBorderShorthand(name))
        && HasNegativeLength(TS))
        return;
    auto& B = S.NeedBorder()->B;
    if (name == u"border-radius") {
        const std::array<TMeasure*, 4> radii{&B[0].Radius, &B[1].Radius, &B[2].Radius, &B[3].Radius};
        FillMeasures(radii, DecodeSides(TS, radii));
    } else if (EndsWith(name, u"-radius")) {
        static constexpr const char16_t* corners[] = {u"border-top-left-radius", u"border-top-right-radius",
                                                      u"border-bottom-right-radius",
                                                      u"border-bottom-left-radius"};
        for (int i = 0; i < 4; ++i)
            if (name == QStringView(corners[i]))
                B[i].Radius.Decode(TS);
    } else if (name == u"border-color") {
        // Each side takes the colour given for it; the style's border colour is the first.
        int count = 0;
        for (; TS.T && count < 4; TS.Next()) {
            uint32_t c = 0;
            if (!ReadDecorationColor(TS, c))
                break;
            B[count++].Color = c;
        }
        if (count > 0) {
            FillSides(B[0].Color, B[1].Color, B[2].Color, B[3].Color, count,
                      [](uint32_t& to, uint32_t from) { to = from; });
            S.fBorderColor = B[0].Color;
        }
    } else if (const int i = LonghandSide(name, u"-color"); i >= 0) {
        ReadDecorationColor(TS, B[size_t(i)].Color);
    } else if (name == u"border-width") {
        std::array<TMeasure*, 4> m{&B[0].Width, &B[1].Width, &B[2].Width, &B[3].Width};
        FillMeasures(m, DecodeSides(TS, m, DecodeBorderWidth));
    } else if (name == u"border-style") {
        int count = 0;
        for (; TS.T && TS.T->CType != ctComma && count < 4; TS.Next()) {
            if (TS.T->CType == ctIdent)
                KeywordToEnum("ls", TS.T->Name, LineStyleInfo, B[count++].LineStyle);
        }
        if (count > 0)
            FillSides(B[0].LineStyle, B[1].LineStyle, B[2].LineStyle, B[3].LineStyle, count,
                      [](TLineStyle& to, TLineStyle from) { to = from; });
        for (THtBorderStyle& b : B)
            if (b.LineStyle != lsNone && b.Width.fValue == 0)
                b.Width.SetMeasurePixels(3);
    } else if (const int i = LonghandSide(name, u"-width"); i >= 0) {
        DecodeBorderWidth(B[size_t(i)].Width, TS);
    } else if (const int i = LonghandSide(name, u"-style"); i >= 0) {
        // As border-style does for every side: a line without a width gets 3 px.
        THtBorderStyle& b = B[size_t(i)];
        if (TS.T->CType == ctIdent)
            KeywordToEnum("ls", TS.T->Name, LineStyleInfo, b.LineStyle);
        if (b.LineStyle != lsNone && b.Width.fValue == 0)
            b.Width.SetMeasurePixels(3);
    } else if (name == u"border-collapse") {
        Keyword(TS, "bc", BorderCollapseInfo, S.BorderCollapse);
    } else {
        BorderShorthand(S, TS, name);
    }
}

// The token texts as written (an identifier, a string without quotes, a function name
// without "(", a punctuation character), joined by the separator.
QString JoinTokens(TCSSTokenSequence& TS, QStringView separator)
{
    QString text;
    for (bool first = true; TS.T; TS.Next(), first = false) {
        if (!first)
            text += separator;
        text += TS.T->Name;
    }
    return text;
}

// The families of a font-family list from the current token on: names separated by
// commas, a name of several words joined by single spaces.
void AddFamilies(TCSSTokenSequence& TS, QStringList& Families)
{
    QString family;
    for (; TS.T; TS.Next()) {
        if (TS.T->CType == ctComma) {
            if (!family.isEmpty())
                Families.append(family);
            family.clear();
        } else if (TS.T->CType == ctIdent || TS.T->CType == ctString) {
            family = family.isEmpty() ? TS.T->Name.trimmed() : family + u' ' + TS.T->Name;
        }
    }
    if (!family.isEmpty())
        Families.append(family);
}

// A font size: a length, "smaller" or "larger", "inherit", or a keyword of the
// absolute sizes from xx-small to xx-large around the initial 16 px.
void SetFontSize(TElementStyle& S, TCSSTokenSequence& TS)
{
    int32_t px;
    if (KeywordPixels(TS.T,
                      {{u"xx-small", 9}, {u"x-small", 10}, {u"small", 13}, {u"medium", 16}, {u"large", 18},
                       {u"x-large", 24}, {u"xx-large", 32}},
                      px))
        S.FontSize.AssignValue(TMeasure::Pixels(float(px)));
    else
        DecodeLength(S, TS, [](auto& style) -> auto& { return style.FontSize; });
    S.IntFontSize = S.FontSize.MeasureToPixels();
}

// "font": style keywords, a size (a line height after "/" is not a size) and the
// family list, resolved as font-family's. The families follow the size; words before the
// size (such as "normal") name no family. Without a size every word counts.
void FontShorthand(TElementStyle& S, TCSSTokenSequence& TS)
{
    S.TextStyle = TFontStyles();
    QStringList families;
    QString family;
    bool inFamily = false; // the previous token was a word of the family
    auto endFamily = [&] {
        if (!family.isEmpty())
            families.append(family);
        family.clear();
    };
    for (; TS.T; TS.Next()) {
        const TCSSToken& t = *TS.T;
        const bool word = t.CType == ctIdent || t.CType == ctString;
        if (t.CType == ctIdent) {
            static constexpr std::pair<const char16_t*, TFontStyle> styles[] = {
                {u"bold", fsBold}, {u"italic", fsItalic}, {u"underline", fsUnderline},
                {u"strikeout", fsStrikeOut}};
            bool isStyle = false;
            for (auto [text, style] : styles)
                if (SameText(t.Name, text)) {
                    S.TextStyle.Include(style);
                    isStyle = true;
                }
            if (isStyle) {
                inFamily = false;
                continue;
            }
        }
        if (word) {
            if (!inFamily)
                endFamily();
            family = inFamily ? family + u' ' + t.Name : t.Name;
            inFamily = true;
            continue;
        }
        if (t.CType == ctComma && inFamily)
            endFamily();
        inFamily = false;
        if (t.CType == ctDelimiter && t.Name == u"/") {
            if (TS.Next() && !IsLength(*TS.T))
                TS.Next(-1); // not a line height: read it normally
            continue;
        }
        if (IsLength(t)) {
            SetFontSize(S, TS);
            family.clear();
            families.clear();
        }
    }
    endFamily();
    if (!families.isEmpty())
        S.FontName = ResolveFontFamilies(families);
}

void FontWeight(TElementStyle& S, TCSSTokenSequence& TS)
{
    const TCSSToken* t = TS.T;
    const bool bold = IsWord(t, u"bold") || IsWord(t, u"bolder")
                      || (t && t->CType == ctNumber && t->AsFloat >= 600);
    if (bold)
        S.TextStyle.Include(fsBold);
    else
        S.TextStyle.Exclude(fsBold);
}

void TextDecoration(TElementStyle& S, TCSSTokenSequence& TS)
{
    for (; TS.T; TS.Next()) {
        if (IsWord(TS.T, u"none"))
            S.TextStyle.Exclude(fsUnderline);
        else if (IsWord(TS.T, u"underline"))
            S.TextStyle.Include(fsUnderline);
        else if (IsWord(TS.T, u"line-through"))
            S.TextStyle.Include(fsStrikeOut);
    }
}

// "content": the token texts joined; counter(page) becomes the page number; a text
// starting with attr(name) becomes that attribute of the element the box belongs to.
void Content(TElementStyle& S, TCSSTokenSequence& TS)
{
    TElement* E = S.Element();
    QString text = JoinTokens(TS, u"");
    if (text.contains(u"counter(page)")) {
        const THtDocument* doc = S.Document();
        text.replace(QStringLiteral("counter(page)"), QString::number((doc ? doc->Page : 0) + 1));
    }
    if (text.startsWith(u"attr(")) {
        const qsizetype close = text.indexOf(u')', 5);
        const QString name = text.mid(5, close < 0 ? -1 : close - 5);
        const TElement* owner = E ? E->Parent() : nullptr;
        text = owner ? owner->GetAttr(name) : QString();
    }
    if (E)
        E->SetContent(text);
}

void BackgroundSize(TElementStyle& S, TCSSTokenSequence& TS)
{
    TElementBackground& b = *S.GetBackground();
    if (IsWord(TS.T, u"cover")) {
        b.BackgroundSize = bsCover;
    } else if (IsWord(TS.T, u"contain")) {
        b.BackgroundSize = bsContain;
    } else {
        b.SizeX.Decode(TS);
        if (TS.Next())
            b.SizeY.Decode(TS);
    }
}

void BackgroundPosition(TElementStyle& S, TCSSTokenSequence& TS)
{
    const TCSSToken& first = *TS.T;
    S.GetBackground()->SetPosition(first, TS.Next() ? TS.T : nullptr);
}

float NumberOr(const TCSSToken* t, float fallback)
{
    return t && t->CType == ctNumber ? t->AsFloat : fallback;
}

void ZoomProperty(TElementStyle& S, TCSSTokenSequence& TS)
{
    S.Zoom = NumberOr(TS.T, S.Zoom);
    S.ResetMeasures(); // cached pixels hold the previous zoom
}

const QHash<QString, TProperty>& Properties()
{
    static const QHash<QString, TProperty> table = {
        {QStringLiteral("background"), [](TElementStyle& S, TCSSTokenSequence& TS) { S.GetBackground()->Parse(TS, true); }},
        {QStringLiteral("background-image"), [](TElementStyle& S, TCSSTokenSequence& TS) { S.GetBackground()->Parse(TS); }},
        {QStringLiteral("background-color"),
         [](TElementStyle& S, TCSSTokenSequence& TS) { TS.ReadColor(S.GetBackground()->Color); }},
        {QStringLiteral("background-repeat"),
         [](TElementStyle& S, TCSSTokenSequence& TS) {
             Keyword(TS, "br", BackgroundRepeatInfo, S.GetBackground()->BgRepeat);
         }},
        {QStringLiteral("background-attachment"),
         [](TElementStyle& S, TCSSTokenSequence& TS) {
             Keyword(TS, "ba", BackgroundAttachmentInfo, S.GetBackground()->Attachment);
         }},
        {QStringLiteral("background-size"), BackgroundSize},
        {QStringLiteral("background-position"), BackgroundPosition},
        {QStringLiteral("border-spacing"),
         [](TElementStyle& S, TCSSTokenSequence& TS) {
             RareLengthProperty<&TElementStyle::TRareLengths::BorderSpacingX>(S, TS);
             S.NeedLengths().BorderSpacingY.AssignValue(S.BorderSpacingX());
         }},
        {QStringLiteral("box-shadow"), [](TElementStyle& S, TCSSTokenSequence& TS) { S.NeedBoxShadow()->Parse(TS); }},
        {QStringLiteral("box-reflect"), [](TElementStyle& S, TCSSTokenSequence& TS) { S.NeedBoxReflect().Decode(TS, &S); }},
        {QStringLiteral("bottom"), RareLengthProperty<&TElementStyle::TRareLengths::Bottom>},
        {QStringLiteral("color"),
         [](TElementStyle& S, TCSSTokenSequence& TS) {
             if (IsWord(TS.T, u"inherit")) {
                 const TElementStyle* p = S.ParentStyle();
                 S.fTextColor = p ? p->fTextColor : 0xFF000000;
             } else {
                 TS.ReadColor(S.fTextColor);
             }
         }},
        {QStringLiteral("clear"),
         [](TElementStyle& S, TCSSTokenSequence& TS) {
             if (IsWord(TS.T, u"left"))
                 S.Clear = 1;
             else if (IsWord(TS.T, u"right"))
                 S.Clear = 2;
             else if (IsWord(TS.T, u"both"))
                 S.Clear = 3;
         }},
        {QStringLiteral("content"), Content},
        {QStringLiteral("cursor"),
         [](TElementStyle& S, TCSSTokenSequence& TS) { Keyword(TS, "ec", ElementCursorInfo, S.ElementCursor); }},
        {QStringLiteral("display"),
         [](TElementStyle& S, TCSSTokenSequence& TS) { Keyword(TS, "ds", DisplayStyleInfo, S.fDisplay); }},
        {QStringLiteral("direction"),
         [](TElementStyle& S, TCSSTokenSequence& TS) { Keyword(TS, "cd", CSSDirectionInfo, S.Direction); }},
        {QStringLiteral("draggable"),
         [](TElementStyle& S, TCSSTokenSequence& TS) { Keyword(TS, "dg", CSSDraggableInfo, S.Draggable); }},
        {QStringLiteral("font"), FontShorthand},
        {QStringLiteral("font-size"), SetFontSize},
        {QStringLiteral("font-family"),
         [](TElementStyle& S, TCSSTokenSequence& TS) {
             QStringList families;
             AddFamilies(TS, families);
             S.FontName = ResolveFontFamilies(families);
         }},
        {QStringLiteral("font-weight"), FontWeight},
        {QStringLiteral("font-style"),
         [](TElementStyle& S, TCSSTokenSequence& TS) {
             if (IsWord(TS.T, u"italic"))
                 S.TextStyle.Include(fsItalic);
             else
                 S.TextStyle.Exclude(fsItalic);
         }},
        {QStringLiteral("float"),
         [](TElementStyle& S, TCSSTokenSequence& TS) {
             Keyword(TS, "f", FloatInfo, S.Float);
             if ((S.Float == fLeft || S.Float == fRight) && S.fDisplay == dsInline)
                 S.fDisplay = dsBlock;
         }},
        {QStringLiteral("height"), LengthProperty<&TElementStyle::Height>},
        {QStringLiteral("left"), RareLengthProperty<&TElementStyle::TRareLengths::Left>},
        {QStringLiteral("line-height"), LineHeight},
        {QStringLiteral("min-height"), RareLengthProperty<&TElementStyle::TRareLengths::MinHeight>},
        {QStringLiteral("max-height"), MaxLengthProperty<&TElementStyle::TRareLengths::MaxHeight>},
        {QStringLiteral("min-width"), RareLengthProperty<&TElementStyle::TRareLengths::MinWidth>},
        {QStringLiteral("max-width"), MaxLengthProperty<&TElementStyle::TRareLengths::MaxWidth>},
        {QStringLiteral("opacity"), [](TElementStyle& S, TCSSTokenSequence& TS) { S.fOpacity = NumberOr(TS.T, S.fOpacity); }},
        {QStringLiteral("overflow"),
         [](TElementStyle& S, TCSSTokenSequence& TS) {
             Keyword(TS, "eo", ElementOverflowInfo, S.OverflowX);
             Keyword(TS, "eo", ElementOverflowInfo, S.OverflowY);
         }},
        {QStringLiteral("overflow-x"),
         [](TElementStyle& S, TCSSTokenSequence& TS) { Keyword(TS, "eo", ElementOverflowInfo, S.OverflowX); }},
        {QStringLiteral("overflow-y"),
         [](TElementStyle& S, TCSSTokenSequence& TS) { Keyword(TS, "eo", ElementOverflowInfo, S.OverflowY); }},
        {QStringLiteral("position"),
         [](TElementStyle& S, TCSSTokenSequence& TS) {
             Keyword(TS, "ep", ElementPositionInfo, S.fPosition);
             if (TS.Next(2))
                 S.SetRunningBlock(TS.T->Name);
         }},
        {QStringLiteral("page-break-before"),
         [](TElementStyle& S, TCSSTokenSequence& TS) { Keyword(TS, "pb", CSSPageBreakInfo, S.PageBreakBefore); }},
        {QStringLiteral("page-break-after"),
         [](TElementStyle& S, TCSSTokenSequence& TS) { Keyword(TS, "pb", CSSPageBreakInfo, S.PageBreakAfter); }},
        {QStringLiteral("page-break-inside"),
         [](TElementStyle& S, TCSSTokenSequence& TS) { Keyword(TS, "pb", CSSPageBreakInfo, S.PageBreakInside); }},
        {QStringLiteral("right"), RareLengthProperty<&TElementStyle::TRareLengths::Right>},
        {QStringLiteral("resize"),
         [](TElementStyle& S, TCSSTokenSequence& TS) { Keyword(TS, "er", ElementResizeInfo, S.Resize); }},
        {QStringLiteral("size"), [](TElementStyle& S, TCSSTokenSequence& TS) { S.SetRunningBlock(JoinTokens(TS, u" ")); }},
        {QStringLiteral("text-align"),
         [](TElementStyle& S, TCSSTokenSequence& TS) { S.HAlign = HAlignFromText(TS.T ? TS.T->Name : QString()); }},
        {QStringLiteral("text-decoration"), TextDecoration},
        {QStringLiteral("top"), RareLengthProperty<&TElementStyle::TRareLengths::Top>},
        {QStringLiteral("text-shadow"),
         [](TElementStyle& S, TCSSTokenSequence& TS) { S.NeedTextShadow()->ParseTextShadow(TS); }},
        {QStringLiteral("transition"), [](TElementStyle& S, TCSSTokenSequence& TS) { S.AddTransition(TS); }},
        {QStringLiteral("transform"), [](TElementStyle& S, TCSSTokenSequence& TS) { S.NeedTransform()->Decode(TS); }},
        {QStringLiteral("vertical-align"),
         [](TElementStyle& S, TCSSTokenSequence& TS) { Keyword(TS, "va", VAlignInfo, S.VAlign); }},
        {QStringLiteral("width"), LengthProperty<&TElementStyle::Width>},
        {QStringLiteral("white-space"),
         [](TElementStyle& S, TCSSTokenSequence& TS) { Keyword(TS, "ws", WhiteSpaceInfo, S.WhiteSpace); }},
        {QStringLiteral("zoom"), ZoomProperty},
        {QStringLiteral("z-index"),
         [](TElementStyle& S, TCSSTokenSequence& TS) {
             if (TS.T && TS.T->CType == ctNumber)
                 S.ZIndex = PixelsOf(TS.T->AsFloat);
         }},
    };
    return table;
}

} // namespace

void TElementStyle::AddTransition(TCSSTokenSequence& TS)
{
    QString name = QStringLiteral("all");
    for (; TS.T && TS.T->CType != ctDimension; TS.Next()) {
        TCSSTiming timing;
        if (TS.T->CType == ctIdent && !KeywordToEnum("tm", TS.T->Name, CSSTimingInfo, timing))
            name = TS.T->Name;
    }
    if (!TS.T)
        return;
    const double scale = TS.T->MUnit == muS ? 1000 : 1;
    const int32_t time =
        static_cast<int32_t>(RoundHalfEven(std::clamp(double(TS.T->AsFloat) * scale, 0.0, 10000.0)));
    TCSSTiming timing = tmEase;
    if (TS.Next() && TS.T->CType == ctIdent)
        KeywordToEnum("tm", TS.T->Name, CSSTimingInfo, timing);
    std::unique_ptr<TTransitionList>& list = NeedRare().Transitions;
    if (!list) {
        list = std::make_unique<TTransitionList>();
        list->SetSorted(true);
    }
    if (list->IndexOf(name) < 0)
        list->AddObject(name, std::make_unique<TTransition>(time, timing));
}

void TElementStyle::SetProperty(const TCSSToken& Prop, TCSSTokenSequence& TS)
{
    const QString name = LoweredText(Prop.Name); // shares a name written in lower case
    if (name.isEmpty() || !TS.T)
        return;
    if (const TProperty p = Properties().value(name)) {
        p(*this, TS);
    } else if (StartsWith(name, u"border")) {
        BorderFamily(*this, TS, name);
    } else if (StartsWith(name, u"margin")) {
        BoxSides(*this, TS, name, u"margin", true);
    } else if (StartsWith(name, u"padding")) {
        if (HasNegativeLength(TS))
            return;
        BoxSides(*this, TS, name, u"padding", false);
    } else if (StartsWith(name, u"list-style")) {
        Keyword(TS, "lst", ListStyleTypeInfo, ListStyleType);
    }
}
