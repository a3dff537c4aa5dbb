/*
 * Turns an XML description into a live form, runs it modally and writes the entered values back as
 * attributes of the root element. Both constructors end in Build, which calls CreateXMLNode on the
 * root; that method recurses through the elements and enters each control it makes in fMade.
 * ShowModal, FormCloseQuery and the destructor later walk that list, and a control's Tag leads
 * back to its element for rules such as required and datatype. The description must therefore stay
 * alive as long as the TXMLForm does. InputDateRange runs the whole cycle for two dates.
 */
#include "Libs/gui/xml_form.h"

#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_value.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_object_writer.h"
#include "Libs/services/xml/xml_text.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/editors/check_list_box.h"
#include "platform/editors/combo_box.h"
#include "platform/editors/date_time_picker.h"
#include "platform/editors/edit.h"
#include "platform/editors/memo.h"
#include "platform/forms/button.h"
#include "platform/forms/control_classes.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text_compare.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/label.h"
#include "platform/widgets/list_box.h"

#include <QRegularExpression>
#include <QWidget>
#include <algorithm>

namespace framework {

namespace {

// The element a control was made from: its Tag.
TXMLNode* ElementOf(const TComponent* Component)
{
    return Component ? reinterpret_cast<TXMLNode*>(Component->Tag()) : nullptr;
}

// One trailing line break adds no item, but blank lines before it are kept: "a\n\n" gives "a" and
// an empty line, and empty text gives no lines.
QStringList Lines(const QString& Text)
{
    QStringList lines = Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The value a named control writes back into the description; nothing for a control
// that has none (labels, buttons, panels).
std::optional<QString> ValueOf(TWinControl* Control)
{
    if (auto* edit = dynamic_cast<TEdit*>(Control))
        return edit->Text();
    if (auto* memo = dynamic_cast<TMemo*>(Control))
        return memo->Text();
    if (auto* picker = dynamic_cast<TDateTimePicker*>(Control))
        return FormatDateTime(QStringLiteral("dd.mm.yyyy"), picker->Date());
    if (auto* check = dynamic_cast<TCheckBox*>(Control))
        return QString::fromLatin1(check->Checked() ? "1" : "0");
    if (auto* list = dynamic_cast<TListBox*>(Control))
        return QString::number(list->ItemIndex());
    if (auto* checkList = dynamic_cast<TCheckListBox*>(Control))
        return QString::number(checkList->ItemIndex());
    if (auto* combo = dynamic_cast<TComboBox*>(Control))
        return QString::number(combo->ItemIndex());
    return std::nullopt;
}

} // namespace

TXMLForm::TXMLForm(TXMLNode* AForm, TWinControl* AOwner) : XMLForm(AForm)
{
    Build(AOwner);
}

TXMLForm::~TXMLForm()
{
    // The form (with its hint window) before the description its controls refer to.
    fRoot.reset();
    // What lives on with another owner forgets this object and the description.
    for (const TComponentRef<TComponent>& made : fMade)
        if (TComponent* component = made.get()) {
            // With the Tag cleared, ElementOf gives null instead of an element that may be gone.
            // The key handler must go too, since its lambda holds a pointer to this object.
            component->SetTag(0);
            if (auto* edit = dynamic_cast<TEdit*>(component))
                edit->OnKeyPress = nullptr;
        }
}

std::unique_ptr<TXMLForm> TXMLForm::CreateStr(const QString& Xml, TWinControl* AOwner)
{
    std::unique_ptr<TXMLNode> description = TXMLNode::CreateDoc(Xml);
    // Taken before the call below, because the move empties description and the order in which
    // arguments are evaluated is not fixed.
    TXMLNode* root = description.get();
    // The object owns the description before it builds the form, so that nothing is left
    // behind when building fails.
    return std::unique_ptr<TXMLForm>(new TXMLForm(std::move(description), root, AOwner));
}

TXMLForm::TXMLForm(std::unique_ptr<TXMLNode> Description, TXMLNode* Root, TWinControl* AOwner)
    : FreeXML(true), XMLForm(Root), fOwnedXML(std::move(Description))
{
    Build(AOwner);
}

void TXMLForm::Build(TWinControl* AOwner)
{
    if (!XMLForm)
        throw Exception(QStringLiteral("No form description"));
    LastBottom = 10;
    try {
        // No Parent is passed, so the root keeps its own position and is not stacked like its
        // children.
        TComponent* root = CreateXMLNode(XMLForm, AOwner, nullptr);
        Form = dynamic_cast<TForm*>(root);
        if (Form && XMLForm->GetAttr(QStringLiteral("dialogstyle")) == u"1") {
            Form->SetBounds(0, 0, Form->Width(), Form->Height());
            Form->SetBorderStyle(TForm::bsDialog);
            // The extra 140 pixels hold the button column, whose left edge is the width less 105.
            // With MaxRight 200 the form is 340 wide and the buttons start at 235, 35 pixels right
            // of the widest control. The minimum height of 130 leaves room for Cancel, which ends
            // at 50 + 24 = 74.
            Form->SetBounds(0, 0, std::max(250, MaxRight + 140), std::max(130, MaxBottom + 60));
            const struct
            {
                const char16_t* Caption;
                const char* Name;
                int32_t Result;
                int32_t Top;
            } buttons[] = {{u"OK", "OkBtn", mrOk, 16}, {u"Отмена", "CancelBtn", mrCancel, 50}};
            for (const auto& b : buttons) {
                // The form owns these buttons and they are not entered in fMade, so the loops over
                // that list pass them by.
                auto* button = new TButton(Form);
                button->SetName(QString::fromLatin1(b.Name));
                button->SetCaption(QString::fromUtf16(b.Caption));
                button->SetModalResult(b.Result);
                button->SetParent(Form);
                button->SetBounds(Form->Width() - 105, b.Top, 75, 24);
                if (b.Result == mrOk)
                    button->SetDefault(true);
                else
                    button->SetCancel(true);
            }
            Form->CenterOn(AOwner ? AOwner->Widget() : nullptr);
        }
        if (Form) {
            // Set for every form, with or without dialogstyle. FormCloseQuery tells OK from other
            // ways of closing by the form's ModalResult.
            Form->OnCloseQuery = [this](TObjectBase* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
            HintWindow = new THintWindow(Form, Form);
            HintWindow->SetColor(clInfoBk);
        }
    } catch (...) {
        // Nothing half built stays behind: what went to AOwner is freed here, the rest
        // with the root.
        for (auto made = fMade.rbegin(); made != fMade.rend(); ++made)
            delete made->get();
        // Build runs inside a constructor, so the destructor is not called when it throws and the
        // cleanup has to be done here. The loop above goes backwards to free children before the
        // controls that hold them.
        fMade.clear();
        fRoot.reset();
        Form = nullptr;
        HintWindow = nullptr;
        throw;
    }
}

// The order of steps matters: the control is recorded, placed and tagged first, then its
// attributes are applied, then its edges are measured, and only then are its children made.
TComponent* TXMLForm::CreateXMLNode(TXMLNode* XN, TComponent* Owner, TWinControl* Parent)
{
    const QString className = QStringLiteral("T") + XN->Name;
    const bool isForm = ControlClassInheritsFrom(className, QStringLiteral("TForm"));
    // A form, or a root nobody else owns, belongs to this object (through a holder, as
    // the kit's components need an owner); everything below a form belongs to the form.
    TComponent* owner = Owner;
    if (isForm || !owner) {
        if (!fRoot)
            fRoot = std::make_unique<TComponent>();
        owner = fRoot.get();
    }
    TWinControl* control = ControlClassRegistered(className) ? CreateControl(className, *owner) : nullptr;
    if (!control)
        throw Exception(QStringLiteral("Класс ") + XN->Name + QStringLiteral(" не найден"));
    // Recorded before any attribute is applied, so that Build can free the control if a property
    // raises an error.
    fMade.emplace_back(control);
    if (Parent) {
        control->SetParent(Parent);
        // Only a starting place, which attributes may change. LastBottom begins at 10, so the
        // first child goes to top 35; if it is 21 high it ends at 56 and the next one goes to 81.
        control->SetBounds(20, LastBottom + 25, control->Width(), control->Height());
    }
    if (auto* edit = dynamic_cast<TEdit*>(control); edit && ControlIsA(control, QStringLiteral("TEdit"))) {
        // The first edit made in the form gets the focus when the form opens, unless an active
        // control is already set.
        if (Form && !Form->ActiveControl())
            Form->SetActiveControl(edit);
        edit->OnKeyPress = [this](TObjectBase* Sender, QChar& Key) { EditKeyPress(Sender, Key); };
    }
    control->SetTag(reinterpret_cast<intptr_t>(XN));
    // Set before the children are made, as the edits among them need Form to claim the focus. A
    // form nested further down does not replace the first one.
    if (isForm && !Form)
        Form = dynamic_cast<TForm*>(control);

    // Attributes are applied in the order they are written, and that order shows in the result.
    // For an edit, a text given before name is emptied again by name, while one given after it
    // stays.
    if (const TXMLNodeList* attributes = XN->AttributesIfAny())
        for (const auto& attribute : *attributes) {
            const QString& name = attribute->Name;
            const QString value = attribute->Value();
            if (SameText(name, u"Label")) {
                auto* label = new TLabel(Owner ? Owner : owner);
                fMade.emplace_back(label);
                if (Parent)
                    label->SetParent(Parent);
                label->SetCaption(value);
                // The label ends 5 pixels above the control: with top 35 and a font height of 13
                // it starts at 17. It uses the control's position at this moment, so a left or top
                // written after the label attribute does not move it.
                label->SetBounds(control->Left(), control->Top() - label->FontHeight() - 5, label->Width(),
                                 label->Height());
                // Read from the element, because the control has no name yet when the name
                // attribute comes after the label.
                const QString elementName = XN->GetAttr(QStringLiteral("name"));
                if (!elementName.isEmpty())
                    label->SetName(elementName + QStringLiteral("Label"));
                control->SetHint(value);
                // A caption wider than its control counts as well, so that the dialog's buttons
                // are placed clear of it.
                MaxRight = std::max(MaxRight, label->Left() + label->Width());
                continue;
            }
            try {
                // On a combo box the index lasts only when it is written after text, since text
                // replaces the items and resets the choice to -1. Other controls ignore this
                // attribute, and an empty value is skipped.
                if (SameText(name, u"ItemIndex")) {
                    if (auto* combo = dynamic_cast<TComboBox*>(control); combo && !value.isEmpty())
                        combo->SetItemIndex(StrToInt(value.trimmed()));
                    continue;
                }
                TScriptValue result;
                SetFormProperty(control, name, TScriptValue(value), result);
            } catch (const Exception& e) {
                // The message gains the class and the attribute, but the error goes on as a plain
                // Exception, so callers cannot catch it as the more specific type that was raised.
                throw Exception(control->ClassName() + u'.' + name + QStringLiteral(": ") + e.Message());
            }
            if (SameText(name, u"Name")) {
                if (auto* edit = dynamic_cast<TEdit*>(control))
                    edit->SetText(QString());
                else if (auto* memo = dynamic_cast<TMemo*>(control))
                    memo->SetText(QString());
            } else if (SameText(name, u"text")) {
                if (auto* memo = dynamic_cast<TMemo*>(control))
                    memo->SetLinesText(value);
                else if (auto* list = dynamic_cast<TListBox*>(control))
                    list->Items().SetText(value);
                else if (auto* combo = dynamic_cast<TComboBox*>(control)) {
                    // New items leave the box without a choice.
                    combo->SetItems(Lines(value));
                    combo->SetItemIndex(-1);
                } else if (auto* checkList = dynamic_cast<TCheckListBox*>(control))
                    checkList->SetItemsText(value);
            }
        }

    // Measured after the attributes, so explicit positions and sizes count. A form is left out
    // because these edges serve to work out its own size. LastBottom is the latest control's
    // bottom, not the lowest one, so a control moved up takes the following ones with it.
    if (!isForm) {
        MaxRight = std::max(MaxRight, control->Left() + control->Width());
        MaxBottom = std::max(MaxBottom, control->Top() + control->Height());
        LastBottom = control->Top() + control->Height();
    }
    // The control becomes the children's parent, but not their owner unless it is a form: below a
    // panel they still belong to the Owner passed in. Only nodes of type ntNode make controls.
    if (const TXMLNodeList* children = XN->NodesIfAny())
        for (const auto& child : *children)
            if (child->NodeType == ntNode)
                CreateXMLNode(child.get(), isForm ? control : Owner, control);
    return control;
}

int32_t TXMLForm::ShowModal()
{
    if (!Form)
        return mrCancel;
    const int32_t result = DialogService().ShowModal(*Form);
    if (result != mrOk)
        return result;
    // All values go to the root element, not to the elements the controls came from, so a
    // control's name is also the name of a root attribute. After any result but mrOk the
    // description is left as it was.
    for (const TComponentRef<TComponent>& made : fMade) {
        auto* control = dynamic_cast<TWinControl*>(made.get());
        if (!control || control->Name().isEmpty())
            continue;
        if (const std::optional<QString> value = ValueOf(control))
            XMLForm->SetAttr(control->Name(), *value);
    }
    return result;
}

void TXMLForm::FormCloseQuery(TObjectBase* Sender, bool& CanClose)
{
    CanClose = true;
    // Cancelling skips the required fields and fOnCloseQuery alike; the handler is asked only on
    // OK and once the required fields are filled.
    if (!Form || Form->ModalResult() != mrOk)
        return;
    for (const TComponentRef<TComponent>& made : fMade) {
        auto* control = dynamic_cast<TWinControl*>(made.get());
        if (!control || control->Name().isEmpty())
            continue;
        const TXMLNode* element = ElementOf(control);
        if (!element || element->GetAttr(QStringLiteral("required")) != u"1")
            continue;
        // Only edits, memos and combo boxes can count as empty; a required check box, list box or
        // date picker passes whatever its state.
        bool empty = false;
        if (auto* edit = dynamic_cast<TEdit*>(control))
            empty = edit->Text().trimmed().isEmpty();
        else if (auto* memo = dynamic_cast<TMemo*>(control))
            empty = memo->Text().trimmed().isEmpty();
        else if (auto* combo = dynamic_cast<TComboBox*>(control))
            empty = combo->ItemIndex() < 0;
        if (!empty)
            continue;
        ShowHint(control, Format(QStringLiteral("Пожалуйста заполните поле %s"), {TFormatArg(control->Hint())}));
        if (QWidget* widget = control->Widget())
            widget->setFocus();
        CanClose = false;
        return;
    }
    if (fOnCloseQuery)
        fOnCloseQuery(Sender, CanClose);
}

void TXMLForm::EditKeyPress(TObjectBase* Sender, QChar& Key)
{
    // Done before any test, so that each key, control characters included, takes away an earlier
    // message.
    if (HintWindow)
        HintWindow->ReleaseHandle();
    auto* control = dynamic_cast<TWinControl*>(Sender);
    const TXMLNode* element = ElementOf(control);
    if (!element)
        return;
    // Control characters are no input: Enter, Escape, Backspace and the clipboard's and
    // undo's Ctrl keys pass whatever the type.
    const char16_t code = Key.unicode();
    if (code < 32 || code == 127)
        return;
    const QString dataType = element->GetAttr(QStringLiteral("datatype"));
    // Each key is judged alone, not the text it leads to: for "float" the keys 7, "." and ","
    // pass, while "e" and "-" are refused.
    const bool digit = code >= u'0' && code <= u'9';
    QString refusal;
    if (SameText(dataType, u"integer") && !digit)
        refusal = QStringLiteral("Поле может содержать только целое число");
    else if (SameText(dataType, u"float") && !digit && code != u'.' && code != u',')
        refusal = QStringLiteral("Поле может содержать только число");
    if (refusal.isEmpty())
        return;
    Key = QChar();
    DialogService().Beep();
    ShowHint(control, refusal);
}

void TXMLForm::ShowHint(TWinControl* Control, const QString& Text)
{
    if (!HintWindow || !Control || !Control->Widget())
        return;
    // The text wraps at 200 pixels and gets 10 more in height. For a 150 by 26 text and a control
    // whose top right corner is at (421, 200) on screen, the hint covers (421, 200) to (571, 236).
    TRect rect = HintWindow->CalcHintRect(200, Text);
    rect.Bottom += 10;
    const QPoint origin = Control->Widget()->mapToGlobal(QPoint(Control->Widget()->width(), 0));
    HintWindow->ActivateHint(Rect(origin.x(), origin.y(), origin.x() + rect.Width(), origin.y() + rect.Height()),
                             Text);
}

const THtPropertyTable<TXMLForm>& TXMLForm::PropertyTable()
{
    // Built on the first call and shared by all objects, which works because it holds member
    // pointers and no values.
    static const THtPropertyTable<TXMLForm> table{
        HtField("MaxRight", &TXMLForm::MaxRight), HtField("MaxBottom", &TXMLForm::MaxBottom),
        HtField("LastBottom", &TXMLForm::LastBottom), HtField("FreeXML", &TXMLForm::FreeXML)};
    return table;
}

std::unique_ptr<TXMLNode> TXMLForm::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

QString InputDateRange(const QString& Caption, TDateTime From, TDateTime To)
{
    // The caption is encoded so that quotes or angle brackets in it cannot break the markup. The
    // two names must match those used for the presets and the result below.
    const QString xml = QStringLiteral("<form caption=\"%1\" dialogstyle=\"1\">"
                                       "<datetimepicker label=\"C\" name=\"fromdate\" defaulttoday=\"true\"/>"
                                       "<datetimepicker label=\" по \" name=\"todate\" defaulttoday=\"true\"/>"
                                       "</form>")
                            .arg(XMLEncodeAttr(Caption));
    const std::unique_ptr<TXMLForm> form = TXMLForm::CreateStr(xml, nullptr);
    const struct
    {
        const char* Name;
        TDateTime Value;
    } presets[] = {{"fromdate", From}, {"todate", To}};
    for (const auto& preset : presets)
        if (preset.Value != 0)
            if (auto* picker = dynamic_cast<TDateTimePicker*>(form->Form->FindComponent(QString::fromLatin1(preset.Name))))
                picker->SetDate(preset.Value);
    if (form->ShowModal() != mrOk)
        return QString();
    return form->XMLForm->GetAttr(QStringLiteral("fromdate")) + u';' + form->XMLForm->GetAttr(QStringLiteral("todate"));
}

void SetFormProperty(TObjectBase* Target, const QString& PropName, const TScriptValue& Value, TScriptValue& Result)
{
    // When WriteProperty raises an error, Result keeps this empty value; the 0 is set only on the
    // way out, also for a Target that is no control.
    Result = TScriptValue();
    if (auto* control = dynamic_cast<TWinControl*>(Target)) {
        const QString text = Value.Kind() == vkBoolean ? QString::fromLatin1(Value.AsBoolean() ? "1" : "0")
                                                       : ValueToText(Value);
        control->WriteProperty(PropName, text);
    }
    Result = TScriptValue(int32_t(0));
}

} // namespace framework
