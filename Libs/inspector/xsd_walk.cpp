/*
 * Walks a schema declaration and its data node side by side and emits rows for the attributes
 * declared and the elements that match. Index, a position among the node's children, moves past
 * elements as their declarations claim them, so the data has to stand in schema order. Walking can
 * also change the data: a required element found missing may be built from a template and placed
 * by InsertInSchemaOrder, which finds the position by its own pass over the declarations. An
 * element's own content is not entered here but left to its row.
 */
#include "Libs/inspector/xsd_walk.h"

#include "Libs/inspector/row_control.h"
#include "Libs/inspector/xsd_schema_editor.h"
#include "Libs/inspector/xsd_types.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_template.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"

namespace framework {

namespace {

constexpr int32_t kUnbounded = 10000;
// Containers nest no deeper in any real schema; a container that refers back to its own
// declaration ends here instead of recursing without end.
constexpr int kMaxDepth = 32;

// A missing or unreadable limit counts as 1, while "0" stays 0 and lets the declaration claim no
// elements.
int32_t Occurs(const TXMLNode& Decl, const QString& Attr)
{
    const QString text = Decl.GetAttr(Attr).trimmed();
    if (text.isEmpty())
        return 1;
    if (text == QStringLiteral("unbounded"))
        return kUnbounded;
    return StrToIntDef(text, 1);
}

// The containers whose content is walked as if it stood in their place.
bool IsContentHolder(const QString& Name, const QString& ns)
{
    for (const char* local : {"simpleContent", "extension", "restriction", "sequence", "choice"})
        if (Name == ns + QLatin1String(local))
            return true;
    return false;
}

QString ElementName(const TXMLNode& Decl)
{
    const QString name = Decl.GetAttr(QStringLiteral("name"));
    return name.isEmpty() ? Decl.GetAttr(QStringLiteral("ref")) : name;
}

bool Filtered(const IRowControl& Control, const TXMLNode& Node)
{
    TXMLNode* filter = Control.Filter();
    return filter && !filter->NodebyName(Node.XPath(), false, QString(), false);
}

TXMLNode* ChildAt(const TXMLNode& Node, int Index)
{
    return Index >= 0 && Index < Node.Count() ? Node.GetNodebyIndex(Index) : nullptr;
}

// The content of Decl with P as the position among Node's children: true once NewNode
// was placed (and taken).
bool InsertInto(TXMLNode& Decl, TXMLNode& Node, std::unique_ptr<TXMLNode>& NewNode, int& P, const QString& ns)
{
    const TXMLNodeList* children = Decl.NodesIfAny();
    if (!children)
        return false;
    const bool inChoice = Decl.Name == ns + QStringLiteral("choice");
    for (const auto& item : *children) {
        TXMLNode& child = *item;
        if (child.NodeType != ntNode || child.Name == ns + QStringLiteral("attribute"))
            continue;
        bool place = false;
        if (child.Name == ns + QStringLiteral("element")) {
            const QString name = ElementName(child);
            const int32_t most = Occurs(child, QStringLiteral("maxOccurs"));
            int32_t count = 0;
            // Skips the run already present, so a new node lands behind its like. With a, b (at
            // most 2), c declared and a, b, c in the data, a new b finds P at 1, moves it to 2 and
            // goes in before c. Nested calls share P and continue where the last declaration
            // stopped.
            while (TXMLNode* present = ChildAt(Node, P)) {
                if (present->Name != name)
                    break;
                ++P;
                ++count;
            }
            // An element directly below a choice is accepted if that branch is already in use or
            // the node has no children, so y is refused where x was chosen.
            place = count < most && NewNode->Name == name && (!inChoice || count > 0 || Node.Count() == 0);
        } else if (child.Name == ns + QStringLiteral("complexType") && !child.GetAttr(QStringLiteral("name")).isEmpty()) {
            place = true;
        } else if (child.Name == ns + QStringLiteral("complexType") || IsContentHolder(child.Name, ns)) {
            if (InsertInto(child, Node, NewNode, P, ns))
                return true;
        }
        if (place) {
            // The move empties NewNode, so the pass must end here: a further name comparison would
            // read through null.
            Node.Nodes().InsertChild(P, std::move(NewNode));
            return true;
        }
    }
    return false;
}

// The walk of Decl, a part of Top's content: a missing element is placed by a walk over
// the whole of Top, whose positions count from Node's first child as Index does.
void WalkContent(TXMLNode& Top, TXMLNode& Decl, TXMLNode& Node, int& Index, TXSDSchemaEditor* AParent,
                 IRowControl& Control, const TPropEnumProc& EnumProc, void* Data, int Depth)
{
    if (Depth > kMaxDepth)
        return;
    const QString ns = Decl.NameSpace();
    QString type;
    TXMLNode* decl = ResolveType(Decl, ns, &type);
    if (!decl) {
        if (!type.isEmpty())
            throw Exception(TypeNotFoundMessage(type));
        return; // a missing ref target
    }
    const TXMLNodeList* children = decl->NodesIfAny();
    if (!children)
        return;
    const QString dot = QStringLiteral(".");
    for (const auto& item : *children) {
        TXMLNode& child = *item;
        if (child.NodeType != ntNode)
            continue;
        if (child.Name == ns + QStringLiteral("attribute")) {
            if (child.GetAttr(QStringLiteral("name")) == dot)
                Control.SetHasGroup();
            EnumProc(TXSDSchemaEditor::Create(&Node, AParent, &Control, &child), Data);
        } else if (child.Name == ns + QStringLiteral("element")) {
            const QString name = ElementName(child);
            if (name == dot)
                Control.SetHasGroup();
            const int32_t least = StrToIntDef(child.GetAttr(QStringLiteral("minOccurs")).trimmed(), 1);
            const int32_t most = Occurs(child, QStringLiteral("maxOccurs"));
            const TXMLNode* present = ChildAt(Node, Index);
            // With a, b, c declared and a, c present, Index 1 holds c when b is reached, so b is
            // built, inserted at 1 and picked up by the loop below.
            if (least > 0 && (Node.Count() == 0 || (present && present->Name != name))) {
                ResolveRef(child, ns); // a reference to nothing is named as such, not left to the template
                std::unique_ptr<TXMLNode> made = CreateXMLTemplate(child, true, true);
                made->Name = name;
                // The insertion may refuse: in a choice with y present, the x built here is
                // dropped and the loop below finds no match.
                InsertInSchemaOrder(Top, Node, std::move(made));
            }
            for (int32_t occurrence = 0; occurrence < most; ++occurrence, ++Index) {
                TXMLNode* target = ChildAt(Node, Index);
                if (!target || target->Name != name)
                    break;
                // A filtered element still counts as an occurrence and moves Index, which keeps
                // the later declarations in step with the data.
                if (!Filtered(Control, *target))
                    EnumProc(TXSDSchemaEditor::Create(target, AParent, &Control, &child), Data);
            }
        } else if (child.Name == ns + QStringLiteral("complexType")) {
            // A named type gets a row on Node itself, so Index does not move and its content is
            // left to that row. An unnamed one is transparent and shares Index with its
            // surroundings.
            if (!child.GetAttr(QStringLiteral("name")).isEmpty()) {
                if (!Filtered(Control, Node))
                    EnumProc(TXSDSchemaEditor::Create(&Node, AParent, &Control, &child), Data);
            } else {
                WalkContent(Top, child, Node, Index, AParent, Control, EnumProc, Data, Depth + 1);
            }
        } else {
            if (child.GetAttr(QStringLiteral("name")) == dot)
                Control.SetHasGroup();
            if (IsContentHolder(child.Name, ns))
                WalkContent(Top, child, Node, Index, AParent, Control, EnumProc, Data, Depth + 1);
        }
    }
}

} // namespace

// Decl is both the starting point and the whole that missing elements are placed against. Index
// has to count from 0 at Node's first child, as the placement pass does; on return it stands
// behind the last element claimed.
void WalkDeclaration(TXMLNode& Decl, TXMLNode& Node, int& Index, TXSDSchemaEditor* AParent, IRowControl& Control,
                     const TPropEnumProc& EnumProc, void* Data)
{
    WalkContent(Decl, Decl, Node, Index, AParent, Control, EnumProc, Data, 0);
}

void WalkSchema(TXMLNode& SchemaRoot, TXMLNode& Node, IRowControl& Control, void* Data)
{
    int index = 0;
    WalkDeclaration(SchemaRoot, Node, index, nullptr, Control,
                    [&Control](std::unique_ptr<TXMLPropEditor> Row, void* RowData) {
                        Control.InsertRow(std::move(Row), RowData);
                    },
                    Data);
}

TXMLNode* InsertInSchemaOrder(TXMLNode& Decl, TXMLNode& Node, std::unique_ptr<TXMLNode> NewNode)
{
    if (!NewNode)
        return nullptr;
    const QString ns = Decl.NameSpace();
    TXMLNode* decl = &Decl;
    const QString type = Decl.GetAttr(QStringLiteral("type"));
    const QString ref = Decl.GetAttr(QStringLiteral("ref"));
    // A "type" wins over a "ref". A built-in type finds no global declaration, so a node of such a
    // type accepts no children and null comes back.
    if (!type.isEmpty())
        decl = GlobalDeclaration(Decl, type);
    else if (!ref.isEmpty())
        decl = GlobalDeclaration(Decl, ref);
    if (!decl)
        return nullptr;
    // Taken before the move, since InsertInto empties NewNode on success; on refusal the node is
    // freed with the parameter.
    TXMLNode* placed = NewNode.get();
    int position = 0;
    return InsertInto(*decl, Node, NewNode, position, ns) ? placed : nullptr;
}

} // namespace framework
