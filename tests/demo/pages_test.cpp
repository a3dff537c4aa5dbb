// The window's Labels, ListBox, Menu and Metro UI pages, driven through their handlers.
#include "support/demo_test_util.h"

#include "demo/src/html_menu_item.h"
#include "html/controls/label/ht_label.h"
#include "html/controls/lists/ht_check_box.h"
#include "html/controls/lists/ht_list_box.h"
#include "html/controls/lists/ht_radio_button.h"
#include "html/controls/notification/notify_window.h"
#include "html/controls/tabs/ht_category_buttons.h"
#include "html/controls/tabs/ht_smart_tabs.h"
#include "html/controls/tabs/ht_status_bar.h"
#include "html/controls/tabs/ht_tab_set.h"
#include "Libs/services/xml/xml_node.h"
#include "html/controls/tiles/metro_item.h"
#include "html/controls/tiles/metro_panel.h"
#include "html/controls/tree/ht_virtual_tree.h"
#include "html/engine/dom/element.h"
#include "html/markup/graphics/surface.h"
#include "platform/system/clipboard.h"
#include "platform/system/clock.h"
#include "platform/widgets/button_category.h"
#include "platform/runtime/date_time.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/widgets/source_editor.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/system_colors.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWidgetAction>

namespace {

// Drives the demo window through its public handlers and controls, then compares what the controls
// hold with the editors, lists and rows they were filled from. Form comes from the base fixture.
// Message boxes go to a scripted dialog service whose Log the link tests read. Handlers are mostly
// called directly, while the tab, check box and radio button tests send real clicks, so these
// resize the control first to make the clicked point fall inside it.
class DemoPagesTest : public DemoWindowTest
{
protected:
    void SetUp() override
    {
        // The raw pointer is taken before the move, because the unique_ptr is null afterwards and
        // the tests still need to reach the Log.
        auto dialogs = std::make_unique<TScriptedDialogs>();
        Dialogs = dialogs.get();
        SetDialogService(std::move(dialogs));
        // The service is installed before the base set-up, so a dialog raised while the window is
        // being prepared already goes to the scripted service.
        DemoWindowTest::SetUp();
    }
    void TearDown() override
    {
        // Tear-down runs in the reverse order: the window's fixture ends while the scripted
        // service is still installed, and the service is withdrawn last.
        DemoWindowTest::TearDown();
        SetDialogService(nullptr);
    }

    // Not owned here. Ownership went to SetDialogService, so the pointer is good only while that
    // service stays installed.
    TScriptedDialogs* Dialogs = nullptr;
};

} // namespace

TEST_F(DemoPagesTest, StartFillsTheListTheMenuTheLabelAndTheTiles)
{
    EXPECT_EQ(Form->ListBox1->Items().Count(), 8);
    // This is an ASSERT because the loop indexes the actions up to 7. The menu must repeat the
    // list's markup in the same order.
    ASSERT_EQ(Form->PopupMenu1->actions().size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Form->PopupMenu1->actions()[i]->text(), Form->ListBox1->Items().Strings(i));

    EXPECT_EQ(Form->L->Left(), 10);
    // QRect::bottom() is top + height - 1, so the + 1 gives the first row below the editor and the
    // label sits 40 pixels further down. An editor at y 10 with height 100 has bottom() 109, which
    // puts the label at 150.
    EXPECT_EQ(Form->L->Top(), Form->LabelEditor->geometry().bottom() + 1 + 40);
    EXPECT_EQ(Form->L->Caption(), Form->LabelEditor->toPlainText());

    THtMetroList& tiles = Form->HtMetroPanel->Items();
    ASSERT_EQ(tiles.Count(), 6);
    EXPECT_EQ(tiles[1]->Caption, "Mail ");
    EXPECT_EQ(tiles[1]->Info, "146");
    EXPECT_EQ(tiles[5]->Description, "Manage system settings");
    for (int i = 0; i < 6; ++i) {
        // Image and palette numbers run one ahead of the tile's position: tile 0 uses 1 and tile 5
        // uses 6.
        EXPECT_EQ(tiles[i]->ImageIndex, i + 1);
        EXPECT_EQ(tiles[i]->Color, MetroPaletteColor(i + 1)) << i;
    }
    EXPECT_EQ(Form->HtMetroPanel->ItemWidth(), 180);
    EXPECT_EQ(Form->HtMetroPanel->ItemHeight(), 120);

    QStringList pages;
    for (int i = 0; i < Form->PageControl1->count(); ++i)
        pages << Form->PageControl1->tabText(i);
    // The first 15 titles are compared in order. A page added after "H-Scroll" leaves the check
    // alone, while one inserted earlier shifts the titles and fails it.
    EXPECT_EQ(pages.mid(0, 15), (QStringList{"Labels", "ListBox", "Menu", "Layout", "Editor", "Buttons", "Text flow",
                                            "Categories", "Tabs", "Checkboxes. Radio and Hints", "Virtual Tree",
                                            "Standart Tabs and Status Bar", "Metro UI", "MacOS Dock", "H-Scroll"}));
}

TEST_F(DemoPagesTest, TrackBarScalesTheLabelDocument)
{
    // The scale is the slider value divided by 40: 80 gives 2.0 and 200 gives 5.0, so 40 stands
    // for the unscaled size.
    Form->TrackBar1->setValue(80);
    ASSERT_TRUE(Form->L->Doc());
    EXPECT_FLOAT_EQ(Form->L->Doc()->Surface->ScaleFactor(), 2.0f);
    Form->TrackBar1->setValue(200);
    EXPECT_FLOAT_EQ(Form->L->Doc()->Surface->ScaleFactor(), 5.0f);
}

TEST_F(DemoPagesTest, PaintTimeShowsTheMeanOfOnePaint)
{
    int64_t ticks = 0;
    // Counts the clock readings. The first returns 0 and later ones 1234, so the button's 1.234 ms
    // means the elapsed time is spread over 1000 paints.
    int calls = 0;
    // The first reading starts the measure, the second ends it 1234 ms later.
    Form->TickCount = [&] { return calls++ == 0 ? ticks : ticks + 1234; };
    Form->SpeedBtnClick();
    EXPECT_EQ(Form->SpeedBtn->text(), "Paint time: 1.234 ms");
}

TEST_F(DemoPagesTest, HalfTypedMarkupLeavesTheLabelUsable)
{
    // The text breaks off inside an attribute value with two elements still open. The caption must
    // keep it character for character, and the next text must replace it normally. No handler is
    // called, so the label has to follow the editor's own change.
    Form->LabelEditor->setPlainText("<b>bold <span style=\"color:");
    EXPECT_EQ(Form->L->Caption(), "<b>bold <span style=\"color:");
    Form->LabelEditor->setPlainText("<i>fine</i>");
    EXPECT_EQ(Form->L->Caption(), "<i>fine</i>");
}

TEST_F(DemoPagesTest, CopySelectedTextPutsTheSelectionOnTheClipboard)
{
    Form->LabelEditor->setPlainText("plain words");
    Form->L->grab();
    ASSERT_TRUE(Form->L->Doc());
    // A known text goes on the clipboard first. If the handler wrote nothing, "before" would stay
    // there and differ from whatever the document reports as selected.
    SetClipboardText("before");
    Form->Button4Click();
    EXPECT_EQ(ClipboardText(), Form->L->Doc()->SelectedText());
}

TEST_F(DemoPagesTest, NotificationShowsItsHtmlForTwoSecondsAt600By150)
{
    Form->Button8Click();
    // The handler returns no pointer to the window it opens, so the test looks for it by type
    // among the application's top-level widgets.
    THtNotifyWindow* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* n = dynamic_cast<THtNotifyWindow*>(w))
            shown = n;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->HTML, "<img src=\"/form/form1/image2\"> Sample <span style=\"color:#ffff55\">HTML</span> "
                           "<b>notification</b>");
    EXPECT_EQ(shown->ShowTime, 2000);
    EXPECT_EQ(shown->width(), 600);
    EXPECT_EQ(shown->height(), 150);
    // Deleting the window takes it off the top-level widgets, where a later search by type would
    // otherwise still find it.
    delete shown;
}

TEST_F(DemoPagesTest, AdaptiveZoomWrapsAt700AndEachClickAddsAFullStop)
{
    // The caption is saved first because the handler itself changes it, adding a full stop on
    // every call.
    const QString caption = Form->L->Caption();
    // setChecked() does not emit clicked(), so the handler is called by hand after the box's state
    // is set.
    Form->AdaptiveZoomBox->setChecked(true);
    Form->AdaptiveZoomBoxClick();
    EXPECT_EQ(Form->L->Width(), 700);
    EXPECT_TRUE(Form->L->WordWrap());
    // Automatic sizing has to be off while zooming, since it would compete with the fixed width of
    // 700.
    EXPECT_FALSE(Form->L->AutoSize());
    ASSERT_TRUE(Form->L->Doc());
    EXPECT_TRUE(Form->L->Doc()->AdaptiveZoom);
    Form->AdaptiveZoomBox->setChecked(false);
    Form->AdaptiveZoomBoxClick();
    // Two calls have run, one with the box on and one with it off, hence two stops. Switching off
    // also restores automatic sizing.
    EXPECT_EQ(Form->L->Caption(), caption + "..");
    EXPECT_FALSE(Form->L->Doc()->AdaptiveZoom);
    EXPECT_TRUE(Form->L->AutoSize());
}

TEST_F(DemoPagesTest, EditorAndListBoxExchangeItems)
{
    Form->ListBoxEditor->setPlainText("<b>added</b>");
    Form->Button1Click();
    // The list starts with 8 items, so the new one gets index 8. The menu has to grow by the same
    // entry to stay in step with the list.
    EXPECT_EQ(Form->ListBox1->Items().Count(), 9);
    EXPECT_EQ(Form->ListBox1->Items().Strings(8), "<b>added</b>");
    EXPECT_EQ(Form->PopupMenu1->actions().size(), 9);
    EXPECT_EQ(Form->PopupMenu1->actions().last()->text(), "<b>added</b>");

    // Without a selection the editor keeps its text.
    Form->ListBox1->SetItemIndex(-1);
    Form->ListBoxEditor->setPlainText("kept");
    Form->Button2Click();
    EXPECT_EQ(Form->ListBoxEditor->toPlainText(), "kept");
    Form->ListBox1->SetItemIndex(1);
    Form->Button2Click();
    EXPECT_EQ(Form->ListBoxEditor->toPlainText(), Form->ListBox1->Items().Strings(1));
}

TEST_F(DemoPagesTest, MenuItemMeasuresItsLaidOutSize)
{
    THtDocument* doc = MenuWidget(2)->Doc(); // the 20 px span
    // Both values are in-out arguments: they enter as a proposed size and come back replaced by
    // the document's calculated one.
    int32_t w = 300, h = 20;
    Form->MenuMeasureItem(doc, w, h);
    EXPECT_EQ(w, doc->CalcWidth);
    EXPECT_EQ(h, doc->CalcHeight);
    EXPECT_GT(w, 0);
    EXPECT_GE(h, 20);
    // The widget's size hint must agree with the measured size, as a menu takes the room for a
    // widget action from that hint.
    EXPECT_EQ(MenuWidget(2)->sizeHint(), QSize(w, h));
}

TEST_F(DemoPagesTest, LinkClicksOfMenuItemsAndListShowTheirText)
{
    // Eight items are already there, so this one becomes index 8, the number passed to MenuWidget
    // below.
    Form->AddHtmlMenuItem("<a id=\"go\" href=\"#there\">go there</a>");
    THtDocument* doc = MenuWidget(8)->Doc();
    TElement* link = doc->GetElementbyId("go");
    ASSERT_TRUE(link);
    doc->OnClick(link);
    ASSERT_TRUE(Form->ListBox1->OnUrlClick);
    // The list's handler gets a link that belongs to the menu item's document. It can therefore
    // rely on nothing but the element it is given, and both routes log the same href.
    Form->ListBox1->OnUrlClick(link);
    EXPECT_EQ(Dialogs->Log, (QStringList{"ShowMessage: Link clicked #there", "ShowMessage: Link clicked #there"}));
}

TEST_F(DemoPagesTest, TabsEditorFollowsTheClickedTabAndApplyWritesItBack)
{
    EXPECT_EQ(Form->TabsEditor->toPlainText(), Form->Tabs->Tabs().Lines()[0]);
    EXPECT_EQ(Form->TabStyleEditor->toPlainText(), Form->Tabs->Styles().Text());
    // A known width makes room for the third tab, so the centre of its rectangle is a point that
    // can be clicked.
    Form->Tabs->resize(800, 30);
    const TRect r = Form->Tabs->TabRect(2);
    QTest::mouseClick(Form->Tabs, Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    ASSERT_EQ(Form->Tabs->ActiveTab(), 2);
    EXPECT_EQ(Form->TabsEditor->toPlainText(), Form->Tabs->Tabs().Lines()[2]);

    // Applying writes to the active tab, index 2 after the click. The style text replaces the
    // whole list, so one line in the editor leaves one line in Styles.
    Form->TabsEditor->setPlainText("<u>Renamed</u>");
    Form->TabStyleEditor->setPlainText("div { color: red }");
    Form->TabApplyClick();
    EXPECT_EQ(Form->Tabs->Tabs().Lines()[2], "<u>Renamed</u>");
    EXPECT_EQ(Form->Tabs->Styles().Lines(), QStringList{"div { color: red }"});
}

TEST_F(DemoPagesTest, StandardTabsShowTheirTextAndAddTabAppends)
{
    EXPECT_EQ(Form->STabsEditor->toPlainText(), Form->HtTabSet1->Tabs().Lines()[0]);
    Form->HtTabSet1Change(1);
    EXPECT_EQ(Form->STabsEditor->toPlainText(), Form->HtTabSet1->Tabs().Lines()[1]);
    // An index of -1 means that no tab is chosen. The editor then keeps the text of tab 1 instead
    // of reading outside the list.
    Form->HtTabSet1Change(-1);
    EXPECT_EQ(Form->STabsEditor->toPlainText(), Form->HtTabSet1->Tabs().Lines()[1]);

    const int before = Form->HtTabSet1->Tabs().Count();
    Form->STabsEditor->setPlainText("<b>Fourth</b>");
    Form->Button12Click();
    ASSERT_EQ(Form->HtTabSet1->Tabs().Count(), before + 1);
    EXPECT_EQ(Form->HtTabSet1->Tabs().Lines().last(), "<b>Fourth</b>");
    // The control's own tab count must follow its string list, or the appended tab would exist as
    // text without being shown.
    EXPECT_EQ(Form->HtTabSet1->count(), before + 1);
}

TEST_F(DemoPagesTest, StatusBarLinkReachesRefClick)
{
    ASSERT_EQ(Form->HtStatusBar1->PanelCount(), 4);
    // This document is shown nowhere. It merely supplies a link element to hand to the status
    // bar's handler.
    THtDocument doc;
    doc.Parse("<a id=\"log\" href=\"#log\">Open the log</a>");
    ASSERT_TRUE(Form->HtStatusBar1->OnUrlClick);
    Form->HtStatusBar1->OnUrlClick(doc.GetElementbyId("log"));
    EXPECT_EQ(Dialogs->Log, QStringList{"ShowMessage: Link clicked #log"});
}

TEST_F(DemoPagesTest, ClickOnACheckBoxOrRadioButtonShowsItsSources)
{
    // The common Qt base class lets one loop cover both kinds of control, which have to fill the
    // same two editors.
    QAbstractButton* controls[] = {Form->HtCheckBox2, Form->HtRadioButton3};
    for (QAbstractButton* control : controls) {
        // With a height of 50 the click at y 25 lands on the vertical middle, and x 10 is close to
        // the left edge.
        control->resize(300, 50);
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(10, 25));
        EXPECT_EQ(Form->CREditor->toPlainText(), control->text()) << control->objectName().toStdString();
        EXPECT_TRUE(Form->CRStyleEditor->toPlainText().contains("a:hover"));
    }
}

TEST_F(DemoPagesTest, SecondRadioButtonShowsItsImageListPicture)
{
    // Item 0 of ImageList2 is a disc of this colour.
    const QRgb disc = qRgb(0x3a, 0x6e, 0xa5);
    // Counts the pixels that match the disc exactly. Format_RGB32 yields an alpha of 255, as
    // qRgb() does, so the two values can be compared directly.
    const auto count = [&](QWidget* W) {
        W->resize(400, 40);
        const QImage image = W->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == disc;
        return n;
    };
    // A lower bound leaves room for blended pixels at the disc's rim. The zero for the first
    // button shows that the colour comes from the picture and not from the drawing all radio
    // buttons share.
    EXPECT_GT(count(Form->HtRadioButton2), 30);
    EXPECT_EQ(count(Form->HtRadioButton1), 0);
}

TEST_F(DemoPagesTest, CategoryDatesFollowTheClock)
{
    // Wednesday 9 December 2026: its week runs from Monday the 7th to Sunday the 13th.
    ScopedNowDateTime now(EncodeDate(2026, 12, 9) + 0.75);
    // Filling appends to the categories already present, so the new ones are addressed relative to
    // this count.
    const int first = Form->Tree2->CategoryCount();
    Form->FillCategoryButtons();
    ASSERT_EQ(Form->Tree2->CategoryCount(), first + 3);
    TButtonCategory* period = Form->Tree2->Categories(first + 2);
    ASSERT_EQ(period->ItemCount(), 3);
    const QString span = "<span style=\"font-size: 10px; color: #208020\">";
    EXPECT_EQ(period->Items(0)->Caption, "Today " + span + "09.12.2026</span>");
    EXPECT_EQ(period->Items(1)->Caption,
              "Last Week " + span + "07.12.2026</span> - " + span + "13.12.2026</span>");
    EXPECT_EQ(period->Items(2)->Caption, "Last Year");
    // The leading bracket pins the whole number: a caption with 13 would contain "3</span>" but
    // not ">3</span>".
    EXPECT_TRUE(Form->Tree2->Categories(first + 1)->Items(0)->Caption.contains(">3</span>"));
}

TEST_F(DemoPagesTest, ApplyingCategoryStylesRepaintsTheButtons)
{
    const QRgb magenta = qRgb(255, 0, 255);
    const auto count = [&] {
        Form->Tree2->resize(260, 400);
        const QImage image = Form->Tree2->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == magenta;
        return n;
    };
    // No magenta may show beforehand. Otherwise the count after applying would not prove that the
    // new rule was used.
    EXPECT_EQ(count(), 0);
    // The rule goes after the existing ones because in CSS the later of two equally specific rules
    // wins.
    Form->CatEditor->setPlainText(Form->CatEditor->toPlainText() + "\ndiv.htcategory { color: #ff00ff }");
    Form->Button7Click();
    EXPECT_GT(count(), 20);
}

TEST_F(DemoPagesTest, TreeRowsComeFromTheListAndShowTheirCells)
{
    TXMLNode* rows = Form->TreeRows();
    ASSERT_TRUE(rows);
    ASSERT_EQ(Form->Tree->RootNodeCount(), rows->Count());
    ASSERT_GE(rows->Count(), 2);
    TVirtualNode* node = Form->Tree->RootNode()->Children[0].get();
    // The tree node points at the list's own XML node, not at a copy, so the pointers themselves
    // must be equal.
    EXPECT_EQ(node->Data, rows->GetNodebyIndex(0));
    // Columns count from 0 and attributes from 1: column 0 shows f1 and column 2 shows f3.
    EXPECT_EQ(Form->Tree->GetText(node, 0), rows->GetNodebyIndex(0)->GetAttr("f1"));
    EXPECT_EQ(Form->Tree->GetText(node, 2), rows->GetNodebyIndex(0)->GetAttr("f3"));
    EXPECT_EQ(Form->Tree->Header().Columns().Count(), 3);
    // The list's markup reads back whole: the reader decodes no "&gt;" in attribute values,
    // so the sample writes ">" as it is.
    for (int32_t column = 0; column < 3; ++column)
        for (const auto& row : Form->Tree->RootNode()->Children)
            EXPECT_FALSE(Form->Tree->GetText(row.get(), column).contains(u"&gt;")) << column;
    EXPECT_TRUE(Form->Tree->GetText(node, 1).startsWith(u"<b>")) << Form->Tree->GetText(node, 1).toStdString();
}

TEST_F(DemoPagesTest, TreeHintShowsThePosterAndDetailsOfColumnZeroOnly)
{
    // The row and node are built by hand, so the hint is tested without the tree. The node merely
    // points at the row, which is declared first and so outlives it.
    TXMLNode row;
    row.SetAttr("hint", "sea.png");
    row.SetAttr("hint2", "Drama, <i>2019</i>");
    TVirtualNode node;
    node.Data = &row;
    // The hint value is a file name placed under /file/films/. The hint2 value goes in unescaped,
    // so its <i> stays markup.
    EXPECT_EQ(Form->TreeGetHint(&node, 0),
              "<img style=\"margin: 10 10 10 10\" src=\"/file/films/sea.png\"/><br/>"
              "<span style=\"font-size: 10px; color: navy\">Drama, <i>2019</i></span>");
    EXPECT_EQ(Form->TreeGetHint(&node, 1), "");
    EXPECT_EQ(Form->TreeGetHint(&node, 2), "");
    // Without a picture name there is no hint at all, even though hint2 still has its text.
    row.SetAttr("hint", "");
    EXPECT_EQ(Form->TreeGetHint(&node, 0), "");
    // No Data is assigned to this node, and the handler must answer with an empty hint.
    TVirtualNode empty;
    EXPECT_EQ(Form->TreeGetHint(&empty, 0), "");
}

TEST_F(DemoPagesTest, TreeClickFillsTheEditorsOnlyWithAFocusedRow)
{
    // An invalid index removes the focused row, so the double click has no row to copy from and
    // must leave the editors alone.
    Form->Tree->setCurrentIndex(QModelIndex());
    Form->vNameEdit->setText("unchanged");
    Form->TreeDblClick();
    EXPECT_EQ(Form->vNameEdit->text(), "unchanged");

    TVirtualNode* node = Form->Tree->RootNode()->Children[1].get();
    Form->Tree->setCurrentIndex(Form->Tree->IndexOf(node, 0));
    Form->TreeDblClick();
    const auto* row = static_cast<TXMLNode*>(node->Data);
    // The mapping is not in attribute order: the name comes from f2, the progress from f1 and the
    // description from f3.
    EXPECT_EQ(Form->vNameEdit->text(), row->GetAttr("f2"));
    EXPECT_EQ(Form->vProgressEdit->text(), row->GetAttr("f1"));
    EXPECT_EQ(Form->vDescEdit->text(), row->GetAttr("f3"));
}

TEST_F(DemoPagesTest, AddRecordLeavesOutTheAttributesOfEmptyEditors)
{
    const int before = Form->Tree->RootNodeCount();
    Form->vNameEdit->setText("<b>New film</b>");
    Form->vProgressEdit->setText("<img src=\"/form/form1/cinema/1\">");
    // An empty editor must leave f3 out entirely, not store an empty value. Reading the missing
    // attribute for column 2 still gives an empty text.
    Form->vDescEdit->clear();
    Form->Button9Click();
    ASSERT_EQ(Form->Tree->RootNodeCount(), before + 1);
    TVirtualNode* node = Form->Tree->RootNode()->Children.back().get();
    auto* row = static_cast<TXMLNode*>(node->Data);
    EXPECT_EQ(row->Name, "r");
    EXPECT_EQ(row->GetAttr("f2"), "<b>New film</b>");
    EXPECT_EQ(row->Attributes().NodebyName("f3"), nullptr);
    EXPECT_EQ(Form->Tree->GetText(node, 2), "");

    Form->vNameEdit->clear();
    Form->vProgressEdit->clear();
    Form->Button9Click();
    // With all three editors empty a row is still appended. Had none been added, back() would be
    // the earlier film and its f2 would fail the loop.
    auto* bare = static_cast<TXMLNode*>(Form->Tree->RootNode()->Children.back()->Data);
    for (const char* name : {"f1", "f2", "f3"})
        EXPECT_EQ(bare->Attributes().NodebyName(name), nullptr) << name;
}

TEST_F(DemoPagesTest, WideningAColumnMakesAWrappedRowShorter)
{
    Form->Tree->resize(1200, 600);
    TVirtualNode* node = Form->Tree->RootNode()->Children[0].get();
    // At 120 pixels the text of column 2 wraps onto more lines than at 700. The second height must
    // therefore be worked out anew after the resize, not taken from the first measurement.
    Form->Tree->header()->resizeSection(2, 120);
    const int32_t narrow = Form->Tree->NodeHeight(node);
    Form->Tree->header()->resizeSection(2, 700);
    const int32_t wide = Form->Tree->NodeHeight(node);
    EXPECT_LT(wide, narrow);
}
