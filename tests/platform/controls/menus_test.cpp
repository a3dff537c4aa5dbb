// Menus and the page control of the kit.
#include "platform/components/application_errors.h"
#include "platform/forms/control_classes.h"
#include "platform/forms/page_control.h"
#include "platform/menus/menus.h"
#include "platform/runtime/exception.h"

#include <QMenu>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Items are made with new and handed over as raw pointers. The popup's Qt menu mirrors its item
// list, so each change is checked on both sides.
TEST(Menus, ItemsHoldTheirSubItemsAndLeaveTheirParentWhenFreed)
{
    TPopupMenu popup;
    auto* first = new TMenuItem;
    auto* line = new TMenuItem;
    // A caption of a single hyphen is what makes the item a separator, both for IsLine and for the
    // QAction flag.
    line->SetCaption(QStringLiteral("-"));
    first->SetCaption(QStringLiteral("Open"));
    first->SetHint(QStringLiteral("TOpen"));
    popup.Items()->Add(first);
    popup.Items()->Add(line);
    EXPECT_TRUE(line->IsLine());
    EXPECT_TRUE(line->isSeparator());
    EXPECT_FALSE(first->isSeparator());
    EXPECT_EQ(first->toolTip(), QStringLiteral("TOpen"));
    EXPECT_EQ(popup.Menu()->actions(), (QList<QAction*>{first, line}));

    // A sub-item opens as a submenu; moving it takes it from its former parent.
    auto* sub = new TMenuItem;
    first->Add(sub);
    ASSERT_NE(first->SubMenu(), nullptr);
    EXPECT_EQ(first->menu(), first->SubMenu());
    // Add detaches sub from first by itself, so no separate removal is needed: first drops from 1
    // sub-item to 0.
    line->Add(sub);
    EXPECT_EQ(first->Count(), 0);
    EXPECT_EQ(sub->Parent(), line);

    // Freed on its own it leaves its parent; freeing the parent frees the sub-items.
    QPointer<QAction> watched(sub);
    // sub now sits under line, so this one delete must also clear the QPointer to sub and leave
    // the popup with 1 of its 2 items.
    delete line;
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(popup.Items()->Count(), 1);
    EXPECT_EQ(popup.Menu()->actions(), QList<QAction*>{first});
    popup.Items()->Clear();
    EXPECT_TRUE(popup.Menu()->actions().isEmpty());
}

TEST(Menus, AClickCallsTheHandlerAndItsErrorsGoToTheApplicationHandler)
{
    TMenuItem item;
    QObject* sender = nullptr;
    item.OnClick = [&](QObject* Sender) { sender = Sender; };
    item.trigger();
    EXPECT_EQ(sender, &item);

    QString reported;
    // The setter returns the handler it replaces. It is put back below because the new one
    // captures the local string by reference and must not outlive this test.
    const TApplicationErrorHandler previous = SetApplicationErrorHandler([&](const QString& M) { reported = M; });
    item.OnClick = [](QObject*) { throw Exception(QStringLiteral("broken")); };
    // The handler throws inside Qt's signal call; reaching the next line shows that the exception
    // was stopped before it left trigger().
    item.trigger();
    SetApplicationErrorHandler(previous);
    EXPECT_EQ(reported, QStringLiteral("broken"));
}

TEST(PageControl, IsRegisteredAsAWindowedControl)
{
    TComponent owner;
    // A lower-case name finds the class, while ClassName() gives the mixed-case spelling.
    TWinControl* control = CreateControl(QStringLiteral("tpagecontrol"), owner);
    ASSERT_NE(control, nullptr);
    EXPECT_NE(dynamic_cast<TPageControl*>(control), nullptr);
    EXPECT_EQ(control->ClassName(), QStringLiteral("TPageControl"));
    EXPECT_TRUE(ControlIsA(control, QStringLiteral("TWinControl")));
    EXPECT_EQ(control->Owner(), &owner);
}

} // namespace
