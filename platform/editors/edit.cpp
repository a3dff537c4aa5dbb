/*
 * Wraps a QLineEdit as a kit control and lets a handler see typed characters before the edit does.
 * An event filter on the widget turns key presses into single characters and passes them to
 * OnKeyPress, which can cancel them. InstallKeyPressFilter offers the same filter for any widget.
 * The remaining methods forward to the line edit when there is one, and SetKitProperty routes
 * property texts to them.
 */
#include "platform/editors/edit.h"

#include "platform/components/application_errors.h"
#include "platform/components/published_properties.h"
#include "platform/runtime/text_compare.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The filter is a child of the widget it watches, so Qt deletes it with the widget and nobody else
// has to own it.
class TKeyPressFilter : public QObject
{
public:
    TKeyPressFilter(QWidget* Widget, std::function<void(QChar& Key)> Handler)
        : QObject(Widget), fHandler(std::move(Handler))
    {
        Widget->installEventFilter(this);
    }

protected:
    // Returning true stops the event before the widget sees it, false lets it through. The handler
    // works on a local copy of the character, and only setting that to null has an effect: it
    // cancels the key.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress || !fHandler)
            return false;
        const auto* keyEvent = static_cast<QKeyEvent*>(Event);
        const QString text = keyEvent->text();
        // Keys without text, such as the arrows, and texts of more than one UTF-16 unit go to the
        // widget without asking the handler.
        if (text.size() != 1)
            return false;
        QChar key = text.at(0);
        // Ctrl with a letter is the letter's control code (Ctrl+V is 22), whatever text
        // the window system sent with it.
        if (keyEvent->modifiers().testFlag(Qt::ControlModifier) && keyEvent->key() >= Qt::Key_A
            && keyEvent->key() <= Qt::Key_Z)
            key = QChar(char16_t(keyEvent->key() - Qt::Key_A + 1));
        bool cancelled = false;
        // No exception crosses the event loop: an error of the handler is reported and
        // the key goes on as typed.
        RunGuarded([&] {
            fHandler(key);
            cancelled = key.isNull();
        });
        return cancelled;
    }

private:
    std::function<void(QChar& Key)> fHandler;
};

} // namespace

void InstallKeyPressFilter(QWidget* Widget, std::function<void(QChar& Key)> Handler)
{
    if (Widget)
        new TKeyPressFilter(Widget, std::move(Handler));
}

TEdit::TEdit(TComponent* AOwner) : TEdit(new QLineEdit, AOwner)
{
}

// The key handler looks up OnKeyPress at each key, so it may be assigned or cleared after
// construction. FontChanged, called from a constructor, runs TEdit's own version even when a
// derived class overrides it.
TEdit::TEdit(QLineEdit* Edit, TComponent* AOwner) : TWinControl(Edit, AOwner, true)
{
    SetClassName(QStringLiteral("TEdit"));
    InstallKeyPressFilter(Edit, [this](QChar& Key) {
        if (OnKeyPress)
            OnKeyPress(this, Key);
    });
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

// Zero or less means no limit. Qt cuts a text already in the edit if it is longer than the new
// maximum.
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

// A null character returns to plain text and must clear the sheet as well as the echo mode.
// Otherwise the character goes into the sheet as its code, so '*' is written as 42. Either way the
// edit's whole style sheet is replaced, so other rules set on it are lost.
void TEdit::SetPasswordChar(QChar Value)
{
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

bool TEdit::ReadOnly() const
{
    const QLineEdit* edit = LineEdit();
    return edit && edit->isReadOnly();
}

void TEdit::SetReadOnly(bool Value)
{
    if (QLineEdit* edit = LineEdit())
        edit->setReadOnly(Value);
}

QStringList TEdit::KitProperties() const
{
    return TWinControl::KitProperties()
           << QStringLiteral("Text") << QStringLiteral("MaxLength") << QStringLiteral("PasswordChar")
           << QStringLiteral("ReadOnly");
}

void TEdit::SetKitProperty(const QString& PropName, const QString& Text)
{
    if (SameText(PropName, u"Text"))
        SetText(Text);
    else if (SameText(PropName, u"MaxLength"))
        SetMaxLength(PropertyInteger(Text));
    else if (SameText(PropName, u"PasswordChar"))
        SetPasswordChar(PropertyChar(Text));
    else if (SameText(PropName, u"ReadOnly"))
        SetReadOnly(PropertyBoolean(Text));
    else
        TWinControl::SetKitProperty(PropName, Text);
}

// Fits the height to the style's size hint for the current font and leaves the width as it was
// set.
void TEdit::FontChanged()
{
    if (QLineEdit* edit = LineEdit())
        edit->resize(edit->width(), edit->sizeHint().height());
}
