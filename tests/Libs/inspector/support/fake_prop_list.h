#pragma once

#include "Libs/inspector/inplace_edit.h"
#include "Libs/inspector/list_button.h"
#include "Libs/inspector/popup_lists.h"
#include "Libs/inspector/prop_list_control.h"
#include "row_fixtures.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>
#include <memory>

// A grid as the in-place editor sees it: one current row of a test schema over a test
// node, the grid's side of loading and storing done as the inspector does it, and a log
// of what the editor passed on ("KeyDown 16777235", "Press 97", "DblClick", "Cycle",
// "Apply a", "Refused <message>", "Reload", "Button", "Change a").
namespace inspector_test {

class TFakePropList : public QWidget, public framework::IPropListControl
{
public:
    TFakePropList()
    {
        setGeometry(100, 100, 400, 300);
        Edit = std::make_unique<framework::TZInplaceEdit>(this);
    }
    ~TFakePropList() override
    {
        Edit.reset();
        Row.reset();
    }

    // Makes the declaration Name of the schema body the current row over the data, edited
    // as Type, and places the editor over the value cell.
    void Load(const QString& SchemaBody, const QString& DataCode, const QString& Name, framework::TZPropType Type)
    {
        Row.reset();
        SchemaDoc = Schema(QStringLiteral("xsd:"), SchemaBody);
        DataDoc = Data(DataCode);
        Row = framework::TXSDSchemaEditor::Create(DataDoc.get(), nullptr, this, Decl(*SchemaDoc, Name));
        PropType = Type;
        Edit->Move(Cell);
        UpdateEditor(true);
    }
    // The data node's attribute Name.
    QString Stored(const QString& Name) const { return DataDoc->GetAttr(Name); }

    QLineEdit* Line() const { return Edit->LineEdit(); }
    framework::TZListButton* Button() const { return Edit->ListButton(); }
    framework::TZPopupList* List() const { return Button()->ActiveList(); }
    framework::TZCheckList* Checks() const { return Button()->CheckList(); }

    // Shows the grid as the active window with the focus, which the editor takes once
    // it is placed.
    void ShowActive()
    {
        show();
        QApplication::setActiveWindow(this);
        setFocus();
        Edit->SetFocus();
    }

    std::unique_ptr<TXMLNode> SchemaDoc;
    std::unique_ptr<TXMLNode> DataDoc;
    std::unique_ptr<framework::TXSDSchemaEditor> Row;
    framework::TZPropType PropType = framework::ptSimple;
    TRect Cell = Bounds(85, 40, 200, 20);
    bool GridReadOnly = false;
    bool Handler = false;
    QStringList Log;
    std::unique_ptr<framework::TZInplaceEdit> Edit;

    // The rows' side.
    QString TrueText() const override { return QStringLiteral("true"); }
    QString FalseText() const override { return QStringLiteral("false"); }
    bool CheckPattern() const override { return true; }
    bool ReadOnly() const override { return GridReadOnly; }
    TXMLNode* Filter() const override { return nullptr; }
    TXMLNode* CurNode() const override { return DataDoc.get(); }
    void SetHasGroup() override {}
    bool HasDictionaryHandler() const override { return Handler; }
    std::shared_ptr<framework::IXDictionary> RequestDictionary(framework::TXSDSchemaEditor&, const QString& Name) override
    {
        return Name == u"dict" ? Dictionary : nullptr;
    }
    void InsertRow(std::unique_ptr<framework::TXMLPropEditor>, void*) override {}
    std::shared_ptr<framework::IXDictionary> Dictionary;

    // The editor's side.
    QWidget* ControlWidget() override { return this; }
    framework::TXMLPropEditor* Editor() override { return Row.get(); }
    framework::TZPropType CurrentPropType() override { return Row ? PropType : framework::ptSimple; }
    bool ApplyEdit(bool Reload) override
    {
        if (!Row || !Edit->Modified())
            return true;
        const QString text = Edit->Text();
        try {
            Row->SetValue(text);
        } catch (const Exception& e) {
            Log << QStringLiteral("Refused ") + e.Message();
            return false;
        }
        Log << QStringLiteral("Apply ") + text;
        Edit->SetModified(false);
        if (Reload)
            UpdateEditor(false);
        return true;
    }
    void CycleValue() override
    {
        Log << QStringLiteral("Cycle");
        Row->Edit();
        UpdateEditor(false);
    }
    void UpdateEditor(bool) override
    {
        if (!Row)
            return;
        Log << QStringLiteral("Reload");
        const framework::TPropertyAttributes attributes = Row->GetAttributes();
        Edit->SetMaxLength(Row->GetEditLimit());
        Edit->SetReadOnly(attributes.Contains(framework::paReadOnly));
        Edit->FAutoUpdate = attributes.Contains(framework::paAutoUpdate);
        const QString value = Row->GetValue();
        Edit->SetText(PropType == framework::ptCheck  ? QString()
                      : PropType == framework::ptDate ? value.left(10)
                                                      : value);
        Edit->AutoCompleteText.clear();
        Edit->AutoCompleteFull.clear();
        Edit->AllowedChars = Row->GetAllowedChars();
        Edit->SetModified(false);
    }
    void ControlKeyDown(int Key, Qt::KeyboardModifiers) override { Log << QStringLiteral("KeyDown %1").arg(Key); }
    void ControlKeyUp(int, Qt::KeyboardModifiers) override {}
    void ControlKeyPress(QChar& Key) override { Log << QStringLiteral("Press %1").arg(Key.unicode()); }
    void ControlDblClick() override { Log << QStringLiteral("DblClick"); }
    void EditorChange(framework::TZInplaceEdit& E) override { Log << QStringLiteral("Change ") + E.Text(); }
    void ButtonPressed() override { Log << QStringLiteral("Button"); }
    QFont ControlFont() override { return font(); }
    TColor ControlColor() override { return clWindow; }
};

} // namespace inspector_test
