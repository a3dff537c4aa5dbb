// The "SVG" page: an inline SVG map whose regions change colour under the mouse, with a
// small panel beside it that names the map.
#include "demo/src/main_form.h"

#include "html/controls/panel/ht_panel.h"
#include "platform/system/local_files.h"

#include <QVBoxLayout>

void TForm1::CreateSvgPage()
{
    SvgSheet = new QWidget;
    SVGPanel = new THtPanel(nullptr, SvgSheet);
    SVGPanel->SetName(QStringLiteral("SVGPanel"));
    SVGPanel->SetHTMLText(QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/svg_map.html"))));
    HtPanel7 = new THtPanel(nullptr, SVGPanel);
    HtPanel7->SetName(QStringLiteral("HtPanel7"));
    // Below the map, which is 400 pixels high inside a 16 pixel margin.
    HtPanel7->SetBounds(16, 440, 260, 56);
    HtPanel7->SetHTMLText(QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/svg_legend.html"))));
    auto* layout = new QVBoxLayout(SvgSheet);
    layout->addWidget(SVGPanel);
    PageControl1->addTab(SvgSheet, QStringLiteral("SVG"));
}
