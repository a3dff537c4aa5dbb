/*
 * Makes one server document for the rows of the frame's first grid and either prints or shows it.
 * With two or more rows selected, the user confirms and the document is made and printed for each
 * row in turn under the server's progress display; otherwise it is made once for the focused row
 * and shown. Both ways use the same period, read from the host frame beforehand.
 */
#include "Libs/frames/frame/gui_frame.h"

#include "Libs/frames/frame/frame_interfaces.h"
#include "Libs/gui/gui_messages.h"
#include "Libs/gui/vxml_tree.h"
#include "platform/controls/frame.h"
#include "platform/runtime/format.h"
#include "platform/runtime/interface_cast.h"

namespace framework {

namespace {

// Ends the server's progress display however the series ends.
class TProgressScope
{
public:
    TProgressScope(TAppServer& Server, const QString& Caption, int32_t Count) : fServer(Server)
    {
        fServer.StartProgress(Caption, Count);
    }
    ~TProgressScope() { fServer.EndProgress(); }
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;

private:
    TAppServer& fServer;
};

} // namespace

void TGUIFrame::PrintDocument(int32_t DocumentID, const QString& Caption)
{
    TAppServer& server = CheckedAppServer(AppServer);
    // Both dates stay zero when the frame has no host component to ask.
    TDateTime start = 0, end = 0;
    if (TFrame* host = FrameComponent)
        InterfaceCast<IXFrame2>(host).GetPeriod(start, end);
    TVXMLTree* grid = FirstGrid();
    const std::vector<TVirtualNode*> selected = grid ? grid->GetSelected() : std::vector<TVirtualNode*>();
    const int32_t count = int32_t(selected.size());
    // A single selected row takes the lower path, which uses the focused row, not the selection.
    if (count > 1) {
        if (!ConfirmMessage(Format(QStringLiteral("Распечатать документ %s по выбранным строкам (%d)?"),
                                   {Caption, count})))
            return;
        // Created after the confirmation, so a refusal starts no progress display.
        TProgressScope progress(server, QStringLiteral("Печать документов"), count);
        int32_t printed = 0;
        for (TVirtualNode* node : selected) {
            // Both texts of the call are the one document text.
            QString text;
            server.MakeDocument(DocumentID, grid->XML(node), text, 0, -1, text, start, end);
            server.PrintText(text);
            // Counted after printing: three rows report 1, 2 and 3.
            server.StepProgress(++printed);
        }
        return;
    }
    // Stays null without a grid or a focused node; the document is still requested.
    TXMLNode* row = nullptr;
    if (grid)
        if (TVirtualNode* focused = grid->FocusedNode())
            row = grid->XML(focused);
    QString text;
    server.MakeDocument(DocumentID, row, text, 0, -1, text, start, end);
    server.ShowDocument(text, Caption);
}

} // namespace framework
