// The "Animation" page: an animated picture that moves only while its page is shown.
#include "demo/src/main_form.h"

#include "html/controls/panel/ht_panel.h"
#include "platform/system/local_files.h"

#include <QTabWidget>
#include <QVBoxLayout>

void TForm1::CreateAnimationPage()
{
    AnimationSheet = new QWidget;
    HtPanel6 = new THtPanel(nullptr, AnimationSheet);
    HtPanel6->SetName(QStringLiteral("HtPanel6"));
    HtPanel6->OnGetImage = [this](THtDocument* Sender, const QString& URL, TElement* Element) {
        return TreeGetImage(Sender, URL, Element);
    };
    HtPanel6->SetHTMLText(QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/animation.html"))));
    // Hidden until its page is the active one.
    HtPanel6->hide();
    auto* layout = new QVBoxLayout(AnimationSheet);
    layout->addWidget(HtPanel6);
    PageControl1->insertTab(PageControl1->indexOf(PrintPreviewSheet), AnimationSheet, QStringLiteral("Animation"));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
}

void TForm1::PageControl1Change()
{
    if (PageControl1->currentWidget() == AnimationSheet)
        HtPanel6->show();
    else
        HtPanel6->hide();
}
