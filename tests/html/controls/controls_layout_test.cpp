// Every control of the library in Qt layouts beside Qt's own widgets, as a host places
// QWidgets: each asks for a size (a label for its measured caption or, wrapping its
// words, for a height at its width; panels grow as Qt's scrolling views do; the others
// for their bounds or content) and shows all of its content.
#include "html/controls/label/ht_label.h"
#include "html/controls/lists/ht_check_box.h"
#include "html/controls/lists/ht_list_box.h"
#include "html/controls/lists/ht_radio_button.h"
#include "html/controls/panel/ht_panel.h"
#include "html/controls/panel/templated_doc.h"
#include "html/controls/tabs/ht_category_buttons.h"
#include "html/controls/tabs/ht_smart_tabs.h"
#include "html/controls/tabs/ht_status_bar.h"
#include "html/controls/tabs/ht_tab_set.h"
#include "html/controls/tiles/metro_panel.h"
#include "html/controls/tree/ht_virtual_tree.h"
#include "html/engine/document/document.h"

#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <string>
#include <gtest/gtest.h>

namespace controls_layout_test {

namespace {

// A control, how it is made, and whether it shows all of its content as laid out.
struct TLaidOutControl
{
    const char* Name;
    std::function<QWidget*(QWidget* Parent)> Make;
    std::function<void(QWidget* W, const std::string& Where)> ShowsItsContent;
};

// Three paragraphs, higher than the 30 pixels of a new widget.
const QString Page = u"<p>First paragraph</p><p>Second paragraph</p><p>Third paragraph</p>"_qs;

// A control that asks for its content's size shows all of it when it gets that size.
void GetsWhatItAsks(QWidget* W, const std::string& Where)
{
    EXPECT_GE(W->width(), W->sizeHint().width()) << Where;
    EXPECT_GE(W->height(), W->sizeHint().height()) << Where;
}

// A panel shows its whole page: no part of it lies below or right of the client area.
void ShowsItsPage(QWidget* W, const std::string& Where)
{
    auto* panel = static_cast<THtPanel*>(W);
    ASSERT_NE(panel->Doc(), nullptr) << Where;
    EXPECT_LE(panel->Doc()->CalcHeight, panel->ClientHeight()) << Where;
    EXPECT_LE(panel->Doc()->CalcWidth, panel->ClientWidth()) << Where;
}

template <class T>
TLaidOutControl Plain(const char* Name)
{
    return {Name, [](QWidget* Parent) { return new T(nullptr, Parent); }, GetsWhatItAsks};
}

template <class T>
TLaidOutControl Captioned(const char* Name, const QString& Caption)
{
    return {Name,
            [Caption](QWidget* Parent) {
                auto* control = new T(nullptr, Parent);
                control->SetCaption(Caption);
                return control;
            },
            GetsWhatItAsks};
}

template <class T>
TLaidOutControl Paged(const char* Name)
{
    return {Name,
            [](QWidget* Parent) {
                auto* panel = new T(nullptr, Parent);
                panel->SetHTMLText(Page);
                return panel;
            },
            ShowsItsPage};
}

// Qt's own widgets, which only need to be there.
template <class T>
TLaidOutControl Qts(const char* Name)
{
    return {Name, [](QWidget* Parent) { return new T(Parent); }, [](QWidget*, const std::string&) {}};
}

const TLaidOutControl Controls[] = {
    // The panels first, two to a row of the grid, where nothing else widens the row.
    Paged<THtPanel>("THtPanel"),
    Paged<THtTemplatePanel>("THtTemplatePanel"),
    Plain<THtMetroPanel>("THtMetroPanel"),
    {"THtLabel",
     [](QWidget* Parent) {
         auto* label = new THtLabel(nullptr, Parent);
         label->SetCaption(u"<b>Bold</b> and <i>italic</i> text"_qs);
         return label;
     },
     [](QWidget* W, const std::string& Where) {
         // At least as high as its caption measures (the document's height plus one); a
         // row of the grid may give it more.
         auto* label = static_cast<THtLabel*>(W);
         ASSERT_NE(label->Doc(), nullptr) << Where;
         EXPECT_GE(label->height(), label->Doc()->CalcHeight + 1) << Where;
         EXPECT_GT(label->height(), 10) << Where;
         EXPECT_GE(label->width(), label->Doc()->CalcWidth + 1) << Where;
     }},
    {"THtLabel wrapping its words",
     [](QWidget* Parent) {
         auto* label = new THtLabel(nullptr, Parent);
         label->SetAutoSize(false);
         label->SetWordWrap(true);
         // Three lines or more at any width the layout gives it.
         label->SetCaption(QStringLiteral("A caption with <b>bold</b> words in it, long enough to wrap. ")
                               .repeated(12));
         return label;
     },
     [](QWidget* W, const std::string& Where) {
         // Laid out at its width (as its paint lays it out), every line within it.
         auto* label = static_cast<THtLabel*>(W);
         ASSERT_NE(label->Doc(), nullptr) << Where;
         EXPECT_EQ(label->Doc()->ClientWidth, label->width()) << Where;
         EXPECT_LE(label->Doc()->CalcHeight + 1, label->height()) << Where;
     }},
    {"THtListBox",
     [](QWidget* Parent) {
         auto* box = new THtListBox(nullptr, Parent);
         for (const QString& item : {u"<b>one</b>"_qs, u"two"_qs, u"three"_qs})
             box->Items().Add(item);
         box->Loaded();
         return box;
     },
     [](QWidget* W, const std::string& Where) {
         auto* box = static_cast<THtListBox*>(W);
         EXPECT_LE(box->ItemRect(2).Bottom, box->ClientHeight()) << Where;
     }},
    Captioned<THtCheckBox>("THtCheckBox", u"<b>check</b>"_qs),
    Captioned<THtRadioButton>("THtRadioButton", u"<b>radio</b>"_qs),
    {"THtTabSet",
     [](QWidget* Parent) {
         auto* tabs = new THtTabSet(nullptr, Parent);
         tabs->Tabs().SetText(u"<b>one</b>\ntwo"_qs);
         return tabs;
     },
     GetsWhatItAsks},
    Plain<THtStatusBar>("THtStatusBar"),
    Plain<THtCategoryButtons>("THtCategoryButtons"),
    Plain<THtSmartTabs>("THtSmartTabs"),
    {"THtVirtualTree", [](QWidget* Parent) { return new THtVirtualTree(nullptr, Parent); },
     [](QWidget* W, const std::string& Where) { EXPECT_GT(W->height(), 0) << Where; }},
    Qts<QPlainTextEdit>("QPlainTextEdit"),
    Qts<QListView>("QListView"),
    Qts<QLabel>("QLabel"),
};

// Places every control in the layout (at I, I of them placed before), shows the window
// and checks each control.
void CheckEveryControlIn(const char* Kind, const std::function<QLayout*(QWidget* Window)>& MakeLayout,
                         const std::function<void(QLayout* L, QWidget* W, int I)>& Place)
{
    QWidget window;
    QLayout* layout = MakeLayout(&window);
    std::vector<QWidget*> widgets;
    for (const TLaidOutControl& c : Controls) {
        widgets.push_back(c.Make(&window));
        Place(layout, widgets.back(), int(widgets.size()) - 1);
    }
    window.resize(900, 2000);
    window.show();
    layout->activate();
    window.grab(); // the paint lays the documents out at the sizes the layout gave
    for (size_t i = 0; i < widgets.size(); ++i) {
        const std::string where = std::string(Controls[i].Name) + " in a " + Kind;
        EXPECT_GT(widgets[i]->width(), 0) << where;
        EXPECT_GT(widgets[i]->height(), 0) << where;
        Controls[i].ShowsItsContent(widgets[i], where);
    }
}

} // namespace

TEST(ControlsInALayout, EveryControlShowsAllOfItsContentBesideQtsOwnWidgets)
{
    CheckEveryControlIn(
        "vertical box", [](QWidget* Window) { return new QVBoxLayout(Window); },
        [](QLayout* L, QWidget* W, int) { static_cast<QVBoxLayout*>(L)->addWidget(W); });
    CheckEveryControlIn(
        "grid", [](QWidget* Window) { return new QGridLayout(Window); },
        [](QLayout* L, QWidget* W, int I) { static_cast<QGridLayout*>(L)->addWidget(W, I / 2, I % 2); });
}

TEST(ControlsInALayout, APanelAsksForTheBoundsItsHostGaveItElseForWhatQtsScrollingViewsAsk)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* sized = new THtPanel(nullptr, &window);
    sized->resize(300, 50);
    auto* unsized = new THtPanel(nullptr, &window);
    auto* view = new QListView(&window);
    for (QWidget* w : {static_cast<QWidget*>(sized), static_cast<QWidget*>(unsized), static_cast<QWidget*>(view)})
        layout->addWidget(w);
    window.resize(400, 600);
    window.show();
    layout->activate();
    EXPECT_EQ(sized->sizeHint(), QSize(300, 50)) << "the layout's sizes never feed back";
    EXPECT_EQ(unsized->sizeHint(), view->sizeHint());
    EXPECT_EQ(unsized->sizePolicy(), view->sizePolicy());
    EXPECT_EQ(unsized->height(), view->height());
}

// More asked for than there is room: the scrolling controls shrink as far as Qt's own
// scrolling views, and the captions keep what they need, as Qt's labels do.
TEST(ControlsInALayout, ACrowdedLayoutKeepsEveryCaptionWholeAndShrinksTheScrollingControls)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    const QString about = u"<b>About</b> this program &mdash; version 1.0"_qs;
    auto* label = new THtLabel(nullptr, &window);
    label->SetCaption(about);
    auto* wrapping = new THtLabel(nullptr, &window);
    wrapping->SetAutoSize(false);
    wrapping->SetWordWrap(true);
    wrapping->SetCaption(u"A caption with <b>bold</b> words, long enough to wrap at the width it gets. "_qs.repeated(2));
    // Captions higher than their text on one line.
    auto* check = new THtCheckBox(nullptr, &window);
    check->SetCaption(u"<b>check</b> this<br>on two lines"_qs);
    auto* radio = new THtRadioButton(nullptr, &window);
    radio->SetCaption(u"<b>radio</b><br>on two lines"_qs);
    auto* panel = new THtPanel(nullptr, &window);
    panel->SetHTMLText(Page);
    auto* box = new THtListBox(nullptr, &window);
    for (const QString& item : {u"<b>one</b>"_qs, u"two"_qs, u"three"_qs})
        box->Items().Add(item);
    box->Loaded();
    auto* tree = new THtVirtualTree(nullptr, &window);
    auto* qtLabel = new QLabel(about, &window);
    auto* qtView = new QListView(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{label, wrapping, check, radio, panel, box, tree, qtLabel, qtView})
        layout->addWidget(w);
    window.resize(420, 400);
    window.show();
    layout->activate();
    window.grab(); // the paint lays the captions out in the places they got

    ASSERT_GT(qtLabel->height(), 0);
    EXPECT_GE(qtLabel->height(), qtLabel->sizeHint().height()) << "Qt's label keeps its text's height";
    ASSERT_NE(label->Doc(), nullptr);
    EXPECT_GE(label->height(), label->Doc()->CalcHeight + 1);
    EXPECT_GE(label->height(), label->sizeHint().height());
    ASSERT_NE(wrapping->Doc(), nullptr);
    EXPECT_GE(wrapping->height(), wrapping->heightForWidth(wrapping->width()));
    EXPECT_LE(wrapping->Doc()->CalcHeight + 1, wrapping->height());
    // The check box's caption lies in (21, 3, Width - 1, Height - 1), the radio button's
    // in (20, 0, Width, Height).
    ASSERT_NE(check->Doc(), nullptr);
    EXPECT_LE(check->Doc()->CalcHeight, check->height() - 4);
    ASSERT_NE(radio->Doc(), nullptr);
    EXPECT_LE(radio->Doc()->CalcHeight, radio->height());
    for (QWidget* w : {static_cast<QWidget*>(panel), static_cast<QWidget*>(box), static_cast<QWidget*>(tree)}) {
        const std::string name = w->metaObject()->className();
        EXPECT_GT(w->height(), 0) << name;
        EXPECT_LE(w->minimumSizeHint().width(), qtView->minimumSizeHint().width()) << name;
        EXPECT_LE(w->minimumSizeHint().height(), qtView->minimumSizeHint().height()) << name;
    }

    // However narrow, a wrapping label is as wide as its widest word, as Qt's is; the
    // others keep their captions on one line.
    EXPECT_LT(wrapping->minimumSizeHint().width(), 100);
    EXPECT_GE(wrapping->minimumSizeHint().width(), wrapping->Doc()->WordWidth);
    EXPECT_EQ(label->minimumSizeHint(), label->sizeHint());
    window.resize(60, 400);
    layout->activate();
    EXPECT_GE(wrapping->width(), wrapping->minimumSizeHint().width());
    EXPECT_GE(check->width(), check->minimumSizeHint().width());
    EXPECT_GT(check->minimumSizeHint().width(), 21 + check->Doc()->WordWidth);
}

} // namespace controls_layout_test

