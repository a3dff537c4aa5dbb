#include "html/controls/tree/ht_virtual_tree.h"

#include "html/controls/tree/ht_virtual_tree_hint.h"
#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/style/element_style.h"
#include "html/markup/graphics/surface.h"
#include "platform/controls/draw_text.h"
#include "platform/graphics/canvas.h"

#include <QPainter>
#include <cstdlib>

namespace {

TFontStyles FontStylesOf(const QFont& Font)
{
    TFontStyles styles;
    if (Font.bold())
        styles.Include(fsBold);
    if (Font.italic())
        styles.Include(fsItalic);
    if (Font.underline())
        styles.Include(fsUnderline);
    if (Font.strikeOut())
        styles.Include(fsStrikeOut);
    return styles;
}

THAlign HAlignOf(TAlignment Alignment)
{
    return Alignment == taCenter ? thCenter : Alignment == taRightJustify ? thRightJustify : thLeftJustify;
}

} // namespace

THtVirtualTree::THtVirtualTree(TComponent* AOwner, QWidget* Parent) : TVirtualStringTree(AOwner, Parent)
{
    SetClassName(QStringLiteral("THtVirtualTree"));
    fStyles.Add(QStringLiteral(".virtualtreehint {padding: 5 5 5 5; font-family: Tahoma; font-size: 12px}"));
}

THtVirtualTree::~THtVirtualTree()
{
    fDoc.reset();
}

void THtVirtualTree::SetHTML(bool Value)
{
    fHTML = Value;
    InvalidateNodeHeights();
}

void THtVirtualTree::SetHTMLMultiline(bool Value)
{
    fMultiline = Value;
    InvalidateNodeHeights();
}

void THtVirtualTree::SetOnGetUrl(TGetUrlEvent Value)
{
    fOnGetURL = std::move(Value);
    if (fDoc)
        fDoc->OnGetUrl = fOnGetURL;
}

void THtVirtualTree::SetOnGetImage(TGetImageEvent Value)
{
    fOnGetImage = std::move(Value);
    if (fDoc)
        fDoc->OnGetImage = fOnGetImage;
}

void THtVirtualTree::InstallCallbacks()
{
    if (fOnGetURL)
        fDoc->OnGetUrl = fOnGetURL;
    if (fOnGetImage)
        fDoc->OnGetImage = fOnGetImage;
}

void THtVirtualTree::ApplyFont()
{
    // Whatever the tree's font is: no test for a scalable face here.
    fDoc->Style()->FontName = FontName();
    fDoc->Style()->FontSize.SetMeasurePixels(std::abs(FontHeight()));
}

void THtVirtualTree::CreateDoc()
{
    fDoc = NewHtDocument();
    fDoc->DoubleBuffered = false;
    InstallCallbacks();
    // A repaint the document asks for by itself (a transition, an animated image) comes
    // after the tree's paint has ended: the tree paints its cells again, each on its own
    // canvas, instead of the document drawing on the canvas of the cell drawn last.
    fDoc->OnRepaint = [this](TElement*) { viewport()->update(); };
    ApplyFont();
    if (!fMultiline)
        fDoc->Style()->WhiteSpace = wsNowrap;
    fDoc->Style()->NeedBox().Margin[0].SetMeasurePixels(2);
    fDoc->Style()->NeedBox().Margin[2].SetMeasurePixels(2);
    fDoc->Styles->Parse(fStyles.Text(), -1, false);
}

void THtVirtualTree::MeasureItemHeight(TCanvas* TargetCanvas, TVirtualNode* Node, int32_t& NodeHeight)
{
    if (!fHTML || !fMultiline) {
        TVirtualStringTree::MeasureItemHeight(TargetCanvas, Node, NodeHeight);
        return;
    }
    NodeHeight = DefaultNodeHeight();
    if (OnMeasureItem)
        OnMeasureItem(this, TargetCanvas, Node, NodeHeight);
    if (!fDoc)
        CreateDoc();
    InstallCallbacks();
    ApplyFont();
    fDoc->Style()->TextStyle = FontStylesOf(font());
    TVirtualTreeColumns& columns = Header().Columns();
    for (int32_t i = 0; i < columns.Count(); ++i) {
        const QString text = GetText(Node, i);
        if (text.isEmpty())
            continue;
        // A cell that fails to lay out keeps the height found so far.
        try {
            const TVirtualTreeColumn* column = columns[i];
            fDoc->Parse(text);
            fDoc->CalcSize(column->Width() - 2 * column->Margin() - 5);
            NodeHeight = std::max(NodeHeight, fDoc->CalcHeight + column->Margin());
        } catch (...) {
        }
    }
}

QString THtVirtualTree::ShortenCellText(TCanvas* TargetCanvas, TVirtualNode* Node, int32_t Column, const QString& S,
                                        int32_t Width)
{
    // Cutting markup would break it: texts with "<" stay whole, HTML on or off.
    if (S.contains(u'<'))
        return S;
    return TVirtualStringTree::ShortenCellText(TargetCanvas, Node, Column, S, Width);
}

void THtVirtualTree::DrawCellText(TVTPaintInfo& PaintInfo, const QString& Text, const TRect& CellRect,
                                  uint32_t DrawFormat)
{
    if (!fHTML) {
        TVirtualStringTree::DrawCellText(PaintInfo, Text, CellRect, DrawFormat);
        return;
    }
    QPainter* painter = PaintInfo.Canvas->Painter();
    if (Text.contains(u'<')) {
        if (!fDoc)
            CreateDoc();
        // A cell that fails to draw stays empty.
        try {
            const QFont font = painter ? painter->font() : this->font();
            const QColor color = painter ? painter->pen().color() : QColor(Qt::black);
            fDoc->Style()->TextStyle = FontStylesOf(font);
            fDoc->Style()->SetTextColor(0xFF000000u | (color.rgb() & 0xFFFFFFu));
            fDoc->Style()->HAlign = HAlignOf(PaintInfo.Alignment);
            fDoc->Parse(Text);
            // The document paints inside its cell only.
            fDoc->Surface->SetClipRect(float(CellRect.Left), float(CellRect.Top), float(CellRect.Right),
                                       float(CellRect.Bottom));
            fDoc->Draw(PaintInfo.Canvas, CellRect);
        } catch (...) {
        }
        return;
    }
    // A plain text is centred: the rectangle's top moves down by half the room left
    // around the text and 4 pixels, when there is room.
    TRect R = CellRect;
    if (painter) {
        TRect need = Rect(CellRect.Left, CellRect.Top, CellRect.Right, CellRect.Top);
        DrawTextRect(*painter, Text, need, DrawFormat | DT_CALCRECT);
        const int32_t b = (CellRect.Height() - (need.Height() + 4)) / 2;
        if (b >= 0)
            R.Top += b;
    }
    TVirtualStringTree::DrawCellText(PaintInfo, Text, R, DrawFormat);
}

TVirtualTreeHintWindowClass THtVirtualTree::HintWindowClass() const
{
    return [] { return std::unique_ptr<TVirtualTreeHintWindow>(std::make_unique<THtVirtualTreeHintWindow>()); };
}
