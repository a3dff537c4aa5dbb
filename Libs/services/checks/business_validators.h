#pragma once

#include "Libs/services/checks/validators.h"

namespace framework {

// The validators of taxpayer numbers and bank accounts, with the input masks their
// fields use, and the one that writes names in proper case.

class TINNValidator : public TAbstractValidator
{
public:
    QString EditTemplate() override;
    QString Check(const TScriptValue& Value, TObjectBase* Data) override;
};

// Checks the control digit only: a field has no birth date to compare with.
class TIINValidator : public TAbstractValidator
{
public:
    QString EditTemplate() override;
    QString Check(const TScriptValue& Value, TObjectBase* Data) override;
};

class TRNNValidator : public TAbstractValidator
{
public:
    QString EditTemplate() override;
    QString Check(const TScriptValue& Value, TObjectBase* Data) override;
};

class TProperCaseValidator : public TAbstractValidator
{
public:
    QString Normalize(const QString& Value) override;
};

// Only the length is checked: an account number has 20 characters. Its key needs the
// bank's code, which a field does not have (see CheckRS and CheckKS).
class TBankAccountValidator : public TAbstractValidator
{
public:
    QString EditTemplate() override;
    QString Check(const TScriptValue& Value, TObjectBase* Data) override;
};

} // namespace framework
