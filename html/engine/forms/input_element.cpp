// The input element's type, layout and edit.
#include "html/engine/forms/input_element.h"

#include "html/engine/document/document.h"
#include "html/engine/forms/native_host.h"
#include "platform/editors/edit.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/rounding.h"
#include "platform/runtime/text_compare.h"

namespace {

int32_t Px(const TMeasure& M)
{
    return M.MeasureToPixels();
}

bool IsTextType(const QString& Type)
{
    // Letter case does not matter: "Password" is a text type too.
    for (const char16_t* text : {u"text", u"email", u"tel", u"password"})
        if (SameText(Type, QStringView(text)))
            return true;
    return false;
}

} // namespace

TInputElement::TInputElement() = default;
TInputElement::~TInputElement() = default;

THtmlNodeClass TInputElement::NodeClass()
{
    return NodeClassOf<TInputElement>("TInputElement");
}

const THtPropertyTable<TInputElement>& TInputElement::PropertyTable()
{
    static const THtPropertyTable<TInputElement> table{HtProperty("Value", &TInputElement::Value)};
    return table;
}

void TInputElement::ParseAttribute(const QString& Name, const QString& Value)
{
    TElement::ParseAttribute(Name, Value);
    // Looked up among the element's attributes, not taken from Name, so the result is the same
    // whichever attribute comes last.
    InputType = IsTextType(GetAttr(u"type")) ? itText : itCheck;
    // Any non-empty value ticks the box, "false" included; an empty one, which DoMouseDown writes
    // when it unticks, does not.
    if (Name == u"checked" && !Value.isEmpty())
        SetChecked(true);
}

QString TInputElement::Value() const
{
    return fEdit ? fEdit->Text() : QString();
}

void TInputElement::SetValue(const QString& Value)
{
    if (fEdit)
        fEdit->SetText(Value);
}

// Needs fStyle and ContentWidth, which CalcInnerElements has ready before it calls. Without a
// window fEdit stays null and the next layout tries again.
void TInputElement::MakeEdit()
{
    TWinControl* window = ControlsWindowOf(*this);
    if (!window)
        return;
    fEdit = std::make_unique<TEdit>(nullptr);
    TEdit& edit = *fEdit;
    edit.SetFont(fStyle->FontName, Px(fStyle->FontSize));
    const TPoint at = NativeControlOrigin(*this);
    // The width is the layout's, the height the control's own, which CalcInnerElements then reads
    // back.
    edit.SetBounds(at.X, at.Y, ContentWidth, edit.Height());
    edit.SetParent(window);
    // The style pass that ran before the edit existed had nothing to hide, so it is done here.
    HideNativeControlUnlessShown(&edit, *this);
    if (GetAttr(u"border") == u"0")
        edit.SetBorder(false);
    if (SameText(GetAttr(u"type"), u"password"))
        edit.SetPasswordChar(u'*');
    const QString placeholder = GetAttr(u"placeholder");
    if (!placeholder.isEmpty())
        edit.SetTextHint(placeholder);
    // A length that is no number sets no limit.
    int32_t maxLength = 0;
    if (TryStrToInt(GetAttr(u"maxlength"), maxLength))
        edit.SetMaxLength(maxLength);
    edit.SetText(GetAttr(u"value"));
}

bool TInputElement::CalcStyle(THtStyleSheet* Styles)
{
    const bool changed = TElement::CalcStyle(Styles);
    HideNativeControlUnlessShown(fEdit.get(), *this);
    return changed;
}

void TInputElement::CalcInnerElements()
{
    if (!fStyle)
        return;
    if (InputType == itText) {
        ContentWidth = fStyle->Width.GetMeasureAuto() ? 100 : Px(fStyle->Width);
        // A first height, kept when there is no edit: a 16 pixel font gives 24. With an edit 21
        // pixels tall the content becomes 25 instead.
        ContentHeight = Px(fStyle->FontSize) + 8;
        if (!fEdit)
            MakeEdit();
        if (fEdit)
            ContentHeight = fEdit->Height() + 4;
    } else {
        // The style's width is not read for a check box. Halves round to the even number: a zoom
        // of 1.5 gives 24, and 1.03125 gives 16.5 and so 16.
        ContentWidth = ContentHeight = int32_t(RoundHalfEven(16.0 * fStyle->Zoom));
    }
    CalcWidth = InnerDeltaX() + OuterDeltaX() + ContentWidth;
    CalcHeight = InnerDeltaY() + OuterDeltaY() + ContentHeight;
}
