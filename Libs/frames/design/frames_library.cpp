/*
 * Connects the frames' script methods, page conversion and editor to the framework's hooks; a hook
 * that is assigned again simply gets the same function.
 */
#include "Libs/frames/design/frames_library.h"

#include "Libs/frames/design/frame_editor.h"
#include "Libs/frames/frame/component_loader.h"
#include "Libs/frames/frame/frame_script_methods.h"
#include "Libs/frames/frame/gui_frame.h"

namespace framework {

void InitializeFramesLibrary()
{
    RegisterMethodHandler(GUIFrameScriptMethod);
    FrameDesignHooks().ConvertToPages = [](TGUIFrame* OwnerFrame, TGUIFrame* Frame) {
        OwnerFrame->ConvertToPages(Frame);
    };
    InstallFrameEditor();
}

} // namespace framework
