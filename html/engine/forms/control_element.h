#pragma once

#include "html/engine/dom/element.h"
#include "platform/components/component.h"

#include <QString>

class TWinControl;

// A "control": a native control of the platform placed in the page over the element's
// box. By its "name" it is a control already on the host's window, or one of the host's
// form, which moves onto the window; otherwise a new control of the class its "type"
// names, owned by the form, sized by the element's width and height and set up from
// the element's attributes that name its published properties. An unknown class makes
// nothing. The element never frees the control.
class TControlElement : public TElement
{
public:
    TControlElement();

    static THtmlNodeClass NodeClass();

    void CalcInnerElements() override;
    void DrawInnerElements(TCanvas* Canvas, TFlow* Flow, int32_t ZIndex) override;
    void ParseAttribute(const QString& Name, const QString& Value) override;

    // A control of the "type" class on Window, owned by the form; null when the class is
    // not registered.
    TWinControl* CreateControl(TWinControl* Window);

    TComponentRef<TWinControl> Control; // forgotten when its owner frees it
    QString Name;
};
