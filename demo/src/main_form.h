#pragma once

#include "demo/src/form_images.h"
#include "html/engine/document/document.h"
#include "html/markup/strings/fast_string_list.h"
#include "platform/controls/panel.h"
#include "platform/controls/win_control.h"
#include "platform/runtime/geometry.h"

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QCheckBox;
class QComboBox;
class QMenu;
class QSlider;
class QTreeWidget;
class TEdit;
class TLayBox;
class TElement;
class THtLabel;
class THtListBox;
class THtCategoryButtons;
class THtCheckBox;
class THtVirtualTree;
class QLineEdit;
struct TVirtualNode;
class THtMetroPanel;
class THtRadioButton;
class THtSmartTabs;
class THtStatusBar;
class THtTabSet;
class TSourceEditor;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class THtPanel;
class TCanvas;
class TPrintDialog;
class TPrintTarget;
class TXMLNode;

// Chooses what a print job prints: the print dialog with its page range in the program, a
// scripted one in tests. Null cancels the job.
using TPrintDialogChooser = std::function<std::unique_ptr<TPrintDialog>(QWidget* Parent)>;

// The main window of the demonstration program: a page control with one page per feature
// of the library, the program's pictures and image lists, the URL resolver that serves
// them (and files beside the program) to every document, and the print preview.
//
// The resolver's answers are cached under a lock, since the image loader thread asks for
// images too. It never touches a widget: "/form/" addresses are read from a registry of
// the pictures and lists, filled here on the window thread before the resolver is
// installed.
class TForm1 : public QMainWindow
{
public:
    // Builds the window's components and runs FormCreate. The resolver reads "/file/"
    // addresses inside AProgramFolder (the program's own folder when empty).
    explicit TForm1(const QString& AProgramFolder = {});
    ~TForm1() override;

    // The control that stands for the window: pages' hosted controls belong to it.
    TWinControl& FormControl() { return fFormControl; }

    // --- Creation and closing ---
    void FormCreate();
    // Stops the animation thread's steps and waits for a step of any of the window's
    // documents in progress, so that nothing moves a document whose window is going.
    void FormClose();

    // --- The URL resolver ---
    QString TreeGetUrl(THtDocument* Sender, const QString& URL, TElement* Element);
    QString GetImage(THtDocument* Sender, const QString& URL, TElement* Element);
    QByteArray TreeGetImage(THtDocument* Sender, const QString& URL, TElement* Element);

    // --- Labels page ---
    void LabelEditorChange();
    void TrackBar1Change();
    void SpeedBtnClick();
    void Button4Click();
    void Button8Click();
    void AdaptiveZoomBoxClick();
    // Shows "Link clicked " and the clicked element's content text (a link's address)
    // through the dialog service.
    void RefClick(TElement* Sender);
    // The tick counter the paint timing reads; tests step it by hand.
    std::function<int64_t()> TickCount;

    // --- ListBox and Menu pages ---
    void ListAdd(const QString& Html);
    void AddHtmlMenuItem(const QString& Html);
    // The laid-out size of a menu item's document at the proposed width.
    void MenuMeasureItem(THtDocument* Doc, int32_t& Width, int32_t& Height);
    void MenuDrawItem(THtDocument* Doc, TCanvas* Canvas, const TRect& Rect, bool Selected);
    void Button1Click();
    void Button2Click();

    // --- Categories page ---
    void FillCategoryButtons();
    void Button7Click();

    // --- Tabs page ---
    void TabsTabChange();
    void TabApplyClick();

    // --- Check box page ---
    void HtCheckBox1Click(THtCheckBox* Sender);
    void HtRadioButton1Click(THtRadioButton* Sender);

    // --- Virtual tree page ---
    void ReloadTree();
    QString TreeGetText(TVirtualNode* Node, int32_t Column) const;
    QString TreeGetHint(TVirtualNode* Node, int32_t Column) const;
    // A click or double click: the focused row's cells go to the editors.
    void TreeDblClick();
    void Button9Click();
    void TreeAfterColumnWidthTracking();
    // The rows' parent: the "data" element of TreeData.
    TXMLNode* TreeRows() const;

    // --- Standard tabs page ---
    void HtTabSet1Change(int32_t NewTab);
    void Button12Click();
    void HtStatusBar1UrlClick(TElement* Sender);

    // --- Metro UI page ---
    void FillMetroItems();

    // --- Layout page (hidden) ---
    void Button3Click();

    // --- Text flow page ---
    void Button6Click();
    void Button11Click();
    void HtPanel1UrlClick(TElement* Sender);

    // --- MacOS dock page ---
    void HtPanel2MouseMove(int32_t X, int32_t Y);

    // --- H-Scroll page ---
    void HScrollPanelMouseEnter();
    void HScrollPanelMouseWheel(int32_t WheelDelta);
    void HScrollPanelUrlClick(TElement* Sender);

    // --- Print preview ---
    void PrintPreviewBtnClick();
    void GeneratePrintPreview();
    void ComboBox1Change() { GeneratePrintPreview(); }
    QString PreviewPanelGetURL(THtDocument* Sender, const QString& URL, TElement* Element);
    void SpeedButton1Click();
    // The dialog before printing (Qt's print dialog by default) and where pages go (the
    // application's printer when null).
    TPrintDialogChooser ChoosePrintDialog;
    TPrintTarget* PrintTarget = nullptr;

    // --- Panel transparency page: drags of HtPanel4 and HtPanel5 ---
    void HtPanel4MouseDown(THtPanel* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    void HtPanel4MouseMove(THtPanel* Sender, TShiftState Shift, int32_t X, int32_t Y);
    void HtPanel4MouseUp(THtPanel* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);

    // --- Side bar page ---
    void SideBarPanelUrlClick(TElement* Sender);

    // --- Animation page: HtPanel6 shows only while its page is active ---
    void PageControl1Change();

    // --- Scripts page ---
    void Button13Click();
    void TrackBar2Change();

    // --- Components ---
    QTabWidget* PageControl1 = nullptr;
    QWidget* TextFlowSheet = nullptr;
    THtPanel* HtPanel1 = nullptr;
    QPlainTextEdit* FlowEditor = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button11 = nullptr;
    QPushButton* PrintPreviewBtn = nullptr;
    // Nothing fills the element tree: it stays empty.
    QTreeWidget* DOMTree = nullptr;
    // The large document "Load large document" applies.
    QString CSSDocStorage;
    QWidget* PrintPreviewSheet = nullptr;
    THtPanel* PreviewPanel = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* OrientationCombo = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QWidget* LabelsSheet = nullptr;
    THtLabel* L = nullptr;
    TSourceEditor* LabelEditor = nullptr;
    QSlider* TrackBar1 = nullptr;
    QPushButton* SpeedBtn = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button8 = nullptr;
    QCheckBox* AdaptiveZoomBox = nullptr;
    QWidget* ListBoxSheet = nullptr;
    THtListBox* ListBox1 = nullptr;
    TSourceEditor* ListBoxEditor = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QWidget* MenuSheet = nullptr;
    QMenu* PopupMenu1 = nullptr;
    // The documents of the HTML menu items, in menu order; they live with the window.
    std::vector<std::unique_ptr<THtDocument>> MenuDocs;
    QWidget* LayoutSheet = nullptr;
    TSourceEditor* LayEditor = nullptr;
    QPushButton* Button3 = nullptr;
    TLayBox* LayBox = nullptr;
    // The six edit boxes on LayBox that the layout's table places.
    std::vector<TEdit*> LayBoxEdits;
    QWidget* EditorSheet = nullptr;
    QWidget* ButtonsSheet = nullptr;
    QWidget* CategoriesSheet = nullptr;
    THtCategoryButtons* Tree2 = nullptr;
    TSourceEditor* CatEditor = nullptr;
    QPushButton* Button7 = nullptr;
    QWidget* TabsSheet = nullptr;
    THtSmartTabs* Tabs = nullptr;
    TSourceEditor* TabStyleEditor = nullptr;
    TSourceEditor* TabsEditor = nullptr;
    QPushButton* TabApply = nullptr;
    QWidget* CheckBoxesSheet = nullptr;
    THtCheckBox* HtCheckBox1 = nullptr;
    THtCheckBox* HtCheckBox2 = nullptr;
    THtCheckBox* HtCheckBox3 = nullptr;
    THtRadioButton* HtRadioButton1 = nullptr;
    THtRadioButton* HtRadioButton2 = nullptr;
    THtRadioButton* HtRadioButton3 = nullptr;
    TSourceEditor* CREditor = nullptr;
    TSourceEditor* CRStyleEditor = nullptr;
    QWidget* VirtualTreeSheet = nullptr;
    THtVirtualTree* Tree = nullptr;
    QLineEdit* vNameEdit = nullptr;
    QLineEdit* vProgressEdit = nullptr;
    QLineEdit* vDescEdit = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* SaveTreeButton = nullptr;
    // The film rows' XML, parsed into TreeData at start.
    QString TreeList;
    QWidget* StandardTabsSheet = nullptr;
    THtTabSet* HtTabSet1 = nullptr;
    TSourceEditor* STabsEditor = nullptr;
    QPushButton* Button12 = nullptr;
    THtStatusBar* HtStatusBar1 = nullptr;
    QWidget* MetroSheet = nullptr;
    THtMetroPanel* HtMetroPanel = nullptr;
    QWidget* DockSheet = nullptr;
    // The dock page's own pages: "HtPanel" and "Code".
    QTabWidget* DockPages = nullptr;
    THtPanel* HtPanel2 = nullptr;
    QPlainTextEdit* DockHtmlEditor = nullptr;
    QPlainTextEdit* DockCodeEditor = nullptr;
    QWidget* HScrollSheet = nullptr;
    THtPanel* HScrollPanel = nullptr;
    TSourceEditor* HScrollHtmlEditor = nullptr;
    TSourceEditor* HScrollCodeEditor = nullptr;
    TImageList* ImageList1 = nullptr;
    TImageList* ImageList2 = nullptr;
    TImageList* cinema = nullptr;
    TImageList* metro = nullptr;
    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TImage* AniImage = nullptr;
    QWidget* TransparencySheet = nullptr;
    THtPanel* HtPanel3 = nullptr;
    THtPanel* HtPanel4 = nullptr;
    THtPanel* HtPanel5 = nullptr;
    QWidget* SideBarSheet = nullptr;
    THtPanel* SideBarPanel = nullptr;
    TSourceEditor* SideBarEditor = nullptr;
    QWidget* AnimationSheet = nullptr;
    THtPanel* HtPanel6 = nullptr;
    QWidget* SvgSheet = nullptr;
    THtPanel* SVGPanel = nullptr;
    THtPanel* HtPanel7 = nullptr;
    QWidget* ScriptsSheet = nullptr;
    THtPanel* ScriptPanel = nullptr;
    TSourceEditor* ScriptEditor = nullptr;
    QPushButton* Button13 = nullptr;
    QSlider* TrackBar2 = nullptr;
    QWidget* HintsSheet = nullptr;
    THtPanel* HtPanel8 = nullptr;
    TSourceEditor* HintsEditor = nullptr;

    // --- Fields ---
    TPoint LastP;
    TPoint DragStart;
    TPoint Start;
    TWinControl* DragControl = nullptr;
    std::unique_ptr<THtDocument> PrintDoc;
    std::unique_ptr<THtDocument> LayDoc;
    std::unique_ptr<TXMLNode> TreeData;
    // Made with the window, before the resolver is installed: two threads asking at
    // once must find one cache and one lock.
    TOwningFastStringList ImgCache;
    std::recursive_mutex GetImageSection;
    // How many times FormClose has run: the program reports it when it ends.
    int32_t FormCloseCount = 0;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void CreateImages();
    void CreateLabelsPage();
    void CreateLabel();
    void CreateListBoxPages();
    void CreateLayoutPage();
    void CreateEditorPages();
    void CreateCategoriesPage();
    void CreateTabsPage();
    void CreateCheckBoxesPage();
    void CreateVirtualTreePage();
    void CreateStandardTabsPage();
    void CreateMetroPage();
    void CreateDockPage();
    void CreateHScrollPage();
    void CreateTextFlowPage();
    void CreatePrintPreviewPage();
    void CreateTransparencyPage();
    void CreateSideBarPage();
    void CreateAnimationPage();
    void CreateSvgPage();
    void CreateScriptsPage();
    void CreateHintsPage();
    // The resolver's fetch for "/file/" and "/form/" addresses; raises on every failure.
    QString FetchFile(const QString& Name) const;
    QString FetchFormImage(const QString& Rest) const;
    QByteArray FetchFileBytes(const QString& Name) const;
    QByteArray FetchFormImageBytes(const QString& Rest) const;

    TWinControl fFormControl;
    QString fProgramFolder;
    TFormImageRegistry fFormImages;
    bool fResolverInstalled = false;
};
