/*
 * Forwards the control's properties to a QComboBox that the constructor makes and that is fetched
 * through Widget() on each call. Without a widget the getters return empty values and the setters
 * do nothing.
 */
#include "platform/controls/combo_box.h"

#include <QComboBox>
#include <algorithm>

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(new QComboBox, AOwner, true)
{
    SetClassName(QStringLiteral("TComboBox"));
    ComboBox()->setEditable(false);
    // Gives the box the height of its starting font.
    FontChanged();
}

QComboBox* TComboBox::ComboBox() const
{
    return static_cast<QComboBox*>(Widget());
}

QStringList TComboBox::Items() const
{
    QStringList items;
    if (const QComboBox* box = ComboBox())
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
    return items;
}

void TComboBox::SetItems(const QStringList& Value)
{
    QComboBox* box = ComboBox();
    if (!box)
        return;
    // addItems appends, so the old items go first; Qt then chooses the first new item.
    box->clear();
    box->addItems(Value);
}

QString TComboBox::Text() const
{
    const QComboBox* box = ComboBox();
    return box ? box->currentText() : QString();
}

void TComboBox::SetDropDownCount(int32_t Value)
{
    // At least one line is shown: 0 or -5 becomes 1.
    if (QComboBox* box = ComboBox())
        box->setMaxVisibleItems(std::max(Value, 1));
}

void TComboBox::SetBevel(bool Value)
{
    if (QComboBox* box = ComboBox())
        box->setFrame(Value);
}

void TComboBox::FontChanged()
{
    if (QComboBox* box = ComboBox())
        box->resize(box->width(), box->sizeHint().height());
}
