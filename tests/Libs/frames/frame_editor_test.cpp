// The frame editor: its form, the tree of a screen's frames (owned frames and detail
// frames, each built once), the inspector over the focused frame's description, its
// dictionaries, saving, closing, and the design command that opens it.
#include "Libs/frames/design/frame_editor.h"

#include "Libs/frames/loaders/panel_loaders.h"
#include "Libs/inspector/prop_editor.h"
#include "Libs/services/data/typed_dictionaries.h"
#include "platform/components/application_errors.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/forms/tool_bar.h"
#include "platform/images/image_list.h"
#include "platform/menus/menus.h"
#include "support/gui_frame_host.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace framework;
using namespace gui_frame_host;
using namespace Qt::Literals::StringLiterals;

namespace {

// Drives a real editor over frames made from short XML rows. Make builds the frames, then Run
// opens the editor modally and calls the test's callback from inside the modal loop, where the
// form is visible and its tree is filled. The callback works through Expand, the focused node and
// the buttons, and reads results back with Text, Children and PropsRow. Dialog calls and
// application errors are recorded in Dialogs and Errors, which the tests check after the loop. The
// destructor drops the editor before it puts the global handlers back.
class FrameEditor : public ::testing::Test
{
protected:
    FrameEditor()
    {
        host.Server.Design = true;
        auto dialogs = std::make_unique<TScriptedDialogs>();
        // The dialog service takes ownership below, so this raw pointer is valid only until the
        // destructor replaces the service.
        Dialogs = dialogs.get();
        SetDialogService(std::move(dialogs));
        // The handler captures this fixture, so it must be taken out again before Errors is
        // destroyed.
        previousHandler = SetApplicationErrorHandler([this](const QString& Message) { Errors << Message; });
    }
    ~FrameEditor() override
    {
        // The editor goes first, while the error handler, the dialog service and the host's frames
        // it points to still exist.
        editor.reset();
        SetApplicationErrorHandler(previousHandler);
        SetDialogService(nullptr);
    }

    // A frame of the full base class owned by Owner (a frame, or the window for null).
    TGUIFrame* Make(const QString& Row, TXFrame* Owner = nullptr)
    {
        if (!Owner)
            return host.Make(FullClass, Row);
        // The cast is unchecked: FullClass has to name a class that makes a TGUIFrame.
        return static_cast<TGUIFrame*>(host.View->CreateXFrame(FullClass, Owner, host.Row(Row)));
    }
    // Opens the editor on Root; During acts inside the modal loop, which is closed after it.
    void Run(TXFrame* Root, const std::function<void()>& During = [] {})
    {
        Dialogs->RunForms = true;
        // Queued before the blocking Run below, so it fires once the modal loop turns. The editor
        // is the timer's context, so the call is dropped if the editor dies first. A failed ASSERT
        // inside During returns from During only, and the close after it still ends the loop.
        QTimer::singleShot(0, editor.get(), [this, During] {
            During();
            // During may have closed the form itself, as a test that clicks CloseBtn does.
            if (editor->isVisible())
                editor->close();
        });
        editor->Run(Root);
    }
    // Expands Node through the view, as a click on its button does.
    void Expand(TVirtualNode* Node)
    {
        // Expanding an already expanded node does nothing in Qt, so it is collapsed first. A
        // second call therefore runs the expansion again, which is how the tests show that
        // children are not added twice.
        editor->Tree->collapse(editor->Tree->IndexOf(Node, 0));
        editor->Tree->expand(editor->Tree->IndexOf(Node, 0));
    }
    // The node's columns, "caption/class".
    QString Text(TVirtualNode* Node) const
    {
        // A missing part leaves its side empty: a frame with CAPTION "Bravo" and no CLASS gives
        // "Bravo/".
        return editor->Tree->GetText(Node, 0) + u'/' + editor->Tree->GetText(Node, 1);
    }
    QStringList Children(TVirtualNode* Node) const
    {
        // Read from the nodes, not from the view, so it lists what has been built whether or not
        // the node is expanded.
        QStringList list;
        for (const auto& child : Node->Children)
            list << Text(child.get());
        return list;
    }
    // The tree's own root is not a frame; the frame passed to Run is its first child. The at()
    // throws when the tree is still empty, so call this after the editor has been opened.
    TVirtualNode* Top() const { return editor->Tree->RootNode()->Children.at(0).get(); }
    // The inspector's row of that caption; -1 for none.
    int32_t PropsRow(const QString& Caption) const
    {
        // Rows are found by caption, so tests don't depend on their position; the first match
        // wins.
        for (int32_t i = 0; i < editor->Props->PropCount(); ++i)
            if (editor->Props->Row(i)->peEditor->GetName() == Caption)
                return i;
        return -1;
    }

    // Declared before the editor, so it is destroyed after it, and the frames outlive the form
    // that shows them.
    TGUIFrameHost host;
    TScriptedDialogs* Dialogs = nullptr;
    QStringList Errors;
    TApplicationErrorHandler previousHandler;
    // Made by the member initializer, thus before the constructor's body sets Design and installs
    // the dialogs and the error handler.
    std::unique_ptr<TFrameEditor> editor = std::make_unique<TFrameEditor>();
};

TEST_F(FrameEditor, FormIsLaidOutAsDesigned)
{
    EXPECT_EQ(editor->Caption(), u"Редактор форм");
    // 16775673 is 0xFFF9F9 with blue in the high byte: red F9, green F9, blue FF, the colour the
    // pixel check below expects.
    EXPECT_EQ(editor->Props->Color(), 16775673);
    EXPECT_FALSE(editor->Props->ReadOnly());
    QImage props;
    Run(Make(u"<F NAME=\"Root\"/>"_s), [&] {
        // The client area as shown, whatever the window's frame takes.
        EXPECT_EQ(editor->size(), QSize(812, 777));
        // Rectangles are left, top, right, bottom. The bar takes the top 38 pixels; below it the
        // tree is 474 wide and the inspector has the remaining 812 - 474 = 338.
        EXPECT_EQ(editor->ToolBar1->BoundsRect(), (TRect{0, 0, 812, 38}));
        EXPECT_EQ(editor->Tree->BoundsRect(), (TRect{0, 38, 474, 777}));
        EXPECT_EQ(editor->Props->BoundsRect(), (TRect{474, 38, 812, 777}));
        // Grabbed while the form is on screen; the pixel is compared after the loop has ended.
        props = editor->Props->grab().toImage();
    });
    // The inspector's empty area shows its colour (0xFFF9F9 in the platform's order).
    EXPECT_EQ(props.pixelColor(props.width() / 2, props.height() - 20), QColor(0xF9, 0xF9, 0xFF));

    TVirtualTreeColumns& columns = editor->Tree->Header().Columns();
    ASSERT_EQ(columns.Count(), 2);
    // The two widths, 204 + 270, add up to the tree's 474.
    EXPECT_EQ(columns[0]->Text() + u'|' + columns[0]->Hint() + u'|' + QString::number(columns[0]->Width()),
              u"Заголовок|CAPTION|204");
    EXPECT_EQ(columns[1]->Text() + u'|' + columns[1]->Hint() + u'|' + QString::number(columns[1]->Width()),
              u"Класс|CLASS|270");

    ASSERT_EQ(editor->ToolBar1->ButtonCount(), 2);
    EXPECT_EQ(editor->ToolBar1->Buttons(0), editor->Savebtn);
    EXPECT_EQ(editor->ToolBar1->Buttons(1), editor->CloseBtn);
    EXPECT_EQ(editor->Savebtn->ImageIndex(), 2);
    EXPECT_EQ(editor->CloseBtn->ImageIndex(), 1);
    EXPECT_FALSE(editor->CloseBtn->Hint().isEmpty());
    EXPECT_EQ(editor->ImageList1->Width(), 32);
    // The buttons use indexes 1 and 2, so the list needs at least three images.
    EXPECT_GE(editor->ImageList1->Count(), 3);
    EXPECT_FALSE(editor->Savebtn->icon().isNull());

    QStringList items;
    for (int32_t i = 0; i < editor->PopupMenu1->Items()->Count(); ++i)
        items << editor->PopupMenu1->Items()->Items(i)->Name() + u'=' + editor->PopupMenu1->Items()->Items(i)->Caption();
    EXPECT_EQ(items, (QStringList{u"AddItem=Добавить"_s, u"DeleteItem=Удалить"_s, u"CopyItem=Создать копию"_s,
                                  u"ShowItem=Показать"_s}));
}

TEST_F(FrameEditor, LoneRootShowsOneNodeThatCannotExpand)
{
    TGUIFrame* root = Make(u"<F NAME=\"Lone\" CAPTION=\"Alone\" CLASS=\"Solo\"/>"_s);
    Run(root, [&] {
        ASSERT_EQ(editor->Tree->RootNodeCount(), 1);
        EXPECT_EQ(Text(Top()), u"Alone/Solo");
        EXPECT_FALSE(editor->Tree->model()->hasChildren(editor->Tree->IndexOf(Top(), 0)));
        // Expanding is forced although the view offers no button, to show that even then no child
        // appears.
        Expand(Top());
        EXPECT_TRUE(Top()->Children.empty());
    });
    EXPECT_EQ(Dialogs->Log, QStringList{u"ShowModal: Редактор форм"_s});
    EXPECT_EQ(editor->Frame.get(), root);
    EXPECT_EQ(root->ClassData->Data, root);
}

TEST_F(FrameEditor, NodesShowOwnedAndDetailFramesInOrderOnce)
{
    TGUIFrame* root = host.Make(u"Clients"_s); // a frame class row: its ClassData is the class's
    TGUIFrame* a = Make(u"<F NAME=\"A\" CAPTION=\"Alpha\" CLASS=\"Card\"/>"_s, root);
    Make(u"<F NAME=\"B\" CAPTION=\"Bravo\"/>"_s, root);
    Make(u"<F NAME=\"B\" CAPTION=\"Other\"/>"_s, a); // a second B keeps the first caption
    // These two have no owner frame; MASTER ties them to root. D2 is made before D1, so the order
    // expected below is that of creation, not of names.
    Make(u"<F NAME=\"D2\" CAPTION=\"Second\" MASTER=\"Clients\"/>"_s);
    Make(u"<F NAME=\"D1\" CAPTION=\"First\" MASTER=\"Clients\"/>"_s);
    ASSERT_EQ(root->DetailFrames.size(), 2u);

    Run(root, [&] {
        // The "D" node is there from the start, the owned frames come with the first
        // expansion all the same.
        EXPECT_EQ(Children(Top()), QStringList{u"/Detail формы"_s});
        Expand(Top());
        EXPECT_EQ(Children(Top()), (QStringList{u"/Detail формы"_s, u"Alpha/Card"_s, u"Bravo/"_s}));
        Expand(Top());
        EXPECT_EQ(Top()->Children.size(), 3u);

        TVirtualNode* details = Top()->Children[0].get();
        // The "D" node stands for no frame. It carries a small description of its own, without a
        // caption, whose Data points to the frame that has the details.
        EXPECT_EQ(static_cast<TXMLNode*>(details->Data)->Code(), u"<D CLASS=\"Detail формы\"/>");
        EXPECT_EQ(static_cast<TXMLNode*>(details->Data)->Data, root);
        Expand(details);
        Expand(details);
        EXPECT_EQ(Children(details), (QStringList{u"Second/"_s, u"First/"_s}));

        TVirtualNode* alpha = Top()->Children[1].get();
        // A frame's node leads to the frame in two steps: the node's Data is the description, and
        // the description's Data is the frame.
        EXPECT_EQ(alpha->Data, a->ClassData);
        EXPECT_EQ(a->ClassData->Data, a);
        Expand(alpha);
        EXPECT_EQ(Children(alpha), QStringList{u"Other/"_s});
        // Leaves cannot be expanded.
        EXPECT_FALSE(editor->Tree->model()->hasChildren(editor->Tree->IndexOf(Top()->Children[2].get(), 0)));

        std::map<QString, QString> forms;
        for (const auto& [name, caption] : *editor->FormsDictionary)
            forms[name] = caption;
        // Copied into a sorted map, so the dictionary's own order doesn't matter. Both B frames
        // share one entry, with Bravo as its caption.
        EXPECT_EQ(forms, (std::map<QString, QString>{{u"Clients"_s, u"Clients"_s},
                                                     {u"A"_s, u"Alpha"_s},
                                                     {u"B"_s, u"Bravo"_s},
                                                     {u"D1"_s, u"First"_s},
                                                     {u"D2"_s, u"Second"_s}}));
    });
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(FrameEditor, FocusedNodeIsEditedInTheInspector)
{
    TGUIFrame* root = Make(u"<F NAME=\"Root\" CAPTION=\"Top\"/>"_s);
    TGUIFrame* a = Make(u"<F NAME=\"A\" CAPTION=\"Alpha\" DATACLASS=\"5\"/>"_s, root);
    Run(root, [&] {
        Expand(Top());
        // Root has no detail frames here, so there is no "D" node and the first child is Alpha.
        editor->Tree->SetFocusedNode(Top()->Children[0].get());
        EXPECT_EQ(editor->Props->CurNode(), a->ClassData);
        QStringList captions;
        for (int32_t i = 0; i < editor->Props->PropCount(); ++i)
            captions << editor->Props->Row(i)->peEditor->GetName();
        // The description of A has just three attributes, yet six rows show: absent attributes get
        // a row too.
        EXPECT_EQ(captions, (QStringList{u"Название"_s, u"Тип"_s, u"Заголовок"_s, u"Мастер-форма"_s,
                                         u"Detail-поле"_s, u"Класс данных"_s}));

        const int32_t caption = PropsRow(u"Заголовок"_s);
        ASSERT_GE(caption, 0);
        editor->Props->SetRowValue(caption, u"Changed"_s);
        // The edit reaches the frame's live description at once, without Save.
        EXPECT_EQ(a->ClassData->GetAttr(u"CAPTION"_s), u"Changed");

        editor->Tree->SetFocusedNode(Top());
        EXPECT_EQ(editor->Props->CurNode(), root->ClassData);
    });
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(FrameEditor, DictionariesComeFromTheFormAndTheServer)
{
    auto classes = std::make_shared<TStringDictionary>();
    classes->Add(u"5"_s, u"Clients"_s);
    host.Server.Dictionaries[u"CLASSES"_s] = classes;
    TGUIFrame* root = Make(u"<F NAME=\"Root\" CAPTION=\"Top\"/>"_s);
    Run(root, [&] {
        std::shared_ptr<IXDictionary> forms, served;
        editor->Props->OnGetDictionary(editor->Props, nullptr, u"forms"_s, forms);
        // Asked for in lower case though the server holds it as CLASSES, so the lookup has to
        // bridge the case.
        editor->Props->OnGetDictionary(editor->Props, nullptr, u"classes"_s, served);
        EXPECT_EQ(forms.get(), static_cast<IXDictionary*>(editor->FormsDictionary.get()));
        EXPECT_EQ(forms->ValuebyKey(u"Root"_s), u"Top");
        EXPECT_EQ(served.get(), static_cast<IXDictionary*>(classes.get()));
    });
}

TEST_F(FrameEditor, SaveWritesTheFocusedFrameAndErrorsKeepTheFormOpen)
{
    TGUIFrame* root = host.Make(u"Clients"_s);
    Make(u"<F NAME=\"A\" CAPTION=\"Alpha\"/>"_s, root);
    Make(u"<F NAME=\"D1\" MASTER=\"Clients\"/>"_s);
    Run(root, [&] {
        editor->Savebtn->click(); // no focused node: nothing
        EXPECT_TRUE(host.Provider.Writes.empty());
        Expand(Top());
        // The root, its "D" node and Alpha. Alpha has no frame class of its own and the "D" node
        // is no frame, so all three saves end in the root's class, record 21.
        for (TVirtualNode* node : {Top(), Top()->Children[0].get(), Top()->Children[1].get()}) {
            editor->Tree->SetFocusedNode(node);
            editor->Savebtn->click();
        }
        ASSERT_EQ(host.Provider.Writes.size(), 3u);
        for (const auto& write : host.Provider.Writes)
            EXPECT_EQ(write.Key + u':' + QString::number(write.ID), u"FRAMECLASS:21");
        EXPECT_TRUE(host.Provider.Writes[0].Data.startsWith(u"<R ID=\"21\" NAME=\"Clients\""_s));
    });
    EXPECT_FALSE(editor->isVisible());

    // A frame without a frame class of its own up the chain cannot be saved: the error
    // reaches the application's handler and the form stays open until it is closed.
    auto orphanEditor = std::make_unique<TFrameEditor>();
    // Run and the helpers use the member, so the new editor is swapped in; the first one lives on
    // until the test ends.
    editor.swap(orphanEditor);
    TGUIFrame* orphan = Make(u"<F NAME=\"Orphan\"/>"_s);
    // Noted inside the loop, because afterwards the form is closed in either case.
    bool openAfterError = false;
    Run(orphan, [&] {
        editor->Tree->SetFocusedNode(Top());
        editor->Savebtn->click();
        openAfterError = editor->isVisible();
        editor->CloseBtn->click();
    });
    EXPECT_TRUE(openAfterError);
    EXPECT_EQ(Errors, QStringList{u"Невозможно сохранить фрейм. Не найден родитель с реальным FrameClass"_s});
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(FrameEditor, DesignCommandOpensTheEditorOnTheRootAndWaits)
{
    // The frames library's start installed the editor as the design command's hook.
    TGUIFrame* root = Make(u"<F NAME=\"Root\" CAPTION=\"Top\"/>"_s);
    TGUIFrame* inner = Make(u"<F NAME=\"Inner\"/>"_s, root);
    TPanelLoader loader(host.View.get());
    // The command is prepared for the inner frame, yet the editor has to open on the outermost
    // one.
    loader.PrepareComponent(nullptr, inner);
    TPopupMenu menu;
    loader.AddStardartCommands(&menu);
    TMenuItem* command = nullptr;
    for (int32_t i = 0; i < menu.Items()->Count(); ++i)
        if (menu.Items()->Items(i)->Caption() == u"Редактор форм")
            command = menu.Items()->Items(i);
    ASSERT_NE(command, nullptr);

    Dialogs->RunForms = true;
    TXFrame* shown = nullptr;
    // The command makes its own editor, so it is searched for among the top-level windows; the
    // fixture's editor is not visible and is passed over.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* open = dynamic_cast<TFrameEditor*>(window); open && open->isVisible()) {
                // Read before the click, since closing ends the modal run and the editor may be
                // gone after it.
                shown = open->NodeFrame(open->Tree->RootNode()->Children.at(0).get());
                open->CloseBtn->click();
            }
    });
    command->Click();

    // Holds only if Click returned after the timer had run, that is, if the command waited for the
    // editor to close.
    EXPECT_EQ(shown, root);
    EXPECT_EQ(Dialogs->Log, QStringList{u"ShowModal: Редактор форм"_s});
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

} // namespace
