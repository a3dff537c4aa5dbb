// The host's side of the interpreter: running, calling procedures, host variables and
// functions, handlers, objects with their handles, and published properties.
#include "Libs/services/script_library/script_automation.h"
#include "Libs/services/script/script_registries.h"
#include "Libs/services/xml/xml_node.h"

#include "support/qstring_print.h"
#include "Libs/services/support/script_run.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// Counts its frees, so that a test sees who freed it and when.
class TCounted : public TObjectBase
{
public:
    // The counter is held by reference and must outlive the object, since the destructor writes to
    // it.
    explicit TCounted(int& freed) : fFreed(freed) {}
    ~TCounted() override { ++fFreed; }

private:
    int& fFreed;
};

// A node owns its children, so destroying it destroys the whole subtree. The tests use this to
// free an object whose handle was given out separately.
class TNode : public TObjectBase
{
public:
    std::vector<std::unique_ptr<TNode>> Children;
};

// Answers "hello" and counts how often it was asked; knows nothing else.
int gFirstCalls = 0;
// Leaving Result untouched is how a handler says it does not know the name, and the search goes
// on. The first parameter is read without a look at Count, so "hello" has to be called with an
// argument.
void FirstFunctions(TParser&, const QString& Name, TVariantParams* Params, int32_t Count, TScriptValue& Result)
{
    if (Name == QLatin1String("hello")) {
        ++gFirstCalls;
        Result = TScriptValue(QStringLiteral("first ") + ValueToText((*Params)[0]));
    }
}
// It answers "hello" as well, so the order shows: a result of "second" would mean it was asked
// first or had overwritten the earlier answer. "only2" gets here because FirstFunctions leaves it
// alone.
void SecondFunctions(TParser&, const QString& Name, TVariantParams*, int32_t, TScriptValue& Result)
{
    if (Name == QLatin1String("hello") || Name == QLatin1String("only2"))
        Result = TScriptValue(QStringLiteral("second"));
}
// "child" of a TNode hands out its first child, borrowed from the node.
void NodeMethods(TParser& Parser, TObjectBase* Instance, const QString& Name, TVariantParams&, int32_t,
                 TScriptValue& Result)
{
    // The instance may be of another class, such as a control; the cast then gives null and both
    // names stay unanswered.
    auto* node = dynamic_cast<TNode*>(Instance);
    if (node && Name == QLatin1String("child") && !node->Children.empty())
        Result = TScriptValue(Parser.Objects.Borrow(node->Children[0].get(), {}, Parser.Objects.HandleOf(node)));
    if (node && Name == QLatin1String("kind"))
        Result = TScriptValue(QStringLiteral("handler"));
}

class ScriptHost : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. The order matters: FirstFunctions has to come
    // before SecondFunctions for the tests that expect its answer to "hello".
    static void SetUpTestSuite()
    {
        RegisterFunctionHandler(FirstFunctions);
        RegisterFunctionHandler(SecondFunctions);
        RegisterFunctionHandler(FirstFunctions); // once is enough
        RegisterMethodHandler(NodeMethods);
    }
};

} // namespace

TEST_F(ScriptHost, TheHostRoad)
{
    // The main part gives 20 * 2 + 1 = 41 once base is set to 20. The two routines are also called
    // from the host below, without running the main part again.
    TParser parser(u"  function twice(n); begin result := n * 2; end;\n"
                   "procedure greet(who = 'world'); begin result := 'hello ' + who; end;\n"
                   "result := twice(base) + 1;  "_qs);
    parser.Compile();
    // The script writes "base" and the host "Base": names are matched without regard to case, as
    // with "Twice" further down.
    parser.SetVariable(u"Base"_qs, TScriptValue(20));
    parser.SetVariable(u"unknown"_qs, TScriptValue(1)); // never mentioned: nothing happens
    EXPECT_EQ(parser.VarNames.IndexOf(u"unknown"), -1);
    parser.Run();
    EXPECT_EQ(Var(parser, u"result"_qs), TScriptValue(41));

    // The frame has two slots but the call passes a count of 1: the first slot is n, so 5 * 2
    // gives 10.
    TVariantParams frame(2);
    frame[0] = TScriptValue(5);
    EXPECT_EQ(parser.RunProc(u"Twice"_qs, -1, &frame, 1), TScriptValue(10));
    // Without a frame the procedure gets empty parameters.
    EXPECT_EQ(parser.RunProc(u"twice"_qs, -1, nullptr, 0), TScriptValue(0));
    // The inner catch checks the message and throws again, because EXPECT_THROW has to see the
    // exception. If nothing is thrown, the outer check fails.
    EXPECT_THROW(
        {
            try {
                parser.RunProc(u"nothere"_qs, -1, nullptr, 0);
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), u"Procedure 'nothere' not found in script"_qs);
                throw;
            }
        },
        Exception);

    // With no arguments "who" takes its default, with one it takes that value, and with two the
    // call raises, because greet has one parameter.
    TVariantParams args;
    EXPECT_EQ(parser.ExtCallFunction(u"greet"_qs, args, 0), TScriptValue(u"hello world"_qs));
    args = {TScriptValue(u"you"_qs)};
    EXPECT_EQ(parser.ExtCallFunction(u"greet"_qs, args, 1), TScriptValue(u"hello you"_qs));
    args = {TScriptValue(1), TScriptValue(2)};
    EXPECT_THROW(parser.ExtCallFunction(u"greet"_qs, args, 2), EParserError);
    // A name no procedure has goes to the handlers.
    args = {TScriptValue(3)};
    EXPECT_EQ(parser.ExtCallFunction(u"hello"_qs, args, 1), TScriptValue(u"first 3"_qs));
}

TEST_F(ScriptHost, HostVariablesGoThroughTheEvents)
{
    TParser parser(u"total := price * 2; price := 7; shown := missing;"_qs);
    // "missing" stands in the list of names but not in this table, so the host claims the variable
    // yet has no value for it.
    QHash<QString, TScriptValue> host{{QStringLiteral("price"), TScriptValue(5)}};
    QStringList names{QStringLiteral("price"), QStringLiteral("missing")};
    // A name not in the list gives -1, which leaves total and shown as the script's own variables.
    parser.OnGetVarIndex = [&](const QString& Name) { return int32_t(names.indexOf(Name)); };
    // The name and the index must belong together: the index is the one the event above gave out
    // for that name.
    parser.OnGetVar = [&](const QString& Name, int32_t Index, TScriptValue* Res) {
        EXPECT_EQ(names[Index], Name);
        if (host.contains(Name))
            *Res = host[Name];
    };
    // A write goes to the host's table, not to the parser. The script reads price before writing
    // it, so total is 5 * 2 = 10 and the table ends with 7.
    parser.OnSetVar = [&](const QString& Name, int32_t, const TScriptValue& Value) {
        host[Name] = Value;
        return true;
    };
    parser.Compile();
    parser.Run();
    EXPECT_EQ(Var(parser, u"total"_qs), TScriptValue(10));
    EXPECT_EQ(host[u"price"_qs], TScriptValue(7));
    EXPECT_TRUE(Var(parser, u"shown"_qs).IsNull()); // the event left it Null
}

TEST_F(ScriptHost, FunctionsResolveThroughHandlersInOrderThenTheHostsEvent)
{
    // The counter is global and other tests call "hello" too, so it starts from zero here.
    gFirstCalls = 0;
    TParser parser(u"a := hello(1); b := only2(); c := fromhost(2, 3);"_qs);
    // Reached for "fromhost", which neither registered handler answers; 2 * 3 gives the 6 expected
    // in c.
    parser.OnCallFunc = [](TParser&, const QString& Name, TVariantParams& Params, int32_t Count) {
        if (Name == QLatin1String("fromhost") && Count == 2)
            return ApplyValues(Params[0], soMultiply, Params[1]);
        return TScriptValue::Null();
    };
    parser.Compile();
    parser.Run();
    EXPECT_EQ(Var(parser, u"a"_qs), TScriptValue(u"first 1"_qs));
    EXPECT_EQ(gFirstCalls, 1); // registered twice, asked once
    EXPECT_EQ(Var(parser, u"b"_qs), TScriptValue(u"second"_qs));
    EXPECT_EQ(Var(parser, u"c"_qs), TScriptValue(6));
}

TEST_F(ScriptHost, MethodsGoToTheHostsEventThenTheHandlers)
{
    TParser parser(u"a := node.name; b := node.kind; node.caption := 'x'; c := node.classname; "
                   "d := node is 'tnode'; e := node is 'TOther';"_qs);
    QStringList calls;
    // The event is asked before the registered handlers, and a Null result passes the call on to
    // them. That is how "kind" gets its answer from NodeMethods although it is logged here first.
    parser.OnCallMethod = [&](TParser&, TObjectBase*, const QString& Name, TVariantParams& Params, int32_t Count) {
        calls << Name + QLatin1Char('/') + QString::number(Count);
        if (Name == QLatin1String("name"))
            return TScriptValue(u"from host"_qs);
        // A property write arrives as a call with the assigned value as its one parameter. Any
        // non-Null result, even 0, marks it as handled.
        if (Name == QLatin1String("caption"))
            return TScriptValue(int32_t(0));
        return TScriptValue::Null();
    };
    parser.Compile();
    parser.SetVariable(u"node"_qs, TScriptValue(parser.CreateObject(std::make_unique<TNode>())));
    parser.Run();
    EXPECT_EQ(Var(parser, u"a"_qs), TScriptValue(u"from host"_qs));
    EXPECT_EQ(Var(parser, u"b"_qs), TScriptValue(u"handler"_qs));
    // The log holds no classname and no class test: the parser answers both itself, without asking
    // the host.
    EXPECT_EQ(calls, (QStringList{u"name/0"_qs, u"kind/0"_qs, u"caption/1"_qs}));
    EXPECT_EQ(Var(parser, u"c"_qs), TScriptValue(u"TNode"_qs));
    // The class name is compared without regard to case, 'tnode' against TNode.
    EXPECT_EQ(Var(parser, u"d"_qs), TScriptValue(true));
    EXPECT_EQ(Var(parser, u"e"_qs), TScriptValue(false));
    // The number in front of the message is the script line counted from zero: the failing call
    // stands on the second line.
    EXPECT_EQ(RunError(u"n := nil;\nn.foo();"_qs), u"1: Object not created. Method: foo"_qs);

    parser.Script = u"x := 1;\nnode.nosuch();"_qs;
    parser.Compile();
    // Handles are plain numbers and the node, created first, got 1. It stays alive when a new
    // script is compiled, but the variable has to be set again.
    parser.SetVariable(u"node"_qs, TScriptValue(1));
    // The event returns Null and NodeMethods leaves the result alone, so nobody knows the method
    // and the parser raises.
    EXPECT_EQ(RunErrorOf(parser), u"1: Unknown method \"nosuch\""_qs);
}

TEST_F(ScriptHost, FreeingChecksWhoOwnsTheObject)
{
    int freed = 0;
    TParser parser(u"tree.free(); after := 1;"_qs);
    parser.Compile();
    auto tree = std::make_unique<TNode>();
    tree->Children.push_back(std::make_unique<TNode>());
    // The parser takes ownership and gives back a number; from here on the test reaches the tree
    // through that handle alone.
    const int32_t treeHandle = parser.CreateObject(std::move(tree));
    // An unrelated object in the same parser. It must survive the freeing of the tree, which the
    // last two checks show.
    parser.CreateObject(std::make_unique<TCounted>(freed));

    // A node inside the tree is borrowed: the script cannot free it.
    parser.Script = u"c := tree.child;\nc.free();"_qs;
    parser.Compile();
    parser.SetVariable(u"tree"_qs, TScriptValue(treeHandle));
    // The child was lent out by NodeMethods, while its owner is the unique_ptr in the tree.
    // Letting the script free it would destroy it a second time along with the tree.
    EXPECT_EQ(RunErrorOf(parser),
              u"1: The object of class TNode belongs to another object and cannot be freed by the script"_qs);
    // The value is kept here because the next script is compiled anew and needs the old handle put
    // back into its own variable.
    const TScriptValue child = Var(parser, u"c"_qs);

    // Freeing the tree takes the child's handle with it: using it again is a clear error.
    parser.Script = u"tree.destroy();\nk := c.classname;"_qs;
    parser.Compile();
    parser.SetVariable(u"tree"_qs, TScriptValue(treeHandle));
    parser.SetVariable(u"c"_qs, child);
    EXPECT_EQ(RunErrorOf(parser), u"1: Object was freed. Method: classname"_qs);
    // The handles of the tree and of the child are both gone; the one left belongs to the counted
    // object.
    EXPECT_EQ(parser.Objects.Count(), 1);
    EXPECT_EQ(freed, 0);
}

TEST_F(ScriptHost, AParserFreesItsObjectsButNotBorrowedOnes)
{
    int owned = 0;
    int borrowed = 0;
    // Lives on the stack and outside the block below, so it outlasts the parser. A parser that
    // deleted it would free memory that was never allocated.
    TCounted host(borrowed);
    {
        TParser parser(u"x := a; y := b;"_qs);
        parser.Compile();
        parser.SetVariable(u"a"_qs, TScriptValue(parser.CreateObject(std::make_unique<TCounted>(owned))));
        // Borrow gives a handle without ownership, whereas CreateObject on the line before hands
        // the object over. The two counters after the block show the difference.
        parser.SetVariable(u"b"_qs, TScriptValue(parser.Objects.Borrow(&host)));
        parser.Run();
    }
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(borrowed, 0);
}

// A host frees what it lent without telling the parser: the handle goes with the object.
// Objects the parser owns may free lent ones too, and parsers may go before what they
// borrowed; Forget still works for a host that calls it.
TEST_F(ScriptHost, AHostFreesWhatItLentWithoutTellingTheParser)
{
    int freed = 0;
    auto lent = std::make_unique<TNode>();
    lent->Children.push_back(std::make_unique<TNode>());
    auto other = std::make_unique<TCounted>(freed);
    // The assignment on the first line is there to push tree.kind to the second, so the error
    // expected later carries the number 1.
    TParser parser(u"k := 0;\nk := tree.kind;\nc := tree.child;"_qs);
    parser.Compile();
    const int32_t tree = parser.Objects.Borrow(lent.get());
    parser.SetVariable(u"tree"_qs, TScriptValue(tree));
    parser.Run();
    // The script got this handle through NodeMethods, so the parser now holds handles to the root
    // and to its child, though the host lent just the root.
    const int32_t child = Var(parser, u"c"_qs).AsInteger();
    ASSERT_NE(child, 0);

    // Another parser borrows the same object: each is told.
    TParser second(u"k := 0;\nk := tree.kind;"_qs);
    second.Compile();
    second.SetVariable(u"tree"_qs, TScriptValue(second.Objects.Borrow(lent.get())));

    // Destroys the root and its child together. That must clear two handles in the first parser
    // and one in the second, with no call to either parser.
    lent.reset();
    EXPECT_EQ(parser.Objects.Count(), 0);
    EXPECT_EQ(second.Objects.Count(), 0);
    // The script runs again without a new compile, and its variable still holds the old number.
    // The parser remembers that the handle was freed, so it raises a clear error instead of
    // touching the dead object.
    EXPECT_EQ(RunErrorOf(parser), u"1: Object was freed. Method: kind"_qs);
    EXPECT_TRUE(parser.Objects.IsFreed(tree) && parser.Objects.IsFreed(child));
    EXPECT_EQ(RunErrorOf(second), u"1: Object was freed. Method: kind"_qs);
    // Looking up a freed handle from the host raises as well; it does not return null.
    EXPECT_THROW(parser.Objects.Find(child), EParserError);

    // Forget, the old way, still works, and the object freed afterwards is not reported twice.
    const int32_t counted = parser.Objects.Borrow(other.get());
    // Forget ends the loan while the object is still alive, and its handle counts as freed from
    // then on. The destructor that follows must cope with the missing entry.
    parser.Objects.Forget(other.get());
    other.reset();
    EXPECT_EQ(freed, 1);
    EXPECT_TRUE(parser.Objects.IsFreed(counted));

    // An object the parser owns frees one it lent as well, when the script frees it.
    auto holder = std::make_unique<TNode>();
    holder->Children.push_back(std::make_unique<TNode>());
    // The raw pointer is taken before the holder moves into the parser. Moving a unique_ptr does
    // not move the object it points to, so the pointer stays valid for the Borrow below.
    TNode* inner = holder->Children[0].get();
    parser.Script = u"h.free();\nx := i.kind;"_qs;
    parser.Compile();
    parser.SetVariable(u"h"_qs, TScriptValue(parser.CreateObject(std::move(holder))));
    // The same parser owns the holder and borrows the node inside it. When h.free() destroys the
    // holder, the inner handle has to go during that very call, so the next line raises.
    parser.SetVariable(u"i"_qs, TScriptValue(parser.Objects.Borrow(inner)));
    EXPECT_EQ(RunErrorOf(parser), u"1: Object was freed. Method: kind"_qs);
    EXPECT_EQ(parser.Objects.Count(), 0);
}

TEST_F(ScriptHost, AnObjectOutlivesTheParsersThatBorrowedIt)
{
    int freed = 0;
    auto host = std::make_unique<TCounted>(freed);
    // Three parsers borrow the object in turn and are destroyed at the end of their pass. A later
    // reset of the object must not reach back into any of them.
    for (int i = 0; i < 3; ++i) {
        TParser parser(u"x := a;"_qs);
        parser.Compile();
        parser.SetVariable(u"a"_qs, TScriptValue(parser.Objects.Borrow(host.get())));
        parser.Run();
        if (i == 1)
            parser.Objects.Release(host.get()); // releasing a borrowed object changes nothing
    }
    host.reset(); // tells no parser: they are gone and stopped watching
    EXPECT_EQ(freed, 1);
}

TEST_F(ScriptHost, ScriptsMakeRegisteredControlsAndSetTheirPublishedProperties)
{
    // The script writes maxlength and reads MaxLength: published properties are found without
    // regard to case, and so is the class in the 'tedit' test.
    TParser parser(u"e := TEdit.Create(); e.text := 'typed'; e.maxlength := 12; e.enabled := false;\n"
                   "t := e.text; m := e.MaxLength; en := e.enabled; c := e.classname; isEdit := e is 'tedit';"_qs);
    parser.Compile();
    parser.Run();
    EXPECT_EQ(Var(parser, u"t"_qs), TScriptValue(u"typed"_qs));
    EXPECT_EQ(Var(parser, u"m"_qs), TScriptValue(12));
    EXPECT_EQ(Var(parser, u"en"_qs), TScriptValue(false));
    EXPECT_EQ(Var(parser, u"c"_qs), TScriptValue(u"TEdit"_qs));
    EXPECT_EQ(Var(parser, u"isEdit"_qs), TScriptValue(true));
    // The variable holds a handle, which Find turns into the object. An object the script created
    // itself counts as owned by the script, so the script may free it.
    EXPECT_EQ(parser.Objects.OwnershipOf(parser.Objects.Find(Var(parser, u"e"_qs).AsInteger())), ooScript);

    parser.Script = u"x := 1;\ny := e.nosuch;"_qs;
    parser.Compile();
    // The control was the first object of this parser, so its handle is 1; the new script needs it
    // set again.
    parser.SetVariable(u"e"_qs, TScriptValue(1));
    EXPECT_EQ(RunErrorOf(parser), u"1: Property \"nosuch\" does not exist"_qs);
    // A class that is not registered is not treated as a class at all: the whole dotted name is
    // looked up as a function, in lower case.
    EXPECT_EQ(RunError(u"x := 1;\ny := TNoSuchClass.create();"_qs), u"1: Unknown function 'tnosuchclass.create'"_qs);
}

TEST_F(ScriptHost, CalcExpressionLeavesTheCompiledScriptIntact)
{
    int registrations = 0;
    TParser parser(u"function sq(n); begin result := n * n; end;\nx := 3;"_qs);
    // Counts how often the parser asks the host to register functions. Compile does so once, and
    // evaluating an expression must not do it again.
    parser.OnRegisterFunctions = [&](TParser&) { ++registrations; };
    parser.Compile();
    parser.Run();
    // Taken before any expression is evaluated, so that tokens left behind by one of them would
    // show in the later comparison.
    const int32_t tokens = parser.TokenCount();
    // The expression sees the script's function and the value x got from the run: 3 * 3 + 1 = 10.
    EXPECT_EQ(parser.CalcExpression(u"sq(x) + 1"_qs), TScriptValue(10));
    EXPECT_EQ(parser.CalcExpression(u"x * 2"_qs), TScriptValue(6));
    // An assignment is no expression and raises. The checks after it show that a failed evaluation
    // too leaves the tokens and x as they were.
    EXPECT_THROW(parser.CalcExpression(u"x := 2"_qs), EParserError);
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(parser.TokenCount(), tokens);
    EXPECT_EQ(Var(parser, u"x"_qs), TScriptValue(3));
    // The compiled script must still run after all these evaluations, the failed one included.
    parser.Run();
    EXPECT_EQ(parser.CalcExpression(u"sq(4)"_qs), TScriptValue(16));

    // An expression needs no script: this parser is empty and Compile was not called on it.
    TParser bare(QString{});
    EXPECT_EQ(bare.CalcExpression(u"(1 + 2) * 3"_qs), TScriptValue(9));
    EXPECT_EQ(bare.CalcExpression(u"'a' + 'b'"_qs), TScriptValue(u"ab"_qs));
}

TEST_F(ScriptHost, MembersOfAnAutomationObjectGoThroughIt)
{
    // Knows every member; records each call.
    class TRecorder : public TDispatchObject
    {
    public:
        // The id is the position of the name in the list, so Invoke can find it again: visible
        // gets 0, caption 1 and add 2.
        int32_t GetIDOfName(const QString& Name) override
        {
            Names << Name;
            return int32_t(Names.size()) - 1;
        }
        // Turns a call into text such as "add(1,2)" with the kind in front, so one list comparison
        // checks kinds, names, arguments and order together.
        TScriptValue Invoke(int32_t DispID, uint8_t Kind, const TAutomationArgs& Args) override
        {
            QStringList args;
            for (const TAutomationArg& arg : Args)
                args << (arg.Kind == TAutomationArg::akText ? arg.Text : QString::number(arg.Integer));
            Calls << QString::number(Kind) + QLatin1Char(' ') + Names[DispID] + QLatin1Char('(')
                         + args.join(QLatin1Char(',')) + QLatin1Char(')');
            // Returns the number of calls so far. The call to add is the third, which is why b
            // ends as 3.
            return TScriptValue(int32_t(Calls.size()));
        }
        QStringList Names;
        QStringList Calls;
    };
    // Shared, because the script value holds the recorder too and the test still reads its lists
    // after the run.
    auto recorder = std::make_shared<TRecorder>();
    TParser parser(u"a := o.visible; o.caption := 'x'; b := o.add(1, 2);"_qs);
    parser.Compile();
    parser.SetVariable(u"o"_qs, TScriptValue::Dispatch(recorder));
    parser.Run();
    // Reading a member and calling it use the same kind, since o.visible does not say which of the
    // two it is. An assignment has its own kind and passes the value as the argument.
    EXPECT_EQ(recorder->Calls, (QStringList{QStringLiteral("%1 visible()").arg(acMethodOrGet),
                                            QStringLiteral("%1 caption(x)").arg(acPropertyPut),
                                            QStringLiteral("%1 add(1,2)").arg(acMethodOrGet)}));
    EXPECT_EQ(Var(parser, u"b"_qs), TScriptValue(3));
}

TEST_F(ScriptHost, IndexedWritesCallTheObjectsMember)
{
    // An indexed write becomes a method call with the indexes first and the assigned value last.
    // With no member named, as in list[2], the call goes to "default".
    TParser parser(u"list[2] := 'x'; list.items[1, 2] := 5;"_qs);
    QStringList calls;
    parser.OnCallMethod = [&](TParser&, TObjectBase*, const QString& Name, TVariantParams& Params, int32_t Count) {
        QStringList args;
        for (int32_t k = 0; k < Count; ++k)
            args << ValueToText(Params[size_t(k)]);
        calls << Name + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
        // A non-Null result tells the parser that the write was handled.
        return TScriptValue(int32_t(0));
    };
    parser.Compile();
    parser.SetVariable(u"list"_qs, TScriptValue(parser.CreateObject(std::make_unique<TNode>())));
    parser.Run();
    EXPECT_EQ(calls, (QStringList{u"default(2,x)"_qs, u"items(1,2,5)"_qs}));

    // Builds the indexes 1 to 15. That is one more than the 14 allowed, as the assigned value
    // needs a place in the same parameter list.
    QString fifteen = QStringLiteral("1");
    for (int i = 2; i <= 15; ++i)
        fifteen += QStringLiteral(", ") + QString::number(i);
    parser.Script = QStringLiteral("x := 1;\nlist.items[%1] := 0;").arg(fifteen);
    parser.Compile();
    parser.SetVariable(u"list"_qs, TScriptValue(1));
    EXPECT_EQ(RunErrorOf(parser), u"1: Too many index arguments: at most 14 fit before the assigned value"_qs);
}

TEST_F(ScriptHost, TheScriptClassesWriteTheirFieldsAsXml)
{
    TParser parser(u"const k = 'v'; function f(a); begin end; x := 1;"_qs);
    parser.Compile();
    // Set to a value other than zero, so that the TAG attribute shows the field really is written
    // out.
    parser.Tag = 7;
    // The script was compiled but not run, so the stacks and flags are still zero and the error
    // position is -1.
    EXPECT_EQ(parser.AsXML(u"parser"_qs)->Code(),
              u"<parser VARCOUNT=\"2\" EXSTACKCOUNT=\"0\" BOOLSTACKCOUNT=\"0\" CONTINUEFLAG=\"0\" BREAKFLAG=\"0\" "
              "EXITFLAG=\"0\" CURRENTTOKEN=\"0\" SCRIPT=\"const k = 'v'; function f(a); begin end; x := 1;\" "
              "ERRORPOS=\"-1\" SILENTMODE=\"0\" TAG=\"7\"/>"_qs);
    // SOURCE is the token's position in the script text, counted from zero: the text has 48
    // characters and the closing semicolon is the last, at 47.
    EXPECT_EQ(parser.TokenList.back().AsXML(u"t"_qs)->Code(),
              u"<t TOKENTYPE=\"2\" NAME=\";\" SOURCE=\"47\" VARINDEX=\"-1\" ISPARAM=\"0\" ISOBJECT=\"0\"/>"_qs);
    TObjectBase* f = nullptr;
    // Must stop the test on failure, because the pointer would still be null in the call below.
    ASSERT_TRUE(parser.ProcList.FindObject(u"f", f));
    EXPECT_EQ(static_cast<TParserFunc*>(f)->AsXML(u"f"_qs)->Code(),
              u"<f TOKENINDEX=\"0\" ISEXTERNAL=\"0\" PARAMCOUNT=\"1\" RESULTTYPE=\"0\"/>"_qs);
    EXPECT_EQ(static_cast<TVarClass*>(parser.ConstList.Objects(0))->AsXML(u"c"_qs)->Code(), u"<c V=\"v\"/>"_qs);
}

TEST_F(ScriptHost, TheDebugEventSeesEveryStatementAndEveryLoopPass)
{
    TParser parser(u"x := 1;\nwhile true do ;"_qs);
    int32_t steps = 0;
    // Throwing from this event is how a host can stop a script that would not end. The limit lets
    // 100 steps pass and throws on step 101.
    parser.DebugEvent = [&](TParser&, const TToken&) {
        if (++steps > 100)
            throw Exception(u"budget"_qs);
    };
    parser.Compile();
    EXPECT_EQ(RunErrorOf(parser), u"1: budget"_qs); // an empty loop body still reaches the host
    // Without the reset the second script would be stopped at its first step.
    steps = 0;
    parser.Script = u"for i := 1 to 1000000000 do ;"_qs;
    parser.Compile();
    EXPECT_THROW(parser.Run(), Exception);
    // Exactly 101 shows that the exception ended the loop at once; a swallowed one would have let
    // the count go on.
    EXPECT_EQ(steps, 101);
}

TEST_F(ScriptHost, TheHostCannotRecompileOrEvaluateWhileTheScriptRuns)
{
    TParser parser(u"x := 1;\ny := again(1);"_qs);
    // Sender is the parser that is running. The argument picks the forbidden action: 1 compiles it
    // again, any other number evaluates an expression.
    parser.OnCallFunc = [](TParser& Sender, const QString&, TVariantParams& Params, int32_t) {
        if (Params[0].AsInteger() == 1)
            Sender.Compile();
        return Sender.CalcExpression(u"x"_qs);
    };
    parser.Compile();
    // The refusal is raised inside the host's event and comes out as an error of the script line
    // that made the call.
    EXPECT_EQ(RunErrorOf(parser), u"1: A script cannot be compiled while it runs"_qs);
    parser.SetVariable(u"y"_qs, TScriptValue());
    parser.Script = u"x := 1;\ny := again(2);"_qs;
    parser.Compile();
    EXPECT_EQ(RunErrorOf(parser), u"1: An expression cannot be evaluated while the script runs"_qs);
    EXPECT_EQ(parser.TokenCount(), 9); // nothing was appended
}
