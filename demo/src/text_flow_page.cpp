// The "Text flow" page: a full page in a panel with its source below, a large document
// applied and timed, and the sample's links that drive its video.
#include "demo/src/main_form.h"

#include "html/controls/panel/ht_panel.h"
#include "html/controls/video/video_element.h"
#include "html/engine/dom/element.h"
#include "platform/components/application_errors.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

// Nests two splitters: the panel and the DOM tree side by side, and the source editor below them.
// The button row stays outside the splitters and keeps its height.
void TForm1::CreateTextFlowPage()
{
    TextFlowSheet = new QWidget;
    auto* splitter = new QSplitter(Qt::Vertical, TextFlowSheet);
    auto* top = new QSplitter(Qt::Horizontal, splitter);
    HtPanel1 = new THtPanel(nullptr, top);
    HtPanel1->SetName(QStringLiteral("HtPanel1"));
    HtPanel1->SetVerticalScrollBar(hsbAuto);
    HtPanel1->OnGetImage = [this](THtDocument* Sender, const QString& URL, TElement* Element) {
        return TreeGetImage(Sender, URL, Element);
    };
    HtPanel1->OnUrlClick = [this](TElement* E) { HtPanel1UrlClick(E); };
    DOMTree = new QTreeWidget(top);
    DOMTree->setObjectName(QStringLiteral("DOMTree"));
    DOMTree->setHeaderHidden(true);
    top->addWidget(HtPanel1);
    top->addWidget(DOMTree);
    // Four parts for the page, one for the tree.
    top->setSizes({4000, 1000});
    FlowEditor = new QPlainTextEdit(splitter);
    FlowEditor->setObjectName(QStringLiteral("FlowEditor"));
    FlowEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    FlowEditor->setPlainText(QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/text_flow.html"))));
    splitter->addWidget(top);
    splitter->addWidget(FlowEditor);
    // The page above, the editor below, three to one.
    splitter->setSizes({3000, 1000});
    // Read once while the page is built, so Button11Click has the text at hand and its timing
    // includes no resource access.
    CSSDocStorage = QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/large_document.html")));

    // Field is a reference to the form's own pointer member, so each call both creates a button
    // and stores it where the connects below find it.
    const auto button = [this](QPushButton*& Field, const char* Name, const char* Caption) {
        Field = new QPushButton(QString::fromLatin1(Caption), TextFlowSheet);
        Field->setObjectName(QString::fromLatin1(Name));
        Field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    };
    button(Button6, "Button6", "Apply changes");
    button(Button11, "Button11", "Load large document (style reference)");
    button(PrintPreviewBtn, "PrintPreviewBtn", "Print");
    connect(Button6, &QPushButton::clicked, this, [this] { RunGuarded([&] { Button6Click(); }); });
    connect(Button11, &QPushButton::clicked, this, [this] { RunGuarded([&] { Button11Click(); }); });
    // Needs no RunGuarded here, unlike the two above, because PrintPreviewBtnClick guards its own
    // body.
    connect(PrintPreviewBtn, &QPushButton::clicked, this, [this] { PrintPreviewBtnClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button6);
    buttons->addWidget(Button11);
    buttons->addWidget(PrintPreviewBtn);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(TextFlowSheet);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    PageControl1->addTab(TextFlowSheet, QStringLiteral("Text flow"));
}

void TForm1::Button6Click()
{
    HtPanel1->HTML().SetText(FlowEditor->toPlainText());
}

void TForm1::Button11Click()
{
    // Replaces whatever was in the editor, since Button6Click takes its text from there.
    FlowEditor->setPlainText(CSSDocStorage);
    // The clock starts after the editor is filled, so only the five applications count, each
    // including the reading of the editor's text. A total of 1234 shows as 246 on the button, as
    // the integer division drops the remainder.
    const int64_t start = TickCount();
    for (int i = 0; i < 5; ++i)
        Button6Click();
    // The mean time of one application, in whole milliseconds.
    Button11->setText(QString::number((TickCount() - start) / 5));
}

void TForm1::HtPanel1UrlClick(TElement* Sender)
{
    THtDocument* doc = HtPanel1->Doc();
    if (!doc || !Sender)
        return;
    // Any page may be applied here: only a video answers the three links, and a page
    // without the marked section loses no class.
    if (auto* video = dynamic_cast<TVideoElement*>(doc->GetElementbyId(QStringLiteral("shrek")))) {
        // The content of the clicked link selects the action by exact, case-sensitive comparison.
        // Any other content leaves the video as it is.
        const QString link = Sender->Content();
        if (link == u"vstart")
            video->Play();
        else if (link == u"vstop")
            video->Stop();
        else if (link == u"vpause")
            video->Pause();
    }
    // Reached by every click that has a document and a sender, whether or not it drove the video.
    // Only the first matching element loses the class, and with the class already gone a repeated
    // click has nothing left to remove.
    std::vector<TElement*> tools;
    doc->GetElementsbyAttr(QStringLiteral("sectionid"), QStringLiteral("tools"), tools);
    if (!tools.empty())
        tools.front()->RemoveClass(QStringLiteral("leftnavzoom"));
}
