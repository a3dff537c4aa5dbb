// Docking controls by alignment, the page control's pages and tab drops, the smart tab
// strip's change event and popup menus on controls.
#include "platform/components/published_properties.h"
#include "platform/controls/align.h"
#include "platform/controls/panel.h"
#include "platform/forms/page_control.h"
#include "platform/menus/menus.h"
#include "platform/widgets/smart_tabs.h"

#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Docking, AlignedPanelsDockAtTheEdgesAndTheClientTakesTheRest)
{
    // Inside a window, so that a change of the parent's size reaches it at once.
    QWidget window;
    window.resize(400, 300);
    window.show();
    TPanel parent(nullptr, &window);
    parent.resize(200, 100);
    struct
    {
        const char* Align;
        QRect Size; // the size the panel had before it was docked
        QRect Docked;
    } cases[] = {
        {"alTop", QRect(5, 5, 50, 20), QRect(0, 0, 200, 20)},
        {"alBottom", QRect(5, 5, 50, 10), QRect(0, 90, 200, 10)},
        {"alLeft", QRect(5, 5, 30, 50), QRect(0, 20, 30, 70)},
        {"alRight", QRect(5, 5, 40, 50), QRect(160, 20, 40, 70)},
        {"alClient", QRect(5, 5, 10, 10), QRect(30, 20, 130, 70)},
        {"alNone", QRect(7, 8, 9, 10), QRect(7, 8, 9, 10)},
    };
    std::vector<TPanel*> panels;
    for (const auto& c : cases) {
        auto* panel = new TPanel(nullptr, &parent);
        panel->setGeometry(c.Size);
        EXPECT_TRUE(SetPublishedProperty(panel, QStringLiteral("Align"), QString::fromLatin1(c.Align)));
        panels.push_back(panel);
    }
    for (size_t i = 0; i < panels.size(); ++i) {
        SCOPED_TRACE(cases[i].Align);
        EXPECT_EQ(panels[i]->geometry(), cases[i].Docked);
    }
    // The parent's new size and a docked panel's new width lay them out again.
    parent.show();
    parent.resize(300, 100);
    EXPECT_EQ(panels[0]->geometry(), QRect(0, 0, 300, 20));
    EXPECT_EQ(panels[4]->geometry(), QRect(30, 20, 230, 70));
    panels[2]->SetWidth(50);
    EXPECT_EQ(panels[2]->geometry(), QRect(0, 20, 50, 70));
    EXPECT_EQ(panels[4]->geometry(), QRect(50, 20, 210, 70));
    // A name that is no alignment changes nothing.
    EXPECT_FALSE(SetPublishedProperty(panels[0], QStringLiteral("Align"), QStringLiteral("alMiddle")));
    EXPECT_EQ(panels[0]->Align(), alTop);
    TrkSmartTabs tabs;
    EXPECT_TRUE(SetPublishedProperty(&tabs, QStringLiteral("align"), QStringLiteral("ALBOTTOM")));
    EXPECT_EQ(tabs.Align(), alBottom);
}

// A page control whose tab bar's events a test hands to it directly: a drop sent from
// outside a drag never reaches the filter through the application.
struct TTestPageControl : TPageControl
{
    using TPageControl::eventFilter;
};

TEST(Docking, PageControlHoldsTabSheetsAndReportsChangesAndTabDrops)
{
    TTestPageControl pages;
    pages.resize(300, 200);
    pages.show();
    int changes = 0;
    pages.OnChange = [&](TPageControl*) { ++changes; };
    for (const char* caption : {"One", "Two", "Three"}) {
        auto* sheet = new TTabSheet(&pages);
        sheet->SetCaption(QString::fromLatin1(caption));
        sheet->SetPageControl(&pages);
    }
    ASSERT_EQ(pages.PageCount(), 3);
    EXPECT_EQ(pages.ActivePageIndex(), 0);
    changes = 0;
    pages.SetActivePageIndex(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pages.ActivePage()->Caption(), QStringLiteral("Three"));

    // The tab under a point of the control; a page moves with its tab.
    const QRect second = pages.tabBar()->tabRect(1);
    const QPoint inSecond = pages.tabBar()->mapTo(&pages, second.center());
    EXPECT_EQ(pages.IndexOfTabAt(inSecond.x(), inSecond.y()), 1);
    EXPECT_EQ(pages.IndexOfTabAt(290, 190), -1);
    TTabSheet* three = pages.Pages(2);
    three->SetPageIndex(0);
    EXPECT_EQ(pages.Pages(0), three);
    EXPECT_EQ(three->PageIndex(), 0);
    EXPECT_EQ(pages.tabText(0), QStringLiteral("Three"));
    delete pages.Pages(1);
    EXPECT_EQ(pages.PageCount(), 2);

    // A tab of this control dropped on the tab bar reaches OnDragDrop in the control's
    // coordinates; what comes from elsewhere is refused.
    pages.SetDragTabs(true);
    std::vector<TPoint> drops;
    pages.OnDragDrop = [&](TPageControl*, const TPoint& Pos) { drops.push_back(Pos); };
    const auto drop = [&](const QByteArray& Source) {
        QMimeData data;
        data.setData(QStringLiteral("application/x-ht-page-tab"), Source);
        QDropEvent event(QPointF(pages.tabBar()->tabRect(1).center()), Qt::MoveAction, &data, Qt::LeftButton,
                         Qt::NoModifier);
        event.setAccepted(false);
        pages.eventFilter(pages.tabBar(), &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(drop("other"));
    EXPECT_TRUE(drops.empty());
    EXPECT_TRUE(drop(QByteArray::number(quintptr(&pages))));
    const QPoint center = pages.tabBar()->mapTo(&pages, pages.tabBar()->tabRect(1).center());
    EXPECT_EQ(drops, std::vector<TPoint>{(TPoint{center.x(), center.y()})});
}

TEST(Docking, SmartTabsReportEachChangeOfTheActiveTab)
{
    TrkSmartTabs tabs;
    std::vector<int32_t> seen;
    tabs.OnChange = [&](TrkSmartTabs* Sender) { seen.push_back(Sender->ActiveTab()); };
    tabs.Tabs().SetText(QStringLiteral("a\nb"));
    tabs.SetActiveTab(1);
    tabs.SetActiveTab(1);
    tabs.Tabs().SetText(QStringLiteral("a"));
    tabs.Tabs().SetText(QString());
    tabs.Tabs().SetText(QString());
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 0, -1}));
}

TEST(Docking, AControlsPopupMenuFiresOnPopupBeforeItShows)
{
    TPanel panel;
    auto* menu = new TPopupMenu(&panel);
    int popups = 0;
    menu->OnPopup = [&](TPopupMenu* Sender) {
        ++popups;
        auto* item = new TMenuItem;
        item->SetCaption(QStringLiteral("Item"));
        Sender->Items()->Add(item);
    };
    panel.SetPopupMenu(menu);
    EXPECT_EQ(panel.PopupMenu(), menu);
    Q_EMIT panel.customContextMenuRequested(QPoint(3, 4));
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(menu->Menu()->isVisible());
    menu->Menu()->close();
    panel.SetPopupMenu(nullptr);
    Q_EMIT panel.customContextMenuRequested(QPoint(3, 4));
    EXPECT_EQ(popups, 1);
}

} // namespace
