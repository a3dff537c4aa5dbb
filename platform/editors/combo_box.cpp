/*
 * Wraps a QComboBox as a kit control, with its items, choice and style also settable from property
 * texts. The style decides whether the box is editable, and SetText depends on that: it either
 * types the text or looks for a matching item. Accessors check the widget first and fall back to
 * an empty value, -1 or doing nothing when there is none.
 */
#include "platform/editors/combo_box.h"

#include "platform/components/published_properties.h"
#include "platform/runtime/text_compare.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(new QComboBox, AOwner, true)
{
    SetClassName(QStringLiteral("TComboBox"));
    ComboBox()->setEditable(false);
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
    // Clearing drops the old choice. When items enter an empty box that is not editable, Qt makes
    // the first one current, so set ItemIndex or Text after the items.
    box->clear();
    box->addItems(Value);
}

QString TComboBox::Text() const
{
    const QComboBox* box = ComboBox();
    return box ? box->currentText() : QString();
}

void TComboBox::SetText(const QString& Value)
{
    QComboBox* box = ComboBox();
    if (!box)
        return;
    if (box->isEditable()) {
        box->setEditText(Value);
        return;
    }
    // findText matches the whole text with its case and gives -1 if no item has it, which leaves
    // nothing chosen.
    box->setCurrentIndex(box->findText(Value));
}

int32_t TComboBox::ItemIndex() const
{
    const QComboBox* box = ComboBox();
    return box ? box->currentIndex() : -1;
}

void TComboBox::SetItemIndex(int32_t Value)
{
    QComboBox* box = ComboBox();
    if (!box)
        return;
    box->setCurrentIndex(Value >= 0 && Value < box->count() ? Value : -1);
}

// csSimple makes the box editable just as csDropDown does; the other styles do not.
void TComboBox::SetStyle(TComboBoxStyle Value)
{
    fStyle = Value;
    if (QComboBox* box = ComboBox())
        box->setEditable(Value == csDropDown || Value == csSimple);
}

QStringList TComboBox::KitProperties() const
{
    return TWinControl::KitProperties() << QStringLiteral("Text") << QStringLiteral("ItemIndex")
                                        << QStringLiteral("Style");
}

// The style names must stand in the order of TComboBoxStyle, because the number PropertyIdent
// gives is cast to the enum. The clamp to 0..4 keeps the cast within its values.
void TComboBox::SetKitProperty(const QString& PropName, const QString& Text)
{
    if (SameText(PropName, u"Text"))
        SetText(Text);
    else if (SameText(PropName, u"ItemIndex"))
        SetItemIndex(PropertyInteger(Text));
    else if (SameText(PropName, u"Style"))
        SetStyle(TComboBoxStyle(std::clamp(
            PropertyIdent(Text, {QStringLiteral("csDropDown"), QStringLiteral("csSimple"),
                                 QStringLiteral("csDropDownList"), QStringLiteral("csOwnerDrawFixed"),
                                 QStringLiteral("csOwnerDrawVariable")}),
            0, int32_t(csOwnerDrawVariable))));
    else
        TWinControl::SetKitProperty(PropName, Text);
}

void TComboBox::SetDropDownCount(int32_t Value)
{
    // Zero or a negative count becomes one line.
    if (QComboBox* box = ComboBox())
        box->setMaxVisibleItems(std::max(Value, 1));
}

void TComboBox::SetBevel(bool Value)
{
    if (QComboBox* box = ComboBox())
        box->setFrame(Value);
}

// Takes the height from the size hint and keeps the width. The constructor calls it too, so a new
// box starts at the right height.
void TComboBox::FontChanged()
{
    if (QComboBox* box = ComboBox())
        box->resize(box->width(), box->sizeHint().height());
}
