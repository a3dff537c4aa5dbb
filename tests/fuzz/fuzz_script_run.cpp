// Arbitrary text, as UTF-8 or as raw UTF-16, compiled and run by the framework's script
// interpreter with the used units left unread and without the functions that write,
// delete, start, show or wait. A run is held to a budget: the debug
// event raises after a few thousand statements or once the texts in the variables grow
// past a megabyte. Every failure must come as an Exception, positioned inside the
// script, and the parser must be freed cleanly with whatever the script made.
#include "Libs/services/script/script_error.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/script_library/script_standard.h"
#include "Libs/services/server/services_library.h"

#include "fuzz_application.h"
#include "fuzz_input.h"

#include <QApplication>
#include <cstddef>
#include <cstdint>

// Qt's widgets and fonts keep caches for the whole run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Widgets\n";
}

namespace {

constexpr int32_t StatementBudget = 4000;
constexpr qsizetype TextBudget = 1 << 20;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Scripts may make controls ("TEdit.create"), which are widgets.
    // Arbitrary scripts must not write, delete, start, show or wait: those functions raise.
    StartOffscreenApplication<QApplication>("fuzz_script_run", nullptr, [] {
        framework::InitializeServicesLibrary();
        framework::SetScriptSideEffects(false);
    });

    uint8_t mode = 0;
    QString text;
    if (!ReadFuzzInput(data, size, mode, text))
        return 0;
    framework::TParser parser(text);
    parser.SilentMode = true;
    int32_t statements = 0;
    parser.DebugEvent = [&](framework::TParser& Sender, const framework::TToken&) {
        if (++statements > StatementBudget)
            throw Exception(QStringLiteral("Statement budget exhausted"));
        qsizetype total = 0;
        for (const framework::TScriptValue& value : Sender.vars)
            if (const QString* s = value.IfString())
                total += s->size();
        if (total > TextBudget)
            throw Exception(QStringLiteral("Text budget exhausted"));
    };
    try {
        parser.Compile();
    } catch (const EParserError&) {
        return 0;
    }
    for (int run = 0; run < 2; ++run) {
        try {
            parser.Run();
        } catch (const Exception&) {
            Check(parser.ErrorPos == -1 || (parser.ErrorPos >= 0 && parser.ErrorPos <= parser.Script.size()));
            (void)parser.ErrorLine();
        }
        Check(parser.ExStackCount == 0 && parser.BoolStackCount == 0);
    }
    if (parser.ProcList.Count() > 0) {
        framework::TVariantParams frame;
        try {
            (void)parser.RunProc(parser.ProcList.Strings(0), 0, nullptr, 0);
            (void)parser.ExtCallFunction(parser.ProcList.Strings(0), frame, 0);
        } catch (const Exception&) {
        }
    }
    return 0;
}
