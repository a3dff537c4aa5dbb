// A window holding one of every control that owns documents, whose handlers, called at
// random, give their controls new HTML, captions or items, clear their documents and
// reload their pages, under a fixed stream of random mouse events and paints.
#include "html/controls/support/handler_controls.h"
#include "html/controls/support/screen_test_util.h"

#include <QTest>
#include <gtest/gtest.h>

#include <random>

TEST(ControlsStress, RandomEventsWithHandlersThatRebuildTheirControls)
{
    const TScopedScreenHeight screen{600};
    TErrorLog errors;
    std::mt19937 random(20261214);
    const auto chance = [&](int Percent) { return int(random() % 100) < Percent; };

    QWidget window;
    window.resize(1320, 460);
    std::vector<std::unique_ptr<TControlUnderTest>> controls;
    int column = 0;
    for (const TControlKind& kind : ControlKinds()) {
        std::unique_ptr<TControlUnderTest> control = kind.Make(hkAll);
        control->MaxFires = 1 << 30;
        control->Chance = [&] { return chance(25); };
        QWidget& w = control->Widget();
        w.setParent(&window);
        w.move(column % 4 * 330, column / 4 * 155);
        w.resize(std::min(w.width(), 320), std::min(w.height(), 150));
        w.show();
        controls.push_back(std::move(control));
        ++column;
    }
    window.show();

    bool down = false;
    QWidget* pressed = nullptr;
    for (int step = 0; step < 3000; ++step) {
        TControlUnderTest& control = *controls[random() % controls.size()];
        QWidget& w = control.Target();
        const QPoint p = chance(50) ? control.LinkPoint() + QPoint(int(random() % 5), int(random() % 5))
                                    : QPoint(int(random() % std::max(w.width(), 1)), int(random() % std::max(w.height(), 1)));
        switch (random() % 10) {
        case 0:
            if (!down) {
                QTest::mousePress(&w, Qt::LeftButton, {}, p);
                down = true;
                pressed = &w;
            }
            break;
        case 1:
            if (down) {
                QTest::mouseRelease(pressed, Qt::LeftButton, {}, p);
                down = false;
            }
            break;
        case 2:
            SendWheel(w, p, chance(50) ? 120 : -120);
            break;
        case 3:
            if (chance(30))
                control.Widget().grab();
            else
                LeaveWidget(w);
            break;
        default:
            SendMove(w, p, down ? Qt::LeftButton : Qt::NoButton);
            break;
        }
        if (step % 50 == 0)
            QApplication::processEvents();
    }
    if (down)
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, QPoint(1, 1));
    window.grab();

    // Quiet now, every control still takes a click on its link.
    for (const std::unique_ptr<TControlUnderTest>& control : controls) {
        control->Quiet = true;
        control->Widget().grab();
        SendClick(control->Target(), control->LinkPoint());
    }
    EXPECT_TRUE(errors.Messages.isEmpty()) << errors.Messages.join(u'\n').toStdString();
    // The controls that set the engine-wide URL handler put back the one before theirs.
    while (!controls.empty())
        controls.pop_back();
}
