// The main window's construction, its start (FormCreate) and its closing (FormClose).
#include "demo/src/main_form.h"

#include "Libs/services/xml/xml_node.h"
#include "demo/src/form_images.h"
#include "demo/src/lay_box.h"
#include "html/controls/lists/ht_list_box.h"
#include "html/controls/lists/ht_radio_button.h"
#include "html/controls/panel/ht_panel.h"
#include "html/controls/tabs/ht_smart_tabs.h"
#include "platform/widgets/source_editor.h"
#include "html/engine/document/animation_thread.h"
#include "platform/system/clock.h"
#include "platform/system/local_files.h"
#include "platform/printing/printer.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString FormName = QStringLiteral("Form1");

QPushButton* NewButton(const QString& Caption, QWidget* Parent)
{
    auto* button = new QPushButton(Caption, Parent);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

TForm1::TForm1(const QString& AProgramFolder)
    : fFormControl(this, nullptr, false), fProgramFolder(AProgramFolder.isEmpty() ? ProgramDirectory() : AProgramFolder)
{
    fFormControl.SetName(FormName);
    fFormControl.SetClassName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("HTML components: demonstration"));
    resize(1000, 700);
    ImgCache.SetCaseSensitive(true);
    ImgCache.SetSorted(true);
    TickCount = [] { return SteadyMilliseconds(); };
    ChoosePrintDialog = [](QWidget* Parent) -> std::unique_ptr<TPrintDialog> {
        return std::make_unique<TQtPrintDialog>(Printer(), Parent);
    };

    CreateImages();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    setCentralWidget(PageControl1);
    CreateLabelsPage();
    CreateListBoxPages();
    CreateLayoutPage();
    CreateEditorPages();
    CreateTextFlowPage();
    CreateCategoriesPage();
    CreateTabsPage();
    CreateCheckBoxesPage();
    CreateVirtualTreePage();
    CreateStandardTabsPage();
    CreateMetroPage();
    CreateDockPage();
    CreateHScrollPage();
    CreatePrintPreviewPage();
    // The first three of these go before the print preview's tab, the others after it.
    CreateTransparencyPage();
    CreateSideBarPage();
    CreateAnimationPage();
    CreateSvgPage();
    CreateScriptsPage();
    CreateHintsPage();
    PageControl1->setCurrentWidget(TextFlowSheet);
    FormCreate();
}

TForm1::~TForm1()
{
    // The layout document goes before the box it paints into.
    if (LayBox)
        LayBox->Doc = nullptr;
    LayDoc.reset();
    // The pages' documents go first: their background requests end with them, so no
    // loader thread is inside the resolver when it is taken away.
    delete PageControl1;
    PageControl1 = nullptr;
    PrintDoc.reset();
    if (fResolverInstalled)
        HtGlobal().OnGetUrl = nullptr;
}

void TForm1::CreateImages()
{
    const auto list = [this](TImageList*& Field, const char* Name, int32_t W, int32_t H, const char* File) {
        Field = new TImageList(&fFormControl, W, H);
        Field->SetName(QString::fromLatin1(Name));
        LoadImageStrip(*Field, QStringLiteral(":/demo/images/") + QString::fromLatin1(File));
        fFormImages.AddImageList(FormName, *Field);
    };
    list(ImageList1, "ImageList1", 16, 16, "imagelist1.png");
    list(ImageList2, "ImageList2", 24, 24, "imagelist2.png");
    list(cinema, "cinema", 48, 64, "cinema.png");
    list(metro, "metro", 48, 48, "metro.png");

    const auto picture = [this](TImage*& Field, const char* Name, const char* File) {
        Field = new TImage(&fFormControl, ResourceBytes(QStringLiteral(":/demo/images/") + QString::fromLatin1(File)));
        Field->SetName(QString::fromLatin1(Name));
        fFormImages.AddPicture(FormName, *Field);
    };
    picture(Image1, "Image1", "image1.gif");
    picture(Image2, "Image2", "image2.png");
    picture(AniImage, "AniImage", "aniimage.gif");
}

void TForm1::CreatePrintPreviewPage()
{
    PrintPreviewSheet = new QWidget;
    ComboBox1 = new QComboBox(PrintPreviewSheet);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const char* zoom : {"10", "25", "50", "75", "100", "150", "200", "300", "400"})
        ComboBox1->addItem(QString::fromLatin1(zoom));
    ComboBox1->setCurrentText(QStringLiteral("50"));
    OrientationCombo = new QComboBox(PrintPreviewSheet);
    OrientationCombo->setObjectName(QStringLiteral("OrientationCombo"));
    OrientationCombo->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    SpeedButton1 = NewButton(QStringLiteral("Print"), PrintPreviewSheet);
    PreviewPanel = new THtPanel(nullptr, PrintPreviewSheet);
    PreviewPanel->SetName(QStringLiteral("PreviewPanel"));
    PreviewPanel->SetVerticalScrollBar(hsbAuto);
    PreviewPanel->SetHorizontalScrollBar(hsbAuto);
    PreviewPanel->SetStylesText(QStringLiteral("body { background-color: #5b6573; text-align: center; } "
                                               ".page { display: inline-block; background-color: white; "
                                               "box-shadow: 3px 3px 8px #222; } "
                                               ".pagenum { display: none; }"));
    PreviewPanel->OnGetURL = [this](THtDocument* Sender, const QString& URL, TElement* Element) {
        return PreviewPanelGetURL(Sender, URL, Element);
    };
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(OrientationCombo, &QComboBox::activated, this, [this] { PrintPreviewBtnClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Zoom, %:"), PrintPreviewSheet));
    bar->addWidget(ComboBox1);
    bar->addWidget(OrientationCombo);
    bar->addWidget(SpeedButton1);
    bar->addStretch();
    auto* layout = new QVBoxLayout(PrintPreviewSheet);
    layout->addLayout(bar);
    layout->addWidget(PreviewPanel, 1);
    const int index = PageControl1->addTab(PrintPreviewSheet, QStringLiteral("Print Preview"));
    PageControl1->setTabVisible(index, false);
}

void TForm1::FormCreate()
{
    // 1. Every document without a handler of its own asks the window. The cache and its
    // lock exist already, and so does the registry of pictures the resolver reads.
    HtGlobal().OnGetUrl = [this](THtDocument* Sender, const QString& URL, TElement* Element) {
        return TreeGetUrl(Sender, URL, Element);
    };
    fResolverInstalled = true;
    // 2. ImgCache was made with the window, empty and owning its entries.
    // 3. Link clicks of the list box's items.
    ListBox1->OnUrlClick = [this](TElement* E) { RefClick(E); };
    // 4. The label below its editor, showing the editor's text.
    CreateLabel();
    // 5. The eight sample items, in the list box and the popup menu.
    const QString items = QString::fromUtf8(ResourceBytes(QStringLiteral(":/demo/pages/list_items.txt")));
    for (const QString& item : items.split(u'\n', Qt::SkipEmptyParts))
        ListAdd(item);
    // 6. The category buttons.
    FillCategoryButtons();
    // 7. The text-flow page shows the editor's sample.
    Button6Click();
    // 8. The tab editors show the strip's style sheet and the active tab's text.
    TabStyleEditor->setPlainText(Tabs->Styles().Text());
    TabsTabChange();
    // 9. The radio button's picture comes from an image list through the resolver.
    HtRadioButton2->SetOnGetURL([this](THtDocument* Sender, const QString& URL, TElement* Element) {
        return GetImage(Sender, URL, Element);
    });
    // 10. The film rows.
    TreeData = TXMLNode::CreateDoc(TreeList);
    ReloadTree();
    // 11. The standard tab set's editor shows the first tab.
    HtTabSet1Change(0);
    // 12. The dock panel's HTML once more with a blank appended: the panel builds its
    // document again.
    HtPanel2->SetHTMLText(HtPanel2->HTMLText() + u' ');
    // 13. The tiles.
    FillMetroItems();
}

void TForm1::closeEvent(QCloseEvent* Event)
{
    FormClose();
    QMainWindow::closeEvent(Event);
}

void TForm1::FormClose()
{
    ++FormCloseCount;
    if (!AnimationThreadStarted())
        return;
    TAnimationThread& thread = AnimationThread();
    thread.Disabled = true;
    // Unregistering waits for a step of that document in progress: once this returns,
    // the thread touches none of the window's documents.
    for (THtPanel* panel : findChildren<THtPanel*>())
        if (panel->Doc())
            thread.UnregisterDoc(panel->Doc());
    if (PrintDoc)
        thread.UnregisterDoc(PrintDoc.get());
}
