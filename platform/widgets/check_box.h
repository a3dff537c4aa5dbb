#pragma once

#include "platform/widgets/caption_button.h"

#include <QCheckBox>
#include <cstdint>

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

// The kit's check box over Qt's: a caption beside a glyph, checked, unchecked or grayed.
// A click anywhere on the control toggles it (Toggle).
class TCheckBox : public TCaptionButton<QCheckBox>
{
public:
    explicit TCheckBox(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TCheckBox() override;

    TCheckBoxState State() const;
    // Sets the state, then AfterSetState.
    void SetState(TCheckBoxState Value);
    bool Checked() const { return State() == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }

    // Checked and State (cbUnchecked, cbChecked, cbGrayed) besides the base's.
    QStringList KitProperties() const override;

protected:
    // A click's change of state: checked becomes unchecked, anything else checked.
    void SetKitProperty(const QString& PropName, const QString& Text) override;
    virtual void Toggle();
    // After the state was set from outside (not by a click).
    virtual void AfterSetState() {}

    void nextCheckState() override;
};
