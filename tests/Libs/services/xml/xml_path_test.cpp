#include "Libs/services/xml/xml_node.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <memory>

namespace xml_path_test {

namespace {

// Two "a" children of the root and a third one under "d", each with a "b" text.
const char* const kTree = "<root id=\"r\">"
                          "<a k=\"1\"><b>one</b><c x=\"y\"/></a>"
                          "<a k=\"2\"><b>two</b></a>"
                          "<d><a k=\"3\"><b>three</b></a></d>"
                          "</root>";

std::unique_ptr<TXMLNode> Doc(const char* code)
{
    return TXMLNode::CreateDoc(QString::fromUtf8(code));
}

struct PathCase
{
    const char* path;
    const char* value;
};

} // namespace

TEST(XmlPath, ReadsEveryForm)
{
    const auto doc = Doc(kTree);
    const PathCase cases[] = {
        {"a/b", "one"},
        {"a/@k", "1"},
        {"a/@k/anything/after", "1"},
        {"@id", "r"},
        {"a/./b", "one"},
        {"a/../a[1]/b", "two"},         // a child, "..", the second child so named
        {"a//b/", "one"},               // empty segments are skipped
        {"a[1]/b", "two"},              // 0-based among the children so named
        {"a[ 1 ]/b", "two"},
        {"a[last()]/b", "two"},
        {"[0]/b", "one"},               // an empty name counts every child
        {"[2]/a/b", "three"},
        {"[last()]/a/@k", "3"},
        {"a[@k=\"2\"]/b", "two"},       // a quoted value
        {"a[@k=2]/b", "two"},
        {"*[@k=2]/b", "two"},           // "*" or no name: any child
        {"[@k=2]/b", "two"},
        {"a[b=two]/@k", "2"},           // a key that is a child element's value
        {"a[]/a/b", "one"},             // brackets that select nothing are ignored
        {"a[junk]/a/b", "one"},
        {"//b", "one"},
        {".//c/@x", "y"},
        {"//a[@k=3]/b", "three"},
        {"//d/a/b", "three"},           // the root's children are matched, never the root
        {"//root/a/b", ""},
        {"a/zz", ""},
        {"zz/@k", ""},
        {"a/@zz", ""},
        {"a[2]/b", ""},
        {"a[99999999999999]", ""},
        {"a[last()]/c", ""},
        {"a[@k=9]", ""},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(doc->GetNode(QString::fromUtf8(c.path)), QString::fromUtf8(c.value)) << c.path;
    EXPECT_EQ(doc->Code(), QString::fromUtf8(kTree)); // reading changed nothing
}

TEST(XmlPath, AnswersNodesAndAttributes)
{
    const auto doc = Doc(kTree);
    TXMLNode* second = doc->GetNodebyIndex(1);
    EXPECT_EQ(doc->NodebyName("a[1]", false, QString(), false), second);
    EXPECT_EQ(doc->NodebyName("", false, QString(), false), doc.get());
    TXMLNode* attr = doc->NodebyName("a[1]/@k", false, QString(), false);
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->NodeType, ntAttr);
    EXPECT_EQ(attr->Parent, second);

    EXPECT_EQ(doc->NodebyName("..", false, QString(), false), nullptr);
    EXPECT_EQ(doc->NodebyName("a/../../a", true, "x", true), nullptr); // nothing is set above the root
    EXPECT_EQ(doc->GetNodebyIndex(0)->NodebyName("..", false, QString(), false), doc.get());
}

TEST(XmlPath, DeepPathsStartAtTheRootFromAnyNode)
{
    const auto doc = Doc(kTree);
    TXMLNode* inner = doc->NodebyName("d/a/b", false, QString(), false);
    ASSERT_NE(inner, nullptr);
    for (const char* path : {"//b", ".//b", "//a[@k=2]/b", ".//c/@x", "//zz"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(inner->GetNode(path), doc->GetNode(path));
    }
    EXPECT_EQ(inner->GetNode(".//b"), "one");
    EXPECT_EQ(inner->GetNode("b"), ""); // a plain path starts at the node itself
}

TEST(XmlPath, NamesIgnoreCaseOnlyOutsideBrackets)
{
    auto doc = TXMLNode::CreateDoc(QString());
    doc->SkipCase = true;
    int pos = 0;
    doc->ParseXML(u"<r><Item K=\"1\">x</Item></r>", pos);
    EXPECT_EQ(doc->GetNode("item"), "x");
    EXPECT_EQ(doc->GetNode("ITEM/@k"), "1");
    EXPECT_EQ(doc->GetNode("item[0]"), "");
    EXPECT_EQ(doc->GetNode("Item[0]"), "x");
    EXPECT_EQ(doc->GetNode("Item[@k=1]"), "x"); // the key's own lookup follows SkipCase
    EXPECT_EQ(doc->GetNode("ITEM[@k=1]"), "");
}

TEST(XmlPath, GetNodeCreatesNothing)
{
    const auto doc = Doc("<r><a/></r>");
    for (const char* path : {"x/y/@z", "a/b", "a[0]/b", "//x", "a/@z"})
        EXPECT_EQ(doc->GetNode(path), "") << path;
    EXPECT_EQ(doc->Code(), "<r><a/></r>");
    EXPECT_EQ(doc->GetNodebyIndex(0)->NodesIfAny(), nullptr);
    EXPECT_EQ(doc->GetNodebyIndex(0)->AttributesIfAny(), nullptr);
}

TEST(XmlPath, SetNodeCreatesMissingElementsAndSetsValues)
{
    const auto doc = Doc("<r><a k=\"1\"><b>old</b></a></r>");
    doc->SetNode("x/y/@z", "1");
    doc->SetNode("a/b", "new");
    doc->SetNode("a/c", "text");
    doc->SetNode("a/@k", "");      // an empty value removes the attribute
    doc->SetNode("a/@missing", ""); // nothing to remove
    doc->SetNode("@top", "t");
    EXPECT_EQ(doc->Code(), "<r top=\"t\"><a><b>new</b><c>text</c></a><x><y z=\"1\"/></x></r>");

    // Bracket forms select but never create.
    doc->SetNode("a[0]/b", "first");
    doc->SetNode("x[3]/q", "none");
    doc->SetNode("a[@k=1]/q", "none");
    doc->SetNode("a[b=first]/@sel", "1");
    EXPECT_EQ(doc->Code(), "<r top=\"t\"><a sel=\"1\"><b>first</b><c>text</c></a><x><y z=\"1\"/></x></r>");
}

TEST(XmlPath, DeepSetNodeSetsEveryMatch)
{
    const auto doc = Doc("<r><p><v>1</v></p><q><s><v>2</v></s></q><v k=\"0\">3</v></r>");
    doc->SetNode("//v/@m", "x");
    doc->SetNode("//v", "y");
    EXPECT_EQ(doc->Code(), "<r><p><v m=\"x\">y</v></p><q><s><v m=\"x\">y</v></s></q><v k=\"0\" m=\"x\">y</v></r>");
    doc->SetNode(".//v/@m", "");
    EXPECT_EQ(doc->GetNode("p/v/@m"), "");
    EXPECT_EQ(doc->GetNode("q/s/v/@m"), "");

    // The answer is what the last node visited answered: here the last "v", which has no
    // "v" of its own, although two values were set.
    const auto tree = Doc("<r><p><v/></p><q k=\"1\"><v/></q></r>");
    EXPECT_EQ(tree->NodebyName("//v", true, "z", true), nullptr);
    EXPECT_EQ(tree->Code(), "<r><p><v>z</v></p><q k=\"1\"><v>z</v></q></r>");
}

TEST(XmlPath, BadPathsAnswerNothingAndRaiseNothing)
{
    QString longPath, longDeep;
    for (int i = 0; i < 5000; ++i) {
        longPath += QStringLiteral("a/");
        longDeep += QStringLiteral(".//a/"); // deep searches within deep searches
    }
    const QString longKeys = QString(3000, u'[').prepend(u'a') + "b=x" + QString(3000, u']');
    const QString paths[] = {"[", "]]", "a[", "a[=]", "a[\"]", "a[@k=\"]", "@", "@/", "//", ".//", "///",
                             "../../..", "a/b/../../../..", "[last()", "a[last()]]", QString(4000, u'/'),
                             QString(4000, u'['), longPath, longDeep, longKeys};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.left(40).toStdString());
        auto doc = Doc(kTree);
        EXPECT_NO_THROW(doc->GetNode(path));
        EXPECT_NO_THROW(doc->NodebyName(path, false, QString(), false));
        EXPECT_NO_THROW(doc->SetNode(path, "v"));
        EXPECT_NO_THROW(doc->SetNode(path, QString()));
    }
    auto doc = Doc(kTree);
    EXPECT_EQ(doc->GetNode("@"), "");
    EXPECT_EQ(doc->NodebyName("@", true, "v", true), nullptr);
    EXPECT_EQ(doc->NodebyName("../../..", false, QString(), false), nullptr);
    EXPECT_EQ(doc->GetNode(longPath), "");
    doc->SetNode(longPath + "@deep", "1"); // thousands of elements, created and freed
    EXPECT_EQ(doc->GetNode(longPath + "@deep"), "1");
    EXPECT_EQ(doc->GetNode("//a[@deep=1]/@deep"), "1"); // found 5000 levels down
}

} // namespace xml_path_test
