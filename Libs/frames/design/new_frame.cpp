/*
 * Makes new frames at design time and turns an existing frame into a page. AddNewFrame asks for
 * the attributes in a dialog driven by NewFrameSchema, then builds a FRAME description from the
 * base class's default, the answers and, for a grid over a data class, SQL, header and search
 * schema generated from its table. While the dialog is open, NewFrameEditorChange fills in related
 * fields and GetFrameDictionary supplies the choices. ConvertToPages uses AddNewFrame for the
 * pages frame and then moves the old description into it. Classes and master tables are found
 * through the global CurrentView.
 */
#include "Libs/frames/design/new_frame.h"

#include "Libs/frames/design/table_frames.h"
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/inspector/nodescope.h"
#include "Libs/inspector/xsd_editor.h"
#include "Libs/inspector/xsd_schema_editor.h"
#include "Libs/model/frame_classes.h"
#include "Libs/model/model_classes.h"
#include "Libs/model/views.h"
#include "Libs/services/data/typed_dictionaries.h"
#include "Libs/services/server/app_server_dictionaries.h"
#include "Libs/services/xml/xml_node.h"
#include "html/controls/notification/show_notification.h"
#include "platform/controls/win_control.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/interface_cast.h"
#include "platform/system/translation.h"

namespace framework {

// Not owned. While it is null no class is found: the dialog fills nothing in, and a new grid keeps
// its default SQL and header.
TXView* CurrentView = nullptr;

namespace {

TXModel* CurrentModel()
{
    return CurrentView ? CurrentView->Model : nullptr;
}

// The class of the model with that id; null for none (or no model).
TXClass* ModelClass(const QString& ID)
{
    TXModel* model = CurrentModel();
    bool number = false;
    const int32_t id = ID.trimmed().toInt(&number);
    // Text that is not a number finds nothing: " 12 " looks up class 12, while an empty attribute
    // or "abc" gives null.
    return model && number ? model->Classes.Find(id) : nullptr;
}

// The table of the master frame's data class; empty when it has none or finding it fails.
QString MasterTable(const QString& MasterName)
{
    try {
        TXFrame* master = CurrentView ? CurrentView->Frames.Find(MasterName) : nullptr;
        if (master && master->ClassData && !master->ClassData->GetAttr(QStringLiteral("DATACLASS")).isEmpty())
            return master->GetDataClass()->Table;
    } catch (...) {
        // Without a master table the grid simply lists every row.
    }
    return QString();
}

// The description a new frame of the base class starts with, from a temporary host frame.
QString DefaultDescription(const TBaseClassDesc& BaseClass)
{
    QString xml;
    if (!BaseClass.C.Make)
        return xml;
    // The local owner frees the temporary control when the function returns; by then the text is
    // in xml. A base class without a Make function gives an empty description.
    TComponent owner;
    TWinControl* made = BaseClass.C.Make(owner);
    InterfaceCast<IXFrameHost>(made).DefaultDescription(xml);
    return xml;
}

// The grid's SQL and header, and the search schema, of a new frame over its data class.
void DescribeFromTable(TXMLNode& Element)
{
    TXMLNode* tree = Element.Nodes().NodebyName(QStringLiteral("TREE"));
    // Without a TREE node, a known data class or a table name the description stays as the base
    // class made it.
    TXClass* dataClass = tree ? ModelClass(Element.GetAttr(QStringLiteral("DATACLASS"))) : nullptr;
    if (!dataClass || dataClass->Table.isEmpty())
        return;
    QString sql;
    QString header;
    QString alias;
    TableToFrameXML(dataClass->ID, sql, header, alias, MasterTable(Element.GetAttr(QStringLiteral("MASTER"))),
                    QString());
    tree->SetNode(QStringLiteral("SQL"), sql);
    // The header is parsed before the old one is touched, then takes its place, or is added when
    // the default description had none.
    std::unique_ptr<TXMLNode> newHeader = tree->NewNode(tree);
    int pos = 0;
    newHeader->ParseXML(header, pos);
    if (TXMLNode* oldHeader = tree->Nodes().NodebyName(QStringLiteral("HEADER")))
        tree->ReplaceNode(oldHeader, std::move(newHeader));
    else
        tree->Nodes().Add(std::move(newHeader));

    if (TXMLNode* search = Element.Nodes().NodebyName(QStringLiteral("SEARCH"))) {
        QString schemaText;
        TableToFindSchema(dataClass->Table, schemaText);
        TXMLNode* schema = search->Nodes().GetCreateNode(QStringLiteral("SCHEMA"));
        std::unique_ptr<TXMLNode> find = schema->NewNode(schema);
        int at = 0;
        find->ParseXML(schemaText, at);
        // Cleared after the new schema has been parsed, so SCHEMA ends up with the generated one
        // as its only child.
        schema->Nodes().ClearNodes();
        schema->Nodes().Add(std::move(find));
    }
}

} // namespace

// The attribute names here become those of the dialog's form element, and AddNewFrame copies them
// to the new FRAME as they are.
QString NewFrameSchema(bool WithDataClass)
{
    QString schema = QStringLiteral(
        "<xsd:element name=\"form\">"
        "<xsd:attribute name=\"CAPTION\" caption=\"Заголовок\" type=\"xsd:string\" semantic=\"PROPERCASE\"/>"
        "<xsd:attribute name=\"NAME\" caption=\"Название\" type=\"xsd:string\" semantic=\"UPPER\" required=\"true\"/>"
        "<xsd:attribute name=\"MASTER\" caption=\"Мастер-форма\" type=\"xsd:string\" id=\"@localframes\"/>"
        "<xsd:attribute name=\"DETAILFIELD\" caption=\"Detail-поле\" type=\"xsd:string\"/>");
    if (WithDataClass)
        schema += QStringLiteral(
            "<xsd:attribute name=\"DATACLASS\" caption=\"Класс данных\" type=\"xsd:integer\" id=\"@classes\"/>");
    return schema + QStringLiteral("</xsd:element>");
}

TXMLNode* TGUIFrame::AddNewFrame(const QString& FrameClassName, TXMLNode* ControlData)
{
    if (!ControlData)
        throw Exception(QStringLiteral("A new frame needs the description it is added to"));
    // A class missing from the list is allowed: the dialog then has no data class field, and the
    // frame starts from an empty description.
    const TBaseClassDesc* baseClass = BaseFrameClasses().Find(FrameClassName);
    const std::unique_ptr<TXMLNode> schema = TXMLNode::CreateDoc(NewFrameSchema(baseClass != nullptr));

    const std::unique_ptr<TXMLNode> form = TXMLNode::CreateDoc(QStringLiteral("<F/>"));
    // Suggested values, set before the dialog opens so that the user can still change them.
    form->SetAttr(QStringLiteral("MASTER"), Root()->Name());
    if (FrameClassName.compare(QLatin1String("TPagesFrame"), Qt::CaseInsensitive) == 0) {
        form->SetAttr(QStringLiteral("NAME"), QStringLiteral("PAGES"));
        form->SetAttr(QStringLiteral("CAPTION"), TranslateText(QStringLiteral("Страницы")));
    }

    {
        // The block ends the editor's life before the description is built. The schema and the
        // form are declared outside it because the editor works on plain pointers to them.
        const std::unique_ptr<TXSDEditor> editor = TXSDEditor::CreateWithCaption(nullptr, QStringLiteral("Новая форма"));
        editor->XP->OnChange = [this](QObject* Sender, TXMLPropEditor* Prop) { NewFrameEditorChange(Sender, Prop); };
        editor->XP->OnGetDictionary = [this](QObject* Sender, TXSDSchemaEditor* Editor, const QString& Name,
                                             std::shared_ptr<IXDictionary>& Dictionary) {
            GetFrameDictionary(Sender, Editor, Name, Dictionary);
        };
        // Cancelled: ControlData has not been touched, and callers such as ConvertToPages take
        // null to mean that.
        if (!editor->Run(schema.get(), form.get(), nullptr))
            return nullptr;
    }

    const QString description = baseClass ? DefaultDescription(*baseClass) : QString();
    std::unique_ptr<TXMLNode> element = ControlData->NewNode(ControlData);
    int pos = 0;
    element->ParseXML(QStringLiteral("<FRAME>") + description + QStringLiteral("</FRAME>"), pos);
    // The order counts: the answers go over the parsed default, CLASS is set after them so that it
    // holds the requested class, and DescribeFromTable needs DATACLASS and MASTER in place. The
    // element joins ControlData last, so an exception on the way leaves the description unchanged.
    // ControlData owns the returned node.
    element->CopyAttributesFrom(*form);
    element->SetAttr(QStringLiteral("CLASS"), FrameClassName);
    DescribeFromTable(*element);
    return ControlData->Nodes().Add(std::move(element));
}

void TGUIFrame::ConvertToPages(TGUIFrame* XF)
{
    TXMLNode* description = XF ? XF->Data : nullptr;
    if (!description || !description->Parent)
        throw Exception(QStringLiteral("The frame %1 is not described inside another frame")
                            .arg(XF ? XF->Name() : QString()));
    // Checked before the dialog opens, so the user is not asked for a frame that could not be
    // created.
    if (!View)
        throw Exception(QStringLiteral("The frame %1 belongs to no view").arg(Name()));
    // Kept now, since the description's parent changes when it is moved below.
    TXMLNode* owner = description->Parent;
    TXMLNode* pages = AddNewFrame(QStringLiteral("TPagesFrame"), owner);
    if (!pages)
        return;
    try {
        View->CreateXFrame(pages->GetAttr(QStringLiteral("CLASS")), this, pages);
    } catch (...) {
        // A pages frame that cannot be made leaves the description as it was.
        owner->Nodes().DeleteNode(pages);
        throw;
    }
    TXMLNode* pageControl = pages->Nodes().GetCreateNode(QStringLiteral("PAGECONTROL"));
    // Extract hands over ownership, so the node moves with all its content. An owner holding frame
    // A ends up holding the pages frame, whose PAGECONTROL holds A as a PAGE. Only the description
    // moves; the running frame stays where it is, hence the request to restart.
    std::unique_ptr<TXMLNode> page = owner->Nodes().Extract(description);
    page->Name = QStringLiteral("PAGE");
    pageControl->Nodes().AddChild(std::move(page));
    Save();
    ShowHtmlNotification(TranslateText(QStringLiteral("Перезапустите программу")), 2000, 600, 150, -1, -1);
}

void TGUIFrame::NewFrameEditorChange(QObject* Sender, TXMLPropEditor* Prop)
{
    auto* inspector = dynamic_cast<TNodescope*>(Sender);
    auto* row = dynamic_cast<TXSDSchemaEditor*>(Prop);
    TXModel* model = CurrentModel();
    TXMLNode* form = inspector ? inspector->CurNode() : nullptr;
    if (!row || !form || !model)
        return;
    const QString field = row->RealName();
    // A caption picks a class only while none is chosen, so a choice made by the user is not
    // overwritten.
    if (field == QLatin1String("CAPTION") && form->GetAttr(QStringLiteral("DATACLASS")).isEmpty()) {
        const QString caption = form->GetAttr(QStringLiteral("CAPTION"));
        // The classes come in hash order: of several with the caption, the lowest id wins.
        TXClass* found = nullptr;
        // Case is ignored: with classes 12 and 7 both captioned "Clients", typing "clients" picks
        // 7, whichever comes first in the loop.
        for (const auto& [id, dataClass] : model->Classes)
            if (dataClass->Caption.compare(caption, Qt::CaseInsensitive) == 0 && (!found || id < found->ID))
                found = dataClass.get();
        if (!found)
            return;
        form->SetAttr(QStringLiteral("DATACLASS"), IntToStr(found->ID));
        if (form->GetAttr(QStringLiteral("NAME")).isEmpty())
            form->SetAttr(QStringLiteral("NAME"), found->Table.toUpper().trimmed());
        // The attributes were set on the element directly, so the inspector has to reread them to
        // show them.
        inspector->FullRefresh();
    } else if (field == QLatin1String("DATACLASS")) {
        TXClass* dataClass = ModelClass(form->GetAttr(QStringLiteral("DATACLASS")));
        if (!dataClass)
            return;
        // Only empty fields are filled; a caption or name that is already there survives a change
        // of class.
        if (form->GetAttr(QStringLiteral("CAPTION")).isEmpty())
            form->SetAttr(QStringLiteral("CAPTION"), dataClass->Caption);
        if (form->GetAttr(QStringLiteral("NAME")).isEmpty())
            form->SetAttr(QStringLiteral("NAME"), dataClass->Table);
        inspector->FullRefresh();
    }
}

void TGUIFrame::GetFrameDictionary(QObject* Sender, TXSDSchemaEditor* Editor, const QString& Name,
                                   std::shared_ptr<IXDictionary>& Dictionary)
{
    Q_UNUSED(Sender);
    if (Name.compare(QLatin1String("localframes"), Qt::CaseInsensitive) == 0) {
        // The frame keeps its dictionary: the pointer handed out owns nothing.
        Dictionary = std::shared_ptr<IXDictionary>(std::shared_ptr<IXDictionary>(), LocalFrames());
        return;
    }
    GetDictionary(AppServer, this, Editor, Name, Dictionary);
}

TStringDictionary* TGUIFrame::LocalFrames()
{
    if (!LocalFramesDictionary)
        LocalFramesDictionary = std::make_unique<TStringDictionary>();
    // The same object is refilled, so pointers handed out earlier stay valid while captions and
    // owners are read afresh.
    LocalFramesDictionary->Clear();
    // Climbs from the direct owner to the top, so this frame itself is not listed. Owners that are
    // not frames are skipped without ending the climb, and of two frames with the same name the
    // nearer one is kept.
    for (TComponent* owner = Owner(); owner; owner = owner->Owner())
        if (auto* frame = dynamic_cast<TXFrame*>(owner); frame && !LocalFramesDictionary->ContainsKey(frame->Name()))
            LocalFramesDictionary->Add(frame->Name(), frame->Caption);
    return LocalFramesDictionary.get();
}

} // namespace framework
