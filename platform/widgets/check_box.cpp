#include "platform/widgets/check_box.h"

#include "platform/controls/application_errors.h"

TCheckBox::TCheckBox(TComponent* AOwner, QWidget* Parent)
    : TCaptionButton(AOwner, Parent, QStringLiteral("TCheckBox"), QStyle::CE_CheckBox, 97, 17)
{
}

TCheckBox::~TCheckBox() = default;

TCheckBoxState TCheckBox::State() const
{
    switch (checkState()) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    default:
        return cbUnchecked;
    }
}

void TCheckBox::SetState(TCheckBoxState Value)
{
    if (Value == cbGrayed)
        setTristate(true);
    setCheckState(Value == cbChecked ? Qt::Checked : Value == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    AfterSetState();
}

void TCheckBox::Toggle()
{
    setCheckState(State() == cbChecked ? Qt::Unchecked : Qt::Checked);
}

void TCheckBox::nextCheckState()
{
    RunGuarded([&] { Toggle(); });
}
