/*
 * Checks a dictionary that holds XML nodes under string ids: the order ids are kept in, lookup by
 * key and by value, and when an item is freed. Most tests parse short XML texts into items and
 * hand them over as unique_ptr. The ownership test uses nodes that raise a shared counter in their
 * destructor, so each item the dictionary drops shows up as a number.
 */
#include "Libs/services/xml/xml_dictionary.h"
#include "platform/runtime/exception.h"
#include "platform/lists/string_list.h"

#include "support/qstring_print.h"
#include "support/error_text.h"
#include "support/string_list_texts.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace framework;

namespace {

// An item that counts how many of its kind were freed.
class TCountedNode : public TXMLNode
{
public:
    // The counter is kept by reference, so it must outlive the nodes, including those freed
    // together with the dictionary.
    explicit TCountedNode(int& freed) : fFreed(freed) {}
    ~TCountedNode() override { ++fFreed; }

private:
    int& fFreed;
};

std::unique_ptr<TXMLNode> Item(const char* code)
{
    return TXMLNode::CreateDoc(QString::fromUtf8(code));
}

// Ids b, A, c and 10, added out of order; the names come from "name" or "NAME".
void Fill(TXMLDictionary& dict)
{
    dict.AddItem("b", Item("<i name=\"Bee\"/>"));
    // An empty "name" counts as missing, so the value falls back to "NAME". It equals the value of
    // A on purpose: the reverse lookup then has two candidates.
    dict.AddItem("c", Item("<i name=\"\" NAME=\"Sea\"/>"));
    dict.AddItem("A", Item("<i NAME=\"Sea\"/>"));
    dict.AddItem("10", Item("<i name=\"Ten\" NAME=\"ignored\"/>"));
}

} // namespace

TEST(XmlDictionary, KeepsItemsInIdOrderIgnoringCase)
{
    TXMLDictionary dict;
    Fill(dict);
    IXDictionary& lookup = dict;
    ASSERT_EQ(lookup.GetCount(), 4);

    TStringList keys, values;
    keys.Add("before"); // the lists are appended to
    lookup.KeysToStrings(keys);
    lookup.ValuesToStrings(values);
    EXPECT_EQ(Texts(keys), QStringList({"before", "10", "A", "b", "c"}));
    EXPECT_EQ(Texts(values), QStringList({"Ten", "Sea", "Bee", "Sea"}));

    EXPECT_EQ(dict.IndexOf("B"), 2);
    EXPECT_EQ(dict.IndexOf("zz"), -1);
    EXPECT_EQ(dict.FindItem("a"), dict.Items(1));
    EXPECT_EQ(dict.FindItem("zz"), nullptr);
    EXPECT_EQ(dict.Ids(3), "c");

    EXPECT_EQ(lookup.ValuebyKey("C"), "Sea");
    EXPECT_EQ(lookup.ValuebyKey("zz"), "");
    EXPECT_EQ(lookup.KeybyValue("Sea"), "A"); // the first in id order
    EXPECT_EQ(lookup.KeybyValue("sea"), "");  // values compare exactly
    EXPECT_EQ(lookup.KeybyValue(""), "");
}

TEST(XmlDictionary, NumericIdsCanSortAsIntegers)
{
    TXMLDictionary dict;
    dict.AddItem("9", Item("<i/>"));
    dict.AddItem("10", Item("<i/>"));
    // Compared as text, "10" comes before "9" because '1' sorts before '9'.
    EXPECT_EQ(dict.Ids(0), "10");

    struct TNumbered : TXMLDictionary
    {
        TNumbered()
        {
            // Set in the constructor, before the first item goes in, so that both ids are placed
            // by their number.
            FList.SortAsInteger = true;
        }
    } numbered;
    numbered.AddItem("9", Item("<i/>"));
    numbered.AddItem("10", Item("<i/>"));
    EXPECT_EQ(numbered.Ids(0), "9");
    EXPECT_THROW(numbered.AddItem("x", Item("<i/>")), EConvertError); // the item is freed
    // The failed add leaves no entry behind: still just 9 and 10.
    EXPECT_EQ(numbered.GetCount(), 2);
}

TEST(XmlDictionary, FreesEveryItemItLetsGo)
{
    int freed = 0;
    {
        TXMLDictionary dict;
        EXPECT_EQ(dict.AddItem("k", std::make_unique<TCountedNode>(freed)), 0);
        dict.AddItem("m", std::make_unique<TCountedNode>(freed));
        TXMLNode* kept = dict.FindItem("k");

        // A refused add returns the index of the item already there, and the newcomer is freed at
        // once.
        EXPECT_EQ(dict.AddItem("K", std::make_unique<TCountedNode>(freed)), 0); // present: refused
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(dict.FindItem("k"), kept);

        dict.UpdateItem("zz", std::make_unique<TCountedNode>(freed)); // absent: refused
        EXPECT_EQ(freed, 2);
        EXPECT_EQ(dict.GetCount(), 2);

        // This pointer claims a node the dictionary already owns. The count staying at 2 shows
        // that UpdateItem gives up the second claim instead of freeing the node.
        dict.UpdateItem("k", std::unique_ptr<TXMLNode>(kept)); // the item it holds: nothing happens
        EXPECT_EQ(freed, 2);
        EXPECT_EQ(dict.FindItem("k"), kept);

        auto replacement = std::make_unique<TCountedNode>(freed);
        // Taken before the move, which leaves replacement null.
        TXMLNode* newItem = replacement.get();
        dict.UpdateItem("K", std::move(replacement)); // the old item goes
        EXPECT_EQ(freed, 3);
        EXPECT_EQ(dict.FindItem("k"), newItem);

        dict.DeleteItem("M");
        EXPECT_EQ(freed, 4);
        EXPECT_EQ(dict.GetCount(), 1);
        EXPECT_EQ(ErrorText([&] { dict.DeleteItem("m"); }), "ID m not found in dictionary");
    }
    // Five nodes were made: k, m, the refused K and zz, and the replacement.
    EXPECT_EQ(freed, 5); // the last one with the dictionary
}
