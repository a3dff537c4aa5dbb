#pragma once

#include "html/controls/tree/ht_virtual_tree.h"
#include "platform/components/strings_property.h"
#include "platform/data/data_set.h"
#include "platform/graphics/system_colors.h"
#include "platform/lists/object_base.h"
#include "platform/lists/string_list.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class THtDocument;
class TXMLNode;

namespace framework {

// An event that only tells who fired it.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// The framework's data grid: a tree view over XML row sets, each row an
// element whose attributes are the column values. Every node's Data is its row's
// TXMLNode; rows are never copied. The grid watches every row set it shows
// (TObjectBase::WatchFree), its own and those it does not own (a packet's ROWDATA,
// another grid's rows): rows that leave a set, whoever takes them out (a script's node
// method, the host, a reload of the owner), leave the grid at once, before anything can
// paint or reach them; the rows that stay keep their order, focus, selection and an open
// edit. When the focused row goes, the focus moves to the row that takes its place (or
// the one before, or none) and OnFocusChanged is told once the change is done. A set
// its owner frees empties the grid (or the rows loaded from it) the same way.
//
// It shows a flat list or a tree (rows carrying TREELEVEL), formats numbers, dates and
// templated cells, colours odd rows or column bands, writes in-place edits back into the
// rows' attributes, sorts by column type, filters rows by a search text, copies its
// visible content to the clipboard, and saves and restores its header as XML.
//
// A column's field name is its hint up to the first "("; the text between that "(" and
// the hint's last character is its number or date format. Its format template (FORMAT in
// the header XML) is applied last: "#" stands for the cell text, "##" for a "#", and
// "@name@" for the row's attribute name.
class TVXMLTree : public THtVirtualTree, private TFreeObserver
{
    Q_OBJECT
    Q_PROPERTY(QString IndexAttr MEMBER IndexAttr)
    Q_PROPERTY(QString SQL READ SQLText WRITE SetSQLText)
    Q_PROPERTY(QString SQLChild READ SQLChildText WRITE SetSQLChildText)
    Q_PROPERTY(int OddRowColor READ OddRowColor WRITE SetOddRowColor)
    Q_PROPERTY(int ColorColDelta READ ColorColDelta WRITE SetColorColDelta)

public:
    // The platform's "no colour".
    static constexpr TColor NoColor = 0x1FFFFFFF;
    // FieldTypes holds the types of the columns 0 to 100; later columns have none.
    static constexpr int32_t FieldTypeCount = 101;

    explicit TVXMLTree(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TVXMLTree() override;

    // --- Published ---
    // The row attribute holding the first column's image index; empty for none.
    QString IndexAttr;
    // The grid's query, and the query of child rows: with text in SQLChild, rows loaded at
    // the top level are marked as having children, loaded later below them.
    TStrings& SQL() { return fSQL; }
    QString SQLText() const { return fSQL.Text(); }
    void SetSQLText(const QString& Value) { fSQL.SetText(Value); }
    TStrings& SQLChild() { return fSQLChild; }
    QString SQLChildText() const { return fSQLChild.Text(); }
    void SetSQLChildText(const QString& Value) { fSQLChild.SetText(Value); }
    // Fired after every load.
    TNotifyEvent AfterLoad;
    // Called by the header menu's designer item; without it the item asks the
    // application server.
    TNotifyEvent OnDesigner;
    // The colour of odd rows (and of column bands); NoColor or 0 switches colouring off.
    TColor OddRowColor() const { return fOddRowColor; }
    void SetOddRowColor(TColor Value);
    // 0 colours odd rows only; above 0, the first column of the alternating column bands.
    int32_t ColorColDelta() const { return fColorColDelta; }
    void SetColorColDelta(int32_t Value);

    // --- Fields, in declaration order ---
    // The tree loader's query parameters.
    TStringList Params;
    // The row set shown at the top level. The tree frees it when a load replaces it or the
    // tree ends, unless a parent listed it when it was loaded (the ROWDATA of a packet
    // belongs to the packet) or it was shown through ShowRows.
    TXMLNode* Rows = nullptr;
    TXMLNode* NewRows = nullptr;
    QString CurrentSQL;
    QString MasterField;
    bool Loaded = false;
    bool Recursive = false;
    // The header's popup menu (a child widget of the tree).
    TVTHeaderPopupMenu* HeaderMenu = nullptr;
    // The data-set type of each column 0 to 100; ftUnknown for none.
    std::array<TFieldType, FieldTypeCount> FieldTypes{};
    QString ImagesName;
    QString Where;
    TXMLNode* TreeData = nullptr;
    // The row set of the last load.
    TXMLNode* LoadData = nullptr;
    // The document that measures cell heights; made on first use.
    std::unique_ptr<THtDocument> HT;
    // Rows pass a load when any attribute contains this text, in any letter case.
    QString Filter;

    // --- Operations ---
    // Header and rows from a DATAPACKET: FIELDS under All or under its METADATA (nothing
    // happens without one) gives the columns, All's ROWDATA the rows. The packet stays the
    // caller's and must outlive its rows' display.
    void AssignDatapacket(TXMLNode* All);
    // Loads ARows' child elements as rows, at the top level (Root null: the tree is
    // cleared and ARows becomes Rows, taken over when it has no parent) or below Root
    // (Rows stays; ARows stays the caller's).
    void LoadfromXML(TXMLNode* ARows, TVirtualNode* Root);
    // Loads ARows at the top level as LoadfromXML does, but never takes it over: it stays
    // its owner's (another grid's rows, rows a script borrowed), and the tree empties
    // itself when the owner frees it.
    void ShowRows(TXMLNode* ARows);
    // The header from its XML; raises on bad text or a column without WIDTH, leaving the
    // header as it was.
    void XMLtoHeader(const QString& XML);
    QString HeadertoXML();
    // The row of a node; raises "Tree node is null" for none.
    TXMLNode* XML(TVirtualNode* Node);
    // The row of the focused node; raises "Tree node is null" without one.
    TXMLNode* Focused();
    // The row's attribute named by the column's field name; "" for a negative column.
    QString XMLText(TVirtualNode* Node, int32_t Column);
    QString FieldName(int32_t Index);
    bool FilterRecord(TXMLNode* XN);
    // The header menu's popup handler: a separator, "Копировать в буфер", "Печать" and,
    // while Shift is held, "Дизайнер".
    void HeaderMenuPopup(QObject* Sender);

    // The column's type; ftUnknown for columns outside FieldTypes.
    TFieldType ColumnType(int32_t Column) const;

    // --- The tree's operations, overridden ---
    QString GetText(TVirtualNode* Node, int32_t Column) override;
    void MeasureItemHeight(TCanvas* TargetCanvas, TVirtualNode* Node, int32_t& NodeHeight) override;
    void DrawCellText(TVTPaintInfo& PaintInfo, const QString& Text, const TRect& CellRect,
                      uint32_t DrawFormat) override;

protected:
    QString GetHintText(TVirtualNode* Node, int32_t Column) override;
    int32_t GetImageIndex(TVirtualNode* Node, TVTImageKind Kind, int32_t Column) override;
    void DoBeforeItemErase(TCanvas* Canvas, TVirtualNode* Node, const TRect& ItemRect, TColor& Color,
                           TItemEraseAction& EraseAction) override;
    void DoBeforeCellPaint(TCanvas* Canvas, TVirtualNode* Node, int32_t Column, TVTCellPaintMode CellPaintMode,
                           const TRect& CellRect, TRect& ContentRect) override;
    void DoNewText(TVirtualNode* Node, int32_t Column, const QString& Text) override;
    int32_t DoCompare(TVirtualNode* Node1, TVirtualNode* Node2, int32_t Column) override;
    // Sorts on keys read once per row, in DoCompare's order.
    void SortNodes(std::vector<TVirtualNode*>& Nodes, int32_t Column, TSortDirection Direction) override;

private:
    // Whether OddRowColor colours anything.
    bool Colouring() const { return fOddRowColor != NoColor && fOddRowColor != 0; }
    // The row's attribute of a field name; "" without a row.
    static QString RowAttr(TVirtualNode* Node, const QString& Name);
    // The number or date format in the column's hint; "" without one.
    QString ColumnFormat(int32_t Column);
    // The cell text formatted by the column's format and template.
    QString FormatCell(TVirtualNode* Node, int32_t Column, QString Text);
    // Column types from the FIELDS of the row set's parent.
    void ReadColumnTypes(TXMLNode* ARows);
    // Loads ARows; at the top level it becomes Rows, taken over when MayOwn and no
    // parent lists it.
    void LoadRows(TXMLNode* ARows, TVirtualNode* Root, bool MayOwn);
    // Stops watching Rows and frees it when the tree took it over.
    void FreeRows();
    // Stops watching the row sets loaded below a node.
    void ForgetSubSets();
    bool ShowsRowsOf(const TObjectBase* Set) const;
    // A row set it shows is freed, or some of its rows leave it: the nodes of those rows
    // go without reading them, and whoever follows the focus is told once it is done.
    void ObjectFreed(TObjectBase* Object) override;
    void PartsLeaving(TObjectBase* Object, TObjectBase* Holder, const std::vector<TObjectBase*>& Parts) override;
    void PartsLeft(TObjectBase* Object, TObjectBase* Holder) override;
    // The nodes of the rows: made as rows load, and again when rows leave after nodes
    // came some other way; kept while the tree's nodes stay as they are.
    void MapRowNodes();
    // Tells OnFocusChanged of a focus that moved because its row left.
    void TellFocusLeft();

    TStrings fSQL;
    TStrings fSQLChild;
    // Whether the tree took Rows over and frees it.
    bool fOwnsRows = false;
    // The focus moved off a row that left, and OnFocusChanged is still to hear of it.
    bool fFocusLeft = false;
    // The row sets loaded below a node (Rows not among them), watched as Rows is.
    std::vector<TXMLNode*> fSubSets;
    std::unordered_multimap<const TObjectBase*, TVirtualNode*> fRowNodes;
    uint32_t fRowNodesGeneration = 0;
    TColor fOddRowColor = NoColor;
    int32_t fColorColDelta = 0;
    // The filter's upper-cased text, kept for the filter it was made of.
    QString fFilterSource;
    QString fFilterUpper;
};

} // namespace framework
