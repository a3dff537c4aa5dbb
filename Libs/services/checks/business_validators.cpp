/*
 * Connects field validation to the check functions: each Check turns the script value into text,
 * tests it, and returns an empty string for a pass or the message to show for a failure. An empty
 * text fails every one of these checks. The proper case validator rewrites the value instead and
 * rejects nothing here.
 */
#include "Libs/services/checks/business_validators.h"

#include "Libs/services/checks/business_checks.h"
#include "Libs/services/text/string_case.h"
#include "Libs/services/checks/value_text.h"

namespace framework {

namespace {

QString TwelveDigits()
{
    return QStringLiteral("000000000000");
}

} // namespace

QString TINNValidator::EditTemplate()
{
    // Twelve places fit the longer form; Check also passes a valid number of ten digits.
    return TwelveDigits();
}

QString TINNValidator::Check(const TScriptValue& Value, TObjectBase* Data)
{
    return CheckINN(ValueText(Value)) ? QString() : QStringLiteral("Некорректный ИНН");
}

QString TIINValidator::EditTemplate()
{
    return TwelveDigits();
}

QString TIINValidator::Check(const TScriptValue& Value, TObjectBase* Data)
{
    return CheckIIN(ValueText(Value)) ? QString() : QStringLiteral("Некорректный ИИН");
}

QString TRNNValidator::EditTemplate()
{
    return TwelveDigits();
}

QString TRNNValidator::Check(const TScriptValue& Value, TObjectBase* Data)
{
    return CheckRNN(ValueText(Value)) ? QString() : QStringLiteral("Некорректный РНН");
}

QString TProperCaseValidator::Normalize(const QString& Value)
{
    return ProperCase(Value);
}

QString TBankAccountValidator::EditTemplate()
{
    return QStringLiteral("00000000000000000000");
}

QString TBankAccountValidator::Check(const TScriptValue& Value, TObjectBase* Data)
{
    // Letters count too, so any 20 characters pass.
    return ValueText(Value).size() == 20 ? QString() : QStringLiteral("Некорректный номер счета");
}

} // namespace framework
