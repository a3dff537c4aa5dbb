/*
 * Reads a model's classes from a provider, gives each class its actions, and turns operation
 * templates into new stored actions. The model loads its classes when it is built, but a class
 * loads its actions only when Actions is first called, and UserActions and AddAction work on that
 * same list. Stored rows and new ones alike pass through CreateAction, which takes the action
 * class from the model at that moment. A host can therefore change the factory after building the
 * model, as long as no action has been loaded yet.
 */
#include "Libs/model/model_classes.h"

#include "Libs/model/table_schema.h"
#include "Libs/model/xml_provider.h"
#include "Libs/services/data/db_connection.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_object_writer.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"

namespace framework {

// TXClass

TXClass::TXClass(int32_t AID, TXModel* AModel) : Model(AModel), ID(AID) {}

TXClass::~TXClass() = default;

TXActionList& TXClass::Actions()
{
    // Null means not loaded yet, an empty list means loaded without actions, so a class that has
    // none does not ask the provider again.
    if (!fActions)
        Reload();
    return *fActions;
}

void TXClass::Reload()
{
    LoadActions(Model->Provider->GetData(QStringLiteral("CLASS_ACTIONS"), {ID}));
}

void TXClass::LoadActions(const TXMLNode* Rows)
{
    // The list object is kept and only emptied, so a reference from Actions outlives a Reload;
    // pointers to single actions, such as those from UserActions, do not.
    if (fActions)
        fActions->clear();
    else
        fActions = std::make_unique<TXActionList>();
    if (Rows)
        for (const auto& row : *Rows)
            if (row->NodeType == ntNode)
                fActions->push_back(CreateAction(*row));
}

std::unique_ptr<TXAction> TXClass::CreateAction(const TXMLNode& Data)
{
    std::unique_ptr<TXAction> action = Model->ActionClassFactory.New();
    action->Load(Data, ID);
    return action;
}

std::vector<TXAction*> TXClass::UserActions(int32_t User)
{
    // The rights fetched here stay in Access, so a later call with 0 works with those of the last
    // user asked for. Until then they are the ones LoadClasses stored.
    if (User != 0)
        Access = CheckedAppServer(AppServer).ClassAccess(ID, QString::number(User));
    std::vector<TXAction*> actions;
    for (const auto& action : Actions()) {
        const TAccessRight needed = action->Operation->Access;
        // Rights lie below acNone; the range test keeps Has from being asked about any other
        // value, and an action with a value above acNone is left out.
        if (needed == acNone || (needed < acNone && Access.Has(needed)))
            actions.push_back(action.get());
    }
    return actions;
}

TXAction* TXClass::AddAction(int32_t OperationID, TXConnection& D, const QString& MasterField)
{
    TXMLNode* operations = Model->Provider->GetData(QStringLiteral("OPERATIONS"), {});
    const TXMLNode* operation =
        operations ? operations->NodebyAttr(QStringLiteral("ID"), QString::number(OperationID)) : nullptr;
    if (!operation)
        throw Exception(QStringLiteral("Операция %1 не найдена").arg(OperationID));

    // These names fill the key and name markers of a class without a table. With a table they come
    // from its definition, and a table without a name field fills the name marker with nothing.
    QString keyField = QStringLiteral("ID");
    QString nameField = QStringLiteral("NAME");
    if (!Table.isEmpty()) {
        TTableObject table(D, Table);
        keyField = table->PrimaryKey();
        const TXMLNode* name = table->NameField();
        nameField = name ? name->GetAttr(QStringLiteral("FIELD_NAME")) : QString();
    }

    // The operation's own XML is the base of the new row, so CreateAction can read it like a
    // stored one; the scripts and the schema are set on top.
    auto row = TXMLNode::CreateDoc(operation->Code());
    // The template is taken by value because replace works in place. With the table ORDERS and the
    // key ID, a table marker, a dot and a key marker become "ORDERS.ID".
    const auto fill = [&](QString text, const QString& className) {
        return text.replace(QStringLiteral("<$TABLE$/>"), Table)
            .replace(QStringLiteral("<$NAME$/>"), className)
            .replace(QStringLiteral("<$KEYFIELD$/>"), keyField)
            .replace(QStringLiteral("<$NAMEFIELD$/>"), nameField);
    };
    const QString guiTemplate = operation->GetAttr(QStringLiteral("SCRIPT_TEMPLATE"));
    if (!guiTemplate.isEmpty())
        row->SetAttr(QStringLiteral("GUI_SCRIPT"), fill(guiTemplate, Name));
    // The server script gets the class name in lower case, the GUI script as it stands: a class
    // "Orders" appears as "orders" here and as "Orders" there.
    const QString serverTemplate = operation->GetAttr(QStringLiteral("SERVER_SCRIPT_TEMPLATE"));
    if (!serverTemplate.isEmpty())
        row->SetAttr(QStringLiteral("SCRIPT"), fill(serverTemplate, Name.toLower()));
    const QString operationName = operation->GetAttr(QStringLiteral("NAME"));
    if (!Table.isEmpty() && (operationName == QLatin1String("ADD") || operationName == QLatin1String("EDIT")))
        row->SetAttr(QStringLiteral("SCHEMA"), TableSchemaToXSD(D, Table, MasterField, false));
    row->SetAttrI(QStringLiteral("OPERATION_ID"), OperationID);

    // The action is made before the row is written, so that a template row the model
    // cannot read fails without leaving a stored action behind.
    std::unique_ptr<TXAction> action = CreateAction(*row);

    TXQuery* query = D.QUpdate();
    const QString newID = query->Insert(
        QStringLiteral("gui_actions"), QStringLiteral("class_id, operation_id, script, gui_script, schema"),
        {ID, OperationID, row->GetAttr(QStringLiteral("SCRIPT")), row->GetAttr(QStringLiteral("GUI_SCRIPT")),
         row->GetAttr(QStringLiteral("SCHEMA"))},
        QStringLiteral("ID"));
    query->Commit();

    // The list is touched only after the commit, so a failed insert adds nothing to it and the
    // action is freed on the way out.
    action->ID = StrToInt(newID);
    TXActionList& actions = Actions();
    actions.push_back(std::move(action));
    return actions.back().get();
}

const THtPropertyTable<TXClass>& TXClass::PropertyTable()
{
    static const THtPropertyTable<TXClass> table({
        HtField("ID", &TXClass::ID),
        HtField("Name", &TXClass::Name),
        HtField("Caption", &TXClass::Caption),
        HtField("Dictionary", &TXClass::Dictionary),
        HtField("Table", &TXClass::Table),
    });
    return table;
}

std::unique_ptr<TXMLNode> TXClass::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

// TXClasses

TXClass* TXClasses::Add(std::unique_ptr<TXClass> Class)
{
    // Read before the move, since Class is empty afterwards. When the id is taken, try_emplace
    // leaves Class alone, so the present entry stays and the rejected class is freed.
    const int32_t id = Class->ID;
    const auto [at, added] = fItems.try_emplace(id, std::move(Class));
    if (!added)
        throw EStringListError(QStringLiteral("SDuplicateString"));
    return at->second.get();
}

TXClass* TXClasses::Find(int32_t ID) const
{
    const auto found = fItems.find(ID);
    return found == fItems.end() ? nullptr : found->second.get();
}

// TXModel

TXModel::TXModel(TXProvider* AProvider) : Provider(AProvider)
{
    LoadClasses();
}

TXModel::~TXModel() = default;

void TXModel::LoadClasses()
{
    // Frees the old classes first, so pointers from an earlier Find end here, even if the provider
    // then has no row set and the model stays empty.
    Classes.Clear();
    const TXMLNode* rows = Provider->GetData(QStringLiteral("CLASSES"), {});
    if (!rows)
        return;
    for (const auto& row : *rows) {
        if (row->NodeType != ntNode)
            continue;
        auto dataClass = std::make_unique<TXClass>(row->GetAttrI(QStringLiteral("ID")), this);
        dataClass->Name = row->GetAttr(QStringLiteral("NAME"));
        dataClass->Caption = row->GetAttr(QStringLiteral("CAPTION"));
        dataClass->Access = CheckedAppServer(AppServer).ClassAccess(dataClass->ID, QStringLiteral("0"));
        dataClass->Table = row->GetAttr(QStringLiteral("TABLE_NAME"));
        dataClass->Dictionary = row->GetAttr(QStringLiteral("DICTIONARY"));
        // Two rows with the same ID raise here and end the load.
        Classes.Add(std::move(dataClass));
    }
}

const THtPropertyTable<TXModel>& TXModel::PropertyTable()
{
    static const THtPropertyTable<TXModel> table(std::initializer_list<THtPropertyInfo<TXModel>>{});
    return table;
}

std::unique_ptr<TXMLNode> TXModel::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

} // namespace framework
