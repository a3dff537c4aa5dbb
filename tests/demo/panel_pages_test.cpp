// The pages of transparent, side-bar, animated, SVG, scripted and hinted HTML panels,
// shown in the window and driven with QTest's mouse.
#include "support/demo_test_util.h"

#include "html/controls/panel/ht_panel.h"
#include "html/engine/dom/element.h"
#include "html/engine/style/element_style.h"
#include "html/engine/support/thread_test_util.h"
#include "html/markup/graphics/color_helpers.h"
#include "html/markup/graphics/image.h"
#include "html/markup/graphics/image_cache.h"
#include "html/markup/graphics/surface.h"
#include "platform/components/application_errors.h"
#include "platform/widgets/source_editor.h"

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

namespace {

// Shows one page of the window at a time, sends Qt mouse events to a panel's viewport and checks
// the resulting bounds, element classes and pixels. ShowPage has to run before coordinates are
// read, since they depend on the laid-out page. Centre turns an element into a point, which Click
// and Pixel then use as a viewport position. Messages that reach the application's error handler
// collect in Errors, so a failing script shows up there.
class PanelPagesTest : public DemoWindowTest
{
protected:
    void SetUp() override
    {
        DemoWindowTest::SetUp();
        // The handler captures this fixture, so it must not stay installed beyond the test. The
        // one it replaces is kept for TearDown.
        fPrevious = SetApplicationErrorHandler([this](const QString& Message) { Errors << Message; });
    }
    void TearDown() override
    {
        // Restoring comes first, so messages raised while the window is torn down go to the
        // previous handler and no longer to Errors.
        SetApplicationErrorHandler(fPrevious);
        DemoWindowTest::TearDown();
    }

    void ShowPage(QWidget* Page)
    {
        Form->show();
        Form->PageControl1->setCurrentWidget(Page);
        // Pending show, resize and paint events are delivered here, so the page has its final
        // geometry when a test reads positions from it.
        QApplication::processEvents();
    }
    // Every call grabs the viewport anew, so the pixel reflects the current state. The mask drops
    // the alpha byte, which lets results be compared with plain 0xRRGGBB values.
    static QRgb Pixel(THtPanel* Panel, QPoint At) { return Panel->Viewport()->grab().toImage().pixel(At) & 0xFFFFFF; }
    // The centre of an element's border box, in its document's pixels.
    static QPoint Centre(const TElement* E)
    {
        // BorderRect is relative to the element's origin. An origin of 100 and a border box from 0
        // to 40 give x = 120. The result fits the viewport only while the panel is neither
        // scrolled nor scaled.
        return {E->RealLeft() + (E->BorderRect.Left + E->BorderRect.Right) / 2,
                E->RealTop() + (E->BorderRect.Top + E->BorderRect.Bottom) / 2};
    }
    static void Click(THtPanel* Panel, QPoint At)
    {
        // The pointer moves there first, so the element is already hovered when the button goes
        // down, as with a real mouse.
        QTest::mouseMove(Panel->Viewport(), At);
        QTest::mouseClick(Panel->Viewport(), Qt::LeftButton, {}, At);
    }

    QStringList Errors;

private:
    TApplicationErrorHandler fPrevious;
};

TEST_F(PanelPagesTest, DraggedTransparentPanelsMoveAndShowThePageBeneath)
{
    ShowPage(Form->TransparencySheet);
    THtPanel* outer = Form->HtPanel4;
    THtPanel* inner = Form->HtPanel5;
    const TRect before = outer->BoundsRect();
    const TRect innerBefore = inner->BoundsRect();
    QTest::mousePress(outer->Viewport(), Qt::LeftButton, {}, QPoint(300, 20));
    QTest::mouseMove(outer->Viewport(), QPoint(330, 40));
    // The panel has moved by (30, 20) under a resting pointer, so the viewport point (330, 40) is
    // now (300, 20). Releasing at (330, 40) would mean a further movement.
    QTest::mouseRelease(outer->Viewport(), Qt::LeftButton, {}, QPoint(300, 20));
    EXPECT_EQ(outer->Left(), before.Left + 30);
    EXPECT_EQ(outer->Top(), before.Top + 20);
    EXPECT_EQ(outer->Width(), before.Width());
    EXPECT_EQ(outer->Height(), before.Height());
    // The release must end the drag, or later moves would go on shifting the panel.
    EXPECT_EQ(Form->DragControl, nullptr);
    EXPECT_EQ(inner->BoundsRect(), innerBefore) << "the inner panel rides along inside";

    // The inner panel drags inside the outer one, which stays.
    QTest::mousePress(inner->Viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(inner->Viewport(), QPoint(10, 35));
    QTest::mouseRelease(inner->Viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    // From (20, 20) to (10, 35) is -10 across and +15 down, measured inside the outer panel.
    EXPECT_EQ(inner->Left(), innerBefore.Left - 10);
    EXPECT_EQ(inner->Top(), innerBefore.Top + 15);
    EXPECT_EQ(inner->Parent(), outer);
    EXPECT_EQ(outer->Left(), before.Left + 30);

    // A move without a press drags nothing.
    QTest::mouseMove(outer->Viewport(), QPoint(100, 100));
    EXPECT_EQ(outer->Left(), before.Left + 30);

    // Where the outer panel paints nothing of its own, the opaque panel's page shows.
    const QImage page = Form->HtPanel3->Viewport()->grab().toImage();
    const QImage glass = outer->Viewport()->grab().toImage();
    const QPoint at(330, 200);
    // The point is given in the outer panel's coordinates, so its Left and Top are added to find
    // the same spot on the page beneath.
    const QRgb beneath = page.pixel(at + QPoint(outer->Left(), outer->Top())) & 0xFFFFFF;
    // If the page had the panel's own colour at this point, the comparison below would pass
    // without any transparency.
    EXPECT_NE(beneath, ThemedColorToARGB(outer, outer->Color()) & 0xFFFFFF);
    EXPECT_EQ(glass.pixel(at) & 0xFFFFFF, beneath);
}

TEST_F(PanelPagesTest, ExactlyOneSideBarItemIsCheckedAfterEachClick)
{
    ShowPage(Form->SideBarSheet);
    TElement* bar = Form->SideBarPanel->Doc()->GetElementbyId("bar");
    ASSERT_TRUE(bar);
    std::vector<TElement*> items;
    // The bar's children may include nodes other than links, so they are filtered by tag before
    // being counted.
    for (int32_t i = 0; i < bar->Count(); ++i)
        if (bar->Element(i)->Tag() == u"a")
            items.push_back(bar->Element(i));
    ASSERT_EQ(items.size(), 4u);
    // The order goes forwards and backwards and clicks item 3 twice, which shows that clicking the
    // checked item does not uncheck it.
    for (int order : {2, 0, 3, 3, 1}) {
        // Right of the caption, inside the item's box.
        const QPoint spot(items[order]->RealLeft() + items[order]->BorderRect.Right - 20, Centre(items[order]).y());
        Click(Form->SideBarPanel, spot);
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(bool(items[i]->Style()->CurrentPC[pcChecked]), int(i) == order) << order << " " << i;
        // With the pointer still on an item, its hover colour could hide the checked or plain
        // colour tested next.
        QTest::mouseMove(Form->SideBarPanel->Viewport(), QPoint(230, 5)); // off the items
        for (size_t i = 0; i < items.size(); ++i) {
            const QPoint at(items[i]->RealLeft() + items[i]->BorderRect.Right - 20, Centre(items[i]).y());
            EXPECT_EQ(Pixel(Form->SideBarPanel, at), int(i) == order ? 0x3A6EA5u : 0x26303Bu) << order << " " << i;
        }
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(PanelPagesTest, AnimationPanelShowsOnItsOwnPageAndItsFrameMovesWithTheClock)
{
    Form->show();
    QTabWidget* pages = Form->PageControl1;
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabVisible(i))
            continue;
        pages->setCurrentIndex(i);
        // isHidden() reports the panel's own hidden state, so the panel must be hidden while
        // another page is current and not just be covered by it.
        EXPECT_EQ(Form->HtPanel6->isHidden(), pages->widget(i) != Form->AnimationSheet) << pages->tabText(i).toStdString();
    }

    ShowPage(Form->AnimationSheet);
    THtDocument* doc = Form->HtPanel6->Doc();
    std::vector<TElement*> images;
    doc->GetElementsbyAttr("src", "/form/form1/aniimage", images);
    ASSERT_EQ(images.size(), 1u);
    const TElement* img = images[0];
    const QRect box(img->RealLeft() + img->BorderRect.Left, img->RealTop() + img->BorderRect.Top,
                    img->BorderRect.Width(), img->BorderRect.Height());
    ASSERT_EQ(box.width(), 128);
    // The cache is searched with the same address as the img element's src, so this is the picture
    // the page draws and its frame number can be followed.
    THtImage* picture = doc->ImageCache->FindImage("/form/form1/aniimage");
    ASSERT_TRUE(picture && picture->Animated());
    const QImage first = Form->HtPanel6->Viewport()->grab().toImage().copy(box);
    const int32_t frame = picture->CurrentFrame();

    ASSERT_TRUE(SettleAnimation());
    // A step of 100 is longer than the 80 ms of one frame, so at least one frame change falls
    // within it, wherever the current frame had got to.
    ASSERT_TRUE(StepAnimation(100)); // each frame shows for 80 ms
    EXPECT_NE(picture->CurrentFrame(), frame);
    const QImage next = Form->HtPanel6->Viewport()->grab().toImage().copy(box);
    int changed = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            changed += first.pixel(x, y) != next.pixel(x, y);
    // The threshold asks for a visible part of the picture to change, so a few stray pixels are
    // not enough.
    EXPECT_GT(changed, 100) << "the spinner's marked segment moved on";
}

TEST_F(PanelPagesTest, HoveringAMapRegionChangesItsColour)
{
    ShowPage(Form->SvgSheet);
    const TElement* svg = Form->SVGPanel->Doc()->GetElementbyId("map");
    ASSERT_TRUE(svg);
    // Converts the drawing's coordinates to the viewport's by adding the svg element's origin and
    // the offset of its inner box, which lies within border and padding.
    const auto at = [&](int X, int Y) { return QPoint(svg->RealLeft() + svg->InnerRect.Left + X, svg->RealTop() + svg->InnerRect.Top + Y); };
    const QPoint midland = at(300, 180), north = at(100, 50), sea = at(620, 380);
    EXPECT_EQ(Pixel(Form->SVGPanel, midland), 0x9CC68Cu);
    QTest::mouseMove(Form->SVGPanel->Viewport(), midland);
    EXPECT_EQ(Pixel(Form->SVGPanel, midland), 0xF0A830u);
    // The hover must stay with one region: the neighbour and the sea keep their colours while
    // midland is lit.
    EXPECT_EQ(Pixel(Form->SVGPanel, north), 0x9CC68Cu);
    EXPECT_EQ(Pixel(Form->SVGPanel, sea), 0xBFE0F5u);
    QTest::mouseMove(Form->SVGPanel->Viewport(), north);
    // Moving on to the north must also give midland its plain colour back.
    EXPECT_EQ(Pixel(Form->SVGPanel, midland), 0x9CC68Cu);
    EXPECT_EQ(Pixel(Form->SVGPanel, north), 0xF0A830u);
}

TEST_F(PanelPagesTest, ScriptZoomScalesThePageAndItsBars)
{
    ShowPage(Form->ScriptsSheet);
    THtPanel* panel = Form->ScriptPanel;
    panel->resize(500, 300);
    QApplication::processEvents();
    // The argument true asks for the vertical bar and false for the horizontal one. This is the
    // page's height before zooming, the base for the comparisons below.
    const int32_t height = panel->GetScrollInfo(true).nMax;
    // The page has to be taller than the 300 pixel panel to begin with, so that there is a
    // vertical range to scale.
    ASSERT_GT(height, 300);
    Form->TrackBar2->setValue(80);
    EXPECT_FLOAT_EQ(panel->Doc()->Surface->ScaleFactor(), 2.0f);
    // Scaling rounds to whole pixels, hence the tolerance of 2. Going back to 40, which is scale
    // 1, must restore the height to within 1.
    EXPECT_NEAR(panel->GetScrollInfo(true).nMax, 2 * height, 2);
    EXPECT_GT(panel->GetScrollInfo(false).nMax, 500) << "twice as wide, the page needs the horizontal bar";
    Form->TrackBar2->setValue(40);
    EXPECT_NEAR(panel->GetScrollInfo(true).nMax, height, 1);
}

TEST_F(PanelPagesTest, SampleScriptsMarkRowsAndOpenTheDetails)
{
    Form->resize(1000, 1000); // the whole sample in view
    ShowPage(Form->ScriptsSheet);
    THtPanel* panel = Form->ScriptPanel;
    THtDocument* doc = panel->Doc();
    TElement* row = doc->GetElementbyId("task2");
    ASSERT_TRUE(row && row->Count() == 3);
    const TElement* day = row->Element(2);
    const QPoint cell = Centre(day);
    // In the cell's padding, right of its text.
    const QPoint padding(day->RealLeft() + day->BorderRect.Right - 3, cell.y());
    // The plain colour is read before the first click, so that the second click can be checked for
    // restoring exactly this one.
    const QRgb plain = Pixel(panel, padding);
    Click(panel, cell);
    EXPECT_TRUE(row->HasClass(u"done"));
    EXPECT_EQ(Pixel(panel, padding), 0x5CB85Cu);
    // The same click works as a switch: the first adds the class "done" and the second takes it
    // away.
    Click(panel, cell);
    EXPECT_FALSE(row->HasClass(u"done"));
    EXPECT_EQ(Pixel(panel, padding), plain);

    TElement* details = doc->GetElementbyId("details");
    Click(panel, Centre(doc->GetElementbyId("show")));
    EXPECT_TRUE(details->HasClass(u"open"));
    // Opening the details changes the layout, so the panel is rendered before positions are read
    // for the corner and for the "hide" element.
    panel->Viewport()->grab();
    const QPoint corner(details->RealLeft() + details->BorderRect.Left + 4, details->RealTop() + details->BorderRect.Top + 4);
    EXPECT_EQ(Pixel(panel, corner), 0xFDF3E1u);
    Click(panel, Centre(doc->GetElementbyId("hide")));
    EXPECT_FALSE(details->HasClass(u"open"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(PanelPagesTest, AHintFadesInUnderTheMouse)
{
    ShowPage(Form->HintsSheet);
    TElement* word = Form->HtPanel8->Doc()->GetElementbyId("tip1");
    ASSERT_TRUE(word);
    const TElement* hint = nullptr;
    // The hint is a child of the word itself, recognised by its class, and so it can react to the
    // word being hovered.
    for (int32_t i = 0; i < word->Count(); ++i)
        if (word->Element(i)->HasClass(u"hint"))
            hint = word->Element(i);
    ASSERT_TRUE(hint);
    const QPoint corner(hint->RealLeft() + hint->BorderRect.Left + 2, hint->RealTop() + hint->BorderRect.Top + 2);
    EXPECT_GT(corner.y(), Centre(word).y()) << "below the word";
    // The hint has its place in the layout already, yet before the hover the white page shows
    // there.
    EXPECT_EQ(Pixel(Form->HtPanel8, corner), 0xFFFFFFu);
    ASSERT_TRUE(SettleAnimation());
    QTest::mouseMove(Form->HtPanel8->Viewport(), Centre(word));
    // After 400 the fade must have finished, since the pixel is compared with the hint's full
    // colour and not with a blend.
    ASSERT_TRUE(StepAnimation(400));
    EXPECT_EQ(Pixel(Form->HtPanel8, corner), 0x34495Eu);
}

TEST_F(PanelPagesTest, BrokenPagesAndFailingScriptsReachTheApplicationsHandler)
{
    ShowPage(Form->ScriptsSheet);
    // The sample is saved because the editor is about to be overwritten, and it is applied again
    // at the end.
    const QString sample = Form->ScriptEditor->toPlainText();
    // The table closes over an open b and i, two closing tags have no partner, and the onclick
    // script breaks off after its opening bracket.
    const QString broken = "<table><tr><td>open <b><i></table></span></div>"
                           "<div id=\"bad\" style=\"height:40px\" onclick=\"this.addclass(\">a failing script</div>";
    Form->ScriptEditor->setPlainText(broken);
    QTest::mouseClick(Form->Button13, Qt::LeftButton);
    // The panel gives back the source as typed, not the repaired tree. The text is trimmed, so a
    // trailing line break does not count.
    EXPECT_EQ(Form->ScriptPanel->HTMLText().trimmed(), broken);
    EXPECT_TRUE(Errors.isEmpty()) << "the broken markup is repaired, not refused";
    TElement* bad = Form->ScriptPanel->Doc()->GetElementbyId("bad");
    ASSERT_TRUE(bad);
    Form->ScriptPanel->Viewport()->grab();
    Click(Form->ScriptPanel, Centre(bad));
    // Loading raised no error, as checked above, so the single message comes from the click: the
    // script fails when it is run.
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith("Expression expected")) << Errors[0].toStdString();

    // The window goes on: the sample applies again and its scripts work.
    Form->ScriptEditor->setPlainText(sample);
    QTest::mouseClick(Form->Button13, Qt::LeftButton);
    // Applying the page replaces its content, so the row is looked up afresh in the current
    // document.
    TElement* row = Form->ScriptPanel->Doc()->GetElementbyId("task1");
    ASSERT_TRUE(row);
    Form->ScriptPanel->Viewport()->grab();
    Click(Form->ScriptPanel, Centre(row->Element(1)));
    EXPECT_TRUE(row->HasClass(u"done"));
    // The count is still 1, so the sample's scripts ran after the failure without adding an error.
    EXPECT_EQ(Errors.size(), 1);
}

} // namespace
