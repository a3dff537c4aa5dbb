/*
 * Sizes and paints tree hints by laying their text out as HTML. Sizing and painting each build
 * their own document through the same two helpers, so the markup and styles that were measured are
 * also the ones drawn. No document is kept between the two; the painted result stays in the draw
 * buffer for the later animation steps.
 */
#include "html/controls/tree/ht_virtual_tree_hint.h"

#include "html/controls/tree/ht_virtual_tree.h"
#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/style/element_style.h"
#include "platform/graphics/canvas.h"

#include <QPainter>

namespace {

QString HintMarkup(const QString& HintText)
{
    return QStringLiteral("<div class=\"virtualtreehint\">") + HintText + QStringLiteral("</div>");
}

// A document for one size calculation or paint of a hint: the tree's URL and image
// handlers as they are (empty ones too) and its Styles.
THtDocumentPtr HintDocument(THtVirtualTree* Tree)
{
    auto doc = NewHtDocument();
    doc->OnGetUrl = Tree ? Tree->OnGetUrl() : TGetUrlEvent();
    doc->OnGetImage = Tree ? Tree->OnGetImage() : TGetImageEvent();
    if (Tree)
        doc->Styles->Parse(Tree->Styles().Text(), -1, false);
    return doc;
}

} // namespace

THtVirtualTree* THtVirtualTreeHintWindow::HtTree() const
{
    // Null for a tree of another class or no tree; HintDocument then leaves the handlers empty and
    // adds no styles.
    return dynamic_cast<THtVirtualTree*>(HintData.Tree);
}

TRect THtVirtualTreeHintWindow::CalcHintRect(int32_t MaxWidth, const QString& AHint, TVTHintData* AData)
{
    TRect result = TVirtualTreeHintWindow::CalcHintRect(MaxWidth, AHint, AData);
    if (!AData)
        return result;
    if (AData->HintText.isEmpty())
        return TRect();
    auto* tree = dynamic_cast<THtVirtualTree*>(AData->Tree);
    THtDocumentPtr doc = HintDocument(tree);
    doc->Parse(HintMarkup(AData->HintText));
    doc->CalcSize(1000);
    // A content of 120 x 30 gives (0, 0, 122, 32) when a tree is set, and a width of 120 without
    // one.
    result = Rect(0, 0, doc->ContentWidth, doc->ContentHeight + 2);
    if (AData->Tree)
        result.Right += 2;
    return result;
}

void THtVirtualTreeHintWindow::InternalPaint(int32_t Step, int32_t StepSize)
{
    if (Step == 0 && !FDrawBuffer.isNull()) {
        {
            // The inner block ends this painter before the canvas opens on the same image, as a
            // paint device takes one active painter at a time.
            QPainter painter(&FDrawBuffer);
            painter.setPen(Qt::black);
            painter.setBrush(palette().color(QPalette::ToolTipBase));
            // An outline one pixel wide reaches one pixel past the given size, hence the 1 less
            // each way.
            painter.drawRect(0, 0, FDrawBuffer.width() - 1, FDrawBuffer.height() - 1);
        }
        THtDocumentPtr doc = HintDocument(HtTree());
        doc->Style()->GetBackground()->Color = 0xFFFFFFFFu;
        doc->Parse(HintMarkup(HintData.HintText));
        TCanvas canvas(&FDrawBuffer);
        doc->Draw(&canvas, Rect(0, 0, FDrawBuffer.width(), FDrawBuffer.height()));
    }
    ShowStep(Step, StepSize);
}
