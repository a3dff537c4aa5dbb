// The methods GUI scripts call on the frame's objects: the action editor's, the tool
// button's, and dialog frames made by the view and run modally.
#include "Libs/frames/frame/dialog_form.h"
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/inspector/xsd_editor.h"
#include "Libs/model/frame_classes.h"
#include "Libs/model/views.h"
#include "platform/components/modal_result.h"
#include "platform/controls/panel.h"
#include "platform/forms/tool_bar.h"
#include "support/error_text.h"
#include "support/qstring_print.h"

#include "frame_action_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace framework;
using namespace frame_actions;
using namespace gui_frame_host;
using namespace Qt::Literals::StringLiterals;

namespace {

// An editor class of a host's own: the frame's methods are for the editor class itself.
class THostEditor : public TXSDEditor
{
};

class MethodsTest : public FrameActionsTest
{
protected:
    MethodsTest()
    {
        // A dialog frame class whose record editor is the nested frame MAIN.
        auto frameClass = std::make_unique<TXFrameClass>(Host.View.get());
        frameClass->Data = TXMLNode::CreateDoc(
            u"<R ID=\"31\" NAME=\"Editor\" CAPTION=\"Editor\" BASECLASS=\"TTestGUIFrame\">"
            "<Side><FRAME CLASS=\"Card\" NAME=\"MAIN\"/></Side></R>"_s);
        frameClass->Load();
        Host.View->FrameClasses.Add(std::move(frameClass));
        frame = Host.Make(u"Card"_s);
    }

    TScriptValue Call(TObjectBase* Instance, const QString& Name, TVariantParams Args = {})
    {
        const int32_t count = int32_t(Args.size());
        return frame->CallMethod(parser, Instance, Name, Args, count);
    }

    // The GUI frame whose host frame the form shows.
    static TGUIFrame* DialogFrameOf(TForm& Form)
    {
        for (int32_t i = 0; i < Form.ComponentCount(); ++i)
            if (auto* host = dynamic_cast<TRecordingFrame*>(Form.Components(i)))
                return host->XFrame;
        return nullptr;
    }

    TParser parser{QString()};
    TGUIFrame* frame = nullptr;
};

TEST_F(MethodsTest, TheActionEditorAndTheToolButtonAnswerTheirMethods)
{
    auto schema = TXMLNode::CreateDoc(
        u"<xsd:element name=\"R\"><xsd:complexType><xsd:attribute name=\"NAME\" type=\"xsd:string\"/>"
        "<xsd:attribute name=\"CODE\" type=\"xsd:string\"/></xsd:complexType></xsd:element>"_s);
    auto node = TXMLNode::CreateDoc(u"<R NAME=\"a\"/>"_s);
    TXSDEditor editor;
    editor.XP->SetSchema(schema.get());
    editor.XP->SetCurNode(node.get());

    EXPECT_EQ(Call(&editor, u"fielddisabled"_s, {TScriptValue(u"NAME"_s)}), TScriptValue(false));
    EXPECT_EQ(Call(&editor, u"setfieldsreadonly"_s, {TScriptValue(u"NAME"_s), TScriptValue(true)}), TScriptValue(0));
    EXPECT_EQ(Call(&editor, u"fielddisabled"_s, {TScriptValue(u"NAME"_s)}), TScriptValue(true));
    EXPECT_EQ(Call(&editor, u"fielddisabled"_s, {TScriptValue(u"CODE"_s)}), TScriptValue(false));
    EXPECT_EQ(Call(&editor, u"refresh"_s), TScriptValue(0));
    EXPECT_TRUE(Call(&editor, u"close"_s).IsNull());
    // Other names, and a descendant of the editor, are left to the other handlers.
    THostEditor derived;
    EXPECT_TRUE(Call(&derived, u"refresh"_s).IsNull());
    editor.XP->SetCurNode(nullptr);

    TToolButton button;
    EXPECT_EQ(Call(&button, u"checked"_s, {TScriptValue(true)}), TScriptValue(0));
    EXPECT_TRUE(button.Down());
    EXPECT_TRUE(button.Marked());
    EXPECT_EQ(Call(&button, u"checked"_s), TScriptValue(true));
    Call(&button, u"checked"_s, {TScriptValue(false)});
    EXPECT_EQ(Call(&button, u"checked"_s), TScriptValue(false));
    EXPECT_FALSE(button.Marked());
    EXPECT_TRUE(Call(&button, u"click"_s).IsNull());

    // Neither the frame nor the view know other names; other objects none at all.
    EXPECT_TRUE(Call(frame, u"close"_s).IsNull());
    EXPECT_TRUE(Call(Host.View.get(), u"refresh"_s).IsNull());
    EXPECT_TRUE(Call(node.get(), u"run"_s).IsNull());
}

TEST_F(MethodsTest, ADialogFrameRunsModallyAndHandsTheEditedRecordBackOnOK)
{
    Server.Settings.Values[u"Editor.FORM.WIDTH"_s] = u"500"_s;
    QStringList seen;
    Dialogs->WhileShown = [&seen](TForm& Form) {
        TGUIFrame* dialog = DialogFrameOf(Form);
        ASSERT_NE(dialog, nullptr);
        auto* main = dynamic_cast<TGUIFrame*>(dialog->FindFrame(u"MAIN"_s));
        ASSERT_NE(main, nullptr);
        seen << QString::number(Form.Width()) + u'x' + QString::number(Form.Height())
             << dialog->DetailData->GetAttr(u"X"_s) << main->DetailData->GetAttr(u"NAME"_s);
        main->DetailData->SetAttr(u"NAME"_s, u"edited"_s);
    };
    auto record = TXMLNode::CreateDoc(u"<R ID=\"3\" NAME=\"old\"/>"_s);
    auto action = Action(
        u"d := view.createdialog('Editor', '<D X=\"1\"/>'); probe('cancel', d.run('Правка', current));"
        "probe('ok', d.run('Правка', current)); probe('plain', d.run());"_s);
    Dialogs->Results = {mrCancel, mrOk, mrOk};
    CallLog().clear();
    frame->ExecuteAction(action.get(), record.get(), nullptr, QString());

    EXPECT_EQ(Dialogs->Log, (QStringList{u"ShowModal: Правка"_s, u"ShowModal: Правка"_s, u"ShowModal: Правка"_s}));
    EXPECT_EQ(Probe(u"cancel"_s).Text, u"False");
    EXPECT_EQ(Probe(u"ok"_s).Text, u"True");
    EXPECT_EQ(Probe(u"plain"_s).Text, u"True");
    // The width from the settings, the height the form's own; MAIN saw a fresh copy of
    // the record each time, and only OK handed the edit back.
    EXPECT_EQ(seen.mid(0, 3), (QStringList{u"500x498"_s, u"1"_s, u"old"_s}));
    EXPECT_EQ(seen.mid(3, 3), (QStringList{u"500x498"_s, u"1"_s, u"old"_s}));
    EXPECT_EQ(record->GetAttr(u"NAME"_s), u"edited");
    EXPECT_EQ(record->GetAttr(u"ID"_s), u"3");
    EXPECT_EQ(Server.Settings.Values[u"Editor.FORM.WIDTH"_s], u"500");
    EXPECT_EQ(Server.Settings.Values[u"Editor.FORM.HEIGHT"_s], u"498");
    // MAIN was reloaded for each record, and OK with a record closed the dialog frame.
    EXPECT_EQ(CallLog().filter(u"Reload"_s).size(), 2);
    EXPECT_EQ(CallLog().filter(u"_MAIN: CloseFrame"_s).size(), 1);
    // The dialog frame is not among the view's frames, and went with the script.
    EXPECT_EQ(Host.View->Frames.Find(u"Editor"_s), nullptr);
}

// The dialog's own size is its client area; a size stored in the settings is the
// outer size the form had, frame included.
TEST_F(MethodsTest, TheDialogFormKeepsItsClientSizeAndTakesStoredSizesAsOuter)
{
    TDialogForm plain;
    plain.FrameClassName = u"Plain"_s;
    plain.LoadSize();
    plain.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(plain.size(), QSize(TDialogForm::ClientWidth, TDialogForm::ClientHeight));
    EXPECT_EQ(plain.BottomPanel->BoundsRect().Bottom, TDialogForm::ClientHeight);

    Server.Settings.Values[u"Stored.FORM.WIDTH"_s] = u"500"_s;
    TDialogForm stored;
    stored.FrameClassName = u"Stored"_s;
    stored.LoadSize();
    stored.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(stored.frameGeometry().width(), 500);
    EXPECT_EQ(stored.height(), TDialogForm::ClientHeight);
}

TEST_F(MethodsTest, RunRefusesAFrameThatIsNoDialog)
{
    frame->Render(&Host.Window, TAccessRights());
    TVariantParams none;
    EXPECT_EQ(ErrorText([&] { frame->CallMethod(parser, frame, u"run"_s, none, 0); }),
              u"Фрейм Card не является диалогом");
}

} // namespace
