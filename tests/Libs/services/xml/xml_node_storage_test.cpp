#include "Libs/services/xml/xml_node.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// A node list keeps room in front of its first child once children leave from the front
// half. Random inserts and removals at every place, front-heavy so that the room is used,
// grown and given back, must leave the children in the order a plain list would have.
TEST(XmlNodeStorage, ChildrenKeepTheirOrderWhereverTheyComeAndGo)
{
    TXMLNode rows(QStringLiteral("<rows/>"));
    std::vector<QString> expected;
    for (int i = 0; i < 200; ++i) {
        rows.Nodes().AddNode(QStringLiteral("r%1").arg(i), QString());
        expected.push_back(QStringLiteral("r%1").arg(i));
    }
    std::mt19937 random(7);
    int made = 200;
    for (int step = 0; step < 5000; ++step) {
        const int count = int(expected.size());
        // Mostly near the front, sometimes anywhere.
        const int at = random() % 3 ? int(random() % (count / 4 + 1)) : int(random() % (count + 1));
        const bool add = count < 20 || (count < 400 && random() % 2);
        if (add) {
            const QString name = QStringLiteral("r%1").arg(made++);
            rows.Nodes().InsertChild(at, rows.NewNode(&rows))->Name = name;
            expected.insert(expected.begin() + at, name);
        } else {
            const int index = std::min(at, count - 1);
            const std::unique_ptr<TXMLNode> gone = rows.Nodes().ExtractAt(index);
            ASSERT_EQ(gone->Name, expected[size_t(index)]) << "step " << step;
            expected.erase(expected.begin() + index);
        }
        ASSERT_EQ(rows.Count(), int(expected.size())) << "step " << step;
    }
    std::vector<QString> names;
    for (const auto& child : rows.Nodes())
        names.push_back(child->Name);
    EXPECT_EQ(names, expected);
    for (int i = 0; i < rows.Count(); ++i)
        ASSERT_EQ(rows.Nodes().Nodes(i)->Parent, &rows);
    // Freeing from the front to the last one leaves an empty list that takes children again.
    while (rows.Count() > 0)
        rows.Nodes().Delete(0);
    rows.Nodes().AddNode(QStringLiteral("again"), QString());
    EXPECT_EQ(rows.Code(), QStringLiteral("<rows><again/></rows>"));
}
