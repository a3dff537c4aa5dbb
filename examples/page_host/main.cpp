// A host of the engine whose page runs a script: a click on the page's button runs its
// onclick script, which changes another element and shows a message that the host
// prints; then the host types into the page's text input and reads it back. It runs
// offscreen and clicks and types with QTest, so it needs no display.
#include "html/controls/controls_library.h"
#include "html/controls/panel/ht_panel.h"
#include "html/controls/script/page_script_adapter.h"
#include "html/engine/dom/engine_registry.h"
#include "html/engine/forms/input_element.h"
#include "platform/components/application_errors.h"
#include "platform/editors/edit.h"
#include "platform/system/local_files.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitializeControlsLibrary(); // starts the engine and its page scripts
    // A failing script (a syntax error, a limit passed) is reported here, and the panel
    // goes on.
    SetApplicationErrorHandler([](const QString& Message) { std::printf("Script error: %s\n", qPrintable(Message)); });
    {
        THtPanel panel;
        panel.resize(480, 320);
        panel.SetHTMLText(QString::fromUtf8(ReadLocalFile(QStringLiteral("page.html"))));
        // Each new page has a script adapter of its own: its ShowMessage is set after every
        // page change.
        auto* scripts = dynamic_cast<THtJVScriptAdapter*>(panel.Doc()->ScriptAdapter());
        if (!scripts->JI)
            scripts->Compile(); // a page without script elements has no program yet
        scripts->JI->OnShowMessage = [](const QString& Message) {
            std::printf("Message: %s\n", qPrintable(Message));
        };
        panel.show();
        panel.grab(); // the first paint, as an event loop would make it: the page takes the mouse

        // A click on the button runs its onclick script.
        THtDocument* doc = panel.Doc();
        const TPoint at = doc->GetElementbyId(QStringLiteral("greet"))->AbsolutePosition();
        QTest::mouseClick(panel.Viewport(), Qt::LeftButton, {}, QPoint(at.X + 2, at.Y + 2));
        std::printf("Greeting class: %s\n", qPrintable(doc->GetElementbyId(QStringLiteral("greeting"))->StyleClass()));

        // The text input is a native edit on the panel; typing goes there.
        auto* name = dynamic_cast<TInputElement*>(doc->GetElementbyId(QStringLiteral("name")));
        QTest::keyClicks(name->Edit()->LineEdit(), QStringLiteral("Ada"));
        std::printf("Value: %s\n", qPrintable(name->Value()));
        // name=value of every named input with a value: the check box is not among them.
        for (const QString& pair : doc->FormValues())
            std::printf("Form value: %s\n", qPrintable(pair));
    }
    FinalizeEngine();
    return 0;
}
