#pragma once

#include "html/engine/style/border_style.h"
#include "html/engine/style/box_reflect.h"
#include "html/engine/style/css_transform.h"
#include "html/engine/style/current_color.h"
#include "html/engine/style/element_background.h"
#include "html/engine/style/element_shadow.h"
#include "html/engine/style/measure.h"
#include "html/engine/style/shared_record.h"
#include "html/engine/style/style_enums.h"
#include "html/engine/style/transition.h"
#include "html/markup/css/css_selector.h" // TCSSPseudo
#include "html/markup/css/css_value.h"
#include "platform/graphics/font_style.h"

#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>
#include <span>

class TElement;
class THtDocument;
class TSurface;

// The font family of a style. Styles hold the same few families between them, so a
// family is one shared object that styles point to: 8 bytes a style instead of a string,
// and copying it (every inherit) copies a pointer.
class TStyleFontName
{
public:
    TStyleFontName() = default;
    TStyleFontName(const QString& Name) { *this = Name; }
    TStyleFontName& operator=(const QString& Name);

    const QString& Name() const { return fData ? fData->Name : Empty(); }
    operator const QString&() const { return Name(); }
    bool isEmpty() const { return !fData; }

    friend bool operator==(const TStyleFontName& A, const TStyleFontName& B)
    {
        return A.fData == B.fData || A.Name() == B.Name();
    }
    friend bool operator==(const TStyleFontName& A, const QString& B) { return A.Name() == B; }
    friend bool operator==(const TStyleFontName& A, QStringView B) { return QStringView(A.Name()) == B; }
    friend bool operator==(const TStyleFontName& A, const char16_t* B) { return QStringView(A.Name()) == QStringView(B); }

private:
    struct TData : QSharedData
    {
        QString Name;
    };
    static const QString& Empty();
    QExplicitlySharedDataPointer<TData> fData; // null for no name
};

// The computed style of one element: every CSS property the engine understands. The
// cascade fills it through ApplyDeclaration / SetProperty after inherit has taken the
// inherited values from the parent's style; layout and painting read the fields.
class TElementStyle
{
public:
    TElementStyle();
    virtual ~TElementStyle();
    TElementStyle(const TElementStyle&) = delete;
    TElementStyle& operator=(const TElementStyle&) = delete;

    // A new style of the same class with the defaults (the copies SaveBase and SaveOld make).
    virtual std::unique_ptr<TElementStyle> NewStyle() const;

    // Applies one declaration: Prop's text is the property name, TS stands on the first
    // value token. Unknown properties and keywords leave the style as it was.
    virtual void SetProperty(const TCSSToken& Prop, TCSSTokenSequence& TS);
    // The declaration's property with its value tokens (a declaration without tokens is
    // not applied).
    void ApplyDeclaration(const TCSSValue& Value);

    // Makes every length of the style (and of its records) belong to it and clears
    // their cached pixels.
    virtual void BindMeasures();
    // LayoutPart: the fields that need new layout; otherwise those that need a repaint.
    virtual bool SameStyle(const TElementStyle& Other, bool LayoutPart) const;
    virtual void Assign(const TElementStyle& s);
    // Takes the inherited properties of the parent's style s.
    virtual void inherit(const TElementStyle& s);

    TElement* Element() const { return fElement; }
    void SetElement(TElement* Value);

    // Keeps the style's values before any rule applies as its base (once: a saved base
    // stays). With Candidate, the base is Candidate itself when Candidate holds those very
    // values: bases of equal values are shared between styles.
    void SaveBase(const TSharedRecord<TElementStyle>& Candidate = nullptr);
    void SaveOld();

    // One "transition" declaration: the first property name (default "all"), the
    // duration and the timing; a name already declared keeps its first transition.
    void AddTransition(TCSSTokenSequence& TS);
    // Starts the transitions of the values that changed since Old; returns 0.
    int32_t ApplyTransitions();
    // Adds or removes a pseudo-class of the element; when that changes CurrentPC the
    // element's style is marked for recomputation and the result is true.
    bool ApplyPseudoClass(TCSSPseudoClass PClass, bool Add);

    // The background to write into: made on first use; a background shared with other
    // styles is copied first, so that the change stays with this style.
    TElementBackground* GetBackground();
    TElementBackground* Background() { return GetBackground(); }
    // Whether the background is one that other styles may hold too (see ShareBackground).
    bool BackgroundShared() const { return fBackground && !fBackground->Style; }
    // After the rules, like ShareBorder: a background of a colour alone (no image,
    // gradient, blur or lengths; zoom 1, no transitions) is replaced by an equal one
    // among Recent, or else offered there itself.
    void ShareBackground(std::span<TSharedRecord<TElementBackground>> Recent);
    // The border to write into: made on first use; a border shared with other styles is
    // copied first, so that the change stays with this style.
    THtBorder* NeedBorder();
    // Whether the border is one that other styles may hold too (see ShareBorder).
    bool BorderShared() const { return fBorder && fBorder->Detached(); }
    // After the rules: a border that converts alike in every style (lengths in pixels or
    // auto, at zoom 1) is replaced by an equal one among Recent, the borders offered last
    // filed by a hash of their values (compared in the two places of its hash only), or
    // else offered there itself. Table cells of one rule then hold one border between them.
    void ShareBorder(std::span<TSharedRecord<THtBorder>> Recent);
    TElementShadow* NeedBoxShadow();
    TElementShadow* NeedTextShadow();
    TTransform* NeedTransform();
    // Side 0 top, 1 right, 2 bottom, 3 left; without a border object the shared empty
    // side (no line, width 0). Inline: layout reads the sides of every box.
    const THtBorderStyle* GetBorder(int32_t index) const
    {
        return fBorder && index >= 0 && index <= 3 ? &fBorder->B[size_t(index)] : NoBorder();
    }

    // The nearest horizontal alignment that is not thInherit, up the parents; left
    // when none; left and right exchanged for a right-to-left style.
    THAlign GetAlign() const;
    THAlign Align() const { return GetAlign(); }
    void SetAlign(THAlign Value) { HAlign = Value; }
    bool BackgroundPresent() const;
    bool BorderPresent() const;
    bool BorderOneRadius(int32_t R) const;
    int32_t MaxBorderRadius() const;
    bool BorderOneStyle() const;
    bool NoShadow() const;

    void SetSolidBorder(int32_t AWidth, uint32_t AColor);
    void SetBorderColor(uint32_t AColor);
    // Reach the styles of the child elements too (those with a style of their own).
    void SetZoom(float Value);
    // Drops the cached pixels of the lengths Margin through BorderSpacingY and of the
    // border widths, and takes IntFontSize afresh (after a change of zoom, DPI or font
    // size).
    void ResetMeasures();
    void SetOpacity(float Value);

    TDisplayStyle Display() const { return fDisplay; }
    void SetDisplay(TDisplayStyle Value) { fDisplay = Value; }
    TElementPosition Position() const { return fPosition; }
    void SetPosition(TElementPosition Value) { fPosition = Value; }
    uint32_t TextColor() const { return fTextColor; }
    void SetTextColor(uint32_t Value) { fTextColor = Value; }
    uint32_t BorderColor() const { return fBorderColor; }
    // The colour the text of this style is painted in, before opacity: the RGB of the
    // text colour, opaque (text takes its alpha from the opacity alone). The list marker
    // is painted in it, and so are borders and shadows written without a colour.
    uint32_t CurrentColor() const;
    // A border side's or shadow's colour as painted: clCurrentColor is CurrentColor().
    uint32_t UsedColor(uint32_t Color) const;
    float Opacity() const { return fOpacity; }
    // The base, to read. A base may be shared with other styles.
    const TElementStyle* Base() const { return fBase.get(); }
    // The base, to write into: a shared base is copied first, so that the change stays
    // with this style.
    TElementStyle* Base();
    const TSharedRecord<TElementStyle>& SharedBase() const { return fBase; }
    // Whether a base saved from this style would hold the values of Other, a base: what
    // Assign copies, for plain styles (of no derived class) without records (border,
    // background, shadows, transform, reflection) on either side; false for any other.
    bool SameBaseValues(const TElementStyle& Other) const;

    // --- What the lengths of this style convert with ---
    // The document of the element (null while unbound).
    THtDocument* Document() const;
    // The drawing surface of the element's document (null while unbound).
    TSurface* Surface() const;
    // The surface's dots per inch, 96 without a surface.
    int32_t DPI() const;
    // The pixel base a percentage length of this style names.
    int32_t MeasureBase(TMeasureBase Base) const;
    // The font size before zoom, in float pixels: the em base of this style's lengths.
    float FontSizeCss() const;
    // Whether the font size changes with the viewport: given in vw or vh, or a share (%,
    // em, rem) of a size that does.
    bool FontSizeFollowsViewport() const;
    // The style of the nearest ancestor element with a style object of its own; null at the root.
    const TElementStyle* ParentStyle() const;
    // The style of the document root (this style when unbound).
    const TElementStyle* RootStyle() const;
    // Width and height of the document's drawing rectangle (the viewport units' base).
    int32_t ViewportWidth() const;
    int32_t ViewportHeight() const;

    TElement* fElement = nullptr;
    // Possibly shared with other styles (see ShareBackground): written through
    // GetBackground only; painting keeps no more than an image it found there.
    TSharedRecord<TElementBackground> fBackground;
    // Possibly shared with other styles (see ShareBorder): written through NeedBorder only.
    TSharedRecord<THtBorder> fBorder;
    int32_t IntFontSize = 0;
    int32_t ZIndex = 0;
    // The margins and paddings, top, right, bottom, left: kept in a record made by the
    // first declaration of one (NeedBox); without it they read as 0. Styles whose sides
    // are all in pixels or auto share one record (ShareBox).
    struct TBoxLengths
    {
        std::array<TMeasure, 4> Margin;
        std::array<TMeasure, 4> Padding;
        TRecordCount Holders; // the styles that share the record
    };
    const std::array<TMeasure, 4>& Margin() const { return (fBox ? *fBox : fInitialBox).Margin; }
    const std::array<TMeasure, 4>& Padding() const { return (fBox ? *fBox : fInitialBox).Padding; }
    // The record to write into: made with the initial values on first use; a record
    // shared with other styles is copied first, so that the change stays with this style.
    TBoxLengths& NeedBox();
    bool HasBox() const { return fBox != nullptr; }
    // Two sides' margins, paddings or border widths in whole pixels, 0 without the
    // record: layout asks on every box, and most boxes have none of them.
    int32_t MarginPixels(int32_t A, int32_t B) const
    {
        return fBox ? fBox->Margin[size_t(A)].MeasureToPixels() + fBox->Margin[size_t(B)].MeasureToPixels() : 0;
    }
    int32_t PaddingPixels(int32_t A, int32_t B) const
    {
        return fBox ? fBox->Padding[size_t(A)].MeasureToPixels() + fBox->Padding[size_t(B)].MeasureToPixels() : 0;
    }
    int32_t BorderPixels(int32_t A, int32_t B) const
    {
        return fBorder ? fBorder->B[size_t(A)].W() + fBorder->B[size_t(B)].W() : 0;
    }
    // Whether the record is one that other styles may hold too (see ShareBox).
    bool BoxShared() const { return fBox && !fBox->Margin[0].Style; }
    // After the rules, like ShareBorder: a record whose sides are all in pixels or auto
    // (at zoom 1) is replaced by an equal one among Recent, or else offered there itself.
    void ShareBox(std::span<TSharedRecord<TBoxLengths>> Recent);
    TMeasure FontSize;
    TMeasure Width, Height;
    TMeasure LineHeight;
    // The offsets, the limits of the size and the border spacing: lengths that most styles
    // leave at their initial values, kept in a record made on the first that sets one
    // (NeedLengths). Without it they read as those initial values.
    struct TRareLengths
    {
        TMeasure Left, Top, Right, Bottom;
        TMeasure MinHeight, MaxHeight, MinWidth, MaxWidth;
        TMeasure BorderSpacingX, BorderSpacingY;
    };
    const TRareLengths& Lengths() const { return fLengths ? *fLengths : fInitialLengths; }
    // The record to write into, made (with the initial values) on first use.
    TRareLengths& NeedLengths();
    bool HasLengths() const { return fLengths != nullptr; }
    // Right and Bottom of s, which Assign leaves as they are.
    void AssignRightBottom(const TElementStyle& s);
    const TMeasure& Left() const { return Lengths().Left; }
    const TMeasure& Top() const { return Lengths().Top; }
    const TMeasure& Right() const { return Lengths().Right; }
    const TMeasure& Bottom() const { return Lengths().Bottom; }
    const TMeasure& MinHeight() const { return Lengths().MinHeight; }
    const TMeasure& MaxHeight() const { return Lengths().MaxHeight; }
    const TMeasure& MinWidth() const { return Lengths().MinWidth; }
    const TMeasure& MaxWidth() const { return Lengths().MaxWidth; }
    const TMeasure& BorderSpacingX() const { return Lengths().BorderSpacingX; }
    const TMeasure& BorderSpacingY() const { return Lengths().BorderSpacingY; }
    TBorderCollapse BorderCollapse = bcSeparate;
    THAlign HAlign = thInherit;
    TVAlign VAlign = vaBaseLine;
    TDisplayStyle fDisplay = dsInline;
    TFloat Float = fNone;
    TElementPosition fPosition = epStatic;
    uint8_t Clear = 0; // 0 none, 1 left, 2 right, 3 both
    TFontStyles TextStyle;
    TElementOverflow OverflowX = eoVisible;
    TElementOverflow OverflowY = eoVisible;
    TListStyleType ListStyleType = lstCircle;
    TWhiteSpace WhiteSpace = wsNormal;
    float Zoom = 1;
    int32_t StyleCounter = 0;
    TElementCursor ElementCursor = ecAuto;
    TElementResize Resize = erNone;
    TCSSPageBreak PageBreakBefore = pbAuto;
    TCSSPageBreak PageBreakAfter = pbAuto;
    uint32_t fTextColor = 0;
    uint32_t fBorderColor = 0;
    float fOpacity = 1;
    TCSSPageBreak PageBreakInside = pbAuto;
    TCSSDirection Direction = cdLTR;
    TCSSDraggable Draggable = dgFalse;
    TStyleFontName FontName;
    TSharedRecord<TElementStyle> fBase;
    std::unique_ptr<TElementStyle> Old;
    TCSSPseudo CurrentPC;
    TRecordCount Holders; // the styles whose base this style is (see SaveBase)

    // The transitions, shadows and transform: few styles have them, so they live in the
    // record of rare values; null when the style has none. Written through AddTransition,
    // NeedBoxShadow, NeedTextShadow and NeedTransform.
    TTransitionList* Transitions() const { return fRare ? fRare->Transitions.get() : nullptr; }
    TElementShadow* BoxShadow() const { return fRare ? fRare->BoxShadow.get() : nullptr; }
    TElementShadow* TextShadow() const { return fRare ? fRare->TextShadow.get() : nullptr; }
    TTransform* Transform() const { return fRare ? fRare->Transform.get() : nullptr; }
    // Take the object out of the style (null when it has none), or put one in its place.
    std::unique_ptr<TTransform> TakeTransform();
    void PutTransform(std::unique_ptr<TTransform> Value);
    std::unique_ptr<TElementShadow> TakeTextShadow();
    void PutTextShadow(std::unique_ptr<TElementShadow> Value);

    // The reflection below or beside the box ("box-reflect"); none without a declaration.
    const TBoxReflect& BoxReflect() const;
    TBoxReflect& NeedBoxReflect();
    // The running block of a "position" declaration, or a page's "size".
    const QString& RunningBlock() const;
    void SetRunningBlock(const QString& Value);

    // The lengths layout reads: Margin, Padding, FontSize, Left, Top, Right, Bottom, Width,
    // Height, MinHeight, MaxHeight, MinWidth, MaxWidth, LineHeight, BorderSpacingX and
    // BorderSpacingY (the initial values of the rare ones when the style has none).
    static constexpr int32_t LayoutMeasureCount = 22;
    std::array<const TMeasure*, LayoutMeasureCount> LayoutMeasures() const;

private:
    // Values that few styles set, made on the first that sets one: every other style is
    // the smaller for them.
    struct TRareValues
    {
        TBoxReflect BoxReflect;
        QString RunningBlock;
        std::unique_ptr<TTransitionList> Transitions; // made by the first "transition"
        std::unique_ptr<TElementShadow> BoxShadow;
        std::unique_ptr<TElementShadow> TextShadow;
        std::unique_ptr<TTransform> Transform;
    };
    std::unique_ptr<TRareValues> fRare;
    TRareValues& NeedRare();
    std::unique_ptr<TRareLengths> fLengths;
    // Shared by every style without rare lengths; never written.
    static const TRareLengths fInitialLengths;
    // Possibly shared with other styles (see ShareBox): written through NeedBox only.
    TSharedRecord<TBoxLengths> fBox;
    static const TBoxLengths fInitialBox;
    // Calls f on every length of the style itself: those of LayoutMeasures that it holds.
    template <class F>
    void ForEachOwnLength(F f);

    static const THtBorderStyle* NoBorder();
    void SetPercentBases();
};
