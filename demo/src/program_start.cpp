/*
 * Starts and ends the demo around one Qt event loop. The libraries are initialized first, then the
 * application, its style and the main window are made, and the command-line options become
 * single-shot timers that act once the loop runs. Application and window live in an inner block,
 * so both are gone before the libraries are finalized.
 */
#include "demo/src/program_start.h"

#include "Libs/frames/design/frames_library.h"
#include "Libs/gui/gui_library.h"
#include "Libs/inspector/inspector_library.h"
#include "Libs/pipeline/pipeline_library.h"
#include "Libs/services/server/services_library.h"
#include "demo/src/main_form.h"
#include "demo/src/page_visit.h"
#include "demo/src/visual_style.h"
#include "html/controls/controls_library.h"
#include "html/engine/dom/engine_registry.h"
#include "html/reports/reports_library.h"
#include "platform/controls/panel.h"
#include "platform/forms/control_classes.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

void InitializeDemoLibraries()
{
    Q_INIT_RESOURCE(demo);
    InitializeReportsLibrary();
    InitializeControlsLibrary();
    framework::InitializeServicesLibrary();
    framework::InitializeGuiLibrary();
    framework::InitializeInspectorLibrary();
    framework::InitializePipelineLibrary();
    framework::InitializeFramesLibrary();
    RegisterControlClass(QStringLiteral("TPanel"), [](TComponent& Owner) { return new TPanel(&Owner); });
}

std::unique_ptr<TForm1> ShowMainWindow()
{
    auto form = std::make_unique<TForm1>();
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    font.setStyleHint(QFont::SansSerif);
    form->setFont(font);
    // Without a window manager nothing maximizes a window: it gets the screen's size
    // first, so it fills the screen either way.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form->setGeometry(screen->availableGeometry());
    form->showMaximized();
    return form;
}

namespace {

// Milliseconds after "--quit-after"; -1 without the option or with no number after it.
int QuitAfter(const QStringList& Arguments)
{
    const qsizetype at = Arguments.indexOf(QStringLiteral("--quit-after"));
    bool number = false;
    // When the option is missing or is the last argument, toInt does not run and number stays
    // false. "500" gives 500, while "abc" and "-5" both give -1.
    const int ms = at >= 0 && at + 1 < Arguments.size() ? Arguments[at + 1].toInt(&number) : -1;
    return number && ms >= 0 ? ms : -1;
}

// Whether "--visit-pages" is given; Folder is the argument after it unless that is an
// option of its own.
bool VisitPagesOption(const QStringList& Arguments, QString& Folder)
{
    const qsizetype at = Arguments.indexOf(QStringLiteral("--visit-pages"));
    if (at < 0)
        return false;
    if (at + 1 < Arguments.size() && !Arguments[at + 1].startsWith(u'-'))
        Folder = Arguments[at + 1];
    return true;
}

} // namespace

int RunDemoProgram(int argc, char** argv)
{
    InitializeDemoLibraries();
    int result = 0;
    {
        QApplication app(argc, argv);
        ApplyVisualStyle(app, QString::fromLatin1(VisualStyleFile), QString::fromLatin1(VisualStyleName));
        std::unique_ptr<TForm1> form = ShowMainWindow();
        // The timer callbacks capture out, form and shotFolder by reference. All three outlive
        // app.exec(), the call during which the timers fire.
        QTextStream out(stdout);
        const int quitAfter = QuitAfter(QApplication::arguments());
        if (quitAfter >= 0)
            QTimer::singleShot(quitAfter, form.get(), [&] {
                out << "Shown page: " << form->PageControl1->tabText(form->PageControl1->currentIndex())
                    << (form->isVisible() ? "" : " (window hidden)") << Qt::endl;
                form->close();
            });
        QString shotFolder;
        // With a delay of zero the visit still waits for the event loop, so it starts inside
        // app.exec() and not here.
        if (VisitPagesOption(QApplication::arguments(), shotFolder))
            QTimer::singleShot(0, form.get(), [&] {
                VisitPages(*form, out, shotFolder);
                form->close();
            });
        result = app.exec();
        // The count is a member of the window, so it has to be read before the reset below.
        if (quitAfter >= 0)
            out << "FormClose ran " << form->FormCloseCount << " time(s)" << Qt::endl;
        // Widgets need a living QApplication, so the window is destroyed while app still exists.
        form.reset();
    }
    framework::FinalizePipelineLibrary();
    FinalizeEngine();
    FinalizeReportsLibrary();
    return result;
}
