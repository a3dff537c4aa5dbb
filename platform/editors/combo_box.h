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
    // The text of the chosen item (with csDropDown, what is typed); empty without one.
    QString Text() const;
    // Chooses the item of that text, or with csDropDown types it.
    void SetText(const QString& Value);
    // The chosen item; -1 for none. An index outside the items chooses none.
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t Value);
    // csDropDown lets the user type; the others offer only the items.
    enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
    TComboBoxStyle Style() const { return fStyle; }
    void SetStyle(TComboBoxStyle Value);
    // How many lines the open list shows before it scrolls.
    void SetDropDownCount(int32_t Value);
    // Without a bevel the box draws no frame.
    void SetBevel(bool Value);

    // Text, ItemIndex and Style (csDropDown, csSimple, csDropDownList, ...) besides the
    // base's.
    QStringList KitProperties() const override;

protected:
    void SetKitProperty(const QString& PropName, const QString& Text) override;
    void FontChanged() override;

private:
    TComboBoxStyle fStyle = csDropDownList;
};
