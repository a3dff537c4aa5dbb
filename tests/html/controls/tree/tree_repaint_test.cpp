// A repaint the shared document asks for by itself reaches the tree's viewport.
#include "html/controls/support/tree_test_util.h"

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/style/element_style.h"
#include "html/engine/support/thread_test_util.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace tree_repaint_test {

namespace {

// Counts the paint events of a widget.
class TPaintCounter : public QObject
{
public:
    // Returning false lets the event go on to the widget, so counting does not stop it from
    // painting.
    bool eventFilter(QObject*, QEvent* E) override
    {
        if (E->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
    int Paints = 0;
};

} // namespace

// The shared document has no control of its own to repaint, so a running transition can only reach
// the screen through the tree.
TEST(TreeRepaint, ATransitionInACellRepaintsTheTreeThroughItsViewport)
{
    TShownTree t;
    t.AddColumn(300);
    t.AddNode({QStringLiteral("<style>#x {color:blue; transition: color 100ms linear} #x:hover {color:red}</style>"
                              "<span id=x>text</span>")});
    t.Grab();
    THtDocument* doc = t.Tree.Doc();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(SettleAnimation());
    TPaintCounter counter;
    t.Tree.viewport()->installEventFilter(&counter);
    // Paints still waiting from the set-up are delivered before the count is taken, or they would
    // pass for the transition's.
    QCoreApplication::processEvents();
    const int before = counter.Paints;

    TElement* x = doc->GetElementbyId(QStringLiteral("x"));
    ASSERT_NE(x, nullptr);
    // Hover is set directly on the style, so no mouse event can cause the repaint.
    x->Style()->ApplyPseudoClass(pcHover, true);
    doc->CalcStyle(doc->Styles.get());
    ASSERT_EQ(doc->Animations.Count(), 1);
    // Stops at the first new paint, and gives up after five steps.
    for (int i = 0; i < 5 && counter.Paints == before; ++i)
        ASSERT_TRUE(StepAnimation());
    EXPECT_GT(counter.Paints, before);
    t.Tree.viewport()->removeEventFilter(&counter);
}

} // namespace tree_repaint_test
