// A host that reloads, clears or rebuilds the panel's document from inside the handlers
// the engine calls (clicks, drags of table headers and frame edges, the wheel, hovering,
// a page script), then goes on using the new document with real mouse events.
#include "html/controls/script/page_script_adapter.h"
#include "html/controls/support/handler_controls.h"
#include "html/controls/support/panel_test_util.h"
#include "platform/components/application_errors.h"
#include "platform/interpreter/interpreter_class.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace panel_handlers_test {

namespace {

// Hovered links and divs turn red, but for the wrapper; the panel's own colour is #efefef.
const QString Styles = u"body {margin:0} a {display:block;height:30px} div {height:30px} "
                       "a:hover, div:hover {background:#ff0000} #wrap:hover {background:#efefef}"_qs;

// A link, a row, a group box and a table whose header cells may be dragged, inside the
// wrapper "wrap".
const QString FirstPage = u"<div id=wrap style=\"height:auto\"><a id=link href=\"x.html\">link</a>"
                          "<div id=row>row</div>"
                          "<div class=\"table-group-box\" id=box></div>"
                          "<table id=t cellspacing=0><tr><th id=hn field=name draggable=true>Name</th>"
                          "<th id=hk field=kind draggable=true>Kind</th></tr>"
                          "<tr><td>n1<td>A</tr></table></div>"_qs;
// Two frames, one above the other, their edge at y = 100.
const QString FramesPage = u"<frameset id=s rows=\"100,*\"><frame id=f0><frame id=f1></frameset>"_qs;
// The page the handlers load: two rows at y 0 and 30.
const QString NextPage = u"<div id=next>next</div><div id=next2>two</div>"_qs;
// The same as the inner HTML of an element: what starts with a tag would make the element
// itself that tag.
const QString NextChildren = u"<!-- rows -->"_qs + NextPage;

// How the host replaces what the handler's element belongs to.
enum TAction { acParse, acClear, acAncestorInnerHTML, acPanelHTML };
const TAction AllActions[] = {acParse, acClear, acAncestorInnerHTML, acPanelHTML};

const char* NameOf(TAction A)
{
    switch (A) {
    case acParse:
        return "reparse";
    case acClear:
        return "clear";
    case acAncestorInnerHTML:
        return "inner HTML of an ancestor";
    default:
        return "panel HTML";
    }
}

// Records the clicks of elements with an id (the document's own click is left out).
void Record(QStringList& Clicked, const TElement* E)
{
    if (!IdOf(E).isEmpty())
        Clicked << IdOf(E);
}

struct THandlerPanel : TShownPanel
{
    THandlerPanel() : fPrevious(SetApplicationErrorHandler([this](const QString& M) { Errors << M; }))
    {
        Panel.Styles().SetText(Styles);
        Panel.OnElementClick = [this](TElement* E) { Record(Clicked, E); };
        Show(FirstPage);
        QTest::mouseMove(View(), QPoint(290, 190));
    }
    ~THandlerPanel() { SetApplicationErrorHandler(fPrevious); }

    QWidget* View() { return Panel.Viewport(); }
    // What the host does from its handler.
    void Act(TAction A)
    {
        ++Acts;
        THtDocument* doc = Panel.Doc();
        switch (A) {
        case acParse:
            doc->Parse(NextPage);
            break;
        case acClear:
            doc->SetInnerHTML(QString());
            break;
        case acAncestorInnerHTML:
            if (TElement* wrap = doc->GetElementbyId(u"wrap"_qs))
                wrap->SetInnerHTML(NextChildren);
            else
                doc->Parse(NextPage);
            break;
        case acPanelHTML:
            Panel.HTML().SetText(NextPage);
            break;
        }
    }
    void Click(QPoint P)
    {
        QTest::mouseMove(View(), P);
        QTest::mouseClick(View(), Qt::LeftButton, {}, P);
    }
    void Drag(QPoint From, QPoint To)
    {
        QTest::mouseMove(View(), From);
        QTest::mousePress(View(), Qt::LeftButton, {}, From);
        QTest::mouseMove(View(), To);
        QTest::mouseRelease(View(), Qt::LeftButton, {}, To);
    }
    QPoint CenterOf(const char* Id)
    {
        const TElement* e = Panel.Doc()->GetElementbyId(QString::fromUtf8(Id));
        EXPECT_NE(e, nullptr) << Id;
        if (!e)
            return {};
        TRect R = e->BorderRect;
        R.Offset(e->RealLeft(), e->RealTop());
        return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    // The host's handlers are cut: the new document's clicks only count.
    void Quiet()
    {
        Panel.OnURLEnter = nullptr;
        Panel.OnURLExit = nullptr;
        Panel.OnElementDragEnd = nullptr;
        Panel.OnElementResizeEnd = nullptr;
        Panel.AfterTableColumnMoved = nullptr;
        Panel.OnMouseWheel = nullptr;
        Panel.OnElementClick = [this](TElement* E) { Record(Clicked, E); };
    }
    // After the handler: the panel shows the new page (or, cleared, an empty one), which
    // hovers and clicks as any page.
    void ExpectTheNewPageWorks(TAction A)
    {
        Quiet();
        if (A == acClear) {
            Click(QPoint(100, 15));
            EXPECT_EQ(PixelAt(100, 15), 0xEFEFEFu);
            Panel.HTML().SetText(NextPage);
            Grab();
        }
        EXPECT_EQ(Panel.Doc()->DragElement, nullptr);
        EXPECT_EQ(Panel.Doc()->SizingElement, nullptr);
        Clicked.clear();
        // Qt drops a move to where the pointer is already.
        QTest::mouseMove(View(), QPoint(290, 190));
        QTest::mouseMove(View(), QPoint(100, 45));
        EXPECT_EQ(PixelAt(100, 45), 0xFF0000u) << "the new page's second row is hovered";
        EXPECT_EQ(PixelAt(100, 15), 0xEFEFEFu);
        Click(QPoint(100, 15));
        EXPECT_EQ(Clicked.value(0), u"next"_qs) << "the innermost element is clicked first";
        EXPECT_EQ(PixelAt(100, 15), 0xFF0000u);
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    }

    QStringList Clicked;
    QStringList Errors;
    int Acts = 0;

private:
    TApplicationErrorHandler fPrevious;
};

} // namespace

TEST(PanelHandlers, AClickWhoseHandlerReplacesThePageEndsTheClickThere)
{
    for (TAction a : AllActions) {
        SCOPED_TRACE(NameOf(a));
        THandlerPanel t;
        // The link's URL event and the click event of every element clicked: the first
        // one replaces the page, and no later one hears of the old page's elements.
        t.Panel.OnUrlClick = [&](TElement*) { t.Act(a); };
        t.Click(QPoint(100, 15));
        EXPECT_EQ(t.Acts, 1);
        EXPECT_TRUE(t.Clicked.isEmpty()) << t.Clicked.join(u',').toStdString();
        t.Panel.OnUrlClick = nullptr;

        // Now the row's click handler does it, while the release is routed on to the
        // row's ancestors.
        t.Panel.HTML().SetText(FirstPage);
        t.Grab();
        t.Panel.OnElementClick = [&](TElement* E) {
            Record(t.Clicked, E);
            t.Act(a);
        };
        t.Click(QPoint(100, 45));
        EXPECT_EQ(t.Clicked, QStringList{u"row"_qs}) << "the ancestors of the row went with it";
        t.ExpectTheNewPageWorks(a);
    }
}

TEST(PanelHandlers, HoverEventsThatReplaceThePage)
{
    for (TAction a : AllActions) {
        SCOPED_TRACE(NameOf(a));
        THandlerPanel t;
        int enters = 0;
        t.Panel.OnURLEnter = [&](TElement*) {
            ++enters;
            t.Act(a);
        };
        QTest::mouseMove(t.View(), QPoint(100, 15));
        QTest::mouseMove(t.View(), QPoint(110, 20));
        EXPECT_EQ(enters, 1);
        t.ExpectTheNewPageWorks(a);
    }
    // The exit from a link, and a title hint whose element goes.
    THandlerPanel t;
    t.Panel.HTML().SetText(u"<a id=link href=\"x\" title=\"tip\">link</a><div id=row>row</div>"_qs);
    t.Grab();
    t.Panel.OnURLExit = [&](TElement*) { t.Act(acParse); };
    QTest::mouseMove(t.View(), QPoint(100, 15));
    QTest::mouseMove(t.View(), QPoint(100, 45));
    EXPECT_EQ(t.Acts, 1);
    EXPECT_EQ(t.Panel.HintElement, nullptr);
    t.ExpectTheNewPageWorks(acParse);
}

TEST(PanelHandlers, TableHeaderDragsWhoseHandlersReplaceThePage)
{
    for (TAction a : AllActions) {
        SCOPED_TRACE(NameOf(a));
        {
            // Dropped onto the other header cell: the drag's end, then the column move.
            THandlerPanel t;
            t.Panel.OnElementDragEnd = [&](TElement*, TPoint) { t.Act(a); };
            t.Drag(t.CenterOf("hk"), t.CenterOf("hn"));
            EXPECT_EQ(t.Acts, 1);
            t.ExpectTheNewPageWorks(a);
        }
        {
            THandlerPanel t;
            t.Panel.AfterTableColumnMoved = [&](TElement*, int32_t, int32_t) { t.Act(a); };
            t.Drag(t.CenterOf("hk"), t.CenterOf("hn"));
            EXPECT_EQ(t.Acts, 1);
            t.ExpectTheNewPageWorks(a);
        }
    }
}

TEST(PanelHandlers, AFrameEdgeDragWhoseEndReplacesThePage)
{
    for (TAction a : AllActions) {
        SCOPED_TRACE(NameOf(a));
        THandlerPanel t;
        t.Panel.HTML().SetText(FramesPage);
        t.Grab();
        TElement* resized = nullptr;
        t.Panel.OnElementResizeEnd = [&](TElement* E) {
            resized = E;
            t.Act(a);
        };
        t.Drag(QPoint(150, 98), QPoint(150, 130));
        EXPECT_EQ(t.Acts, 1);
        EXPECT_NE(resized, nullptr);
        t.ExpectTheNewPageWorks(a);
    }
}

TEST(PanelHandlers, AWheelWhoseHandlerReplacesThePage)
{
    for (TAction a : AllActions) {
        SCOPED_TRACE(NameOf(a));
        THandlerPanel t;
        t.Panel.OnMouseWheel = [&](THtPanel*, TShiftState, int32_t, TPoint, bool&) { t.Act(a); };
        QTest::mouseMove(t.View(), QPoint(50, 50));
        t.Wheel(-120);
        EXPECT_EQ(t.Acts, 1);
        t.ExpectTheNewPageWorks(a);
    }
}

namespace {
// The panel whose page the scripts' "document.hostreload" reloads.
THandlerPanel* ReloadTarget = nullptr;

// The host offers scripts a reload of the page.
void OfferHostReload()
{
    GlobalInterpreterAdapter().AddGet(u"THtDocument"_qs, u"hostreload"_qs, [](void*, const TInterpreterArgs&) {
        if (ReloadTarget)
            ReloadTarget->Act(acPanelHTML);
        return TInterpreterValue();
    }, 0);
}
} // namespace

TEST(PanelHandlers, APageScriptThatCallsTheHostsReloadEndsItsEventThere)
{
    OfferHostReload();
    THandlerPanel t;
    ReloadTarget = &t;
    t.Panel.HTML().SetText(u"<div id=wrap style=\"height:auto\" onclick=\"this.addclass('outer')\">"
                           "<div id=row onclick=\"document.hostreload\">row</div></div>"_qs);
    t.Grab();
    t.Click(QPoint(100, 15));
    EXPECT_EQ(t.Acts, 1);
    EXPECT_EQ(t.Clicked, QStringList{u"row"_qs}) << "the outer div's click went with the old page";
    t.ExpectTheNewPageWorks(acPanelHTML);
    ReloadTarget = nullptr;
}

TEST(PanelHandlers, APageScriptThatReadsAnElementOfThePageItReloadedGetsAScriptErrorNamingTheRead)
{
    OfferHostReload();
    const struct
    {
        const char* Script;
        const char* Read; // the member the error names
    } cases[] = {
        {"document.hostreload; this.addclass('x')", "addclass"},
        {"document.hostreload; if this.Tag = 'div' then document.repaint", "Tag"},
        {"document.hostreload; this.Parent.addclass('x')", "Parent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Script);
        THandlerPanel t;
        ReloadTarget = &t;
        t.Panel.HTML().SetText(u"<div id=wrap style=\"height:auto\"><div id=row onclick=\""_qs +
                               QString::fromUtf8(c.Script) + u"\">row</div></div>"_qs);
        t.Grab();
        t.Click(QPoint(100, 15));
        ReloadTarget = nullptr;
        EXPECT_EQ(t.Acts, 1);
        ASSERT_EQ(t.Errors.size(), 1) << t.Errors.join(u'\n').toStdString();
        EXPECT_TRUE(t.Errors[0].contains(QString::fromUtf8(c.Read))) << t.Errors[0].toStdString();
        EXPECT_TRUE(t.Errors[0].contains(u"freed"_qs)) << t.Errors[0].toStdString();
        t.Errors.clear();
        t.ExpectTheNewPageWorks(acPanelHTML);
    }
}

TEST(PanelHandlers, RandomMouseEventsWithHandlersThatReplaceThePage)
{
    THandlerPanel t;
    std::mt19937 random(20261213);
    const auto chance = [&](int Percent) { return int(random() % 100) < Percent; };
    const QString pages[] = {FirstPage, FramesPage, NextPage};
    const auto act = [&] {
        switch (random() % 5) {
        case 0:
            t.Panel.Doc()->Parse(pages[random() % 3]);
            break;
        case 1:
            t.Panel.Doc()->SetInnerHTML(QString());
            break;
        case 2:
            if (TElement* wrap = t.Panel.Doc()->GetElementbyId(u"wrap"_qs))
                wrap->SetInnerHTML(NextChildren);
            break;
        default:
            t.Panel.HTML().SetText(pages[random() % 3]);
            break;
        }
    };
    t.Panel.OnElementClick = [&](TElement*) {
        if (chance(30))
            act();
    };
    t.Panel.OnUrlClick = t.Panel.OnElementClick;
    t.Panel.OnURLEnter = t.Panel.OnElementClick;
    t.Panel.OnURLExit = t.Panel.OnElementClick;
    t.Panel.OnElementResizeEnd = t.Panel.OnElementClick;
    t.Panel.OnElementDragEnd = [&](TElement*, TPoint) {
        if (chance(50))
            act();
    };
    t.Panel.AfterTableColumnMoved = [&](TElement*, int32_t, int32_t) {
        if (chance(50))
            act();
    };
    t.Panel.OnMouseWheel = [&](THtPanel*, TShiftState, int32_t, TPoint, bool&) {
        if (chance(20))
            act();
    };
    bool down = false;
    for (int step = 0; step < 2000; ++step) {
        const QPoint p(int(random() % 300), int(random() % 200));
        switch (random() % 8) {
        case 0:
            if (!down)
                QTest::mousePress(t.View(), Qt::LeftButton, {}, p);
            down = true;
            break;
        case 1:
            if (down)
                QTest::mouseRelease(t.View(), Qt::LeftButton, {}, p);
            down = false;
            break;
        case 2:
            t.Wheel(random() % 2 ? 120 : -120);
            break;
        case 3:
            if (chance(20))
                t.Panel.HTML().SetText(pages[random() % 3]);
            t.Grab();
            break;
        default:
            QTest::mouseMove(t.View(), p);
            break;
        }
    }
    if (down)
        QTest::mouseRelease(t.View(), Qt::LeftButton, {}, QPoint(10, 10));
    t.Panel.HTML().SetText(NextPage);
    t.Grab();
    t.ExpectTheNewPageWorks(acPanelHTML);
}

} // namespace panel_handlers_test
