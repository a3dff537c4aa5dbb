/*
 * Stores the CSS values of an element and supplies the context in which its lengths convert to
 * pixels. Rarely used values sit in records made on first write by the Need methods and
 * GetBackground. Equal boxes, borders and plain-colour backgrounds can be shared between styles;
 * those same methods replace a shared record by an own copy before it is written. Shared records
 * hold pixels for zoom 1, so BindMeasures and ResetMeasures give them up at another zoom. Assign,
 * inherit and the base methods build on this for the cascade.
 */
#include "html/engine/style/element_style.h"

#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/markup/graphics/surface.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace {

int32_t InnerWidthOf(const TElement* E)
{
    return E ? E->InnerWidth : 0;
}

int32_t InnerHeightOf(const TElement* E)
{
    return E ? E->InnerHeight : 0;
}

// The styles of the element's children that are their own (text runs share this one).
template <class F>
void ForEachChildStyle(const TElementStyle* S, F f)
{
    // A style without an element has no children to visit. Only direct children are passed to f;
    // SetZoom and SetOpacity reach the deeper ones by calling themselves on each child.
    const TElement* E = S->Element();
    for (int32_t i = 0; E && i < E->Count(); ++i) {
        TElementStyle* child = E->Element(i)->Style();
        if (child && child != S)
            f(child);
    }
}

} // namespace

const QString& TStyleFontName::Empty()
{
    // Static because a reference is returned: it has to outlive the call.
    static const QString empty;
    return empty;
}

TStyleFontName& TStyleFontName::operator=(const QString& Name)
{
    // An empty name is kept as no data at all, so a style that names no font holds just a null
    // pointer.
    if (Name.isEmpty()) {
        fData.reset();
        return *this;
    }
    if (fData && fData->Name == Name)
        return *this;
    // The names this thread gave last: a rule that names a family for many elements
    // gives them one object between them.
    thread_local QExplicitlySharedDataPointer<TData> recent[4];
    // The place to overwrite next, going round 0, 1, 2, 3, 0. A fifth new name drops the first one
    // from the table only; styles that hold it keep it alive through its reference count.
    thread_local size_t next = 0;
    for (const QExplicitlySharedDataPointer<TData>& r : recent)
        if (r && r->Name == Name) {
            fData = r;
            return *this;
        }
    // The current object may be held by other styles, so it is not renamed; a new name gets a new
    // object.
    fData = new TData;
    fData->Name = Name;
    recent[next] = fData;
    next = (next + 1) % std::size(recent);
    return *this;
}

TElementStyle::TElementStyle()
{
    for (TMeasure* m : {&Width, &Height})
        m->SetMeasureAuto(true);
    // Only the four lengths stored in the style itself exist at this point. Those in the box and
    // the rare records are bound by InitBox and InitLengths when the records are made.
    ForEachOwnLength([this](TMeasure& m) { m.Style = this; });
    SetPercentBases();
}

TElementStyle::~TElementStyle() = default;

std::unique_ptr<TElementStyle> TElementStyle::NewStyle() const
{
    return std::make_unique<TElementStyle>();
}

namespace {

// The rare lengths at their initial values, bound to Style with their percentage bases:
// horizontal lengths are shares of the container's inner width, vertical ones of its
// inner height; the offsets of absolute and fixed boxes count from the positioned
// ancestor instead (looked up with the position at conversion).
constexpr void InitLengths(TElementStyle::TRareLengths& L, TElementStyle* Style)
{
    for (TMeasure* m : {&L.Left, &L.Top, &L.Right, &L.Bottom, &L.MinHeight, &L.MaxHeight, &L.MinWidth,
                        &L.MaxWidth, &L.BorderSpacingX, &L.BorderSpacingY})
        m->Style = Style;
    for (TMeasure* m : {&L.Left, &L.Top, &L.Right, &L.Bottom, &L.MinHeight, &L.MaxHeight, &L.MinWidth,
                        &L.MaxWidth})
        m->Flags.Include(mfAuto);
    for (TMeasure* m : {&L.MinWidth, &L.MaxWidth})
        m->Parent = mbContainerWidth;
    for (TMeasure* m : {&L.MinHeight, &L.MaxHeight})
        m->Parent = mbContainerHeight;
    L.Left.Parent = mbOffsetWidth;
    L.Right.Parent = mbOffsetWidth;
    L.Top.Parent = mbOffsetHeight;
    L.Bottom.Parent = mbOffsetHeight;
}

constexpr TElementStyle::TRareLengths MakeInitialLengths()
{
    TElementStyle::TRareLengths L;
    InitLengths(L, nullptr);
    // The border spacing, the only ones that are not auto, hold their pixels (0) from
    // the start: converting them writes nothing.
    L.BorderSpacingX.xPixels = 0;
    L.BorderSpacingY.xPixels = 0;
    return L;
}

} // namespace

// Built at compile time, so it can be read at any moment of start-up. Styles without a record of
// their own read these values, which is why nothing may write to them.
constinit const TElementStyle::TRareLengths TElementStyle::fInitialLengths = MakeInitialLengths();

namespace {

// Margins and paddings bound to Style: horizontal sides are shares of the container's
// inner width, vertical ones of its inner height.
constexpr void InitBox(TElementStyle::TBoxLengths& B, TElementStyle* Style)
{
    // Sides 1 and 3 are the horizontal ones, 0 and 2 the vertical ones.
    for (std::array<TMeasure, 4>* sides : {&B.Margin, &B.Padding})
        for (size_t i = 0; i < 4; ++i) {
            (*sides)[i].Style = Style;
            (*sides)[i].Parent = i % 2 ? mbContainerWidth : mbContainerHeight;
        }
}

constexpr TElementStyle::TBoxLengths MakeInitialBox()
{
    TElementStyle::TBoxLengths B;
    InitBox(B, nullptr);
    // They hold their pixels (0) from the start: converting them writes nothing.
    for (std::array<TMeasure, 4>* sides : {&B.Margin, &B.Padding})
        for (TMeasure& m : *sides)
            m.xPixels = 0;
    return B;
}

bool InPixels(const TMeasure& M)
{
    // Such a length depends on no font size and no container, which is what makes it fit for
    // sharing. An auto length passes whatever its unit.
    return M.GetMeasureAuto() || M.fMUnit == muPX;
}

bool SameValue(const TMeasure& a, const TMeasure& b)
{
    // What AssignValue copies.
    return a.fValue == b.fValue && a.fMUnit == b.fMUnit && a.Flags == b.Flags;
}

bool SameSides(const TElementStyle::TBoxLengths& A, const TElementStyle::TBoxLengths& B)
{
    for (size_t i = 0; i < 4; ++i)
        if (!SameValue(A.Margin[i], B.Margin[i]) || !SameValue(A.Padding[i], B.Padding[i]))
            return false;
    return true;
}

// A hash of a length's value and unit (equal lengths hash alike; their flags are left
// to the comparison).
size_t ValueHash(size_t H, const TMeasure& M)
{
    uint32_t bits;
    static_assert(sizeof(bits) == sizeof(M.fValue));
    std::memcpy(&bits, &M.fValue, sizeof(bits));
    // The unit goes above the 32 bits of the value, so that 1px and 1em differ. The multiplication
    // then carries the low bits upwards, into the half from which ShareAmongRecent takes the place
    // in the table.
    const size_t v = bits ^ (size_t(M.fMUnit) << 32);
    return (H ^ v) * 0x9E3779B97F4A7C15ull;
}

// Replaces Own by an equal record among Recent, the records offered last, filed by
// Hash, a hash of their values: Own is compared with the two records in its places
// only, so that the table can be large. Else Own is offered in an empty one of the two
// (or in the first, the record there moving to the second), made to belong to no style
// by Detach unless it is shared already.
template <class T, class Same, class Detach>
void ShareAmongRecent(TSharedRecord<T>& Own, std::span<TSharedRecord<T>> Recent, size_t Hash, bool Shared, Same same,
                      Detach detach)
{
    // Recent must not be empty, since its size is a divisor; the callers return before that. With
    // 8 places, an upper half of 10 looks at places 2 and 3, and one of 7 at places 7 and 0.
    const size_t n = Recent.size();
    TSharedRecord<T>& first = Recent[(Hash >> 32) % n];
    TSharedRecord<T>& second = Recent[((Hash >> 32) + 1) % n];
    for (const TSharedRecord<T>* candidate : {&first, &second})
        if (*candidate == Own || (*candidate && same(**candidate, *Own))) {
            // Own's former record is released here and goes away if no other style or table holds
            // it.
            Own = *candidate;
            return;
        }
    if (!Shared)
        detach(*Own);
    if (!first) {
        first = Own;
    } else if (!second) {
        second = Own;
    } else {
        // The record that falls out of the second place lives on in the styles that hold it; it is
        // just no longer offered to others.
        second = std::move(first);
        first = Own;
    }
}

} // namespace

constinit const TElementStyle::TBoxLengths TElementStyle::fInitialBox = MakeInitialBox();

// Gives a box that this style may write to: a new one at initial values, a private copy of a
// shared one, or the one it owns already. Writing to fBox without this call could change the
// margins of other styles.
TElementStyle::TBoxLengths& TElementStyle::NeedBox()
{
    if (!fBox) {
        fBox = TSharedRecord<TBoxLengths>::Make();
        InitBox(*fBox, this);
    } else if (BoxShared()) {
        auto own = TSharedRecord<TBoxLengths>::Make(*fBox);
        for (std::array<TMeasure, 4>* sides : {&own->Margin, &own->Padding})
            for (TMeasure& m : *sides) {
                m.Style = this;
                // The cached pixels came from the shared record and hold for zoom 1 only; this
                // style may have another zoom.
                m.Reset();
            }
        fBox = std::move(own);
    }
    return *fBox;
}

// A shared record's lengths belong to no style: in pixels, they convert to the same
// pixels at zoom 1 in every style, and their cached pixels never change.
void TElementStyle::ShareBox(std::span<TSharedRecord<TBoxLengths>> Recent)
{
    // Without a table there is nobody to share with, and a style without a box reads the initial
    // one anyway.
    if (!fBox || Recent.empty())
        return;
    const bool inPixels = std::all_of(fBox->Margin.begin(), fBox->Margin.end(), InPixels)
                          && std::all_of(fBox->Padding.begin(), fBox->Padding.end(), InPixels);
    if (Zoom != 1 || !inPixels) {
        // The style may have taken over a shared record and been zoomed or changed since. It no
        // longer fits the conditions for sharing, so it takes its own copy.
        if (BoxShared())
            NeedBox();
        return;
    }
    size_t hash = 0;
    for (size_t i = 0; i < 4; ++i)
        hash = ValueHash(ValueHash(hash, fBox->Margin[i]), fBox->Padding[i]);
    ShareAmongRecent(fBox, Recent, hash, BoxShared(), SameSides, [](TBoxLengths& box) {
        for (std::array<TMeasure, 4>* sides : {&box.Margin, &box.Padding})
            for (TMeasure& m : *sides) {
                m.Style = nullptr;
                m.Reset();
                // Converted at once, after the style is taken away, so that later reads find the
                // pixels cached and do not write to a record in use by several styles.
                m.MeasureToPixels();
            }
    });
}

TElementStyle::TRareLengths& TElementStyle::NeedLengths()
{
    if (!fLengths) {
        fLengths = std::make_unique<TRareLengths>();
        InitLengths(*fLengths, this);
    }
    return *fLengths;
}

void TElementStyle::AssignRightBottom(const TElementStyle& s)
{
    // With no record on either side both hold the initial values. If only this style has one, the
    // copy below brings its two lengths back to the initial values.
    if (!s.fLengths && !fLengths)
        return;
    TRareLengths& L = NeedLengths();
    L.Right.AssignValue(s.Right());
    L.Bottom.AssignValue(s.Bottom());
}

// Visits the lengths this style may change. A shared box is left out, because other styles read
// the same measures; borders, backgrounds and the values in fRare are handled by the callers.
template <class F>
void TElementStyle::ForEachOwnLength(F f)
{
    for (TMeasure* m : {&FontSize, &Width, &Height, &LineHeight})
        f(*m);
    if (fBox && !BoxShared())
        for (std::array<TMeasure, 4>* sides : {&fBox->Margin, &fBox->Padding})
            for (TMeasure& m : *sides)
                f(m);
    if (TRareLengths* L = fLengths.get())
        for (TMeasure* m : {&L->Left, &L->Top, &L->Right, &L->Bottom, &L->MinHeight, &L->MaxHeight,
                            &L->MinWidth, &L->MaxWidth, &L->BorderSpacingX, &L->BorderSpacingY})
            f(*m);
}

// The order is fixed: SameStyle compares two of these arrays place by place. Initial values stand
// in for a missing record, so a style without a box equals one whose margins and paddings are all
// 0.
std::array<const TMeasure*, TElementStyle::LayoutMeasureCount> TElementStyle::LayoutMeasures() const
{
    const TRareLengths& L = Lengths();
    const TBoxLengths& B = fBox ? *fBox : fInitialBox;
    return {&B.Margin[0],  &B.Margin[1],  &B.Margin[2],     &B.Margin[3],      &B.Padding[0], &B.Padding[1],
            &B.Padding[2], &B.Padding[3], &FontSize,        &L.Left,           &L.Top,        &L.Right,
            &L.Bottom,     &Width,        &Height,          &L.MinHeight,      &L.MaxHeight,  &L.MinWidth,
            &L.MaxWidth,   &LineHeight,   &L.BorderSpacingX, &L.BorderSpacingY};
}

// The width is a share of the container's inner width, the height of its inner height
// (the margins, paddings and rare lengths take theirs in InitBox and InitLengths). The
// font size is a share of the parent's, the line height of the element's own font size.
void TElementStyle::SetPercentBases()
{
    Width.SetBase(mbContainerWidth);
    Height.SetBase(mbContainerHeight);
    FontSize.SetBase(mbParentFontSize);
    LineHeight.SetBase(mbOwnFontSize);
}

void TElementStyle::ApplyDeclaration(const TCSSValue& Value)
{
    // A declaration without tokens is ignored, and the value set earlier stays.
    if (Value.Value.empty())
        return;
    // The sequence caches colours in the tokens it reads; the declaration is not
    // otherwise changed.
    TCSSTokenSequence TS(const_cast<TCSSTokens*>(&Value.Value));
    SetProperty(Value.Prop, TS);
}

void TElementStyle::SetElement(TElement* Value)
{
    fElement = Value;
}

// Makes the lengths belong to this style again and drops their cached pixels, as is needed after
// values or whole records came from another style. Zoom has to be set before the call, because it
// decides whether shared records can stay.
void TElementStyle::BindMeasures()
{
    ForEachOwnLength([this](TMeasure& m) {
        m.Style = this;
        m.Reset();
    });
    if (fRare) {
        if (fRare->Transform)
            fRare->Transform->BindTo(this);
        if (fRare->BoxShadow)
            fRare->BoxShadow->BindTo(this);
        if (fRare->TextShadow)
            fRare->TextShadow->BindTo(this);
    }
    // A shared border belongs to no style and must not be bound; at another zoom NeedBorder makes
    // a bound copy instead.
    if (BorderShared()) {
        if (Zoom != 1)
            NeedBorder();
    } else if (fBorder) {
        fBorder->BindTo(this);
    }
    if (BoxShared() && Zoom != 1)
        NeedBox();
    if (BackgroundShared()) {
        // The same conditions as in ShareBackground: a style with transitions keeps a background
        // of its own, even at zoom 1.
        if (Zoom != 1 || Transitions())
            GetBackground();
    } else if (fBackground) {
        for (TMeasure* m : {&fBackground->SizeX, &fBackground->SizeY, &fBackground->PositionX,
                            &fBackground->PositionY}) {
            m->Style = this;
            m->Reset();
        }
    }
}

namespace {

// A shadow record copied as written (lengths keep their units), without the
// painter's cache.
void CopyShadow(TElementShadow& to, const TElementShadow& from)
{
    to.HOffset.AssignValue(from.HOffset);
    to.VOffset.AssignValue(from.VOffset);
    to.Blur.AssignValue(from.Blur);
    to.Color = from.Color;
    to.Opacity = from.Opacity;
    // The bitmap was made for the former values.
    to.ShadowCache.reset();
}

} // namespace

void TElementStyle::Assign(const TElementStyle& s)
{
    if (s.BoxShared()) {
        fBox = s.fBox; // zoom 1, taken over below
    } else if (s.fBox || fBox) {
        // NeedBox first separates a box this style shares, so its other holders keep their values.
        // It is also called when only this style has a box, whose sides then go back to the
        // initial ones.
        TBoxLengths& B = NeedBox();
        for (size_t i = 0; i < 4; ++i) {
            B.Margin[i].AssignValue(s.Margin()[i]);
            B.Padding[i].AssignValue(s.Padding()[i]);
        }
    }
    if (s.BorderShared())
        fBorder = s.fBorder; // zoom 1, taken over below
    else if (s.fBorder)
        NeedBorder()->Assign(*s.fBorder);
    else
        fBorder.reset();
    if (s.BackgroundShared())
        fBackground = s.fBackground; // zoom 1, no transitions: taken over below
    else if (s.fBackground)
        GetBackground()->Assign(*s.fBackground);
    else
        fBackground.reset();
    // The sides were copied whole above; setting the colour through SetBorderColor
    // would paint over sides that were coloured one by one.
    fBorderColor = s.fBorderColor;
    fDisplay = s.fDisplay;
    Width.AssignValue(s.Width);
    Height.AssignValue(s.Height);
    if (s.fLengths || fLengths) {
        TRareLengths& L = NeedLengths();
        const TRareLengths& from = s.Lengths();
        // Right and Bottom are not in this list; AssignRightBottom copies them where they are
        // wanted.
        for (auto [to, value] : {std::pair{&L.MinHeight, &from.MinHeight}, {&L.MaxHeight, &from.MaxHeight},
                                 {&L.MinWidth, &from.MinWidth}, {&L.MaxWidth, &from.MaxWidth},
                                 {&L.Left, &from.Left}, {&L.Top, &from.Top},
                                 {&L.BorderSpacingX, &from.BorderSpacingX},
                                 {&L.BorderSpacingY, &from.BorderSpacingY}})
            to->AssignValue(*value);
    }
    Float = s.Float;
    if (s.BoxShadow()) {
        CopyShadow(*NeedBoxShadow(), *s.BoxShadow());
    } else if (BoxShadow()) {
        BoxShadow()->Opacity = 0;
    }
    fPosition = s.fPosition;
    ZIndex = s.ZIndex;
    OverflowX = s.OverflowX;
    OverflowY = s.OverflowY;
    HAlign = s.HAlign;
    VAlign = s.VAlign;
    fTextColor = s.fTextColor;
    TextStyle = s.TextStyle;
    FontName = s.FontName;
    FontSize.AssignValue(s.FontSize);
    fOpacity = s.fOpacity;
    Zoom = s.Zoom;
    WhiteSpace = s.WhiteSpace;
    if (s.TextShadow())
        CopyShadow(*NeedTextShadow(), *s.TextShadow());
    ListStyleType = s.ListStyleType;
    LineHeight.AssignValue(s.LineHeight);
    Resize = s.Resize;
    BorderCollapse = s.BorderCollapse;
    if (s.Transform())
        NeedTransform()->Assign(*s.Transform());
    else if (fRare)
        fRare->Transform.reset();
    // If only this style has rare values, s.BoxReflect() gives the empty reflection, and assigning
    // it clears the one held here. With none on both sides no record is made.
    if (s.fRare || fRare)
        NeedBoxReflect().Assign(s.BoxReflect());
    Direction = s.Direction;
    PageBreakBefore = s.PageBreakBefore;
    PageBreakAfter = s.PageBreakAfter;
    PageBreakInside = s.PageBreakInside;
    // Computed at the end because the conversion depends on the font size and the zoom, both
    // copied above.
    IntFontSize = FontSize.MeasureToPixels();
}

// A font size relative to the parent's (%, em, ex) is inherited as the pixels it
// stands for, so that a child's "1.2em" does not compound with the parent's.
void TElementStyle::inherit(const TElementStyle& s)
{
    HAlign = s.HAlign;
    VAlign = s.VAlign;
    fTextColor = s.fTextColor;
    TextStyle = s.TextStyle;
    FontName = s.FontName;
    const TMeasureUnit u = s.FontSize.fMUnit;
    if (u == muPercent || u == muEM || u == muEX) {
        // Say the parent's 1.5em stands for 30px, from 20px above it. The child gets 30px; copying
        // 1.5em would make it 45px. AssignValue comes first for the flags, then unit and number
        // are replaced.
        FontSize.AssignValue(s.FontSize);
        FontSize.SetMeasureUnit(muPX);
        FontSize.SetMeasureValue(static_cast<float>(PixelsOf(s.FontSizeCss())));
    } else {
        FontSize.AssignValue(s.FontSize);
    }
    ZIndex = s.ZIndex;
    fOpacity = s.fOpacity;
    // A parent at zoom 1 does not undo a zoom this style already has.
    if (s.Zoom != 1.0f)
        Zoom = s.Zoom;
    WhiteSpace = s.WhiteSpace;
    if (s.TextShadow())
        NeedTextShadow()->Assign(*s.TextShadow());
    ListStyleType = s.ListStyleType;
    LineHeight.AssignValue(s.LineHeight);
    // Comes after the font size, the zoom and the shadow are in place: it drops pixels cached for
    // the former values and separates shared records if the zoom is not 1. The conversion on the
    // next line relies on it.
    BindMeasures();
    IntFontSize = FontSize.MeasureToPixels();
    Direction = s.Direction;
    BorderCollapse = s.BorderCollapse;
}

// Answers for one half of the style at a time: with LayoutPart set, for values that bear on size
// and placement, otherwise for colours, background and box shadow. Comparing both halves takes two
// calls.
bool TElementStyle::SameStyle(const TElementStyle& Other, bool LayoutPart) const
{
    if (LayoutPart) {
        const auto mine = LayoutMeasures();
        const auto theirs = Other.LayoutMeasures();
        for (size_t i = 0; i < mine.size(); ++i)
            if (mine[i]->fValue != theirs[i]->fValue)
                return false;
        return BorderCollapse == Other.BorderCollapse && HAlign == Other.HAlign
               && VAlign == Other.VAlign && fDisplay == Other.fDisplay && Float == Other.Float
               && fPosition == Other.fPosition && ZIndex == Other.ZIndex && Clear == Other.Clear
               && TextStyle == Other.TextStyle && OverflowX == Other.OverflowX
               && OverflowY == Other.OverflowY && Zoom == Other.Zoom
               && StyleCounter == Other.StyleCounter && ListStyleType == Other.ListStyleType
               && WhiteSpace == Other.WhiteSpace;
    }
    if (ElementCursor != Other.ElementCursor || fTextColor != Other.fTextColor
        || fBorderColor != Other.fBorderColor || fOpacity != Other.fOpacity)
        return false;
    if (fBackground || Other.fBackground) {
        // Stands in for a missing background, so that having none equals having one that was
        // created but never given a colour, image or gradient.
        static const TElementBackground none;
        const TElementBackground& a = fBackground ? *fBackground : none;
        const TElementBackground& b = Other.fBackground ? *Other.fBackground : none;
        if (!(a.Gradient == b.Gradient) || a.Image != b.Image || a.Color != b.Color)
            return false;
    }
    if (BoxShadow() || Other.BoxShadow()) {
        if (!BoxShadow() || !Other.BoxShadow() || !BoxShadow()->Same(*Other.BoxShadow()))
            return false;
    }
    return true;
}

void TElementStyle::SaveBase(const TSharedRecord<TElementStyle>& Candidate)
{
    // The first base saved is kept, so later calls cannot replace it with values changed in the
    // meantime.
    if (fBase)
        return;
    if (Candidate && SameBaseValues(*Candidate)) {
        // Taking an equal candidate saves a whole style; Base makes a private copy as soon as
        // someone asks for write access.
        fBase = Candidate;
        return;
    }
    fBase = TSharedRecord<TElementStyle>(NewStyle());
    fBase->Assign(*this);
}

TElementStyle* TElementStyle::Base()
{
    // The caller may write through the pointer, which must not reach the other holders of the
    // base. Without a saved base the result is null.
    if (fBase && fBase.use_count() > 1) {
        // Besides what Assign copies, the values the cascade takes from a base.
        TSharedRecord<TElementStyle> own(NewStyle());
        own->Assign(*fBase);
        own->AssignRightBottom(*fBase);
        own->Clear = fBase->Clear;
        own->ElementCursor = fBase->ElementCursor;
        own->Draggable = fBase->Draggable;
        own->SetRunningBlock(fBase->RunningBlock());
        fBase = std::move(own);
    }
    return fBase.get();
}

// Tells whether Other can serve as this style's base in place of a fresh copy. It has to cover
// what Assign copies: a field added there but not here would let styles that differ in it share
// one base. A false answer only costs SaveBase an extra copy, so styles with records that are
// laborious to compare are simply refused.
bool TElementStyle::SameBaseValues(const TElementStyle& Other) const
{
    const TElementStyle& o = Other;
    // Records are compared by being absent on both sides.
    auto plain = [](const TElementStyle& s) {
        return !s.fBorder && !s.fBackground && !s.BoxShadow() && !s.TextShadow() && !s.Transform() &&
               s.BoxReflect().Position == brNone && s.BoxReflect().Gradient.Colors.empty();
    };
    // A derived style's Assign copies values of its own, which this does not compare.
    if (typeid(*this) != typeid(TElementStyle) || typeid(o) != typeid(TElementStyle) || !plain(*this) || !plain(o))
        return false;
    if (!SameSides(fBox ? *fBox : fInitialBox, o.fBox ? *o.fBox : fInitialBox))
        return false;
    const TRareLengths &L = Lengths(), &oL = o.Lengths();
    for (auto [a, b] : {std::pair{&Width, &o.Width}, {&Height, &o.Height}, {&L.MinHeight, &oL.MinHeight},
                        {&L.MaxHeight, &oL.MaxHeight}, {&L.MinWidth, &oL.MinWidth}, {&L.MaxWidth, &oL.MaxWidth},
                        {&L.Left, &oL.Left}, {&L.Top, &oL.Top}, {&FontSize, &o.FontSize}, {&LineHeight, &o.LineHeight},
                        {&L.BorderSpacingX, &oL.BorderSpacingX}, {&L.BorderSpacingY, &oL.BorderSpacingY},
                        {&BoxReflect().Offset, &o.BoxReflect().Offset}})
        if (!SameValue(*a, *b))
            return false;
    return fBorderColor == o.fBorderColor && fDisplay == o.fDisplay && Float == o.Float &&
           fPosition == o.fPosition && ZIndex == o.ZIndex && OverflowX == o.OverflowX &&
           OverflowY == o.OverflowY && HAlign == o.HAlign && VAlign == o.VAlign && fTextColor == o.fTextColor &&
           TextStyle == o.TextStyle && fOpacity == o.fOpacity && Zoom == o.Zoom && WhiteSpace == o.WhiteSpace &&
           ListStyleType == o.ListStyleType && Resize == o.Resize && BorderCollapse == o.BorderCollapse &&
           BoxReflect().Gradient.Start == o.BoxReflect().Gradient.Start && Direction == o.Direction &&
           PageBreakBefore == o.PageBreakBefore && PageBreakAfter == o.PageBreakAfter &&
           PageBreakInside == o.PageBreakInside && FontName == o.FontName;
}

void TElementStyle::SaveOld()
{
    if (!Old)
        Old = NewStyle();
    // Old is made once and overwritten by later calls, so it holds the values of the latest one.
    Old->Assign(*this);
}

// Gives a background that this style may write to, making one if there is none. Code that only
// wants to look should test fBackground first, as BackgroundPresent does, or it leaves an empty
// record behind.
TElementBackground* TElementStyle::GetBackground()
{
    if (!fBackground) {
        fBackground = TSharedRecord<TElementBackground>::Make();
        TElementBackground& b = *fBackground;
        b.Style = this;
        for (TMeasure* m : {&b.SizeX, &b.SizeY, &b.PositionX, &b.PositionY}) {
            m->Style = this;
            m->SetMeasureAuto(true);
        }
        b.SizeX.SetBase(mbContainerWidth);
        b.PositionX.SetBase(mbContainerWidth);
        b.SizeY.SetBase(mbContainerHeight);
        b.PositionY.SetBase(mbContainerHeight);
    } else if (BackgroundShared()) {
        // The copy still has the state of a shared record: it belongs to no style, and its lengths
        // may hold pixels cached for zoom 1.
        auto own = TSharedRecord<TElementBackground>::Make(*fBackground);
        own->Style = this;
        for (TMeasure* m : {&own->SizeX, &own->SizeY, &own->PositionX, &own->PositionY}) {
            m->Style = this;
            m->Reset();
        }
        // The copy starts without a resolved image.
        own->HI = nullptr;
        fBackground = std::move(own);
    }
    return fBackground.get();
}

namespace {

// A background that paints the same in every style at zoom 1: a colour alone.
bool PlainColor(const TElementBackground& B)
{
    return B.Image.isEmpty() && B.Gradient.Colors.empty() && B.Blur == 0 && B.SizeX.GetMeasureAuto()
           && B.SizeY.GetMeasureAuto() && B.PositionX.GetMeasureAuto() && B.PositionY.GetMeasureAuto();
}

bool SameColorBackground(const TElementBackground& A, const TElementBackground& B)
{
    // Image, gradient, blur and lengths are not compared one by one; PlainColor on both sides
    // makes sure that there are none.
    return A.Color == B.Color && A.BgRepeat == B.BgRepeat && A.Origin == B.Origin && A.Attachment == B.Attachment
           && A.BackgroundSize == B.BackgroundSize && PlainColor(A) && PlainColor(B);
}

} // namespace

// A shared background belongs to no style: it holds no length, image or gradient that
// would convert or load differently from style to style.
void TElementStyle::ShareBackground(std::span<TSharedRecord<TElementBackground>> Recent)
{
    if (!fBackground || Recent.empty())
        return;
    // The conditions can stop holding after a record was taken over, for instance when transitions
    // are declared later; the style then leaves the shared record.
    if (Zoom != 1 || Transitions() || !PlainColor(*fBackground)) {
        if (BackgroundShared())
            GetBackground();
        return;
    }
    // Only colour and repeat enter the hash. Backgrounds that differ in another field fall in the
    // same places and are told apart by SameColorBackground.
    const size_t hash = (fBackground->Color ^ (size_t(fBackground->BgRepeat) << 32)) * 0x9E3779B97F4A7C15ull;
    ShareAmongRecent(fBackground, Recent, hash, BackgroundShared(), SameColorBackground,
                     [](TElementBackground& b) {
                         b.Style = nullptr;
                         for (TMeasure* m : {&b.SizeX, &b.SizeY, &b.PositionX, &b.PositionY})
                             m->Style = nullptr;
                     });
}

// A side that gets a line but never a colour is painted in the text colour.
THtBorder* TElementStyle::NeedBorder()
{
    if (!fBorder) {
        fBorder = TSharedRecord<THtBorder>::Make();
        for (THtBorderStyle& side : fBorder->B)
            side.Color = clCurrentColor;
        fBorder->BindTo(this);
    } else if (fBorder->Detached()) {
        auto own = TSharedRecord<THtBorder>::Make(*fBorder);
        own->BindTo(this);
        for (const THtBorderStyle& side : own->B) {
            side.Width.Reset();
            side.Radius.Reset();
        }
        fBorder = std::move(own);
    }
    return fBorder.get();
}

// A shared border's lengths belong to no style: in pixels, they convert to the same
// pixels at zoom 1 in every style, and their cached pixels never change.
void TElementStyle::ShareBorder(std::span<TSharedRecord<THtBorder>> Recent)
{
    if (!fBorder || Recent.empty())
        return;
    // Lengths in other units would convert differently from style to style, so such a border stays
    // private, and a shared one is copied.
    if (Zoom != 1 || !fBorder->InPixels()) {
        if (fBorder->Detached())
            NeedBorder();
        return;
    }
    size_t hash = 0;
    for (const THtBorderStyle& side : fBorder->B)
        hash = ValueHash(ValueHash((hash ^ side.Color ^ (size_t(side.LineStyle) << 32)) * 0x9E3779B97F4A7C15ull, side.Width),
                         side.Radius);
    ShareAmongRecent(
        fBorder, Recent, hash, fBorder->Detached(),
        [](const THtBorder& a, const THtBorder& b) { return a.SameValues(b); },
        [](THtBorder& border) {
            // Unbinding comes first, so that the pixels cached below are those of no particular
            // style. Later reads then find them ready and write nothing.
            border.BindTo(nullptr);
            for (const THtBorderStyle& side : border.B) {
                side.Width.MeasureToPixels();
                side.Radius.MeasureToPixels();
            }
        });
}

namespace {

// The object in Slot, made and bound to Style on first use.
template <class T>
T* NeedBound(std::unique_ptr<T>& Slot, TElementStyle* Style)
{
    // Binding is done just once, when the object is made. T needs a default constructor and a
    // BindTo.
    if (!Slot) {
        Slot = std::make_unique<T>();
        Slot->BindTo(Style);
    }
    return Slot.get();
}

} // namespace

TElementShadow* TElementStyle::NeedBoxShadow()
{
    return NeedBound(NeedRare().BoxShadow, this);
}

TElementShadow* TElementStyle::NeedTextShadow()
{
    return NeedBound(NeedRare().TextShadow, this);
}

TTransform* TElementStyle::NeedTransform()
{
    return NeedBound(NeedRare().Transform, this);
}

std::unique_ptr<TTransform> TElementStyle::TakeTransform()
{
    // Leaves the style without a transform. The owner of the result can hand it back through
    // PutTransform; a style without rare values gives null and stays without them.
    return fRare ? std::move(fRare->Transform) : nullptr;
}

void TElementStyle::PutTransform(std::unique_ptr<TTransform> Value)
{
    // Null removes the transform, but does not create a record just to hold nothing. The object
    // keeps the style it was bound to; one taken from another style has to be bound again, as
    // BindMeasures does.
    if (fRare || Value)
        NeedRare().Transform = std::move(Value);
}

std::unique_ptr<TElementShadow> TElementStyle::TakeTextShadow()
{
    return fRare ? std::move(fRare->TextShadow) : nullptr;
}

void TElementStyle::PutTextShadow(std::unique_ptr<TElementShadow> Value)
{
    // Follows the same rule as PutTransform: no record is made for a null value, and the shadow is
    // not bound here.
    if (fRare || Value)
        NeedRare().TextShadow = std::move(Value);
}

TElementStyle::TRareValues& TElementStyle::NeedRare()
{
    if (!fRare) {
        fRare = std::make_unique<TRareValues>();
        // The reflection is a direct member and so needs its style at once. Shadows and transform
        // are pointers, bound by NeedBound when they are made.
        fRare->BoxReflect.Offset.Style = this;
    }
    return *fRare;
}

const TBoxReflect& TElementStyle::BoxReflect() const
{
    // Static because a reference is returned; all styles without rare values share it.
    static const TBoxReflect none;
    return fRare ? fRare->BoxReflect : none;
}

TBoxReflect& TElementStyle::NeedBoxReflect()
{
    return NeedRare().BoxReflect;
}

const QString& TElementStyle::RunningBlock() const
{
    static const QString none;
    return fRare ? fRare->RunningBlock : none;
}

void TElementStyle::SetRunningBlock(const QString& Value)
{
    // An empty name clears an existing value but makes no record for a style that has none.
    if (fRare || !Value.isEmpty())
        NeedRare().RunningBlock = Value;
}

const THtBorderStyle* TElementStyle::NoBorder()
{
    static const THtBorderStyle empty;
    return &empty;
}

// Finds the alignment to use: the style's own, else that of the nearest ancestor that sets one,
// else left. Ancestors without a style are passed over. The swap for right-to-left text comes last
// and follows this style's Direction, not the ancestor's, so with nothing set anywhere a cdRTL
// style gives thRightJustify.
THAlign TElementStyle::GetAlign() const
{
    THAlign result = HAlign;
    for (TElement* e = fElement ? fElement->Parent() : nullptr; result == thInherit && e; e = e->Parent()) {
        if (const TElementStyle* s = e->Style())
            result = s->HAlign;
    }
    if (result == thInherit)
        result = thLeftJustify;
    if (Direction == cdRTL) {
        if (result == thLeftJustify)
            result = thRightJustify;
        else if (result == thRightJustify)
            result = thLeftJustify;
    }
    return result;
}

bool TElementStyle::BackgroundPresent() const
{
    return fBackground && fBackground->Present();
}

bool TElementStyle::BorderPresent() const
{
    if (!fBorder)
        return false;
    const auto& B = fBorder->B;
    return std::any_of(B.begin(), B.end(), [](const THtBorderStyle& b) { return b.LineStyle != lsNone; })
           && std::any_of(B.begin(), B.end(), [](const THtBorderStyle& b) { return b.Width.fValue > 0; });
}

bool TElementStyle::BorderOneRadius(int32_t R) const
{
    // With no border there is no side that could differ, so the answer is true for any R.
    if (!fBorder)
        return true;
    return std::all_of(fBorder->B.begin(), fBorder->B.end(),
                       [R](const THtBorderStyle& b) { return b.Radius.MeasureToPixels() == R; });
}

int32_t TElementStyle::MaxBorderRadius() const
{
    int32_t result = 0;
    // The radii are compared in converted pixels, so sides given in different units can be ranked.
    // Without a border the result is 0.
    if (fBorder)
        for (const THtBorderStyle& b : fBorder->B)
            result = std::max(result, b.Radius.MeasureToPixels());
    return result;
}

bool TElementStyle::BorderOneStyle() const
{
    if (!fBorder)
        return true;
    // Comparing the other sides with the first is enough to know that they all agree.
    const THtBorderStyle& first = fBorder->B[0];
    return std::all_of(fBorder->B.begin() + 1, fBorder->B.end(), [&](const THtBorderStyle& b) {
        return b.Color == first.Color && b.LineStyle == first.LineStyle
               && b.Width.fValue == first.Width.fValue;
    });
}

bool TElementStyle::NoShadow() const
{
    return !BoxShadow() || BoxShadow()->NoShadow();
}

uint32_t TElementStyle::CurrentColor() const
{
    // The alpha is forced to opaque, so even black text stored as 0 gives 0xFF000000. The result
    // therefore cannot be mistaken for clCurrentColor, which is 0.
    return 0xFF000000 | (fTextColor & 0x00FFFFFF);
}

uint32_t TElementStyle::UsedColor(uint32_t Color) const
{
    // Only clCurrentColor is replaced; clNone passes through, so a side made invisible on purpose
    // stays so.
    return Color == clCurrentColor ? CurrentColor() : Color;
}

void TElementStyle::SetSolidBorder(int32_t AWidth, uint32_t AColor)
{
    // NeedBorder separates a shared border first, so the solid line appears on this style alone.
    for (THtBorderStyle& side : NeedBorder()->B) {
        side.LineStyle = lsSolid;
        side.Width.SetMeasurePixels(AWidth);
        side.Color = AColor;
    }
}

void TElementStyle::SetBorderColor(uint32_t AColor)
{
    fBorderColor = AColor;
    // These two values are remembered in fBorderColor but leave the sides as they are, and no
    // border is made for them. Any other colour overwrites all sides, including those coloured one
    // by one.
    if (AColor == 0 || AColor == clNone)
        return;
    for (THtBorderStyle& side : NeedBorder()->B)
        side.Color = AColor;
}

void TElementStyle::ResetMeasures()
{
    // Drops the cached pixels so that the next reads convert with the present zoom. A shared box
    // is skipped here and replaced below by a private copy if the zoom is not 1.
    ForEachOwnLength([](TMeasure& m) { m.Reset(); });
    if (BoxShared() && Zoom != 1)
        NeedBox();
    if (BackgroundShared() && Zoom != 1)
        GetBackground();
    if (BorderShared()) {
        if (Zoom != 1)
            NeedBorder();
    } else if (fBorder) {
        for (const THtBorderStyle& side : fBorder->B)
            side.Width.Reset();
    }
    // Has to follow the reset, or it would repeat the pixels cached before.
    IntFontSize = FontSize.MeasureToPixels();
}

void TElementStyle::SetZoom(float Value)
{
    // Set before ResetMeasures, which tests the zoom and converts the font size with it. The
    // children come last, because a font size relative to the parent's needs the parent's new
    // pixels.
    Zoom = Value;
    ResetMeasures();
    ForEachChildStyle(this, [Value](TElementStyle* child) { child->SetZoom(Value); });
}

void TElementStyle::SetOpacity(float Value)
{
    fOpacity = Value;
    // The children take the same value in place of their own; it is not multiplied down the tree.
    ForEachChildStyle(this, [Value](TElementStyle* child) { child->SetOpacity(Value); });
}

// --- The conversion context of the style's lengths ---

THtDocument* TElementStyle::Document() const
{
    // A style not yet attached to an element has no document. The methods below then fall back on
    // fixed answers, so its lengths can be converted all the same.
    return fElement ? fElement->Document() : nullptr;
}

TSurface* TElementStyle::Surface() const
{
    const THtDocument* doc = Document();
    return doc ? doc->Surface.get() : nullptr;
}

int32_t TElementStyle::DPI() const
{
    const TSurface* s = Surface();
    // 96 dots per inch is the CSS reference, at which one CSS pixel is one device pixel.
    return s ? s->DPI : 96;
}

const TElementStyle* TElementStyle::ParentStyle() const
{
    for (TElement* e = fElement ? fElement->Parent() : nullptr; e; e = e->Parent()) {
        const TElementStyle* s = e->Style();
        // Text runs share the style of the element around them, so an ancestor can carry this very
        // style. Returning it would make a relative font size depend on itself without end.
        if (s && s != this)
            return s;
    }
    return nullptr;
}

const TElementStyle* TElementStyle::RootStyle() const
{
    const THtDocument* doc = Document();
    const TElementStyle* s = doc ? doc->Style() : nullptr;
    // Falls back on this style, so callers need no test for null.
    return s ? s : this;
}

int32_t TElementStyle::ViewportWidth() const
{
    const THtDocument* doc = Document();
    return doc ? doc->DrawRect.Width() : 0;
}

int32_t TElementStyle::ViewportHeight() const
{
    const THtDocument* doc = Document();
    return doc ? doc->DrawRect.Height() : 0;
}

// Gives the number of pixels that 100% stands for. Missing elements count as 0, so a percentage of
// an unknown container is 0 rather than an error.
int32_t TElementStyle::MeasureBase(TMeasureBase Base) const
{
    switch (Base) {
    case mbNone:
    case mbValue:
        return 0;
    case mbContainerWidth:
        return InnerWidthOf(fElement ? fElement->Container : nullptr);
    case mbContainerHeight:
        return InnerHeightOf(fElement ? fElement->Container : nullptr);
    case mbPositionedWidth:
        return InnerWidthOf(fElement ? fElement->PositionedAncestor() : nullptr);
    case mbPositionedHeight:
        return InnerHeightOf(fElement ? fElement->PositionedAncestor() : nullptr);
    case mbOffsetWidth:
    case mbOffsetHeight: {
        // Decided at conversion and not when the offset is declared, as the position may be
        // declared later. With left at 50%, a container 300 wide gives 150; once the position is
        // absolute, a positioned ancestor 400 wide gives 200.
        const bool positioned = fPosition == epAbsolute || fPosition == epFixed;
        // The nested call asks for one of the plain bases above, so it goes one level deep and no
        // further.
        if (Base == mbOffsetWidth)
            return MeasureBase(positioned ? mbPositionedWidth : mbContainerWidth);
        return MeasureBase(positioned ? mbPositionedHeight : mbContainerHeight);
    }
    case mbOwnWidth:
        return InnerWidthOf(fElement);
    case mbOwnHeight:
        return InnerHeightOf(fElement);
    case mbParentFontSize: {
        const TElementStyle* p = ParentStyle();
        // At the top of the tree the initial font size takes the place of a parent's, scaled by
        // this style's own zoom.
        return p ? p->FontSize.MeasureToPixels() : PixelsOf(InitialFontSize * Zoom);
    }
    case mbOwnFontSize:
        // Meant for lengths such as the line height. The font size itself must not have this base,
        // as its conversion would call itself; SetPercentBases gives it the parent's.
        return FontSize.MeasureToPixels();
    }
    return 0;
}
