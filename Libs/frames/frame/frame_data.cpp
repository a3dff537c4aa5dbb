/*
 * Holds the list of a frame's selected rows and the operations that scripts and hosts use on the
 * frame's grids. Loading, showing, text output and selection work on the first grid, while
 * AddRecord goes through the grids of all tree loaders and DeleteRecord stops at the one that
 * holds the record. The rows in a selection still belong to their grid, so TSelectedRecords
 * watches each one and has to give it up without freeing it.
 */
#include "Libs/frames/frame/frame_data.h"

#include "Libs/frames/frame/gui_frame.h"
#include "Libs/frames/loaders/nodescope_loader.h"
#include "Libs/frames/loaders/tree_loader.h"
#include "Libs/gui/vxml_tree.h"
#include "Libs/inspector/nodescope.h"
#include "platform/runtime/exception.h"

#include <QStringList>
#include <algorithm>

namespace framework {

// TSelectedRecords

TSelectedRecords::TSelectedRecords() : TXMLNode(QStringLiteral("<R/>")) {}

// Takes the listed rows out before the base class frees its children, since the grid still owns
// them. Releasing the extracted pointer is what keeps the row alive; nodes added by other means
// stay and are freed with this one.
TSelectedRecords::~TSelectedRecords()
{
    for (TXMLNode* row : fRows) {
        row->UnwatchFree(this);
        (void)Nodes().Extract(row).release();
    }
}

void TSelectedRecords::AddRow(TXMLNode* Row)
{
    // A row listed twice would have two owning pointers in the child list, so a repeat is ignored,
    // as is null.
    if (!Row || Lists(Row))
        return;
    // The list holds the row without making it its child: Parent stays the grid's.
    Nodes().Add(std::unique_ptr<TXMLNode>(Row));
    fRows.push_back(Row);
    Row->WatchFree(this);
}

bool TSelectedRecords::Lists(const TXMLNode* Row) const
{
    return std::find(fRows.begin(), fRows.end(), Row) != fRows.end();
}

bool TSelectedRecords::ChangesRows(const QString& Method)
{
    static const QStringList methods = {QStringLiteral("clearnodes"), QStringLiteral("deletenode"),
                                        QStringLiteral("replacenode"), QStringLiteral("movechildsto"),
                                        QStringLiteral("assign")};
    // Case does not matter: "DeleteNode" is caught like "deletenode".
    return methods.contains(Method, Qt::CaseInsensitive);
}

void TSelectedRecords::ObjectFreed(TObjectBase* Object)
{
    // Only pointers are compared: the row is gone already, so it is found among the rows
    // kept rather than cast back.
    const auto found = std::find_if(fRows.begin(), fRows.end(),
                                    [Object](TXMLNode* Row) { return static_cast<TObjectBase*>(Row) == Object; });
    if (found == fRows.end())
        return;
    TXMLNode* row = *found;
    fRows.erase(found);
    TXMLNodeList& nodes = Nodes();
    for (int i = 0; i < nodes.Count(); ++i)
        if (nodes[i] == row) {
            (void)nodes.ExtractAt(i).release();
            break;
        }
}

// The frame's data operations

namespace {

// The grids of every tree loader, in load order.
std::vector<TVXMLTree*> Grids(const TGUIFrame& Frame)
{
    std::vector<TVXMLTree*> grids;
    for (const auto& loader : Frame.Loaders)
        if (dynamic_cast<TTreeLoader*>(loader.get()))
            if (auto* grid = dynamic_cast<TVXMLTree*>(loader->Component.get()))
                grids.push_back(grid);
    return grids;
}

} // namespace

void TGUIFrame::SetTableData(TXMLNode* D)
{
    if (TVXMLTree* grid = FirstGrid())
        grid->LoadfromXML(D, nullptr);
}

void TGUIFrame::ShowTableData(TXMLNode* D)
{
    if (TVXMLTree* grid = FirstGrid())
        grid->ShowRows(D);
}

QString TGUIFrame::TableDataCSV() const
{
    TVXMLTree* grid = FirstGrid();
    // The separator is a tab, not a comma; without a grid the text is empty.
    return grid ? grid->ContentToText(u'\t') : QString();
}

void TGUIFrame::AssignDatapacket(const QString& DP)
{
    if (TTreeLoader* loader = FirstTreeLoader())
        loader->AssignDatapacket(DP);
}

TXMLNode* TGUIFrame::SearchData() const
{
    for (const auto& loader : Loaders)
        if (dynamic_cast<TNodescopeLoader*>(loader.get()))
            if (auto* inspector = dynamic_cast<TNodescope*>(loader->Component.get()))
                return inspector->CurNode();
    return nullptr;
}

void TGUIFrame::AddRecord(TXMLNode* R)
{
    if (!R)
        throw Exception(QStringLiteral("AddRecord needs a record"));
    // The text is taken once and parsed anew for each grid, so every grid owns its own copy and R
    // stays with the caller.
    const QString code = R->Code();
    for (TVXMLTree* grid : Grids(*this)) {
        // A grid that has no rows yet first gets an empty ROWDATA document, so that there is a
        // node to add to.
        if (!grid->Rows)
            grid->LoadfromXML(TXMLNode::CreateDoc(QStringLiteral("<ROWDATA/>")).release(), nullptr);
        TXMLNode* rows = grid->Rows;
        std::unique_ptr<TXMLNode> copy = rows->NewNode(rows);
        int pos = 0;
        copy->ParseXML(code, pos);
        rows->Nodes().Add(std::move(copy));
        grid->LoadfromXML(rows, nullptr);
    }
    HasNewRecords = true;
}

void TGUIFrame::DeleteRecord(TXMLNode* R)
{
    if (!R)
        throw Exception(QStringLiteral("DeleteRecord needs a record"));
    for (TVXMLTree* grid : Grids(*this)) {
        TXMLNode* rows = grid->Rows;
        // Only direct children of the rows node count. A record that no grid holds is left alone
        // without an error.
        if (!rows || !rows->NodesIfAny() || rows->Nodes().IndexOf(R) < 0)
            continue;
        // Every grid that shows these rows (this one, and another frame's that a script
        // gave them to) lets go of the row as it leaves them.
        rows->Nodes().DeleteNode(R);
        // R must not be used from here on; the grid is loaded again from the same rows node
        // without it.
        grid->LoadfromXML(rows, nullptr);
        return;
    }
}

std::unique_ptr<TXMLNode> TGUIFrame::SelectedRecords() const
{
    auto records = std::make_unique<TSelectedRecords>();
    if (TVXMLTree* grid = FirstGrid())
        for (TVirtualNode* node : grid->GetSelected())
            records->AddRow(static_cast<TXMLNode*>(node->Data));
    return records;
}

QString TGUIFrame::SelectedIDs(const QString& Attribute) const
{
    TVXMLTree* grid = FirstGrid();
    if (!grid)
        return QString();
    QStringList ids;
    for (TVirtualNode* node : grid->GetSelected())
        if (node->Parent == grid->RootNode() && node->Data)
            ids << static_cast<TXMLNode*>(node->Data)->GetAttr(Attribute);
    return ids.join(u',');
}

} // namespace framework
