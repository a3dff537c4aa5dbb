#pragma once

#include "Libs/services/script/script_function.h"
#include "Libs/services/script/script_value.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace framework {

// How a script reaches a member of an automation object, as flags: a call or a read
// from an expression asks for a method call or a property read (the object decides
// which its member is); "obj.name := value" asks for a property write.
enum TAutomationCall : uint8_t { acMethod = 1, acPropertyGet = 2, acPropertyPut = 4 };
constexpr uint8_t acMethodOrGet = acMethod | acPropertyGet;

// At most this many arguments reach an automation member.
constexpr int32_t MaxAutomationArgs = 15;

// An argument as automation passes it: an integer, a Boolean (-1 for True, 0 for False)
// or a text.
struct TAutomationArg
{
    enum TKind : uint8_t { akInteger, akBoolean, akText };
    TKind Kind = akInteger;
    int32_t Integer = 0;
    QString Text;
};
using TAutomationArgs = std::vector<TAutomationArg>;

// An automation object, reached through its dispatch interface. Hosts register classes
// of them with the script host policy (script_host_policy.h); "createoleobject" makes one,
// and scripts hold it as a dispatch value with a shared reference.
class TDispatchObject
{
public:
    virtual ~TDispatchObject() = default;

    // The dispatch id of a member, the name compared ignoring case; -1 when the object
    // has no member of that name.
    virtual int32_t GetIDOfName(const QString& Name) = 0;
    // Calls the member DispID. Kind holds TAutomationCall flags; for a property write the
    // value is the last of Args. A failure raises.
    virtual TScriptValue Invoke(int32_t DispID, uint8_t Kind, const TAutomationArgs& Args) = 0;
};

// Calls a member of an automation object: the name is resolved first ("Method unknown: "
// + name when the object has none), then the first ParamCount values of Params become
// automation arguments (integers, Booleans and texts only, at most MaxAutomationArgs).
// A method call or property read gives the member's result, a property write 0.
TScriptValue InvokeAutomation(TDispatchObject& Object, const QString& Name, uint8_t Kind, TVariantParams& Params,
                              int32_t ParamCount);

// A new object of the automation class the host registered under ClassName, as a
// dispatch value; a class the host did not register raises, naming it.
TScriptValue CreateOleObject(const QString& ClassName);

} // namespace framework
