// Every control of the library in a Qt layout, as a host places QWidgets: each asks for
// a size (the label its measured caption, the others their bounds or content) and so
// shows with a size of its own.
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

#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace controls_layout_test {

namespace {

struct TLaidOutControl
{
    const char* Name;
    std::function<QWidget*(QWidget* Parent)> Make;
};

template <class T>
TLaidOutControl Plain(const char* Name)
{
    return {Name, [](QWidget* Parent) { return new T(nullptr, Parent); }};
}

template <class T>
TLaidOutControl Captioned(const char* Name, const QString& Caption)
{
    return {Name, [Caption](QWidget* Parent) {
                auto* control = new T(nullptr, Parent);
                control->SetCaption(Caption);
                return control;
            }};
}

} // namespace

TEST(ControlsInALayout, EveryControlAsksForASizeAndShowsWithIt)
{
    THtLabel* label = nullptr;
    const TLaidOutControl controls[] = {
        Plain<THtPanel>("THtPanel"),
        Plain<THtTemplatePanel>("THtTemplatePanel"),
        Plain<THtMetroPanel>("THtMetroPanel"),
        {"THtLabel",
         [&](QWidget* Parent) {
             label = new THtLabel(nullptr, Parent);
             label->SetCaption(u"<b>Bold</b> and <i>italic</i> text"_qs);
             return label;
         }},
        {"THtListBox",
         [](QWidget* Parent) {
             auto* box = new THtListBox(nullptr, Parent);
             box->Items().Add(u"<b>one</b>"_qs);
             box->Loaded();
             return box;
         }},
        Captioned<THtCheckBox>("THtCheckBox", u"<b>check</b>"_qs),
        Captioned<THtRadioButton>("THtRadioButton", u"<b>radio</b>"_qs),
        {"THtTabSet",
         [](QWidget* Parent) {
             auto* tabs = new THtTabSet(nullptr, Parent);
             tabs->Tabs().SetText(u"<b>one</b>\ntwo"_qs);
             return tabs;
         }},
        Plain<THtStatusBar>("THtStatusBar"),
        Plain<THtCategoryButtons>("THtCategoryButtons"),
        Plain<THtSmartTabs>("THtSmartTabs"),
        Plain<THtVirtualTree>("THtVirtualTree"),
    };
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    std::vector<QWidget*> widgets;
    for (const TLaidOutControl& c : controls) {
        widgets.push_back(c.Make(&window));
        layout->addWidget(widgets.back());
    }
    window.resize(400, 2000);
    window.show();
    layout->activate();
    for (size_t i = 0; i < widgets.size(); ++i) {
        const QRect r = widgets[i]->geometry();
        EXPECT_GT(r.width(), 0) << controls[i].Name;
        EXPECT_GT(r.height(), 0) << controls[i].Name;
    }
    // The label is as high as its caption measures (the document's height plus one).
    ASSERT_NE(label->Doc(), nullptr);
    EXPECT_EQ(label->height(), label->Doc()->CalcHeight + 1);
    EXPECT_GT(label->height(), 10);
}

} // namespace controls_layout_test
