#pragma once

#include "platform/editors/edit.h"

#include <QChar>
#include <QString>
#include <vector>

// A platform edit mask as a QLineEdit input mask. The platform's mask has up to three
// fields separated by ";": the picture, whether Text keeps the literal characters ("0"
// drops them, the default keeps them) and the character shown for an empty place
// (default "_"). Picture characters: "L"/"l" a letter (required/optional), "A"/"a" a
// letter or digit, "C"/"c" any character, "0"/"9" a digit, "#" a digit or sign, ">" and
// "<" upper and lower case from there on ("<>" neither), "!" (trimming blanks, which
// the input mask does not need), "\" makes the next character literal, ":" and "/" the
// time and date separators of the format settings; anything else is literal.
struct TEditMaskInfo
{
    QString InputMask;          // for QLineEdit::setInputMask; empty for an empty mask
    bool SaveLiterals = true;   // Text keeps the literals
    QChar Blank = u'_';         // shown for an empty place
    std::vector<bool> Literal;  // per place of the shown text: a literal, not an input
};

TEditMaskInfo TranslateEditMask(const QString& EditMask);

// The kit's masked edit: a TEdit whose input follows an edit mask. Its Text is the
// platform's: every place of the mask, empty places as spaces, the literals kept unless
// the mask says otherwise ("!99/99/0000;1;_" untouched reads "  .  .    ").
class TMaskEdit : public TEdit
{
public:
    explicit TMaskEdit(TComponent* AOwner);

    const QString& EditMask() const { return fEditMask; }
    void SetEditMask(const QString& Value);

    QString Text() const override;
    void SetText(const QString& Value) override;

    // EditMask besides the edit's.
    QStringList KitProperties() const override;

protected:
    void SetKitProperty(const QString& PropName, const QString& Text) override;

private:
    QString fEditMask;
    TEditMaskInfo fMask;
};
