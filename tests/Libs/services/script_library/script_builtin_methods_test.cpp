// The built-in methods of the objects scripts reach: nodes, string lists, string
// builders and data sets.
#include "Libs/services/script/script_parser.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/system/clipboard.h"
#include "platform/data/memory_data_set.h"
#include "platform/lists/object_list.h"
#include "platform/lists/string_list.h"

#include "support/qstring_print.h"
#include "Libs/services/support/script_run.h"

#include <gtest/gtest.h>

namespace script_builtin_methods_test {

using namespace framework;
using namespace Qt::Literals::StringLiterals;

namespace {

// A compiled script whose variable "obj" holds an object of the host.
std::unique_ptr<TParser> WithObject(const QString& script, TObjectBase* object)
{
    auto parser = Compiled(script);
    // Set after compiling, when "obj" already has its slot. The script receives a handle, and
    // Borrow leaves ownership with the caller, so the object, often a local variable of the test,
    // must outlive the parser's use of it.
    parser->SetVariable(u"obj"_s, TScriptValue(parser->Objects.Borrow(object)));
    return parser;
}

// Compares through text, so that numbers, Booleans and strings fit into one table: the integer 6
// is expected as "6" and true as "True".
QString Text(const TParser& parser, const QString& name)
{
    return ValueToText(Var(parser, name));
}

// A collection of string lists.
class TListCollection : public TCollection
{
protected:
    // Called when the collection needs a new item, which makes "obj.add()" in a script return a
    // string list.
    std::unique_ptr<TObjectBase> NewItem() override { return std::make_unique<TStringList>(); }
};

// A node of a class derived from the node class.
class TDerivedNode : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
};

} // namespace

TEST(ScriptNodeMethods, NodeByNameWithOneThreeOrFourArguments)
{
    // The document has "a/b" but neither "a/c" nor "d". The call with three arguments creates "c"
    // with the text "new"; the one with false as its fourth argument answers 0 in place of a node.
    auto doc = TXMLNode::CreateDoc(u"<r><a v=\"1\"><b>x</b></a></r>"_s);
    auto parser = WithObject(u"n1 := obj.nodebyname('a/b').value();"
                             "n3 := obj.nodebyname('a/c', true, 'new').code();"
                             "n4 := obj.nodebyname('d', true, 'v', false);"_s,
                             doc.get());
    parser->Run();
    EXPECT_EQ(Text(*parser, u"n1"_s), u"x"_s);
    EXPECT_EQ(Text(*parser, u"n3"_s), u"<c>new</c>"_s);
    EXPECT_EQ(Text(*parser, u"n4"_s), u"0"_s);
    // The node made by the script is in the host's document, not in a copy.
    EXPECT_EQ(doc->GetNode(u"a/c"_s), u"new"_s);

    auto two = WithObject(u"x := obj.nodebyname('a', true);"_s, doc.get());
    // Methods are matched by argument count too, so two arguments find no method. The -1 stands
    // where other errors give their script line.
    EXPECT_EQ(RunErrorOf(*two), u"-1: Unknown method \"nodebyname\""_s);
}

TEST(ScriptNodeMethods, ReadWriteAndTreeOperations)
{
    // The children are deliberately out of order, "b" before "a", so that sorting by "k" changes
    // which one comes first.
    auto doc = TXMLNode::CreateDoc(u"<r n=\"5\"><i k=\"b\"/><i k=\"a\"/></r>"_s);
    // The steps build on each other. Sorting puts "a" first, addnode returns the new index 2, and
    // deleting node 0 leaves "b" and "j", so the count is 2 again and nodes(1) is "j". attrcount
    // is 2 because "x" joined "n". The parent's name is read as "r" before name('root') changes
    // it: with an argument the method writes, without one it reads.
    auto parser = WithObject(u"obj.attr('x', 'y'); a := obj.a('x'); n := obj.attri('n') + 1;"
                             "c := obj.count(); obj.sortbyattr('k'); first := obj.nodes(0).attr('k');"
                             "i := obj.addnode('<j/>'); obj.deletenode(0); after := obj.count();"
                             "p := obj.nodes(0).parent().name(); code := obj.nodes(1).code();"
                             "ac := obj.attrcount(); obj.name('root'); nm := obj.name();"_s,
                             doc.get());
    parser->Run();
    const struct
    {
        const char16_t* Name;
        const char16_t* Expected;
    } cases[] = {{u"a", u"y"},     {u"n", u"6"},   {u"c", u"2"},        {u"first", u"a"},  {u"i", u"2"},
                 {u"after", u"2"}, {u"p", u"r"},   {u"code", u"<j/>"}, {u"ac", u"2"},     {u"nm", u"root"}};
    for (const auto& c : cases)
        EXPECT_EQ(Text(*parser, QString::fromUtf16(c.Name)), QString::fromUtf16(c.Expected))
            << QString::fromUtf16(c.Name).toStdString();
}

// A handle kept across a call that frees its node reads as a script error naming the
// method; a node or attribute that survives the call keeps its handle.
TEST(ScriptNodeMethods, AHandleOfANodeFreedByAnotherCallIsAClearError)
{
    // An empty text written to an attribute deletes it, which is how the first two scripts free
    // one. Deleting "b" also frees its child "c", and assign replaces the children the root had.
    // When the freed handle is passed as an argument, as in indexof(n), the message gives the
    // handle's number, because the method is called on an object that still exists.
    const struct
    {
        const char16_t* Script;
        const char16_t* Error;
    } cases[] = {
        {u"a := obj.nodebyname('@x');\nobj.nodebyname('@x', true, '');\nv := a.value();",
         u"2: Object was freed. Method: value"},
        {u"a := obj.attributes(0);\nobj.attr('x', '');\na.value('2');", u"2: Object was freed. Method: value"},
        {u"n := obj.nodes(0);\nobj.clearnodes();\nx := n.name;", u"2: Object was freed. Method: name"},
        {u"n := obj.nodes(1).nodes(0);\nobj.deletenode(1);\nx := n.attr('k');",
         u"2: Object was freed. Method: attr"},
        {u"n := obj.nodes(0);\nobj.replacenode(n, '<z/>');\nx := obj.indexof(n);",
         u"2: Object with handle 2 was freed"},
        {u"n := obj.nodes(0);\nobj.assign(obj.nodes(1));\nx := n.name();", u"2: Object was freed. Method: name"},
        // Survivors: changing a value, or deleting another attribute, frees nothing.
        {u"a := obj.nodebyname('@x');\nobj.attr('x', '7');\nobj.attr('y', '');\nv := a.value();",
         u"(no error)"},
    };
    for (const auto& c : cases) {
        // A fresh document for each script, since the scripts change and free its parts.
        auto doc = TXMLNode::CreateDoc(u"<r x=\"1\" y=\"2\"><a/><b><c k=\"v\"/></b></r>"_s);
        auto parser = WithObject(QString::fromUtf16(c.Script), doc.get());
        EXPECT_EQ(RunErrorOf(*parser), QString::fromUtf16(c.Error)) << QString::fromUtf16(c.Script).toStdString();
    }
}

TEST(ScriptNodeMethods, AfterAFreedHandleTheInterpreterGoesOn)
{
    auto doc = TXMLNode::CreateDoc(u"<r x=\"1\"/>"_s);
    // The last statement writes "x" back, so that a second run finds the attribute again. "y" does
    // not exist at first and reads as empty, which makes it "new" after one run and "newnew" after
    // two.
    auto parser = WithObject(u"a := obj.nodebyname('@x'); obj.nodebyname('@x', true, '');"
                             "try v := a.value(); except m := exceptionmessage(); end;"
                             "y := obj.attr('y'); obj.attr('y', 'new' + y); obj.attr('x', '1');"_s,
                             doc.get());
    parser->Run();
    EXPECT_EQ(Text(*parser, u"m"_s), u"Object was freed. Method: value"_s);
    EXPECT_EQ(doc->GetAttr(u"y"_s), u"new"_s);
    // Freeing the attribute also removes its entry from Objects, so runs do not pile up dead
    // handles.
    EXPECT_EQ(parser->Objects.Count(), 1); // only "obj" is left
    parser->Run(); // and runs again alike
    EXPECT_EQ(Text(*parser, u"m"_s), u"Object was freed. Method: value"_s);
    EXPECT_EQ(doc->GetAttr(u"y"_s), u"newnew"_s);
    EXPECT_EQ(parser->Objects.Count(), 1);
}

TEST(ScriptNodeMethods, ADerivedNodeClassGetsNoNodeMethods)
{
    // The node methods are given for the exact class only. Although this object inherits
    // everything from TXMLNode, a script finds no "attr" on it.
    TDerivedNode node(u"<r a=\"1\"/>"_s);
    auto parser = WithObject(u"x := obj.attr('a');"_s, &node);
    EXPECT_EQ(RunErrorOf(*parser), u"-1: Unknown method \"attr\""_s);
}

TEST(ScriptStringLists, EntriesTextAndMembersAsNames)
{
    // An unknown member name is stored as an entry with its name in upper case, "FOO=x". After add
    // and setvalue there are 3 entries; items(0, 'z=1') then overwrites the first. Calling
    // commatext or text with an argument replaces the whole list, so "last" comes from the two
    // entries "a" and "b".
    auto parser = Ran(u"l := TStringList.Create(); l.foo := 'x'; f := l.foo; e := l.text();"
                      "l.add('b c'); ct := l.commatext(); l.setvalue('k', 'v'); g := l.getvalue('K');"
                      "n := l.count(); l.items(0, 'z=1'); first := l[0]; v := l.values('z');"
                      "l.commatext('p,\"q r\",s'); c2 := l.count(); mid := l.items(1);"
                      "l.text('a'); l.add('b'); i := l.indexof('b'); arr := listtoarray(l);"
                      "last := arr[1];"_s);
    // Quotes appear in "ct" because the entry "b c" contains a blank. "g" is found although the
    // script asks for 'K' and stored 'k'.
    const struct
    {
        const char16_t* Name;
        const char16_t* Expected;
    } cases[] = {{u"f", u"x"},    {u"e", u"FOO=x\n"}, {u"ct", u"FOO=x,\"b c\""}, {u"g", u"v"},      {u"n", u"3"},
                 {u"first", u"z=1"}, {u"v", u"1"},    {u"c2", u"3"},           {u"mid", u"q r"},
                 {u"i", u"1"},    {u"last", u"b"}};
    for (const auto& c : cases)
        EXPECT_EQ(Text(*parser, QString::fromUtf16(c.Name)), QString::fromUtf16(c.Expected))
            << QString::fromUtf16(c.Name).toStdString();
}

TEST(ScriptStringLists, TheParserFreesWhatTheScriptDidNotAndFreeEndsAHandle)
{
    auto parser = Ran(u"t := TStringList.Create(); u := TStringList.Create(); u.free();"_s);
    // "u" left the list when it was freed, and "t" stays until the parser goes.
    EXPECT_EQ(parser->Objects.Count(), 1);
    auto again = Compiled(u"u := TStringList.Create(); u.free(); x := u.count();"_s);
    EXPECT_EQ(RunErrorOf(*again), u"0: Object was freed. Method: count"_s);
}

TEST(ScriptFastString, BuildsText)
{
    // The number 12 is appended as text, directly after "ab".
    auto parser = Ran(u"f := TFastString.Create(0); f.add('ab'); f.add(12); x := f.asstring();"_s);
    EXPECT_EQ(Text(*parser, u"x"_s), u"ab12"_s);
}

TEST(ScriptDataSets, WalkReadAndCopy)
{
    TMemoryDataSet data;
    data.AddFieldDef(u"ID"_s, ftInteger).SetDisplayLabel(u"Number"_s);
    data.AddFieldDef(u"Name"_s);
    data.AppendRecord({1, u"one"_s});
    data.AppendRecord({2, u"two"_s});
    // A record without a name shows how null is written out: as empty text, so its clipboard row
    // ends right after the tab.
    data.AppendRecord({3, QVariant()});
    data.Open();

    // Reading a whole column leaves the data set at its end, so the script calls first() before it
    // walks. next() answers whether the end was reached: False on records 2 and 3, then True, with
    // recno staying at 3. A name that is no method, as in "obj.name", reads the field of the
    // current record. Field and cell numbers count from 0, so cell(1, 1) is "two".
    auto parser = WithObject(u"col := obj.columntostr(';', 1); atEnd := obj.eof(); obj.first();"
                             "n1 := obj.next(); n2 := obj.next(); n3 := obj.next(); rec := obj.recno();"
                             "obj.first(); row := obj.rowtostr('|'); name := obj.name; byName := obj.fieldbyname('id');"
                             "f := obj.fieldnames(1); fc := obj.fieldcount(); c := obj.cell(1, 1).asstring();"
                             "obj.copytoclipboard(); found := obj.findfield('nothing');"_s,
                             &data);
    parser->Run();
    const struct
    {
        const char16_t* Name;
        const char16_t* Expected;
    } cases[] = {{u"col", u"one;two;"}, {u"atEnd", u"True"}, {u"n1", u"False"},  {u"n2", u"False"},
                 {u"n3", u"True"},      {u"rec", u"3"},      {u"row", u"1|one"}, {u"name", u"one"},
                 {u"byName", u"1"},     {u"f", u"Name"},     {u"fc", u"2"},      {u"c", u"two"},
                 {u"found", u"0"}};
    for (const auto& c : cases)
        EXPECT_EQ(Text(*parser, QString::fromUtf16(c.Name)), QString::fromUtf16(c.Expected))
            << QString::fromUtf16(c.Name).toStdString();
    // The header uses the display label where one is set, so "ID" appears as "Number", while
    // "Name" stands for itself.
    EXPECT_EQ(ClipboardText(), u"Number\tName\r\n1\tone\r\n2\ttwo\r\n3\t\r\n"_s);

    auto missing = WithObject(u"x := obj.fieldbyname('Price');"_s, &data);
    // fieldbyname raises for an unknown field, whereas findfield above answers 0.
    EXPECT_EQ(RunErrorOf(*missing), u"-1: Field Price not found"_s);
}

TEST(ScriptObjectLists, ItemsCountAndCollectionAdd)
{
    TListCollection items;
    // "i" is a handle to the list that add() made inside the collection. The text put in through
    // it is then read back both by index, obj[0], and through obj.items(0).
    auto parser = WithObject(u"i := obj.add(); i.add('a'); n := obj.count(); x := obj[0].items(0);"
                             "y := obj.items(0).count();"_s,
                             &items);
    parser->Run();
    EXPECT_EQ(Text(*parser, u"n"_s), u"1"_s);
    EXPECT_EQ(Text(*parser, u"x"_s), u"a"_s);
    EXPECT_EQ(Text(*parser, u"y"_s), u"1"_s);
    // The host sees the same item the script filled. The cast holds because NewItem creates
    // nothing but string lists.
    EXPECT_EQ(static_cast<TStringList*>(items.Items(0))->Strings(0), u"a"_s);
}

} // namespace script_builtin_methods_test
