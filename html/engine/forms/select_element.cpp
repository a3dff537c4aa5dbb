/*
 * Backs a select with a native combo box. AfterParse collects the option texts, the first layout
 * that finds a host window creates the box from them, and painting places and shows it. Each style
 * pass may hide it again. fCombo is null until that layout, and the steps before it work without
 * one.
 */
#include "html/engine/forms/select_element.h"

#include "html/engine/document/document.h"
#include "html/engine/forms/native_host.h"
#include "platform/editors/combo_box.h"

namespace {

int32_t Px(const TMeasure& M)
{
    return M.MeasureToPixels();
}

// The open list shows this many lines before it scrolls.
constexpr int32_t DropDownLines = 20;

} // namespace

TSelectElement::TSelectElement() = default;
TSelectElement::~TSelectElement() = default;

THtmlNodeClass TSelectElement::NodeClass()
{
    return NodeClassOf<TSelectElement>("TSelectElement");
}

void TSelectElement::AfterParse()
{
    TElement::AfterParse();
    // Emptied first so that a second call does not double the list. Only direct children are
    // looked at.
    fValues.clear();
    for (int32_t i = 0; i < Count(); ++i)
        if (const TElement* child = Element(i); child->Tag() == u"option")
            fValues << child->InnerText();
}

TPoint TSelectElement::ComboOrigin() const
{
    TPoint at = NativeControlOrigin(*this);
    // A 16 pixel font lowers the box by 4 pixels, a 15 pixel one by 3.
    at.Y += Px(fStyle->FontSize) / 4;
    return at;
}

void TSelectElement::MakeCombo()
{
    TWinControl* window = ControlsWindowOf(*this);
    if (!window)
        return;
    fCombo = std::make_unique<TComboBox>(nullptr);
    TComboBox& combo = *fCombo;
    combo.SetFont(fStyle->FontName, Px(fStyle->FontSize));
    const TPoint at = ComboOrigin();
    combo.SetBounds(at.X, at.Y, ContentWidth, combo.Height());
    combo.SetParent(window);
    HideNativeControlUnlessShown(&combo, *this);
    if (GetAttr(u"border") == u"0")
        combo.SetBevel(false);
    combo.SetDropDownCount(DropDownLines);
    // The items are handed over only here, so fValues has to be filled before the first layout.
    combo.SetItems(fValues);
}

bool TSelectElement::CalcStyle(THtStyleSheet* Styles)
{
    const bool changed = TElement::CalcStyle(Styles);
    HideNativeControlUnlessShown(fCombo.get(), *this);
    return changed;
}

void TSelectElement::CalcInnerElements()
{
    if (!fStyle)
        return;
    ContentWidth = fStyle->Width.GetMeasureAuto() ? 150 : Px(fStyle->Width);
    ContentHeight = Px(fStyle->FontSize) + 4;
    if (!fCombo)
        MakeCombo();
    // With a 16 pixel font the height is 20 without a box; a box 23 pixels tall makes it 31.
    if (fCombo)
        ContentHeight = fCombo->Height() + 8;
    CalcWidth = InnerDeltaX() + OuterDeltaX() + ContentWidth;
    CalcHeight = InnerDeltaY() + OuterDeltaY() + ContentHeight;
}

void TSelectElement::DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    if (fStyle && ZIndex == fStyle->ZIndex)
        PlaceNativeControl(fCombo.get(), ComboOrigin());
}
