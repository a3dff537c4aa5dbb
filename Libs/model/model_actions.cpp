/*
 * Builds a tree of actions from XML rows and picks a sub-action by the schema of its input. Load
 * makes a sub-action for each child element through the action's own class and loads it the same
 * way, so one row fills the whole tree. Schemas are parsed only when SchemaNode is first asked,
 * which ActionBySchema does for the sub-actions it compares.
 */
#include "Libs/model/model_actions.h"

#include "Libs/services/text/number_routines.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_object_writer.h"

namespace framework {

namespace {

// A stored access ordinal as a right. Ordinals that do not fit the byte the right is
// kept in become 255, a right nobody has, instead of wrapping round onto a real one.
TAccessRight AccessOf(int64_t Ordinal)
{
    // Cut down to a byte, 256 would turn into 0 and 300 into 44; both give 255 here, as does -1.
    return Ordinal >= 0 && Ordinal <= 255 ? TAccessRight(Ordinal) : TAccessRight(255);
}

} // namespace

// TXOperation

const THtPropertyTable<TXOperation>& TXOperation::PropertyTable()
{
    static const THtPropertyTable<TXOperation> table({
        HtField("ID", &TXOperation::ID),
        HtField("Name", &TXOperation::Name),
        HtField("Caption", &TXOperation::Caption),
        HtField("Hint", &TXOperation::Hint),
        HtField("ImageIndex", &TXOperation::ImageIndex),
        HtField("GroupIndex", &TXOperation::GroupIndex),
        HtField("UseObject", &TXOperation::UseObject),
        HtField("Access", &TXOperation::Access),
    });
    return table;
}

std::unique_ptr<TXMLNode> TXOperation::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

// CXAction

std::unique_ptr<TXAction> CXAction::New() const
{
    std::unique_ptr<TXAction> action = fMake();
    // The TXAction constructor has set fClass to plain TXAction. Without this line a derived
    // action would load its sub-actions as TXAction objects.
    action->fClass = *this;
    return action;
}

// TXAction

TXAction::TXAction() : fClass(CXAction::Of<TXAction>()) {}

TXAction::~TXAction() = default;

void TXAction::Load(const TXMLNode& A, int32_t AClass)
{
    // Every conversion comes first, so that a bad row changes nothing.
    auto operation = std::make_unique<TXOperation>();
    operation->ID = A.GetAttrI(QStringLiteral("OPERATION_ID"));
    operation->Name = A.GetAttr(QStringLiteral("NAME"));
    operation->Caption = A.GetAttr(QStringLiteral("CAPTION"));
    operation->Hint = A.GetAttr(QStringLiteral("HINT"));
    operation->ImageIndex = int32_t(iStrToInt(A.GetAttr(QStringLiteral("IMAGEINDEX"))));
    operation->GroupIndex = A.GetAttrI(QStringLiteral("GROUP_INDEX"));
    // Exactly "1" means true; any other text, "true" included, means false.
    operation->UseObject = A.GetAttr(QStringLiteral("USE_OBJECT")) == QLatin1String("1");
    operation->Access = AccessOf(iStrToInt(A.GetAttr(QStringLiteral("ACCESS"))));
    // Converted here though stored only at the end, because it can raise.
    const int32_t id = A.GetAttrI(QStringLiteral("ID"));

    TXActionList subActions;
    // Children that are not elements, such as text, are skipped.
    for (const auto& child : A)
        if (child->NodeType == ntNode) {
            std::unique_ptr<TXAction> sub = fClass.New();
            // Sub-actions get the same data class id. An error at any depth passes up through here
            // before this action has changed, and the local list frees the sub-actions made so
            // far.
            sub->Load(*child, AClass);
            subActions.push_back(std::move(sub));
        }

    // The conversions are done, so from here on the new values replace the old ones. The former
    // operation is freed, and pointers to it become invalid.
    Operation = std::move(operation);
    Script = A.GetAttr(QStringLiteral("SCRIPT"));
    GUIScript = A.GetAttr(QStringLiteral("GUI_SCRIPT"));
    WebScript = A.GetAttr(QStringLiteral("WEB_SCRIPT"));
    Schema = A.GetAttr(QStringLiteral("SCHEMA"));
    Submenu = A.GetAttr(QStringLiteral("SUBMENU"));
    fSchemaNode.reset(); // it belonged to the old Schema
    ClassID = AClass;
    ID = id;
    // Frees the former sub-actions, so pointers that ActionBySchema gave out earlier must not be
    // used after a reload.
    SubActions = std::move(subActions);
}

TXMLNode* TXAction::SchemaNode()
{
    // If parsing raises, nothing is stored and the next call parses again. A parsed schema is not
    // compared with the text later: code that assigns Schema directly must also reset fSchemaNode.
    if (!fSchemaNode && !Schema.isEmpty())
        fSchemaNode = TXMLNode::CreateDoc(Schema);
    return fSchemaNode.get();
}

TXAction* TXAction::ActionBySchema(const TXMLNode* XN)
{
    if (!XN)
        return this;
    const QString type = XN->GetAttr(QStringLiteral("TYPE"));
    // Only direct sub-actions are compared, not those nested deeper. Their schemas are parsed one
    // by one until a match, so bad schema text in an earlier sub-action raises even if a later one
    // would match.
    for (const auto& sub : SubActions) {
        const TXMLNode* schema = sub->SchemaNode();
        if (schema && schema->GetAttr(QStringLiteral("name")) == type)
            return sub.get();
    }
    // Falling back on this action means callers never get null.
    return this;
}

const THtPropertyTable<TXAction>& TXAction::PropertyTable()
{
    // Operation, SubActions and Editor are not among the listed properties.
    static const THtPropertyTable<TXAction> table({
        HtField("ID", &TXAction::ID),
        HtField("ClassID", &TXAction::ClassID),
        HtField("Script", &TXAction::Script),
        HtField("GUIScript", &TXAction::GUIScript),
        HtField("WebScript", &TXAction::WebScript),
        HtField("Schema", &TXAction::Schema),
        HtField("Submenu", &TXAction::Submenu),
    });
    return table;
}

std::unique_ptr<TXMLNode> TXAction::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

} // namespace framework
