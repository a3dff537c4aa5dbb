#include "platform/virtual_tree/virtual_tree.h"

#include "platform/controls/application_errors.h"
#include "platform/controls/draw_text.h"
#include "platform/virtual_tree/virtual_tree_hint.h"
#include "platform/virtual_tree/virtual_tree_model.h"
#include "platform/graphics/canvas.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {

uint32_t AlignmentFlag(TAlignment Alignment)
{
    return Alignment == taCenter ? DT_CENTER : Alignment == taRightJustify ? DT_RIGHT : DT_LEFT;
}

TRect ToTRect(const QRect& R)
{
    return Bounds(R.x(), R.y(), R.width(), R.height());
}

} // namespace

int32_t TVirtualTreeColumn::Width() const
{
    return fTree.header()->sectionSize(fIndex);
}

void TVirtualTreeColumn::SetWidth(int32_t Value)
{
    fTree.header()->resizeSection(fIndex, std::max(0, Value));
}

void TVirtualTreeColumn::SetMargin(int32_t Value)
{
    fMargin = Value;
    fTree.InvalidateNodeHeights();
}

void TVirtualTreeColumn::SetAlignment(TAlignment Value)
{
    fAlignment = Value;
    fTree.viewport()->update();
}

void TVirtualTreeColumn::SetText(const QString& Value)
{
    fText = Value;
    fTree.header()->headerDataChanged(Qt::Horizontal, fIndex, fIndex);
}

TVirtualTreeColumn* TVirtualTreeColumns::Add()
{
    fItems.push_back(std::make_unique<TVirtualTreeColumn>(fTree, Count()));
    fTree.ColumnsChanged();
    TVirtualTreeColumn* column = fItems.back().get();
    column->SetWidth(100);
    return column;
}

TVirtualStringTree::TVirtualStringTree(TComponent* AOwner, QWidget* Parent)
    : QTreeView(Parent), TWinControl(this, AOwner, false), fRoot(std::make_unique<TVirtualNode>()),
      fModel(new TVirtualTreeModel(*this)), fDelegate(new TVirtualTreeDelegate(*this)), fHeader(*this),
      fMeasureImage(std::make_unique<QImage>(1, 1, QImage::Format_ARGB32_Premultiplied)),
      fMeasureCanvas(std::make_unique<TCanvas>(fMeasureImage.get()))
{
    SetClassName(QStringLiteral("TVirtualStringTree"));
    fModel->setParent(this);
    // Rows of their own heights, measured as they come into view; scrolling by rows
    // needs the heights of the rows shown only.
    setUniformRowHeights(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setModel(fModel);
    setItemDelegate(fDelegate);
    setMouseTracking(true);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->hide();
    connect(header(), &QHeaderView::sectionResized, this, [this] { InvalidateNodeHeights(); });
}

TVirtualStringTree::~TVirtualStringTree()
{
    fHintWindow.reset();
    // The view lets the model go before the nodes and columns it answers from do.
    setModel(nullptr);
    fMeasureCanvas.reset();
}

TVirtualNode* TVirtualStringTree::AddChild(TVirtualNode* Parent, void* Data)
{
    TVirtualNode* parent = Parent ? Parent : fRoot.get();
    auto node = std::make_unique<TVirtualNode>();
    node->Parent = parent;
    node->Index = int32_t(parent->Children.size());
    node->Data = Data;
    TVirtualNode* result = node.get();
    if (fUpdateCount > 0) {
        parent->Children.push_back(std::move(node));
        return result;
    }
    fModel->BeginInsert(parent, result->Index);
    parent->Children.push_back(std::move(node));
    fModel->EndInsert();
    return result;
}

void TVirtualStringTree::Clear()
{
    if (fUpdateCount == 0)
        fModel->BeginReset();
    fRoot->Children.clear();
    if (fUpdateCount == 0)
        fModel->EndReset();
}

void TVirtualStringTree::BeginUpdate()
{
    if (fUpdateCount++ == 0)
        fModel->BeginReset();
}

void TVirtualStringTree::EndUpdate()
{
    if (fUpdateCount > 0 && --fUpdateCount == 0)
        fModel->EndReset();
}

QString TVirtualStringTree::GetText(TVirtualNode* Node, int32_t Column)
{
    const qsizetype index = std::max(Column, 0);
    return Node && index < Node->Texts.size() ? Node->Texts[index] : QString();
}

void TVirtualStringTree::SetText(TVirtualNode* Node, int32_t Column, const QString& Value)
{
    const qsizetype index = std::max(Column, 0);
    while (Node->Texts.size() <= index)
        Node->Texts.append(QString());
    Node->Texts[index] = Value;
    Node->MeasuredGeneration = 0;
    if (fUpdateCount > 0)
        return;
    fModel->NodeChanged(Node);
    // The view keeps the heights it has asked for: it asks again after a new layout.
    scheduleDelayedItemsLayout();
}

int32_t TVirtualStringTree::NodeHeight(TVirtualNode* Node)
{
    if (Node->MeasuredGeneration != fMeasureGeneration) {
        int32_t height = fDefaultNodeHeight;
        if (QPainter* painter = fMeasureCanvas->Painter())
            painter->setFont(font());
        MeasureItemHeight(fMeasureCanvas.get(), Node, height);
        Node->NodeHeight = std::max(1, height);
        Node->MeasuredGeneration = fMeasureGeneration;
    }
    return Node->NodeHeight;
}

TRect TVirtualStringTree::GetDisplayRect(TVirtualNode* Node, int32_t Column) const
{
    return ToTRect(visualRect(IndexOf(Node, std::max(Column, 0))));
}

QModelIndex TVirtualStringTree::IndexOf(TVirtualNode* Node, int32_t Column) const
{
    return fModel->IndexOf(Node, Column);
}

TVirtualNode* TVirtualStringTree::NodeOf(const QModelIndex& Index)
{
    return static_cast<TVirtualNode*>(Index.internalPointer());
}

void TVirtualStringTree::SetDefaultNodeHeight(int32_t Value)
{
    fDefaultNodeHeight = Value;
    InvalidateNodeHeights();
}

void TVirtualStringTree::InvalidateNodeHeights()
{
    // A new generation leaves every node's height behind without visiting the nodes.
    if (++fMeasureGeneration == 0)
        fMeasureGeneration = 1;
    scheduleDelayedItemsLayout();
    viewport()->update();
}

QString TVirtualStringTree::FontName() const
{
    return font().family();
}

int32_t TVirtualStringTree::FontHeight() const
{
    return font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
}

void TVirtualStringTree::ColumnsChanged()
{
    // The view and its header count the columns again at the end of a reset; inside an
    // update the open reset ends here and starts again.
    if (fUpdateCount == 0)
        fModel->BeginReset();
    fModel->EndReset();
    if (fUpdateCount > 0)
        fModel->BeginReset();
    header()->setStretchLastSection(false);
    header()->show();
}

void TVirtualStringTree::MeasureItemHeight(TCanvas* TargetCanvas, TVirtualNode* Node, int32_t& NodeHeight)
{
    if (OnMeasureItem)
        OnMeasureItem(this, TargetCanvas, Node, NodeHeight);
}

QString TVirtualStringTree::ShortenCellText(TCanvas* TargetCanvas, TVirtualNode*, int32_t, const QString& S,
                                            int32_t Width)
{
    QPainter* painter = TargetCanvas->Painter();
    const QFontMetrics metrics(painter ? painter->font() : font());
    return metrics.elidedText(S, Qt::ElideRight, std::max(0, Width));
}

void TVirtualStringTree::DrawCellText(TVTPaintInfo& PaintInfo, const QString& Text, const TRect& CellRect,
                                      uint32_t DrawFormat)
{
    bool defaultDraw = true;
    if (OnDrawText)
        OnDrawText(this, PaintInfo.Canvas, PaintInfo.Node, PaintInfo.Column, Text, CellRect, defaultDraw);
    if (!defaultDraw)
        return;
    if (QPainter* painter = PaintInfo.Canvas->Painter()) {
        TRect R = CellRect;
        DrawTextRect(*painter, Text, R, DrawFormat);
    }
}

TVirtualTreeHintWindowClass TVirtualStringTree::HintWindowClass() const
{
    return [] { return std::make_unique<TVirtualTreeHintWindow>(); };
}

QString TVirtualStringTree::GetHintText(TVirtualNode* Node, int32_t Column)
{
    return OnGetHint ? OnGetHint(this, Node, Column) : QString();
}

void TVirtualStringTree::PaintCell(QPainter& Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index)
{
    TVirtualNode* node = NodeOf(Index);
    TVirtualTreeColumns& columns = fHeader.Columns();
    const int32_t column = columns.Count() ? Index.column() : NoColumn;
    const TVirtualTreeColumn* info = column >= 0 ? columns[column] : nullptr;
    const bool selected = Option.state & QStyle::State_Selected;

    style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &Option, &Painter, this);
    Painter.save();
    Painter.setFont(font());
    Painter.setPen(Option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    TCanvas canvas(&Painter);
    TVTPaintInfo paint;
    paint.Canvas = &canvas;
    paint.Node = node;
    paint.Column = column;
    paint.CellRect = ToTRect(Option.rect);
    const int32_t margin = info ? info->Margin() : 4;
    paint.ContentRect = paint.CellRect;
    paint.ContentRect.Left += margin;
    paint.ContentRect.Right -= margin;
    paint.Alignment = info ? info->Alignment() : taLeftJustify;

    QString text = GetText(node, column);
    const int32_t width = paint.ContentRect.Width();
    if (QFontMetrics(Painter.font()).horizontalAdvance(text) > width)
        text = ShortenCellText(&canvas, node, column, text, width);
    // Single lines from the rectangle's top: a descendant places them vertically.
    DrawCellText(paint, text, paint.ContentRect, DT_NOPREFIX | DT_SINGLELINE | AlignmentFlag(paint.Alignment));
    Painter.restore();
}

bool TVirtualStringTree::viewportEvent(QEvent* E)
{
    switch (E->type()) {
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(E);
        RunGuarded([&] { ShowHintAt(help->pos(), help->globalPos()); });
        return true;
    }
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
        if (fHintWindow)
            fHintWindow->hide();
        break;
    default:
        break;
    }
    return QTreeView::viewportEvent(E);
}

void TVirtualStringTree::ShowHintAt(QPoint ViewportPos, QPoint GlobalPos)
{
    const QModelIndex index = indexAt(ViewportPos);
    TVirtualNode* node = index.isValid() ? NodeOf(index) : nullptr;
    const int32_t column = fHeader.Columns().Count() && index.isValid() ? index.column() : NoColumn;
    const QString text = node ? GetHintText(node, column) : QString();
    if (text.isEmpty()) {
        if (fHintWindow)
            fHintWindow->hide();
        return;
    }
    if (!fHintWindow)
        fHintWindow = HintWindowClass()();
    fHintAnimationCancelled = false;
    TVTHintData& data = fHintWindow->HintData;
    data = TVTHintData{this, node, column, text};
    const QScreen* screen = this->screen();
    const int32_t maxWidth = screen ? screen->availableGeometry().width() : 1000;
    TRect R = fHintWindow->CalcHintRect(maxWidth, text, &data);
    // Below the mouse pointer, clear of the cursor's shape.
    R.Offset(GlobalPos.x(), GlobalPos.y() + 16);
    fHintWindow->ActivateHint(R, text);
}
