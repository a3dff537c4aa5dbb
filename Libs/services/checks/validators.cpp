/*
 * Implements the checks and normal forms of the concrete validators. The checks judge a value by
 * its ValueText, whatever its kind, and answer an empty string when it is valid. The pattern and
 * required checks first pass that text through the virtual Normalize, so an override in a subclass
 * changes what they test.
 */
#include "Libs/services/checks/validators.h"

#include "Libs/services/checks/value_text.h"
#include "platform/runtime/text_compare.h"

namespace framework {

// An empty message has to be replaced, because Check returns ErrorMessage on a mismatch and an
// empty text would read as valid.
TRegexpValidator::TRegexpValidator(const QString& APattern, const QString& AMessage)
    : Pattern(APattern),
      ErrorMessage(AMessage.isEmpty() ? QStringLiteral("Значение не соответствует шаблону") : AMessage),
      fMatcher(APattern)
{
}

QString TRegexpValidator::Check(const TScriptValue& Value, TObjectBase* Data)
{
    return fMatcher.Matches(Normalize(ValueText(Value))) ? QString() : ErrorMessage;
}

TEmailValidator::TEmailValidator()
    : TRegexpValidator(
          QStringLiteral("^[_a-z0-9-]+(\\.[_a-z0-9-]+)*@[a-z0-9-]+(\\.[a-z0-9-]+)*(\\.[a-z]{2,4})$"),
          QStringLiteral("Некорректный e-mail адрес"))
{
}

// The inherited Check calls this, so blanks around an address are accepted, but capitals still
// fail the pattern.
QString TEmailValidator::Normalize(const QString& Value)
{
    return TrimText(Value);
}

QString TLowerCaseValidator::Normalize(const QString& Value)
{
    return AnsiLowerCase(Value);
}

QString TUpperCaseValidator::Normalize(const QString& Value)
{
    return AnsiUpperCase(Value);
}

QString TTrimValidator::Normalize(const QString& Value)
{
    return TrimText(Value);
}

QString TRequiredValidator::Check(const TScriptValue& Value, TObjectBase* Data)
{
    if (Normalize(ValueText(Value)).isEmpty())
        return QStringLiteral("Пожалуйста заполните необходимое поле");
    return QString();
}

QString TNoSpaceValidator::Check(const TScriptValue& Value, TObjectBase* Data)
{
    // Reads the text without Normalize, so a blank at either end is refused too, while a tab
    // passes.
    if (ValueText(Value).contains(QLatin1Char(' ')))
        return QStringLiteral("Поле не должно содержать пробелов");
    return QString();
}

} // namespace framework
