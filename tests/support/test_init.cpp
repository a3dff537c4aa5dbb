/*
 * Brings up the libraries that a test executable's HT_LINKS macros select, and shuts them down
 * again. The stepped clock is installed before any library starts and removed after the last
 * finalizer, so no library code runs on another clock in between. Linking the controls also
 * switches on the engine's part, including its animation thread.
 */
#include "support/test_init.h"

#include "platform/system/thread_clock.h"

#ifdef HT_LINKS_HT_CONTROLS
#include "html/controls/controls_library.h"
#define HT_LINKS_HT_ENGINE
#endif

#ifdef HT_LINKS_HT_SERVICES
#include "Libs/services/server/services_library.h"
#endif

#ifdef HT_LINKS_HT_ENGINE
#include "html/engine/document/animation_thread.h"
#include "html/engine/dom/engine_registry.h"
#endif

#ifdef HT_LINKS_HT_REPORTS
#include "html/reports/reports_library.h"
#endif

#ifdef HT_LINKS_HT_PIPELINE
#include "Libs/pipeline/pipeline_library.h"
#endif

#ifdef HT_LINKS_HT_GUI
#include "Libs/gui/gui_library.h"
#include "Libs/inspector/inspector_library.h"
#endif

#ifdef HT_LINKS_HT_FRAMES
#include "Libs/frames/design/frames_library.h"
#endif

#include <chrono>

TSteppedThreadClock& TestThreadClock()
{
    // Built on first use, so it exists whichever caller comes first, and it lasts until the
    // program exits.
    static TSteppedThreadClock clock;
    return clock;
}

void InitializeLibrariesForTests()
{
    SetThreadClock(&TestThreadClock());
#ifdef HT_LINKS_HT_REPORTS
    InitializeReportsLibrary();
#endif
#ifdef HT_LINKS_HT_ENGINE
#ifdef HT_LINKS_HT_CONTROLS
    InitializeControlsLibrary();
#else
    InitializeEngine();
#endif
    // Started now, while no document exists: its first step, which comes without
    // waiting for the clock, finds nothing to move, and it then sleeps until a test
    // advances the clock.
    const int64_t sleeps = TestThreadClock().Sleeps();
    // The count is taken before the thread starts, so a sleep that begins at once is not missed:
    // from 0, the wait is for 1, for at most ten seconds.
    AnimationThread();
    TestThreadClock().WaitForSleeps(sleeps + 1, std::chrono::seconds(10));
#endif
#ifdef HT_LINKS_HT_SERVICES
    framework::InitializeServicesLibrary();
#endif
#ifdef HT_LINKS_HT_GUI
    framework::InitializeGuiLibrary();
#endif
#ifdef HT_LINKS_HT_INSPECTOR
    framework::InitializeInspectorLibrary();
#endif
#ifdef HT_LINKS_HT_PIPELINE
    framework::InitializePipelineLibrary();
#endif
#ifdef HT_LINKS_HT_FRAMES
    framework::InitializeFramesLibrary();
#endif
}

void FinalizeLibrariesForTests()
{
#ifdef HT_LINKS_HT_PIPELINE
    framework::FinalizePipelineLibrary();
#endif
#ifdef HT_LINKS_HT_ENGINE
    FinalizeEngine();
#endif
#ifdef HT_LINKS_HT_SERVICES
    framework::FinalizeServicesLibrary();
#endif
#ifdef HT_LINKS_HT_REPORTS
    FinalizeReportsLibrary();
#endif
    SetThreadClock(nullptr);
}
