/*
 * Reads an element's background from CSS tokens, copies it and tells whether it shows anything.
 * Parse goes through the tokens once and stores colour, image, gradient and blur as it meets them,
 * but only remembers the position tokens; SetPosition decodes those at the end, when both are
 * known. Lengths and gradient stops convert through Style, so Assign points copied stops back to
 * this background's own style.
 */
#include "html/engine/style/element_background.h"

#include "html/markup/css/css_value.h"
#include "html/markup/graphics/surface.h"
#include "platform/runtime/rounding.h"
#include "platform/runtime/text_compare.h"

#include <algorithm>

uint32_t ColorWithOpacity(uint32_t Color, float Opacity)
{
    if (Opacity == 1)
        return Color;
    // The clamp keeps the alpha within its eight bits. 0xFFFF0000 at 0.5 gives 127.5, which rounds
    // to the even 128, so the result is 0x80FF0000.
    const double alpha = double(Color >> 24) * std::clamp(double(Opacity), 0.0, 1.0);
    return uint32_t(RoundHalfEven(alpha)) << 24 | (Color & 0x00FFFFFF);
}

namespace {

// From a function token to its closing ")" (nested parentheses included).
void SkipFunction(TCSSTokenSequence& TS)
{
    // The function's own "(" raises this to 1, so "f(a(b)c)" counts 1, 2, 1, 0 and stops at the
    // last ")". Started inside a function, past its "(", the first unmatched ")" ends the search.
    int depth = 0;
    while (TS.Next()) {
        if (TS.T->CType == ctOpenPar)
            ++depth;
        else if (TS.T->CType == ctClosePar && --depth <= 0)
            return;
    }
}

bool IsPositionWord(const TCSSToken& t)
{
    return t.CType == ctIdent
           && (SameText(t.Name, u"left") || SameText(t.Name, u"right") || SameText(t.Name, u"top")
               || SameText(t.Name, u"bottom") || SameText(t.Name, u"center"));
}

bool IsPositionValue(const TCSSToken& t)
{
    return t.CType == ctNumber || t.CType == ctPercentage || t.CType == ctDimension || IsPositionWord(t);
}

void DecodeToken(TMeasure& m, const TCSSToken& t)
{
    // A sequence of one token keeps the measure from reading on into the tokens that follow.
    TCSSTokens one{t};
    TCSSTokenSequence ts(&one);
    m.Decode(ts);
}

} // namespace

void TElementBackground::SetPosition(const TCSSToken& First, const TCSSToken* Second)
{
    const auto isWord = [](const TCSSToken* t, QStringView a, QStringView b) {
        return t && t->CType == ctIdent && (SameText(t->Name, a) || SameText(t->Name, b));
    };
    // "top left" and "10px left" both put the first value on the vertical axis; "center top" keeps
    // the usual order, horizontal first.
    const bool verticalFirst = isWord(&First, u"top", u"bottom") || isWord(Second, u"left", u"right");
    TMeasure& first = verticalFirst ? PositionY : PositionX;
    TMeasure& second = verticalFirst ? PositionX : PositionY;
    DecodeToken(first, First);
    if (Second) {
        DecodeToken(second, *Second);
    } else {
        static const TCSSToken center = [] {
            TCSSToken t;
            t.CType = ctIdent;
            t.Name = QStringLiteral("center");
            return t;
        }();
        DecodeToken(second, center);
    }
}

// A colour is taken only when one was read: a word that is no colour reads as 0 and
// leaves the colour as it was. The shorthand first resets the colour, image, repeat and
// position, so that what it leaves out does not show through from earlier declarations.
void TElementBackground::Parse(TCSSTokenSequence& TS, bool Shorthand)
{
    if (!TS.T)
        return;
    // Vendor-prefixed values (a "-webkit-" gradient) are passed over as a whole.
    if ((TS.T->CType == ctIdent || TS.T->CType == ctFunction) && TS.T->Name.startsWith(u'-'))
        return;
    // Reached only past the prefix check, so a vendor-prefixed value leaves the earlier gradient,
    // colour and position in place.
    Gradient.Colors.clear();
    if (Shorthand) {
        Color = clNone;
        Image.clear();
        BgRepeat = brRepeat;
        PositionX.SetMeasureAuto(true);
        PositionY.SetMeasureAuto(true);
    }
    auto readColor = [&] {
        uint32_t c = 0;
        if (TS.ReadColor(c) && c != 0)
            Color = c;
    };
    // Remembered rather than decoded at once, because the second value can show that the first one
    // is vertical.
    const TCSSToken* position[2] = {nullptr, nullptr};
    bool afterSlash = false; // a background-size follows "/" and is no position
    for (; TS.T; TS.Next()) {
        const TCSSToken& t = *TS.T;
        if (Shorthand && IsPositionValue(t)) {
            if (!afterSlash && !position[1])
                position[position[0] ? 1 : 0] = &t;
            // Leaves afterSlash as it is, so both size values are passed over: "10px 20px / 50%
            // 60%" takes 10px and 20px as the position. A third position value is dropped too.
            continue;
        }
        afterSlash = t.CType == ctDelimiter && t.Name == u"/";
        switch (t.CType) {
        case ctIdent:
            if (KeywordToEnum("br", t.Name, BackgroundRepeatInfo, BgRepeat)
                || KeywordToEnum("bo", t.Name, BackgroundOriginInfo, Origin)
                || KeywordToEnum("ba", t.Name, BackgroundAttachmentInfo, Attachment)
                || t.Name == u"center")
                break;
            readColor();
            break;
        case ctHash:
            readColor();
            break;
        case ctURI:
            Image = t.Name;
            break;
        case ctFunction:
            if (SameText(t.Name, u"linear-gradient")) {
                Gradient.Decode(TS, Style);
            } else if (SameText(t.Name, u"blur")) {
                // Two steps lead over "(" to the argument.
                if (TS.Next(2)
                    && (TS.T->CType == ctNumber || TS.T->CType == ctDimension
                        || TS.T->CType == ctPercentage))
                    Blur = TS.T->AsFloat;
                // For "blur()" the current token is the closing ")" already; searching on would
                // swallow what follows.
                if (TS.T && TS.T->CType != ctClosePar)
                    SkipFunction(TS);
            } else if (t.Name.startsWith(u"rgb", Qt::CaseInsensitive)
                       || t.Name.startsWith(u"hsl", Qt::CaseInsensitive)) {
                readColor();
            } else {
                SkipFunction(TS);
            }
            break;
        default:
            break;
        }
        // Decoding a function can use up the sequence.
        if (!TS.T)
            break;
    }
    if (position[0])
        SetPosition(*position[0], position[1]);
}

void TElementBackground::Assign(const TElementBackground& B)
{
    Color = B.Color;
    Image = B.Image;
    Gradient = B.Gradient;
    // The stops came with B's style; their positions have to convert in this one.
    for (TGradientStop& stop : Gradient.Colors)
        stop.Pos.Style = Style;
    BgRepeat = B.BgRepeat;
    Origin = B.Origin;
    Attachment = B.Attachment;
    BackgroundSize = B.BackgroundSize;
    SizeX.AssignValue(B.SizeX);
    SizeY.AssignValue(B.SizeY);
    PositionX.AssignValue(B.PositionX);
    PositionY.AssignValue(B.PositionY);
    Blur = B.Blur;
}

bool TElementBackground::Present() const
{
    // A colour of zero alpha, such as 0x00FFFFFF, does not count as visible.
    return (Color != clNone && (Color >> 24) != 0) || !Gradient.Colors.empty() || !Image.isEmpty();
}

TGPSolidBrush* TElementBackground::CreateColorBrush(float Opacity, TSurface* Surface) const
{
    return Surface ? Surface->GetBrush(ColorWithOpacity(Color, Opacity)) : nullptr;
}
