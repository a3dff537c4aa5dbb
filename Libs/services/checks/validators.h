#pragma once

#include "Libs/services/checks/regexp_matcher.h"
#include "Libs/services/script/script_value.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <cstdint>

namespace framework {

// A field validator as the forms and the property inspector see it: an input mask, the
// characters a field accepts, its longest length, the check of a value (an error text,
// empty when the value is valid) and the normal form of a typed text. Interface pointers
// carry no reference count: the validation service owns every validator, so a pointer
// obtained from it never frees anything.
class IValidator
{
public:
    virtual QString EditTemplate() = 0;
    virtual QString AllowedChars() = 0;
    virtual int32_t MaxLength() = 0;
    virtual QString Check(const TScriptValue& Value, TObjectBase* Data) = 0;
    virtual QString Normalize(const QString& Value) = 0;

protected:
    ~IValidator() = default; // never deleted through the interface
};

// The base of every validator, and itself the validator that does nothing: no mask, no
// restrictions, every value valid, every text already normal.
class TAbstractValidator : public TObjectBase, public IValidator
{
public:
    TAbstractValidator() = default;

    QString EditTemplate() override { return QString(); }
    QString AllowedChars() override { return fAllowedChars; }
    int32_t MaxLength() override { return fMaxLength; }
    QString Check(const TScriptValue& Value, TObjectBase* Data) override { return QString(); }
    QString Normalize(const QString& Value) override { return Value; }

protected:
    QString fAllowedChars;
    int32_t fMaxLength = 0;
};

// Valid when the value's normal form matches Pattern (case-sensitive, no options);
// otherwise ErrorMessage. The pattern is compiled once, here, so a pattern that does
// not compile raises (with PCRE2's message) when the validator is created.
class TRegexpValidator : public TAbstractValidator
{
public:
    // An empty AMessage gives "Значение не соответствует шаблону".
    TRegexpValidator(const QString& APattern, const QString& AMessage);

    QString Check(const TScriptValue& Value, TObjectBase* Data) override;

    const QString Pattern;
    const QString ErrorMessage;

private:
    TRegExpMatcher fMatcher;
};

// "email": a trimmed, lower-case address whose last part has 2 to 4 letters.
class TEmailValidator : public TRegexpValidator
{
public:
    TEmailValidator();
    QString Normalize(const QString& Value) override;
};

// "lower" and "upper": the text in one case, by the framework's fixed case rule.
class TLowerCaseValidator : public TAbstractValidator
{
public:
    QString Normalize(const QString& Value) override;
};

class TUpperCaseValidator : public TAbstractValidator
{
public:
    QString Normalize(const QString& Value) override;
};

// "trim": without blanks and control characters at both ends.
class TTrimValidator : public TAbstractValidator
{
public:
    QString Normalize(const QString& Value) override;
};

// "req": an empty value (Null too) is refused. Blanks are a value: "   " passes.
class TRequiredValidator : public TAbstractValidator
{
public:
    QString Check(const TScriptValue& Value, TObjectBase* Data) override;
};

// "nospace": a text with a blank (U+0020) in it is refused.
class TNoSpaceValidator : public TAbstractValidator
{
public:
    QString Check(const TScriptValue& Value, TObjectBase* Data) override;
};

} // namespace framework
