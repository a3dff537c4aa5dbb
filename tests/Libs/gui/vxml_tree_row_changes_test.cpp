// Rows that leave the row sets a grid shows, whoever takes them out: the grid lets go of
// them before it paints or is clicked again, and keeps the rows that stay as they were.
#include "support/grid_test_util.h"

#include "Libs/gui/vxml_tree.h"
#include "Libs/services/xml/xml_node.h"
#include "support/qstring_print.h"
#include "support/qt_warnings.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace framework;

namespace {

const QString FiveRows = QStringLiteral(
    "<ROWDATA><R N=\"a\"/><R N=\"b\"/><R N=\"c\"/><R N=\"d\"/><R N=\"e\"/></ROWDATA>");

// A grid of one column over five rows it owns, the focus followed.
struct TRowsGrid : TShownGrid
{
    TRowsGrid()
    {
        Grid.XMLtoHeader(QStringLiteral("<HEADER><C HINT=\"N\" WIDTH=\"100\"/></HEADER>"));
        Grid.LoadfromXML(TXMLNode::CreateDoc(FiveRows).release(), nullptr);
        Grid.OnFocusChanged = [this](TVirtualStringTree*, TVirtualNode* Node, int32_t) {
            Told << (Node ? Grid.XML(Node)->GetAttr(QStringLiteral("N")) : QStringLiteral("none"));
        };
    }
    QString Shown()
    {
        const std::vector<QString> names = Column(QStringLiteral("N"));
        return QStringList(names.begin(), names.end()).join(u"");
    }
    QString Focused()
    {
        return Grid.FocusedNode() ? Grid.XML(Grid.FocusedNode())->GetAttr(QStringLiteral("N")) : QString();
    }
    QString Selected()
    {
        QString names;
        for (TVirtualNode* node : Grid.GetSelected())
            names += Grid.XML(node)->GetAttr(QStringLiteral("N"));
        return names;
    }
    // Paints, hit-tests and moves the focus by key, as a user would next.
    void Use()
    {
        Grab();
        (void)Grid.indexAt(QPoint(10, 10));
        QTest::keyClick(&Grid, Qt::Key_End);
        Grab();
    }
    QStringList Told;
};

} // namespace

TEST(VXMLTreeRowChanges, RowsThatLeaveLeaveTheGridAndTheFocusMovesToTheRowInTheirPlace)
{
    std::unique_ptr<TXMLNode> kept;
    const auto target = TXMLNode::CreateDoc(QStringLiteral("<ELSEWHERE/>"));
    const auto source = TXMLNode::CreateDoc(QStringLiteral("<ROWDATA><R N=\"z\"/></ROWDATA>"));
    struct TCase
    {
        const char* Name;
        std::function<void(TXMLNode& Rows)> Change;
        QString Shown;
        QString Focused; // the focus starts on c, selected
        QString Told;    // what the focus followers heard
    };
    const TCase cases[] = {
        {"deletenode", [](TXMLNode& Rows) { Rows.DeleteNode(2); }, "abde", "d", "d"},
        {"another row", [](TXMLNode& Rows) { Rows.DeleteNode(0); }, "bcde", "c", ""},
        {"the rows after it", [](TXMLNode& Rows) { Rows.DeleteNode(4); Rows.DeleteNode(3); Rows.DeleteNode(2); }, "ab",
         "b", "b"},
        {"the rows around it, then it",
         [](TXMLNode& Rows) {
             for (const int i : {3, 1, 1})
                 Rows.DeleteNode(i);
         },
         "ae", "e", "e"},
        {"replacenode",
         [](TXMLNode& Rows) { Rows.ReplaceNode(Rows.GetNodebyIndex(2), TXMLNode::CreateDoc(QStringLiteral("<R N=\"x\"/>"))); },
         "abde", "d", "d"},
        {"extracted and kept", [&](TXMLNode& Rows) { kept = Rows.Nodes().ExtractAt(2); }, "abde", "d", "d"},
        {"clearnodes", [](TXMLNode& Rows) { Rows.Nodes().ClearNodes(); }, "", "", "none"},
        {"movechildsto", [&](TXMLNode& Rows) { Rows.MoveChildsTo(target.get()); }, "", "", "none"},
        {"assign", [&](TXMLNode& Rows) { Rows.Assign(*source); }, "", "", "none"},
    };
    for (const TCase& c : cases) {
        TRowsGrid t;
        t.Grid.SetFocusedNode(t.Top(2));
        t.Grid.SetSelected(t.Top(2), true);
        t.Grab();
        t.Told.clear();
        c.Change(*t.Grid.Rows);
        EXPECT_EQ(t.Shown(), c.Shown) << c.Name;
        EXPECT_EQ(t.Focused(), c.Focused) << c.Name;
        EXPECT_EQ(t.Selected(), c.Focused) << c.Name;
        EXPECT_EQ(t.Told.join(u""), c.Told) << c.Name;
        t.Use();
    }
}

// Several rows selected, one of them edited: rows that stay keep their selection and an
// open edit; the edit of a row that goes ends without reaching it.
TEST(VXMLTreeRowChanges, RowsThatStayKeepTheirSelectionAndTheirEdit)
{
    TRowsGrid t;
    t.Grid.SetMultiSelect(true);
    t.Grid.SetEditable(true);
    for (const int i : {1, 3, 4})
        t.Grid.SetSelected(t.Top(i), true);
    t.Grid.SetFocusedNode(t.Top(3));
    ASSERT_TRUE(t.Grid.EditNode(t.Top(3), 0));
    t.Grid.Rows->DeleteNode(0);
    EXPECT_EQ(t.Shown(), u"bcde");
    EXPECT_EQ(t.Selected(), u"bde");
    EXPECT_TRUE(t.Grid.IsEditing());
    EXPECT_EQ(t.Focused(), u"d");

    t.Grid.Rows->DeleteNode(2); // d, edited and focused
    EXPECT_FALSE(t.Grid.IsEditing());
    EXPECT_EQ(t.Shown(), u"bce");
    EXPECT_EQ(t.Focused(), u"e");
    EXPECT_EQ(t.Selected(), u"be"); // several selected: the focus moves alone
    t.Use();
}

// In a tree the children of a row that goes take its place; rows loaded below a node from
// a set of their own leave with that set.
TEST(VXMLTreeRowChanges, ChildrenOfARowThatGoesTakeItsPlaceAndLoadedSetsAreWatchedToo)
{
    TRowsGrid t;
    t.Grid.LoadfromXML(TXMLNode::CreateDoc(QStringLiteral("<ROWDATA><R N=\"a\" TREELEVEL=\"0\"/><R N=\"b\" TREELEVEL=\"1\"/>"
                                                          "<R N=\"c\" TREELEVEL=\"2\"/><R N=\"d\" TREELEVEL=\"0\"/></ROWDATA>"))
                           .release(),
                       nullptr);
    t.Grid.SetExpanded(t.Top(0), true);
    TVirtualNode* c = t.Top(0)->Children[0]->Children[0].get();
    t.Grid.SetFocusedNode(c);
    t.Told.clear();
    t.Grid.Rows->Nodes().DeleteNodes(QStringLiteral("R"), true); // nothing: every row is an R
    t.Grid.Rows->Nodes().Delete(0);
    EXPECT_EQ(t.Shown(), u"bd");
    EXPECT_EQ(t.Top(0)->Children.size(), 1u);
    EXPECT_EQ(t.Grid.FocusedNode(), c);
    EXPECT_TRUE(t.Told.isEmpty());

    auto children = TXMLNode::CreateDoc(QStringLiteral("<MORE><R N=\"x\"/><R N=\"y\"/></MORE>"));
    t.Grid.LoadfromXML(children.get(), t.Top(1));
    t.Grid.SetFocusedNode(t.Top(1)->Children[1].get());
    children->DeleteNode(0);
    ASSERT_EQ(t.Top(1)->Children.size(), 1u);
    EXPECT_EQ(t.Focused(), u"y");
    t.Use();
    t.Told.clear();
    children.reset();
    EXPECT_TRUE(t.Top(1)->Children.empty());
    EXPECT_EQ(t.Shown(), u"bd");
    EXPECT_EQ(t.Told, QStringList{QStringLiteral("d")});
    t.Use();
}

// An edit ended with Enter is in its row once the key is handled, so that the row carries
// it wherever it goes next; an edit still open on a row that leaves ends without reaching
// anything, and the view hears of no editor it does not know.
TEST(VXMLTreeRowChanges, AnEditEndedWithEnterIsInItsRowBeforeTheRowCanLeave)
{
    const TQtWarnings warnings;
    TRowsGrid t;
    t.Grid.SetEditable(true);
    const auto edit = [&t](int Row, const QString& Text, bool Enter) {
        ASSERT_TRUE(t.Grid.EditNode(t.Top(Row), 0));
        auto* line = qobject_cast<QLineEdit*>(t.Grid.indexWidget(t.Grid.IndexOf(t.Top(Row), 0)));
        ASSERT_TRUE(line);
        line->setText(Text);
        if (Enter)
            QTest::keyClick(line, Qt::Key_Return);
    };
    edit(1, QStringLiteral("x"), true);
    EXPECT_FALSE(t.Grid.IsEditing());
    const auto elsewhere = TXMLNode::CreateDoc(QStringLiteral("<ELSEWHERE/>"));
    t.Grid.Rows->MoveChildsTo(elsewhere.get());
    EXPECT_EQ(elsewhere->GetNodebyIndex(1)->GetAttr(QStringLiteral("N")), u"x");
    EXPECT_EQ(t.Shown(), u"");

    t.Grid.LoadfromXML(TXMLNode::CreateDoc(FiveRows).release(), nullptr);
    edit(2, QStringLiteral("y"), false);
    t.Grid.Rows->DeleteNode(2);
    EXPECT_FALSE(t.Grid.IsEditing());
    edit(3, QStringLiteral("z"), true);
    t.Grid.Rows->DeleteNode(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.Shown(), u"bdz");
    t.Use();
    EXPECT_TRUE(warnings.Texts.isEmpty()) << warnings.Texts.join(u'\n').toStdString();
}

namespace {

// A grid of two columns over Count rows N="0" to N="Count-1" that it owns, every third
// one from the first an S, the others R.
struct TManyRowsGrid : TShownGrid
{
    explicit TManyRowsGrid(int Count)
    {
        QString rows = QStringLiteral("<ROWDATA>");
        for (int i = 0; i < Count; ++i)
            rows += QStringLiteral("<%1 N=\"%2\" M=\"m\"/>").arg(i % 3 == 0 ? QStringLiteral("S") : QStringLiteral("R")).arg(i);
        Grid.XMLtoHeader(QStringLiteral("<HEADER><C HINT=\"N\" WIDTH=\"100\"/><C HINT=\"M\" WIDTH=\"100\"/></HEADER>"));
        Grid.LoadfromXML(TXMLNode::CreateDoc(rows + QStringLiteral("</ROWDATA>")).release(), nullptr);
        Grid.SetMultiSelect(true);
        Grab();
    }
    // The names of the rows shown, or of those selected, joined by spaces.
    QString Names(const std::vector<TVirtualNode*>& Nodes)
    {
        QStringList names;
        for (TVirtualNode* node : Nodes)
            names << Grid.XML(node)->GetAttr(QStringLiteral("N"));
        return names.join(u' ');
    }
    QString Shown() { return Names(Grid.VisibleNodes()); }
    QString Selected() { return Names(Grid.GetSelected()); }
    // The names from First to Last but those Skip says no to.
    static QString Range(int First, int Last, const std::function<bool(int)>& Skip = {})
    {
        QStringList names;
        for (int i = First; i <= Last; ++i)
            if (!Skip || !Skip(i))
                names << QString::number(i);
        return names.join(u' ');
    }
};

} // namespace

// A selection of any size, the whole grid (one range of more than 1,000 cells) or a part
// of it, stays on the rows that stay, whichever rows leave and however many runs they make.
TEST(VXMLTreeRowChanges, RowsThatStayKeepTheirSelectionWhateverItsSize)
{
    struct TCase
    {
        const char* Name;
        bool All; // Ctrl+A; else one range over rows 100 to 699, as a Shift click makes
        std::function<void(TXMLNode& Rows)> Change;
        QString Selected;
    };
    const TCase cases[] = {
        {"all, the first row", true, [](TXMLNode& Rows) { Rows.DeleteNode(0); }, TManyRowsGrid::Range(1, 799)},
        {"all, the last row", true, [](TXMLNode& Rows) { Rows.DeleteNode(799); }, TManyRowsGrid::Range(0, 798)},
        {"all, a middle row", true, [](TXMLNode& Rows) { Rows.DeleteNode(400); },
         TManyRowsGrid::Range(0, 799, [](int I) { return I == 400; })},
        {"all, every third row", true,
         [](TXMLNode& Rows) {
             for (int i = 798; i >= 0; i -= 3)
                 Rows.DeleteNode(i);
         },
         TManyRowsGrid::Range(0, 799, [](int I) { return I % 3 == 0; })},
        {"all, every third row at once", true, [](TXMLNode& Rows) { Rows.Nodes().DeleteNodes(QStringLiteral("S"), false); },
         TManyRowsGrid::Range(0, 799, [](int I) { return I % 3 == 0; })},
        {"a part, its edges and rows outside", false,
         [](TXMLNode& Rows) {
             for (const int i : {750, 699, 100, 0})
                 Rows.DeleteNode(i);
         },
         TManyRowsGrid::Range(101, 698)},
        {"a part, every third row at once", false,
         [](TXMLNode& Rows) { Rows.Nodes().DeleteNodes(QStringLiteral("S"), false); },
         TManyRowsGrid::Range(100, 699, [](int I) { return I % 3 == 0; })},
    };
    for (const TCase& c : cases) {
        TManyRowsGrid t(800);
        if (c.All)
            QTest::keyClick(&t.Grid, Qt::Key_A, Qt::ControlModifier);
        else
            t.Grid.selectionModel()->select(QItemSelection(t.Grid.IndexOf(t.Top(100), 0), t.Grid.IndexOf(t.Top(699), 1)),
                                            QItemSelectionModel::Select);
        ASSERT_EQ(t.Grid.SelectedCount(), c.All ? 800 : 600) << c.Name;
        c.Change(*t.Grid.Rows);
        EXPECT_EQ(t.Selected(), c.Selected) << c.Name;
        t.Grab();
        EXPECT_EQ(t.Selected(), c.Selected) << c.Name << ", painted";
    }
}

// Many rows leave, one by one or in one go, while the grid is not painted: the grid counts
// only the rows that stay at once, and after the next paint the view shows them, with the
// selection, the focus (moved along as its rows went) and an open edit where they belong;
// the edit ends in its own row.
TEST(VXMLTreeRowChanges, ManyRowsLeaveBeforeAPaintAndTheViewShowsWhatStays)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TXMLNode& Rows)> Change;
    };
    // Every row N with N % 3 == 0 goes but 600, which stays.
    const TCase cases[] = {
        {"one by one from the front",
         [](TXMLNode& Rows) {
             int gone = 0;
             for (int i = 0; i < 800; i += 3)
                 if (i != 600)
                     Rows.DeleteNode(i - gone++);
         }},
        {"one by one from the end",
         [](TXMLNode& Rows) {
             for (int i = 798; i >= 0; i -= 3)
                 if (i != 600)
                     Rows.DeleteNode(i);
         }},
        {"in one go",
         [](TXMLNode& Rows) {
             Rows.GetNodebyIndex(600)->Name = QStringLiteral("R");
             Rows.Nodes().DeleteNodes(QStringLiteral("S"), false);
         }},
    };
    const auto goes = [](int I) { return I % 3 == 0 && I != 600; };
    for (const TCase& c : cases) {
        TManyRowsGrid t(800);
        t.Grid.SetEditable(true);
        for (const int i : {1, 300, 301, 599, 600, 700})
            t.Grid.SetSelected(t.Top(i), true);
        t.Grid.SetFocusedNode(t.Top(3));
        TVirtualNode* edited = t.Top(301);
        ASSERT_TRUE(t.Grid.EditNode(edited, 1));
        c.Change(*t.Grid.Rows);
        EXPECT_EQ(t.Grid.RootNodeCount(), 534) << c.Name;
        EXPECT_EQ(t.Shown(), TManyRowsGrid::Range(0, 799, goes)) << c.Name;
        EXPECT_EQ(t.Selected(), u"1 301 599 600 700") << c.Name;
        EXPECT_EQ(t.Grid.XML(t.Grid.FocusedNode())->GetAttr(QStringLiteral("N")), u"4") << c.Name;

        t.Grab();
        EXPECT_EQ(t.Grid.model()->rowCount(), 534) << c.Name;
        const TRect first = t.Grid.GetDisplayRect(t.Top(1), 0);
        EXPECT_EQ(t.Grid.indexAt(QPoint(first.Left + 1, first.Top + 1)), t.Grid.IndexOf(t.Top(1), 0)) << c.Name;
        EXPECT_EQ(t.Selected(), u"1 301 599 600 700") << c.Name;
        ASSERT_TRUE(t.Grid.IsEditing()) << c.Name;
        auto* line = qobject_cast<QLineEdit*>(t.Grid.indexWidget(t.Grid.IndexOf(edited, 1)));
        ASSERT_TRUE(line) << c.Name;
        line->setText(QStringLiteral("edited"));
        QTest::keyClick(line, Qt::Key_Return);
        EXPECT_EQ(t.Grid.XML(edited)->GetAttr(QStringLiteral("M")), u"edited") << c.Name;
        EXPECT_EQ(t.Grid.Rows->GetNodebyIndex(200)->GetAttr(QStringLiteral("M")), u"edited") << c.Name;
        t.Grab();
        QTest::keyClick(&t.Grid, Qt::Key_Down);
        EXPECT_EQ(t.Grid.XML(t.Grid.FocusedNode())->GetAttr(QStringLiteral("N")), u"5") << c.Name;
    }
}
