/*
 * Wires the framework library together at start-up: the script parser's registries, the hook for
 * external functions, the validators by key, and the handlers that give scripts their functions
 * and methods. Later lookups go through those shared registries and the validation service, so
 * initialization has to run before scripts or validators are used.
 */
#include "Libs/services/server/services_library.h"

#include "Libs/services/checks/business_validators.h"
#include "Libs/services/checks/company_names.h"
#include "Libs/services/data/data_packet.h"
#include "Libs/services/data/db_script.h"
#include "Libs/services/script_library/script_native.h"
#include "Libs/services/script/script_registries.h"
#include "Libs/services/soap/soap_script.h"
#include "Libs/services/checks/validation_service.h"

#include <memory>

namespace framework {

void InitializeServicesLibrary()
{
    // Comes first, because the handler registrations below add to the registries this sets up.
    InitParserRegistries();
    SetExternalCaller(CallExternalFunction);
    TValidationService& service = ValidationService();
    // Each validator is handed over by unique_ptr, so the service owns it from here on. The keys
    // are passed exactly as spelled, some in lower case and some in upper.
    service.RegisterValidator(QStringLiteral("email"), std::make_unique<TEmailValidator>());
    service.RegisterValidator(QStringLiteral("lower"), std::make_unique<TLowerCaseValidator>());
    service.RegisterValidator(QStringLiteral("upper"), std::make_unique<TUpperCaseValidator>());
    service.RegisterValidator(QStringLiteral("trim"), std::make_unique<TTrimValidator>());
    service.RegisterValidator(QStringLiteral("req"), std::make_unique<TRequiredValidator>());
    service.RegisterValidator(QStringLiteral("nospace"), std::make_unique<TNoSpaceValidator>());
    service.RegisterValidator(QStringLiteral("INN"), std::make_unique<TINNValidator>());
    service.RegisterValidator(QStringLiteral("IIN"), std::make_unique<TIINValidator>());
    service.RegisterValidator(QStringLiteral("RNN"), std::make_unique<TRNNValidator>());
    service.RegisterValidator(QStringLiteral("PROPERCASE"), std::make_unique<TProperCaseValidator>());
    service.RegisterValidator(QStringLiteral("BANKACCOUNT"), std::make_unique<TBankAccountValidator>());
    RegisterFunctionHandler(CustomerNameFunctionHandler);
    RegisterFunctionHandler(SOAPFunctionHandler);
    RegisterMethodHandler(SOAPMethodHandler);
    RegisterFunctionHandler(DataSetScriptFunctions);
    RegisterMethodHandler(DBScriptMethods);
}

// Makes one call, for the parser registries; the validation service is not addressed here.
void FinalizeServicesLibrary()
{
    FinalizeParserRegistries();
}

} // namespace framework
