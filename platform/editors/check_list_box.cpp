/*
 * Wraps a QListWidget whose items carry check boxes and reports the user's checks through
 * OnClickCheck. Qt sends the same itemChanged signal for changes made by code, so the setters
 * raise fSetting while they work and the signal handler stays quiet. Property texts arrive in
 * SetKitProperty and end in the same setters.
 */
#include "platform/editors/check_list_box.h"

#include "platform/components/application_errors.h"
#include "platform/components/published_properties.h"
#include "platform/runtime/text_compare.h"

#include <QListWidget>
#include <QRegularExpression>

TCheckListBox::TCheckListBox(TComponent* AOwner) : TWinControl(new QListWidget, AOwner, true)
{
    SetClassName(QStringLiteral("TCheckListBox"));
    ListWidget()->resize(121, 97);
    // The list widget is also the connection's context, so the connection ends with it. RunGuarded
    // keeps an exception of the handler from passing through Qt's signal code.
    QObject::connect(ListWidget(), &QListWidget::itemChanged, ListWidget(), [this](QListWidgetItem*) {
        if (!fSetting && OnClickCheck)
            RunGuarded([this] { OnClickCheck(this); });
    });
}

QListWidget* TCheckListBox::ListWidget() const
{
    return static_cast<QListWidget*>(Widget());
}

QStringList TCheckListBox::Items() const
{
    QStringList items;
    if (const QListWidget* list = ListWidget())
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
    return items;
}

void TCheckListBox::SetItems(const QStringList& Value)
{
    QListWidget* list = ListWidget();
    if (!list)
        return;
    // The items already belong to the list when their flags and check state are set, so each of
    // these steps can send itemChanged; the flag keeps OnClickCheck from running for them.
    fSetting = true;
    list->clear();
    for (const QString& text : Value) {
        auto* item = new QListWidgetItem(text, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    fSetting = false;
}

void TCheckListBox::SetItemsText(const QString& Value)
{
    // CR LF comes first in the pattern so that it counts as one break. "a\r\nb\r\n" splits into
    // "a", "b" and an empty last part, which is dropped; an empty text thus gives no items.
    QStringList lines = Value.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    SetItems(lines);
}

int32_t TCheckListBox::Count() const
{
    const QListWidget* list = ListWidget();
    return list ? list->count() : 0;
}

bool TCheckListBox::Checked(int32_t Index) const
{
    const QListWidget* list = ListWidget();
    return list && Index >= 0 && Index < list->count() && list->item(Index)->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int32_t Index, bool Value)
{
    QListWidget* list = ListWidget();
    if (!list || Index < 0 || Index >= list->count())
        return;
    fSetting = true;
    list->item(Index)->setCheckState(Value ? Qt::Checked : Qt::Unchecked);
    fSetting = false;
}

int32_t TCheckListBox::ItemIndex() const
{
    const QListWidget* list = ListWidget();
    return list ? list->currentRow() : -1;
}

void TCheckListBox::SetItemIndex(int32_t Value)
{
    // Row -1 is Qt's way to have no current item.
    if (QListWidget* list = ListWidget())
        list->setCurrentRow(Value >= 0 && Value < list->count() ? Value : -1);
}

QStringList TCheckListBox::KitProperties() const
{
    return TWinControl::KitProperties() << QStringLiteral("Items") << QStringLiteral("ItemIndex");
}

void TCheckListBox::SetKitProperty(const QString& PropName, const QString& Text)
{
    if (SameText(PropName, u"Items"))
        SetItemsText(Text);
    else if (SameText(PropName, u"ItemIndex"))
        SetItemIndex(PropertyInteger(Text));
    else
        TWinControl::SetKitProperty(PropName, Text);
}
