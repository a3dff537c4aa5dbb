// Host objects: the identifier hook, methods found up the class chain, chained calls and
// published properties.
#include "platform/interpreter/interpreter_test_util.h"
#include "platform/interpreter/interpreter_class.h"

#include <gtest/gtest.h>

namespace {

// A small object tree: every node has a name and children; a "TFolder" is a "TNode".
struct TFakeNode
{
    QString Name;
    // The pointers do not own their nodes, which are members of the fixture, so one node can hang
    // under several parents.
    std::vector<TFakeNode*> Children;
};

// Registers two classes with the global adapter and gives the program a hook that supplies the
// root object. Scripts then reach the C++ nodes through the registered getters, which receive the
// node as an untyped pointer and cast it back to TFakeNode.
struct InterpreterObjects : testing::Test
{
    InterpreterObjects()
    {
        // Members are initialised before this body runs, so the adapter has already been emptied
        // when the classes are added.
        TInterpreterAdapter& a = Adapter;
        Node = a.AddClass(u"fake"_qs, u"TNode"_qs);
        Folder = a.AddClass(u"fake"_qs, u"TFolder"_qs, u"TNode"_qs);
        a.AddGet(u"TNode"_qs, u"GetName"_qs, [](void* I, const TInterpreterArgs&) {
            return TInterpreterValue(static_cast<TFakeNode*>(I)->Name);
        }, 0);
        // The last argument is the number of parameters a script must pass, 1 here and 0 for
        // GetName. The index is converted by AsInteger, which is why '1' works and 'x' is an
        // error.
        a.AddGet(u"TFolder"_qs, u"Child"_qs, [this](void* I, const TInterpreterArgs& Args) {
            const auto& children = static_cast<TFakeNode*>(I)->Children;
            const int64_t index = Args[0].AsInteger();
            // The index is cast to size_t only once it is known not to be negative; anything out
            // of range gives a null pointer, which scripts see as nil.
            TFakeNode* child = index >= 0 && index < int64_t(children.size()) ? children[size_t(index)] : nullptr;
            // The class is chosen per node: one with children becomes a TFolder, one without a
            // plain TNode that has no Count or Child.
            return TInterpreterValue::Object(child, child && !child->Children.empty() ? Folder : Node);
        }, 1);
        a.AddProperty(u"TNode"_qs, u"Name"_qs, [](void* I) { return TInterpreterValue(static_cast<TFakeNode*>(I)->Name); });
        a.AddProperty(u"TFolder"_qs, u"Count"_qs, [](void* I) {
            return TInterpreterValue(int64_t(static_cast<TFakeNode*>(I)->Children.size()));
        });
        // Root holds Sub and Leaf, and Sub holds Leaf again, so Root.Count + Root.Child(0).Count
        // is 2 + 1 = 3.
        Root.Children = {&Sub, &Leaf};
        Sub.Children = {&Leaf};
        P.Program.OnGetValue = [this](const QString& Identifier, TInterpreterValue& Value) {
            // Every request is noted before the name is compared, in the spelling used by the
            // script. Returning false below makes the identifier unknown.
            Asked << Identifier;
            if (Identifier.compare(u"root"_qs, Qt::CaseInsensitive) != 0)
                return false;
            Value = TInterpreterValue::Object(&Root, Folder);
            return true;
        };
    }
    // The program reads the global adapter; each test fills it afresh.
    TInterpreterAdapter& Adapter = (GlobalInterpreterAdapter().Clear(), GlobalInterpreterAdapter());
    // The Child getter captures this fixture, so it must not stay in the global adapter after the
    // fixture is gone.
    ~InterpreterObjects() override { GlobalInterpreterAdapter().Clear(); }

    const TInterpreterClass* Node = nullptr;
    const TInterpreterClass* Folder = nullptr;
    TFakeNode Root{u"root"_qs, {}}, Sub{u"sub"_qs, {}}, Leaf{u"leaf"_qs, {}};
    TRecordingProgram P;
    QStringList Asked;
};

} // namespace

TEST_F(InterpreterObjects, MethodsAndPropertiesUpTheClassChainAndInChains)
{
    const struct
    {
        const char* Expression;
        const char* Shown;
    } cases[] = {
        {"Root.GetName", "root"},     // a method without parentheses
        {"ROOT.getname()", "root"},   // names ignore case; the hook is asked as written
        {"Root.Child(0).Child(0).GetName", "leaf"},
        {"Root.Child('1').name", "leaf"}, // arguments convert to what the method reads
        {"Root.Count + Root.Child(0).Count", "3"},
        {"Root.Child(5) = nil", "True"},
        {"Root.Child(0) = Root.Child(0)", "True"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(P.Run(Main(u"ShowMessage("_qs + QString::fromUtf8(c.Expression) + u")"_qs)).toStdString(), c.Shown)
            << c.Expression;
    // The list is searched with case in mind, so this finds only the spelling from the second
    // expression.
    EXPECT_TRUE(Asked.contains(u"ROOT"_qs));
    // An object kept in a variable and passed to a routine.
    EXPECT_EQ(P.Run(Main(u"n := Root.Child(0); ShowMessage(NameOf(n))"_qs,
                         u"var n; function NameOf(x): string; begin Result := x.GetName end;"_qs)),
              u"sub"_qs);
}

// The place is that of the member name, not of the start of the chain: in "Root.Child(9).GetName"
// the nil comes from Child, but column 15 is where GetName stands.
TEST_F(InterpreterObjects, MisusedObjectsAreErrors)
{
    const struct
    {
        const char* Body;
        const char* Message;
    } cases[] = {
        {"Root.Child(9).GetName", "'GetName' called on nil at line 4, column 15"},
        {"Root.Child(1).Count", "TNode has no member 'Count' at line 4, column 15"},
        {"Root.Count()", "TFolder has no member 'Count' at line 4, column 6"}, // properties take no parentheses
        {"Root.Child", "'Child' takes 1 argument(s), not 0 at line 4, column 6"},
        {"Root.Child('x')", "'x' is not a valid integer value at line 4, column 6"},
        {"Other.GetName", "Unknown identifier 'Other' at line 4, column 1"}, // the hook declines
        {"x := 5; x.GetName", "'GetName' called on integer, which is not an object at line 4, column 11"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(P.Error(Main(QString::fromUtf8(c.Body), u"var x;"_qs)).toStdString(), c.Message) << c.Body;
}

TEST_F(InterpreterObjects, WithoutAHookEveryUnknownIdentifierIsAnError)
{
    // This separate program has no OnGetValue hook, although the classes are still registered. It
    // shows that 'this' has no built-in meaning and is looked up like other names.
    TRecordingProgram p;
    EXPECT_EQ(p.Error(Main(u"this.x"_qs)).toStdString(), "Unknown identifier 'this' at line 4, column 1");
}
