/*
 * Shows XML row elements as a grid or tree: each node points to its row, and a column's hint names
 * the attribute that fills its cells. LoadRows makes the nodes and settles who frees the rows, and
 * XMLtoHeader makes the columns, which should stand first because column types are matched to them
 * during the load. A cell's text passes through XMLText, FormatCell and DoGetText. Free watches
 * and the calls about leaving parts remove nodes whose rows go away, so that no node keeps a
 * dangling pointer.
 */
#include "Libs/gui/vxml_tree.h"

#include "Libs/services/server/app_server.h"
#include "Libs/services/text/date_routines.h"
#include "Libs/services/text/number_routines.h"
#include "Libs/services/xml/xml_node.h"
#include "html/controls/common/input_state.h"
#include "html/engine/document/document.h"
#include "html/engine/style/element_style.h"
#include "platform/components/application_errors.h"
#include "platform/graphics/canvas.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"
#include "platform/runtime/on_exit.h"

#include <QAction>
#include <QFontInfo>
#include <QMenu>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace framework {

namespace {

const QString TreeLevelAttr = QStringLiteral("TREELEVEL");

// The element children of a node: the rows of a row set, the fields of a field list.
std::vector<TXMLNode*> Elements(const TXMLNode* Node)
{
    // A null node or one without children gives an empty list. The pointers are borrowed, and the
    // list does not follow later changes to the node.
    std::vector<TXMLNode*> elements;
    if (const TXMLNodeList* nodes = Node ? Node->NodesIfAny() : nullptr) {
        elements.reserve(size_t(nodes->Count()));
        for (const auto& child : *nodes)
            if (child->NodeType == ntNode)
                elements.push_back(child.get());
    }
    return elements;
}

// The attribute of the first spelling that is present.
QString AttrOfEither(const TXMLNode* Node, const QString& First, const QString& Second)
{
    // An attribute that is present but empty counts as missing here, so the second spelling is
    // tried.
    const QString value = Node->GetAttr(First);
    return value.isEmpty() ? Node->GetAttr(Second) : value;
}

// The data-set type of an SQL type word; the words compare exactly.
TFieldType TypeOfSQLType(const QString& SQLType)
{
    // A word in another spelling, such as "INTEGER", falls through to ftString, and the column
    // then sorts as text, with "10" before "9".
    if (SQLType == u"integer" || SQLType == u"BIGINT")
        return ftInteger;
    if (SQLType == u"double precision")
        return ftFloat;
    if (SQLType == u"date")
        return ftDate;
    if (SQLType == u"time")
        return ftTime;
    if (SQLType == u"timestamp")
        return ftDateTime;
    return ftString;
}

// A column format template applied to a cell text: "##" is a literal "#", "#" the cell
// text, "@name@" the row's attribute name (nothing when the row lacks it).
QString ApplyTemplate(const QString& Template, const QString& Text, const TXMLNode* Row)
{
    // With the template "@CODE@: # ##", the text 5 and a row whose CODE is A1, the result is "A1:
    // 5 #". The inserted text and attribute values are not scanned again.
    QString result;
    const qsizetype n = Template.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Template[i];
        if (c == u'#') {
            if (i + 1 < n && Template[i + 1] == u'#') {
                result += u'#';
                ++i;
            } else {
                result += Text;
            }
        } else if (c == u'@') {
            const qsizetype close = Template.indexOf(u'@', i + 1);
            // An "@" without a partner is ordinary text.
            if (close < 0) {
                result += c;
                continue;
            }
            if (Row)
                result += Row->GetAttr(Template.mid(i + 1, close - i - 1));
            // Jumps to the closing "@"; the loop's own step then passes it.
            i = close;
        } else {
            result += c;
        }
    }
    return result;
}

// Two digits of a text at a place, or -1.
int32_t TwoDigits(QStringView S, qsizetype At)
{
    // Both characters must exist: the length tests in ReadDateQuickly ensure this before any place
    // is read.
    const char16_t a = S[At].unicode();
    const char16_t b = S[At + 1].unicode();
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    return (a - u'0') * 10 + (b - u'0');
}

// A date text read as StrtoDateFmt reads it with the picture "dd.mm.yyyy" (WithTime
// false: what follows the year is not read) or "dd.mm.yyyy hh:nn:ss" (the picture skips
// any one character between the fields), for texts of the usual shape only; false for any
// other text, which then goes the slow way.
bool ReadDateQuickly(QStringView S, bool WithTime, TDateTime& Value)
{
    // A plain date may have a tail, so 10 characters are the minimum. With time, only the bare
    // date or the full 19 characters are of the usual shape.
    if (WithTime ? S.size() != 10 && S.size() != 19 : S.size() < 10)
        return false;
    // In "31.12.2024 08:30:00" the pairs at 0, 3, 6 and 8 give 31, 12, 20 and 24, and the year is
    // 20 * 100 + 24 = 2024. The separators are not looked at.
    const int32_t day = TwoDigits(S, 0);
    const int32_t month = TwoDigits(S, 3);
    const int32_t century = TwoDigits(S, 6);
    const int32_t year = TwoDigits(S, 8);
    if (day < 1 || day > 31 || month < 1 || month > 12 || century < 0 || year < 0)
        return false;
    // The range tests above let 31.02 through; the encoding knows the month's length and refuses
    // it.
    if (!TryEncodeDate(century * 100 + year, month, day, Value))
        return false;
    if (WithTime && S.size() == 19) {
        const int32_t hour = TwoDigits(S, 11);
        const int32_t minute = TwoDigits(S, 14);
        const int32_t second = TwoDigits(S, 17);
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
            return false;
        // The time is the fraction of a day: 08:30:00 is 30600 seconds, and 30600 / 86400 is about
        // 0.354.
        Value += (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    }
    return true;
}

// A date cell's value for comparing; false when it does not read.
bool ReadDate(const QString& S, bool WithTime, TDateTime& Value)
{
    if (ReadDateQuickly(S, WithTime, Value))
        return true;
    // A text that does not read is an ordinary case here, so the exception becomes false and the
    // cell is compared by its text.
    try {
        Value = StrtoDateFmt(S, WithTime ? QStringLiteral("dd.mm.yyyy hh:nn:ss") : QStringLiteral("dd.mm.yyyy"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// An integer cell's value: decimal text, the empty text 0; false otherwise.
bool ReadInteger(const QString& S, int64_t& Value)
{
    // Empty cells therefore sort together with zeros, not by text.
    if (S.isEmpty()) {
        Value = 0;
        return true;
    }
    bool ok = false;
    Value = QStringView(S).toLongLong(&ok, 10);
    // A number beyond 64 bits also fails, and the pair is then compared as texts.
    return ok;
}

template <class T>
int32_t Sign(T A, T B)
{
    return A < B ? -1 : B < A ? 1 : 0;
}

// What a cell is compared by: its text, and its value when the column's type reads it.
struct TSortKey
{
    QString Text;
    int64_t Integer = 0;
    double Number = 0;
    bool Read = false;
};

// Converts a cell once for any number of comparisons. The text is kept even when a value was read,
// because the other cell of a pair may not read.
TSortKey MakeSortKey(QString Text, TFieldType Type)
{
    TSortKey key;
    key.Text = std::move(Text);
    switch (Type) {
    case ftInteger:
        key.Read = ReadInteger(key.Text, key.Integer);
        break;
    case ftFloat:
        // The tolerant reading: whatever does not read is 0.
        key.Number = framework::StrToFloat(key.Text);
        key.Read = true;
        break;
    case ftDate:
    case ftDateTime:
        // Only ftDateTime reads the time part; for ftDate whatever follows the year plays no role
        // in the order.
        key.Read = ReadDate(key.Text, Type == ftDateTime, key.Number);
        break;
    default:
        break;
    }
    return key;
}

// Two cells by the column's type: integers as signed numbers, floats as numbers, dates
// and date-times by their values; other columns, and pairs that do not both read, by
// ordinal, case-sensitive comparison of the texts.
int32_t CompareSortKeys(const TSortKey& A, const TSortKey& B, TFieldType Type)
{
    if (A.Read && B.Read)
        return Type == ftInteger ? Sign(A.Integer, B.Integer) : Sign(A.Number, B.Number);
    const int32_t result = QString::compare(A.Text, B.Text, Qt::CaseSensitive);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

// A platform colour a little darker in each of red, green and blue, not below 0.
TColor Darker(TColor Color, const QWidget* Widget)
{
    // Each channel is lowered by itself and stopped at 0: 240 becomes 234, while 3 becomes 0
    // instead of borrowing from its neighbour.
    constexpr int32_t Amount = 6;
    const uint32_t rgb = ColorToRGB(Color, ControlPalette(Widget));
    const int32_t r = std::max(0, int32_t(rgb & 0xFF) - Amount);
    const int32_t g = std::max(0, int32_t((rgb >> 8) & 0xFF) - Amount);
    const int32_t b = std::max(0, int32_t((rgb >> 16) & 0xFF) - Amount);
    return TColor(r | (g << 8) | (b << 16));
}

// ColorToRGB resolves the colour with the widget's palette first, as a platform colour may be a
// system colour and not plain channel values.
QColor QtColorOf(TColor Color, const QWidget* Widget)
{
    const uint32_t rgb = ColorToRGB(Color, ControlPalette(Widget));
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

} // namespace

TVXMLTree::TVXMLTree(TComponent* AOwner, QWidget* Parent) : THtVirtualTree(AOwner, Parent)
{
    SetClassName(QStringLiteral("TVXMLTree"));
    // Until a load reads the types, columns compare as text and get no default number format.
    FieldTypes.fill(ftUnknown);
    HeaderMenu = new TVTHeaderPopupMenu(*this);
    Header().SetPopupMenu(HeaderMenu);
    HeaderMenu->OnPopup = [this](QObject* Sender) { HeaderMenuPopup(Sender); };
    Loaded = true;
}

TVXMLTree::~TVXMLTree()
{
    // Drops the watches on the sets below nodes before the main rows go, so that freeing any of
    // them does not call back into a tree being destroyed.
    ForgetSubSets();
    FreeRows();
}

void TVXMLTree::SetOddRowColor(TColor Value)
{
    fOddRowColor = Value;
    viewport()->update();
}

// The value chooses the striping: 0 colours whole rows in DoBeforeItemErase, and a positive value
// adds column bands in DoBeforeCellPaint, starting at that column.
void TVXMLTree::SetColorColDelta(int32_t Value)
{
    fColorColDelta = Value;
    viewport()->update();
}

void TVXMLTree::FreeRows()
{
    if (Rows) {
        // The watch ends before the delete; otherwise freeing the rows here would call ObjectFreed
        // on this very tree.
        Rows->UnwatchFree(this);
        if (fOwnsRows)
            delete Rows;
    }
    Rows = nullptr;
    fOwnsRows = false;
}

void TVXMLTree::ForgetSubSets()
{
    // These sets are only watched and not owned, so they are released without being deleted.
    for (TXMLNode* set : fSubSets)
        set->UnwatchFree(this);
    fSubSets.clear();
}

bool TVXMLTree::ShowsRowsOf(const TObjectBase* Set) const
{
    // Set is tested for null first, since Rows can be null too and the two would compare as equal.
    return Set && (Set == static_cast<const TObjectBase*>(Rows) ||
                   std::any_of(fSubSets.begin(), fSubSets.end(),
                               [Set](const TXMLNode* Sub) { return Set == static_cast<const TObjectBase*>(Sub); }));
}

void TVXMLTree::ObjectFreed(TObjectBase* Object)
{
    // LoadData only points at the last set loaded, which can be the main rows or a set below a
    // node, so it is cleared apart from the two cases below.
    if (LoadData && Object == static_cast<TObjectBase*>(LoadData))
        LoadData = nullptr;
    if (Object == static_cast<TObjectBase*>(Rows)) {
        // The rows are gone already: the nodes go without reading them.
        if (FocusedNode())
            fFocusLeft = true;
        // Both fields are reset before Clear, so nothing reads the freed rows or deletes them a
        // second time.
        Rows = nullptr;
        fOwnsRows = false;
        Clear();
    } else {
        // The rows of a set loaded below a node left it before it was freed.
        fSubSets.erase(std::remove_if(fSubSets.begin(), fSubSets.end(),
                                      [Object](TXMLNode* Set) { return static_cast<TObjectBase*>(Set) == Object; }),
                       fSubSets.end());
    }
    // The focus event is raised last, when handlers find the nodes, Rows and the list of sets in
    // agreement.
    TellFocusLeft();
}

// Removes the nodes of rows about to leave a set shown here, while the rows can still be looked
// up. A lost focus is only noted; PartsLeft reports it later.
void TVXMLTree::PartsLeaving(TObjectBase*, TObjectBase* Holder, const std::vector<TObjectBase*>& Parts)
{
    if (!ShowsRowsOf(Holder))
        return;
    // Every row of the only set shown goes: nothing is left to keep.
    if (Holder == static_cast<TObjectBase*>(Rows) && fSubSets.empty() && Parts.size() == size_t(Rows->Count())) {
        if (FocusedNode())
            fFocusLeft = true;
        Clear();
        return;
    }
    // Brings the map up to date first, because nodes added or removed by other means would leave
    // it incomplete or pointing at deleted nodes.
    MapRowNodes();
    std::vector<TVirtualNode*> nodes;
    for (const TObjectBase* part : Parts) {
        // A row can be shown by more than one node, so the whole range of its entries is
        // collected. The entries are erased before the nodes are deleted.
        const auto [first, last] = fRowNodes.equal_range(part);
        for (auto it = first; it != last; ++it)
            nodes.push_back(it->second);
        fRowNodes.erase(first, last);
    }
    if (nodes.empty())
        return;
    // DeleteNodes gets the nodes in one call and tells whether the focus went with them.
    if (DeleteNodes(nodes))
        fFocusLeft = true;
    // The map lost exactly the nodes that went.
    fRowNodesGeneration = StructureGeneration();
}

void TVXMLTree::PartsLeft(TObjectBase*, TObjectBase*)
{
    // By now the rows have left their set, so a focus handler that reads it does not meet them.
    TellFocusLeft();
}

void TVXMLTree::MapRowNodes()
{
    // An unchanged structure generation means that no node came or went since the map was made,
    // and the walk over the tree is spared.
    if (fRowNodesGeneration == StructureGeneration())
        return;
    fRowNodes.clear();
    // The walk keeps its own stack instead of recursing, so the depth of the tree does not matter.
    std::vector<TVirtualNode*> stack{RootNode()};
    while (!stack.empty()) {
        TVirtualNode* node = stack.back();
        stack.pop_back();
        for (const auto& child : node->Children) {
            if (child->Data)
                fRowNodes.emplace(static_cast<TObjectBase*>(static_cast<TXMLNode*>(child->Data)), child.get());
            if (!child->Children.empty())
                stack.push_back(child.get());
        }
    }
    fRowNodesGeneration = StructureGeneration();
}

void TVXMLTree::TellFocusLeft()
{
    if (!fFocusLeft)
        return;
    // Cleared before the event, so a handler that removes further rows can set it again and the
    // same loss is not reported twice.
    fFocusLeft = false;
    RunGuarded([this] { DoFocusChange(FocusedNode(), FocusedColumn()); });
}

// --- Loading ---

void TVXMLTree::AssignDatapacket(TXMLNode* All)
{
    if (!All)
        return;
    // A FIELDS child directly below the packet is preferred to one below METADATA. When neither is
    // there, the tree keeps its present columns and rows.
    TXMLNode* fields = All->NodesIfAny() ? All->Nodes().NodebyName(QStringLiteral("FIELDS")) : nullptr;
    if (!fields)
        fields = All->NodebyName(QStringLiteral("METADATA/FIELDS"), false, QString(), false);
    if (!fields)
        return;
    int32_t index = 0;
    for (TXMLNode* field : Elements(fields)) {
        // The header attributes are written into the packet's own field elements, whose code then
        // serves as the header XML. HINT gets the field name because the cells are looked up by
        // it.
        field->SetAttr(QStringLiteral("HINT"), AttrOfEither(field, QStringLiteral("NAME"), QStringLiteral("name")));
        field->SetAttr(QStringLiteral("TEXT"),
                       AttrOfEither(field, QStringLiteral("CAPTION"), QStringLiteral("caption")));
        field->SetAttr(QStringLiteral("POSITION"), IntToStr(index));
        // The first column is given 200 and the others 100, whatever width the field had before.
        field->SetAttr(QStringLiteral("WIDTH"), index == 0 ? QStringLiteral("200") : QStringLiteral("100"));
        ++index;
    }
    // The columns come before the rows, as LoadRows matches the field types to the columns that
    // exist. A packet without ROWDATA passes null and ends with an empty tree.
    XMLtoHeader(fields->Code());
    LoadfromXML(All->Nodes().NodebyName(QStringLiteral("ROWDATA")), nullptr);
}

// May take ownership: rows that no parent lists are deleted by the tree later, so the caller must
// not free them as well.
void TVXMLTree::LoadfromXML(TXMLNode* ARows, TVirtualNode* Root)
{
    LoadRows(ARows, Root, true);
}

// The rows stay the caller's whatever their parent. The tree only watches them, so they may be
// freed while shown.
void TVXMLTree::ShowRows(TXMLNode* ARows)
{
    LoadRows(ARows, nullptr, false);
}

// With a null Root the set replaces everything shown; otherwise its rows are added below that node
// and the main set stays. Null rows at the top level simply empty the tree.
void TVXMLTree::LoadRows(TXMLNode* ARows, TVirtualNode* Root, bool MayOwn)
{
    // Automatic sorting stays off while nodes are placed, since tree mode depends on the order of
    // the rows, and is switched on again after AfterLoad has run.
    SetAutoSort(false);
    // Heights vary by row anyway: every shown row is measured.
    BeginUpdate();
    {
        // Runs when the block is left, also by an exception, so BeginUpdate is always matched. The
        // block closes before AfterLoad, which therefore finds the update ended.
        const TOnExit endUpdate([this] { EndUpdate(); });
        if (!Root) {
            // The nodes go before FreeRows, because they point into rows it may delete.
            Clear();
            ForgetSubSets();
            // Loading the set already shown rebuilds the nodes but keeps the set, its watch and
            // its ownership; freeing it here would destroy the rows about to be read.
            if (Rows != ARows) {
                FreeRows();
                Rows = ARows;
                // The ROWDATA of a packet belongs to the packet; rows without a parent
                // listing them are the tree's from now on, unless they are only shown.
                const TXMLNodeList* siblings = ARows && ARows->Parent ? ARows->Parent->NodesIfAny() : nullptr;
                // ROWDATA inside a packet is found in its parent's list and stays the packet's. A
                // free-standing set is owned if MayOwn allows it.
                fOwnsRows = MayOwn && ARows && !(siblings && siblings->IndexOf(ARows) >= 0);
                if (ARows)
                    ARows->WatchFree(this);
            }
        } else if (ARows && !ShowsRowsOf(ARows)) {
            // A set already shown is not entered again, so it has one watch and one entry in the
            // list.
            fSubSets.push_back(ARows);
            ARows->WatchFree(this);
        }
        LoadData = ARows;
        // The map of the rows' nodes grows with the load when it was whole before it (a
        // load at the top level starts it afresh), so that the first row to leave does not
        // pay for mapping every row.
        if (!Root) {
            fRowNodes.clear();
            fRowNodesGeneration = StructureGeneration();
        }
        // Decided before the first node is added, since each addition changes the generation. An
        // outdated map is left alone and rebuilt by MapRowNodes when needed.
        const bool mapped = fRowNodesGeneration == StructureGeneration();
        const auto addRow = [this, mapped](TVirtualNode* Parent, TXMLNode* Row) {
            TVirtualNode* node = AddChild(Parent, Row);
            if (mapped)
                fRowNodes.emplace(static_cast<TObjectBase*>(Row), node);
            return node;
        };
        const std::vector<TXMLNode*> rows = Elements(ARows);
        TVirtualNode* top = Root ? Root : RootNode();
        // The first row alone decides the mode for the whole set.
        if (!rows.empty() && !rows.front()->GetAttr(TreeLevelAttr).isEmpty()) {
            // Tree mode: each row placed by its level against the previous row's.
            TVirtualNode* previous = top;
            int32_t previousLevel = -1;
            for (TXMLNode* row : rows) {
                const QString levelText = row->GetAttr(TreeLevelAttr);
                // In tree mode a row without a level has no place and is left out, as is one the
                // filter rejects.
                if (levelText.isEmpty() || !FilterRecord(row))
                    continue;
                bool number = false;
                int32_t level = levelText.toInt(&number);
                // No number, or a level above the top: directly below Root (level 0 climbs
                // up to it from any row).
                if (!number || level < 0)
                    level = 0;
                TVirtualNode* parent = top;
                // A deeper row becomes a child of the previous one, whatever the size of the step.
                // Levels 0, 1, 1, 0 put the first row at the top, the next two below it and the
                // last at the top again.
                if (level > previousLevel) {
                    parent = previous;
                } else {
                    // One ancestor per level up from the previous row, never past Root.
                    TVirtualNode* sibling = previous;
                    // From level 1 back to 0 the loop climbs once, to the level 0 row, and the new
                    // row becomes its sibling. Stopping at top keeps levels that skipped steps
                    // from leading above Root.
                    for (int32_t l = previousLevel; l > level && sibling != top; --l)
                        sibling = sibling->Parent;
                    parent = sibling == top ? top : sibling->Parent;
                }
                previous = addRow(parent, row);
                previousLevel = level;
            }
        } else {
            // With an SQL for children, top-level rows are marked as having some before any is
            // loaded, so that the user can open them. Rows added below a node are not marked.
            const bool childrenToCome = !Root && !fSQLChild.Text().isEmpty();
            const bool multiLine = HTML() && HTMLMultiline();
            for (TXMLNode* row : rows) {
                if (!FilterRecord(row))
                    continue;
                TVirtualNode* node = addRow(top, row);
                if (childrenToCome) {
                    node->Initialized = true;
                    SetHasChildren(node, true);
                }
                if (multiLine)
                    node->MultiLine = true;
            }
        }
        // Types belong to the columns and so come from the main set only; a set below a node
        // leaves them as they are. The fields stand beside the rows in the packet, hence the need
        // for a parent.
        if (!Root && ARows && ARows->Parent)
            ReadColumnTypes(ARows);
        // The additions are already in the map, so recording the new generation declares it whole
        // and saves the walk in MapRowNodes.
        if (mapped)
            fRowNodesGeneration = StructureGeneration();
    }
    if (AfterLoad)
        AfterLoad(this);
    SetAutoSort(true);
}

void TVXMLTree::ReadColumnTypes(TXMLNode* ARows)
{
    // Reset first, so a packet without field metadata does not inherit the types of the one
    // before.
    FieldTypes.fill(ftUnknown);
    TXMLNode* fields = ARows->Parent->NodebyName(QStringLiteral("METADATA/FIELDS"), false, QString(), false);
    if (!fields)
        return;
    TVirtualTreeColumns& columns = Header().Columns();
    // FieldTypes has a fixed size: columns beyond it stay untyped and compare as text.
    const int32_t typed = std::min(columns.Count(), FieldTypeCount);
    for (const TXMLNode* field : Elements(fields)) {
        const QString name = AttrOfEither(field, QStringLiteral("name"), QStringLiteral("NAME"));
        const TFieldType type = TypeOfSQLType(AttrOfEither(field, QStringLiteral("sqltype"), QStringLiteral("SQLTYPE")));
        for (int32_t c = 0; c < typed; ++c) {
            // Names match without regard to case. The loop goes on after a match, since several
            // columns can show the same field.
            if (FieldName(c).compare(name, Qt::CaseInsensitive) != 0)
                continue;
            FieldTypes[size_t(c)] = type;
            // Numbers are right-aligned, which overrides an alignment from the header XML for
            // these columns.
            if (type == ftFloat)
                columns[c]->SetAlignment(taRightJustify);
        }
    }
}

// Keeps a row when any attribute contains the filter text, whether or not a column shows it. Case
// is ignored: "ab" keeps a row with "Cable".
bool TVXMLTree::FilterRecord(TXMLNode* XN)
{
    if (Filter.isEmpty())
        return true;
    // The upper-case form is made again only when Filter has changed, not for each row of a load.
    if (fFilterSource != Filter) {
        fFilterSource = Filter;
        fFilterUpper = Filter.toUpper();
    }
    if (const TXMLNodeList* attributes = XN ? XN->AttributesIfAny() : nullptr)
        for (const auto& attribute : *attributes)
            if (attribute->OwnValue().toUpper().contains(fFilterUpper))
                return true;
    return false;
}

// --- The header as XML ---

void TVXMLTree::XMLtoHeader(const QString& XML)
{
    struct TColumnSpec
    {
        QString Hint, Text, Format;
        int32_t Width = 0;
        int32_t Position = -1; // -1: none given
        int32_t Alignment = -1;
    };
    // Everything is read and converted before the header changes.
    const std::unique_ptr<TXMLNode> header = TXMLNode::CreateDoc(XML);
    const bool autoResize = header->GetAttr(QStringLiteral("AUTORESIZE")) == u"true";
    std::vector<TColumnSpec> specs;
    for (const TXMLNode* child : Elements(header.get())) {
        TColumnSpec spec;
        spec.Hint = child->GetAttr(QStringLiteral("HINT"));
        spec.Text = child->GetAttr(QStringLiteral("TEXT"));
        spec.Format = child->GetAttr(QStringLiteral("FORMAT"));
        const QString position = child->GetAttr(QStringLiteral("POSITION"));
        // An empty position means none given, which differs from 0; a negative one is raised to 0.
        if (!position.isEmpty())
            spec.Position = std::max(0, StrToInt(position));
        spec.Width = StrToInt(child->GetAttr(QStringLiteral("WIDTH")));
        const QString alignment = child->GetAttr(QStringLiteral("ALIGNMENT"));
        if (!alignment.isEmpty())
            spec.Alignment = StrToInt(alignment);
        specs.push_back(spec);
    }

    TVirtualTreeColumns& columns = Header().Columns();
    columns.Clear();
    // The old index could refer to a column that Clear has just removed.
    Header().SetAutoSizeIndex(NoColumn);
    Header().SetAutoResize(autoResize);
    std::vector<std::pair<int32_t, TVirtualTreeColumn*>> placed;
    for (const TColumnSpec& spec : specs) {
        TVirtualTreeColumn* column = columns.Add();
        column->SetHint(spec.Hint);
        column->SetText(spec.Text);
        column->SetFormatTemplate(spec.Format);
        column->SetWidth(spec.Width);
        // A missing alignment is -1 and fails this test, as does any number outside the known
        // range; the column then keeps its default.
        if (spec.Alignment >= taLeftJustify && spec.Alignment <= taCenter)
            column->SetAlignment(TAlignment(spec.Alignment));
        if (spec.Position >= 0)
            placed.emplace_back(spec.Position, column);
    }
    // Moved in the order of their places, each lands where it belongs.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& A, const auto& B) { return A.first < B.first; });
    // For A, B and C with the places 2, 0 and 1, B moves to 0, C to 1 and A to 2, which gives B,
    // C, A.
    for (const auto& [position, column] : placed)
        column->SetPosition(position);
}

// Writes the form that XMLtoHeader reads. The columns follow in index order with their shown place
// in POSITION, so a header moved by the user survives the round trip.
QString TVXMLTree::HeadertoXML()
{
    const auto header = std::make_unique<TXMLNode>();
    header->Name = QStringLiteral("HEADER");
    header->SetAttr(QStringLiteral("AUTORESIZE"),
                    Header().AutoResize() ? QStringLiteral("true") : QStringLiteral("false"));
    TVirtualTreeColumns& columns = Header().Columns();
    for (int32_t i = 0; i < columns.Count(); ++i) {
        const TVirtualTreeColumn* column = columns[i];
        // Hidden columns are not written and so do not come back when the XML is read again.
        if (!column->Visible())
            continue;
        TXMLNode* c = header->Nodes().AddNode(QStringLiteral("C"), QString());
        // Empty values delete the attribute, so they are left out.
        c->SetAttr(QStringLiteral("HINT"), column->Hint());
        c->SetAttr(QStringLiteral("TEXT"), column->Text());
        c->SetAttr(QStringLiteral("FORMAT"), column->FormatTemplate());
        c->SetAttr(QStringLiteral("POSITION"), IntToStr(column->Position()));
        c->SetAttr(QStringLiteral("WIDTH"), IntToStr(column->Width()));
        c->SetAttr(QStringLiteral("ALIGNMENT"), IntToStr(int32_t(column->Alignment())));
        // Only these three types are named. XMLtoHeader does not read TYPE, as types come from the
        // field metadata at a load.
        switch (ColumnType(i)) {
        case ftFloat: c->SetAttr(QStringLiteral("TYPE"), QStringLiteral("float")); break;
        case ftDate: c->SetAttr(QStringLiteral("TYPE"), QStringLiteral("date")); break;
        case ftDateTime: c->SetAttr(QStringLiteral("TYPE"), QStringLiteral("dateTime")); break;
        default: break;
        }
    }
    return header->Code();
}

// --- Rows and cells ---

TXMLNode* TVXMLTree::XML(TVirtualNode* Node)
{
    // A null node is an error here, while a node without a row gives null. RowAttr is the way for
    // callers that want an empty text in both cases.
    if (!Node)
        throw Exception(QStringLiteral("Tree node is null"));
    return static_cast<TXMLNode*>(Node->Data);
}

// Raises an exception when nothing is focused, so callers must check FocusedNode first.
TXMLNode* TVXMLTree::Focused()
{
    return XML(FocusedNode());
}

QString TVXMLTree::RowAttr(TVirtualNode* Node, const QString& Name)
{
    const auto* row = Node ? static_cast<const TXMLNode*>(Node->Data) : nullptr;
    return row ? row->GetAttr(Name) : QString();
}

// A hint holds the field and optionally a format in brackets: for "PRICE(0.00)" this gives "PRICE"
// and ColumnFormat gives "0.00".
QString TVXMLTree::FieldName(int32_t Index)
{
    TVirtualTreeColumns& columns = Header().Columns();
    if (Index < 0 || Index >= columns.Count())
        return QString();
    const QString hint = columns[Index]->Hint();
    const qsizetype open = hint.indexOf(u'(');
    return open < 0 ? hint : hint.left(open);
}

QString TVXMLTree::ColumnFormat(int32_t Column)
{
    TVirtualTreeColumns& columns = Header().Columns();
    if (Column < 0 || Column >= columns.Count())
        return QString();
    const QString hint = columns[Column]->Hint();
    const qsizetype open = hint.indexOf(u'(');
    if (open < 0)
        return QString();
    // Up to the hint's last character, which closes it.
    return hint.mid(open + 1, std::max<qsizetype>(0, hint.size() - open - 2));
}

TFieldType TVXMLTree::ColumnType(int32_t Column) const
{
    // Columns beyond the table are untyped, so callers need no range check of their own.
    return Column >= 0 && Column < FieldTypeCount ? FieldTypes[size_t(Column)] : ftUnknown;
}

// Gives the stored text without any format. Column is tested before the node, so a negative column
// gives an empty text even for a null node.
QString TVXMLTree::XMLText(TVirtualNode* Node, int32_t Column)
{
    if (Column < 0)
        return QString();
    const TXMLNode* row = XML(Node);
    return row ? row->GetAttr(FieldName(Column)) : QString();
}

// Applies the hint's format first and the column's template last. The template is outside the try
// block, so it is applied even when the value did not convert. Column must exist in the header,
// which GetText checks.
QString TVXMLTree::FormatCell(TVirtualNode* Node, int32_t Column, QString Text)
{
    const TFieldType type = ColumnType(Column);
    QString format = ColumnFormat(Column);
    // Typed numbers get a default format only if the hint has none of its own.
    if (format.isEmpty() && type == ftFloat)
        format = QStringLiteral("# ### ###.##");
    else if (format.isEmpty() && type == ftInteger)
        format = QStringLiteral("# ### ###");
    // A conversion that fails leaves the text as it was.
    try {
        // The first character decides: "0" or "#" makes it a number format whatever the column's
        // type. Other formats are used only for non-empty ftDateTime cells.
        if (format.startsWith(u'0') || format.startsWith(u'#')) {
            const double value = framework::StrToFloat(Text);
            Text = FormatFloat(format, value);
            // From here on a negative number contains markup, and the template below wraps the
            // marked-up text.
            if (value < 0)
                Text = QStringLiteral("<font color=\"red\">") + Text + QStringLiteral("</font>");
        } else if (!format.isEmpty() && type == ftDateTime && !Text.isEmpty()) {
            Text = FormatDateTime(format, StrtoDateFmt(Text, QStringLiteral("dd.mm.yyyy hh:nn:ss")));
        }
    } catch (const std::exception&) {
    }
    const QString cellTemplate = Header().Columns()[Column]->FormatTemplate();
    if (!cellTemplate.isEmpty())
        Text = ApplyTemplate(cellTemplate, Text, static_cast<const TXMLNode*>(Node->Data));
    return Text;
}

QString TVXMLTree::GetText(TVirtualNode* Node, int32_t Column)
{
    // A tree without columns shows nothing.
    if (Column < 0)
        return QString();
    QString text = XMLText(Node, Column);
    // A column without a header entry has no format or template to look up and shows its raw text.
    if (Column < Header().Columns().Count()) {
        try {
            // Assigned only when FormatCell succeeds, so a failure shows the raw text instead of
            // losing the cell.
            text = FormatCell(Node, Column, text);
        } catch (const std::exception&) {
        }
    }
    // Called last, so the event gets the formatted text and not the stored one.
    DoGetText(Node, Column, text);
    return text;
}

QString TVXMLTree::GetHintText(TVirtualNode* Node, int32_t Column)
{
    if (Column >= 0) {
        // A row can bring its own hint for a cell: the column PRICE looks for PRICE_HINT, and only
        // an empty value falls back to the base.
        const QString hint = RowAttr(Node, FieldName(Column) + QStringLiteral("_HINT"));
        if (!hint.isEmpty())
            return hint;
    }
    return THtVirtualTree::GetHintText(Node, Column);
}

int32_t TVXMLTree::GetImageIndex(TVirtualNode* Node, TVTImageKind Kind, int32_t Column)
{
    // IndexAttr governs only the column with index 0. A missing or unreadable number gives image
    // 0, not the base's choice.
    if (Column == 0 && !IndexAttr.isEmpty()) {
        int32_t index = 0;
        if (!TryStrToInt(RowAttr(Node, IndexAttr), index))
            index = 0;
        return index;
    }
    return THtVirtualTree::GetImageIndex(Node, Kind, Column);
}

// For multi-line HTML the row becomes as high as its tallest visible cell, with the default height
// and OnMeasureItem's result as the lower limit.
void TVXMLTree::MeasureItemHeight(TCanvas* TargetCanvas, TVirtualNode* Node, int32_t& NodeHeight)
{
    if (!HTML() || !HTMLMultiline()) {
        THtVirtualTree::MeasureItemHeight(TargetCanvas, Node, NodeHeight);
        return;
    }
    NodeHeight = DefaultNodeHeight();
    if (OnMeasureItem)
        OnMeasureItem(this, TargetCanvas, Node, NodeHeight);
    // The document is created at first use and kept, as this method runs for many rows.
    if (!HT) {
        HT = std::make_unique<THtDocument>();
        HT->DoubleBuffered = false;
    }
    QPainter* painter = TargetCanvas ? TargetCanvas->Painter() : nullptr;
    HT->Style()->FontName = FontName();
    // FontHeight can be negative, and a size in pixels must not be, hence the absolute value.
    HT->Style()->FontSize.SetMeasurePixels(std::abs(painter ? QFontInfo(painter->font()).pixelSize() : FontHeight()));
    TVirtualTreeColumns& columns = Header().Columns();
    int32_t tallest = -1;
    for (int32_t i = 0; i < columns.Count(); ++i) {
        const TVirtualTreeColumn* column = columns[i];
        if (!column->Visible())
            continue;
        // An empty cell measures nothing (parsing nothing would leave the last cell's
        // document in place); one that fails keeps the height found so far.
        try {
            const QString text = GetText(Node, i);
            if (text.isEmpty())
                continue;
            HT->Parse(text);
            // The text must be laid out at the width it will have when drawn. A first column of
            // width 200 with margin 4 leaves 200 - 8 - 18 - 5 = 169; any other leaves 187.
            HT->CalcSize(column->Width() - 2 * column->Margin() - (i == 0 ? 18 : 0) - 5);
            tallest = std::max(tallest, HT->CalcHeight);
        } catch (const std::exception&) {
        }
    }
    // -1 means that no cell was measured, and the height stays as it was. A tallest cell of 30
    // asks for at least 34.
    if (tallest >= 0)
        NodeHeight = std::max(NodeHeight, tallest + 4);
}

void TVXMLTree::DrawCellText(TVTPaintInfo& PaintInfo, const QString& Text, const TRect& CellRect,
                             uint32_t DrawFormat)
{
    QPainter* painter = PaintInfo.Canvas ? PaintInfo.Canvas->Painter() : nullptr;
    // A row whose ISACTIVE is "0" is set apart by font and pen before the base draws. A row
    // without the attribute is drawn normally.
    if (painter && RowAttr(PaintInfo.Node, QStringLiteral("ISACTIVE")) == u"0") {
        QFont font = painter->font();
        font.setItalic(true);
        painter->setFont(font);
        painter->setPen(QtColorOf(8421504, this));
    }
    THtVirtualTree::DrawCellText(PaintInfo, Text, CellRect, DrawFormat);
}

void TVXMLTree::DoBeforeItemErase(TCanvas* Canvas, TVirtualNode* Node, const TRect& ItemRect, TColor& Color,
                                  TItemEraseAction& EraseAction)
{
    // A handler takes over completely, and the row stripes below are then not applied.
    if (OnBeforeItemErase) {
        THtVirtualTree::DoBeforeItemErase(Canvas, Node, ItemRect, Color, EraseAction);
        return;
    }
    if (Colouring() && fColorColDelta == 0) {
        // Rows with an odd Index get the stripe colour and even ones the window colour. With
        // column bands switched on, DoBeforeCellPaint colours the odd rows instead.
        Color = Node->Index % 2 == 1 ? fOddRowColor : clWindow;
        EraseAction = eaColor;
    }
}

void TVXMLTree::DoBeforeCellPaint(TCanvas* Canvas, TVirtualNode* Node, int32_t Column, TVTCellPaintMode CellPaintMode,
                                  const TRect& CellRect, TRect& ContentRect)
{
    if (CellPaintMode == cpmPaint && Colouring() && fColorColDelta > 0) {
        const bool oddRow = Node->Index % 2 == 1;
        // The bands begin at fColorColDelta and take every second column: with 2, column 2 gives 3
        // and is coloured, column 3 gives 4 and is not. The 64-bit sum cannot overflow.
        const bool band = Column >= fColorColDelta && (int64_t(Column) + fColorColDelta - 1) % 2 != 0;
        QPainter* painter = Canvas ? Canvas->Painter() : nullptr;
        if ((oddRow || band) && painter) {
            // Where a striped row crosses a band the colour is darker, so both remain visible.
            const TColor color = oddRow && band ? Darker(fOddRowColor, this) : fOddRowColor;
            painter->fillRect(QRect(CellRect.Left, CellRect.Top - 1, CellRect.Width(), CellRect.Height() + 2),
                              QtColorOf(color, this));
        }
    }
    // The base comes after the fill, so anything painted by its handlers lies on top.
    THtVirtualTree::DoBeforeCellPaint(Canvas, Node, Column, CellPaintMode, CellRect, ContentRect);
}

void TVXMLTree::DoNewText(TVirtualNode* Node, int32_t Column, const QString& Text)
{
    const QString field = FieldName(Column);
    if (!field.isEmpty()) {
        // The edited node comes first. When several nodes are selected, the others get the same
        // text too, so one edit fills the whole selection.
        std::vector<TVirtualNode*> nodes{Node};
        if (SelectedCount() > 1)
            for (TVirtualNode* selected : GetSelected())
                if (selected != Node)
                    nodes.push_back(selected);
        for (TVirtualNode* node : nodes) {
            if (TXMLNode* row = XML(node)) {
                row->SetAttr(field, Text);
                // Marks the row as edited in the XML itself, next to the new value.
                row->SetAttr(QStringLiteral("_changed"), QStringLiteral("1"));
            }
            InvalidateNode(node);
        }
    }
    // The base is called once, for the edited node only, after all rows have their new value. A
    // column without a field skips the rows and goes straight here.
    THtVirtualTree::DoNewText(Node, Column, Text);
}

// Must agree with SortNodes, which uses the same keys and comparison but prepares them in advance.
int32_t TVXMLTree::DoCompare(TVirtualNode* Node1, TVirtualNode* Node2, int32_t Column)
{
    if (Column < 0)
        return 0;
    if (OnCompareNodes)
        return THtVirtualTree::DoCompare(Node1, Node2, Column);
    const QString field = FieldName(Column);
    const TFieldType type = ColumnType(Column);
    return CompareSortKeys(MakeSortKey(RowAttr(Node1, field), type), MakeSortKey(RowAttr(Node2, field), type), type);
}

void TVXMLTree::SortNodes(std::vector<TVirtualNode*>& Nodes, int32_t Column, TSortDirection Direction)
{
    // A compare event, or a column that compares nothing, sorts the base's way.
    if (Column < 0 || OnCompareNodes) {
        THtVirtualTree::SortNodes(Nodes, Column, Direction);
        return;
    }
    // Each cell is read and converted once, not once per comparison: the order is the
    // one DoCompare gives.
    const QString field = FieldName(Column);
    const TFieldType type = ColumnType(Column);
    std::vector<TSortKey> keys;
    keys.reserve(Nodes.size());
    for (TVirtualNode* node : Nodes)
        keys.push_back(MakeSortKey(RowAttr(node, field), type));
    // Indexes are sorted instead of nodes, so each comparison finds its prepared keys directly.
    std::vector<uint32_t> order(Nodes.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = uint32_t(i);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t A, uint32_t B) {
        const int32_t result = CompareSortKeys(keys[A], keys[B], type);
        // Descending order turns the comparison round instead of reversing the result, so equal
        // rows keep their order both ways: keys 3, 1, 3 give the indexes 0, 2, 1.
        return Direction == sdAscending ? result < 0 : result > 0;
    });
    std::vector<TVirtualNode*> sorted;
    sorted.reserve(Nodes.size());
    for (const uint32_t i : order)
        sorted.push_back(Nodes[i]);
    Nodes = std::move(sorted);
}

// --- The header menu ---

void TVXMLTree::HeaderMenuPopup(QObject* Sender)
{
    QMenu* menu = qobject_cast<QMenu*>(Sender);
    // When the sender is not a menu, the items go to the tree's own header menu.
    if (!menu)
        menu = HeaderMenu;
    menu->addSeparator();
    QAction* copy = menu->addAction(QStringLiteral("Копировать в буфер"));
    // With this as the context object, the connection ends when the tree is destroyed. The later
    // items are connected the same way.
    QObject::connect(copy, &QAction::triggered, this, [this] { RunGuarded([this] { CopyContentToClipboard(); }); });
    QAction* print = menu->addAction(QStringLiteral("Печать"));
    QObject::connect(print, &QAction::triggered, this, [this] {
        RunGuarded([this] { CheckedAppServer(AppServer).EditComponent(this, QStringLiteral("PRINT"), nullptr, nullptr); });
    });
    // The key counts at the moment the menu opens. OnDesigner is looked up only at the click, and
    // without it the application server edits the component.
    if (InputState().ShiftDown()) {
        QAction* designer = menu->addAction(QStringLiteral("Дизайнер"));
        QObject::connect(designer, &QAction::triggered, this, [this] {
            RunGuarded([this] {
                if (OnDesigner)
                    OnDesigner(this);
                else
                    CheckedAppServer(AppServer).EditComponent(this, QString(), nullptr, nullptr);
            });
        });
    }
}

} // namespace framework
