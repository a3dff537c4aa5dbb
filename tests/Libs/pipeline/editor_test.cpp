// The editors: a tree of nodes that mirrors the chain, and the editing panel that an
// editor makes on first selection, places, hides and frees.
#include "Libs/pipeline/dictionary.h"
#include "Libs/pipeline/editor.h"
#include "Libs/pipeline/processor_list.h"
#include "platform/controls/frame.h"
#include "platform/controls/panel.h"
#include "platform/runtime/exception.h"

#include "Libs/pipeline/support/test_processors.h"
#include "support/qstring_print.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

using namespace framework;

namespace {

// A host's core: its tree is a list of nodes it owns, and every AddNode, DeleteNode and
// InitEditorFrame is written down.
class THostCore : public TVornCore
{
public:
    THostCore() : TVornCore(nullptr) {}
    // The editors give their nodes back while the host is whole.
    ~THostCore() override { FreeEditor(); }

    TVornNode* AddNode(TVornEditor* Sender, TVornNode* AParent, const QString& AName, int32_t Index,
                       const QFont* Font, const QImage* Picture) override
    {
        Calls.append(QStringLiteral("add %1 under %2 at %3%4")
                         .arg(AName, AParent ? AParent->ID : QStringLiteral("-"), QString::number(Index),
                              Picture ? QStringLiteral(" with picture") : QString()));
        auto node = std::make_unique<TVornNode>();
        node->ID = AName;
        node->Editor = Sender;
        Nodes.push_back(std::move(node));
        return Nodes.back().get();
    }
    void DeleteNode(TVornNode* Node) override
    {
        Calls.append(QStringLiteral("delete ") + Node->ID);
        Nodes.erase(std::find_if(Nodes.begin(), Nodes.end(), [Node](const auto& n) { return n.get() == Node; }));
    }
    void InitEditorFrame(TVornEditor* AEditor) override { Calls.append(QStringLiteral("init ") + AEditor->Processor->Name()); }

    std::vector<std::unique_ptr<TVornNode>> Nodes;
    QStringList Calls;
};

// A host core over this chain, with its editor tree built.
struct TEditedPipeline
{
    TEditedPipeline()
        : Config(TXMLNode::CreateDoc(QStringLiteral(R"(<Core><Processors>
            <Processor class="TTestProcessor" name="a" help="topic-a" readonly="1"/>
            <Processor class="TVornCore" name="inner" help="topic-inner"><Core><Processors>
              <Processor class="TTestProcessor" name="b"><cfg readonly="1"/></Processor>
              <Processor class="TTestSubProcessor" name="c" readonly="0"/>
            </Processors></Core></Processor>
            <Processor class="TVornProcessorList" name="plans"><list keyfield="plan" itemclass="TTestProcessor" dictionary="plans"/></Processor>
          </Processors></Core>)")))
    {
        auto plans = std::make_unique<TVornDictionary>(&Core);
        Core.RegisterDictionary(QStringLiteral("plans"), plans.get());
        Core.ObjectList.Add(std::move(plans));
        Core.Register(nullptr, Config.get());
        Core.Editor = std::make_unique<TVornCoreEditor>(&Core);
        Core.Editor->RegisterEditor(&Core, &Core, nullptr, -1);
    }

    TVornEditor* EditorOf(const char* Name)
    {
        return Core.FindProcessor(QString::fromLatin1(Name))->Editor.get();
    }

    std::unique_ptr<TXMLNode> Config;
    THostCore Core;
};

class VornEditor : public ::testing::Test
{
protected:
    VornEditor() { RegisterEditorPicture(QStringLiteral("ttestprocessor"), QImage(16, 16, QImage::Format_ARGB32)); }
    ~VornEditor() override { UnregisterEditorPicture(QStringLiteral("TTestProcessor")); }

    ScopedTestClasses classes;
};

TEST_F(VornEditor, TheCoreEditorsTreeMirrorsTheChainDepthFirst)
{
    auto pipe = std::make_unique<TEditedPipeline>();
    THostCore& core = pipe->Core;
    // Pictures by class name ignoring case; the processor list shows its instances'.
    EXPECT_EQ(core.Calls, QStringList({"add Ядро under - at -1", "add a under Ядро at -1 with picture",
                                       "add inner under Ядро at -1", "add b under inner at -1 with picture",
                                       "add c under inner at -1", "add plans under Ядро at -1 with picture"}));
    EXPECT_NE(dynamic_cast<TVornCoreEditor*>(pipe->EditorOf("inner")), nullptr);
    EXPECT_NE(dynamic_cast<TVornCoreEditor*>(pipe->EditorOf("plans")), nullptr);
    EXPECT_EQ(pipe->EditorOf("a")->ClassType(), TVornEditor::StaticClass());
    EXPECT_EQ(pipe->EditorOf("b")->Core, &core);
    EXPECT_EQ(pipe->EditorOf("b")->SelfNode->Editor, pipe->EditorOf("b"));

    // "readonly" of the processor's configuration, "help" of its Processor element (the
    // configuration itself when the element has no child).
    struct Expected
    {
        const char* name;
        bool readOnly;
        const char* help;
    } expected[] = {{"a", true, "topic-a"}, {"inner", false, "topic-inner"}, {"b", true, ""}, {"c", false, ""}};
    for (const Expected& e : expected) {
        EXPECT_EQ(pipe->EditorOf(e.name)->ReadOnly, e.readOnly) << e.name;
        EXPECT_EQ(pipe->EditorOf(e.name)->HelpTopic, QString::fromLatin1(e.help)) << e.name;
    }

    // Freed with the host: every node goes back, the innermost first.
    core.Calls.clear();
    core.FreeEditor();
    EXPECT_EQ(core.Calls, QStringList({"delete a", "delete b", "delete c", "delete inner", "delete plans", "delete Ядро"}));
    EXPECT_TRUE(core.Nodes.empty());
}

// A form (not a frame) with its editing panel "Panel1" on it.
int gFormsMade = 0;
TWinControl* MakeForm(TComponent& Owner)
{
    auto* form = new TPanel(&Owner);
    form->SetName(QStringLiteral("Form1"));
    auto* panel = new TPanel(form, form);
    panel->SetName(QStringLiteral("Panel1"));
    ++gFormsMade;
    return form;
}

TEST_F(VornEditor, SelectingMakesTheFormOncePlacesItsPanelAndLeavingHidesIt)
{
    TEditedPipeline pipe;
    TPanel place;
    TVornEditor* editor = pipe.EditorOf("a");
    editor->FormClass = MakeForm;
    gFormsMade = 0;
    pipe.Core.Calls.clear();

    editor->OnSelect(editor->SelfNode, &place);
    ASSERT_NE(editor->Form.get(), nullptr);
    TWinControl* panel = editor->Panel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Name(), u"Panel1");
    EXPECT_EQ(panel->Parent(), &place);
    EXPECT_FALSE(panel->Widget()->isHidden());
    EXPECT_TRUE(editor->Form->Widget()->isHidden()); // the form's window is never shown
    EXPECT_EQ(pipe.Core.Calls, QStringList({"init a"}));

    editor->OnLeave();
    EXPECT_TRUE(panel->Widget()->isHidden());
    editor->OnSelect(editor->SelfNode, &place);
    EXPECT_FALSE(panel->Widget()->isHidden());
    EXPECT_EQ(gFormsMade, 1);
    EXPECT_EQ(pipe.Core.Calls, QStringList({"init a"}));

    // Destroying the editor frees panel and form and gives its node back.
    TComponentRef<TWinControl> form = editor->Form;
    TComponentRef<TWinControl> placed = editor->Panel;
    pipe.Core.FindProcessor(QStringLiteral("a"))->FreeEditor();
    EXPECT_EQ(form.get(), nullptr);
    EXPECT_EQ(placed.get(), nullptr);
    EXPECT_TRUE(place.Controls().empty());
    EXPECT_EQ(pipe.Core.Calls.last(), u"delete a");
}

TEST_F(VornEditor, AFrameIsItsOwnPanel)
{
    TEditedPipeline pipe;
    TPanel place;
    TVornEditor* editor = pipe.EditorOf("b");
    editor->FormClass = [](TComponent& Owner) -> TWinControl* {
        auto* frame = new TFrame(&Owner);
        (new TPanel(frame, frame))->SetName(QStringLiteral("Panel1"));
        return frame;
    };
    editor->OnSelect(editor->SelfNode, &place);
    EXPECT_EQ(editor->Panel.get(), editor->Form.get());
    EXPECT_EQ(place.Controls(), std::vector<TWinControl*>{editor->Form.get()});

    // A host that frees the place frees the frame on it; the editor then has none.
    TComponentRef<TWinControl> frame = editor->Form;
    {
        TPanel other;
        editor->OnSelect(editor->SelfNode, &other);
        EXPECT_EQ(frame->Parent(), &other);
        EXPECT_TRUE(place.Controls().empty());
    }
    EXPECT_EQ(frame.get(), nullptr);
    EXPECT_EQ(editor->Panel.get(), nullptr);
    pipe.Core.FindProcessor(QStringLiteral("b"))->FreeEditor();
}

TEST_F(VornEditor, TheBaseNodeHasNoChildrenAndWritesItsID)
{
    TVornNode node;
    node.ID = QStringLiteral("a");
    EXPECT_THROW(
        {
            try {
                node.Nodes(0);
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), u"Abstract error: TVornNode.Nodes");
                throw;
            }
        },
        Exception);
    EXPECT_EQ(node.AsXML(QStringLiteral("node"))->GetAttr(QStringLiteral("ID")), u"a");
}

} // namespace
