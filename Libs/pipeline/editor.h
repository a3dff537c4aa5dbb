#pragma once

#include "Libs/pipeline/vorn_class.h"
#include "Libs/services/server/app_server.h"
#include "platform/components/component.h"
#include "platform/forms/control_classes.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QImage;
class TXMLNode;
class TWinControl;

namespace framework {

class TVornCore;
class TVornDictionary;
class TVornNode;
class TVornProcessor;

// The rights a host grants on a processor's configuration: the server's rights.
using TVornAccessRights = TAccessRights;

// The pictures of the configuration tree: one image per processor class, by the
// upper-cased class name. Hosts add theirs at start (from Qt resources, for instance).
void RegisterEditorPicture(const QString& ClassName, const QImage& Picture);
void UnregisterEditorPicture(const QString& ClassName);
// The picture of the class; null when none is registered. The image lives until it is
// registered again or unregistered.
const QImage* EditorPicture(const QString& ClassName);

// The editor of one processor: its node in the host's configuration tree and the panel
// that edits it. The tree is the host's: the editor asks its core for a node (AddNode)
// and gives it back at its end (DeleteNode). The panel comes from a form the editor
// makes on first selection and owns: the form itself when it is a frame, else the
// form's component named "Panel1".
//
// A host frees its editors (TVornProcessor::FreeEditor of the root) while its core is
// whole, since the editors give their nodes back through it.
class TVornEditor : public TVornClass
{
public:
    explicit TVornEditor(TVornCore* AOwner);
    ~TVornEditor() override;

    static const CVornClass* StaticClass();
    const CVornClass* ClassType() const override { return StaticClass(); }

    // Gives the panel and the form up and the node back to the core (DeleteNode); a
    // failure of the core is raised, what was freed stays freed.
    void BeforeDestruction() override;

    // The configuration text of a new processor named Name; none by default.
    virtual QString BlankTemplate(const QString& Name) { return QString(); }
    // Asks the user for a new processor's configuration; none by default.
    virtual QString RunCreateWizard() { return QString(); }
    // Edits AProcessor of ACore: takes a node under ANode at Index (with the picture of
    // the processor's class, for a processor list of its instances' class) and reads
    // "readonly" of the processor's configuration and "help" of its Processor element.
    virtual void RegisterEditor(TVornCore* ACore, TVornProcessor* AProcessor, TVornNode* ANode, int32_t Index);
    // The node was selected: on first selection the form is made and the owner core
    // prepares it (InitEditorFrame); the panel is moved onto Place and shown.
    virtual void OnSelect(TVornNode* Node, TWinControl* Place);
    // The node was left: the panel is hidden.
    virtual void OnLeave();
    virtual void OnDelete(TVornNode* Node) {}
    virtual void OnCopy() {}
    virtual void OnPaste() {}
    // Goes to the object AID of the class AClass; editors that can do so override it.
    virtual void OnGoto(const QString& AClass, const QString& AID);
    virtual void AfterDictionaryChanged(TVornDictionary* Dictionary, const QString& id, TChangeAction Action) {}

    std::function<void()> FOnChange;
    TVornProcessor* Processor = nullptr;
    TVornCore* Core = nullptr;
    // Makes the editing form or frame; the editor owns what it makes.
    TControlFactory FormClass;
    // Read as null once gone (a host that frees the place frees the panel on it).
    TComponentRef<TWinControl> Form;
    TComponentRef<TWinControl> Panel;
    TVornNode* SelfNode = nullptr;
    TVornAccessRights Access;
    QString Description;
    QString HelpTopic;
    bool ReadOnly = false;

private:
    // Hides and frees the panel and the form.
    void FreeForm() noexcept;
    // Gives SelfNode back to the core.
    void ReleaseNode();

    // The owner of the form, so that the form goes with the editor.
    std::unique_ptr<TComponent> fForms;
};

// The editor of a core: its node holds the nodes of the core's processors, each made by
// the processor's own editor, so that the tree mirrors the chain.
class TVornCoreEditor : public TVornEditor
{
public:
    explicit TVornCoreEditor(TVornCore* AOwner) : TVornEditor(AOwner) {}

    static const CVornClass* StaticClass();
    const CVornClass* ClassType() const override { return StaticClass(); }

    // The editor's own node, then (loading the chain when it is empty) an editor of its
    // EditorClass for every processor of the core, each registered under this node.
    void RegisterEditor(TVornCore* ACore, TVornProcessor* AProcessor, TVornNode* ANode, int32_t Index) override;
};

// A node of the host's configuration tree, made by the host's core for an editor.
class TVornNode
{
public:
    virtual ~TVornNode() = default;

    // The child node at Index; hosts' nodes answer it, the base raises
    // "Abstract error: TVornNode.Nodes".
    virtual TVornNode* Nodes(int32_t Index);

    // One element named Tag with the attribute ID.
    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TVornNode>& PropertyTable();

    QString ID;
    void* Data = nullptr;
    TVornEditor* Editor = nullptr;
    // The host tree's node.
    void* Node = nullptr;
};

} // namespace framework
