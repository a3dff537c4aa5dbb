#pragma once

#include "platform/controls/win_control.h"

#include <QChar>
#include <QString>
#include <cstdint>

class QLineEdit;

// The kit's single-line edit, a QLineEdit. Its height follows its font, as the
// platform's edits size themselves.
class TEdit : public TWinControl
{
public:
    explicit TEdit(TComponent* AOwner);

    QLineEdit* LineEdit() const;

    QString Text() const;
    void SetText(const QString& Value);
    // Typing is limited to that many characters; 0 or less: no limit.
    void SetMaxLength(int32_t Value);
    // The grey text shown while the edit is empty.
    void SetTextHint(const QString& Value);
    // Every character is shown as Value; a null character shows the text.
    void SetPasswordChar(QChar Value);
    // Without a border the edit draws no frame.
    void SetBorder(bool Value);

protected:
    void FontChanged() override;
};
