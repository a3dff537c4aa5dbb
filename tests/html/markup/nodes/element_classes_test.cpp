/*
 * Checks a registry that maps tag names to node classes: a tag with no entry gets the default
 * class or, once a class is registered under the asterisk, that one. The steps of the test share
 * one registry, so each expectation depends on the registrations and the cached lookup left by the
 * steps before it.
 */
#include "html/markup/nodes/element_classes.h"

#include <gtest/gtest.h>

namespace {

class TCellNode : public THTMLNode
{
};
class TAnyNode : public THTMLNode
{
};

THtmlNodeClass CellClass()
{
    return NodeClassOf<TCellNode>("TCellNode");
}
THtmlNodeClass AnyClass()
{
    return NodeClassOf<TAnyNode>("TAnyNode");
}

} // namespace

TEST(ElementClasses, LooksUpTagsWithFallbackAndCache)
{
    TElementClasses classes;
    EXPECT_EQ(classes.GetElementClass(QStringLiteral("td")), THTMLNode::NodeClass()); // DefaultClass
    classes.Register(QStringLiteral("TD"), CellClass());
    classes.Register(QStringLiteral("*"), AnyClass());
    EXPECT_EQ(classes.Asterisk, AnyClass());
    EXPECT_FALSE(classes.CachedClass); // every change empties the cache

    EXPECT_EQ(classes.GetElementClass(QStringLiteral("TD")), CellClass());
    EXPECT_EQ(classes.GetElementClass(QStringLiteral("blink")), AnyClass());
    EXPECT_EQ(classes.CachedTag, QStringLiteral("blink"));
    // A second lookup of the same tag comes from the cache.
    classes.CachedClass = CellClass();
    // The planted class differs from AnyClass, the registry's own answer for blink, so getting it
    // back proves the cache was used.
    EXPECT_EQ(classes.GetElementClass(QStringLiteral("blink")), CellClass());
    EXPECT_EQ(classes.GetElementClass(QStringLiteral("Blink")), AnyClass()); // exact tag only

    classes.Register(QStringLiteral("td"), AnyClass()); // replaces
    EXPECT_EQ(classes.Count(), 2);
    EXPECT_EQ(classes.GetElementClass(QStringLiteral("td")), AnyClass());

    std::unique_ptr<THTMLNode> node = CellClass().Create();
    EXPECT_NE(dynamic_cast<TCellNode*>(node.get()), nullptr);
}
