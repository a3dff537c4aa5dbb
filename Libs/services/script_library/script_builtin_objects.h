#pragma once

#include "html/markup/strings/fast_string.h"
#include "platform/lists/object_base.h"

#include <cstdint>

namespace framework {

// The string builder as scripts make it ("TFastString.Create(Delta)").
class TScriptFastString final : public TObjectBase
{
public:
    explicit TScriptFastString(int32_t Delta) : Builder(Delta) {}
    TFastString Builder;
};

// What scripts reach of the running program as "application": the object only names it.
class TScriptApplication final : public TObjectBase
{
public:
    // The one object, lent to every parser.
    static TScriptApplication& Instance();
    // Lets the application handle its pending events.
    void ProcessMessages();
};

// The clipboard as scripts reach it.
class TScriptClipboard final : public TObjectBase
{
public:
    static TScriptClipboard& Instance();
    void Copy(const QString& Text);
};

} // namespace framework
