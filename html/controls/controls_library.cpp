/*
 * Starts the engine, then registers the SVG elements, the script bridge and the video element, in
 * that order.
 */
#include "html/controls/controls_library.h"

#include "html/controls/script/script_classes.h"
#include "html/controls/svg/svg_registry.h"
#include "html/controls/video/video_element.h"
#include "html/engine/dom/engine_registry.h"

void InitializeControlsLibrary()
{
    InitializeEngine();
    RegisterSVGElements();
    RegisterScriptBridge();
    RegisterVideoElement();
}
