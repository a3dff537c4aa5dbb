/*
 * AddNewFrame makes nothing and gives null; ConvertToPages changes nothing.
 */
#include "Libs/frames/gui_frame.h"

namespace framework {

TXMLNode* TGUIFrame::AddNewFrame(const QString&, TXMLNode*)
{
    return nullptr;
}

void TGUIFrame::ConvertToPages(TGUIFrame*) {}

} // namespace framework
