#pragma once

#include "html/markup/xml/object_to_xml.h"
#include "platform/components/component.h"
#include "platform/controls/hint_window.h"
#include "platform/forms/form.h"
#include "platform/lists/object_base.h"
#include "platform/runtime/date_time.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TWinControl;
class TXMLNode;

namespace framework {

class TScriptValue;

// A modal dialog built at run time from an XML description, whose values come back as
// attributes of that description.
//
// Each element makes one control of the registered class "T" + its name ("edit" is a
// TEdit, names ignore case); its attributes are published properties set from text
// (SetFormProperty), except:
// - "label": a TLabel above the control, named after the element's "name" + "Label",
//   whose caption also becomes the control's hint (messages name the control by it);
// - "itemindex": a combo box's chosen item;
// - "text": for memos, list boxes, combo boxes and check list boxes, their lines or items
//   (besides the property);
// - "name": besides the property, edits and memos are emptied again;
// - "required" "1": the control must not be left empty on OK;
// - "datatype" "integer" or "float": an edit takes only digits (and "." or ",");
// - "dialogstyle" "1" on the root: a standard dialog with "OK" and "Отмена" buttons.
// Child elements become child controls, placed one below the other from the left edge.
//
// The object owns the form it builds (and, when it parsed it, the description). A root
// that is no form belongs to the owner given; it outlives the object, without its key
// filters and references to the description.
class TXMLForm : public TObjectBase
{
public:
    // Builds the form from the element AForm (kept, not owned). AOwner, when given, owns
    // a root that is no form, and the form is centred on its window. What a failure
    // leaves half built is freed before the error goes on.
    TXMLForm(TXMLNode* AForm, TWinControl* AOwner);
    ~TXMLForm() override;
    TXMLForm(const TXMLForm&) = delete;
    TXMLForm& operator=(const TXMLForm&) = delete;

    // Parses Xml into a description the object owns, then builds it. Text that is no XML
    // raises the parser's error.
    static std::unique_ptr<TXMLForm> CreateStr(const QString& Xml, TWinControl* AOwner);

    // Makes the control of XN with its attributes and children: owned by Owner and placed
    // on Parent (when given). An element whose class is not registered raises
    // "Класс <name> не найден"; a property that does not take its value raises
    // "<class>.<attribute>: <message>".
    TComponent* CreateXMLNode(TXMLNode* XN, TComponent* Owner, TWinControl* Parent);
    // Runs the form modally through the dialog service; on OK every named control writes
    // its value into the description as the attribute of its name: edits, memos and
    // masked edits their text, date pickers "dd.mm.yyyy", check boxes "1" or "0", list,
    // check list and combo boxes the chosen index (-1 for none). The modal result;
    // mrCancel without a form.
    int32_t ShowModal();
    // The form's close query: on OK, the first required control left empty (an edit or
    // memo blank after trimming, a combo box without choice) shows "Пожалуйста заполните
    // поле <hint>" in the hint window at its right edge, takes the focus and keeps the
    // form open; otherwise fOnCloseQuery decides, when set.
    void FormCloseQuery(TObjectBase* Sender, bool& CanClose);
    // The key filter of the edits with a "datatype": hides the hint window, then refuses
    // a printable character that the type does not take, with a beep and a hint.
    // Control characters (Enter, Escape, Backspace, Ctrl+C, Ctrl+V, ...) always pass.
    void EditKeyPress(TObjectBase* Sender, QChar& Key);
    // The object's fields as one element (the framework's object-to-XML writer).
    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;

    int32_t MaxRight = 0;     // right-most edge of the controls made so far
    int32_t MaxBottom = 0;    // lowest edge of the controls made so far
    int32_t LastBottom = 10;  // bottom edge of the last control made
    bool FreeXML = false;     // the description goes with the object
    TCloseQueryEvent fOnCloseQuery;
    THintWindow* HintWindow = nullptr; // on the form; validation messages
    TForm* Form = nullptr;             // the form built from the root element
    TXMLNode* XMLForm = nullptr;       // the description; after OK also the values

    static const THtPropertyTable<TXMLForm>& PropertyTable();

private:
    TXMLForm(std::unique_ptr<TXMLNode> Description, TXMLNode* Root, TWinControl* AOwner);
    void Build(TWinControl* AOwner);
    void ShowHint(TWinControl* Control, const QString& Text);

    std::unique_ptr<TXMLNode> fOwnedXML;
    std::unique_ptr<TComponent> fRoot; // the root control, when nobody else owns it
    std::vector<TComponentRef<TComponent>> fMade; // every component made, in order
};

// The date-range dialog: two date pickers labelled "C" and " по ", both at today (or at
// From and To when those are not 0). On OK "dd.mm.yyyy;dd.mm.yyyy", otherwise "".
QString InputDateRange(const QString& Caption, TDateTime From, TDateTime To);

// Sets the published property PropName of Target (a control) from Value: a Boolean as 1
// or 0, anything else as its text; "Font.Size" names a part of an object property. A
// property Target does not have is ignored; a value that does not convert raises
// EConvertError. Result is cleared first and ends as 0.
void SetFormProperty(TObjectBase* Target, const QString& PropName, const TScriptValue& Value, TScriptValue& Result);

} // namespace framework
