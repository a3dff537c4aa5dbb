#include "html/engine/forms/control_element.h"

#include "html/engine/forms/native_host.h"
#include "platform/controls/find_control.h"
#include "platform/controls/win_control.h"
#include "platform/forms/control_classes.h"
#include "platform/runtime/text_compare.h"

namespace {

int32_t Px(const TMeasure& M)
{
    return M.MeasureToPixels();
}

} // namespace

TControlElement::TControlElement()
{
    if (fStyle)
        fStyle->SetDisplay(dsInlineBlock);
}

THtmlNodeClass TControlElement::NodeClass()
{
    return NodeClassOf<TControlElement>("TControlElement");
}

void TControlElement::ParseAttribute(const QString& Name, const QString& Value)
{
    TElement::ParseAttribute(Name, Value);
    if (Name == u"name")
        this->Name = Value;
}

TWinControl* TControlElement::CreateControl(TWinControl* Window)
{
    // Made for the form, which frees it; without a form the window is its owner.
    TWinControl* form = OwnerFormOf(*this);
    TWinControl* control = ::CreateControl(GetAttr(u"type"), form ? *form : *Window);
    if (!control)
        return nullptr;
    control->SetParent(Window);
    if (!fStyle->Width.GetMeasureAuto() && Px(fStyle->Width) > 0)
        control->SetWidth(Px(fStyle->Width));
    if (!fStyle->Height.GetMeasureAuto() && Px(fStyle->Height) > 0)
        control->SetHeight(Px(fStyle->Height));
    // An attribute whose text does not convert to its property's type is passed over,
    // and so is a name the control refuses (no identifier, or a sibling's): markup is
    // read during layout, which must not fail on it.
    if (const THtAttributes* attributes = Attributes())
        for (int32_t i = 0; i < attributes->Count(); ++i)
            if (control->HasProperty(attributes->Names(i)))
                try {
                    control->SetPropertyText(attributes->Names(i), attributes->GetValue(i));
                } catch (const EComponentError&) {
                }
    return control;
}

void TControlElement::CalcInnerElements()
{
    if (!Control) {
        if (TWinControl* window = ControlsWindowOf(*this)) {
            TWinControl* found = nullptr;
            if (!Name.isEmpty())
                for (TWinControl* child : window->Controls())
                    if (SameText(child->Name(), Name)) {
                        found = child;
                        break;
                    }
            if (!found) {
                found = FindControlByName(OwnerFormOf(*this), Name);
                if (found)
                    found->SetParent(window);
            }
            Control = found ? found : CreateControl(window);
        }
    }
    if (TWinControl* control = Control) {
        ContentWidth = control->Width();
        ContentHeight = control->Height();
    }
}

void TControlElement::DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex)
{
    TElement::DrawInnerElements(Canvas, Flow, ZIndex);
    MoveNativeControl(Control, NativeControlOrigin(*this));
}
