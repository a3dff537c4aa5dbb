// The "MacOS Dock" page: icons that grow as the mouse comes near.
#include "support/demo_test_util.h"

#include "demo/src/inline_style.h"
#include "html/controls/panel/ht_panel.h"
#include "html/engine/dom/element.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <vector>

namespace {

class DockPageTest : public DemoWindowTest
{
protected:
    void SetUp() override
    {
        DemoWindowTest::SetUp();
        Form->resize(1000, 700);
        Form->show();
        Form->PageControl1->setCurrentWidget(Form->DockSheet);
        Form->HtPanel2->resize(800, 500);
        Layout();
    }

    THtDocument* Doc() { return Form->HtPanel2->Doc(); }
    void Layout() { Form->HtPanel2->Viewport()->grab(); }
    // A mouse move over the panel's client area.
    void MoveTo(double X, double Y)
    {
        const QPointF local(X, Y);
        QMouseEvent move(QEvent::MouseMove, local, Form->HtPanel2->Viewport()->mapToGlobal(local), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Form->HtPanel2->Viewport(), &move);
    }
    std::vector<TElement*> Icons()
    {
        std::vector<TElement*> icons;
        TElement* dock = Doc()->GetElementbyId("dock");
        for (int32_t i = 0; dock && i < dock->Count(); ++i)
            if (dock->Element(i)->Tag() == u"a")
                icons.push_back(dock->Element(i));
        return icons;
    }
    float Zoom(int Icon) { return Icons().at(Icon)->Style()->Zoom; }
};

// The dock sits 40 px from the left and 24 px above the bottom of the 500 px high view;
// its icons are 64 px squares, 16 px apart.
constexpr double IconX(int Icon)
{
    return 40 + Icon * 80 + 32;
}
constexpr double IconY = 500 - 24 - 32;

TEST_F(DockPageTest, IconsGrowByTheMousesDistanceFromTheirCentres)
{
    ASSERT_EQ(Icons().size(), 6u);
    const TElement* image = Icons()[2]->Element(0);
    ASSERT_EQ(image->Tag(), "img");
    EXPECT_EQ(image->RealLeft() + image->CalcWidth / 2, IconX(2));

    MoveTo(IconX(2), IconY);
    EXPECT_FLOAT_EQ(Zoom(2), 2.0f);
    EXPECT_FLOAT_EQ(Zoom(1), 1.6f); // 80 px away
    EXPECT_FLOAT_EQ(Zoom(5), 1.0f); // 240 px away
    Layout();
    EXPECT_EQ(Icons()[2]->Element(0)->CalcWidth, 128);

    // Far from every icon all are at their normal size.
    MoveTo(IconX(2), IconY - 300);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(Zoom(i), 1.0f) << i;
    Layout();

    MoveTo(IconX(2), IconY - 100);
    EXPECT_FLOAT_EQ(Zoom(2), 1.5f);
    EXPECT_EQ(Form->LastP, (TPoint{int32_t(IconX(2)), int32_t(IconY - 100)}));
}

TEST_F(DockPageTest, TheSamePointTwiceChangesNothing)
{
    MoveTo(IconX(0), IconY);
    ASSERT_FLOAT_EQ(Zoom(0), 2.0f);
    // Set back by hand: a second move to the same point leaves it so.
    SetInlineStyle(Icons()[0], "zoom: 1");
    Doc()->RecalcStyles();
    ASSERT_FLOAT_EQ(Zoom(0), 1.0f);
    MoveTo(IconX(0), IconY);
    EXPECT_FLOAT_EQ(Zoom(0), 1.0f);
    MoveTo(IconX(0) + 1, IconY);
    EXPECT_GT(Zoom(0), 1.9f);
}

TEST_F(DockPageTest, StartRebuiltTheDocumentAndTheCodePageShowsTheSources)
{
    // The HTML was assigned again with a blank appended, so the panel built it anew.
    EXPECT_TRUE(Form->HtPanel2->HTML().Lines().last().endsWith(' '));
    EXPECT_NE(Doc()->GetElementbyId("dock"), nullptr);

    ASSERT_EQ(Form->DockPages->count(), 2);
    EXPECT_EQ(Form->DockPages->tabText(0), "HtPanel");
    EXPECT_EQ(Form->DockPages->tabText(1), "Code");
    EXPECT_TRUE(Form->DockHtmlEditor->isReadOnly());
    EXPECT_TRUE(Form->DockCodeEditor->isReadOnly());
    EXPECT_TRUE(Form->DockCodeEditor->toPlainText().contains("HtPanel2MouseMove"));
}

TEST_F(DockPageTest, APageWithoutADockIgnoresTheMouse)
{
    Form->HtPanel2->SetHTMLText("<p id=p>no dock here</p>");
    Layout();
    MoveTo(30, 30);
    MoveTo(10, 12);
    EXPECT_EQ(Form->LastP, (TPoint{10, 12}));
    EXPECT_NE(Doc()->GetElementbyId("p"), nullptr);
}

} // namespace
