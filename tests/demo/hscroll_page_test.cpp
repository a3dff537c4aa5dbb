// The "H-Scroll" page: a strip moved by the wheel and by two arrow links, one step past
// either end at most.
#include "support/demo_test_util.h"

#include "html/controls/label/ht_label.h"
#include "html/controls/panel/ht_panel.h"
#include "html/engine/dom/element.h"
#include "platform/widgets/source_editor.h"

#include <QApplication>
#include <QWheelEvent>

namespace {

// Drives the panel through wheel events on its viewport and through its link handler, and reads
// the result back as the strip's left offset in pixels.
class HScrollPageTest : public DemoWindowTest
{
protected:
    THtDocument* Doc() { return Form->HScrollPanel->Doc(); }
    TElement* Container() { return Doc()->GetElementbyId("container"); }
    int32_t Left() { return Container()->Style()->Left().MeasureToPixels(); }
    // One notch of the wheel over the panel.
    void Wheel(int Delta)
    {
        QWidget* viewport = Form->HScrollPanel->Viewport();
        const QPointF local(100, 100);
        QWheelEvent event(local, viewport->mapToGlobal(local), QPoint(), QPoint(0, Delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }
    void Click(const char* Id)
    {
        // A failed check here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(Form->HScrollPanel->OnUrlClick);
        Form->HScrollPanel->OnUrlClick(Doc()->GetElementbyId(QString::fromLatin1(Id)));
    }
};

// The offset moves by a tenth of the wheel's delta, and a notch is taken as long as the strip is
// not yet past the end it moves towards.
TEST_F(HScrollPageTest, WheelMovesATenthOfItsTurnAndStopsOneNotchPastEitherEnd)
{
    ASSERT_NE(Container(), nullptr);
    // A 1200 px strip in a 500 px box: it ends at a left of -700.
    ASSERT_EQ(Container()->Parent()->InnerWidth - Container()->CalcWidth, -700);
    ASSERT_EQ(Left(), 0);
    Wheel(-120);
    EXPECT_EQ(Left(), -12);

    int notches = 1;
    // 1 is no multiple of 12, so the loop is sure to start. It ends when a notch changes nothing,
    // and the cap on notches keeps a strip that never stops from hanging the test.
    for (int before = 1; before != Left() && notches < 100; ++notches) {
        before = Left();
        Wheel(-120);
    }
    EXPECT_EQ(Left(), -708); // -696 is still inside, one notch more is taken
    Wheel(-120);
    EXPECT_EQ(Left(), -708);

    // The count runs on from the first loop, which leaves it at 60. From -708 to 12 it takes 60
    // notches, and one more to notice the stop, well below 200.
    for (int before = 1; before != Left() && notches < 200; ++notches) {
        before = Left();
        Wheel(120);
    }
    EXPECT_EQ(Left(), 12);
    Wheel(120);
    EXPECT_EQ(Left(), 12);
}

// Each step starts where the one before left the strip, so their order matters. At 110 and at -770
// it is already past an end (0 and -700), and a further step that way is ignored.
TEST_F(HScrollPageTest, ArrowsMoveBy110WhileThereIsRoom)
{
    const struct
    {
        const char* Id;
        int32_t Left;
    } steps[] = {
        {"left", 110}, {"left", 110}, {"right", 0}, {"right", -110}, {"right", -220}, {"right", -330},
        {"right", -440}, {"right", -550}, {"right", -660}, {"right", -770}, {"right", -770}, {"left", -660},
    };
    for (const auto& step : steps) {
        Click(step.Id);
        EXPECT_EQ(Left(), step.Left) << step.Id;
    }
}

TEST_F(HScrollPageTest, EnteringThePanelFocusesIt)
{
    Form->show();
    QApplication::setActiveWindow(Form.get());
    Form->PageControl1->setCurrentWidget(Form->HScrollSheet);
    // Focus is put elsewhere first, so that the panel can gain it only through the enter event.
    Form->PageControl1->setFocus();
    ASSERT_FALSE(Form->HScrollPanel->hasFocus());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(Form->HScrollPanel, &enter);
    EXPECT_TRUE(Form->HScrollPanel->hasFocus());
}

TEST_F(HScrollPageTest, APageWithoutAStripIgnoresTheWheelAndTheLinks)
{
    // No element here has the id container, so there is nothing to move.
    Form->HScrollPanel->SetHTMLText("<a id=left href=#l>left</a> <a id=right href=#r>right</a>");
    Wheel(-120);
    Click("left");
    Click("right");
    EXPECT_NE(Doc()->GetElementbyId("left"), nullptr);
}

TEST_F(HScrollPageTest, EditorsShowTheSourcesAndTheirChangesRetitleTheLabel)
{
    EXPECT_TRUE(Form->HScrollHtmlEditor->toPlainText().contains("id=\"container\""));
    EXPECT_TRUE(Form->HScrollCodeEditor->toPlainText().contains("HScrollPanelMouseWheel"));
    // Signals are blocked so that this change does not retitle the label by itself. The edit of
    // the HTML editor below does it, with the text taken from the label editor.
    Form->LabelEditor->blockSignals(true);
    Form->LabelEditor->setPlainText("<b>from the label editor</b>");
    Form->LabelEditor->blockSignals(false);
    Form->HScrollHtmlEditor->setPlainText("changed");
    EXPECT_EQ(Form->L->Caption(), "<b>from the label editor</b>");
}

} // namespace
