#pragma once

#include "platform/controls/win_control.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QListWidget;

// The kit's list of items with a check box each, over a QListWidget. One item at a time
// is the current one (ItemIndex); checking an item by mouse or space calls OnClickCheck.
class TCheckListBox : public TWinControl
{
public:
    explicit TCheckListBox(TComponent* AOwner);

    QListWidget* ListWidget() const;

    QStringList Items() const;
    // Replaces the items, all unchecked.
    void SetItems(const QStringList& Value);
    // The items from text split at CR LF, LF or CR.
    void SetItemsText(const QString& Value);
    int32_t Count() const;
    // An index outside the items reads false and sets nothing.
    bool Checked(int32_t Index) const;
    void SetChecked(int32_t Index, bool Value);
    // The current item; -1 for none. An index outside the items makes none current.
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t Value);

    std::function<void(TObjectBase* Sender)> OnClickCheck;

    // Items (as text) and ItemIndex besides the base's.
    QStringList KitProperties() const override;

protected:
    void SetKitProperty(const QString& PropName, const QString& Text) override;

private:
    bool fSetting = false;
};
