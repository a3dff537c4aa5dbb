// The grid loader: the description's vocabulary, the colour and format rules, hints from
// the script, what happens after a load and when the focus moves, saving the grid's
// settings and assigning a data packet.
#include "tree_loader_fixture.h"

#include "Libs/frames/loaders/nodescope_loader.h"
#include "Libs/inspector/nodescope.h"
#include "Libs/services/script/script_parser.h"
#include "platform/images/image_list.h"
#include "platform/images/named_image_lists.h"
#include "support/error_text.h"

#include <QApplication>
#include <QImage>
#include <QTest>

using namespace tree_loader_fixture;

namespace {

// The tests address these rows by position: child 0 is Ann, 1 is Bob, 2 is Cy. The sums differ in
// sign on purpose for the rules: SUM > 0 holds for Ann (7) and Cy (12) but not for Bob (-3), and
// SUM = 7 holds for Ann alone. Changing a value or the order shifts expectations in many tests
// below.
const QString Rows3 = u"<ROWDATA><R ID=\"1\" NAME=\"Ann\" SUM=\"7\"/><R ID=\"2\" NAME=\"Bob\" SUM=\"-3\"/>"
                      u"<R ID=\"3\" NAME=\"Cy\" SUM=\"12\"/></ROWDATA>"_s;
// HINT carries the field name that colour rules, hint procedures and the search refer to, while
// TEXT is the caption. Column 0 is therefore NAME and column 1 is SUM wherever a test passes a
// column index.
const QString Header2 = u"<HEADER><C HINT=\"NAME\" TEXT=\"Name\" WIDTH=\"100\"/>"
                        u"<C HINT=\"SUM\" TEXT=\"Sum\" WIDTH=\"100\"/></HEADER>"_s;

// Sets every attribute under test to a value other than its default, then loads a nearly bare grid
// to see the defaults. A row of the vocabulary that the loader skips would leave its property at
// the default and fail the first half.
TEST_F(TreeLoaderTest, EachVocabularyRowReachesTheGrid)
{
    // The two heights lie on either side of the default node height of 18: 30 raises it, 10 does
    // not lower it. The lists are registered with the suffix Images, and the description names
    // them without it, so IMAGES="Big" has to find BigImages.
    TCustomImageList tall(16, 30);
    TCustomImageList small(16, 10);
    RegisterImageList(u"BigImages"_s, &tall);
    RegisterImageList(u"SmallImages"_s, &small);

    TGUIFrame* full = Make(u"<F NAME=\"Full\"><Grid COLORCOLDELTA=\"2\" MASTERFIELD=\"CLIENT_ID\" RECURSIVE=\"true\" "
                           u"INDEXATTR=\"IMG\" IMAGES=\"Big\" MULTILINE=\"true\" MULTISELECT=\"true\" "
                           u"FULLROWSELECT=\"true\" EDIT=\"true\" SELECTFIRST=\"true\" FILTER_DISABLED=\"true\">"
                           u"<SQL>select * from clients</SQL><CHILDSQL>select * from orders</CHILDSQL>"_s +
                           Header2 + u"</Grid></F>"_s);
    TVXMLTree* grid = GridOf(full);
    TTreeLoader* loader = LoaderOf(full);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->T.get(), grid);
    // Trimmed, so that blanks or line breaks around the statement do not matter to the comparison.
    EXPECT_EQ(grid->SQLText().trimmed(), u"select * from clients");
    EXPECT_EQ(grid->SQLChildText().trimmed(), u"select * from orders");
    EXPECT_EQ(grid->ColorColDelta(), 2);
    EXPECT_EQ(grid->MasterField, u"CLIENT_ID");
    EXPECT_TRUE(grid->Recursive);
    EXPECT_EQ(grid->IndexAttr, u"IMG");
    EXPECT_EQ(grid->ImagesName, u"Big");
    EXPECT_EQ(grid->StateImages(), &tall);
    EXPECT_EQ(grid->DefaultNodeHeight(), 30);
    ASSERT_EQ(grid->Header().Columns().Count(), 2);
    EXPECT_EQ(grid->Header().Columns()[1]->Text(), u"Sum");
    EXPECT_TRUE(grid->HTMLMultiline());
    EXPECT_TRUE(grid->MultiSelect());
    EXPECT_TRUE(grid->FullRowSelect());
    EXPECT_TRUE(grid->Editable());
    EXPECT_TRUE(loader->SelectFirst);
    EXPECT_TRUE(loader->FilterDisabled);

    // Absent attributes switch off; a shorter image list leaves the height alone.
    TGUIFrame* plain = Make(u"<F NAME=\"Plain\"><Grid IMAGES=\"Small\"/></F>"_s);
    TVXMLTree* plainGrid = GridOf(plain);
    EXPECT_EQ(plainGrid->StateImages(), &small);
    EXPECT_EQ(plainGrid->DefaultNodeHeight(), 18);
    EXPECT_FALSE(plainGrid->Recursive);
    EXPECT_FALSE(plainGrid->MultiSelect());
    EXPECT_FALSE(plainGrid->Editable());
    EXPECT_FALSE(LoaderOf(plain)->SelectFirst);
    // Without a SCRIPT element there is no parser at all, so code that uses Parser has to test it
    // for null first. A script that fails to compile is a different case: there the parser exists
    // but has no procedures.
    EXPECT_EQ(LoaderOf(plain)->Parser, nullptr);

    // The registry keeps the addresses of the two local lists, as StateImages shows above. They
    // have to be taken out before the lists go out of scope, or a later lookup would reach a
    // destroyed object.
    RegisterImageList(u"BigImages"_s, nullptr);
    RegisterImageList(u"SmallImages"_s, nullptr);
}

// An empty COLORS element must count as no rules: the handlers are hooked once there is at least
// one R in it, so a grid without rules does not pay for a call on each painted cell.
TEST_F(TreeLoaderTest, RulesHookThePaintingOnlyWhenThereAreAny)
{
    TVXMLTree* none = GridOf(Make(u"<F NAME=\"A\"><Grid><COLORS/></Grid></F>"_s));
    EXPECT_FALSE(none->OnPaintText);
    EXPECT_FALSE(none->OnBeforeCellPaint);
    TVXMLTree* some = GridOf(Make(u"<F NAME=\"B\"><Grid><COLORS><R COLORFIELD=\"*\" COLOR=\"Red\"/></COLORS></Grid></F>"_s));
    EXPECT_TRUE(some->OnPaintText);
    EXPECT_TRUE(some->OnBeforeCellPaint);
}

// The toolbar loader is not described by a node of its own: it works on the grid loader's frame
// and on the same Data node, and points back at the same tree. TOOLBAR="false" leaves TL null, so
// callers cannot count on it.
TEST_F(TreeLoaderTest, AToolbarBesideTheGridGetsALoaderUnlessSwitchedOff)
{
    TTreeLoader* loader = LoaderOf(Make(u"<F NAME=\"A\"><Grid/></F>"_s));
    ASSERT_NE(loader->TL, nullptr);
    EXPECT_EQ(loader->TL->Tree.get(), loader->T.get());
    EXPECT_EQ(loader->TL->Component->Name(), u"GridToolbar");
    EXPECT_EQ(loader->TL->XFrame, loader->XFrame);
    EXPECT_EQ(loader->TL->Data, loader->Data);
    // Loading again keeps the one it has.
    const TToolbarLoader* first = loader->TL.get();
    // A frame's components can be loaded more than once, as SaveComponent does after writing.
    // Comparing the addresses shows that the second load creates no second toolbar loader.
    loader->LoadComponent(loader->Data);
    EXPECT_EQ(loader->TL.get(), first);

    EXPECT_EQ(LoaderOf(Make(u"<F NAME=\"B\"><Grid TOOLBAR=\"false\"/></F>"_s))->TL, nullptr);
}

// RuleMatches needs no grid: it reads the value named by FIELD from the row, splits OP into
// operator and operand, and compares. Quotes round the operand select a text comparison, otherwise
// both sides become numbers. So =7.0 matches the text "7", while >'abb' compares "abc" letter by
// letter.
TEST_F(TreeLoaderTest, RuleOperatorsCompareNumbersOrQuotedTexts)
{
    const auto row = TXMLNode::CreateDoc(u"<R SUM=\"7\" NAME=\"Bob\" WORD=\"abc\"/>"_s);
    const struct
    {
        // Holds the attributes as they stand in XML, which is why the angle brackets are written
        // as entities; CreateDoc turns them back into < and > before the rule is evaluated.
        const char16_t* Rule;
        bool Matches;
    } cases[] = {
        {u"FIELD=\"SUM\" OP=\"=7\"", true},
        {u"FIELD=\"SUM\" OP=\"=7.0\"", true},
        {u"FIELD=\"SUM\" OP=\"&lt;10\"", true},
        {u"FIELD=\"SUM\" OP=\"&gt;10\"", false},
        {u"FIELD=\"SUM\" OP=\"&lt;=7\"", true},
        {u"FIELD=\"SUM\" OP=\"&gt;=8\"", false},
        {u"FIELD=\"SUM\" OP=\"&lt;&gt;7\"", false},
        {u"FIELD=\"SUM\" OP=\"&lt;&gt;8\"", true},
        {u"FIELD=\"SUM\" OP=\"==7\"", false},   // no such operator
        {u"FIELD=\"SUM\" OP=\"7\"", false},     // no operator at all
        {u"FIELD=\"SUM\" OP=\"&gt;abc\"", true}, // a text that is no number is 0
        {u"FIELD=\"NAME\" OP=\"='Bob'\"", true},
        {u"FIELD=\"NAME\" OP=\"&lt;&gt;'Bob'\"", false},
        {u"FIELD=\"NAME\" OP=\"&lt;&gt;'Ann'\"", true},
        {u"FIELD=\"WORD\" OP=\"&gt;'abb'\"", true},
        {u"FIELD=\"NAME\" OP=\"=0\"", true},   // "Bob" as a number is 0
        {u"OP=\"=''\"", true},                 // no FIELD: the empty value
        {u"FIELD=\"MISSING\" OP=\"=0\"", true},
    };
    for (const auto& c : cases) {
        // Each case becomes a rule node of its own. The temporary document lives until the end of
        // the full expression, so the reference handed to RuleMatches stays valid during the call.
        const QString text = u"<RULE "_s + QString::fromUtf16(c.Rule) + u"/>"_s;
        EXPECT_EQ(TTreeLoader::RuleMatches(*TXMLNode::CreateDoc(text), row.get()), c.Matches) << text.toStdString();
    }
}

// Each matching rule puts the text produced so far in place of the @ of its FORMAT. For Ann, SUM 7
// becomes (7) by the first rule and [(7)] by the second; the third fails because 7 is not above
// 100. Her NAME becomes [Ann] by the star rule, and then the last rule replaces it altogether,
// since its format has no @. Swapping the rules would change the results.
TEST_F(TreeLoaderTest, FormatRulesChainInDocumentOrderOnTheirColumns)
{
    TGUIFrame* frame = Make(u"<F NAME=\"A\"><Grid>"_s + Header2 +
                            u"<COLORS><R COLORFIELD=\"SUM\" FIELD=\"SUM\" OP=\"&gt;0\" FORMAT=\"(@)\"/>"
                            u"<R COLORFIELD=\"*\" FIELD=\"SUM\" OP=\"&gt;0\" FORMAT=\"[@]\"/>"
                            u"<R COLORFIELD=\"*\" FIELD=\"SUM\" OP=\"&gt;100\" FORMAT=\"never @\"/>"
                            u"<R COLORFIELD=\"NAME\" FIELD=\"SUM\" OP=\"=7\" FORMAT=\"no at sign\"/>"
                            u"</COLORS></Grid></F>"_s);
    LoadRows(frame, Rows3);
    TVXMLTree* grid = GridOf(frame);
    TVirtualNode* ann = grid->RootNode()->Children[0].get();
    TVirtualNode* bob = grid->RootNode()->Children[1].get();
    EXPECT_EQ(grid->GetText(ann, 1), u"[(7)]");
    EXPECT_EQ(grid->GetText(ann, 0), u"no at sign");
    // The grid's own formatting comes first: a negative float shows red, and no rule
    // matches it.
    EXPECT_EQ(grid->GetText(bob, 0), u"Bob");
    // Both rules that test SUM > 0 fail for -3, so the cell has neither round nor square brackets.
    EXPECT_EQ(grid->GetText(bob, 1), u"-3");
}

// The grid shown with three rows, painted once.
class PaintedGrid : public TreeLoaderTest
{
protected:
    // Has to run before Cell, which relies on the Grid set here. The bounds leave room for both
    // columns of 100. Events are processed after show so that the pending layout is done before
    // the grab. The viewport is grabbed rather than the whole widget, so that the image uses the
    // same coordinates as the cell rectangles.
    QImage Paint(const QString& Colors)
    {
        Frame = Make(u"<F NAME=\"A\"><Grid>"_s + Header2 + u"<COLORS>"_s + Colors + u"</COLORS></Grid></F>"_s);
        LoadRows(Frame, Rows3);
        Grid = GridOf(Frame);
        Grid->SetBounds(0, 0, 300, 200);
        host.Window.show();
        QApplication::processEvents();
        return Grid->viewport()->grab().toImage();
    }
    // Row counts from 0 in the order of Rows3, so Cell(2, 1) is the SUM of Cy, whose ID is 3.
    TRect Cell(int32_t Row, int32_t Column) const
    {
        return Grid->GetDisplayRect(Grid->RootNode()->Children[size_t(Row)].get(), Column);
    }
    // The colour in the middle of the cell's left margin, clear of its text.
    static QRgb Background(const QImage& Image, const TRect& R)
    {
        // A pixel comes as 0xAARRGGBB; the mask drops the alpha byte, so that an opaque green
        // 0xFF00FF00 compares equal to 0x00FF00.
        return Image.pixel(R.Left + 2, (R.Top + R.Bottom) / 2) & 0xFFFFFF;
    }
    // The pixels of the cell whose red stands well above their green and blue.
    static int32_t RedPixels(const QImage& Image, const TRect& R)
    {
        int32_t count = 0;
        for (int32_t y = R.Top; y < R.Bottom; ++y)
            for (int32_t x = R.Left; x < R.Right; ++x) {
                const QColor c = Image.pixelColor(x, y);
                // The comparison adds 1 or 0. White fails on green and blue, black fails on red,
                // and the pale edge pixels of smoothed red letters fall outside the limits too, so
                // what is left is the solid part of red text.
                count += c.red() > 150 && c.green() < 90 && c.blue() < 90;
            }
        return count;
    }

    // Both are null until Paint has built the frame.
    TGUIFrame* Frame = nullptr;
    TVXMLTree* Grid = nullptr;
};

// Each rule picks one row by its ID, so its effect can be told from the others: row 0 turns green
// across both columns, row 2 turns blue under SUM alone, and row 1 gets red text under NAME. The
// short colour #0f0 has to come out as 00FF00.
TEST_F(PaintedGrid, AStarRuleColoursTheRowAndAFieldRuleItsColumn)
{
    const QImage image = Paint(u"<R COLORFIELD=\"*\" FIELD=\"ID\" OP=\"=1\" COLOR=\"#0f0\"/>"
                               u"<R COLORFIELD=\"SUM\" FIELD=\"ID\" OP=\"=3\" COLOR=\"#0000FF\"/>"
                               u"<R COLORFIELD=\"NAME\" FIELD=\"ID\" OP=\"=2\" FONTCOLOR=\"Red\"/>"_s);
    EXPECT_EQ(Background(image, Cell(0, 0)), 0x00FF00u);
    EXPECT_EQ(Background(image, Cell(0, 1)), 0x00FF00u);
    EXPECT_NE(Background(image, Cell(2, 0)), 0x0000FFu);
    EXPECT_EQ(Background(image, Cell(2, 1)), 0x0000FFu);
    EXPECT_NE(Background(image, Cell(1, 0)), 0x00FF00u);
    // The font colour reaches the text of its column only.
    EXPECT_GT(RedPixels(image, Cell(1, 0)), 0);
    EXPECT_EQ(RedPixels(image, Cell(1, 1)), 0);
    EXPECT_EQ(RedPixels(image, Cell(0, 0)), 0);
}

// A column's hint comes from the procedure named after its field plus "hint", here NAMEhint and
// SUMhint. The script sees the row as current, the loaded rows as tabledata and the frame's
// MasterData as masterdata. A result that is a DATAPACKET is turned into an HTML table, while
// other text is returned as it is.
TEST_F(TreeLoaderTest, CellHintsComeFromTheScript)
{
    TGUIFrame* frame = Make(u"<F NAME=\"A\"><Grid>"_s + Header2 +
                            u"<SCRIPT><![CDATA["
                            u"procedure NAMEhint; begin result := current.attr('NAME') + '/' + "
                            u"IntToStr(tabledata.count) + '/' + masterdata.attr('ID'); end;\n"
                            u"procedure SUMhint; begin result := '<DATAPACKET><METADATA><FIELDS>"
                            u"<field name=\"A\" caption=\"Cap\"/></FIELDS></METADATA><ROWDATA><r A=\"42\"/></ROWDATA>"
                            u"</DATAPACKET>'; end;\n"
                            u"]]></SCRIPT></Grid></F>"_s);
    TVXMLTree* grid = GridOf(frame);
    TTreeLoader* loader = LoaderOf(frame);
    // No rows, no hint.
    EXPECT_EQ(loader->TreeGetHint(grid, nullptr, 0), QString());

    LoadRows(frame, Rows3);
    const auto master = TXMLNode::CreateDoc(u"<M ID=\"m9\"/>"_s);
    // The frame holds a plain pointer, so the local document has to outlive the hint calls. Bob's
    // hint is then his name, the number of rows and the master's ID: Bob/3/m9.
    frame->MasterData = master.get();
    TVirtualNode* bob = grid->RootNode()->Children[1].get();
    EXPECT_EQ(loader->TreeGetHint(grid, bob, 0), u"Bob/3/m9");
    const QString report = loader->TreeGetHint(grid, bob, 1);
    EXPECT_TRUE(report.contains(u"<table"_s)) << report.toStdString();
    EXPECT_TRUE(report.contains(u"42"_s)) << report.toStdString();
    EXPECT_FALSE(report.contains(u"DATAPACKET"_s)) << report.toStdString();
    EXPECT_TRUE(Dialogs->Log.isEmpty()) << Dialogs->Log.join(u'\n').toStdString();

    // A failing hint shows the error box and gives no hint.
    frame->MasterData = nullptr;
    // With no master, the masterdata.attr call in NAMEhint raises an error. It is caught inside
    // TreeGetHint, so the caller just gets an empty text.
    EXPECT_EQ(loader->TreeGetHint(grid, bob, 0), QString());
    ASSERT_EQ(Dialogs->Log.size(), 1);
    EXPECT_TRUE(Dialogs->Log[0].startsWith(u"Error: "_s)) << Dialogs->Log[0].toStdString();
}

// The procedure lacks its closing end, so nothing compiles. The parser object stays, but ProcIndex
// answers a negative number and the hook is passed over without a dialog. The steps that need no
// script still run: the first row gets the focus.
TEST_F(TreeLoaderTest, AScriptThatFailsToCompileLeavesTheLoaderWorking)
{
    TGUIFrame* frame = Make(u"<F NAME=\"A\"><Grid SELECTFIRST=\"true\">"_s + Header2 +
                            u"<SCRIPT>procedure treeafterload(f, r); begin r.attr('X', '1');</SCRIPT></Grid></F>"_s);
    TTreeLoader* loader = LoaderOf(frame);
    ASSERT_NE(loader->Parser, nullptr);
    EXPECT_LT(loader->Parser->ProcIndex(u"treeafterload"_s), 0);
    LoadRows(frame, Rows3);
    EXPECT_EQ(GridOf(frame)->Focused()->GetAttr(u"ID"_s), u"1");
    EXPECT_EQ(GridOf(frame)->Rows->GetAttr(u"X"_s), QString());
    EXPECT_TRUE(Dialogs->Log.isEmpty());
}

// A master frame with a search inspector, and a detail frame with the grid under test.
class MasterDetail : public TreeLoaderTest
{
protected:
    MasterDetail()
    {
        // The master comes first, because the detail frame refers to it by name. Building a frame
        // may add calls to the log, which is why the log is emptied here and again in Detail; a
        // test then sees just the calls it causes itself.
        Master = Make(u"<F NAME=\"Master\"><Props/><Grid/></F>"_s);
        CallLog().clear();
    }
    TGUIFrame* Detail(const QString& GridXml)
    {
        TGUIFrame* detail = Make(u"<F NAME=\"Detail\" MASTER=\"Master\">"_s + GridXml + u"</F>"_s);
        CallLog().clear();
        return detail;
    }
    TGUIFrame* Master = nullptr;
};

// A load goes through the saved handler, the script hook, the search in the master's inspector and
// the focus on the first row, in this order. Each step leaves a trace of its own: the recorded
// attribute, LOADED on the rows, the first log entry and the focused node.
TEST_F(MasterDetail, AfterLoadRunsTheHookLocatesFromTheSearchAndFocusesTheFirstRow)
{
    const auto schema = TXMLNode::CreateDoc(u"<xsd:element name=\"S\"/>"_s);
    // The attributes are tried in order. OTHER names no column, EMPTY has no value, and name
    // matches the column NAME when case is ignored. SUM would match as well but comes too late, so
    // the search is NAME=Bob.
    const auto search = TXMLNode::CreateDoc(u"<S OTHER=\"x\" EMPTY=\"\" name=\"Bob\" SUM=\"7\"/>"_s);
    // The master also has a grid loader, so the cast picks out the loader whose component is the
    // inspector.
    for (const auto& loader : Master->Loaders)
        if (auto* inspector = dynamic_cast<TNodescope*>(loader->Component.get())) {
            inspector->SetSchema(schema.get());
            inspector->SetCurNode(search.get());
        }
    TGUIFrame* frame = Detail(u"<Grid SELECTFIRST=\"true\">"_s + Header2 +
                              u"<SCRIPT>procedure treeafterload(f, r); begin "
                              u"if f > 0 then r.attr('LOADED', IntToStr(r.count)); end;</SCRIPT></Grid>"_s);
    std::vector<QString> after;
    TVXMLTree* grid = GridOf(frame);
    // Set between building the frame and loading the rows, so that it is in place for this load.
    // It notes LOADED as it stands at that moment; an empty text proves that the script has not
    // run yet.
    LoaderOf(frame)->OldAfterLoad = [&](QObject*) { after.push_back(grid->Rows->GetAttr(u"LOADED"_s)); };
    LoadRows(frame, Rows3);

    // The saved handler ran before the hook.
    EXPECT_EQ(after, std::vector<QString>{QString()});
    EXPECT_EQ(grid->Rows->GetAttr(u"LOADED"_s), u"3");
    // The first attribute naming a column (ignoring case) locates; then the first row is
    // focused, which tells the details.
    ASSERT_GE(CallLog().size(), 1);
    EXPECT_EQ(CallLog()[0], u"APP_Detail: Locate(NAME=Bob)");
    ASSERT_NE(grid->FocusedNode(), nullptr);
    EXPECT_EQ(grid->Focused()->GetAttr(u"ID"_s), u"1");
    EXPECT_TRUE(grid->Selected(grid->FocusedNode()));
    EXPECT_EQ(frame->DetailData, grid->Focused());
    EXPECT_EQ(frame->DetailStartDate, 45000);
    EXPECT_EQ(frame->DetailEndDate, 45031);
    // OldData is the focused row written out as XML. It is the copy the row returns to when its
    // changes are dropped, so it has to be taken anew whenever the focus moves.
    EXPECT_EQ(LoaderOf(frame)->OldData, grid->Focused()->Code());
}

// Without a first row to select, the loader still has to report "no row", or the detail frame
// would go on showing data of the previous one. The script hook is called with 0 for the missing
// node and has to cope with that.
TEST_F(TreeLoaderTest, WithoutSelectFirstTheDetailsHearOfNoRowAndASingleRowWithChildrenOpens)
{
    TGUIFrame* frame = Make(u"<F NAME=\"A\"><Grid>"_s + Header2 +
                            u"<SCRIPT>procedure treefocuschanged(f, r); begin "
                            u"if r = 0 then f := 0; end;</SCRIPT></Grid></F>"_s);
    TGUIFrame* detail = Make(u"<F NAME=\"D\" MASTER=\"A\"/>"_s);
    const auto stale = TXMLNode::CreateDoc(u"<R ID=\"old\"/>"_s);
    // A leftover row from before the load: finding null afterwards shows that the loader cleared
    // it and that it was not empty all along.
    frame->DetailData = stale.get();
    CallLog().clear();
    // TREELEVEL puts row 2 beneath row 1, so the root has one child that has a child of its own.
    // That is the case in which the loader opens the node unasked.
    LoadRows(frame, u"<ROWDATA><R ID=\"1\" TREELEVEL=\"0\"/><R ID=\"2\" TREELEVEL=\"1\"/></ROWDATA>"_s);
    TVXMLTree* grid = GridOf(frame);
    EXPECT_EQ(grid->FocusedNode(), nullptr);
    EXPECT_EQ(frame->DetailData, nullptr);
    EXPECT_EQ(detail->MasterData, nullptr);
    EXPECT_TRUE(CallLog().contains(u"APP_D: MasterChanged(nil,45000,45031)"_s)) << CallLog().join(u'\n').toStdString();
    EXPECT_TRUE(grid->Expanded(grid->RootNode()->Children[0].get()));
    EXPECT_TRUE(Dialogs->Log.isEmpty()) << Dialogs->Log.join(u'\n').toStdString();
}

TEST_F(TreeLoaderTest, FocusMovesTellTheDetailsThenTheScript)
{
    TGUIFrame* frame = Make(u"<F NAME=\"A\"><Grid>"_s + Header2 +
                            u"<SCRIPT>procedure treefocuschanged(f, r); begin "
                            u"if r > 0 then r.attr('SEEN', 'yes'); end;</SCRIPT></Grid></F>"_s);
    TGUIFrame* detail = Make(u"<F NAME=\"D\" MASTER=\"A\"/>"_s);
    LoadRows(frame, Rows3);
    TVXMLTree* grid = GridOf(frame);
    std::vector<QString> saved;
    // Notes SEEN at the time of the call. It is still empty, so the saved handler runs before the
    // script, which sets SEEN to yes.
    LoaderOf(frame)->SaveTreeFocusChanged = [&](TVirtualStringTree*, TVirtualNode* Node, int32_t) {
        saved.push_back(grid->XML(Node)->GetAttr(u"SEEN"_s));
    };
    CallLog().clear();
    grid->SetFocusedNode(grid->RootNode()->Children[1].get());

    EXPECT_EQ(saved, std::vector<QString>{QString()});
    EXPECT_EQ(detail->MasterData, grid->Focused());
    EXPECT_EQ(grid->Focused()->GetAttr(u"ID"_s), u"2");
    EXPECT_EQ(grid->Focused()->GetAttr(u"SEEN"_s), u"yes");
    EXPECT_TRUE(CallLog().contains(u"APP_D: MasterChanged(2,45000,45031)"_s)) << CallLog().join(u'\n').toStdString();

    // A hook that raises shows the error box; the focus moves all the same.
    LoaderOf(frame)->Parser = std::make_unique<TParser>(
        u"procedure treefocuschanged(f, r); begin RaiseException('no way'); end;"_s);
    // A parser put in by hand has to be compiled here, because the loader did that for the first
    // one while loading.
    LoaderOf(frame)->Parser->Compile();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Focused()->GetAttr(u"ID"_s), u"3");
    EXPECT_EQ(Dialogs->Log, QStringList{u"Error: no way"_s});
}

// SELECTFIRST matters here: focusing Ann during the load takes the copy in OldData that a Yes
// later restores. The question comes before the focus moves, so a No can still hold it back.
TEST_F(TreeLoaderTest, LeavingAnEditedRowAsksWhetherToDropTheChanges)
{
    TGUIFrame* frame = Make(u"<F NAME=\"A\"><Grid SELECTFIRST=\"true\">"_s + Header2 + u"</Grid></F>"_s);
    LoadRows(frame, Rows3);
    TVXMLTree* grid = GridOf(frame);
    grid->setFocus();
    TXMLNode* ann = grid->Focused();
    // SetAttr alters the node directly and the frame does not notice; DataChanged(true) is what
    // marks it as changed and makes the next move ask.
    ann->SetAttr(u"NAME"_s, u"Edited"_s);
    frame->DataChanged(true);

    // No: the focus stays.
    Dialogs->Results = {mrNo};
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(Dialogs->Log, QStringList{u"Confirmation: Отменить изменения?"_s});
    EXPECT_EQ(grid->Focused(), ann);
    EXPECT_TRUE(frame->HasChanges);
    EXPECT_EQ(ann->GetAttr(u"NAME"_s), u"Edited");

    // Yes: the row gets its saved content back, the changes are gone, the focus moves.
    Dialogs->Results = {mrYes};
    // The pointer ann is used again after the move: the saved content is put back into the same
    // node, which is not replaced by a new one.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Focused()->GetAttr(u"ID"_s), u"2");
    EXPECT_FALSE(frame->HasChanges);
    EXPECT_EQ(ann->GetAttr(u"NAME"_s), u"Ann");

    // Without changes nobody is asked.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Focused()->GetAttr(u"ID"_s), u"3");
    EXPECT_EQ(Dialogs->Log.size(), 2);
}

// DataChanged(true) must leave OldData alone, since it still holds the state to return to.
// DataChanged(false) stands for a finished save and takes a new copy, so dropping later changes
// leads back to "Saved" and not to "Ann".
TEST_F(TreeLoaderTest, SavedDataBecomesTheRowToGoBackTo)
{
    TGUIFrame* frame = Make(u"<F NAME=\"A\"><Grid SELECTFIRST=\"true\">"_s + Header2 + u"</Grid></F>"_s);
    LoadRows(frame, Rows3);
    TXMLNode* ann = GridOf(frame)->Focused();
    ann->SetAttr(u"NAME"_s, u"Saved"_s);
    frame->DataChanged(true);
    EXPECT_FALSE(LoaderOf(frame)->OldData.contains(u"Saved"_s));
    frame->DataChanged(false);
    EXPECT_EQ(LoaderOf(frame)->OldData, ann->Code());
}

TEST_F(TreeLoaderTest, DoubleClickRunsTheSavedHandlerUnlessFilteringIsOff)
{
    for (const bool disabled : {false, true}) {
        TGUIFrame* frame = Make((disabled ? u"<F NAME=\"B\"><Grid FILTER_DISABLED=\"true\"/></F>"_s
                                          : u"<F NAME=\"A\"><Grid/></F>"_s));
        int32_t clicks = 0;
        LoaderOf(frame)->SaveTreeDblClick = [&](QObject*) { ++clicks; };
        TVXMLTree* grid = GridOf(frame);
        // The grid has no rows, so the handler runs even when the double click hits no node. The
        // count also shows that it runs once for the whole click sequence.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(clicks, disabled ? 0 : 1);
    }
}

// The grid's properties are changed after the load, so the description can get the new values from
// nowhere but the grid. SaveComponent writes them into Data and then loads from it, which makes
// this a full round trip.
TEST_F(TreeLoaderTest, SaveWritesTheGridBackSavesAndLoadsAgain)
{
    TGUIFrame* frame = Make(u"<F NAME=\"A\"><Grid RECURSIVE=\"true\" MULTISELECT=\"true\" IMAGES=\"X\" "
                            u"EDIT=\"true\"><SQL>old</SQL>"_s +
                            Header2 + u"</Grid></F>"_s);
    TVXMLTree* grid = GridOf(frame);
    TTreeLoader* loader = LoaderOf(frame);
    grid->SetSQLText(u"select 1"_s);
    grid->SetSQLChildText(u"select 2"_s);
    grid->MasterField = u"M_ID"_s;
    grid->Recursive = false;
    grid->SetMultiSelect(false);
    grid->SetFullRowSelect(true);
    grid->IndexAttr = u"IMG"_s;
    grid->SetColorColDelta(3);
    grid->Header().Columns()[1]->SetText(u"Total"_s);
    loader->SaveComponent();

    TXMLNode* data = loader->Data;
    EXPECT_EQ(data->Nodes().NodebyName(u"SQL"_s)->Value().trimmed(), u"select 1");
    EXPECT_EQ(data->Nodes().NodebyName(u"CHILDSQL"_s)->Value().trimmed(), u"select 2");
    EXPECT_EQ(data->GetAttr(u"MASTERFIELD"_s), u"M_ID");
    EXPECT_EQ(data->GetAttr(u"RECURSIVE"_s), u"false");
    EXPECT_EQ(data->GetAttr(u"MULTILINE"_s), u"false");
    EXPECT_EQ(data->GetAttr(u"INDEXATTR"_s), u"IMG");
    // No image list is registered under this name here, yet the name is written back: the grid
    // keeps it apart from the list it refers to.
    EXPECT_EQ(data->GetAttr(u"IMAGES"_s), u"X");
    EXPECT_EQ(data->GetAttr(u"COLORCOLDELTA"_s), u"3");
    // The description had "true" here. Switching it off empties the attribute, whereas RECURSIVE
    // and MULTILINE are written out as "false"; readers have to take an absent value as off.
    EXPECT_EQ(data->GetAttr(u"MULTISELECT"_s), QString());
    EXPECT_EQ(data->GetAttr(u"FULLROWSELECT"_s), u"true");
    EXPECT_EQ(data->GetAttr(u"EDIT"_s), u"true");
    // Counts all HEADER children, because NodebyName would hide a second one. The old header has
    // to be replaced, not joined by the new one.
    int32_t headers = 0;
    for (int32_t i = 0; i < data->Count(); ++i)
        headers += data->GetNodebyIndex(i)->Name == u"HEADER";
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(data->Nodes().NodebyName(u"HEADER"_s)->GetNodebyIndex(1)->GetAttr(u"TEXT"_s), u"Total");
    // Saved outside design mode (panel sizes only), then loaded again: the grid reads
    // what was written.
    EXPECT_EQ(grid->Header().Columns()[1]->Text(), u"Total");
    EXPECT_TRUE(grid->FullRowSelect());

    // A description without HEADER gets one appended.
    TGUIFrame* bare = Make(u"<F NAME=\"B\"><Grid/></F>"_s);
    LoaderOf(bare)->SaveComponent();
    EXPECT_NE(LoaderOf(bare)->Data->Nodes().NodebyName(u"HEADER"_s), nullptr);
}

// FIELDS becomes the columns, with NAME as the field and CAPTION as the title, and ROWDATA becomes
// the rows. The first column is 200 wide and the others 100. FIELDS has to stand directly under
// DATAPACKET, unlike the packet that SUMhint returns above, where it sits under METADATA.
TEST_F(TreeLoaderTest, AssignDatapacketFillsHeaderAndRows)
{
    TGUIFrame* frame = Make(u"<F NAME=\"A\"><Grid/></F>"_s);
    TTreeLoader* loader = LoaderOf(frame);
    TVXMLTree* grid = GridOf(frame);
    loader->AssignDatapacket(u"<DATAPACKET><FIELDS><F NAME=\"A\" CAPTION=\"First\"/><F NAME=\"B\" CAPTION=\"Second\"/>"
                             u"<F NAME=\"C\" CAPTION=\"Third\"/></FIELDS>"
                             u"<ROWDATA><R A=\"1\"/><R A=\"2\"/></ROWDATA></DATAPACKET>"_s);
    ASSERT_EQ(grid->Header().Columns().Count(), 3);
    const int32_t widths[] = {200, 100, 100};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(grid->Header().Columns()[i]->Width(), widths[i]);
        EXPECT_EQ(grid->Header().Columns()[i]->Position(), i);
    }
    EXPECT_EQ(grid->FieldName(1), u"B");
    EXPECT_EQ(grid->Header().Columns()[2]->Text(), u"Third");
    EXPECT_EQ(grid->RootNodeCount(), 2);
    EXPECT_EQ(grid->GetText(grid->RootNode()->Children[1].get(), 0), u"2");

    // Without ROWDATA the grid is emptied.
    loader->AssignDatapacket(u"<DATAPACKET><FIELDS><F NAME=\"A\"/></FIELDS></DATAPACKET>"_s);
    // The two rows of the earlier packet have to go; keeping them would show old data under new
    // columns.
    EXPECT_EQ(grid->RootNodeCount(), 0);

    // FIELDS only under METADATA, or none at all, is refused; text that is no XML raises
    // the parser's error.
    for (const QString& packet : {u"<DATAPACKET><METADATA><FIELDS><F NAME=\"A\"/></FIELDS></METADATA></DATAPACKET>"_s,
                                  u"<DATAPACKET/>"_s}) {
        EXPECT_EQ(ErrorText([&] { loader->AssignDatapacket(packet); }), u"Не найден раздел FIELDS в DATAPACKET")
            << packet.toStdString();
    }
    EXPECT_THROW(loader->AssignDatapacket(u"<DATAPACKET"_s), Exception);
}

} // namespace
