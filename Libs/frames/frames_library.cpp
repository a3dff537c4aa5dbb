/*
 * Connects the frames to script calls and design commands, then installs the frame editor.
 */
#include "Libs/frames/frames_library.h"

#include "Libs/frames/component_loader.h"
#include "Libs/frames/frame_editor.h"
#include "Libs/frames/frame_script_methods.h"
#include "Libs/frames/gui_frame.h"

namespace framework {

void InitializeFramesLibrary()
{
    RegisterMethodHandler(GUIFrameScriptMethod);
    // Assigned, not appended: a second call replaces the hook.
    FrameDesignHooks().ConvertToPages = [](TGUIFrame* OwnerFrame, TGUIFrame* Frame) {
        OwnerFrame->ConvertToPages(Frame);
    };
    InstallFrameEditor();
}

} // namespace framework
