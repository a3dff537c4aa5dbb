/*
 * Passes the edit's properties on to a QLineEdit made in the constructor, which holds the text and
 * settings itself. Each accessor checks the widget for null first, and then does nothing or
 * returns an empty text.
 */
#include "platform/controls/edit.h"

#include <QLineEdit>

TEdit::TEdit(TComponent* AOwner) : TWinControl(new QLineEdit, AOwner, true)
{
    SetClassName(QStringLiteral("TEdit"));
    // Gives the edit the height of its starting font.
    FontChanged();
}

QLineEdit* TEdit::LineEdit() const
{
    return static_cast<QLineEdit*>(Widget());
}

QString TEdit::Text() const
{
    const QLineEdit* edit = LineEdit();
    return edit ? edit->text() : QString();
}

void TEdit::SetText(const QString& Value)
{
    if (QLineEdit* edit = LineEdit())
        edit->setText(Value);
}

// QLineEdit also cuts a text that is already longer than the new limit.
void TEdit::SetMaxLength(int32_t Value)
{
    // QLineEdit's own "no limit" is its largest length.
    if (QLineEdit* edit = LineEdit())
        edit->setMaxLength(Value > 0 ? Value : 32767);
}

void TEdit::SetTextHint(const QString& Value)
{
    if (QLineEdit* edit = LineEdit())
        edit->setPlaceholderText(Value);
}

void TEdit::SetPasswordChar(QChar Value)
{
    // Both branches below replace the edit's whole style sheet, so other rules set on it do not
    // survive a call. The sheet takes the character as its code: an asterisk is written as 42.
    QLineEdit* edit = LineEdit();
    if (!edit)
        return;
    if (Value.isNull()) {
        edit->setEchoMode(QLineEdit::Normal);
        edit->setStyleSheet(QString());
        return;
    }
    edit->setEchoMode(QLineEdit::Password);
    // The style decides the character a password edit shows; the sheet names ours.
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1 }").arg(Value.unicode()));
}

void TEdit::SetBorder(bool Value)
{
    if (QLineEdit* edit = LineEdit())
        edit->setFrame(Value);
}

void TEdit::FontChanged()
{
    if (QLineEdit* edit = LineEdit())
        edit->resize(edit->width(), edit->sizeHint().height());
}
