/*
 * Connects processors to nodes in a core's tree and to the forms that edit them. RegisterEditor
 * comes first: it ties the editor to its core and processor and creates the node, and for a nested
 * core it goes on through that core's processors, so the tree grows level by level. Forms are made
 * later, when a node is first selected, and are then only shown and hidden. Pictures are looked up
 * while the node is being added, so they have to be registered before that.
 */
#include "Libs/pipeline/editor.h"

#include "Libs/pipeline/core.h"
#include "Libs/pipeline/processor_list.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_object_writer.h"
#include "platform/controls/frame.h"
#include "platform/controls/win_control.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"
#include "platform/system/debug_output.h"

#include <QImage>
#include <QWidget>
#include <map>

namespace framework {

namespace {

// Pictures by upper-cased class name; used on the window thread only.
std::map<QString, QImage>& Pictures()
{
    // Built on first call, so pictures can be registered even while other static objects are still
    // being constructed.
    static std::map<QString, QImage> pictures;
    return pictures;
}

// The element that holds a processor's editor attributes ("help"): the Processor
// element, which is the configuration itself when it has no child element.
const TXMLNode* ProcessorElement(const TXMLNode* Config)
{
    if (!Config)
        return nullptr;
    return Config->Name == QLatin1String("Processor") ? Config : Config->Parent;
}

} // namespace

void RegisterEditorPicture(const QString& ClassName, const QImage& Picture)
{
    Pictures().insert_or_assign(AnsiUpperCase(ClassName), Picture);
}

void UnregisterEditorPicture(const QString& ClassName)
{
    Pictures().erase(AnsiUpperCase(ClassName));
}

const QImage* EditorPicture(const QString& ClassName)
{
    const auto& pictures = Pictures();
    const auto found = pictures.find(AnsiUpperCase(ClassName));
    // Points into the map: it stays valid while other classes are added, but not after this class
    // is unregistered.
    return found == pictures.end() ? nullptr : &found->second;
}

// ---- TVornEditor -------------------------------------------------------------------------

TVornEditor::TVornEditor(TVornCore* AOwner) : TVornClass(AOwner) {}

TVornEditor::~TVornEditor()
{
    FreeForm();
    // Still set only when BeforeDestruction has not released the node. The exception is caught
    // because one leaving a destructor would end the program.
    if (SelfNode) {
        try {
            ReleaseNode();
        } catch (...) {
            DebugOutput(CurrentExceptionText());
        }
    }
}

const CVornClass* TVornEditor::StaticClass()
{
    static const CVornClass c(QStringLiteral("TVornEditor"), TVornClass::StaticClass(), VornFactory<TVornEditor>());
    return &c;
}

void TVornEditor::BeforeDestruction()
{
    FreeForm();
    ReleaseNode();
}

void TVornEditor::FreeForm() noexcept
{
    TWinControl* form = Form;
    TWinControl* panel = Panel;
    // Both members are cleared before anything is freed, so code that runs during the deletion
    // finds no form to use.
    Form = nullptr;
    Panel = nullptr;
    if (panel && panel != form) {
        // The panel's widget goes back into the form's, so that it is freed with the form
        // even when its control does not own it.
        if (QWidget* widget = panel->Widget()) {
            widget->hide();
            if (form && form->Widget())
                widget->setParent(form->Widget());
        }
        // A separate panel is deleted before the form. When the form is its own panel it is only
        // hidden here and deleted once, as the form.
        delete panel;
    } else if (panel && panel->Widget()) {
        panel->Widget()->hide();
    }
    delete form;
    fForms.reset();
}

void TVornEditor::ReleaseNode()
{
    TVornNode* node = SelfNode;
    // Cleared first, so the node is not deleted a second time if DeleteNode throws or leads back
    // here.
    SelfNode = nullptr;
    if (node && Core)
        Core->DeleteNode(node);
}

void TVornEditor::RegisterEditor(TVornCore* ACore, TVornProcessor* AProcessor, TVornNode* ANode, int32_t Index)
{
    Core = ACore;
    Processor = AProcessor;
    if (!Core || !Processor)
        throw Exception(QStringLiteral("An editor needs a core and a processor"));

    const CVornClass* cls = Processor->ClassType();
    // A processor list with an element class gets the picture of that class instead of its own.
    if (auto* list = dynamic_cast<TVornProcessorList*>(Processor); list && list->AClass)
        cls = list->AClass;
    SelfNode = Core->AddNode(this, ANode, Processor->Name(), Index, nullptr, EditorPicture(cls->ClassName()));

    const TXMLNode* config = Processor->Config;
    ReadOnly = config && config->GetAttr(QStringLiteral("readonly")) == QLatin1String("1");
    const TXMLNode* element = ProcessorElement(config);
    HelpTopic = element ? element->GetAttr(QStringLiteral("help")) : QString();
}

void TVornEditor::OnSelect(TVornNode* Node, TWinControl* Place)
{
    // The form is made on the first selection and kept for later ones. If FormClass gives none,
    // the next selection tries again.
    if (!Form && FormClass) {
        if (!fForms)
            fForms = std::make_unique<TComponent>();
        Form = FormClass(*fForms);
        if (Form) {
            TVornCore* core = Owner ? Owner : Core;
            if (core)
                core->InitEditorFrame(this);
        }
    }
    if (!Panel && Form) {
        // A frame is shown whole. From another form only the component "Panel1" is taken, and
        // without one nothing is shown.
        if (dynamic_cast<TFrame*>(Form.get()))
            Panel = Form.get();
        else
            Panel = dynamic_cast<TWinControl*>(Form->FindComponent(QStringLiteral("Panel1")));
    }
    TWinControl* panel = Panel;
    if (!panel)
        return;
    if (Place && panel->Parent() != Place)
        panel->SetParent(Place);
    if (QWidget* widget = panel->Widget())
        widget->show();
}

// Only hides the panel; the form keeps its state until the next OnSelect.
void TVornEditor::OnLeave()
{
    if (TWinControl* panel = Panel)
        if (QWidget* widget = panel->Widget())
            widget->hide();
}

void TVornEditor::OnGoto(const QString& AClass, const QString& AID)
{
    throw Exception(QStringLiteral("Abstract Error"));
}

// ---- TVornCoreEditor ---------------------------------------------------------------------

const CVornClass* TVornCoreEditor::StaticClass()
{
    static const CVornClass c(QStringLiteral("TVornCoreEditor"), TVornEditor::StaticClass(),
                              VornFactory<TVornCoreEditor>());
    return &c;
}

void TVornCoreEditor::RegisterEditor(TVornCore* ACore, TVornProcessor* AProcessor, TVornNode* ANode, int32_t Index)
{
    TVornEditor::RegisterEditor(ACore, AProcessor, ANode, Index);
    TVornCore* core = AProcessor->AsCore();
    if (!core)
        return;
    if (core->Processors.empty())
        core->LoadAllProcessors();
    // A copy, so the loop stays valid if registering an editor changes the core's own list.
    const std::vector<TVornProcessor*> chain = core->Processors;
    for (TVornProcessor* p : chain) {
        // This check is also what makes the static_cast to TVornEditor below valid.
        if (!p->EditorClass || !p->EditorClass->InheritsFrom(TVornEditor::StaticClass()))
            continue;
        std::unique_ptr<TVornClass> made = p->EditorClass->Create(p->Owner);
        if (!made)
            continue;
        // An editor the processor had gives its node back first.
        p->FreeEditor();
        p->Editor.reset(static_cast<TVornEditor*>(made.release()));
        // Nodes go to the same Core as this editor's, below its own node. If the processor is
        // itself a core with an editor of this class, the call repeats the loop one level down.
        p->Editor->RegisterEditor(Core, p, SelfNode, -1);
    }
}

// ---- TVornNode ---------------------------------------------------------------------------

TVornNode* TVornNode::Nodes(int32_t Index)
{
    throw Exception(QStringLiteral("Abstract error: TVornNode.Nodes"));
}

std::unique_ptr<TXMLNode> TVornNode::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

const THtPropertyTable<TVornNode>& TVornNode::PropertyTable()
{
    static const THtPropertyTable<TVornNode> table{
        HtField("ID", &TVornNode::ID),
    };
    return table;
}

} // namespace framework
