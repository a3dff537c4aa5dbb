#pragma once

#include "Libs/services/xml/xml_node.h"

#include <QString>
#include <memory>
#include <vector>

namespace framework {

// The "R" node of a frame's selected records: its children are rows of a grid, listed
// here without being owned. When it ends it lets go of them (the grid keeps them); a
// row the grid frees meanwhile leaves the list by itself. Nodes added to it later are
// its own, as with any node. Their parent stays the grid's rows node.
class TSelectedRecords : public TXMLNode, private TFreeObserver
{
public:
    TSelectedRecords();
    ~TSelectedRecords() override;

    // Lists Row as the last child, not owned.
    void AddRow(TXMLNode* Row);
    // Whether Row is one of the rows listed, not owned.
    bool Lists(const TXMLNode* Row) const;

    // Node methods of scripts that would free or move the listed rows; the frames'
    // script handler refuses them on this node.
    static bool ChangesRows(const QString& Method);

private:
    void ObjectFreed(TObjectBase* Object) override;

    std::vector<TXMLNode*> fRows;
};

} // namespace framework
