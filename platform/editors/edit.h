#pragma once

#include "platform/controls/win_control.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QLineEdit;
class QObject;
class QWidget;

// A key typed into a control as its character (Enter is 13, Backspace 8, Ctrl+V 22);
// a handler that sets Key to the null character cancels it.
using TKeyPressEvent = std::function<void(TObjectBase* Sender, QChar& Key)>;

// Calls Handler with the character of every key typed into Widget (keys without one,
// such as the arrows, are not reported) and swallows the keys it cancels. The filter is
// a child of Widget and goes with it.
void InstallKeyPressFilter(QWidget* Widget, std::function<void(QChar& Key)> Handler);

// The kit's single-line edit, a QLineEdit. Its height follows its font, as the
// platform's edits size themselves.
class TEdit : public TWinControl
{
public:
    explicit TEdit(TComponent* AOwner);

    QLineEdit* LineEdit() const;

    // The text as the platform reads it (a masked edit keeps its blanks and literals).
    virtual QString Text() const;
    virtual void SetText(const QString& Value);
    // Typing is limited to that many characters; 0 or less: no limit.
    void SetMaxLength(int32_t Value);
    // The grey text shown while the edit is empty.
    void SetTextHint(const QString& Value);
    // Every character is shown as Value; a null character shows the text.
    void SetPasswordChar(QChar Value);
    // Without a border the edit draws no frame.
    void SetBorder(bool Value);
    bool ReadOnly() const;
    void SetReadOnly(bool Value);

    // Told of every character typed, before the edit takes it.
    TKeyPressEvent OnKeyPress;

    // Text, MaxLength, PasswordChar, ReadOnly besides the base's.
    QStringList KitProperties() const override;

protected:
    // For descendants over another line edit (the masked edit).
    TEdit(QLineEdit* Edit, TComponent* AOwner);
    void SetKitProperty(const QString& PropName, const QString& Text) override;
    void FontChanged() override;
};
