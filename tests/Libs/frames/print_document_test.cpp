// Printing a document from a frame: a series over the grid's selected rows with the
// server's progress, or one document shown for the focused row.
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/gui/vxml_tree.h"
#include "platform/components/modal_result.h"
#include "support/error_text.h"
#include "support/qstring_print.h"

#include "frame_action_fixture.h"

#include <gtest/gtest.h>

using namespace framework;
using namespace frame_actions;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives each test a rendered frame whose grid holds three rows with the ids 1 to 3. The tests
// choose rows and then compare the ordered log of server calls.
class PrintTest : public FrameActionsTest
{
protected:
    PrintTest()
    {
        frame = Host.Make(u"Clients"_s);
        frame->Render(&Host.Window, TAccessRights());
        grid = frame->FirstGrid();
        // Has to be on before the tests select rows, as a series needs several selected at once.
        grid->SetMultiSelect(true);
        // release() gives up ownership of the parsed document at the call, so nothing here may
        // delete it.
        grid->LoadfromXML(
            TXMLNode::CreateDoc(u"<ROWDATA><R ID=\"1\"/><R ID=\"2\"/><R ID=\"3\"/></ROWDATA>"_s).release(), nullptr);
    }
    // Indexes count from 0 and ids from 1, so Node(2) is the row with ID 3; at() throws on an
    // index past the last row.
    TVirtualNode* Node(int32_t Index) const { return grid->VisibleNodes().at(size_t(Index)); }

    TGUIFrame* frame = nullptr;
    TVXMLTree* grid = nullptr;
};

TEST_F(PrintTest, SelectedRowsArePrintedInTreeOrderWithProgress)
{
    // The third row is selected before the first, yet document 1 is printed before 3: the order
    // comes from the tree and not from the selection.
    grid->SetSelected(Node(2), true);
    grid->SetSelected(Node(0), true);
    Dialogs->Results = {mrYes};
    frame->PrintDocument(5, u"Счёт"_s);
    EXPECT_EQ(Dialogs->Log, QStringList{u"Confirmation: Распечатать документ Счёт по выбранным строкам (2)?"_s});
    // A row is made, printed and counted before the next one is begun, so the progress shows
    // finished documents.
    EXPECT_EQ(Server.Calls, (QStringList{
                                u"StartProgress(Печать документов,2)"_s,
                                u"MakeDocument(doc5:1,0,-1,same,0,0)"_s,
                                u"PrintText(doc5:1)"_s,
                                u"StepProgress(1)"_s,
                                u"MakeDocument(doc5:3,0,-1,same,0,0)"_s,
                                u"PrintText(doc5:3)"_s,
                                u"StepProgress(2)"_s,
                                u"EndProgress"_s,
                            }));

    // No: nothing is made.
    Server.Calls.clear();
    Dialogs->Results = {mrNo};
    frame->PrintDocument(5, u"Счёт"_s);
    EXPECT_TRUE(Server.Calls.isEmpty());
}

TEST_F(PrintTest, AFailedPrintStillEndsTheProgress)
{
    grid->SetSelected(Node(0), true);
    grid->SetSelected(Node(1), true);
    grid->SetSelected(Node(2), true);
    Server.PrintFails = true;
    Dialogs->Results = {mrYes};
    EXPECT_EQ(ErrorText([&] { frame->PrintDocument(5, u"Счёт"_s); }), u"printer jammed");
    // Three rows are selected but printing is tried once: the first error ends the series and
    // reaches the caller, after the progress has been closed.
    EXPECT_EQ(Server.Calls.filter(u"PrintText"_s).size(), 1);
    EXPECT_EQ(Server.Calls.last(), u"EndProgress");
}

TEST_F(PrintTest, OneSelectedRowOrNoneShowsOneDocument)
{
    // A single row asks no confirmation and opens no progress, and its document is shown instead
    // of printed. Node(1) has ID 2, hence doc5:2.
    grid->SetFocusedNode(Node(1));
    grid->SetSelected(Node(1), true);
    frame->PrintDocument(5, u"Счёт"_s);
    EXPECT_EQ(Server.Calls, (QStringList{u"MakeDocument(doc5:2,0,-1,same,0,0)"_s, u"ShowDocument(doc5:2,Счёт)"_s}));
    EXPECT_TRUE(Dialogs->Log.isEmpty());

    // A frame without a grid makes the document for no row.
    Server.Calls.clear();
    TGUIFrame* card = Host.Make(u"Card"_s);
    card->PrintDocument(6, u"Акт"_s);
    EXPECT_EQ(Server.Calls, (QStringList{u"MakeDocument(doc6:nil,0,-1,same,0,0)"_s, u"ShowDocument(doc6:nil,Акт)"_s}));
}

} // namespace
