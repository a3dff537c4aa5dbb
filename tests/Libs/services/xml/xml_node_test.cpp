#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/exception.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace xml_node_test {

namespace {

std::unique_ptr<TXMLNode> Doc(const char* code)
{
    return TXMLNode::CreateDoc(QString::fromUtf8(code));
}

QString Names(const TXMLNode& node)
{
    QStringList names;
    for (const auto& child : node)
        names << child->Name;
    return names.join(u',');
}

// What the watchers of a tree hear, a line a call, each node by the name the test gave it.
class TWatchLog : public TFreeObserver
{
public:
    std::map<const TObjectBase*, QString> Names;
    QStringList Calls;

    void ObjectFreed(TObjectBase* Object) override { Calls << Names[Object] + QStringLiteral(":freed"); }
    void PartsLeaving(TObjectBase* Object, TObjectBase* Holder, const std::vector<TObjectBase*>& Parts) override
    {
        QStringList parts;
        for (const TObjectBase* part : Parts)
            parts << static_cast<const TXMLNode*>(part)->Name; // still there to read
        Calls << Names[Object] + u':' + Names[Holder] + u'-' + parts.join(u',');
    }
    void PartsLeft(TObjectBase* Object, TObjectBase* Holder) override
    {
        Calls << Names[Object] + QStringLiteral(":left:") + Names[Holder];
    }
};

} // namespace

TEST(XmlNode, SetAttrReplacesAddsAndDeletesOnEmpty)
{
    TXMLNode node;
    node.Name = "n";
    EXPECT_EQ(node.GetAttr("a"), "");
    EXPECT_EQ(node.AttributesIfAny(), nullptr); // reading creates no list
    node.SetAttr("a", "1");
    node.SetAttr("b", "2");
    node.SetAttr("a", "3");
    EXPECT_EQ(node.Code(), "<n a=\"3\" b=\"2\"/>");
    node.SetAttr("a", "");
    EXPECT_EQ(node.Attributes().Count(), 1);
    EXPECT_EQ(node.GetAttr("a"), "");
    node.SetAttr("missing", ""); // nothing to delete, nothing added
    EXPECT_EQ(node.Attributes().Count(), 1);

    node.SetAttrI("n", -42);
    EXPECT_EQ(node.GetAttrI("n"), -42);
    EXPECT_THROW(node.GetAttrI("b2"), EConvertError);
    node.SetAttr("word", "x1");
    EXPECT_THROW(node.GetAttrI("word"), EConvertError);
}

TEST(XmlNode, SkipCaseLooksNamesUpIgnoringCase)
{
    auto doc = TXMLNode::CreateDoc(QString());
    doc->SkipCase = true;
    int pos = 0;
    doc->ParseXML(u"<Root Name=\"x\"><Item/></Root>", pos);
    EXPECT_EQ(doc->GetAttr("NAME"), "x");
    EXPECT_EQ(doc->Nodes().NodebyName("item"), doc->GetNodebyIndex(0));
    EXPECT_TRUE(doc->GetNodebyIndex(0)->SkipCase); // inherited by the children

    auto exact = Doc("<Root Name=\"x\"><Item/></Root>");
    EXPECT_EQ(exact->GetAttr("name"), "");
    EXPECT_EQ(exact->Nodes().NodebyName("item"), nullptr);
}

TEST(XmlNode, ValueOfElementsTextAndComments)
{
    auto doc = Doc("<a><!--c--><b/></a>");
    EXPECT_EQ(doc->Value(), "");
    doc->SetValue("text");
    ASSERT_EQ(doc->Count(), 3);
    EXPECT_EQ(doc->GetNodebyIndex(2)->NodeType, ntText);
    doc->SetValue("again"); // the existing text child changes
    EXPECT_EQ(doc->Count(), 3);
    EXPECT_EQ(doc->Value(), "again");

    TXMLNode* comment = doc->GetNodebyIndex(0);
    comment->SetValue("changed");
    EXPECT_EQ(comment->Value(), "c");

    TXMLNode empty;
    empty.SetValue("");
    EXPECT_EQ(empty.Count(), 1); // a text child even for an empty value
}

TEST(XmlNode, ListOperations)
{
    auto doc = Doc("<r><a k=\"1\"/><b k=\"2\" m=\"x\"/><a k=\"3\"/><a/></r>");
    TXMLNodeList& list = doc->Nodes();
    EXPECT_EQ(list.NodebyNameAttr("a", "k", "3"), list[2]);
    EXPECT_EQ(list.NodebyNameAttr("a", "k", ""), list[3]); // empty matches a missing attribute
    EXPECT_EQ(list.NodebyAttrs({"k", "m"}, {"2", "x"}), list[1]);
    EXPECT_EQ(list.NodebyAttrs({"k"}, {"9"}), nullptr);
    try {
        list.NodebyAttrs({"k", "m"}, {"2"});
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Количество атрибутов и значений различно"_qs);
    }
    EXPECT_THROW(list.Nodes(4), EStringListError);
    EXPECT_THROW(list.Nodes(-1), EStringListError);

    EXPECT_EQ(list.GetCreateNode("b"), list[1]);
    TXMLNode* c = list.GetCreateNode("c");
    EXPECT_EQ(c->Parent, doc.get());
    EXPECT_EQ(list.Count(), 5);

    // AddNode keeps an element's value out of the written text; AddSetValue writes it.
    list.AddNode("d", "hidden");
    list.AddSetValue("e", "shown");
    list.AddSetValue("", "plain", ntText);
    EXPECT_EQ(doc->Code(), "<r><a k=\"1\"/><b k=\"2\" m=\"x\"/><a k=\"3\"/><a/><c/><d/><e>shown</e>plain</r>");
    EXPECT_THROW(list.AddNode("", "v", ntAttr), Exception);

    list.DeleteNodes("a", false);
    EXPECT_EQ(Names(*doc), "b,c,d,e,");
    list.DeleteNodes("c", true);
    EXPECT_EQ(Names(*doc), "c");
    list.DeleteNode(list[0]);
    EXPECT_EQ(doc->Count(), 0);
}

TEST(XmlNode, SearchesAndWalks)
{
    auto doc = Doc("<ns:r><a id=\"1\"><b id=\"2\"><c id=\"3\"/></b></a><d id=\"4\"><b id=\"5\"/></d></ns:r>");
    TXMLNode* a = doc->GetNodebyIndex(0);
    TXMLNode* b = a->GetNodebyIndex(0);
    TXMLNode* c = b->GetNodebyIndex(0);
    TXMLNode* d = doc->GetNodebyIndex(1);

    EXPECT_EQ(doc->NodebyAttr("id", "4"), d);
    EXPECT_EQ(doc->NodebyAttr("id", "2"), nullptr);
    EXPECT_EQ(c->NodebyAttr("id", ""), nullptr); // no child list
    EXPECT_EQ(doc->FindNode("b", "id", "5"), d->GetNodebyIndex(0));
    EXPECT_EQ(doc->FindNode("b", "id", ""), nullptr);
    EXPECT_EQ(TXMLNode::FindNodebyAttr(doc.get(), "id", "3"), c);
    EXPECT_EQ(TXMLNode::FindNodebyAttr(a, "id", "1"), nullptr); // descendants only

    // NextSibling walks the whole tree in document order; NextNode stays among siblings.
    QStringList order;
    for (const TXMLNode* n = doc.get(); n; n = n->NextSibling())
        order << n->GetAttr("id");
    EXPECT_EQ(order.join(u','), ",1,2,3,4,5");
    EXPECT_EQ(a->NextNode(), d);
    EXPECT_EQ(d->NextNode(), nullptr);
    EXPECT_EQ(doc->NextNode(), nullptr);
    // Siblings are walked correctly also after the list changed under remembered places.
    auto list = Doc("<l><i n=\"0\"/><i n=\"1\"/><i n=\"2\"/><i n=\"3\"/></l>");
    const auto walk = [&list]() {
        QStringList names;
        for (const TXMLNode* n = list->GetNodebyIndex(0); n; n = n->NextNode())
            names << n->GetAttr("n");
        return names.join(u',');
    };
    EXPECT_EQ(walk(), "0,1,2,3");
    list->DeleteNode(0);
    list->Nodes().Insert(2, TXMLNode::CreateFromName("i", QString(), ntNode, list.get()));
    list->GetNodebyIndex(2)->SetAttr("n", "x");
    EXPECT_EQ(walk(), "1,2,x,3");
    std::unique_ptr<TXMLNode> taken = list->Nodes().Extract(list->GetNodebyIndex(3));
    EXPECT_EQ(walk(), "1,2,x");
    EXPECT_EQ(taken->NextNode(), nullptr); // its parent no longer lists it

    EXPECT_EQ(c->Root(), doc.get());
    EXPECT_EQ(c->XPath(), "a/b/c");
    EXPECT_EQ(doc->XPath(), "ns:r");
    EXPECT_EQ(c->FullName(".", "@"), "ns:r.a.b.c");
    EXPECT_EQ(c->NameSpace(), "ns:");
    EXPECT_EQ(Doc("<r/>")->NameSpace(), "");

    QStringList ids;
    TXMLEnumerator e = doc->GetEnumerator();
    while (e.MoveNext())
        ids << e.Current()->GetAttr("id");
    EXPECT_EQ(ids.join(u','), "1,4");
    TXMLNode leaf;
    EXPECT_FALSE(leaf.GetEnumerator().MoveNext());
}

TEST(XmlNode, ReplaceMoveAndDelete)
{
    auto doc = Doc("<r><a/><b/><c/></r>");
    TXMLNode* b = doc->GetNodebyIndex(1);
    auto fresh = std::make_unique<TXMLNode>(QStringLiteral("<x/>"));
    doc->ReplaceNode(b, std::move(fresh));
    EXPECT_EQ(Names(*doc), "a,x,c");
    EXPECT_EQ(doc->GetNodebyIndex(1)->Parent, doc.get());

    auto stranger = std::make_unique<TXMLNode>(QStringLiteral("<y/>"));
    TXMLNode outside;
    try {
        doc->ReplaceNode(&outside, std::move(stranger));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Replaced node not found");
    }
    ASSERT_TRUE(stranger); // stays with the caller
    EXPECT_EQ(stranger->Name, "y");

    auto target = Doc("<t><z/></t>");
    doc->MoveChildsTo(target.get());
    EXPECT_EQ(doc->Count(), 0);
    EXPECT_EQ(Names(*target), "z,a,x,c");
    EXPECT_EQ(target->GetNodebyIndex(1)->Parent, target.get());
    EXPECT_THROW(target->MoveChildsTo(target->GetNodebyIndex(0)), Exception);
    EXPECT_EQ(target->Count(), 4);

    target->DeleteNode(0);
    EXPECT_EQ(Names(*target), "a,x,c");
    EXPECT_THROW(target->DeleteNode(3), EStringListError);
}

// Whoever watches a node or one of its ancestors hears of every way its children leave
// it, while they are still there and once they are gone; attributes leave unheard.
TEST(XmlNode, ChildrenThatLeaveANodeAreToldToTheWatchersOfItAndItsAncestors)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TXMLNode& Top, TXMLNode& Rows)> Change;
        QStringList Calls;
    };
    std::unique_ptr<TXMLNode> kept;
    const auto source = Doc("<src><s/></src>");
    const auto target = Doc("<target/>");
    const QStringList r2 = {"rows:rows-r2", "top:rows-r2", "rows:left:rows", "top:left:rows"};
    const QStringList all = {"rows:rows-r1,r2,r3", "top:rows-r1,r2,r3", "rows:left:rows", "top:left:rows"};
    const TCase cases[] = {
        {"Delete", [](TXMLNode&, TXMLNode& Rows) { Rows.Nodes().Delete(1); }, r2},
        {"DeleteNode", [](TXMLNode&, TXMLNode& Rows) { Rows.DeleteNode(1); }, r2},
        {"list DeleteNode", [](TXMLNode&, TXMLNode& Rows) { Rows.Nodes().DeleteNode(Rows.GetNodebyIndex(1)); }, r2},
        {"ExtractAt", [&](TXMLNode&, TXMLNode& Rows) { kept = Rows.Nodes().ExtractAt(1); }, r2},
        {"Extract", [&](TXMLNode&, TXMLNode& Rows) { kept = Rows.Nodes().Extract(Rows.GetNodebyIndex(1)); }, r2},
        {"DeleteNodes", [](TXMLNode&, TXMLNode& Rows) { Rows.Nodes().DeleteNodes("r2", false); }, r2},
        {"ReplaceNode",
         [](TXMLNode&, TXMLNode& Rows) { Rows.ReplaceNode(Rows.GetNodebyIndex(1), TXMLNode::CreateDoc("<new/>")); }, r2},
        {"ClearNodes", [](TXMLNode&, TXMLNode& Rows) { Rows.Nodes().ClearNodes(); }, all},
        {"MoveChildsTo", [&](TXMLNode&, TXMLNode& Rows) { Rows.MoveChildsTo(target.get()); }, all},
        {"Assign", [&](TXMLNode&, TXMLNode& Rows) { Rows.Assign(*source); }, all},
        {"a grandchild",
         [](TXMLNode&, TXMLNode& Rows) { Rows.GetNodebyIndex(2)->Nodes().ClearNodes(); },
         {"rows:r3-g", "top:r3-g", "rows:left:r3", "top:left:r3"}},
        // A watched node that goes tells its watchers that its children go with it.
        {"the watched node",
         [](TXMLNode& Top, TXMLNode&) { Top.Nodes().ClearNodes(); },
         {"top:top-rows", "rows:rows-r1,r2,r3", "rows:freed", "top:left:top"}},
        {"attributes", [](TXMLNode&, TXMLNode& Rows) { Rows.GetNodebyIndex(1)->SetAttr("x", ""); }, {}},
        {"nothing leaves", [](TXMLNode&, TXMLNode& Rows) { Rows.Nodes().DeleteNodes("none", false); }, {}},
    };
    for (const TCase& c : cases) {
        auto top = Doc("<top><rows><r1/><r2 x=\"1\"/><r3><g/></r3></rows></top>");
        TXMLNode& rows = *top->GetNodebyIndex(0);
        TWatchLog log;
        log.Names = {{top.get(), "top"}, {&rows, "rows"}, {rows.GetNodebyIndex(2), "r3"}};
        top->WatchFree(&log);
        rows.WatchFree(&log);
        c.Change(*top, rows);
        EXPECT_EQ(log.Calls, c.Calls) << c.Name;
        top->UnwatchFree(&log);
        if (top->Count() > 0)
            top->GetNodebyIndex(0)->UnwatchFree(&log);
    }
}

TEST(XmlNode, AssignCopiesThroughTheWrittenForm)
{
    auto source = Doc("<src top=\"1\">lead<child keep=\"k\"><g/></child><!--n--></src>");
    source->Attributes().AddNode("empty", "", ntAttr);
    source->GetNodebyIndex(1)->Attributes().AddNode("gone", "", ntAttr);

    auto copy = Doc("<old a=\"x\"><o/></old>");
    copy->Assign(*source);
    EXPECT_EQ(copy->Name, "src");
    ASSERT_EQ(copy->Attributes().Count(), 2); // empty attributes of the node itself are copied
    EXPECT_EQ(copy->Attributes()[1]->Name, "empty");
    ASSERT_EQ(copy->Count(), 3);
    EXPECT_EQ(copy->GetNodebyIndex(0)->Value(), "lead");
    const TXMLNode* child = copy->GetNodebyIndex(1);
    EXPECT_EQ(child->Parent, copy.get());
    ASSERT_TRUE(child->AttributesIfAny());
    EXPECT_EQ(child->AttributesIfAny()->Count(), 1); // ...those of element children are not
    EXPECT_EQ(child->Count(), 1);
    EXPECT_EQ(copy->GetNodebyIndex(2)->NodeType, ntComment);

    // A node may take over a copy of one of its own descendants.
    auto tree = Doc("<r><a v=\"1\"><b/></a></r>");
    tree->Assign(*tree->GetNodebyIndex(0));
    EXPECT_EQ(tree->Code(), "<a v=\"1\"><b/></a>");
}

// Far deeper than the stack would allow a walk that recursed once a level: each of these
// overflowed it before.
TEST(XmlNode, TreesOfAnyDepthAreWrittenSearchedCopiedAndFreed)
{
    constexpr int kDepth = 100000;
    // A chain of kDepth elements "a" below "r"; the middle one has its child "m", and the
    // last one an attribute and, in an attribute, an element of its own.
    TWatchLog log;
    const auto build = [&log](std::unique_ptr<TXMLNode>& doc) {
        doc = Doc("<r/>");
        TXMLNode* n = doc.get();
        for (int i = 0; i < kDepth; ++i) {
            n = n->Nodes().AddNode(i == kDepth / 2 ? QStringLiteral("m") : QStringLiteral("a"), QString());
            if (i == kDepth / 2 - 1)
                log.Names[n] = "mid";
        }
        n->SetAttr("deep", "1");
        n->Attributes()[0]->Nodes().AddNode("inAttr", QString());
        log.Names[n] = "last";
        log.Names[doc.get()] = "r";
        for (const auto& [node, name] : log.Names)
            node->WatchFree(&log);
        return n;
    };
    std::unique_ptr<TXMLNode> doc;
    const TXMLNode* last = build(doc);

    const QString code = doc->Code();
    EXPECT_EQ(code.size(), 7 * qsizetype(kDepth) + 13); // "<a>" and "</a>" a level, and the ends
    EXPECT_TRUE(code.startsWith(QStringLiteral("<r><a><a>")));
    EXPECT_TRUE(code.contains(QStringLiteral("<a><a><m><a><a>")));
    EXPECT_TRUE(code.contains(QStringLiteral("<a><a deep=\"1\"/></a></a>")));
    EXPECT_TRUE(code.endsWith(QStringLiteral("</a></r>")));
    EXPECT_EQ(doc->FindNode("a", "deep", "1"), last);
    EXPECT_EQ(TXMLNode::FindNodebyAttr(doc.get(), "deep", "1"), last);
    EXPECT_EQ(doc->FindNode("none", "", ""), nullptr);
    EXPECT_EQ(last->XPath().size(), 2 * qsizetype(kDepth) - 1);
    EXPECT_EQ(last->FullName(".", "@").size(), 2 * qsizetype(kDepth) + 1);

    // Copies go through the written form, which the parser reads no deeper than it reads
    // any text: a copy of a deeper tree is refused, and the node keeps what it had.
    auto copy = Doc("<old a=\"x\"><o/></old>");
    try {
        copy->Assign(*doc);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("XML nesting is deeper than %1 levels").arg(MaxXMLDepth));
    }
    EXPECT_EQ(copy->Code(), "<old a=\"x\"><o/></old>");

    // Freed whole or in part, the tree is told to its watchers as it goes: a node's children
    // leave before they are freed, and children are freed before their parent.
    const QStringList freed = {"mid:mid-m", "last:freed", "mid:freed"};
    doc.reset();
    EXPECT_EQ(log.Calls, QStringList{"r:r-a"} + freed + QStringList{"r:freed"});
    log = TWatchLog();
    build(doc);
    doc->Nodes().ClearNodes();
    EXPECT_EQ(log.Calls, QStringList{"r:r-a"} + freed + QStringList{"r:left:r"});
    EXPECT_EQ(doc->Code(), "<r/>");
}

// Formatted text indents each level one blank further, at any depth.
TEST(XmlNode, FormattedCodeOfADeepTree)
{
    constexpr int kDepth = 2000;
    auto doc = Doc("<r/>");
    TXMLNode* n = doc.get();
    for (int i = 0; i < kDepth; ++i)
        n = n->Nodes().AddNode("a", QString());
    n->SetValue("v");
    QString expected = QStringLiteral("<r>\r\n");
    for (int i = 0; i < kDepth; ++i)
        expected += QString(i + 1, u' ') + (i + 1 < kDepth ? QStringLiteral("<a>\r\n") : QStringLiteral("<a>v"));
    expected += QStringLiteral("</a>\r\n");
    for (int i = kDepth - 1; i >= 0; --i)
        expected += QString(i, u' ') + (i == 0 ? QStringLiteral("</r>\r\n") : QStringLiteral("</a>\r\n"));
    EXPECT_EQ(doc->FormattedCode(" "), expected);
}

TEST(XmlNode, AttributeHelpersAndCollections)
{
    auto doc = Doc("<r><i n=\"a\" v=\"1\"/><i n=\"b\"/><j n=\"c\"/><i n=\"d\" v=\"4\"> text </i></r>");
    EXPECT_EQ(doc->UnionNodeValues("i", "v", ", "), "1, 4");
    EXPECT_EQ(doc->UnionNodeValues("", "n", ";"), "a;b;c;d");
    EXPECT_EQ(doc->UnionNodeValues("i", "", "|"), "text"); // values trimmed at both ends
    QStringList list = {"stale"};
    doc->NodesToStrings("i", "v", list);
    EXPECT_EQ(list, QStringList({"1", "", "4"}));

    // Copying attributes goes through SetAttr, so an empty value deletes.
    auto other = Doc("<o n=\"z\" v=\"\" Up=\"U\"/>");
    TXMLNode* first = doc->GetNodebyIndex(0);
    first->CopyAttributesFrom(*other);
    EXPECT_EQ(first->Code(), "<i n=\"z\" Up=\"U\"/>");
    first->LowerAttributes();
    EXPECT_EQ(first->GetAttr("up"), "U");
    EXPECT_THROW(other->GetNodebyIndex(0), EStringListError);
}

TEST(XmlNode, DateAttributes)
{
    TXMLNode node;
    const TDateTime at = EncodeDate(2010, 3, 5) + EncodeTime(7, 8, 9, 0);
    node.SetDateTime("at", at);
    node.SetDate("on", at);
    EXPECT_EQ(node.GetAttr("at"), "05.03.2010 07:08:09");
    EXPECT_EQ(node.GetAttr("on"), "05.03.2010");
    EXPECT_EQ(node.GetDateTime("at"), at);
    EXPECT_EQ(node.GetDate("on"), EncodeDate(2010, 3, 5));
    EXPECT_EQ(node.GetDate("absent"), 0);
    node.SetAttr("bad", "31.02.2010");
    EXPECT_THROW(node.GetDate("bad"), EConvertError);
}

TEST(XmlNode, CreateFromFileReadsThe8BitCodePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<r name=\"\xCF\xF0\xE8\xE2\xE5\xF2\"/>"); // "Привет" in Windows-1251
    file.close();
    auto doc = TXMLNode::CreateFromFile(path);
    EXPECT_EQ(doc->GetAttr("name"), u"Привет"_qs);
    EXPECT_THROW(TXMLNode::CreateFromFile(dir.filePath("missing.xml")), EFileError);
}

} // namespace xml_node_test
