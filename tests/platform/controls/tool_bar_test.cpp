// The kit's tool bar and its buttons.
#include "platform/components/application_errors.h"
#include "platform/forms/tool_bar.h"
#include "platform/images/image_list.h"
#include "platform/menus/menus.h"
#include "platform/runtime/exception.h"

#include <gtest/gtest.h>

namespace {

// AddButton appends, so the index of a button is the order in which it was added.
TEST(ToolBar, ButtonsGoToTheRightEndAndTakeTheirImagesFromTheBar)
{
    TToolBar bar;
    TCustomImageList images(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images.Add(red);

    auto* first = new TToolButton(&bar);
    auto* second = new TToolButton(&bar);
    bar.AddButton(first);
    bar.AddButton(second);
    ASSERT_EQ(bar.ButtonCount(), 2);
    EXPECT_EQ(bar.Buttons(0), first);
    EXPECT_EQ(bar.Buttons(1), second);
    // With two buttons the valid indices are 0 and 1; an index past the end gives null instead of
    // raising.
    EXPECT_EQ(bar.Buttons(2), nullptr);
    EXPECT_EQ(first->ToolBar(), &bar);

    // Images set before or after the bar gets its list both show.
    first->SetImageIndex(0);
    // An index without a list gives an empty icon. The button keeps the index, and SetImages on
    // the bar then refreshes buttons that are already there.
    EXPECT_TRUE(first->icon().isNull());
    bar.SetImages(&images);
    EXPECT_FALSE(first->icon().isNull());
    second->SetImageIndex(0);
    EXPECT_FALSE(second->icon().isNull());
    // The list holds one image, at index 0, so 5 is out of range and must clear the icon, not
    // leave the former one showing.
    second->SetImageIndex(5);
    EXPECT_TRUE(second->icon().isNull());

    // A freed button leaves the bar.
    delete first;
    // The remaining button moves down from index 1 to 0, so an index held across a deletion no
    // longer names the same button.
    EXPECT_EQ(bar.ButtonCount(), 1);
    EXPECT_EQ(bar.Buttons(0), second);
}

TEST(ToolBar, DownIsSetByCodeAndToggledByClicksOfACheckButton)
{
    TToolButton plain;
    int clicks = 0;
    TObjectBase* sender = nullptr;
    // The comma operator counts the click and records the sender in one statement.
    plain.OnClick = [&](TObjectBase* S) { ++clicks, sender = S; };
    plain.click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, &plain);
    EXPECT_FALSE(plain.Down());
    plain.SetDown(true);
    EXPECT_TRUE(plain.Down());
    plain.SetDown(false);
    EXPECT_FALSE(plain.Down());
    // Code can press a plain button, but a click does not: it stays up.
    plain.click();
    EXPECT_FALSE(plain.Down());

    TToolButton toggle;
    // The check style is what makes a click flip Down, here from up to down and back.
    toggle.SetStyle(tbsCheck);
    toggle.click();
    EXPECT_TRUE(toggle.Down());
    toggle.click();
    EXPECT_FALSE(toggle.Down());

    toggle.SetMarked(true);
    EXPECT_TRUE(toggle.Marked());
}

TEST(ToolBar, StylesShowCaptionsAndDropDownMenus)
{
    TToolButton button;
    button.SetCaption(QStringLiteral("Печать"));
    button.SetStyle(tbsTextButton);
    EXPECT_EQ(button.text(), QStringLiteral("Печать"));
    EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

    TPopupMenu menu;
    // The style gives the button a separate arrow for the menu, and the menu itself is the QMenu
    // inside TPopupMenu, not a copy.
    button.SetStyle(tbsDropDown);
    button.SetDropdownMenu(&menu);
    EXPECT_EQ(button.menu(), menu.Menu());
    EXPECT_EQ(button.popupMode(), QToolButton::MenuButtonPopup);
    // Null takes the menu off again. menu is declared after button and so is destroyed before it.
    button.SetDropdownMenu(nullptr);
    EXPECT_EQ(button.menu(), nullptr);
}

TEST(ToolBar, AClickThatRaisesReachesTheErrorHandlerNotQt)
{
    TToolButton button;
    QString reported;
    const TApplicationErrorHandler previous = SetApplicationErrorHandler([&](const QString& M) { reported = M; });
    button.OnClick = [](TObjectBase*) { throw Exception(QStringLiteral("boom")); };
    // click() runs the handler synchronously, so an exception that the button failed to catch
    // would come out right here.
    EXPECT_NO_THROW(button.click());
    SetApplicationErrorHandler(previous);
    EXPECT_EQ(reported, QStringLiteral("boom"));
}

} // namespace
