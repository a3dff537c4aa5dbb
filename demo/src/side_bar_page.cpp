// The "Side Bar" page: a menu of four items with pictures from an image list; the
// clicked item is marked checked and the style sheet shows it.
#include "demo/src/main_form.h"

#include "html/controls/panel/ht_panel.h"
#include "html/engine/dom/element.h"
#include "html/engine/style/element_style.h"
#include "platform/components/application_errors.h"
#include "platform/system/local_files.h"
#include "platform/widgets/source_editor.h"

#include <QHBoxLayout>

void TForm1::CreateSideBarPage()
{
    SideBarSheet = new QWidget;
    const QString html = QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/side_bar.html")));
    SideBarPanel = new THtPanel(nullptr, SideBarSheet);
    SideBarPanel->SetName(QStringLiteral("SideBarPanel"));
    SideBarPanel->SetImages(metro);
    SideBarPanel->OnGetImage = [this](THtDocument* Sender, const QString& URL, TElement* Element) {
        return TreeGetImage(Sender, URL, Element);
    };
    SideBarPanel->OnUrlClick = [this](TElement* E) { RunGuarded([&] { SideBarPanelUrlClick(E); }); };
    SideBarPanel->SetHTMLText(html);
    SideBarPanel->setFixedWidth(240);
    // It shows the page's source; nothing applies an edit of it.
    SideBarEditor = new TSourceEditor(TSourceLanguage::slHTML, SideBarSheet);
    SideBarEditor->setObjectName(QStringLiteral("SideBarEditor"));
    SideBarEditor->setPlainText(html);
    SideBarEditor->setReadOnly(true);
    auto* layout = new QHBoxLayout(SideBarSheet);
    layout->addWidget(SideBarPanel);
    layout->addWidget(SideBarEditor, 1);
    PageControl1->insertTab(PageControl1->indexOf(PrintPreviewSheet), SideBarSheet, QStringLiteral("Side Bar"));
}

void TForm1::SideBarPanelUrlClick(TElement* Sender)
{
    if (!Sender)
        return;
    if (TElement* parent = Sender->Parent())
        for (int32_t i = 0; i < parent->Count(); ++i)
            parent->Element(i)->Style()->ApplyPseudoClass(pcChecked, false);
    Sender->Style()->ApplyPseudoClass(pcChecked, true);
    if (THtDocument* doc = SideBarPanel->Doc()) {
        doc->SetChanged(true);
        doc->NeedRecalc = true;
    }
    SideBarPanel->Invalidate();
}
