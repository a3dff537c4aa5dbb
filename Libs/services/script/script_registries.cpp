/*
 * Keeps the handler lists and the standard parser in one heap object that is built on first need
 * and freed as a whole. Both registering functions build it on demand, while the getters never do
 * and fall back to null or an empty list. The external caller lives outside it, so finalizing
 * leaves that pointer set.
 */
#include "Libs/services/script/script_registries.h"

#include "Libs/services/script/script_parser.h"
#include "Libs/services/script_library/script_standard.h"

#include <algorithm>
#include <memory>

namespace framework {

namespace {

struct TRegistries
{
    std::vector<TParserFunctionHandler> Functions;
    std::vector<TParserMethodHandler> Methods;
    std::unique_ptr<TParser> Standard = std::make_unique<TParser>(QString());
};

std::unique_ptr<TRegistries>& Registries()
{
    static std::unique_ptr<TRegistries> registries;
    return registries;
}

TExternalCaller gExternalCaller = nullptr;

template <class T>
void AddOnce(std::vector<T>& list, T handler)
{
    // A null handler is dropped silently, and a repeated one keeps its first place in the search
    // order.
    if (handler && std::find(list.begin(), list.end(), handler) == list.end())
        list.push_back(handler);
}

} // namespace

void InitParserRegistries()
{
    if (Registries())
        return;
    // Stored before the standard functions are registered, so a nested call during that step
    // returns at the check above.
    Registries() = std::make_unique<TRegistries>();
    RegisterStandardFunctions(*Registries()->Standard);
    SetStandardProcList(&Registries()->Standard->ProcList);
}

void FinalizeParserRegistries()
{
    // Cleared first because the pointer leads into the parser that the reset destroys.
    SetStandardProcList(nullptr);
    Registries().reset();
}

TParser* StandardParser()
{
    return Registries() ? Registries()->Standard.get() : nullptr;
}

void RegisterFunctionHandler(TParserFunctionHandler Handler)
{
    InitParserRegistries();
    AddOnce(Registries()->Functions, Handler);
}

void RegisterMethodHandler(TParserMethodHandler Handler)
{
    InitParserRegistries();
    AddOnce(Registries()->Methods, Handler);
}

const std::vector<TParserFunctionHandler>& FunctionHandlers()
{
    static const std::vector<TParserFunctionHandler> none;
    // The reference into the registries dangles after FinalizeParserRegistries.
    return Registries() ? Registries()->Functions : none;
}

const std::vector<TParserMethodHandler>& MethodHandlers()
{
    static const std::vector<TParserMethodHandler> none;
    return Registries() ? Registries()->Methods : none;
}

void SetExternalCaller(TExternalCaller Caller)
{
    gExternalCaller = Caller;
}

TExternalCaller ExternalCaller()
{
    return gExternalCaller;
}

} // namespace framework
