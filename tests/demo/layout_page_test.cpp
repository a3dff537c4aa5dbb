// The hidden "Layout", "Editor" and "Buttons" pages.
#include "support/demo_test_util.h"

#include "demo/src/lay_box.h"
#include "html/engine/dom/element.h"
#include "html/engine/forms/control_element.h"
#include "platform/controls/edit.h"
#include "platform/controls/source_editor.h"

#include <QPushButton>
#include <QTabWidget>

namespace {

TEST_F(DemoWindowTest, LayoutEditorsHiddenPagesHaveTheirTabsHidden)
{
    for (QWidget* sheet : {Form->LayoutSheet, Form->EditorSheet, Form->ButtonsSheet}) {
        const int index = Form->PageControl1->indexOf(sheet);
        ASSERT_GE(index, 0);
        EXPECT_FALSE(Form->PageControl1->isTabVisible(index)) << Form->PageControl1->tabText(index).toStdString();
    }
    for (QWidget* sheet : {Form->EditorSheet, Form->ButtonsSheet}) {
        const QList<QPushButton*> buttons = sheet->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->text(), "Create VCL button");
    }
}

TEST_F(DemoWindowTest, LayoutApplyPlacesTheSixEditsInTheirCellsAndShowsTheTime)
{
    Form->resize(1000, 700);
    Form->show();
    Form->PageControl1->setTabVisible(Form->PageControl1->indexOf(Form->LayoutSheet), true);
    Form->PageControl1->setCurrentWidget(Form->LayoutSheet);
    int calls = 0;
    Form->TickCount = [&] { return calls++ == 0 ? int64_t(100) : int64_t(142); };
    Form->Button3Click();
    EXPECT_EQ(Form->Button3->text(), "Apply 42");
    ASSERT_TRUE(Form->LayDoc);
    EXPECT_EQ(Form->LayBox->Doc, Form->LayDoc.get());
    Form->LayBox->grab(); // paints: the document places its controls

    ASSERT_EQ(Form->LayBoxEdits.size(), 6u);
    int placed = 0;
    for (TElement* e = Form->LayDoc->NextElement(); e; e = e->NextElement()) {
        auto* control = dynamic_cast<TControlElement*>(e);
        if (!control)
            continue;
        ++placed;
        TWinControl* edit = control->Control;
        ASSERT_NE(edit, nullptr) << control->Name.toStdString();
        EXPECT_EQ(edit->Name(), control->Name);
        EXPECT_EQ(edit->Parent(), Form->LayBox->ControlsWindow());
        // The edit lies inside the content box of its cell (a cell's rectangles are in its
        // row's frame).
        TElement* cell = control->Parent();
        ASSERT_EQ(cell->Tag(), "td");
        TRect box = cell->InnerRect;
        box.Offset(cell->RealLeft(), cell->RealTop());
        const TRect r = edit->BoundsRect();
        EXPECT_GE(r.Left, box.Left) << control->Name.toStdString();
        EXPECT_GE(r.Top, box.Top) << control->Name.toStdString();
        EXPECT_LE(r.Right, box.Right) << control->Name.toStdString();
        EXPECT_LE(r.Bottom, box.Bottom) << control->Name.toStdString();
        EXPECT_TRUE(edit->Widget()->isVisible());
    }
    EXPECT_EQ(placed, 6);
}

} // namespace
