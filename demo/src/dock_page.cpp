// The "MacOS Dock" page: a row of icons that grow as the mouse comes near, and the page's
// own source on a second inner page.
#include "demo/src/main_form.h"

#include "demo/src/inline_style.h"
#include "demo/src/widget_events.h"
#include "html/controls/panel/ht_panel.h"
#include "html/engine/dom/element.h"
#include "platform/components/application_errors.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Parent owns the editor through Qt's object tree. Without wrapping, long source lines scroll
// sideways and keep their shape.
QPlainTextEdit* NewSourceView(const QString& Name, const QString& Text, QWidget* Parent)
{
    auto* editor = new QPlainTextEdit(Text, Parent);
    editor->setObjectName(Name);
    editor->setReadOnly(true);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    return editor;
}

} // namespace

// The sheet and the panel start without a parent; the addTab calls hand them to their tab widgets,
// which then own them.
void TForm1::CreateDockPage()
{
    DockSheet = new QWidget;
    DockPages = new QTabWidget(DockSheet);
    DockPages->setObjectName(QStringLiteral("DockPages"));
    HtPanel2 = new THtPanel(nullptr);
    HtPanel2->SetName(QStringLiteral("HtPanel2"));
    // Set before the text is loaded, so that an image asked for during loading already finds its
    // handler.
    HtPanel2->OnGetImage = [this](THtDocument* Sender, const QString& URL, TElement* Element) {
        return TreeGetImage(Sender, URL, Element);
    };
    const QString html = QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/dock.html")));
    HtPanel2->SetHTMLText(html);
    new TWidgetEventHook(HtPanel2->Viewport(), QEvent::MouseMove, [this](QEvent* E) {
        const QPoint P = static_cast<QMouseEvent*>(E)->position().toPoint();
        RunGuarded([&] { HtPanel2MouseMove(P.x(), P.y()); });
    });
    DockPages->addTab(HtPanel2, QStringLiteral("HtPanel"));

    auto* code = new QWidget;
    DockHtmlEditor = NewSourceView(QStringLiteral("DockHtmlEditor"), html, code);
    DockCodeEditor = NewSourceView(QStringLiteral("DockCodeEditor"),
                                   QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/dock_handler.txt"))),
                                   code);
    auto* editors = new QHBoxLayout(code);
    editors->addWidget(DockHtmlEditor);
    editors->addWidget(DockCodeEditor);
    DockPages->addTab(code, QStringLiteral("Code"));

    auto* layout = new QVBoxLayout(DockSheet);
    layout->addWidget(DockPages);
    PageControl1->addTab(DockSheet, QStringLiteral("MacOS Dock"));
}

void TForm1::HtPanel2MouseMove(int32_t X, int32_t Y)
{
    // A repeated position skips the style pass and the repaint.
    if (X == LastP.X && Y == LastP.Y)
        return;
    LastP = {X, Y};
    // Any page may be in the panel: without a dock nothing grows.
    THtDocument* doc = HtPanel2->Doc();
    TElement* dock = doc ? doc->GetElementbyId(QStringLiteral("dock")) : nullptr;
    if (!dock)
        return;
    for (int32_t i = 0; i < dock->Count(); ++i) {
        TElement* icon = dock->Element(i);
        if (icon->Tag() != u"a")
            continue;
        // The rectangle is shifted by the icon's real position so that its centre can be compared
        // with the mouse position.
        TRect R = icon->Rects(0);
        R.Offset(icon->RealLeft(), icon->RealTop());
        // Dividing by 2.0 keeps half pixels in the centre. A distance of 50 leads to a zoom of
        // 1.75; one of 300 gives 0.5, which max raises to 1.
        const double d = std::hypot(X - (R.Left + R.Right) / 2.0, Y - (R.Top + R.Bottom) / 2.0);
        // 2 at the icon's centre, 1 from 200 pixels away.
        SetInlineStyle(icon, QStringLiteral("zoom: ") + QString::number(std::max(1.0, 1 + (200 - d) / 200), 'f', 4));
    }
    // SetInlineStyle only marks an icon's style as out of date, so one pass after the loop serves
    // all icons. NeedRecalc then asks for a new layout, since zoom changes their sizes.
    doc->RecalcStyles();
    doc->NeedRecalc = true;
    HtPanel2->Invalidate();
}
