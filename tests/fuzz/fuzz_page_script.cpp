// Arbitrary text, as UTF-8 or as raw UTF-16, parsed as a page-script program and, when it
// parses, run against a few fake host classes within a small budget of steps, calls and
// text. Every failure must come as an EInterpreterError with a place inside the text's
// lines, and the run must stop by itself.
#include "platform/interpreter/interpreter_class.h"
#include "platform/interpreter/interpreter_error.h"
#include "platform/interpreter/interpreter_program.h"

#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// A fake node: a name and a counter; its child is itself, one level down.
struct TFakeNode
{
    QString Name = QStringLiteral("root");
    int64_t Count = 0;
};

void RegisterFakeClasses()
{
    TInterpreterAdapter& a = GlobalInterpreterAdapter();
    a.AddClass(QStringLiteral("fake"), QStringLiteral("TBase"));
    a.AddClass(QStringLiteral("fake"), QStringLiteral("TFakeNode"), QStringLiteral("TBase"));
    a.AddGet(QStringLiteral("TBase"), QStringLiteral("name"), [](void* I, const TInterpreterArgs&) {
        return TInterpreterValue(static_cast<TFakeNode*>(I)->Name);
    }, 0);
    a.AddGet(QStringLiteral("TFakeNode"), QStringLiteral("add"), [](void* I, const TInterpreterArgs& Args) {
        auto* node = static_cast<TFakeNode*>(I);
        node->Count += Args[0].AsInteger();
        return TInterpreterValue(node->Count);
    }, 1);
    a.AddGet(QStringLiteral("TFakeNode"), QStringLiteral("child"), [](void* I, const TInterpreterArgs& Args) {
        return Args[0].AsBoolean() ? TInterpreterValue::Object(I, GlobalInterpreterAdapter().FindClass(QStringLiteral("TFakeNode")))
                                   : TInterpreterValue();
    }, 1);
    a.AddGet(QStringLiteral("TFakeNode"), QStringLiteral("settext"), [](void* I, const TInterpreterArgs& Args) {
        static_cast<TFakeNode*>(I)->Name = Args[0].AsText();
        return TInterpreterValue();
    }, 1);
    a.AddProperty(QStringLiteral("TFakeNode"), QStringLiteral("Count"), [](void* I) {
        return TInterpreterValue(static_cast<TFakeNode*>(I)->Count);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterFakeClasses(), true);
    (void)registered;

    uint8_t mode = 0;
    QString text;
    if (!ReadFuzzInput(data, size, mode, text))
        return 0;
    // Half the inputs get the frame the script bridge puts around an event script.
    if (mode & 2)
        text = QStringLiteral("program A;\r\nvar x, y: Integer;\r\nbegin ") + text + QStringLiteral(" end.");
    const auto lines = text.count(u'\n') + 1;

    TFakeNode root;
    TJvInterpreterProgram program;
    program.MaxSteps = 20000;
    program.MaxCallDepth = 40;
    program.MaxTextLength = 1 << 16;
    program.OnGetValue = [&](const QString& Identifier, TInterpreterValue& Value) {
        if (Identifier.compare(QStringLiteral("root"), Qt::CaseInsensitive) != 0)
            return false;
        Value = TInterpreterValue::Object(&root, GlobalInterpreterAdapter().FindClass(QStringLiteral("TFakeNode")));
        return true;
    };
    program.OnShowMessage = [](const QString& Message) { Check(Message.size() <= (1 << 16)); };
    program.SetSource(text);
    for (int run = 0; run < 2; ++run) {
        try {
            program.Run();
        } catch (const EInterpreterError& e) {
            Check(e.Line >= 1 && e.Line <= lines && e.Column >= 1);
        }
    }
    Check(program.ParseCount() <= 2);
    return 0;
}
