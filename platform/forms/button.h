#pragma once

#include "platform/components/modal_result.h"
#include "platform/controls/win_control.h"

#include <QPushButton>
#include <QString>
#include <cstdint>
#include <functional>

// The kit's push button over Qt's. A click calls OnClick, then hands a ModalResult other
// than mrNone to the form the button sits on (TForm::SetModalResult), which closes a
// modal form. The Default button is pressed by Enter anywhere on its form.
//
// The button is its own widget and its own control: Widget() is the button.
class TButton : public QPushButton, public TWinControl
{
public:
    explicit TButton(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TButton() override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& Value) { setText(Value); }
    int32_t ModalResult() const { return fModalResult; }
    void SetModalResult(int32_t Value) { fModalResult = Value; }
    bool Default() const { return isDefault(); }
    void SetDefault(bool Value);
    // The form's cancel button (kept as described; Escape closes a form with mrCancel).
    bool Cancel() const { return fCancel; }
    void SetCancel(bool Value) { fCancel = Value; }

    std::function<void(TObjectBase* Sender)> OnClick;
    // What a click does: OnClick, then the modal result for the form.
    virtual void Click();

    // Caption, ModalResult, Default, Cancel besides the base's.
    QStringList KitProperties() const override;

protected:
    void SetKitProperty(const QString& PropName, const QString& Text) override;

private:
    int32_t fModalResult = mrNone;
    bool fCancel = false;
};
