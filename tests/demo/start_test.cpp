// The program's start: libraries and the plain panel class, the visual style, the main
// window as shown, and its closing.
#include "support/demo_test_util.h"

#include "demo/src/message_seam.h"
#include "demo/src/visual_style.h"
#include "html/controls/panel/ht_panel.h"
#include "html/engine/document/animation_thread.h"
#include "html/engine/forms/control_element.h"
#include "platform/controls/panel.h"
#include "platform/forms/control_classes.h"

#include <QApplication>
#include <QFontInfo>
#include <QTabWidget>

namespace {

// Records what the program would show in a message box.
struct TRecordedMessages
{
    // Puts its own hook in place of the current one and keeps that for the destructor. The hook
    // holds this object's address, so the object must not be copied or moved while it is
    // installed.
    TRecordedMessages()
    {
        Previous = SetShowErrorMessage([this](const QString& Text) { Texts << Text; });
    }
    // Restores the earlier hook, so nested recorders must end in reverse order, as local variables
    // do.
    ~TRecordedMessages() { SetShowErrorMessage(Previous); }

    QStringList Texts;
    TShowMessage Previous;
};

TEST_F(DemoWindowTest, APageControlElementNamingTPanelBuildsAPanel)
{
    // Registered in lower case, while the markup below writes TPanel: the lookup ignores case.
    EXPECT_TRUE(ControlClassRegistered("tpanel"));
    Form->HtPanel1->resize(400, 300);
    Form->HtPanel1->SetHTMLText("<p>panel: <control id=c type=TPanel style='width:60px;height:40px'></control></p>");
    auto* element = dynamic_cast<TControlElement*>(Form->HtPanel1->Doc()->GetElementbyId("c"));
    ASSERT_NE(element, nullptr);
    TWinControl* control = element->Control;
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->ClassName(), "TPanel");
    EXPECT_NE(dynamic_cast<TPanel*>(control->Widget()), nullptr);
    // The window owns the control, although it was created from the page's markup.
    EXPECT_EQ(control->Owner(), &Form->FormControl());
    EXPECT_EQ(control->Width(), 60);
}

TEST(VisualStyle, TheProgramsStyleApplies)
{
    // These tests do not use the window fixture, which would otherwise do this.
    InitializeDemoLibraries();
    TRecordedMessages messages;
    EXPECT_TRUE(ApplyVisualStyle(*qApp, VisualStyleFile, VisualStyleName));
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_TRUE(qApp->styleSheet().contains("QTabBar::tab"));
    // The style sheet belongs to the whole application and would carry over into later tests.
    qApp->setStyleSheet(QString());
    // The second style is there too, though nothing selects it.
    EXPECT_FALSE(ResourceBytes(":/demo/styles/emerald_light.qss").isEmpty());
}

TEST(VisualStyle, ABrokenStyleIsReportedAndTheWindowStillOpens)
{
    InitializeDemoLibraries();
    QTemporaryDir dir;
    QFile broken(dir.filePath("broken.qss"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Neither brace is closed, so the text cannot be parsed as a style sheet.
    broken.write("QPushButton { color: red; \n QTabBar::tab { ");
    // Closing writes the buffered text out before the style is read from the same path.
    broken.close();

    TRecordedMessages messages;
    EXPECT_FALSE(ApplyVisualStyle(*qApp, broken.fileName(), VisualStyleName));
    EXPECT_FALSE(ApplyVisualStyle(*qApp, dir.filePath("missing.qss"), VisualStyleName));
    // One message for the broken file and one for the missing one; the count must hold before the
    // first is read.
    ASSERT_EQ(messages.Texts.size(), 2);
    EXPECT_TRUE(messages.Texts[0].startsWith("The visual style \"Sapphire Kamri\" cannot be applied: "));
    // Neither failed attempt left part of a style behind.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());

    std::unique_ptr<TForm1> form = ShowMainWindow();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form->PageControl1->tabText(form->PageControl1->currentIndex()), "Text flow");
    EXPECT_EQ(QFontInfo(form->font()).styleHint(), QFont::SansSerif);
    EXPECT_EQ(form->FormCloseCount, 0);
    form->close();
    EXPECT_EQ(form->FormCloseCount, 1);
    // Closing the window disables the animation thread for the whole process, so it is switched on
    // again for later tests.
    AnimationThread().Disabled = false;
}

TEST_F(DemoWindowTest, FormCloseStopsTheAnimationOfTheWindowsDocuments)
{
    Form->show();
    Form->HtPanel1->SetHTMLText("<img src='/form/form1/aniimage'>");
    THtDocument* doc = Form->HtPanel1->Doc();
    // Painting the panel is what gets the animated picture's document registered.
    Form->HtPanel1->grab();
    EXPECT_TRUE(AnimationThread().IsRegistered(doc));

    // Called directly, without closing the window, so the document is still alive when its
    // registration is checked.
    Form->FormClose();
    EXPECT_TRUE(AnimationThread().Disabled);
    EXPECT_FALSE(AnimationThread().IsRegistered(doc));
    AnimationThread().Disabled = false;
}

} // namespace
