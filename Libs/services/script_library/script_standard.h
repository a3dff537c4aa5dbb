#pragma once

#include <QString>

namespace framework {

class TParser;

// Declares the standard functions, the three standard constructors and the texts that
// document the built-ins on Parser (the module-wide parser of script_registries.h).
void RegisterStandardFunctions(TParser& Parser);

// Whether scripts may write, delete, start, show or wait: files and folders changed,
// programs started, dialogs shown, the clipboard set, the current directory changed,
// pauses. On by default; a host that runs untrusted text (the fuzz targets) turns it off,
// and every such function then raises before it acts.
void SetScriptSideEffects(bool Allowed);
bool ScriptSideEffects();
// Raises "<Name> is not available: this host runs scripts without side effects" when
// they are off.
void RequireSideEffects(const QString& Name);

// A random integer from 0 to Range - 1 (0 for a Range below 1), from the generator that
// "Randomize" seeds.
int32_t RandomBelow(int32_t Range);

} // namespace framework
