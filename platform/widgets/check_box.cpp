/*
 * Maps Qt's three check states to TCheckBoxState and back; the Qt button holds the state itself. A
 * click reaches Toggle through nextCheckState, while SetChecked and the properties go through
 * SetState, which alone calls AfterSetState, even when the state stays the same.
 */
#include "platform/widgets/check_box.h"

#include "platform/components/application_errors.h"
#include "platform/components/published_properties.h"
#include "platform/runtime/text_compare.h"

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

// Takes the place of Qt's own step, which would cycle a tristate box through all three states;
// here a click on grayed gives checked, and the next one unchecked.
void TCheckBox::nextCheckState()
{
    RunGuarded([&] { Toggle(); });
}

QStringList TCheckBox::KitProperties() const
{
    return TCaptionButton::KitProperties() << QStringLiteral("Checked") << QStringLiteral("State");
}

// For State, the names must stand in the order of the enum, since the result is cast to it. The
// clamp keeps that cast in range: -1 would become cbUnchecked.
void TCheckBox::SetKitProperty(const QString& PropName, const QString& Text)
{
    if (SameText(PropName, u"Checked"))
        SetChecked(PropertyBoolean(Text));
    else if (SameText(PropName, u"State"))
        SetState(TCheckBoxState(std::clamp(
            PropertyIdent(Text, {QStringLiteral("cbUnchecked"), QStringLiteral("cbChecked"), QStringLiteral("cbGrayed")}),
            0, int32_t(cbGrayed))));
    else
        TCaptionButton::SetKitProperty(PropName, Text);
}
