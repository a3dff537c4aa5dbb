#pragma once

#include "Libs/services/script_library/script_automation.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

namespace framework {

// Makes a new automation object of one class.
using TAutomationFactory = std::function<std::shared_ptr<TDispatchObject>()>;

// What the framework's scripts may reach outside the program: which libraries an
// "external" declaration may load, which programs the standard functions may start, and
// which automation classes "createoleobject" may make. Scripts come from documents and
// users, so nothing is allowed that the host did not allow: this default allows exactly
// what was registered with it. A host with other rules derives its own and installs it
// with SetScriptHostPolicy.
class TScriptHostPolicy
{
public:
    virtual ~TScriptHostPolicy() = default;

    // Library is the name an "external" declaration gives, compared as written.
    virtual bool MayLoadLibrary(const QString& Library) const;
    virtual bool MayStartProgram(const QString& Program) const;
    // A new object of the class, its name compared ignoring case; null when there is no
    // such class.
    virtual std::shared_ptr<TDispatchObject> CreateAutomationObject(const QString& ClassName) const;

    void AllowLibrary(const QString& Library);
    void AllowProgram(const QString& Program);
    void RegisterAutomationClass(const QString& ClassName, TAutomationFactory Factory);

private:
    mutable std::mutex fLock; // hosts may register while scripts of other threads ask
    QSet<QString> fLibraries;
    QSet<QString> fPrograms;
    QHash<QString, TAutomationFactory> fClasses; // by lower-cased name
};

// The policy in force.
TScriptHostPolicy& ScriptHostPolicy();
// Replaces the policy; null puts a new default one (allowing nothing) in place. Call it
// while no script runs.
void SetScriptHostPolicy(std::unique_ptr<TScriptHostPolicy> Policy);

// Raise, naming what was refused, unless the policy allows it.
void RequireLibrary(const QString& Library);
void RequireProgram(const QString& Program);

} // namespace framework
