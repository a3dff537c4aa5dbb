#pragma once

#include "platform/controls/win_control.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QPlainTextEdit;

// The kit's multi-line edit, a QPlainTextEdit: its text as lines.
class TMemo : public TWinControl
{
public:
    explicit TMemo(TComponent* AOwner);

    QPlainTextEdit* PlainTextEdit() const;

    // Lines joined by line feeds.
    QString Text() const;
    void SetText(const QString& Value);
    QStringList Lines() const;
    // Replaces the lines; a text is split at CR LF, LF or CR.
    void SetLines(const QStringList& Value);
    void SetLinesText(const QString& Value);
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    // The text is cut to that many characters; 0 or less: no limit.
    void SetMaxLength(int32_t Value);
    void SetWordWrap(bool Value);

    // Text, Lines, ReadOnly, MaxLength, WordWrap besides the base's.
    QStringList KitProperties() const override;

protected:
    void SetKitProperty(const QString& PropName, const QString& Text) override;

private:
    void ApplyMaxLength();
    int32_t fMaxLength = 0;
};
