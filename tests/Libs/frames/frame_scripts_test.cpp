// Scripts driving a frame: the frame methods, and the frame's operations on its grids'
// rows (adding, deleting, the selection, the text export, packets).
#include "Libs/frames/frame/frame_data.h"
#include "Libs/frames/frame/frame_script_methods.h"
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/gui/vxml_tree.h"
#include "Libs/inspector/nodescope.h"
#include "Libs/model/model_actions.h"
#include "Libs/services/script/script_objects.h"
#include "Libs/services/support/script_run.h"
#include "support/error_text.h"
#include "support/gui_frame_host.h"
#include "support/qstring_print.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace framework;
using namespace gui_frame_host;
using namespace Qt::Literals::StringLiterals;

namespace {

// A host frame with a second grid, for what the frame does on every grid.
class TTwoGridFrame : public TTestGUIFrame
{
public:
    // The name matters: the layout's Grid2 element and the fixture's Grid2() both refer to the
    // grid by it.
    explicit TTwoGridFrame(TComponent* AOwner) : TTestGUIFrame(AOwner)
    {
        (new TVXMLTree(this, this))->SetName(u"Grid2"_s);
    }
};

// Two top-level rows, the first with a child.
const QString TreeRows = u"<ROWDATA><ROW ID=\"1\" NAME=\"a\" TREELEVEL=\"0\"/><ROW ID=\"2\" NAME=\"b\" TREELEVEL=\"1\"/>"
                         u"<ROW ID=\"3\" NAME=\"c\" TREELEVEL=\"0\"/></ROWDATA>"_s;
// Without TREELEVEL both rows are top-level, so tree positions and row indexes agree.
const QString FlatRows = u"<ROWDATA><ROW ID=\"1\" NAME=\"a\"/><ROW ID=\"3\" NAME=\"c\"/></ROWDATA>"_s;

// Holds one rendered two-grid frame whose first grid starts with TreeRows. Tests run script text
// against it through Script or Ran, then compare the script's variables with the frame's and the
// grid's own state.
class FrameScripts : public ::testing::Test
{
protected:
    FrameScripts()
    {
        // Make looks the class up by name, so twoGrids must have registered it by now.
        frame = host.Make(u"TTwoGridFrame"_s, u"<R NAME=\"Two\"><Grid/><Grid2/><Props/></R>"_s);
        frame->Render(&host.Window, TAccessRights());
        grid = frame->FirstGrid();
        // TREELEVEL gets no column, so it shapes the tree but stays out of the text export. The
        // export's heading comes from TEXT, not from HINT.
        grid->XMLtoHeader(u"<HEADER><C HINT=\"ID\" TEXT=\"Id\" WIDTH=\"80\"/><C HINT=\"NAME\" TEXT=\"Name\" WIDTH=\"80\"/></HEADER>"_s);
        Load(TreeRows);
    }

    // The grid takes over the released rows and frees the ones it held. Several tests call this
    // just to end the life of rows that something else still refers to.
    void Load(const QString& Rows) { grid->LoadfromXML(TXMLNode::CreateDoc(Rows).release(), nullptr); }
    // Components are looked up on the frame's host; the result is null if the name is missing or
    // belongs to something other than a grid.
    TVXMLTree* Grid2() const { return dynamic_cast<TVXMLTree*>(TGUIFrameHost::HostOf(frame)->FindComponent(u"Grid2"_s)); }
    // The grid's nodes in tree order.
    std::vector<TVirtualNode*> Nodes() const
    {
        std::vector<TVirtualNode*> nodes;
        // Walks depth first, parent before children. For TreeRows this gives index 0 for ID 1,
        // index 1 for its child ID 2 and index 2 for ID 3, the numbers Select takes.
        std::function<void(TVirtualNode*)> walk = [&](TVirtualNode* Parent) {
            for (const auto& child : Parent->Children) {
                nodes.push_back(child.get());
                walk(child.get());
            }
        };
        walk(grid->RootNode());
        return nodes;
    }
    // Adds to the selection without clearing it; a test that selects repeatedly has to deselect
    // first. An index past the end throws from at().
    void Select(std::initializer_list<int> Indexes)
    {
        grid->SetMultiSelect(true);
        const std::vector<TVirtualNode*> nodes = Nodes();
        for (int index : Indexes)
            grid->SetSelected(nodes.at(size_t(index)), true);
    }
    // Compiles the script with "frame" naming the frame; the caller runs it.
    std::unique_ptr<TParser> Script(const QString& Text)
    {
        // The closing semicolon is added here, so callers pass their text without it.
        auto parser = Compiled(Text + u';');
        // Borrow lends the frame to the script without giving it away: the frame survives the
        // parser.
        parser->SetVariable(u"frame"_s, TScriptValue(parser->Objects.Borrow(frame)));
        return parser;
    }
    // Returns the parser after the run so that its variables can be read; objects the script
    // created and still owns last only as long as it.
    std::unique_ptr<TParser> Ran(const QString& Text)
    {
        auto parser = Script(Text);
        parser->Run();
        return parser;
    }
    // Resolves a script variable to the object it stands for, which lets tests compare identity
    // and not just content.
    TObjectBase* ObjectVar(const TParser& Parser, const QString& Name) { return Parser.ObjectOf(Var(Parser, Name)); }
    // A second frame of the same class on the window, its grid showing names.
    TGUIFrame* MakeOther()
    {
        // Its grid shows NAME alone, so its text export differs from the first frame's even when
        // both show the same rows.
        TGUIFrame* other = host.Make(u"TTwoGridFrame"_s, u"<R NAME=\"Other\"><Grid/><Grid2/><Props/></R>"_s);
        other->Render(&host.Window, TAccessRights());
        other->FirstGrid()->XMLtoHeader(u"<HEADER><C HINT=\"NAME\" TEXT=\"Name\" WIDTH=\"80\"/></HEADER>"_s);
        return other;
    }

    // Declared before host so that the class is registered before frames are made and stays
    // registered until they are gone.
    TRegisteredFrameClass<TTwoGridFrame> twoGrids{u"TTwoGridFrame"_s, u"Two grids"_s};
    TGUIFrameHost host;
    TGUIFrame* frame = nullptr;
    TVXMLTree* grid = nullptr;
};

TEST_F(FrameScripts, HostCallsAndMasterDetailMethods)
{
    TGUIFrame* detail = host.Make(u"Card"_s, u"<R NAME=\"Detail\"/>"_s);
    detail->Render(&host.Window, TAccessRights());
    // From here on notifydetailframes passes the frame's detail row on to this frame.
    frame->RegisterDetail(detail);
    frame->DetailStartDate = 45000;
    frame->DetailEndDate = 45031;
    // Drops what setting up has logged, so the list below holds the script's calls alone.
    CallLog().clear();

    // The order matters: masterchanged takes row 0 as master data, selfdata(r2) makes row 1 the
    // detail row, and the period is read before notifydetailframes clears it.
    auto parser = Ran(u"a := frame.reload('5'); b := frame.reload; c := frame.locate('ID', 'found');"
                      u"d := frame.locate('ID', 'x'); rows := frame.tabledata; r := rows.nodes(0);"
                      u"e := frame.masterchanged(r); r2 := rows.nodes(1); f := frame.selfdata(r2);"
                      u"s := frame.startdate; t := frame.enddate; g := frame.notifydetailframes; h := frame.selfdata;"
                      u"m := frame.masterdata"_s);
    // The first number of MasterChanged is the ID of the row passed: 1 for the script's own call,
    // 2 for the detail frame.
    EXPECT_EQ(CallLog(), (QStringList{u"APP_Two: Reload(5)"_s, u"APP_Two: Reload()"_s, u"APP_Two: Locate(ID=found)"_s,
                                      u"APP_Two: Locate(ID=x)"_s, u"APP_Two: MasterChanged(1,0,0)"_s,
                                      u"APP_Detail: MasterChanged(2,0,0)"_s}));
    // Methods without a result of their own give the script the integer 0.
    for (const char* name : {"a", "b", "e", "f", "g"})
        EXPECT_EQ(Var(*parser, QString::fromLatin1(name)), TScriptValue(int32_t(0))) << name;
    EXPECT_EQ(Var(*parser, u"c"_s), TScriptValue(true));
    EXPECT_EQ(Var(*parser, u"d"_s), TScriptValue(false));
    TXMLNode* second = grid->Rows->Nodes()[1];
    EXPECT_EQ(frame->DetailData, second);
    EXPECT_EQ(ObjectVar(*parser, u"h"_s), second);
    EXPECT_EQ(ObjectVar(*parser, u"m"_s), grid->Rows->Nodes()[0]);
    // The detail frame gets the very node of this grid, not a copy.
    EXPECT_EQ(detail->MasterData, second);
    EXPECT_EQ(Var(*parser, u"s"_s), TScriptValue::Date(45000));
    EXPECT_EQ(Var(*parser, u"t"_s), TScriptValue::Date(45031));
    // Detail frames are notified without a period.
    EXPECT_EQ(frame->DetailStartDate, 0);
}

TEST_F(FrameScripts, FramesParentAndSearchData)
{
    TGUIFrame* clients = host.Make(u"Clients"_s);
    clients->Render(&host.Window, TAccessRights());
    // The inspector supplies searchdata: the script gets the node it is currently editing.
    auto* inspector = dynamic_cast<TNodescope*>(TGUIFrameHost::HostOf(frame)->FindComponent(u"Props"_s));
    const auto schema = TXMLNode::CreateDoc(u"<xsd:element name=\"find\"><xsd:attribute name=\"A\" type=\"xsd:string\"/></xsd:element>"_s);
    const auto search = TXMLNode::CreateDoc(u"<find A=\"x\"/>"_s);
    inspector->SetSchema(schema.get());
    inspector->SetCurNode(search.get());

    auto parser = Ran(u"a := frame.findframe('leaf'); b := frame.findframe('nope'); p := frame.parent;"
                      u"q := frame.searchdata"_s);
    // The frame's root is the frame itself; Leaf lies below another frame of the window.
    EXPECT_EQ(ObjectVar(*parser, u"a"_s), nullptr);
    EXPECT_EQ(Var(*parser, u"b"_s), TScriptValue(int32_t(0)));
    EXPECT_EQ(ObjectVar(*parser, u"p"_s), &host.Window);
    EXPECT_EQ(ObjectVar(*parser, u"q"_s), search.get());

    auto inner = Compiled(u"a := frame.findframe('leaf'); q := frame.searchdata;"_s);
    // This script's frame is Nested, and from there the search reaches Leaf, which the script on
    // the first frame did not find.
    inner->SetVariable(u"frame"_s, TScriptValue(inner->Objects.Borrow(clients->FindFrame(u"Nested"_s))));
    inner->Run();
    EXPECT_EQ(ObjectVar(*inner, u"a"_s), clients->FindFrame(u"Leaf"_s));
    // Without this check the comparison above would also pass if both sides were null.
    EXPECT_NE(ObjectVar(*inner, u"a"_s), nullptr);
    // A frame without inspector loader has no search data.
    EXPECT_EQ(Var(*inner, u"q"_s), TScriptValue(int32_t(0)));
    // The inspector refers to nodes owned by this test's local pointers, which go before the frame
    // does, so it is made to let go of them here.
    inspector->SetCurNode(nullptr);
    inspector->SetSchema(nullptr);
}

TEST_F(FrameScripts, UnknownMethodsBadArgumentsAndOtherObjects)
{
    struct TCase
    {
        QString Script;
        QString Error;
    };
    // Covers an unknown name, too few arguments, nil where a node is needed, and an object of the
    // wrong kind; 0 counts as nil.
    const TCase cases[] = {
        {u"x := frame.nosuch"_s, u"Unknown method \"nosuch\""_s},
        {u"x := frame.locate('ID')"_s, u"Method \"locate\" of a frame needs 2 argument(s)"_s},
        {u"x := frame.addrecord"_s, u"Method \"addrecord\" of a frame needs 1 argument(s)"_s},
        {u"x := frame.addrecord(0)"_s, u"Argument 1 of \"addrecord\" must be an XML node, not nil"_s},
        {u"x := frame.deleterecord(frame)"_s, u"Argument 1 of \"deleterecord\" must be an XML node"_s},
        {u"x := frame.selectedids"_s, u"Method \"selectedids\" of a frame needs 1 argument(s)"_s},
    };
    for (const TCase& c : cases) {
        auto parser = Script(c.Script);
        // Only the end is compared, which leaves room for whatever the script engine puts before
        // the message.
        EXPECT_TRUE(RunErrorOf(*parser).endsWith(c.Error)) << c.Script.toStdString() << ": "
                                                           << RunErrorOf(*parser).toStdString();
    }
    // A plain number that stands for no object of this parser has to end in an error instead of
    // being used as a pointer.
    auto parser = Script(u"x := frame.addrecord(123456)"_s);
    EXPECT_NE(RunErrorOf(*parser), u"(no error)"_s);
    EXPECT_EQ(grid->Rows->Count(), 3);

    // A frame method's name on any other object is not the frame handler's.
    TParser other(u""_s);
    TVariantParams params(MaxParams);
    // Null marks a result nobody has set; a handled call would have replaced it.
    TScriptValue result = TScriptValue::Null();
    GUIFrameScriptMethod(other, grid->Rows, u"tabledatacsv"_s, params, 0, result);
    GUIFrameScriptMethod(other, &host.Window, u"reload"_s, params, 0, result);
    EXPECT_TRUE(result.IsNull());
}

TEST_F(FrameScripts, AddRecordReachesEveryGridAndDeleteRecordItsOwn)
{
    Load(FlatRows);
    // The second grid starts without rows, so the ROWDATA found there later was made by addrecord
    // itself.
    ASSERT_EQ(Grid2()->Rows, nullptr);
    // addrecord goes to both grids, while deleterecord takes its row out of the first grid, which
    // holds it.
    auto parser = Ran(u"r := TXMLNode.Create('<ROW ID=\"9\" NAME=\"new\"/>'); x := frame.addrecord(r);"
                      u"rows := frame.tabledata; first := rows.nodes(0); y := frame.deleterecord(first)"_s);
    EXPECT_EQ(Var(*parser, u"x"_s), TScriptValue(int32_t(0)));
    EXPECT_TRUE(frame->HasNewRecords);
    ASSERT_NE(Grid2()->Rows, nullptr);
    EXPECT_EQ(Grid2()->Rows->Name, u"ROWDATA"_s);
    EXPECT_EQ(Grid2()->Rows->Code(), u"<ROWDATA><ROW ID=\"9\" NAME=\"new\"/></ROWDATA>"_s);
    EXPECT_EQ(Grid2()->RootNodeCount(), 1);
    // The first grid lost its first row and shows the copy of the new one.
    QStringList ids;
    for (TVirtualNode* node : Nodes())
        ids << grid->XML(node)->GetAttr(u"ID"_s);
    // From 1 and 3, adding 9 and deleting the first row leaves 3 and 9.
    EXPECT_EQ(ids, (QStringList{u"3"_s, u"9"_s}));
    // The grid must hold its own copy, because the script's node goes with the parser.
    EXPECT_NE(grid->Rows->Nodes()[1], ObjectVar(*parser, u"r"_s));

    // A record that no grid holds is left alone.
    const auto stranger = TXMLNode::CreateDoc(u"<ROW ID=\"1\"/>"_s);
    frame->DeleteRecord(stranger.get());
    EXPECT_EQ(grid->Rows->Count(), 2);
}

TEST_F(FrameScripts, DeletingTheDetailRecordForgetsIt)
{
    frame->DetailData = grid->Rows->Nodes()[0];
    frame->DeleteRecord(grid->Rows->Nodes()[0]);
    // The pointer has to be cleared with the row, or the frame would keep the address of a freed
    // node.
    EXPECT_EQ(frame->DetailData, nullptr);
    // The tree shows ID 2 under ID 1, but in Rows they are siblings, so deleting ID 1 removes one
    // node and leaves two of three.
    EXPECT_EQ(grid->Rows->Count(), 2);
}

TEST_F(FrameScripts, SelectedIDsAreThoseOfTopLevelRows)
{
    struct TCase
    {
        std::initializer_list<int> Selected;
        QString IDs;
    };
    // Indexes follow the tree order: {1, 2} selects the child ID 2 and the top-level ID 3, and
    // only "3" is returned. Selecting the child alone gives an empty text.
    const TCase cases[] = {{{1, 2}, u"3"_s}, {{0, 1, 2}, u"1,3"_s}, {{1}, u""_s}, {{}, u""_s}};
    for (const TCase& c : cases) {
        // Select only adds, so the previous case's selection is cleared first.
        for (TVirtualNode* node : Nodes())
            grid->SetSelected(node, false);
        Select(c.Selected);
        auto parser = Ran(u"x := frame.selectedids('ID')"_s);
        EXPECT_EQ(Var(*parser, u"x"_s), TScriptValue(c.IDs));
    }
}

TEST_F(FrameScripts, SelectedRecordsListTheRowsWithoutOwningThem)
{
    // A parent and its child: unlike selectedids, selectedrecords lists both.
    Select({0, 1});
    TXMLNode* rows = grid->Rows;
    // The list refers to the grid's own nodes, so changing NAME through it changes the grid's row.
    // Freeing the list must leave the rows where they are.
    auto parser = Ran(u"r := frame.selectedrecords; n := r.count; r.nodes(1).attr('NAME', 'changed');"
                      u"c := r.code; f := r.free"_s);
    EXPECT_EQ(Var(*parser, u"n"_s), TScriptValue(int32_t(2)));
    EXPECT_EQ(Var(*parser, u"c"_s),
              TScriptValue(u"<R><ROW ID=\"1\" NAME=\"a\" TREELEVEL=\"0\"/><ROW ID=\"2\" NAME=\"changed\" TREELEVEL=\"1\"/></R>"_s));
    ASSERT_EQ(grid->Rows, rows);
    EXPECT_EQ(rows->Count(), 3);
    EXPECT_EQ(rows->Nodes()[1]->GetAttr(u"NAME"_s), u"changed"_s);
    // Being listed doesn't move a row: its parent is still the grid's ROWDATA.
    EXPECT_EQ(rows->Nodes()[1]->Parent, rows);

    // Left to the parser, it goes with the parser; removing rows through it is refused.
    for (const QString& call : {u"r.deletenode(0)"_s, u"r.clearnodes"_s, u"r.movechildsto(TXMLNode.Create('<X/>'))"_s,
                                u"r.assign(TXMLNode.Create('<X/>'))"_s}) {
        auto script = Script(u"r := frame.selectedrecords; x := "_s + call);
        EXPECT_TRUE(RunErrorOf(*script).contains(u"The selected records belong to the grid"_s)) << call.toStdString();
    }
    EXPECT_EQ(rows->Count(), 3);
    EXPECT_EQ(Nodes().size(), 3u);

    // Rows the grid frees meanwhile leave the list.
    std::unique_ptr<TXMLNode> held = frame->SelectedRecords();
    ASSERT_EQ(held->Count(), 2);
    // A node added to the list itself, to tell what the list owns from what it only refers to.
    held->Nodes().AddNode(u"OWN"_s, QString());
    // Loading frees both listed rows. They leave the list, and just OWN remains.
    Load(FlatRows);
    EXPECT_EQ(held->Code(), u"<R><OWN/></R>"_s);
}

TEST_F(FrameScripts, TableDataTextAndPackets)
{
    Load(FlatRows);
    // The export has a heading line, tabs between columns and CRLF after every row. Called with an
    // argument, tabledata sets the rows and gives 0.
    auto parser = Ran(u"x := frame.tabledatacsv;"
                      u"y := frame.tabledata(TXMLNode.Create('<ROWDATA><ROW ID=\"7\" NAME=\"g\"/></ROWDATA>'))"_s);
    EXPECT_EQ(Var(*parser, u"x"_s), TScriptValue(u"Id\tName\r\n1\ta\r\n3\tc\r\n"_s));
    EXPECT_EQ(Var(*parser, u"y"_s), TScriptValue(int32_t(0)));
    // The rows the script made outlive it: the grid took them over.
    parser.reset();
    ASSERT_NE(frame->TableData(), nullptr);
    EXPECT_EQ(frame->TableData()->Code(), u"<ROWDATA><ROW ID=\"7\" NAME=\"g\"/></ROWDATA>"_s);

    // Rows inside a tree of the script's are copied, since that tree ends with it.
    Ran(u"t := TXMLNode.Create('<P><ROWDATA><ROW ID=\"8\"/></ROWDATA></P>'); x := frame.tabledata(t.nodes(0))"_s);
    EXPECT_EQ(frame->TableData()->Code(), u"<ROWDATA><ROW ID=\"8\"/></ROWDATA>"_s);

    // The packet brings its own columns: CAPTION becomes the heading and the former Id and Name
    // columns are gone.
    Ran(u"x := frame.assigndatapacket('<DATAPACKET><FIELDS><F NAME=\"ID\" CAPTION=\"Код\"/></FIELDS>"
        u"<ROWDATA><ROW ID=\"5\"/><ROW ID=\"6\"/></ROWDATA></DATAPACKET>')"_s);
    EXPECT_EQ(frame->TableDataCSV(), u"Код\r\n5\r\n6\r\n"_s);
    // The rows were taken out of the packet, so they hold no pointer to a parent that has been
    // freed.
    EXPECT_EQ(frame->TableData()->Parent, nullptr);

    // FIELDS is looked for directly under DATAPACKET; one nested in METADATA doesn't count.
    auto bad = Script(u"x := frame.assigndatapacket('<DATAPACKET><METADATA><FIELDS/></METADATA></DATAPACKET>')"_s);
    EXPECT_TRUE(RunErrorOf(*bad).endsWith(u"Не найден раздел FIELDS в DATAPACKET"_s));
}

// A script gives rows to another frame's grid. Rows that stay another's (this grid's
// own, a packet the host lent) are shown until their owner frees them, and then leave
// the other grid, which lets go of its focused row; selected records are copied, since
// their rows are this grid's.
TEST_F(FrameScripts, RowsGivenToAnotherFrameNeverOutliveTheirOwner)
{
    TGUIFrame* other = MakeOther();
    TVXMLTree* otherGrid = other->FirstGrid();
    // The frame is shown so that the grab at the end of each case really paints its grid.
    TGUIFrameHost::HostOf(other)->show();
    std::unique_ptr<TXMLNode> packet;
    struct
    {
        const char* given;
        std::function<void()> freeOwner;
        // Borrowed rows leave with their owner, hence 0; the two selected records were copied, so
        // both stay.
        int32_t rowsAfter;
    } const cases[] = {
        {"frame.tabledata", [this] { Load(FlatRows); }, 0},
        {"packet.nodes(0)", [&packet] { packet.reset(); }, 0},
        {"frame.selectedrecords", [this] { Load(FlatRows); }, 2},
    };
    for (const auto& c : cases) {
        Load(TreeRows);
        // Indexes 0 and 2 are the two top-level rows, so this case also gives the other grid two
        // root nodes, like the others.
        Select({0, 2});
        packet = TXMLNode::CreateDoc(u"<P><ROWDATA><ROW NAME=\"p\"/><ROW NAME=\"q\"/></ROWDATA></P>"_s);
        auto parser = Script(u"x := other.tabledata("_s + QString::fromLatin1(c.given) + u')');
        parser->SetVariable(u"other"_s, TScriptValue(parser->Objects.Borrow(other)));
        parser->SetVariable(u"packet"_s, TScriptValue(parser->Objects.Borrow(packet.get())));
        parser->Run();
        // The script goes first, so what happens next depends on the owner of the rows alone.
        parser.reset();
        ASSERT_EQ(otherGrid->RootNodeCount(), 2) << c.given;
        // Focusing a row makes it the other frame's detail record, a second reference that has to
        // go when the row is freed.
        otherGrid->SetFocusedNode(otherGrid->RootNode()->Children[0].get());
        ASSERT_NE(other->DetailData, nullptr) << c.given;
        // Taken as text before the rows are freed, to compare the copies with afterwards.
        const QString shown = other->TableDataCSV();

        c.freeOwner();
        EXPECT_EQ(otherGrid->RootNodeCount(), c.rowsAfter) << c.given;
        if (c.rowsAfter > 0) {
            EXPECT_EQ(other->TableDataCSV(), shown) << c.given;
        } else {
            EXPECT_EQ(other->TableData(), nullptr) << c.given;
            EXPECT_EQ(other->DetailData, nullptr) << c.given;
        }
        // Painting would touch freed rows if the grid had kept a node for one of them.
        TGUIFrameHost::HostOf(other)->grab();
    }
}

// A frame deletes a row of rows it was given: every grid that shows them lets go of it.
TEST_F(FrameScripts, ARowDeletedFromRowsGivenToAnotherFrameLeavesEveryGrid)
{
    Load(FlatRows);
    TGUIFrame* other = MakeOther();
    // Both frames show the same nodes, so a row found through the first frame can be deleted
    // through the other.
    auto parser = Script(u"x := other.tabledata(frame.tabledata); rows := frame.tabledata;"
                         u"y := other.deleterecord(rows.nodes(0))"_s);
    parser->SetVariable(u"other"_s, TScriptValue(parser->Objects.Borrow(other)));
    parser->Run();
    EXPECT_EQ(frame->TableDataCSV(), u"Id\tName\r\n3\tc\r\n"_s);
    EXPECT_EQ(other->TableDataCSV(), u"Name\r\nc\r\n"_s);
}

// An action's GUI script changes, with the node methods, the rows of its frame's grid,
// which another frame's grid shows too (or the host does through the rows' list): both
// grids let go of the rows that leave before they paint, the frame's detail record follows
// its grid's focus, and a script that still holds a row that went hears it was freed.
TEST_F(FrameScripts, ActionScriptsMayChangeTheRowsTheGridsShow)
{
    TGUIFrame* other = MakeOther();
    // Runs a script the way an action does. Its text calls tabledata without naming a frame, so
    // the same text works on whichever frame is passed.
    const auto run = [](TGUIFrame* Frame, const QString& Script) {
        TXAction action;
        action.GUIScript = Script;
        action.Operation = std::make_unique<TXOperation>();
        Frame->ExecuteAction(&action, nullptr, nullptr, QString());
    };
    // Joins the IDs of the top-level nodes, so a grid showing rows 3 and 5 gives "35".
    const auto ids = [](TVXMLTree* Grid) {
        QString text;
        for (const auto& node : Grid->RootNode()->Children)
            text += Grid->XML(node.get())->GetAttr(u"ID"_s);
        return text;
    };
    // Makes the grid use its nodes in several ways: painting, finding the node at a point, moving
    // the focus by key and painting again. A node left for a freed row would be touched here.
    const auto use = [](TGUIFrame* Frame) {
        TVXMLTree* shown = Frame->FirstGrid();
        TGUIFrameHost::HostOf(Frame)->grab();
        (void)shown->indexAt(QPoint(5, 5));
        QTest::keyClick(shown, Qt::Key_Down);
        TGUIFrameHost::HostOf(Frame)->grab();
    };
    struct
    {
        const char* Name;
        std::function<void()> Change;
        // Rows that come in by these calls are not shown: replacenode puts in ID 7 and the grids
        // still show "35", and after assign with ID 8 they show nothing.
        QString Left; // the IDs both grids show after it
    } const cases[] = {
        {"deletenode on the frame's own grid", [&] { run(frame, u"tabledata.deletenode(0);"_s); }, u"35"_s},
        {"deletenode on rows another frame gave", [&] { run(other, u"tabledata.deletenode(0);"_s); }, u"35"_s},
        {"clearnodes on rows another frame gave", [&] { run(other, u"tabledata.clearnodes();"_s); }, u""_s},
        {"replacenode",
         [&] { run(frame, u"tabledata.replacenode(tabledata.nodes(0), '<ROW ID=\"7\"/>');"_s); }, u"35"_s},
        {"assign", [&] { run(other, u"tabledata.assign(TXMLNode.Create('<ROWDATA><ROW ID=\"8\"/></ROWDATA>'));"_s); },
         u""_s},
        {"movechildsto", [&] { run(frame, u"t := TXMLNode.Create('<T/>'); tabledata.movechildsto(t);"_s); }, u""_s},
        {"the host's own Nodes().Delete", [&] { frame->TableData()->Nodes().Delete(0); }, u"35"_s},
    };
    for (const auto& c : cases) {
        Load(u"<ROWDATA><ROW ID=\"1\" NAME=\"a\"/><ROW ID=\"3\" NAME=\"c\"/><ROW ID=\"5\" NAME=\"e\"/></ROWDATA>"_s);
        auto give = Script(u"x := other.tabledata(frame.tabledata)"_s);
        give->SetVariable(u"other"_s, TScriptValue(give->Objects.Borrow(other)));
        give->Run();
        // The parser is dropped before the change, so that no script holds the rows while they go.
        give.reset();
        for (TGUIFrame* f : {frame, other}) {
            f->FirstGrid()->SetFocusedNode(f->FirstGrid()->RootNode()->Children[0].get());
            use(f);
        }
        // The Down key in use() has moved the focus, so it goes back to the first row, the one
        // that most of the changes remove.
        for (TGUIFrame* f : {frame, other})
            f->FirstGrid()->SetFocusedNode(f->FirstGrid()->RootNode()->Children[0].get());
        // Confirms that the detail record is the row about to leave.
        ASSERT_EQ(frame->DetailData->GetAttr(u"ID"_s), u"1"_s) << c.Name;

        c.Change();
        EXPECT_EQ(ids(grid), c.Left) << c.Name;
        EXPECT_EQ(ids(other->FirstGrid()), c.Left) << c.Name;
        // The focus moved to the row now first, or to none.
        EXPECT_EQ(frame->DetailData ? frame->DetailData->GetAttr(u"ID"_s) : QString(), c.Left.left(1)) << c.Name;
        // Both grids are used again after the change, before anything is reloaded.
        for (TGUIFrame* f : {frame, other})
            use(f);
    }

    Load(FlatRows);
    QString error = u"(no error)"_s;
    try {
        // Here r still stands for the deleted row; reading its attribute has to raise an error
        // instead of reaching freed memory.
        run(frame, u"r := tabledata.nodes(0); tabledata.deletenode(0); x := r.attr('ID');"_s);
    } catch (const Exception& e) {
        error = e.Message();
    }
    EXPECT_TRUE(error.contains(u"Object was freed. Method: attr"_s)) << error.toStdString();
    // The deletion came before the failing call and stays in force.
    EXPECT_EQ(ids(grid), u"3"_s);
}

} // namespace
