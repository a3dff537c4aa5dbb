#pragma once

#include "platform/widgets/caption_button.h"

#include <QRadioButton>

// The kit's radio button over Qt's: a caption beside a round glyph; checking one unchecks
// the other radio buttons of the same parent. A click anywhere on the control checks it.
// Every change of Checked, by a click, by the program or by a sibling being checked, runs
// AfterSetChecked.
class TRadioButton : public TCaptionButton<QRadioButton>
{
public:
    explicit TRadioButton(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TRadioButton() override;

    bool Checked() const { return isChecked(); }
    void SetChecked(bool Value) { setChecked(Value); }

protected:
    virtual void AfterSetChecked() {}
};
