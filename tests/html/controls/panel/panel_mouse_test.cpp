// The mouse on a shown panel, through QTest's events: hover and active states, clicks on
// links, touch scrolling and title hints.
#include "html/controls/common/input_state.h"
#include "html/controls/support/panel_test_util.h"

#include <QTest>
#include <gtest/gtest.h>

namespace panel_mouse_test {

namespace {

const QString Styles = u"a {display:block;height:40px;background:#0000ff} a:hover {background:#ff0000} "
                       "a:active {background:#00ff00}"_qs;

// The cursor and button state the panel reads, as the test says.
struct TScriptedInput
{
    TScriptedInput()
        : Previous(SetInputState({[this] { return Cursor; }, [this] { return LeftDown; }, {}}))
    {
    }
    ~TScriptedInput() { SetInputState(Previous); }
    TPoint Cursor{500, 400};
    bool LeftDown = false;
    TInputState Previous;
};

struct TLinkPanel : TShownPanel
{
    TLinkPanel()
    {
        Panel.Styles().SetText(Styles);
        Show(u"<body style=\"margin:0\"><a id=a href=\"x.html\" title=\"Go <b>there</b>\">link</a>"
             "<div id=d style=\"height:40px\">plain</div>"_qs +
             TallPage(1000) + u"</body>"_qs);
        // Qt drops a move to where the cursor already is: start from a neutral place, so
        // that the first move of a test is seen whatever the test before left.
        QTest::mouseMove(View(), QPoint(290, 190));
    }
    TElement* ById(const char* Id) { return Panel.Doc()->GetElementbyId(QString::fromUtf8(Id)); }
    void Leave()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Panel.Viewport(), &leave);
    }
    QWidget* View() { return Panel.Viewport(); }
};

} // namespace

TEST(PanelMouse, HoverAndPressChangeThePixelsAndLeavingClearsThem)
{
    TLinkPanel t;
    EXPECT_EQ(t.PixelAt(100, 30), 0x0000FFu);
    QTest::mouseMove(t.View(), QPoint(100, 20));
    EXPECT_EQ(t.PixelAt(100, 30), 0xFF0000u);
    QTest::mousePress(t.View(), Qt::LeftButton, {}, QPoint(100, 20));
    EXPECT_EQ(t.PixelAt(100, 30), 0x00FF00u);
    QTest::mouseRelease(t.View(), Qt::LeftButton, {}, QPoint(100, 20));
    EXPECT_EQ(t.PixelAt(100, 30), 0xFF0000u);
    t.Leave();
    EXPECT_EQ(t.PixelAt(100, 30), 0x0000FFu);
    EXPECT_EQ(t.Panel.HintElement, nullptr);
}

TEST(PanelMouse, ALinkClickFiresTheUrlClickThenTheElementClick)
{
    TLinkPanel t;
    QStringList log;
    t.Panel.OnUrlClick = [&](TElement* E) { log << u"url:"_qs + E->Id(); };
    t.Panel.OnElementClick = [&](TElement* E) { log << u"element:"_qs + E->Id(); };
    QTest::mouseMove(t.View(), QPoint(100, 20));
    QTest::mousePress(t.View(), Qt::LeftButton, {}, QPoint(100, 20));
    QTest::mouseRelease(t.View(), Qt::LeftButton, {}, QPoint(100, 20));
    // The clicked link first; the click then goes on to its ancestors as elements.
    EXPECT_EQ(log.mid(0, 2).join(u' ').toStdString(), "url:a element:a");
    EXPECT_EQ(log.filter(u"url:"_qs).size(), 1);
    log.clear();
    QTest::mouseMove(t.View(), QPoint(100, 60));
    QTest::mousePress(t.View(), Qt::LeftButton, {}, QPoint(100, 60));
    QTest::mouseRelease(t.View(), Qt::LeftButton, {}, QPoint(100, 60));
    EXPECT_FALSE(log.contains(u"url:d"_qs));
    EXPECT_TRUE(log.contains(u"element:d"_qs));
}

TEST(PanelMouse, DraggingWithTheLeftButtonScrollsUnlessAnElementIsDraggedOrResized)
{
    TLinkPanel t;
    QTest::mousePress(t.View(), Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseMove(t.View(), QPoint(150, 100));
    EXPECT_EQ(t.Panel.OffsetY, 50);
    EXPECT_EQ(t.Panel.MouseDownPos, (TPoint{150, 100}));
    QTest::mouseMove(t.View(), QPoint(150, 90));
    EXPECT_EQ(t.Panel.OffsetY, 60);
    QTest::mouseRelease(t.View(), Qt::LeftButton, {}, QPoint(150, 90));

    for (bool resizing : {false, true}) {
        QTest::mousePress(t.View(), Qt::LeftButton, {}, QPoint(150, 150));
        TElement*& busy = resizing ? t.Panel.Doc()->SizingElement : t.Panel.Doc()->DragElement;
        busy = t.ById("d");
        QTest::mouseMove(t.View(), QPoint(150, 100));
        EXPECT_EQ(t.Panel.OffsetY, 60) << (resizing ? "resizing" : "dragging");
        busy = nullptr;
        QTest::mouseRelease(t.View(), Qt::LeftButton, {}, QPoint(150, 100));
    }

    t.Panel.TouchScroll = false;
    QTest::mousePress(t.View(), Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseMove(t.View(), QPoint(150, 100));
    EXPECT_EQ(t.Panel.OffsetY, 60);
    QTest::mouseRelease(t.View(), Qt::LeftButton, {}, QPoint(150, 100));
}

TEST(PanelMouse, ATitleShowsAsAHintAtTheCursorUnlessTheButtonIsDown)
{
    TScriptedInput input;
    TLinkPanel t;
    QTest::mouseMove(t.View(), QPoint(100, 20));
    THtBalloonHint& hint = t.Panel.HtHint();
    ASSERT_TRUE(hint.ShowingHint());
    EXPECT_EQ(hint.Description(), u"Go <b>there</b>"_qs);
    EXPECT_EQ(hint.HintPoint(), (TPoint{500, 400}));
    EXPECT_EQ(t.Panel.HintElement, t.ById("a"));
    ASSERT_TRUE(hint.OnGetURL);
    // Moving on to an element without a title hides it.
    QTest::mouseMove(t.View(), QPoint(100, 60));
    EXPECT_FALSE(hint.ShowingHint());
    EXPECT_EQ(t.Panel.HintElement, nullptr);

    input.LeftDown = true;
    QTest::mouseMove(t.View(), QPoint(100, 20));
    EXPECT_FALSE(hint.ShowingHint());
    input.LeftDown = false;
    QTest::mouseMove(t.View(), QPoint(100, 60));
    QTest::mouseMove(t.View(), QPoint(100, 20));
    ASSERT_TRUE(hint.ShowingHint());
    // A press hides it; so does a new document, which forgets the old element.
    QTest::mousePress(t.View(), Qt::LeftButton, {}, QPoint(100, 20));
    EXPECT_FALSE(hint.ShowingHint());
    QTest::mouseRelease(t.View(), Qt::LeftButton, {}, QPoint(100, 20));
    QTest::mouseMove(t.View(), QPoint(100, 60));
    QTest::mouseMove(t.View(), QPoint(100, 20));
    ASSERT_TRUE(hint.ShowingHint());
    t.Panel.HTML().SetText(u"<p>new</p>"_qs);
    EXPECT_FALSE(hint.ShowingHint());
    EXPECT_EQ(t.Panel.HintElement, nullptr);
}

} // namespace panel_mouse_test
