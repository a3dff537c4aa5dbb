/*
 * Runs a modal form in which an XML node is edited through an inspector whose rows follow an XSD
 * schema. Run takes a text copy of the node, fills the node from the data set if there is one,
 * shows the form, then keeps the result or puts the old text back. The inspector's rows point into
 * the node's tree, so SetCurNode(nullptr) has to come before children are freed. Closing with OK
 * goes through FormCloseQuery, which posts the open edit and checks required fields. Schema and
 * Node are borrowed from Run's caller.
 */
#include "Libs/inspector/xsd_editor.h"

#include "Libs/gui/gui_messages.h"
#include "Libs/inspector/xsd_schema_editor.h"
#include "Libs/inspector/xsd_walk.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_template.h"
#include "html/controls/notification/show_notification.h"
#include "platform/components/modal_result.h"
#include "platform/controls/panel.h"
#include "platform/data/data_set.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/button.h"
#include "platform/menus/menus.h"
#include "platform/system/clipboard.h"

#include <QMenu>
#include <QVariant>
#include <algorithm>

namespace framework {

namespace {

// Bounds the walks of DataSetExchange and CheckRequired. A type may contain an element of its own
// type, and without the limit such a schema would recurse without end.
constexpr int kMaxDepth = 10;
// What Occurs returns for "unbounded", so that callers can compare counts as plain integers.
constexpr int kUnbounded = 10000;
// Sky blue in the platform's colour order (red in the low byte).
constexpr TColor kSkyBlue = 0xF0CAA6;
constexpr TColor kInspectorColor = 0xFFF9F9;

// The XSD kind of a schema node: its name without prefix.
QString Kind(const TXMLNode& Node)
{
    // "xsd:element" and "xs:element" both give "element", so the walks do not depend on the prefix
    // a schema uses.
    const qsizetype colon = Node.Name.indexOf(QLatin1Char(':'));
    return colon < 0 ? Node.Name : Node.Name.mid(colon + 1);
}

// Compares the full name, prefix included, among the direct children and returns the first match.
TXMLNode* ChildNamed(const TXMLNode& Node, const QString& Name)
{
    for (int i = 0; i < Node.Count(); ++i)
        if (TXMLNode* child = Node.GetNodebyIndex(i); child->Name == Name)
            return child;
    return nullptr;
}

// A missing or unreadable number falls back to Default: "5" gives 5, "many" gives Default.
int Occurs(const TXMLNode& Decl, const QString& Attr, int Default)
{
    const QString text = Decl.GetAttr(Attr);
    if (text.isEmpty())
        return Default;
    if (text == u"unbounded")
        return kUnbounded;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : Default;
}

// The element children of Node (the data node's text is no row of its own).
std::vector<TXMLNode*> Elements(const TXMLNode& Node)
{
    std::vector<TXMLNode*> list;
    for (int i = 0; i < Node.Count(); ++i)
        if (TXMLNode* child = Node.GetNodebyIndex(i); child->NodeType == ntNode)
            list.push_back(child);
    return list;
}

// Strictly below: a node is not below itself, and a null Node gives false. DelItemClick relies on
// this to keep the shown node from being deleted.
bool IsBelow(const TXMLNode* Node, const TXMLNode* Ancestor)
{
    for (const TXMLNode* p = Node ? Node->Parent : nullptr; p; p = p->Parent)
        if (p == Ancestor)
            return true;
    return false;
}

} // namespace

TXSDEditor::TXSDEditor(TComponent* AOwner, QWidget* Parent) : TForm(AOwner, Parent)
{
    SetName(QStringLiteral("XSDEditor"));
    SetCaption(QStringLiteral("XSDEditor"));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setAutoFillBackground(true);
    SetClientSize(592, 362);

    PopupMenu1 = new TPopupMenu(this);
    const auto item = [this](const char* Name, const QString& Caption) {
        return AddNamedMenuItem(PopupMenu1->Items(), this, QString::fromLatin1(Name), Caption);
    };
    AddShort = item("AddShort", QStringLiteral("Добавить краткий вариант"));
    AddFull = item("AddFull", QStringLiteral("Добавить полный вариант"));
    N1 = item("N1", QStringLiteral("-"));
    DelItem = item("DelItem", QStringLiteral("Удалить"));
    N2 = item("N2", QStringLiteral("-"));
    CopyItem = item("CopyItem", QStringLiteral("Копировать поля в буфер"));
    PasteItem = item("PasteItem", QStringLiteral("Вставить поля из буфера"));
    DelItem->OnClick = [this](QObject*) { DelItemClick(); };
    CopyItem->OnClick = [this](QObject*) { CopyItemClick(); };
    PasteItem->OnClick = [this](QObject*) { PasteItemClick(); };
    // AddShort and AddFull depend on the current row, so their items are built anew each time the
    // menu opens.
    QObject::connect(PopupMenu1->Menu(), &QMenu::aboutToShow, PopupMenu1->Menu(), [this] { PopupMenu1Popup(); });

    // The form owns every panel and button; Parent is where each one sits.
    const auto made = [](auto* Control, const char* Name, TWinControl* Parent) {
        Control->SetName(QString::fromLatin1(Name));
        Control->SetParent(Parent);
        return Control;
    };
    Panel1 = made(new TPanel(this), "Panel1", this);
    Panel2 = made(new TPanel(this), "Panel2", Panel1);
    Button1 = made(new TButton(this), "Button1", Panel2);
    Button1->SetCaption(QStringLiteral("OK"));
    Button1->SetModalResult(mrOk);
    Button1->SetBounds(34, 5, 76, 27);
    Button2 = made(new TButton(this), "Button2", Panel2);
    Button2->SetCaption(QStringLiteral("Отмена"));
    Button2->SetModalResult(mrCancel);
    Button2->SetBounds(118, 5, 76, 27);
    Button2->OnClick = [this](TObjectBase*) { Button2Click(); };

    Panel3 = made(new TPanel(this), "Panel3", this);
    AddPanel = made(new TPanel(this), "AddPanel", Panel3);
    AddPanel->hide();
    XP = made(new TNodescope(this), "XP", Panel3);
    XP->SetSelectionColor(kSkyBlue);
    XP->SetBorderStyle(framework::bsNone);
    XP->SetColor(kInspectorColor);
    XP->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(XP, &QWidget::customContextMenuRequested, XP,
                     [this](const QPoint& Pos) { PopupMenu1->Menu()->popup(XP->mapToGlobal(Pos)); });
    for (TPanel* panel : {Panel1, Panel2, Panel3, AddPanel})
        panel->SetColor(clBtnFace);

    OnCloseQuery = [this](TObjectBase*, bool& CanClose) { FormCloseQuery(CanClose); };
    // All panels exist by now, so the first layout can be done; later ones follow from
    // resizeEvent.
    Realign();
}

TXSDEditor::~TXSDEditor()
{
    // The inspector lets go of the node before anything it shows may be freed.
    if (XP)
        XP->SetCurNode(nullptr);
}

std::unique_ptr<TXSDEditor> TXSDEditor::CreateWithCaption(TComponent* AOwner, const QString& ACaption)
{
    QWidget* parent = nullptr;
    // An owner that is not a window control leaves the form without a parent widget, and Run then
    // centres it without an owner window.
    if (auto* owner = dynamic_cast<TWinControl*>(AOwner))
        parent = owner->Widget();
    auto editor = std::make_unique<TXSDEditor>(AOwner, parent);
    if (!ACaption.isEmpty())
        editor->SetCaption(ACaption);
    return editor;
}

void TXSDEditor::resizeEvent(QResizeEvent* Event)
{
    TForm::resizeEvent(Event);
    Realign();
}

void TXSDEditor::showEvent(QShowEvent* Event)
{
    TForm::showEvent(Event);
    FormActivate();
}

void TXSDEditor::Realign()
{
    const int w = width(), h = height();
    // At 592 by 362 the button bar starts at y 324, its button panel at x 379, and the inspector's
    // panel is 324 high. The max calls keep sizes and positions from going negative in a very
    // small form.
    Panel1->SetBounds(0, std::max(h - 38, 0), w, 38);
    Panel2->SetBounds(std::max(w - 213, 0), 0, 213, 38);
    Panel3->SetBounds(0, 0, w, std::max(h - 38, 0));
    const int inner = Panel3->Height();
    // The inspector gives up 41 pixels at the bottom only while AddPanel is visible; otherwise it
    // fills the panel.
    const int addHeight = AddPanel->isVisible() ? 41 : 0;
    AddPanel->SetBounds(0, std::max(inner - 41, 0), w, 41);
    XP->SetBounds(0, 0, w, std::max(inner - addHeight, 0));
}

// The prefix includes its colon, as the fallback shows. IsBuiltin compares type names with it, and
// DeclarationCaption builds a path from it.
QString TXSDEditor::Prefix() const
{
    return Schema ? Schema->Root()->NameSpace() : QStringLiteral("xsd:");
}

// Looks among the direct children of the schema's root for a declaration with this name attribute.
// An empty AKind accepts any kind, and the first match wins. Null is returned for an empty name or
// when nothing fits.
TXMLNode* TXSDEditor::Global(const QString& AKind, const QString& Name) const
{
    if (!Schema || Name.isEmpty())
        return nullptr;
    const TXMLNode* root = Schema->Root();
    for (int i = 0; i < root->Count(); ++i) {
        TXMLNode* child = root->GetNodebyIndex(i);
        if (child->GetAttr(QStringLiteral("name")) == Name && (AKind.isEmpty() || Kind(*child) == AKind))
            return child;
    }
    return nullptr;
}

bool TXSDEditor::IsBuiltin(const QString& Type) const
{
    const QString prefix = Prefix();
    // Every text starts with an empty prefix, so without the first test a schema without prefix
    // would have all its types taken for built-in ones.
    return !prefix.isEmpty() && Type.startsWith(prefix);
}

bool TXSDEditor::Run(TXMLNode* ASchema, TXMLNode* ANode, TDataSet* DS)
{
    Schema = ASchema;
    Node = ANode;
    // Saved before the data set writes into the node, so that cancelling undoes those values too.
    const QString backup = Node->Code();

    // After any close but OK the node gets its saved text back. The inspector lets go of
    // it first: assigning frees the children its rows point to.
    bool ok = false;
    // The destructor runs on every way out of Run, exceptions included. It refers to backup and
    // ok, so it has to be declared after them to be destroyed first.
    struct TRestore
    {
        TXSDEditor& Self;
        const QString& Backup;
        bool& Ok;
        ~TRestore()
        {
            Self.XP->SetCurNode(nullptr);
            if (!Ok) {
                std::unique_ptr<TXMLNode> saved = TXMLNode::CreateDoc(Backup);
                Self.Node->Assign(*saved);
            }
        }
    } restore{*this, backup, ok};

    // When the schema node names a global complex type, its fields are declared there, so the
    // exchange starts from that type. Both directions use the same start.
    TXMLNode* start = Schema;
    if (const QString type = Schema->GetAttr(QStringLiteral("type")); !type.isEmpty() && !IsBuiltin(type))
        if (TXMLNode* global = Global(QStringLiteral("complexType"), type))
            start = global;
    // Done before the inspector gets the node, so that its rows are built from the filled values.
    if (DS)
        DataSetExchange(*DS, *Node, *start, 1, true);

    XP->SetSchema(Schema);
    XP->SetCurNode(Node);
    if (XP->PropCount() > 0 && XP->MoveCurrent(0))
        XP->NodeClicked();
    SetActiveControl(XP);

    // Tall enough for every row of the main sequence.
    const TXMLNode* rows = Schema;
    // A node with at most two children is taken for a wrapper. An element with an annotation and a
    // complexType leads to that type, and a type holding just a sequence of 12 elements leads to
    // the sequence, so 12 rows are counted.
    if (rows->Count() <= 2)
        if (TXMLNode* complex = ChildNamed(*rows, QStringLiteral("xsd:complexType")))
            rows = complex;
    if (rows->Count() <= 2)
        if (TXMLNode* sequence = ChildNamed(*rows, QStringLiteral("xsd:sequence")))
            rows = sequence;
    // The form's outer height, as the kit measures forms.
    const int needed = rows->Count() * XP->RowHeight();
    // The form only grows. For 12 rows of 20 pixels needed is 240, so a form lower than 320
    // becomes 320 high. Centring comes afterwards because it depends on the final size.
    if (Height() - 80 < needed)
        SetHeight(needed + 80);
    if (QWidget* owner = parentWidget())
        CenterOn(owner->window());
    else
        CenterOn(nullptr);

    if (BeforeRun)
        BeforeRun(XP);
    // Leaves no row current, so that FormActivate, called when the form is shown, can choose the
    // first row that is not a group caption.
    XP->MoveCurrent(-1);
    const int32_t result = DialogService().ShowModal(*this);
    if (result == mrOk) {
        // Set before the write-back: if the exchange throws, the node keeps the user's edits
        // instead of being restored.
        ok = true;
        // A data set that is not being edited or inserted into receives nothing; the values then
        // remain in the node alone.
        if (DS && (DS->State() == dsEdit || DS->State() == dsInsert))
            DataSetExchange(*DS, *Node, *start, 1, false);
    }
    return ok;
}

bool TXSDEditor::Run2(const QString& SchemaText, TXMLNode* ANode)
{
    std::unique_ptr<TXMLNode> schema = TXMLNode::CreateDoc(SchemaText);
    if (schema->Name.isEmpty())
        throw Exception(QStringLiteral("The schema text holds no element"));
    std::unique_ptr<TXMLNode> instance;
    // Without a node the user edits a template made from the schema. It is freed on return, so the
    // caller learns only whether OK was chosen.
    if (!ANode) {
        instance = CreateXMLTemplate(*schema, false, true);
        ANode = instance.get();
    }
    // Declared after schema and instance, so it is destroyed before them and clears the pointers
    // to both while they still exist.
    struct TRelease
    {
        TXSDEditor& Self;
        ~TRelease()
        {
            Self.XP->SetCurNode(nullptr);
            Self.XP->SetSchema(nullptr);
            Self.Schema = nullptr;
            Self.Node = nullptr;
        }
    } release{*this};
    return Run(schema.get(), ANode, nullptr);
}

void TXSDEditor::DataSetExchange(TDataSet& DS, TXMLNode& ANode, TXMLNode& Decl, int Depth, bool ToNode)
{
    if (Depth > kMaxDepth)
        return;
    // In a choice the walk ends after the first element or nested group, so one alternative is
    // exchanged.
    const bool choice = Kind(Decl) == u"choice";
    for (int i = 0; i < Decl.Count(); ++i) {
        TXMLNode& child = *Decl.GetNodebyIndex(i);
        const QString kind = Kind(child);
        if (kind == u"attribute") {
            const QString name = child.GetAttr(QStringLiteral("name"));
            // Only names with a leading underscore are bound to the data set: attribute "_City"
            // goes with field "City". A name without a matching field is skipped.
            if (!name.startsWith(QLatin1Char('_')))
                continue;
            if (TField* field = DS.FindField(name.mid(1))) {
                if (ToNode)
                    ANode.SetAttr(name, field->AsString());
                else
                    field->SetAsString(ANode.GetAttr(name));
            }
        } else if (kind == u"sequence" || kind == u"choice" || kind == u"simpleContent" ||
                   (kind == u"complexType" && child.GetAttr(QStringLiteral("name")).isEmpty())) {
            // Grouping declarations add no level to the data, so the same ANode is passed on. A
            // named complexType is not entered here; ExchangeElement reaches it through an
            // element's type.
            DataSetExchange(DS, ANode, child, Depth + 1, ToNode);
            if (choice)
                break;
        } else if (kind == u"element") {
            QString name = child.GetAttr(QStringLiteral("name"));
            if (name.isEmpty())
                name = child.GetAttr(QStringLiteral("ref"));
            if (name.isEmpty())
                continue;
            // A missing data element is created in both directions, so writing back to the data
            // set can also add empty elements to the node.
            TXMLNode* element = ANode.Nodes().GetCreateNode(name);
            ExchangeElement(DS, *element, child, name, Depth, ToNode);
            if (choice)
                break;
        } else if (kind == u"complexType" && choice) {
            break;
        }
    }
}

void TXSDEditor::ExchangeElement(TDataSet& DS, TXMLNode& Element, TXMLNode& Decl, const QString& Name, int Depth,
                                 bool ToNode)
{
    // Exchanges the element's own text under the same underscore rule as the attributes.
    const auto exchangeValue = [&] {
        if (!Name.startsWith(QLatin1Char('_')))
            return;
        if (TField* field = DS.FindField(Name.mid(1))) {
            if (ToNode)
                Element.SetValue(field->AsString());
            else
                field->SetAsString(Element.Value());
        }
    };
    if (const QString ref = Decl.GetAttr(QStringLiteral("ref")); !ref.isEmpty()) {
        // The content comes from the global element, while Name stays that of the referring
        // declaration. The depth is tested here because elements that refer to each other would
        // loop without passing through DataSetExchange.
        if (TXMLNode* global = Global(QStringLiteral("element"), ref); global && Depth < kMaxDepth)
            ExchangeElement(DS, Element, *global, Name, Depth + 1, ToNode);
        return;
    }
    const QString type = Decl.GetAttr(QStringLiteral("type"));
    // Without a type the declaration is written in place, so the element may have a text of its
    // own as well as nested fields. A built-in type has just the text, and a global complex type
    // just the fields it declares.
    if (type.isEmpty()) {
        exchangeValue();
        DataSetExchange(DS, Element, Decl, Depth + 1, ToNode);
    } else if (IsBuiltin(type)) {
        exchangeValue();
    } else if (TXMLNode* global = Global(QStringLiteral("complexType"), type)) {
        DataSetExchange(DS, Element, *global, Depth + 1, ToNode);
    }
}

QString TXSDEditor::DeclarationCaption(TXMLNode& Decl) const
{
    TXMLNode* decl = &Decl;
    // A reference is captioned from the global element it names; if that is not found, the
    // declaration itself is used and its ref ends up as the caption.
    if (const QString ref = Decl.GetAttr(QStringLiteral("ref")); !ref.isEmpty())
        if (TXMLNode* global = Global(QStringLiteral("element"), ref))
            decl = global;
    const QString prefix = Prefix();
    const QString documentation =
        decl->GetNode(prefix + QStringLiteral("annotation/") + prefix + QStringLiteral("documentation"));
    if (!documentation.isEmpty())
        return documentation;
    const QString name = decl->GetAttr(QStringLiteral("name"));
    return name.isEmpty() ? Decl.GetAttr(QStringLiteral("ref")) : name;
}

void TXSDEditor::AddableDeclarations(TXMLNode& Decl, TXMLNode& ANode, std::vector<TAddableDeclaration>& List)
{
    // The content is looked up under the declaration's type, else its ref, else in the declaration
    // itself. A name that no global declaration carries gives null, and then there is nothing to
    // add.
    TXMLNode* top = &Decl;
    if (const QString type = Decl.GetAttr(QStringLiteral("type")); !type.isEmpty())
        top = Global(QString(), type);
    else if (const QString ref = Decl.GetAttr(QStringLiteral("ref")); !ref.isEmpty())
        top = Global(QStringLiteral("element"), ref);
    if (!top)
        return;
    // One position runs through the whole walk, nested groups included, so that the declarations
    // are matched with the node's elements from front to back.
    int position = 0;
    WalkAddable(*top, *top, ANode, position, false, List, 0);
}

// Lists what could be added to ANode and marks with "*" what is already full. P is the index of
// the first element not yet matched with a declaration. Elements are not entered, only the groups
// around them.
void TXSDEditor::WalkAddable(TXMLNode& Container, TXMLNode& Top, TXMLNode& ANode, int& P, bool InChoice,
                             std::vector<TAddableDeclaration>& List, int Depth)
{
    if (Depth > 32)
        return;
    for (int i = 0; i < Container.Count(); ++i) {
        TXMLNode& child = *Container.GetNodebyIndex(i);
        const QString kind = Kind(child);
        if (kind == u"element") {
            QString name = child.GetAttr(QStringLiteral("name"));
            if (name.isEmpty())
                name = child.GetAttr(QStringLiteral("ref"));
            const int minOccurs = Occurs(child, QStringLiteral("minOccurs"), 1);
            const int maxOccurs = Occurs(child, QStringLiteral("maxOccurs"), 1);
            std::vector<TXMLNode*> elements = Elements(ANode);
            // The element is missing when the node is empty or another name stands at P. It is
            // inserted right away, so merely opening the menu can change the data node.
            if (minOccurs > 0 &&
                (elements.empty() || (P < int(elements.size()) && elements[size_t(P)]->Name != name))) {
                // A required element that is missing here is made at once.
                std::unique_ptr<TXMLNode> made = CreateXMLTemplate(child, false, true);
                made->Name = name;
                InsertInSchemaOrder(Top, ANode, std::move(made));
                // Read again so that the element just made is counted below.
                elements = Elements(ANode);
            }
            int count = 0;
            // Takes the run of equal names at P. For elements A, A, B and P 0, declaration A
            // counts 2 and moves P to 2; declaration B then counts 1 and moves P to 3.
            while (P < int(elements.size()) && elements[size_t(P)]->Name == name) {
                ++P;
                ++count;
            }
            const QString caption = DeclarationCaption(child);
            // An alternative of a choice can be added only if it is the one already in use or the
            // node has no elements yet. Elsewhere it is enough to be below maxOccurs: one A with
            // maxOccurs 1 gives "*A", with maxOccurs 3 it gives "A".
            const bool free = InChoice ? count < maxOccurs && (count > 0 || elements.empty()) : count < maxOccurs;
            List.push_back({&child, free ? caption : QStringLiteral("*") + caption});
        } else if (kind == u"complexType" && !child.GetAttr(QStringLiteral("name")).isEmpty()) {
            List.push_back({&child, DeclarationCaption(child)});
        } else if (kind == u"complexType" || kind == u"simpleContent" || kind == u"extension" ||
                   kind == u"restriction" || kind == u"sequence") {
            // A group nested in a choice is walked with InChoice off, so its elements are judged
            // by their count alone.
            WalkAddable(child, Top, ANode, P, false, List, Depth + 1);
        } else if (kind == u"choice") {
            WalkAddable(child, Top, ANode, P, true, List, Depth + 1);
        }
    }
}

TXMLNode* TXSDEditor::ItemDeclaration(const TMenuItem* Item)
{
    // PopupMenu1Popup stores the address of the declaration as an integer. An item without data
    // yields 0 and thus null. The item does not own the declaration, which has to live as long as
    // the item can be clicked.
    return Item ? reinterpret_cast<TXMLNode*>(Item->data().value<quintptr>()) : nullptr;
}

void TXSDEditor::PopupMenu1Popup()
{
    AddShort->Clear();
    AddFull->Clear();
    // Without a current row, or with a row of another class, this is null; the list then stays
    // empty and both submenus are hidden.
    auto* row = dynamic_cast<TXSDSchemaEditor*>(XP->Editor());
    std::vector<TAddableDeclaration> list;
    if (row && row->Schema() && row->Node())
        AddableDeclarations(*row->Schema(), *row->Node(), list);
    for (const TAddableDeclaration& entry : list) {
        const bool full = entry.Entry.startsWith(QLatin1Char('*'));
        const QString caption = full ? entry.Entry.mid(1) : entry.Entry;
        // Each declaration gets an item in both submenus with the same data; AA1Click tells the
        // short from the full variant by the item's parent. Full declarations stay visible but
        // disabled.
        for (TMenuItem* menu : {AddShort, AddFull}) {
            auto* item = new TMenuItem(this);
            item->SetCaption(caption);
            item->setData(QVariant::fromValue(quintptr(entry.Decl)));
            item->setEnabled(!full);
            item->OnClick = [this](QObject* Sender) { AA1Click(Sender); };
            menu->Add(item);
        }
    }
    AddShort->setVisible(AddShort->Count() > 0);
    AddFull->setVisible(AddFull->Count() > 0);
    const QString maxOccurs = row && row->Schema() ? row->Schema()->GetAttr(QStringLiteral("maxOccurs")) : QString();
    // A missing maxOccurs means 1 in XSD, so it disables deleting just as "1" does.
    DelItem->setEnabled(!maxOccurs.isEmpty() && maxOccurs != u"1");
}

void TXSDEditor::AA1Click(QObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    TXMLNode* decl = ItemDeclaration(item);
    auto* row = dynamic_cast<TXSDSchemaEditor*>(XP->Editor());
    if (!decl || !row || !row->Node() || !row->Schema())
        return;
    QString name = decl->GetAttr(QStringLiteral("name"));
    if (name.isEmpty())
        name = decl->GetAttr(QStringLiteral("ref"));
    // A built-in type has no declaration to look up, so the template is then made from the
    // element's own declaration.
    TXMLNode* resolved = decl;
    if (const QString type = decl->GetAttr(QStringLiteral("type")); !type.isEmpty() && !IsBuiltin(type))
        resolved = Global(QString(), type);
    else if (const QString ref = decl->GetAttr(QStringLiteral("ref")); !ref.isEmpty())
        resolved = Global(QStringLiteral("element"), ref);
    if (!resolved)
        return;
    std::unique_ptr<TXMLNode> made = CreateXMLTemplate(*resolved, item->Parent() == AddFull, true);
    // A template made from a type does not carry the element's name, so the name read from the
    // declaration is set before inserting.
    made->Name = name;
    if (!InsertInSchemaOrder(*row->Schema(), *row->Node(), std::move(made)))
        return;
    // An expanded row is clicked twice, to close it and open it again, so that its child rows are
    // made from the changed node. A closed row is clicked once.
    const PZEditor current = XP->Row(XP->Current());
    if (current && current->peExpanded)
        XP->NodeClicked();
    XP->NodeClicked();
}

void TXSDEditor::DelItemClick()
{
    auto* row = dynamic_cast<TXSDSchemaEditor*>(XP->Editor());
    TXMLNode* target = row ? row->Node() : nullptr;
    TXMLNode* shown = XP->CurNode();
    // Only an element below the node shown goes: the node itself belongs to the caller.
    if (!target || target->NodeType != ntNode || !target->Parent || !shown || !IsBelow(target, shown))
        return;
    // The rows go before the element they may point to is freed. The target was read from the row
    // beforehand because the row cannot be used after this.
    XP->SetCurNode(nullptr);
    target->Parent->Nodes().DeleteNode(target);
    XP->SetCurNode(shown);
}

void TXSDEditor::CopyItemClick()
{
    // Copies the whole node shown, not just the current row.
    if (TXMLNode* shown = XP->CurNode())
        SetClipboardText(shown->FormattedCode(QStringLiteral(" ")));
}

void TXSDEditor::PasteItemClick()
{
    TXMLNode* shown = XP->CurNode();
    if (!shown)
        return;
    // The text is parsed before the question, so that unusable clipboard content is reported
    // without asking and the node is left as it was.
    std::unique_ptr<TXMLNode> pasted = TXMLNode::CreateDoc(ClipboardText());
    if (pasted->Name.isEmpty())
        throw Exception(QStringLiteral("The clipboard holds no XML element"));
    if (!ConfirmMessage(QStringLiteral("Вставить поля из буфера?")))
        return;
    // Assigning frees the children the rows point to: the rows go first and are made
    // again from the new content.
    XP->SetCurNode(nullptr);
    shown->Assign(*pasted);
    XP->SetCurNode(shown);
    XP->FullRefresh();
}

void TXSDEditor::Button2Click()
{
    // Ends the open edit in the inspector; values stored earlier are undone by the restoring step
    // in Run.
    XP->Cancel();
    SetModalResult(mrCancel);
}

void TXSDEditor::FormCloseQuery(bool& CanClose)
{
    CanClose = true;
    // The checks apply to OK alone; any other way of closing is let through.
    if (ModalResult() != mrOk)
        return;
    CanClose = false;
    // Post comes first so that the check sees the text still in the editor. If it fails, neither
    // the check nor BeforePost runs.
    if (XP->Post() && (!Node || !Schema || CheckRequired(*Node, *Schema, 0))) {
        try {
            // The handler can refuse the close by throwing an Exception, whose message is shown
            // while the form stays open. Other exception types are not caught here.
            if (BeforePost)
                BeforePost(this);
            CanClose = true;
        } catch (const Exception& E) {
            ShowHtmlNotification(E.Message(), 2000, 600, 150, -1, -1);
        }
    }
    if (!CanClose)
        XP->SetFocus();
}

void TXSDEditor::FormActivate()
{
    // A row that is already current is kept when the form is shown again.
    if (XP->Current() >= 0)
        return;
    for (int32_t i = 0; i < XP->PropCount(); ++i)
        if (!XP->IsGroup(i)) {
            XP->MoveCurrent(i);
            return;
        }
}

// Walks the declarations alongside the data and stops at the first empty required field, so the
// user sees one message at a time. Beyond the depth limit the data counts as complete.
bool TXSDEditor::CheckRequired(TXMLNode& ANode, TXMLNode& Decl, int Depth)
{
    if (Depth > kMaxDepth)
        return true;
    const bool choice = Kind(Decl) == u"choice";
    for (int i = 0; i < Decl.Count(); ++i) {
        TXMLNode& child = *Decl.GetNodebyIndex(i);
        const QString kind = Kind(child);
        if (kind == u"attribute") {
            const QString name = child.GetAttr(QStringLiteral("name"));
            // An attribute is required only with nillable="false", and a field the inspector has
            // disabled is exempt because the user could not fill it.
            if (child.GetAttr(QStringLiteral("nillable")) == u"false" && ANode.GetAttr(name).isEmpty() &&
                !XP->FieldDisabled(name)) {
                ShowInfoMessage(QStringLiteral("Пожалуйста заполните необходимые поля"));
                return false;
            }
        } else if (kind == u"sequence" || kind == u"complexType" || kind == u"choice" || kind == u"simpleContent") {
            if (!CheckRequired(ANode, child, Depth + 1))
                return false;
            if (choice && kind == u"simpleContent")
                break;
        } else if (kind == u"element") {
            QString name = child.GetAttr(QStringLiteral("name"));
            if (name.isEmpty())
                name = child.GetAttr(QStringLiteral("ref"));
            if (!name.isEmpty() && !CheckElement(ANode, child, name, Depth))
                return false;
        }
    }
    return true;
}

bool TXSDEditor::CheckElement(TXMLNode& ANode, TXMLNode& Decl, const QString& Name, int Depth)
{
    // A missing element is created empty, so that it can be tested like one left blank; checking
    // can therefore add elements to the node.
    TXMLNode* element = ANode.Nodes().GetCreateNode(Name);
    if (const QString ref = Decl.GetAttr(QStringLiteral("ref")); !ref.isEmpty()) {
        TXMLNode* global = Global(QStringLiteral("element"), ref);
        // A reference that cannot be resolved, or lies too deep, counts as filled. Otherwise the
        // global element decides what is required, still under the referring name.
        return !global || Depth >= kMaxDepth || CheckElement(ANode, *global, Name, Depth + 1);
    }
    const bool required =
        Decl.GetAttr(QStringLiteral("required")) == u"true" || Decl.GetAttr(QStringLiteral("nillable")) == u"false";
    const auto fail = [&] {
        ShowInfoMessage(QStringLiteral("Пожалуйста заполните необходимые поля (") +
                        Decl.GetNode(QStringLiteral("xsd:annotation/xsd:documentation")) + QStringLiteral(")"));
        return false;
    };
    const QString type = Decl.GetAttr(QStringLiteral("type"));
    if (type.isEmpty()) {
        if (required && element->Value().isEmpty() && !XP->FieldDisabled(Name))
            return fail();
        // The element's own text is in order; the attributes and elements declared inside it are
        // checked next, with this element as their parent.
        return CheckRequired(*element, Decl, Depth + 1);
    }
    if (IsBuiltin(type)) {
        if (required && ANode.GetNode(Name).isEmpty() && !XP->FieldDisabled(Name))
            return fail();
        return true;
    }
    if (TXMLNode* global = Global(QStringLiteral("complexType"), type))
        return CheckRequired(*element, *global, Depth + 1);
    // A type that is neither built-in nor a global complexType is not checked and does not hold up
    // the close.
    return true;
}

} // namespace framework
