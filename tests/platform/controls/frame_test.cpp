// The frame: a container that carries the controls placed on it from one window to another.
#include "platform/controls/frame.h"
#include "platform/controls/panel.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Frame, IsItsOwnWidgetAndCarriesItsControlsIntoAnotherWindow)
{
    QWidget window;
    TWinControl place(&window, nullptr, false);
    auto frame = std::make_unique<TFrame>();
    EXPECT_EQ(frame->Widget(), frame.get());
    EXPECT_EQ(TWinControl::ControlOf(frame.get()), frame.get());
    EXPECT_EQ(frame->ClassName(), u"TFrame");

    auto* label = new TPanel(frame.get(), frame.get());
    label->SetName(QStringLiteral("Caption1"));
    EXPECT_EQ(frame->FindComponent(QStringLiteral("caption1")), label);

    frame->SetParent(&place);
    EXPECT_EQ(frame->Parent(), &place);
    EXPECT_EQ(label->Parent(), frame.get());
    EXPECT_EQ(place.Controls(), std::vector<TWinControl*>{frame.get()});

    // Freed as a component, the frame leaves the window with its controls.
    frame.reset();
    EXPECT_TRUE(place.Controls().empty());
}

TEST(Frame, FreedByQtWithItsWindowLeavesItsOwner)
{
    TComponent owner;
    TComponentRef<TFrame> frame;
    {
        QWidget window;
        frame = new TFrame(&owner, &window);
        EXPECT_EQ(owner.ComponentCount(), 1);
    }
    EXPECT_EQ(frame.get(), nullptr);
    EXPECT_EQ(owner.ComponentCount(), 0);
}

} // namespace
