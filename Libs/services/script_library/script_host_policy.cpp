/*
 * Keeps one process-wide policy object and answers from its three registries whether a script may
 * load a library, start a program or create an automation object. The allowing and registering
 * methods fill the registries and the virtual queries read them, under a mutex that belongs to the
 * policy object. RequireLibrary and RequireProgram ask whichever policy is installed at that
 * moment and turn a refusal into an exception.
 */
#include "Libs/services/script_library/script_host_policy.h"

#include "platform/runtime/exception.h"

namespace framework {

namespace {

std::unique_ptr<TScriptHostPolicy>& Policy()
{
    static std::unique_ptr<TScriptHostPolicy> policy = std::make_unique<TScriptHostPolicy>();
    return policy;
}

} // namespace

bool TScriptHostPolicy::MayLoadLibrary(const QString& Library) const
{
    std::lock_guard<std::mutex> lock(fLock);
    return fLibraries.contains(Library);
}

bool TScriptHostPolicy::MayStartProgram(const QString& Program) const
{
    std::lock_guard<std::mutex> lock(fLock);
    return fPrograms.contains(Program);
}

std::shared_ptr<TDispatchObject> TScriptHostPolicy::CreateAutomationObject(const QString& ClassName) const
{
    TAutomationFactory factory;
    {
        // The factory is copied out under the lock and run after its release, because the mutex is
        // not recursive: a factory that registers another class would otherwise deadlock.
        std::lock_guard<std::mutex> lock(fLock);
        factory = fClasses.value(ClassName.toLower());
    }
    return factory ? factory() : nullptr;
}

void TScriptHostPolicy::AllowLibrary(const QString& Library)
{
    std::lock_guard<std::mutex> lock(fLock);
    fLibraries.insert(Library);
}

void TScriptHostPolicy::AllowProgram(const QString& Program)
{
    std::lock_guard<std::mutex> lock(fLock);
    fPrograms.insert(Program);
}

void TScriptHostPolicy::RegisterAutomationClass(const QString& ClassName, TAutomationFactory Factory)
{
    std::lock_guard<std::mutex> lock(fLock);
    // Registering a name again, in whatever case, replaces the earlier factory.
    fClasses.insert(ClassName.toLower(), std::move(Factory));
}

TScriptHostPolicy& ScriptHostPolicy()
{
    return *Policy();
}

void SetScriptHostPolicy(std::unique_ptr<TScriptHostPolicy> Replacement)
{
    Policy() = Replacement ? std::move(Replacement) : std::make_unique<TScriptHostPolicy>();
}

void RequireLibrary(const QString& Library)
{
    if (!ScriptHostPolicy().MayLoadLibrary(Library))
        throw Exception(QStringLiteral("Loading the library '%1' is not allowed by the host").arg(Library));
}

void RequireProgram(const QString& Program)
{
    if (!ScriptHostPolicy().MayStartProgram(Program))
        throw Exception(QStringLiteral("Starting the program '%1' is not allowed by the host").arg(Program));
}

} // namespace framework
