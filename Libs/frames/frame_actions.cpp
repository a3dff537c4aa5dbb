/*
 * Gives the frame's action, scenario and document calls empty bodies that do nothing.
 */
#include "Libs/frames/gui_frame.h"

namespace framework {

void TGUIFrame::ExecuteAction(TXAction*, TXMLNode*, TObjectBase*, const QString&) {}

void TGUIFrame::RunScenario(int32_t, const QString&) {}

void TGUIFrame::PrintDocument(int32_t, const QString&) {}

} // namespace framework
