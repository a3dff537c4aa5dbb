#pragma once

#include "platform/controls/win_control.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QComboBox;

// The kit's drop-down list, a QComboBox that offers its items without typing. Its
// height follows its font.
class TComboBox : public TWinControl
{
public:
    explicit TComboBox(TComponent* AOwner);

    QComboBox* ComboBox() const;

    QStringList Items() const;
    void SetItems(const QStringList& Value);
    // The text of the chosen item; empty without one.
    QString Text() const;
    // How many lines the open list shows before it scrolls.
    void SetDropDownCount(int32_t Value);
    // Without a bevel the box draws no frame.
    void SetBevel(bool Value);

protected:
    void FontChanged() override;
};
