/*
 * Joins a Qt push button and a kit control in one object and turns Qt's clicked signal into a call
 * of Click. Click runs the handler, then passes the modal result to the form that is the button's
 * window, where a modal form takes it as a request to close.
 */
#include "platform/forms/button.h"

#include "platform/components/application_errors.h"
#include "platform/components/published_properties.h"
#include "platform/forms/form.h"
#include "platform/runtime/text_compare.h"


TButton::TButton(TComponent* AOwner, QWidget* Parent) : QPushButton(Parent), TWinControl(this, AOwner, false)
{
    SetClassName(QStringLiteral("TButton"));
    resize(75, 25);
    // Only the Default button answers Enter, not whichever button has the focus.
    setAutoDefault(false);
    // Clicks from Qt run inside RunGuarded; code that calls Click directly does not get that
    // wrapping.
    connect(this, &QPushButton::clicked, this, [this] { RunGuarded([this] { Click(); }); });
}

TButton::~TButton() = default;

void TButton::SetDefault(bool Value)
{
    setDefault(Value);
}

void TButton::Click()
{
    // The handler runs before fModalResult is read, so it can still decide the outcome: setting
    // mrNone there leaves the form alone.
    if (OnClick)
        OnClick(this);
    if (fModalResult == mrNone)
        return;
    // The cast gives null when the top-level window is not a TForm, and the result then goes
    // nowhere.
    if (auto* form = dynamic_cast<TForm*>(TWinControl::ControlOf(window())))
        form->SetModalResult(fModalResult);
}

QStringList TButton::KitProperties() const
{
    return TWinControl::KitProperties() << QStringLiteral("Caption") << QStringLiteral("ModalResult")
                                        << QStringLiteral("Default") << QStringLiteral("Cancel");
}

void TButton::SetKitProperty(const QString& PropName, const QString& Text)
{
    if (SameText(PropName, u"Caption"))
        SetCaption(Text);
    else if (SameText(PropName, u"ModalResult"))
        SetModalResult(PropertyIdent(Text, {QStringLiteral("mrNone"), QStringLiteral("mrOk"),
                                            QStringLiteral("mrCancel"), QStringLiteral("mrAbort"),
                                            QStringLiteral("mrRetry"), QStringLiteral("mrIgnore"),
                                            QStringLiteral("mrYes"), QStringLiteral("mrNo")}));
    else if (SameText(PropName, u"Default"))
        SetDefault(PropertyBoolean(Text));
    else if (SameText(PropName, u"Cancel"))
        SetCancel(PropertyBoolean(Text));
    else
        TWinControl::SetKitProperty(PropName, Text);
}
