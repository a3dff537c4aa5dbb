#pragma once

#include "Libs/services/text/fast_list.h"
#include "Libs/services/checks/validators.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace framework {

// The validators of the process, by key. A field names its validators as a list of keys
// separated by ","; blanks around a key and letter case do not matter, and an unknown key
// stands for the validator that does nothing, so it never fails a check.
class TValidationService
{
public:
    TValidationService();
    ~TValidationService();
    TValidationService(const TValidationService&) = delete;
    TValidationService& operator=(const TValidationService&) = delete;

    // Keeps V under the lower-cased Key; a validator registered under that key before is
    // freed.
    void RegisterValidator(const QString& Key, std::unique_ptr<TAbstractValidator> V);
    // The validator of the lower-cased, trimmed Key; the do-nothing validator when none is
    // registered. The service keeps it.
    IValidator* GetValidator(const QString& Key);

    // The registered keys in sorted order and their validators.
    int32_t GetCount() const;
    QString GetKey(int32_t Index) const;
    TAbstractValidator* GetValbyIndex(int32_t Index) const;

    // The first error text of the validators in list order (the rest are not asked);
    // empty when every one passes.
    QString Check(const QString& Keys, const TScriptValue& Value, TObjectBase* Data = nullptr);
    // The value passed through each validator's Normalize in list order.
    QString Normalize(const QString& Keys, const QString& Value);
    // The first non-empty AllowedChars of the list.
    QString AllowedChars(const QString& Keys);
    // The largest MaxLength of the list, 0 when none is larger.
    int32_t MaxLength(const QString& Keys);
    // Whether one key of the list, trimmed, is "req" in any case.
    bool Required(const QString& Keys) const;

private:
    template <typename F>
    void ForEach(const QString& Keys, F&& f);

    TFastList List; // sorted, owns the validators
    TAbstractValidator fAbstract;
};

// The service of the process, made on first use and kept until exit.
TValidationService& ValidationService();

} // namespace framework
