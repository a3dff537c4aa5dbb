#include "platform/widgets/radio_button.h"

#include "platform/components/application_errors.h"

TRadioButton::TRadioButton(TComponent* AOwner, QWidget* Parent)
    : TCaptionButton(AOwner, Parent, QStringLiteral("TRadioButton"), QStyle::CE_RadioButton, 113, 17)
{
    // Qt unchecks the sibling that was checked without going through that sibling's own
    // calls, so every change is taken from the signal.
    connect(this, &QAbstractButton::toggled, this, [this] { RunGuarded([&] { AfterSetChecked(); }); });
}

TRadioButton::~TRadioButton() = default;
