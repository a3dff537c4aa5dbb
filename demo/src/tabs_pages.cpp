// The "Tabs" page (smart tabs with HTML captions and their style sheet) and the
// "Standart Tabs and Status Bar" page (an owner-drawn tab set and an HTML status bar).
#include "demo/src/main_form.h"

#include "html/controls/tabs/ht_smart_tabs.h"
#include "html/controls/tabs/ht_status_bar.h"
#include "html/controls/tabs/ht_tab_set.h"
#include "platform/components/application_errors.h"
#include "platform/widgets/source_editor.h"
#include "platform/widgets/status_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The strip reports no change of its active tab, so the window watches the clicks that
// make one and calls its handler when the active tab is another afterwards.
class TActiveTabWatch : public QObject
{
public:
    // The strip is the watch's QObject parent: it deletes the watch with itself, and fTabs stays
    // valid for as long as events arrive.
    TActiveTabWatch(THtSmartTabs* Tabs, std::function<void()> Changed)
        : QObject(Tabs), fTabs(Tabs), fChanged(std::move(Changed))
    {
        Tabs->installEventFilter(this);
    }

protected:
    // A filter runs before the strip handles the event, so at the press ActiveTab() still gives
    // the old tab. With tab 0 active, a click on tab 2 stores 0, finds 2 at the release and calls
    // fChanged once. A click on the active tab finds no difference and calls nothing.
    bool eventFilter(QObject* Watched, QEvent* E) override
    {
        // The press makes the tab active; the release that follows reports it.
        if (E->type() == QEvent::MouseButtonPress)
            fBefore = fTabs->ActiveTab();
        else if (E->type() == QEvent::MouseButtonRelease && fTabs->ActiveTab() != fBefore) {
            // Storing the new tab keeps a further release without a press from reporting the same
            // change again.
            fBefore = fTabs->ActiveTab();
            fChanged();
        }
        return QObject::eventFilter(Watched, E);
    }

private:
    THtSmartTabs* fTabs;
    std::function<void()> fChanged;
    int32_t fBefore = -1;
};

} // namespace

void TForm1::CreateTabsPage()
{
    TabsSheet = new QWidget;
    Tabs = new THtSmartTabs(nullptr, TabsSheet);
    Tabs->SetName(QStringLiteral("Tabs"));
    Tabs->setFixedHeight(30);
    // Each line is the caption of one tab, here with indices 0 to 3, so the HTML of a single
    // caption must stay on one line.
    Tabs->Tabs().SetText(QStringLiteral("<b>Inbox</b> <span class=\"new\">3</span>\n"
                                        "Drafts <span class=\"count\">12</span>\n"
                                        "<i>Sent</i>\n"
                                        "<span style=\"color: #208020\">Archive</span>"));
    Tabs->SetActiveTab(0);
    // No pointer is kept, since the strip owns the watch. It reacts to mouse clicks only, so a
    // SetActiveTab call from code does not reach TabsTabChange by itself.
    new TActiveTabWatch(Tabs, [this] { TabsTabChange(); });
    TabStyleEditor = new TSourceEditor(TSourceLanguage::slCSS, TabsSheet);
    TabStyleEditor->setObjectName(QStringLiteral("TabStyleEditor"));
    TabsEditor = new TSourceEditor(TSourceLanguage::slHTML, TabsSheet);
    TabsEditor->setObjectName(QStringLiteral("TabsEditor"));
    TabApply = new QPushButton(QStringLiteral("Apply"), TabsSheet);
    TabApply->setObjectName(QStringLiteral("TabApply"));
    connect(TabApply, &QPushButton::clicked, this, [this] { RunGuarded([&] { TabApplyClick(); }); });
    auto* editors = new QHBoxLayout;
    editors->addWidget(TabStyleEditor, 2);
    editors->addWidget(TabsEditor, 1);
    auto* layout = new QVBoxLayout(TabsSheet);
    layout->addWidget(Tabs);
    layout->addLayout(editors, 1);
    layout->addWidget(TabApply, 0, Qt::AlignLeft);
    PageControl1->addTab(TabsSheet, QStringLiteral("Tabs"));
}

// Loads the caption source of the active tab into the editor, from where TabApplyClick writes it
// back. The range check protects the index into Lines(), also when no tab is active.
void TForm1::TabsTabChange()
{
    const int32_t tab = Tabs->ActiveTab();
    if (tab >= 0 && tab < Tabs->Tabs().Count())
        TabsEditor->setPlainText(Tabs->Tabs().Lines()[tab]);
}

// Applies both editors at once: the style sheet goes to the whole strip, the HTML only to the
// active tab. With no valid active tab the style sheet is still applied.
void TForm1::TabApplyClick()
{
    Tabs->Styles().SetText(TabStyleEditor->toPlainText());
    const int32_t tab = Tabs->ActiveTab();
    if (tab >= 0 && tab < Tabs->Tabs().Count()) {
        QStringList lines = Tabs->Tabs().Lines();
        lines[tab] = TabsEditor->toPlainText();
        // The captions are replaced as one text, joined by the separator that divides them. A line
        // break typed into the editor therefore makes a further tab: two lines for one of four
        // tabs give five.
        Tabs->Tabs().SetText(lines.join(u'\n'));
    }
    Tabs->update();
}

void TForm1::CreateStandardTabsPage()
{
    StandardTabsSheet = new QWidget;
    HtTabSet1 = new THtTabSet(nullptr, StandardTabsSheet);
    HtTabSet1->SetName(QStringLiteral("HtTabSet1"));
    HtTabSet1->SetStyle(tsOwnerDraw);
    HtTabSet1->setFixedHeight(26);
    // The tabs are measured, and their pictures asked for, as soon as their texts are
    // set: before FormCreate installs the window's resolver for every document. Asked
    // then without it, the third tab's picture would stay missing.
    HtTabSet1->OnGetURL = [this](THtDocument* Sender, const QString& URL, TElement* Element) {
        return TreeGetUrl(Sender, URL, Element);
    };
    HtTabSet1->Tabs().SetText(QStringLiteral("<b>First</b> tab\n"
                                             "<span style=\"color: #c03030\">Second</span>\n"
                                             "<img src=\"/form/form1/imagelist1/1\"> Third"));
    STabsEditor = new TSourceEditor(TSourceLanguage::slHTML, StandardTabsSheet);
    STabsEditor->setObjectName(QStringLiteral("STabsEditor"));
    Button12 = new QPushButton(QStringLiteral("Add Tab"), StandardTabsSheet);
    Button12->setObjectName(QStringLiteral("Button12"));
    HtStatusBar1 = new THtStatusBar(nullptr, StandardTabsSheet);
    HtStatusBar1->SetName(QStringLiteral("HtStatusBar1"));
    HtStatusBar1->setFixedHeight(24);
    // The last text draws a progress bar from two nested blocks: the inner one takes 60% of 120
    // pixels, so 72 are filled.
    const QString panels[] = {
        QStringLiteral("<b>Status:</b> ready"),
        QStringLiteral("<a href=\"#\">Open the log</a>"),
        QStringLiteral("<img src=\"/form/form1/imagelist1/2\"> Saved"),
        QStringLiteral("<div style=\"width: 120px; height: 10px; margin-top: 3px; border: 1px solid #888\">"
                       "<div style=\"width: 60%; height: 10px; background-color: #40a040\"></div></div>"),
    };
    for (const QString& text : panels) {
        TStatusPanel* panel = HtStatusBar1->AddPanel();
        panel->SetStyle(psOwnerDraw);
        panel->SetWidth(200);
        panel->SetText(text);
    }
    HtStatusBar1->OnUrlClick = [this](TElement* E) { HtStatusBar1UrlClick(E); };
    // Connected only after the tabs are filled and STabsEditor exists. A QTabBar can emit
    // currentChanged while tabs are being added, and the handler writes to that editor.
    connect(HtTabSet1, &QTabBar::currentChanged, this, [this](int Index) { RunGuarded([&] { HtTabSet1Change(Index); }); });
    connect(Button12, &QPushButton::clicked, this, [this] { RunGuarded([&] { Button12Click(); }); });
    auto* layout = new QVBoxLayout(StandardTabsSheet);
    layout->addWidget(HtTabSet1);
    layout->addWidget(STabsEditor, 1);
    layout->addWidget(Button12, 0, Qt::AlignLeft);
    layout->addWidget(HtStatusBar1);
    PageControl1->addTab(StandardTabsSheet, QStringLiteral("Standart Tabs and Status Bar"));
}

// QTabBar reports -1 when no tab is current. The check drops that, and the editor then keeps its
// text.
void TForm1::HtTabSet1Change(int32_t NewTab)
{
    if (NewTab >= 0 && NewTab < HtTabSet1->Tabs().Count())
        STabsEditor->setPlainText(HtTabSet1->Tabs().Lines()[NewTab]);
}

// The editor's text becomes an additional tab. The selected tab, whose caption HtTabSet1Change
// loaded as a starting point, keeps its own text, because an edit is not written back to it.
void TForm1::Button12Click()
{
    HtTabSet1->Tabs().Add(STabsEditor->toPlainText());
}

void TForm1::HtStatusBar1UrlClick(TElement* Sender)
{
    RefClick(Sender);
}
