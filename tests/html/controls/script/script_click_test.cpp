// Event scripts of a page on a shown panel, clicked with real mouse events.
#include "html/controls/script/page_script_adapter.h"
#include "html/controls/support/panel_test_util.h"
#include "platform/components/application_errors.h"

#include <QBuffer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Rows 30 px high from the top of the panel (whose colour is #efefef), each with its own
// click script, and the errors that reach the application's handler.
struct TScriptPanel : TShownPanel
{
    // Errors is declared before fPrevious and so already exists when the handler that writes to it
    // is installed.
    TScriptPanel()
        : fPrevious(SetApplicationErrorHandler([this](const QString& Message) { Errors << Message; }))
    {
        // With no body margin and rows of 30 px, the rows' middles lie at 15, 45, 75 and 105; the
        // picture takes 120 to 140. The tests click at these heights.
        Panel.Styles().SetText(u"body {margin:0} div {height:30px} .on {background:#ff0000}"_qs);
        Panel.OnGetImage = [](THtDocument*, const QString& Url, TElement*) {
            QImage image(20, 20, QImage::Format_ARGB32);
            image.fill(Url == u"green.png" ? QColor(0, 255, 0) : QColor(255, 0, 0));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return bytes;
        };
        Show(uR"html(<script type="text/passcript">
procedure Toggle(E); begin if E.hasclass('on') then E.removeclass('on') else E.addclass('on') end;
</script>
<div id=toggle onclick="Toggle(this)">toggle</div>
<div id=other onclick="document.getelementbyid('toggle').css('background:#0000ff')">other</div>
<div id=broken onclick="this.addclass(">broken</div>
<div id=list onclick="this.childnodes(3)">list</div>
<div id=pic style="height:20px"><img id=img src="red.png" onclick="this.setattribute('src', 'green.png')"></div>)html"_qs);
        // Parks the pointer below the last row, which ends at 140, so that no row is hovered when
        // a test starts.
        QTest::mouseMove(Panel.Viewport(), QPoint(290, 190));
    }
    // The installed handler captures this object, so it must be gone before the members are
    // destroyed.
    ~TScriptPanel() { SetApplicationErrorHandler(fPrevious); }

    void Click(int Y, int X = 100)
    {
        QTest::mouseMove(Panel.Viewport(), QPoint(X, Y));
        QTest::mouseClick(Panel.Viewport(), Qt::LeftButton, {}, QPoint(X, Y));
    }
    THtJVScriptAdapter* Adapter() { return dynamic_cast<THtJVScriptAdapter*>(Panel.Doc()->ScriptAdapter()); }

    QStringList Errors;

private:
    TApplicationErrorHandler fPrevious;
};

} // namespace

TEST(ScriptClick, AClickRunsTheElementsScriptAndTheProgramIsBuiltOnce)
{
    TScriptPanel t;
    EXPECT_EQ(t.PixelAt(200, 15), 0xEFEFEFu);
    t.Click(15);
    EXPECT_EQ(t.PixelAt(200, 15), 0xFF0000u);
    THtJVScriptAdapter* adapter = t.Adapter();
    ASSERT_NE(adapter, nullptr);
    // The first click builds and parses the program. The count stays at 1 for the same script and
    // goes to 2 when the text of another element's script takes its place.
    EXPECT_EQ(adapter->JI->ParseCount(), 1);
    t.Click(15);
    EXPECT_EQ(t.PixelAt(200, 15), 0xEFEFEFu);
    EXPECT_EQ(adapter->JI->ParseCount(), 1) << "the same script is not built or parsed again";
    // The second click took the class "on" away again, so the blue can only come from the
    // declaration this script adds to the first row.
    t.Click(45); // another element's script changes the first one
    EXPECT_EQ(t.PixelAt(200, 15), 0x0000FFu);
    EXPECT_EQ(adapter->JI->ParseCount(), 2);
    EXPECT_TRUE(t.Errors.isEmpty()) << t.Errors.join(u'\n').toStdString();
}

TEST(ScriptClick, ErrorsReachTheApplicationAndThePanelGoesOn)
{
    TScriptPanel t;
    // This row's script breaks off after an opening parenthesis and fails in parsing; the row at
    // 105 parses but asks for a child that is not there. Both kinds of error must arrive through
    // the same handler.
    t.Click(75);
    ASSERT_EQ(t.Errors.size(), 1);
    EXPECT_TRUE(t.Errors[0].startsWith(u"Expression expected"_qs)) << t.Errors[0].toStdString();
    t.Click(105);
    ASSERT_EQ(t.Errors.size(), 2);
    EXPECT_TRUE(t.Errors[1].startsWith(u"SListIndexError"_qs)) << t.Errors[1].toStdString();
    // Neither the failed element nor those around it are left pressed, and the next
    // click works.
    TElement* list = t.Panel.Doc()->GetElementbyId(u"list"_qs);
    // A press marks the element and its ancestors active. An exception from the click script must
    // not keep the release from clearing that, so the parent is checked too.
    for (TElement* e : {list, list->Parent()})
        EXPECT_FALSE(e->Style()->CurrentPC[pcActive]) << e->Tag().toStdString();
    t.Click(15);
    EXPECT_EQ(t.PixelAt(200, 15), 0xFF0000u);
    EXPECT_EQ(t.Errors.size(), 2);
}

TEST(ScriptClick, SetAttributeChangesTheImageButNotTheMarkup)
{
    TScriptPanel t;
    // The point lies inside the 20 px picture at the left of the last row. After the click the
    // pixel is green, while the attribute still reads red.png.
    EXPECT_EQ(t.PixelAt(10, 130), 0xFF0000u);
    t.Click(130, 10);
    EXPECT_EQ(t.PixelAt(10, 130), 0x00FF00u);
    EXPECT_EQ(t.Panel.Doc()->GetElementbyId(u"img"_qs)->GetAttr(u"src"), u"red.png"_qs);
    EXPECT_TRUE(t.Errors.isEmpty()) << t.Errors.join(u'\n').toStdString();
}
