#pragma once

#include <QString>
#include <memory>

class TObjectBase;

namespace framework {

class IXDictionary;
class TAppServer;

// The named dictionaries that editors show, built from the server's definitions and kept
// in its cache. A name may carry parameters in parentheses, "cities(5)" or "streets(5, 12)";
// a definition is "$" and a script that leaves the rows as XML in "result", or an SQL text
// or bracketed script with one "%s" per parameter.

// The base name and parameter text of a dictionary name.
struct TDictionaryName
{
    QString Base;
    QString Params;
};
// Name split at its first "(": the part before it, and what follows it without its last
// character (the closing parenthesis) and the blanks around. A name without "(" is the base name, with Params as its parameters.
TDictionaryName SplitDictionaryName(const QString& Name, const QString& Params = QString());
// The key the cache holds a dictionary under: the base name in upper case, followed by
// "(" + the parameter text + ")" when there is one.
QString DictionaryKey(const TDictionaryName& Name);

// The dictionary of Name, from the cache or newly built. Sender and Editor are the
// asking frame and editor, which frames pass along when they hand this to editors.
void GetDictionary(TAppServer* Server, TObjectBase* Sender, TObjectBase* Editor, const QString& Name,
                   std::shared_ptr<IXDictionary>& Dictionary);
// The dictionary of Name with Params (unless Name carries its own), from the cache or
// built from its definition and cached. A name without a definition raises
// "Словарь %s не зарегистрирован".
void FindXDictionary(TAppServer* Server, const QString& Name, const QString& Params,
                     std::shared_ptr<IXDictionary>& Dictionary);
// A dictionary of the rows a script leaves in "result": by integer key when every row's
// first attribute is a distinct integer, otherwise by that attribute's text.
std::shared_ptr<TObjectBase> ScriptXDictionary(TAppServer* Server, const QString& Script);
// A dictionary of the rows SQL selects. Each comma-separated parameter, trimmed, is bound
// in place of the next "%s" (with the quotes around it, if any), so a parameter is only
// ever a value; more parameters than marks raise "Словарь не содержит указанного числа
// параметров (<SQL>)".
std::shared_ptr<TObjectBase> SQLXDictionary(TAppServer* Server, const QString& SQL, const QString& Params);
// Drops Name's dictionary from the cache, so that the next lookup builds it again; editors
// that hold it keep their copy.
void RefreshDictionary(TAppServer* Server, const QString& Name);

} // namespace framework
