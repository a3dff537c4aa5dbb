// The "Panel Transparency" page: an opaque HTML panel holding a transparent one, which
// holds another; the user drags both transparent panels with the mouse.
#include "demo/src/main_form.h"

#include "demo/src/panel_mouse_hook.h"
#include "html/controls/panel/ht_panel.h"
#include "platform/system/local_files.h"

#include <QVBoxLayout>

namespace {

// File is a bare name inside the resource folder of the pages, such as "transparency.html".
QString PageText(const char* File)
{
    return QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/") + QString::fromLatin1(File)));
}

} // namespace

void TForm1::CreateTransparencyPage()
{
    TransparencySheet = new QWidget;
    HtPanel3 = new THtPanel(nullptr, TransparencySheet);
    HtPanel3->SetName(QStringLiteral("HtPanel3"));
    HtPanel3->SetHTMLText(PageText("transparency.html"));
    auto* layout = new QVBoxLayout(TransparencySheet);
    layout->addWidget(HtPanel3);

    const auto transparent = [this](THtPanel*& Field, const char* Name, THtPanel* Holder, const char* File,
                                    const TRect& Bounds) {
        Field = new THtPanel(nullptr, Holder);
        Field->SetName(QString::fromLatin1(Name));
        Field->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
        Field->SetTransparent(true);
        // A drag moves the panel, not the document inside it.
        Field->TouchScroll = false;
        Field->SetHTMLText(PageText(File));
        // The hook is a child of the panel and is deleted with it, so no pointer is kept. Both
        // panels share the same three handlers, which tell them apart by Sender.
        auto* hook = new TPanelMouseHook(Field);
        hook->OnMouseDown = [this](THtPanel* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
            HtPanel4MouseDown(Sender, Button, Shift, X, Y);
        };
        hook->OnMouseMove = [this](THtPanel* Sender, TShiftState Shift, int32_t X, int32_t Y) {
            HtPanel4MouseMove(Sender, Shift, X, Y);
        };
        hook->OnMouseUp = [this](THtPanel* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
            HtPanel4MouseUp(Sender, Button, Shift, X, Y);
        };
    };
    // The order matters: the first call sets HtPanel4, which the second passes as holder. The
    // rectangles give edges, not sizes, so the outer panel is 360 by 260 and the inner one 260 by
    // 120, each placed relative to its holder.
    transparent(HtPanel4, "HtPanel4", HtPanel3, "transparency_outer.html", Rect(40, 130, 400, 390));
    transparent(HtPanel5, "HtPanel5", HtPanel4, "transparency_inner.html", Rect(40, 100, 300, 220));
    // If the preview page is not among the tabs, indexOf gives -1 and insertTab appends the page
    // at the end.
    PageControl1->insertTab(PageControl1->indexOf(PrintPreviewSheet), TransparencySheet, QStringLiteral("Panel Transparency"));
}

// Any mouse button starts a drag. The cursor and the panel's position are kept as fixed starting
// points, and a non-null DragControl marks the drag as running.
void TForm1::HtPanel4MouseDown(THtPanel* Sender, TMouseButton, TShiftState, int32_t X, int32_t Y)
{
    const QPoint screen = Sender->Viewport()->mapToGlobal(QPoint(X, Y));
    DragStart = {screen.x(), screen.y()};
    Start = {Sender->Left(), Sender->Top()};
    DragControl = Sender;
}

void TForm1::HtPanel4MouseMove(THtPanel* Sender, TShiftState, int32_t X, int32_t Y)
{
    auto* panel = dynamic_cast<THtPanel*>(DragControl);
    if (!panel)
        return;
    // Screen positions: the panel moves under the cursor, its client coordinates with it.
    const QPoint screen = Sender->Viewport()->mapToGlobal(QPoint(X, Y));
    // Counted from the start of the drag, so no error adds up over many moves. A panel at (40,
    // 130), pressed at screen (500, 300) and dragged to (520, 290), lands at (60, 120).
    const int32_t left = Start.X + screen.x() - DragStart.X;
    const int32_t top = Start.Y + screen.y() - DragStart.Y;
    if (left == panel->Left() && top == panel->Top())
        return;
    panel->SetBounds(left, top, panel->Width(), panel->Height());
    panel->Repaint();
    // What lies beneath the moved panel changed for the panels it holds and for its holder.
    for (THtPanel* inner : panel->findChildren<THtPanel*>()) {
        if (inner->Doc())
            inner->Doc()->NeedRepaint = true;
        inner->Invalidate();
    }
    auto* parent = dynamic_cast<THtPanel*>(panel->Parent());
    if (parent)
        parent->Invalidate();
    // When HtPanel5 is dragged, its holder HtPanel4 is transparent too, so the opaque HtPanel3
    // beneath must be painted again. When HtPanel4 is dragged, HtPanel3 is the holder and was
    // invalidated above.
    if (parent != HtPanel3)
        HtPanel3->Repaint();
}

void TForm1::HtPanel4MouseUp(THtPanel*, TMouseButton, TShiftState, int32_t, int32_t)
{
    // Ends the drag: later moves find no panel in HtPanel4MouseMove and return until the next
    // press.
    DragControl = nullptr;
}
