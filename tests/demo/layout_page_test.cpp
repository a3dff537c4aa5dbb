// The hidden "Layout", "Editor" and "Buttons" pages.
#include "support/demo_test_util.h"

#include "demo/src/lay_box.h"
#include "html/controls/panel/ht_panel.h"
#include "html/engine/dom/element.h"
#include "html/engine/forms/control_element.h"
#include "platform/components/application_errors.h"
#include "platform/editors/edit.h"
#include "platform/widgets/source_editor.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The pages still exist in the tab control, and only their tabs are hidden.
TEST_F(DemoWindowTest, LayoutEditorsHiddenPagesHaveTheirTabsHidden)
{
    for (QWidget* sheet : {Form->LayoutSheet, Form->EditorSheet, Form->ButtonsSheet}) {
        const int index = Form->PageControl1->indexOf(sheet);
        ASSERT_GE(index, 0);
        EXPECT_FALSE(Form->PageControl1->isTabVisible(index)) << Form->PageControl1->tabText(index).toStdString();
    }
    for (QWidget* sheet : {Form->EditorSheet, Form->ButtonsSheet}) {
        const QList<QPushButton*> buttons = sheet->findChildren<QPushButton*>();
        // Stops the test before buttons[0] is read from an empty list.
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
    // A fake clock: 100 on the first call and 142 on later ones, so the button must show the
    // difference, 42.
    Form->TickCount = [&] { return calls++ == 0 ? int64_t(100) : int64_t(142); };
    Form->Button3Click();
    EXPECT_EQ(Form->Button3->text(), "Apply 42");
    ASSERT_TRUE(Form->LayDoc);
    // LayBox holds a plain pointer to the document that LayDoc owns.
    EXPECT_EQ(Form->LayBox->Doc, Form->LayDoc.get());
    Form->LayBox->grab(); // paints: the document places its controls

    ASSERT_EQ(Form->LayBoxEdits.size(), 6u);
    int placed = 0;
    // Walks the document element by element from its root and passes over those that hold no
    // control.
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
        // Without this shift the cell's rectangle and the edit's bounds would count from different
        // origins and could not be compared.
        box.Offset(cell->RealLeft(), cell->RealTop());
        const TRect r = edit->BoundsRect();
        EXPECT_GE(r.Left, box.Left) << control->Name.toStdString();
        EXPECT_GE(r.Top, box.Top) << control->Name.toStdString();
        EXPECT_LE(r.Right, box.Right) << control->Name.toStdString();
        EXPECT_LE(r.Bottom, box.Bottom) << control->Name.toStdString();
        EXPECT_TRUE(edit->Widget()->isVisible());
    }
    // Without this count the test would also pass if the loop met no control at all.
    EXPECT_EQ(placed, 6);
}

} // namespace

namespace {

// Each broken page goes through the flow editor with Button6 and through the layout editor with
// Button3. Both views are painted every time, so that drawing has to cope with the repaired tree
// as well as parsing.
TEST_F(DemoWindowTest, BrokenMarkupLeavesTheTextFlowAndLayoutPagesUsable)
{
    QStringList errors;
    // The handler is application-wide, so the previous one is kept to be put back at the end.
    const TApplicationErrorHandler previous = SetApplicationErrorHandler([&](const QString& M) { errors << M; });
    Form->resize(1000, 700);
    Form->show();
    const char* broken[] = {
        "<div><p><b>never closed <i>nor this",
        "</td></tr></table><video><source></video>",
        "<style>body { color: </style><p style='width:'>x",
        // Two elements claim one edit box.
        "<table><tr><td><control name=Edit1></control></td><td><control name=Edit1></control></td></tr>",
    };
    for (const char* page : broken) {
        Form->FlowEditor->setPlainText(page);
        Form->Button6->click();
        Form->HtPanel1->grab();
        Form->LayEditor->setPlainText(page);
        Form->Button3->click();
        Form->LayBox->grab();
    }
    // A plain page after the broken ones shows that no damage carries over from them.
    Form->FlowEditor->setPlainText("<p id=fine>fine</p>");
    Form->Button6->click();
    EXPECT_NE(Form->HtPanel1->Doc()->GetElementbyId("fine"), nullptr);
    Form->LayEditor->setPlainText("<p id=fine>fine</p>");
    Form->Button3->click();
    EXPECT_NE(Form->LayDoc->GetElementbyId("fine"), nullptr);
    // The parsers repair what they read: nothing reached the handler.
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // The handler refers to the local list errors, so it has to be taken out before that list goes
    // out of scope.
    SetApplicationErrorHandler(previous);
}

} // namespace
