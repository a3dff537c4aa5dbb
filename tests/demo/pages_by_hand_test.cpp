// The pages used as a person uses them: text dragged over in the label and copied, the
// popup menu opened, a poster hint fading in over the tree, broken input applied on the
// Tabs page, and the program's visual style over dialogs and the tab set.
#include "support/demo_test_util.h"

#include "demo/src/html_menu_item.h"
#include "demo/src/visual_style.h"
#include "html/controls/tabs/ht_tab_set.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/system_colors.h"

#include "html/controls/label/ht_label.h"
#include "html/controls/tabs/ht_smart_tabs.h"
#include "html/controls/tree/ht_virtual_tree.h"
#include "html/controls/tree/ht_virtual_tree_hint.h"
#include "html/engine/dom/element.h"
#include "html/engine/text/text_element.h"
#include "platform/components/application_errors.h"
#include "platform/system/clipboard.h"
#include "platform/system/clock.h"
#include "platform/widgets/source_editor.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWidgetAction>

namespace {

// A left-button drag from one point of a widget to another, as the mouse makes it.
void Drag(QWidget* W, QPoint From, QPoint To)
{
    QTest::mousePress(W, Qt::LeftButton, {}, From);
    // The move names no button of its own but reports the left one as held down, which is how Qt
    // describes a drag.
    QMouseEvent move(QEvent::MouseMove, To, W->mapToGlobal(To), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W, &move);
    QTest::mouseRelease(W, Qt::LeftButton, {}, To);
}

// Records what reaches the application-wide error handler while it lives.
struct TRecordedErrors
{
    // The handler captures this, so the object must not be copied or moved while it is installed.
    TRecordedErrors()
    {
        fPrevious = SetApplicationErrorHandler([this](const QString& Message) { Messages << Message; });
    }
    // Puts the earlier handler back, so nested recorders have to end in reverse order, as locals
    // do.
    ~TRecordedErrors() { SetApplicationErrorHandler(fPrevious); }

    QStringList Messages;

private:
    TApplicationErrorHandler fPrevious;
};

} // namespace

TEST_F(DemoWindowTest, TextDraggedOverInTheLabelIsCopied)
{
    Form->LabelEditor->setPlainText("<span id=\"t\">alpha beta gamma</span>");
    // Painted first, so that the text has its places when CharPoint asks for them.
    Form->L->grab();
    THtDocument* doc = Form->L->Doc();
    ASSERT_TRUE(doc);
    auto* run = dynamic_cast<TTextElement*>(doc->GetElementbyId("t")->ChildAt(0));
    ASSERT_TRUE(run);
    // A pixel beside a caret place, in the label's pixels: the run's line must hold it.
    const auto at = [&](int32_t Caret, int32_t Dx = 1) {
        // Carets count from 1: in "alpha beta gamma" caret 7 stands before the b of beta, 11 after
        // its last letter and 17 at the end of the text. The document's offset turns its
        // coordinates into the label's, and 3 pixels down lands inside the line.
        const TPoint P = run->CharPoint(Caret);
        return QPoint(P.X + doc->DocOffsetX + Dx, P.Y + doc->DocOffsetY + 3);
    };
    Drag(Form->L, at(7), at(11));
    // A known text goes in first, so that the check cannot pass on something left in the
    // clipboard.
    SetClipboardText("before");
    QTest::mouseClick(Form->Button4, Qt::LeftButton);
    EXPECT_EQ(ClipboardText(), "beta");

    // Dragged backwards over two words, the selection reads in the text's order.
    Drag(Form->L, at(17, -1), at(7));
    QTest::mouseClick(Form->Button4, Qt::LeftButton);
    EXPECT_EQ(ClipboardText(), "beta gamma");
}

TEST_F(DemoWindowTest, APosterHintFadesInOverTheTree)
{
    // Time moves only through Advance, so the strength of the fade is known at each step.
    ScopedSteadyClock clock(1000);
    Form->resize(1200, 800);
    Form->PageControl1->setCurrentWidget(Form->VirtualTreeSheet);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    TVirtualNode* node = Form->Tree->RootNode()->Children[0].get();
    const TRect cell = Form->Tree->GetDisplayRect(node, 0);
    const QPoint local(cell.Left + 5, cell.Top + 5);
    // Stands in for the mouse resting 5 pixels inside the cell of the first top-level node.
    QHelpEvent tip(QEvent::ToolTip, local, Form->Tree->viewport()->mapToGlobal(local));
    QApplication::sendEvent(Form->Tree->viewport(), &tip);

    auto* hint = dynamic_cast<THtVirtualTreeHintWindow*>(Form->Tree->HintWindow());
    ASSERT_TRUE(hint);
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->HintData.HintText, Form->TreeGetHint(node, 0));
    ASSERT_TRUE(hint->Animating());
    // With a transparent background the alpha read from FTarget comes from the hint's own fade.
    hint->FBackground.fill(Qt::transparent);
    // Halfway through twice the tree's duration the hint shows at half strength, at the
    // end in full.
    const QPoint inside(hint->width() / 2, hint->height() - 4);
    clock.Advance(Form->Tree->AnimationDuration);
    // The result tells whether the fade is still running: true halfway, false once twice the
    // duration has passed.
    ASSERT_TRUE(hint->AnimationStep());
    EXPECT_NEAR(qAlpha(hint->FTarget.pixel(inside)), 128, 2);
    clock.Advance(Form->Tree->AnimationDuration);
    EXPECT_FALSE(hint->AnimationStep());
    EXPECT_EQ(qAlpha(hint->FTarget.pixel(inside)), 255);
}

TEST_F(DemoWindowTest, BrokenTabsInputReachesTheErrorHandlerAndTheWindowStaysUsable)
{
    TRecordedErrors errors;
    Form->Tabs->resize(800, 30);
    // The first tab's badge is red.
    const auto badge = [&] {
        // RGB32 makes each pixel opaque, so it can be compared with qRgb directly.
        const QImage image = Form->Tabs->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == qRgb(255, 0, 0);
        return n;
    };
    ASSERT_GT(badge(), 20);
    ASSERT_TRUE(errors.Messages.isEmpty());
    const QString goodStyles = Form->TabStyleEditor->toPlainText();
    const QString goodTab = Form->TabsEditor->toPlainText();

    // One fault sits in the style sheet and one in a tab's own markup; a font size of 100000px is
    // refused from either place.
    const struct
    {
        QString Styles;
        QString Tab;
    } broken[] = {
        {goodStyles + "\ndiv { font-size: 100000px }", goodTab},
        {goodStyles, "<span style=\"font-size: 100000px\">Huge</span>"},
    };
    for (const auto& input : broken) {
        errors.Messages.clear();
        Form->TabStyleEditor->setPlainText(input.Styles);
        Form->TabsEditor->setPlainText(input.Tab);
        QTest::mouseClick(Form->TabApply, Qt::LeftButton);
        Form->Tabs->grab();
        // The list must hold this one message, without repeats.
        EXPECT_EQ(errors.Messages, QStringList{"Invalid font parameter"}) << input.Tab.toStdString();

        // Set right again, the tabs paint their captions again without a word.
        Form->TabStyleEditor->setPlainText(goodStyles);
        Form->TabsEditor->setPlainText(goodTab);
        QTest::mouseClick(Form->TabApply, Qt::LeftButton);
        // Cleared after the click, so the checks below are about repainting alone.
        errors.Messages.clear();
        EXPECT_GT(badge(), 20);
        EXPECT_TRUE(errors.Messages.isEmpty());
    }
    // The strip still answers clicks.
    const TRect r = Form->Tabs->TabRect(1);
    QTest::mouseClick(Form->Tabs, Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    EXPECT_EQ(Form->TabsEditor->toPlainText(), Form->Tabs->Tabs().Lines()[1]);
}

TEST_F(DemoWindowTest, AMenuItemIsHighlightedWhenSelectedWithItsInnerElements)
{
    THtDocument* doc = MenuWidget(1)->Doc(); // bold text: its run is inside a b
    int32_t w = 300, h = 20;
    Form->MenuMeasureItem(doc, w, h);
    const auto draw = [&](bool Selected) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            // The inner block ends the canvas before the image is returned.
            TCanvas canvas(&image);
            Form->MenuDrawItem(doc, &canvas, Rect(0, 0, w, h), Selected);
        }
        return image;
    };
    const QRgb text = ColorToARGB(clWindowText);
    const QImage plain = draw(false);
    // The top right corner is clear of the text and shows the item's background.
    EXPECT_EQ(plain.pixel(w - 1, 0), qRgb(255, 255, 255));
    EXPECT_GT(CountColour(plain, text), 5) << "the text is drawn in the window's text colour";
    const QImage selected = draw(true);
    EXPECT_EQ(selected.pixel(w - 1, 0), ColorToARGB(clHighlight) | 0xFF000000u);
    EXPECT_GT(CountColour(selected, ColorToARGB(clHighlightText)), 5);
    // No pixel keeps the normal text colour, so the run inside the b element has changed as well.
    EXPECT_EQ(CountColour(selected, text), 0);
    // All the draws share one document, so the selected colours must not stick to it.
    EXPECT_GT(CountColour(draw(false), text), 5) << "back to the window's text colour";
}

TEST_F(DemoWindowTest, ThePopupMenuShowsItsItemsInsideAFrameAndHighlightsTheActiveOne)
{
    QMenu* menu = Form->PopupMenu1;
    menu->popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    THtmlMenuItemWidget* first = MenuWidget(0);
    EXPECT_GE(first->geometry().left(), 2);
    EXPECT_GE(first->geometry().top(), 2);
    // right() is the last column inside the item: with a menu width of 100 and a right() of 97,
    // the difference 3 means two free columns, 98 and 99.
    EXPECT_GE(menu->width() - first->geometry().right(), 3);
    const QImage shown = menu->grab().toImage();
    // The mask drops the alpha; column 0 at half the height is the left side of the frame.
    EXPECT_EQ(shown.pixel(0, shown.height() / 2) & 0xFFFFFF, 0x8aa2bdu) << "the frame";
    EXPECT_EQ(shown.pixel(1, shown.height() / 2) & 0xFFFFFF, 0xFFFFFFu) << "room inside it";

    menu->setActiveAction(menu->actions().at(2));
    EXPECT_TRUE(MenuWidget(2)->Selected());
    EXPECT_GT(CountColour(MenuWidget(2)->grab().toImage(), ColorToARGB(clHighlight)), 100);
    EXPECT_EQ(CountColour(first->grab().toImage(), ColorToARGB(clHighlight)), 0);
    menu->hide();
}

TEST_F(DemoWindowTest, TheThirdStandardTabShowsItsImageListPicture)
{
    // Picture 1 of ImageList1 is an orange square.
    Form->HtTabSet1->resize(400, 26);
    // More than 30 pixels of exactly this orange anywhere on the strip will do.
    EXPECT_GT(CountColour(Form->HtTabSet1->grab().toImage(), qRgb(240, 168, 48)), 30);
}

TEST_F(DemoWindowTest, TheVisualStyleLeavesDialogsAndTheTabSetReadable)
{
    ASSERT_TRUE(ApplyVisualStyle(*qApp, VisualStyleFile, VisualStyleName));
    // The style gives this colour to the page control's tabs; finding it on the tab set would mean
    // that the style had spread there.
    const QRgb darkTab = qRgb(0x2c, 0x4a, 0x6e);
    const auto lightness = [](QRgb C) { return QColor(C).lightness(); };

    QMessageBox box(QMessageBox::Information, "Demo", "Link clicked #");
    box.resize(300, 120);
    const QImage dialog = box.grab().toImage();
    // Lightness runs from 0 to 255, so a value above 200 means a light background; the point near
    // the corner is clear of the text.
    EXPECT_GT(lightness(dialog.pixel(2, 2)), 200);

    Form->PageControl1->resize(900, 600);
    Form->HtTabSet1->resize(400, 26);
    EXPECT_GT(CountColour(Form->PageControl1->tabBar()->grab().toImage(), darkTab), 100) << "the pages' tabs";
    EXPECT_EQ(CountColour(Form->HtTabSet1->grab().toImage(), darkTab), 0) << "the tab set's";
    // Taken off again, as the application object outlives this test and later ones would be
    // painted with the style.
    qApp->setStyleSheet(QString());
}
