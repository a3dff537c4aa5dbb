// The "H-Scroll" page: a strip of tiles that slides left and right under the mouse
// wheel and two arrow links, with the page's source beside it.
#include "demo/src/main_form.h"

#include "demo/src/inline_style.h"
#include "demo/src/widget_events.h"
#include "html/controls/panel/ht_panel.h"
#include "html/engine/dom/element.h"
#include "platform/components/application_errors.h"
#include "platform/widgets/source_editor.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The strip's container and where it ends: its CSS left in pixels, and the left at which
// its right edge meets the right edge of the box around it. Null without a container.
struct TStrip
{
    TElement* Container = nullptr;
    int32_t Left = 0;
    int32_t End = 0;
};

TStrip FindStrip(THtDocument* Doc)
{
    TElement* container = Doc ? Doc->GetElementbyId(QStringLiteral("container")) : nullptr;
    if (!container || !container->Parent() || !container->Style())
        return {};
    return {container, container->Style()->Left().MeasureToPixels(),
            container->Parent()->InnerWidth - container->CalcWidth};
}

void SetStripLeft(TElement* Container, int32_t Left)
{
    SetInlineStyle(Container, QStringLiteral("left: %1px").arg(Left));
}

} // namespace

void TForm1::CreateHScrollPage()
{
    HScrollSheet = new QWidget;
    HScrollPanel = new THtPanel(nullptr, HScrollSheet);
    HScrollPanel->SetName(QStringLiteral("HScrollPanel"));
    HScrollPanel->SetImages(metro);
    HScrollPanel->OnGetImage = [this](THtDocument* Sender, const QString& URL, TElement* Element) {
        return TreeGetImage(Sender, URL, Element);
    };
    const QString html = QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/hscroll.html")));
    HScrollPanel->SetHTMLText(html);
    HScrollPanel->OnMouseWheel = [this](THtPanel*, TShiftState, int32_t WheelDelta, TPoint, bool&) {
        HScrollPanelMouseWheel(WheelDelta);
    };
    HScrollPanel->OnUrlClick = [this](TElement* E) { HScrollPanelUrlClick(E); };
    new TWidgetEventHook(HScrollPanel, QEvent::Enter, [this](QEvent*) { RunGuarded([&] { HScrollPanelMouseEnter(); }); });

    HScrollHtmlEditor = new TSourceEditor(TSourceLanguage::slHTML, HScrollSheet);
    HScrollHtmlEditor->setObjectName(QStringLiteral("HScrollHtmlEditor"));
    HScrollHtmlEditor->setPlainText(html);
    HScrollCodeEditor = new TSourceEditor(TSourceLanguage::slHTML, HScrollSheet);
    HScrollCodeEditor->setObjectName(QStringLiteral("HScrollCodeEditor"));
    HScrollCodeEditor->setPlainText(QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/hscroll_handler.txt"))));
    // The editors' changes go where the label editor's go: they retitle the label.
    for (TSourceEditor* editor : {HScrollHtmlEditor, HScrollCodeEditor})
        connect(editor, &QPlainTextEdit::textChanged, this, [this] { RunGuarded([&] { LabelEditorChange(); }); });

    auto* editors = new QHBoxLayout;
    editors->addWidget(HScrollHtmlEditor);
    editors->addWidget(HScrollCodeEditor);
    auto* layout = new QVBoxLayout(HScrollSheet);
    layout->addWidget(HScrollPanel, 1);
    layout->addLayout(editors, 1);
    PageControl1->addTab(HScrollSheet, QStringLiteral("H-Scroll"));
}

void TForm1::HScrollPanelMouseEnter()
{
    // The wheel reaches the panel that has the focus.
    HScrollPanel->setFocus(Qt::MouseFocusReason);
}

void TForm1::HScrollPanelMouseWheel(int32_t WheelDelta)
{
    // Any page may be in the panel: without a strip nothing moves.
    const TStrip strip = FindStrip(HScrollPanel->Doc());
    if (!strip.Container)
        return;
    // One step past either end is taken before the strip stops.
    if (WheelDelta < 1 ? strip.Left <= strip.End : strip.Left > 0)
        return;
    SetStripLeft(strip.Container, strip.Left + WheelDelta / 10);
    HScrollPanel->Doc()->RecalcStyles();
    HScrollPanel->Invalidate();
}

void TForm1::HScrollPanelUrlClick(TElement* Sender)
{
    const TStrip strip = FindStrip(HScrollPanel->Doc());
    if (!strip.Container || !Sender)
        return;
    const QString id = Sender->Id();
    if (id == u"left" && strip.Left <= 0)
        SetStripLeft(strip.Container, strip.Left + 110);
    else if (id == u"right" && strip.Left > strip.End)
        SetStripLeft(strip.Container, strip.Left - 110);
    HScrollPanel->Doc()->RecalcStyles();
    HScrollPanel->Invalidate();
}
