/*
 * Checks the HTML node tree from parsing to editing: which tree a piece of markup yields, whether
 * writing it out and parsing it again gives the same one, and how searches, child lists and moves
 * behave. Most tests parse a short string under a root node that reports the tag body, then
 * compare a compact text dump with children in parentheses and attributes in square brackets. The
 * helper node classes record parsing hooks or destruction, so that a test can see which class was
 * created and when a child was freed.
 */
#include "html/markup/nodes/html_node.h"
#include "platform/runtime/exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>
#include <utility>

#include "html/markup/support/markup_dump.h"
#include "support/utf8_literal.h"

namespace {

// A node class that records its parsing hooks, as element classes do.
class TRecordingNode : public THTMLNode
{
public:
    // One log serves all instances, because the parser creates the nodes and the test has no other
    // hold on them. It outlives each test, so it must be cleared before parsing.
    static QStringList& Log()
    {
        static QStringList log;
        return log;
    }
    void AfterParse() override { Log() << Tag(); }
};

// Supplies the node classes for a whole parse from the root: a b element becomes a recording node
// even when its direct parent is a plain one, and other tags get the ordinary class.
class TRecordingRoot : public THTMLNode
{
public:
    THtmlNodeClass GetElementClass(const QString& Tag) override
    {
        return Tag == u"b" ? NodeClassOf<TRecordingNode>("TRecordingNode") : THTMLNode::NodeClass();
    }
};

} // namespace

TEST(HtmlNode, BuildsTheTreeAndRepairsItsNesting)
{
    struct Case
    {
        const char* markup;
        const char* tree;
    };
    // The html tag does not show up in the dump. A li opened inside a li nests instead of closing
    // it, and the end tag of ul closes the elements still open inside it. An end tag that matches
    // no open element, such as the div one in the fourth case, is dropped and the text around it
    // stays in place.
    const Case cases[] = {
        {"<html><body><p>a</p></body></html>", "body(p('a'))"},
        {"<ul><li>one<li>two</ul>x", "ul(li('one' li('two'))) 'x'"},
        {"<b><i>x</b>y", "b(i('x')) 'y'"},
        {"<p>a</div>b</p>", "p('a' 'b')"},
        {"<br>text", "br 'text'"},
        {"<br></br>x", "br 'x'"},
        {"<img src=a.png><hr><input disabled><meta a=1><link><frame>t",
         "img[src=a.png] hr input[disabled=] meta[a=1] link frame 't'"},
        {"<div><p>unclosed", "div(p('unclosed'))"},
        {"<a><b><c>x</a>y", "a(b(c('x'))) 'y'"},
        {"<!--c--><![CDATA[d]]><script a=1>s</script><style>t</style>",
         "!'c' [d] script[a=1]'s' style't'"},
        {"<script src=x/>after", "script[src=x] 'after'"},
        {"<p/>x", "p 'x'"},
        {"</x>text", "'text'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DumpParsed(Q(c.markup)), c.tree) << c.markup;

    THTMLNode root;
    root.Parse(Q("<p>x</p>"));
    EXPECT_EQ(root.Tag(), Q("body"));
    // The root and the text node report htUnknown and the element p reports htIdent, so the type
    // alone does not tell a root from text.
    EXPECT_EQ(root.TagType, htUnknown);
    EXPECT_EQ(root.Nodes()->GetNode(0)->TagType, htIdent);
    EXPECT_EQ(root.Nodes()->GetNode(0)->Nodes()->GetNode(0)->TagType, htUnknown);
    EXPECT_THROW(root.Nodes()->GetNode(1), EStringListError);
}

TEST(HtmlNode, CreatesChildrenThroughTheRootsClassesAndRunsAfterParse)
{
    TRecordingNode::Log().clear();
    TRecordingRoot root;
    root.Parse(Q("<b><i>x</i></b><b/><i><b>y</b></i>"));
    // Self-closed elements do not run AfterParse; the others run it when complete.
    EXPECT_EQ(TRecordingNode::Log().join(u','), Q("b,b"));
    // The path leads through i to the nested b, whose class came from the root's lookup although i
    // itself is a plain node.
    EXPECT_NE(dynamic_cast<TRecordingNode*>(root.NodebyName(u"i/b")), nullptr);
    EXPECT_EQ(dynamic_cast<TRecordingNode*>(root.FindNode(u"I")), nullptr);
}

TEST(HtmlNode, FlattensNestingBeyondTheDepthLimit)
{
    QString markup;
    // None of these tags is closed, so without the limit each b would sit one level deeper than
    // the one before.
    for (int i = 0; i < 3 * THTMLNode::MaxParseDepth; ++i)
        markup += u"<b>";
    THTMLNode root;
    root.Parse(markup);
    int depth = 0;
    int count = 0;
    for (const THTMLNode* node = &root; node; node = node->NextNode()) {
        int d = 0;
        // The climb stops at the root, which has no parent and so has depth 0.
        for (const THTMLNode* p = node; p->Parent(); p = p->Parent())
            ++d;
        depth = std::max(depth, d);
        ++count;
    }
    EXPECT_EQ(depth, THTMLNode::MaxParseDepth);
    // The extra one is the root, where the walk starts.
    EXPECT_EQ(count, 3 * THTMLNode::MaxParseDepth + 1); // no element is lost
}

TEST(HtmlNode, WritesMarkupThatReadsBackToTheSameTree)
{
    struct Case
    {
        const char* markup;
        const char* html;
    };
    // The output is normalised: attribute values are quoted, an attribute without a value gets an
    // empty one, and elements with nothing inside are self-closed. Text has its opening angle
    // brackets and ampersands escaped again, while script and CDATA bodies are written raw.
    const Case cases[] = {
        {"<p class=\"a&quot;b\" id=x>a&lt;b&amp;c</p>", "<p class=\"a&quot;b\" id=\"x\">a&lt;b&amp;c</p>"},
        {"<input disabled>", "<input disabled=\"\"/>"},
        {"<!-- note -->", "<!-- note -->"},
        {"<![CDATA[a<b]]>", "<![CDATA[a<b]]>"},
        {"<script>if (a<b) x();</script>", "<script>if (a<b) x();</script>"},
        {"<style media=\"print\" x=\"\">p{}</style>", "<style media=\"print\" x=\"\">p{}</style>"},
        {"<style>p{}</style>", "<style>p{}</style>"},
        {"<br><ul><li>a</li></ul>", "<br/><ul><li>a</li></ul>"},
        {"x > y", "x > y"},
    };
    for (const Case& c : cases) {
        THTMLNode root;
        root.Parse(Q(c.markup));
        QString html;
        // GetInnerHTML includes the node's own tag, so the children are written one by one to keep
        // the root's body tag out of the result.
        for (THTMLNode* child : *root.Nodes())
            html += child->GetInnerHTML();
        EXPECT_EQ(html, Q(c.html)) << c.markup;
        EXPECT_EQ(DumpParsed(html), DumpParsed(Q(c.markup))) << c.markup;
    }

    THTMLNode root;
    root.Parse(Q("<div><b>x</b>y<!--z--></div>"));
    EXPECT_EQ(root.GetInnerHTML(), Q("<body><div><b>x</b>y<!--z--></div></body>"));
    EXPECT_EQ(root.InnerText(), Q("xyz")); // comment text is content as well

    // Children decide, not whether a child list was ever made.
    THTMLNode* b = root.FindNode(u"b");
    b->Nodes()->Clear();
    EXPECT_EQ(b->GetInnerHTML(), Q("<b/>"));
}

// A node's tag and content share their storage unless the node has both: every change of
// one leaves the other as it was.
TEST(HtmlNode, KeepsTagAndContentApartThroughEdits)
{
    THTMLNode root;
    root.Parse(Q("<p>text</p><!-- note --><script>a<b</script><![CDATA[c]]>"));
    ASSERT_EQ(root.Count(), 4);
    // Expected tag and content by position: the text of p belongs to a child node, so p has no
    // content itself; a comment has the tag "!", and CDATA has content but an empty tag.
    const std::pair<const char*, const char*> parsed[] = {{"p", ""}, {"!", " note "}, {"script", "a<b"}, {"", "c"}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(root.Nodes()->GetNode(i)->Tag(), Q(parsed[i].first)) << i;
        EXPECT_EQ(root.Nodes()->GetNode(i)->Content(), Q(parsed[i].second)) << i;
    }
    EXPECT_EQ(root.Nodes()->GetNode(0)->Nodes()->GetNode(0)->Content(), Q("text"));

    THTMLNode node;
    // Looks at both values after an edit, because with shared storage a write to one could show up
    // in the other.
    auto expect = [&node](const char* tag, const char* content, const char* step) {
        EXPECT_EQ(node.Tag(), Q(tag)) << step;
        EXPECT_EQ(node.Content(), Q(content)) << step;
    };
    node.SetContent(Q("abc"));
    expect("", "abc", "text");
    node.SetTag(Q("p"));
    expect("p", "abc", "tag given to text");
    node.SetContent(QString());
    expect("p", "", "content cleared");
    node.SetContent(Q("x"));
    node.SetTag(Q("b"));
    expect("b", "x", "tag replaced");
    node.SetTag(QString());
    expect("", "x", "tag cleared");
    // The node holds only the content x here, so it goes from one text to two; the second call
    // repeats this with both already set.
    node.SetTag(node.Content());
    expect("x", "x", "own content made the tag");
    node.SetTag(node.Content());
    expect("x", "x", "content given again as the tag");
}

TEST(HtmlNode, SetInnerHtmlTakesTheFirstElementOrKeepsLeadingText)
{
    THTMLNode node;
    // When the markup begins with an element, the node itself becomes that element: the untagged
    // node turns into b, takes its class attribute, and gets the text as its child.
    node.SetInnerHTML(Q("<b class=x>bold</b>"));
    EXPECT_EQ(DumpTree(&node), "b[class=x]('bold')");
    node.SetInnerHTML(Q("<i>again</i>"));
    EXPECT_EQ(DumpTree(&node), "i[class=x]('again')"); // attributes are only replaced

    THTMLNode div;
    div.SetTag(Q("div"));
    // With text in front, the node keeps its tag div and all of the markup becomes its children; a
    // leading comment, as in the next call, has the same effect.
    div.SetInnerHTML(Q("lead <b>x</b> tail"));
    EXPECT_EQ(DumpTree(&div), "div('lead ' b('x') ' tail')");
    div.SetInnerHTML(Q("<!--c-->text"));
    EXPECT_EQ(DumpTree(&div), "div(!'c' 'text')");

    // An end tag naming an element outside the new content does not end it early.
    THTMLNode root;
    root.Parse(Q("<div><span></span></div>"));
    THTMLNode* span = root.FindNode(u"span");
    // The div end tag is ignored although span has a div above it, so y still joins b. The z comes
    // after the first element has ended and is left out.
    span->SetInnerHTML(Q("<b>x</div>y</b>z"));
    EXPECT_EQ(DumpTree(span), "b('x' 'y')");
}

TEST(HtmlNode, FindsNodesByTagAttributeAndPath)
{
    THTMLNode root;
    root.Parse(Q("<table id=t1><tr a=1><td>1</td></tr></table>"
                 "<table><tr a=2><td>2</td></tr><tr a=3/></table><P x=y/>text"));
    EXPECT_EQ(root.FindNode(u"TD")->InnerText(), Q("1"));
    EXPECT_EQ(root.FindNode(u"none"), nullptr);
    EXPECT_EQ(root.FindNodebyAttr(u"a", u"2")->FindNode(u"td")->InnerText(), Q("2"));
    EXPECT_EQ(root.FindNodebyAttr(u"a", u"4"), nullptr);
    // A missing attribute reads as empty. The first table has id=t1 and is passed over, so its tr
    // matches; the root lacks an id too, but the search does not consider the node it starts from.
    EXPECT_EQ(root.FindNodebyAttr(u"id", u"")->Tag(), Q("tr")); // the first lacking the attribute
    EXPECT_EQ(root.NodebyAttr(u"id", u"t1")->Tag(), Q("table"));
    EXPECT_EQ(root.NodebyAttr(u"a", u"1"), nullptr); // direct children only

    // A path follows only the first match of each step.
    EXPECT_EQ(root.NodebyName(u"table/tr")->GetAttr(u"a"), Q("1"));
    EXPECT_EQ(root.NodebyName(u"TABLE/tr/td")->InnerText(), Q("1"));
    // Each step looks only at direct children, so leaving tr out of the path finds nothing.
    EXPECT_EQ(root.NodebyName(u"table/td"), nullptr);

    // The index counts the matching children from 0, so 1 is the second table and 2 is already
    // past the end.
    THTMLNode* second = root.NodebyNameIndex(u"table", 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->NodebyNameIndex(u"TR", 1)->GetAttr(u"a"), Q("3"));
    EXPECT_EQ(root.NodebyNameIndex(u"table", 2), nullptr);
    EXPECT_EQ(root.NodebyNameIndex(u"p", 0)->GetAttr(u"X"), Q("y"));

    THTMLNode* td = root.FindNode(u"td");
    EXPECT_EQ(td->Root(), &root);
    EXPECT_TRUE(td->HasAsParent(&root));
    EXPECT_FALSE(root.HasAsParent(td));
    EXPECT_TRUE(td->HasParentTag(u"table"));
    // Unlike FindNode and NodebyName, HasParentTag compares the tag with its exact case.
    EXPECT_FALSE(td->HasParentTag(u"TABLE"));
    EXPECT_EQ(root.NodebyName(u"table")->NextSibling(), second);
    EXPECT_EQ(root.NodebyNameIndex(u"p", 0)->NextSibling()->Content(), Q("text"));
    EXPECT_EQ(root.NodebyNameIndex(u"p", 0)->NextSibling()->NextSibling(), nullptr);

    QStringList order;
    // The walk visits a node, then its subtree, then its next sibling. Text nodes have no tag, so
    // their content stands in for it.
    for (const THTMLNode* node = &root; node; node = node->NextNode())
        order << (node->Tag().isEmpty() ? node->Content() : node->Tag());
    EXPECT_EQ(order.join(u' '), Q("body table tr td 1 table tr td 2 tr p text"));
}

// Every sibling's place is remembered after one question; the list then changes (a node
// inserted at the front, one taken out) and every place must follow the list again.
TEST(HtmlNode, SiblingPlacesFollowTheListAfterItChanges)
{
    THTMLNode root;
    root.Parse(Q("<p>a</p><p>b</p><p>c</p><p>d</p>"));
    THTMLNodeList& list = *root.Nodes();
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Items(3)->IndexInParent(), 3);
    THTMLNode* first = list.Items(0);
    THTMLNode* last = list.Items(3);

    auto added = std::make_unique<THTMLNode>();
    added->SetParent(&root);
    // The list owns its children, so the pointer is released here; keeping it would free the node
    // twice.
    list.Insert(0, added.release());
    for (int32_t i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Items(i)->IndexInParent(), i) << "after the insert, node " << i;
    // The insert pushed this node from place 0 to 1, so its sibling is now at 2.
    EXPECT_EQ(first->NextSibling(), list.Items(2));

    list.Remove(first);
    const std::unique_ptr<THTMLNode> removed(first); // the list gives it up
    for (int32_t i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Items(i)->IndexInParent(), i) << "after the removal, node " << i;
    EXPECT_EQ(last->NextSibling(), nullptr);
    EXPECT_EQ(list.Items(0)->NextSibling(), list.Items(1));
}

// A node that records, when it is freed, its number and how many children its parent's
// list still showed.
class TCountedNode : public THTMLNode
{
public:
    TCountedNode(std::vector<std::pair<int, int>>& freed, int id) : fFreed(freed), fId(id) {}
    // This body runs before the base destructor, so Parent() can still be read, but the parent
    // must be alive as well. A node without a parent records -1.
    ~TCountedNode() override { fFreed.emplace_back(fId, Parent() ? Parent()->Count() : -1); }
    int Id() const { return fId; }

private:
    // Held by reference, so the vector must outlive the nodes; the tests declare it before the
    // parent that frees them.
    std::vector<std::pair<int, int>>& fFreed;
    int fId;
};

// A list of at most one child keeps it in the word that otherwise points at its block:
// every edit that crosses between the word and the block keeps the children in order.
TEST(HtmlNodeList, KeepsChildrenInOrderAcrossItsInlineWordAndArray)
{
    std::vector<std::pair<int, int>> freed;
    THTMLNode parent;
    // Freed before the parent they still point at.
    std::vector<std::unique_ptr<THTMLNode>> taken;
    THTMLNodeList& list = *parent.Nodes();
    // Returns a raw pointer that points at its parent but is in no list yet; the caller must put
    // it somewhere that frees it.
    auto make = [&](int id) {
        auto* node = new TCountedNode(freed, id);
        node->SetParent(&parent);
        return node;
    };
    // The cast is valid because this list is filled only with nodes from make. A null item would
    // crash here, which is why the null checks further down use a list of their own.
    auto ids = [&list] {
        std::vector<int> out;
        for (THTMLNode* node : list)
            out.push_back(static_cast<TCountedNode*>(node)->Id());
        return out;
    };
    struct Step
    {
        const char* what;
        std::function<void()> edit;
        std::vector<int> expected;
    };
    // Each step edits the list left by the one before, so their order matters. After 2, 1, 3,
    // inserting node 4 at index 1 gives 2, 4, 1, 3. Delete, Extract, Remove and Put do not free
    // the child they take out, so these steps store its pointer in taken; where the call does not
    // return it, that must happen before the edit.
    const Step steps[] = {
        {"add to an empty list", [&] { list.Add(make(1)); }, {1}},
        {"insert before the inline child", [&] { list.Insert(0, make(2)); }, {2, 1}},
        {"add a third", [&] { list.Add(make(3)); }, {2, 1, 3}},
        {"grow past the first array", [&] { list.Insert(1, make(4)); }, {2, 4, 1, 3}},
        {"delete", [&] { taken.emplace_back(list.Items(0)); list.Delete(0); }, {4, 1, 3}},
        {"extract", [&] { taken.emplace_back(list.Extract(2)); }, {4, 1}},
        {"remove down to one", [&] { taken.emplace_back(list.Items(0)); list.Remove(list.Items(0)); }, {1}},
        {"insert after the inline child", [&] { list.Insert(1, make(5)); }, {1, 5}},
        {"exchange", [&] { list.Exchange(0, 1); }, {5, 1}},
        {"put", [&] { taken.emplace_back(list.Items(1)); list.Put(1, make(6)); }, {5, 6}},
        {"extract down to one", [&] { taken.emplace_back(list.Extract(0)); }, {6}},
        {"extract the last", [&] { taken.emplace_back(list.Extract(0)); }, {}},
        {"add many", [&] { for (int i = 10; i < 30; ++i) list.Add(make(i)); }, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
    };
    for (const Step& step : steps) {
        step.edit();
        EXPECT_EQ(ids(), step.expected) << step.what;
        EXPECT_EQ(parent.Count(), int32_t(step.expected.size())) << step.what;
        if (!step.expected.empty()) {
            EXPECT_EQ(static_cast<TCountedNode*>(list.First())->Id(), step.expected.front()) << step.what;
            EXPECT_EQ(static_cast<TCountedNode*>(list.Last())->Id(), step.expected.back()) << step.what;
            EXPECT_EQ(list.IndexOf(list.Last()), int32_t(step.expected.size()) - 1) << step.what;
        }
    }
    // The nodes in taken are still alive, so an entry here would mean that the list had freed one
    // itself.
    EXPECT_TRUE(freed.empty()) << "children taken out are the caller's";
    // The last step leaves 20 children, so the highest valid index is 19. Insert also accepts the
    // count itself, which appends, so its first bad index is 21.
    EXPECT_THROW(list.Items(20), EStringListError);
    EXPECT_THROW(list.Insert(21, nullptr), EStringListError);

    // A null item is an item too, alone or put in place of the only child.
    THTMLNodeList holes;
    holes.Add(nullptr);
    // A null held in the inline word must still count as 1 and not be mistaken for an empty list.
    EXPECT_EQ(holes.Count(), 1);
    EXPECT_FALSE(holes.IsEmpty());
    EXPECT_EQ(holes.Extract(0), nullptr);
    EXPECT_TRUE(holes.IsEmpty());
    THTMLNode* one = make(40);
    holes.Add(one);
    // Replacing the child does not free it, so the same pointer can be put back below and is
    // deleted by hand at the end.
    holes.Put(0, nullptr);
    EXPECT_EQ(holes.Count(), 1);
    EXPECT_EQ(holes.Items(0), nullptr);
    holes.Put(0, one);
    EXPECT_EQ(holes.Extract(0), one);
    delete one;
}

// Clearing frees each child once, in order, and a child being freed sees the list empty;
// a cleared list takes children again, and the node frees what it holds with it, whether
// one child in the inline word or several in the array.
TEST(HtmlNodeList, FreesItsChildrenOnceWithAnEmptyListInSight)
{
    for (int count : {1, 2, 4}) {
        std::vector<std::pair<int, int>> freed;
        std::vector<std::pair<int, int>> expected;
        {
            THTMLNode parent;
            auto add = [&](int id) {
                auto* child = new TCountedNode(freed, id);
                child->SetParent(&parent);
                parent.Nodes()->Add(child);
                // The 0 is the number of children the parent must show while this child is being
                // freed: the list has to be empty before the first destructor runs.
                expected.emplace_back(id, 0);
            };
            for (int i = 1; i <= count; ++i)
                add(i);
            parent.Nodes()->Clear();
            EXPECT_EQ(freed, expected) << count << " children, cleared";
            for (int i = 1; i <= count; ++i)
                add(100 + i);
        }
        // Checked once the inner block has ended and the parent has freed its second set; for a
        // count of 2 the ids are 1, 2, 101, 102.
        EXPECT_EQ(freed, expected) << count << " children, freed with the node";
    }
}

TEST(HtmlNode, EditsAttributesAndMovesNodes)
{
    THTMLNode node;
    node.SetAttr(Q("a"), QString());
    EXPECT_EQ(node.Attributes(), nullptr); // no list for an empty value
    node.SetAttr(Q("a"), Q("1"));
    // An empty value for an existing name empties the entry but does not remove it, so the count
    // stays 1 and the first spelling is kept.
    node.SetAttr(Q("A"), QString());
    EXPECT_EQ(node.Attributes()->Count(), 1);
    EXPECT_EQ(node.Attributes()->Names(0), Q("a"));
    EXPECT_EQ(node.GetAttr(u"a"), QString());

    THTMLNode root;
    root.Parse(Q("<a/><b/><c/>"));
    THTMLNode* a = root.Nodes()->GetNode(0);
    THTMLNode* c = root.Nodes()->GetNode(2);
    // Node a takes index 2, the place c held before the move, and so ends up behind c, not in
    // front of it.
    root.MoveNode(a, c);
    EXPECT_EQ(DumpTree(&root), "body(b c a)");
    root.MoveNode(c, &node); // not a child: nothing moves
    EXPECT_EQ(DumpTree(&root), "body(b c a)");
}

TEST(HtmlNode, ReparentsToOrBesideAnAncestor)
{
    THTMLNode root;
    root.Parse(Q("<ul><li><p><li>x</li></p></li></ul>"));
    THTMLNode* inner = root.FindNode(u"p")->NodebyName(u"li");
    // The search begins above inner, so it finds the outer li and not inner itself; inner then
    // becomes a child of ul, behind that li.
    EXPECT_TRUE(inner->ReparentBesideAncestor({u"li"}));
    EXPECT_EQ(DumpTree(&root), "body(ul(li(p) li('x')))");
    EXPECT_TRUE(inner->ReparentBesideAncestor({u"ul", u"ol"})); // beside ul: under the root
    EXPECT_EQ(DumpTree(&root), "body(ul(li(p)) li('x'))");
    EXPECT_TRUE(inner->ReparentToAncestor({u"body"})); // already there: nothing moves
    // The result tells whether an ancestor with one of the tags exists, not whether something
    // moved: the call before returned true without a change.
    EXPECT_FALSE(inner->ReparentToAncestor({u"table"}));
    EXPECT_TRUE(inner->ReparentBesideAncestor({u"body"})); // the root has no parent
    EXPECT_EQ(inner->Parent(), &root);

    THTMLNode* p = root.FindNode(u"p");
    EXPECT_TRUE(p->ReparentToAncestor({u"ul"}));
    EXPECT_EQ(DumpTree(&root), "body(ul(li p) li('x'))");
}

TEST(HtmlNode, EnumeratesElementsInDocumentOrder)
{
    THTMLNode root;
    root.Parse(Q("<!--c--><div>t</div>x<datapacket/><datapacket id=k/>"));
    // Numbers count from 0 and go to elements, not to text or comments. A datapacket without an id
    // also gets its number as id, here 2, while the one with id=k keeps it.
    root.EnumerateElements();
    EXPECT_EQ(DumpTree(&root),
              "body[_id=0](!'c' div[_id=1]('t') 'x' datapacket[id=2 _id=2] datapacket[id=k _id=3])");

    // From an inner node on: that node, its subtree and everything after it.
    THTMLNode doc;
    doc.Parse(Q("<a><b><c/></b><d/></a><e/>"));
    // Counting starts afresh at b, so b gets 0 and its ancestor a gets no number.
    doc.FindNode(u"b")->EnumerateElements();
    EXPECT_EQ(DumpTree(&doc), "body(a(b[_id=0](c[_id=1]) d[_id=2]) e[_id=3])");
}
