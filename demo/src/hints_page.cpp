// The "Hints" page: tooltips made by the style sheet alone (attribute selectors, the
// :after box and a transition), beside the page's source.
#include "demo/src/main_form.h"

#include "html/controls/panel/ht_panel.h"
#include "platform/widgets/source_editor.h"
#include "platform/system/local_files.h"

#include <QSplitter>
#include <QVBoxLayout>

void TForm1::CreateHintsPage()
{
    HintsSheet = new QWidget;
    const QString html = QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/hints.html")));
    auto* splitter = new QSplitter(Qt::Vertical, HintsSheet);
    HtPanel8 = new THtPanel(nullptr, splitter);
    HtPanel8->SetName(QStringLiteral("HtPanel8"));
    HtPanel8->OnGetImage = [this](THtDocument* Sender, const QString& URL, TElement* Element) {
        return TreeGetImage(Sender, URL, Element);
    };
    HtPanel8->SetHTMLText(html);
    // It shows the page's source; nothing applies an edit of it.
    HintsEditor = new TSourceEditor(TSourceLanguage::slHTML, splitter);
    HintsEditor->setObjectName(QStringLiteral("HintsEditor"));
    HintsEditor->setPlainText(html);
    HintsEditor->setReadOnly(true);
    splitter->addWidget(HtPanel8);
    splitter->addWidget(HintsEditor);
    splitter->setSizes({3000, 2000});
    auto* layout = new QVBoxLayout(HintsSheet);
    layout->addWidget(splitter);
    PageControl1->addTab(HintsSheet, QStringLiteral("Hints"));
}
