// The XSD editor form run offscreen through its real modal loop: closing, restoring,
// required fields, the data-set exchange, the add/delete/copy/paste menu and the script.
#include "Libs/inspector/xsd_editor.h"

#include "Libs/inspector/xsd_schema_editor.h"
#include "Libs/services/script/script_objects.h"
#include "Libs/services/support/script_run.h"
#include "Libs/services/xml/xml_node.h"
#include "html/controls/notification/notify_window.h"
#include "platform/components/modal_result.h"
#include "platform/data/memory_data_set.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/forms/button.h"
#include "platform/menus/menus.h"
#include "platform/system/clipboard.h"
#include "support/nodescope_fixture.h"
#include "support/notify_windows.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace framework;
using namespace Qt::Literals::StringLiterals;
using inspector_test::Declaration;

namespace {

// A document with repeatable items, a single optional part, a required attribute, a
// field exchanged with the data set, and a global type and element reached through
// "type" and "ref".
const char* const kSchema =
    "<P:element name='doc'><P:complexType>"
    " <P:sequence>"
    "  <P:element name='item' minOccurs='0' maxOccurs='unbounded'>"
    "   <P:annotation><P:documentation>Item</P:documentation></P:annotation>"
    "   <P:complexType><P:sequence>"
    "    <P:element name='line' minOccurs='0' maxOccurs='unbounded'>"
    "     <P:annotation><P:documentation>Строка</P:documentation></P:annotation><P:complexType><P:sequence>"
    "      <P:element name='opt' minOccurs='0'/></P:sequence><P:attribute name='q' type='P:string'/></P:complexType>"
    "    </P:element>"
    "    <P:element name='note' minOccurs='0' maxOccurs='1'/>"
    "   </P:sequence><P:attribute name='v' type='P:string'/></P:complexType>"
    "  </P:element>"
    "  <P:element name='one' minOccurs='0' maxOccurs='1'>"
    "   <P:complexType><P:attribute name='u' type='P:string'/></P:complexType></P:element>"
    "  <P:element name='_CITY' type='P:string' minOccurs='0'/>"
    "  <P:element name='addr' type='TAddr' minOccurs='0'/>"
    "  <P:element ref='_ZIP' minOccurs='0'/>"
    " </P:sequence>"
    " <P:attribute name='title' type='P:string' nillable='false'/>"
    " <P:attribute name='_NAME' type='P:string'/>"
    "</P:complexType>"
    "<P:complexType name='TAddr'><P:choice>"
    "  <P:element name='_STREET' type='P:string'/><P:element name='_HOUSE' type='P:string'/>"
    "</P:choice></P:complexType>"
    "<P:element name='_ZIP' type='P:string'/>"
    "</P:element>";

// Each test gets its own editor, a schema parsed from kSchema and a dialog service that logs. A
// test hands its body to Run, which queues it and then enters the modal loop, so the body acts on
// the live form while Run is still on the stack. The editor works on raw pointers to schema and
// data, so neither may be replaced while the form is open.
class XSDEditorTest : public ::testing::Test
{
protected:
    XSDEditorTest()
    {
        // The service takes ownership of the dialogs, so the raw pointer is kept before the move:
        // tests script answers through Results and read what was shown from Log. RunForms is set
        // before the first form opens, as the queued bodies fire in the event loop that ShowModal
        // runs.
        auto dialogs = std::make_unique<TScriptedDialogs>();
        Dialogs = dialogs.get();
        Dialogs->RunForms = true;
        SetDialogService(std::move(dialogs));
        schema = Declaration(kSchema);
        editor = std::make_unique<TXSDEditor>();
    }
    ~XSDEditorTest() override
    {
        // The editor goes while the dialog service is still installed. Left to the members' own
        // destruction, it would go after the service had been taken away.
        editor.reset();
        SetDialogService(nullptr);
    }

    // Runs the editor on Code; During acts inside the modal loop and must close it.
    bool Run(const QString& Code, const std::function<void()>& During, TDataSet* DS = nullptr)
    {
        // The tree of an earlier run is destroyed here, so pointers into it end with the next Run.
        // The editor must have let go of its node by then, which OkKeepsEditsAndTheInspectorLetsGo
        // checks.
        data = inspector_test::Data(Code);
        // A zero timer started before the modal loop fires once that loop handles events, with the
        // form already open. The lambda holds its own copy of During, and the editor as context
        // drops the call if the editor is destroyed first.
        QTimer::singleShot(0, editor.get(), [this, During] {
            // An exception must not pass through Qt's event dispatch, so it becomes a test failure
            // here and the check below can still close the form; otherwise nothing would end the
            // modal loop.
            try {
                During();
            } catch (const std::exception& E) {
                ADD_FAILURE() << E.what();
            }
            // A test whose close was vetoed ends the run here.
            if (editor->isVisible())
                editor->SetModalResult(mrCancel);
        });
        return editor->Run(schema.get(), data.get(), DS);
    }
    TXSDSchemaEditor* Current() const { return dynamic_cast<TXSDSchemaEditor*>(editor->XP->Editor()); }
    // Makes the row whose caption is Caption current.
    void Select(const QString& Caption)
    {
        // The first match wins, so with two items "Item" means the earlier one. Captions are what
        // GetName returns: the documentation text where a declaration has one ("Item" for item),
        // otherwise its name ("title").
        for (int32_t i = 0; i < editor->XP->PropCount(); ++i)
            if (editor->XP->Row(i)->peEditor->GetName() == Caption) {
                ASSERT_TRUE(editor->XP->MoveCurrent(i));
                return;
            }
        QStringList rows;
        for (int32_t i = 0; i < editor->XP->PropCount(); ++i)
            rows << editor->XP->Row(i)->peEditor->GetName();
        FAIL() << "no row " << Caption.toStdString() << " among " << rows.join(u'|').toStdString();
    }
    // One string for each entry, with " (off)" after the disabled ones, so a single list
    // comparison covers order, captions and enabled state.
    QStringList Items(TMenuItem* Menu) const
    {
        QStringList list;
        for (int32_t i = 0; i < Menu->Count(); ++i)
            list << Menu->Items(i)->Caption() + (Menu->Items(i)->isEnabled() ? u""_s : u" (off)"_s);
        return list;
    }

    TScriptedDialogs* Dialogs = nullptr;
    std::unique_ptr<TXMLNode> schema;
    std::unique_ptr<TXMLNode> data;
    std::unique_ptr<TXSDEditor> editor;
};

TEST_F(XSDEditorTest, FormLayoutAndButtons)
{
    EXPECT_EQ(editor->Caption(), u"XSDEditor"_s);
    EXPECT_EQ(editor->size(), QSize(592, 362));
    EXPECT_EQ(editor->Button1->BoundsRect(), (TRect{34, 5, 110, 32}));
    EXPECT_EQ(editor->Button2->BoundsRect(), (TRect{118, 5, 194, 32}));
    EXPECT_EQ(editor->Button1->Caption(), u"OK"_s);
    EXPECT_EQ(editor->Button2->Caption(), u"Отмена"_s);
    EXPECT_EQ(editor->Panel2->Width(), 213);
    EXPECT_EQ(editor->Panel1->Height(), 38);
    EXPECT_FALSE(editor->AddPanel->isVisible());
    EXPECT_EQ(editor->XP->SelectionColor(), TColor(0xF0CAA6));
    EXPECT_EQ(editor->XP->BorderStyle(), bsNone);
    auto captioned = TXSDEditor::CreateWithCaption(nullptr, u"Запись"_s);
    EXPECT_EQ(captioned->Caption(), u"Запись"_s);
    EXPECT_EQ(TXSDEditor::CreateWithCaption(nullptr, QString())->Caption(), u"XSDEditor"_s);

    // Shown, the client area keeps its size whatever the window's frame, and the
    // buttons their places in it.
    editor->show();
    QApplication::processEvents();
    EXPECT_EQ(editor->size(), QSize(592, 362));
    // The panels hang on the client edges: 362 - 38 = 324 puts Panel1 at the bottom, and 592 - 213
    // = 379 puts Panel2 at its right end.
    EXPECT_EQ(editor->Panel1->BoundsRect(), (TRect{0, 324, 592, 362}));
    EXPECT_EQ(editor->Panel2->BoundsRect(), (TRect{379, 0, 592, 38}));
    EXPECT_EQ(editor->Button2->BoundsRect(), (TRect{118, 5, 194, 32}));
}

TEST_F(XSDEditorTest, OkKeepsEditsAndTheInspectorLetsGo)
{
    const bool ok = Run(u"<doc title='t'/>"_s, [this] {
        Select(u"title"_s);
        editor->XP->SetRowValue(editor->XP->Current(), u"changed"_s);
        editor->Button1->Click();
    });
    EXPECT_TRUE(ok);
    // After the run the inspector holds no node and no rows, so the caller may free the tree at
    // once.
    EXPECT_EQ(editor->XP->CurNode(), nullptr);
    EXPECT_EQ(editor->XP->PropCount(), 0);
    EXPECT_EQ(data->GetAttr(u"title"_s), u"changed"_s);
}

TEST_F(XSDEditorTest, CancelAfterAddsDeletesAndEditsRestoresTheBackup)
{
    const QString code = u"<doc title=\"t\"><item v=\"1\"/><item v=\"2\"/></doc>"_s;
    // Parsing and printing the text again gives the serializer's own form, so the later comparison
    // does not depend on how the literal is laid out.
    const QString backup = inspector_test::Data(code)->Code();
    const bool ok = Run(code, [this] {
        Select(u"title"_s);
        editor->XP->SetRowValue(editor->XP->Current(), u"other"_s);
        Select(u"Item"_s);
        // The popup handler fills the two add menus for the current row, so it has to run before
        // Items(0) is taken from them.
        editor->PopupMenu1Popup();
        editor->AA1Click(editor->AddShort->Items(0));
        editor->AA1Click(editor->AddFull->Items(0));
        EXPECT_EQ(data->Code().count(u"<line"_s), 2);
        // The adds may have moved the current row, so Item is selected again. Deleting the first
        // item takes its two new lines with it and leaves the item with v="2".
        Select(u"Item"_s);
        editor->DelItemClick();
        EXPECT_EQ(data->Code().count(u"<item"_s), 1);
        editor->Button2->Click();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(data->Code(), backup);
    EXPECT_EQ(editor->XP->CurNode(), nullptr);
}

TEST_F(XSDEditorTest, RequiredFieldsKeepTheFormOpen)
{
    // The empty required attribute names itself; only the first failure is shown.
    Run(u"<doc/>"_s, [this] {
        // title is declared nillable='false' and the empty doc does not carry it, so OK is
        // refused. The body ends with the form still open, and Run then cancels it.
        editor->Button1->Click();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->ModalResult(), mrNone);
        QWidget* focus = editor->focusWidget();
        EXPECT_TRUE(focus == editor->XP || editor->XP->isAncestorOf(focus));
    });
    EXPECT_EQ(Dialogs->Log, (QStringList{u"ShowModal: XSDEditor"_s, u"Information: Пожалуйста заполните необходимые поля"_s}));

    // Read-only in the inspector, the field passes.
    Dialogs->Log.clear();
    // BeforeRun is called on the way into Run, so the property is read-only by the time OK checks
    // the fields. title is still empty, yet the log now holds the form alone.
    editor->BeforeRun = [this](QObject*) { editor->XP->SetPropsReadonly(u"title"_s, true); };
    EXPECT_TRUE(Run(u"<doc/>"_s, [this] { editor->Button1->Click(); }));
    EXPECT_EQ(Dialogs->Log, QStringList{u"ShowModal: XSDEditor"_s});
    editor->XP->SetPropsReadonly(u"title"_s, false);
}

TEST_F(XSDEditorTest, TheElementMessageCarriesItsDocumentation)
{
    // Both elements are empty and required, code by required='true' and x by nillable='false'. One
    // message comes, for code, the first declared, with its documentation in brackets; title in
    // the test above has none and gets the bare text.
    schema = Declaration("<P:element name='doc'><P:complexType><P:sequence>"
                         "<P:element name='code' type='P:string' required='true'>"
                         "<P:annotation><P:documentation>Код</P:documentation></P:annotation></P:element>"
                         "<P:element name='x' type='P:string' nillable='false'/>"
                         "</P:sequence></P:complexType></P:element>");
    Run(u"<doc/>"_s, [this] { editor->Button1->Click(); });
    EXPECT_EQ(Dialogs->Log.mid(1), QStringList{u"Information: Пожалуйста заполните необходимые поля (Код)"_s});
}

TEST_F(XSDEditorTest, BeforePostAndRejectedValuesKeepTheFormOpen)
{
    int posts = 0;
    editor->BeforePost = [&](QObject* Sender) {
        EXPECT_EQ(Sender, editor.get());
        if (++posts == 1)
            throw Exception(u"Не сохранено"_s);
    };
    const bool ok = Run(u"<doc title='t'/>"_s, [this] {
        editor->Button1->Click();
        EXPECT_TRUE(editor->isVisible());
        // The exception's text ends up in a notification window instead of leaving the click
        // handler. Exactly one is expected, and the test deletes it before the second click.
        const std::vector<THtNotifyWindow*> windows = ShownNotifyWindows();
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows.front()->size(), QSize(600, 150));
        EXPECT_EQ(windows.front()->HTML, u"Не сохранено"_s);
        EXPECT_EQ(windows.front()->ShowTime, 2000);
        delete windows.front();
        editor->Button1->Click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(posts, 2);

    // A value the row refuses (an integer row given text) keeps the form open.
    schema = Declaration("<P:element name='doc'><P:complexType><P:attribute name='n' type='P:integer'/>"
                         "</P:complexType></P:element>");
    EXPECT_FALSE(Run(u"<doc/>"_s, [this] {
        // The text is put in the in-place editor and marked as modified but not committed, so it
        // is OK that has to pass it to the row. The integer row refuses abc, the form stays open
        // and Run's forced cancel gives false.
        editor->XP->InplaceEdit()->SetText(u"abc"_s);
        editor->XP->InplaceEdit()->SetModified(true);
        editor->Button1->Click();
        EXPECT_TRUE(editor->isVisible());
    }));
}

TEST_F(XSDEditorTest, DataSetExchangeBothWays)
{
    TMemoryDataSet ds;
    // A field matches the declaration whose name is an underscore plus the field name, whatever
    // the case: street feeds _STREET.
    for (const char* name : {"NAME", "CITY", "street", "ZIP"})
        ds.AddFieldDef(QString::fromLatin1(name));
    ds.Open();
    ds.AppendRecord({u"Анна"_s, u"Омск"_s, u"Ленина"_s, u"644000"_s});
    QString shown;
    // Browse state: into the node, never back (the data set would refuse the write).
    EXPECT_TRUE(Run(u"<doc title='t'/>"_s, [&] {
        shown = data->Code();
        editor->Button1->Click();
    }, &ds));
    EXPECT_TRUE(shown.contains(u"_NAME=\"Анна\""_s));
    EXPECT_TRUE(shown.contains(u"<_CITY>Омск</_CITY>"_s));
    EXPECT_TRUE(shown.contains(u"<addr><_STREET>Ленина</_STREET></addr>"_s)); // a user type, a choice
    EXPECT_TRUE(shown.contains(u"<_ZIP>644000</_ZIP>"_s));                   // through a ref
    EXPECT_FALSE(shown.contains(u"_HOUSE"_s));                              // the choice took its first

    // Edit state: the node's values go back into the record.
    ds.Edit();
    Run(u"<doc title='t'/>"_s, [this] {
        // The run has already filled the node from the record, which is where the _CITY element
        // comes from. These changes stand for the user's edits, and OK carries them back.
        data->SetAttr(u"_NAME"_s, u"Борис"_s);
        data->NodebyName(u"_CITY"_s, false, QString(), false)->SetValue(u"Тара"_s);
        editor->Button1->Click();
    }, &ds);
    EXPECT_EQ(ds.FieldByName(u"name"_s).AsString(), u"Борис"_s);
    EXPECT_EQ(ds.FieldByName(u"CITY"_s).AsString(), u"Тара"_s);
}

TEST_F(XSDEditorTest, MenusOfferAddsInBothFormsAndDeleteByMaxOccurs)
{
    Run(u"<doc title='t'><item><note/></item></doc>"_s, [this] {
        Select(u"Item"_s);
        editor->PopupMenu1Popup();
        EXPECT_TRUE(editor->DelItem->isEnabled()); // unbounded
        // "note" occurs as often as it may: listed, but disabled.
        const QStringList expected{u"Строка"_s, u"note (off)"_s};
        // Both menus list the same declarations and differ in what a click builds. note is off
        // because its maxOccurs is 1 and one note is there; line is unbounded and stays on.
        EXPECT_EQ(Items(editor->AddShort), expected);
        EXPECT_EQ(Items(editor->AddFull), expected);
        EXPECT_TRUE(editor->AddShort->isVisible());

        // Short leaves the optional child out, full adds it; both before "note" and shown.
        editor->AA1Click(editor->AddShort->Items(0));
        editor->AA1Click(editor->AddFull->Items(0));
        // The first click gave the bare line, the second the one with opt; the optional attribute
        // q is written in neither. Both stand before note because the schema's sequence declares
        // line first, and the second add goes after the first.
        EXPECT_EQ(data->NodebyName(u"item"_s, false, QString(), false)->Code(),
                  u"<item><line/><line><opt/></line><note/></item>"_s);
        QStringList rows;
        for (int32_t i = 0; i < editor->XP->PropCount(); ++i)
            rows << editor->XP->Row(i)->peEditor->GetName();
        EXPECT_EQ(rows.count(u"Строка"_s), 2);

        // A row with maxOccurs "1" cannot be deleted; an attribute row offers nothing to add.
        Select(u"note"_s);
        editor->PopupMenu1Popup();
        EXPECT_FALSE(editor->DelItem->isEnabled());
        Select(u"title"_s);
        editor->PopupMenu1Popup();
        EXPECT_FALSE(editor->AddShort->isVisible());
        EXPECT_FALSE(editor->AddFull->isVisible());
        EXPECT_FALSE(editor->DelItem->isEnabled());
        editor->Button2->Click();
    });
}

TEST_F(XSDEditorTest, DeleteRemovesTheRowsElementButNeverTheEditedNode)
{
    Run(u"<doc title='t'><item v='1'/><item v='2'/></doc>"_s, [this] {
        Select(u"Item"_s);
        editor->DelItemClick();
        EXPECT_EQ(data->Count(), 1);
        EXPECT_EQ(data->GetNodebyIndex(0)->GetAttr(u"v"_s), u"2"_s);
        EXPECT_EQ(editor->XP->CurNode(), data.get());
        editor->Button1->Click();
    });
    EXPECT_EQ(data->Code().count(u"<item"_s), 1);
    EXPECT_EQ(data->GetNodebyIndex(0)->GetAttr(u"v"_s), u"2"_s);

    // An odd schema gives the row of the edited node itself a maxOccurs: the node stays.
    schema = Declaration("<P:element name='doc'><P:complexType><P:complexType name='Doc' maxOccurs='5'>"
                         "<P:attribute name='a' type='P:string'/></P:complexType></P:complexType></P:element>");
    auto holder = inspector_test::Data(u"<root><doc a='1'/></root>"_s);
    TXMLNode* inner = holder->GetNodebyIndex(0);
    // The fixture's Run edits the top node of its own tree, so the same queueing is done by hand
    // for an inner node, whose removal would show in holder's count. There is no forced cancel
    // here: the body has to close the form itself.
    QTimer::singleShot(0, editor.get(), [this, inner] {
        Select(u"Doc"_s);
        editor->PopupMenu1Popup();
        EXPECT_TRUE(editor->DelItem->isEnabled());
        editor->DelItemClick();
        EXPECT_EQ(editor->XP->CurNode(), inner);
        editor->Button1->Click();
    });
    EXPECT_TRUE(editor->Run(schema.get(), inner, nullptr));
    EXPECT_EQ(holder->Count(), 1);
}

TEST_F(XSDEditorTest, CopyAndPaste)
{
    Run(u"<doc title='t'><item v='1'/></doc>"_s, [this] {
        editor->CopyItemClick();
        EXPECT_EQ(ClipboardText(), data->FormattedCode(u" "_s));

        // Text that is no XML raises before the question; No changes nothing.
        SetClipboardText(u"no xml here"_s);
        EXPECT_ANY_THROW(editor->PasteItemClick());
        SetClipboardText(u"<doc title=\"p\"><item v=\"9\"/><item v=\"8\"/></doc>"_s);
        // The answers are used up in order: the first paste meets No, the second Yes. They are set
        // after the failing paste, which asks nothing.
        Dialogs->Results = {mrNo, mrYes};
        editor->PasteItemClick();
        EXPECT_EQ(data->GetAttr(u"title"_s), u"t"_s);
        EXPECT_EQ(Dialogs->Log.last(), u"Confirmation: Вставить поля из буфера?"_s);
        // Yes: the content is replaced and the rows are made anew from it.
        editor->PasteItemClick();
        EXPECT_EQ(data->GetAttr(u"title"_s), u"p"_s);
        EXPECT_EQ(data->Count(), 2);
        editor->XP->repaint();
        Select(u"title"_s);
        EXPECT_EQ(editor->XP->DisplayRowValue(editor->XP->Current()), u"p"_s);
        editor->Button1->Click();
    });
    EXPECT_EQ(Dialogs->Log.count(u"Confirmation: Вставить поля из буфера?"_s), 2);
}

TEST_F(XSDEditorTest, HeightFollowsTheRowsAndActivationSkipsGroups)
{
    QString elements;
    for (int i = 0; i < 12; ++i)
        elements += QStringLiteral("<P:element name='e%1' type='P:string'/>").arg(i);
    const QByteArray text = ("<P:element name='doc'><P:complexType><P:sequence>" + elements +
                             "</P:sequence></P:complexType></P:element>")
                                .toUtf8();
    schema = Declaration(text.constData());
    // 100 is less than twelve rows need, so the form has to grow on opening, to 12 * 19 + 80 =
    // 308. The body reads the height while the form is open.
    editor->SetHeight(100);
    int32_t rowHeight = 0;
    int32_t shownHeight = 0;
    Run(u"<doc/>"_s, [&] {
        rowHeight = editor->XP->RowHeight();
        shownHeight = editor->Height();
        editor->Button1->Click();
    });
    EXPECT_EQ(rowHeight, 19);
    EXPECT_EQ(shownHeight, 12 * rowHeight + 80);
    editor->SetHeight(1000);
    Run(u"<doc/>"_s, [&] {
        shownHeight = editor->Height();
        editor->Button1->Click();
    });
    EXPECT_EQ(shownHeight, 1000); // never made smaller

    // With no current row, activation picks the first row that is no group caption.
    schema = Declaration("<P:element name='doc'><P:complexType>"
                         "<P:attribute name='.'><P:annotation><P:documentation>Группа</P:documentation>"
                         "</P:annotation></P:attribute><P:attribute name='a' type='P:string'/>"
                         "</P:complexType></P:element>");
    Run(u"<doc/>"_s, [this] {
        // Dropping the node and setting it again rebuilds the rows with none current, which -1
        // stands for. Row 0 is the caption made by the attribute named ".", so activation goes on
        // to row 1, the attribute a.
        editor->XP->SetCurNode(nullptr);
        editor->XP->SetCurNode(data.get());
        ASSERT_TRUE(editor->XP->IsGroup(0));
        EXPECT_EQ(editor->XP->Current(), -1);
        editor->FormActivate();
        EXPECT_EQ(editor->XP->Current(), 1);
        editor->Button2->Click();
    });
}

TEST_F(XSDEditorTest, BadSchemasAndSelfReferences)
{
    EXPECT_ANY_THROW(editor->Run2(u"not a schema"_s, nullptr));
    // Without a node the editor runs on a template instance of its own.
    QTimer::singleShot(0, editor.get(), [this] {
        EXPECT_NE(editor->XP->CurNode(), nullptr);
        editor->Button2->Click();
    });
    EXPECT_FALSE(editor->Run2(u"<xsd:element name=\"r\"><xsd:complexType><xsd:attribute name=\"a\" type=\"xsd:string\"/>"
                              "</xsd:complexType></xsd:element>"_s,
                              nullptr));
    EXPECT_EQ(editor->Schema, nullptr);

    // A type that refers to itself ends at the depth limit, both ways.
    schema = Declaration("<P:element name='doc' type='T'><P:complexType name='T'><P:sequence>"
                         "<P:element name='_A' type='P:string' nillable='false'/>"
                         "<P:element name='sub' type='T' minOccurs='0'/></P:sequence></P:complexType></P:element>");
    TMemoryDataSet ds;
    ds.AddFieldDef(u"A"_s);
    ds.Open();
    ds.AppendRecord({u"x"_s});
    auto node = inspector_test::Data(u"<doc/>"_s);
    // The two recursive calls below are made without Run, so the schema in which types are looked
    // up is set by hand, and cleared again after them.
    editor->Schema = schema.get();
    editor->DataSetExchange(ds, *node, *schema->GetNodebyIndex(0), 1, true);
    // Each nesting takes two levels (the sequence and the type): five of ten.
    EXPECT_EQ(node->Code().count(u"<_A>x</_A>"_s), 5);
    // The check walks the same self-referring type and has to end as well. It passes because the
    // _A elements, which must not be empty, were just filled.
    EXPECT_TRUE(editor->CheckRequired(*node, *schema, 0));
    editor->Schema = nullptr;

    // A declaration naming a missing type adds nothing.
    auto decl = Declaration("<P:element name='z' type='Missing'/>");
    std::vector<TAddableDeclaration> list;
    editor->AddableDeclarations(*decl, *node, list);
    EXPECT_TRUE(list.empty());
}

TEST_F(XSDEditorTest, ScriptCreatesAndRunsTheEditor)
{
    data = inspector_test::Data(u"<doc title='t'/>"_s);
    auto parser = Compiled(u"e := txsdeditor.create('Карточка'); x := e.run(s, d);"_s);
    // The script gets borrowed references; the fixture's unique pointers go on owning both nodes.
    parser->SetVariable(u"s"_s, TScriptValue(parser->Objects.Borrow(schema.get())));
    parser->SetVariable(u"d"_s, TScriptValue(parser->Objects.Borrow(data.get())));
    // The script creates its own form, so there is no pointer to it beforehand and the callback
    // finds it among the top-level widgets. The fixture's editor is a TXSDEditor too, but it is
    // not shown in this test, and the isVisible check passes over it.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = dynamic_cast<TXSDEditor*>(widget); found && found->isVisible()) {
                EXPECT_EQ(found->Caption(), u"Карточка"_s);
                found->Button1->Click();
            }
    });
    parser->Run();
    EXPECT_EQ(Var(*parser, u"x"_s), TScriptValue(true));
    auto* made = dynamic_cast<TXSDEditor*>(parser->ObjectOf(Var(*parser, u"e"_s)));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->XP->CurNode(), nullptr);
}

} // namespace
