// The print preview: the text-flow page laid out into printed pages, shown as pictures
// on the hidden "Print Preview" page, and printed from there.
#include "demo/src/main_form.h"

#include "html/controls/panel/ht_panel.h"
#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"
#include "platform/components/application_errors.h"
#include "platform/printing/printer.h"

#include <QComboBox>
#include <QTabWidget>
#include <algorithm>

namespace {

const THtPages* PagesOf(const THtDocument* Doc)
{
    return Doc && Doc->Surface ? Doc->Surface->Pages.get() : nullptr;
}

} // namespace

void TForm1::PrintPreviewBtnClick()
{
    RunGuarded([this] {
        PreviewPanel->HTML().SetText(QString());
        PrintDoc.reset();
        PrintDoc = std::make_unique<THtDocument>();
        PrintDoc->OnGetParam = HtPanel1->OnGetParam();
        PrintDoc->OnGetImage = HtPanel1->OnGetImage;
        PrintDoc->Parse(HtPanel1->Doc()->GetInnerHTML());
        const bool landscape = OrientationCombo->currentIndex() > 0;
        PrintDoc->GeneratePagesforPrint(landscape ? 297 : 210, landscape ? 210 : 297);
        GeneratePrintPreview();
        PageControl1->setTabVisible(PageControl1->indexOf(PrintPreviewSheet), true);
        PageControl1->setCurrentWidget(PrintPreviewSheet);
    });
}

void TForm1::GeneratePrintPreview()
{
    if (!PrintDoc)
        return;
    // The box holds numbers only; a zoom is kept within what it offers.
    const int32_t zoom = std::clamp(ComboBox1->currentText().toInt(), 10, 400);
    PreviewPanel->HTML().SetText(PreviewPanel->Doc()->GeneratePrintPreviewTemplate(PrintDoc.get(), zoom, 1, 1));
    PreviewPanel->UpdateScrollBars();
}

QString TForm1::PreviewPanelGetURL(THtDocument*, const QString& URL, TElement*)
{
    // The preview names its pages "0", "1", ...; anything else names no page.
    const THtPages* pages = PagesOf(PrintDoc.get());
    bool number = false;
    const int32_t index = URL.toInt(&number, 10);
    if (!pages || !number || URL.trimmed() != URL || index < 0 || index >= pages->Count())
        return {};
    return pages->Items(index)->AsMetaFileString();
}

void TForm1::SpeedButton1Click()
{
    RunGuarded([this] {
        const THtPages* pages = PagesOf(PrintDoc.get());
        if (!pages || !ChoosePrintDialog)
            return;
        const std::unique_ptr<TPrintDialog> dialog = ChoosePrintDialog(this);
        if (!dialog)
            return;
        PrintDoc->Surface->Pages->Print(dialog.get(), PrintTarget ? *PrintTarget : Printer());
    });
}
