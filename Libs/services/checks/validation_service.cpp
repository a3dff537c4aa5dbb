/*
 * Keeps validators under lower-cased keys and runs a comma-separated list of them over one value.
 * Check, Normalize, AllowedChars and MaxLength go through ForEach, which resolves each key with
 * GetValidator and stops as soon as the callback returns false. Check and AllowedChars stop at the
 * first non-empty answer, while Normalize and MaxLength visit the whole list. A validator has to
 * be registered before its key is used; until then the key resolves to the shared fAbstract.
 */
#include "Libs/services/checks/validation_service.h"

#include "Libs/services/checks/value_text.h"
#include "platform/runtime/text_compare.h"

#include <QStringList>

#include <algorithm>

namespace framework {

TValidationService::TValidationService()
    : List(true, true)
{
}

TValidationService::~TValidationService() = default;

void TValidationService::RegisterValidator(const QString& Key, std::unique_ptr<TAbstractValidator> V)
{
    // Only the case is folded here, while GetValidator also trims, so Key must come without blanks
    // at its ends to be found again.
    const QString key = AnsiLowerCase(Key);
    int32_t index = 0;
    if (List.Find(key, index)) {
        // The list frees an object only with itself, so a replaced one is freed here.
        delete List.Objects(index);
        List.Delete(index);
    }
    List.AddObject(key, V.release());
}

IValidator* TValidationService::GetValidator(const QString& Key)
{
    // The downcast below holds because RegisterValidator, which fills List, accepts nothing but a
    // TAbstractValidator.
    TObjectBase* found = nullptr;
    if (List.FindObject(AnsiLowerCase(TrimText(Key)), found) && found)
        return static_cast<TAbstractValidator*>(found);
    return &fAbstract;
}

int32_t TValidationService::GetCount() const
{
    return List.Count();
}

QString TValidationService::GetKey(int32_t Index) const
{
    return List.Strings(Index);
}

TAbstractValidator* TValidationService::GetValbyIndex(int32_t Index) const
{
    return static_cast<TAbstractValidator*>(List.Objects(Index));
}

template <typename F>
void TValidationService::ForEach(const QString& Keys, F&& f)
{
    // An empty Keys still splits into one empty key, so f runs once even then.
    for (const QString& key : Keys.split(QLatin1Char(',')))
        if (!f(*GetValidator(key)))
            return;
}

QString TValidationService::Check(const QString& Keys, const TScriptValue& Value, TObjectBase* Data)
{
    QString error;
    ForEach(Keys, [&](IValidator& v) {
        // Every validator asked gets Value as given; the Normalize of an earlier key has no effect
        // on it.
        error = v.Check(Value, Data);
        return error.isEmpty();
    });
    return error;
}

QString TValidationService::Normalize(const QString& Keys, const QString& Value)
{
    QString result = Value;
    ForEach(Keys, [&](IValidator& v) {
        // Each result feeds the next validator, so the order of the keys can matter.
        result = v.Normalize(result);
        return true;
    });
    return result;
}

QString TValidationService::AllowedChars(const QString& Keys)
{
    QString result;
    ForEach(Keys, [&](IValidator& v) {
        result = v.AllowedChars();
        return result.isEmpty();
    });
    return result;
}

int32_t TValidationService::MaxLength(const QString& Keys)
{
    int32_t result = 0;
    ForEach(Keys, [&](IValidator& v) {
        result = std::max(result, v.MaxLength());
        return true;
    });
    return result;
}

bool TValidationService::Required(const QString& Keys) const
{
    // Compares the text of the keys only, so the answer does not depend on what is registered
    // under "req".
    for (const QString& key : Keys.split(QLatin1Char(',')))
        if (AnsiSameText(TrimText(key), u"req"))
            return true;
    return false;
}

TValidationService& ValidationService()
{
    // Made on first use (safely, should two threads ask at once) and freed only at exit,
    // so validators handed out stay valid for the life of the process.
    static TValidationService service;
    return service;
}

} // namespace framework
