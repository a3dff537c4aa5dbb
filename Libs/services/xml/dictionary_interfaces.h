#pragma once

#include <QString>
#include <cstdint>

class TStringList;

namespace framework {

// A lookup from stored keys to display values, handed around by the framework's editors
// and frames. Not reference counted: whoever owns the object decides its lifetime.
class IXDictionary
{
public:
    virtual ~IXDictionary() = default;

    virtual QString ValuebyKey(const QString& Key) = 0;     // "" when the key is absent
    virtual QString KeybyValue(const QString& Value) = 0;   // "" when no entry shows Value
    virtual void ValuesToStrings(TStringList& Strings) = 0; // appends every display value
    virtual void KeysToStrings(TStringList& Strings) = 0;   // appends every key
    virtual int32_t GetCount() = 0;
};

// Turns a stored value into display text and lets the user choose another one. Host
// applications supply the implementations; the framework only calls them.
class IDictionarySelector
{
public:
    virtual ~IDictionarySelector() = default;

    virtual QString DisplayText(const QString& Value) = 0;
    // The newly chosen stored value, "" when nothing was chosen.
    virtual QString SelectValue(const QString& Value) = 0;
};

} // namespace framework
