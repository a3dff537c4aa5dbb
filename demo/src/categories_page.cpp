// The "Categories" page: category buttons whose items are HTML, with a badge and the
// dates of the current day and week, and an editor for their style sheet.
#include "demo/src/main_form.h"

#include "html/controls/tabs/ht_category_buttons.h"
#include "platform/components/application_errors.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/date_time.h"
#include "platform/system/clock.h"
#include "platform/widgets/button_category.h"
#include "platform/widgets/source_editor.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The style is written inline, so these dates need no rule in the sheet that the page's editor
// changes.
QString DateSpan(TDateTime Day)
{
    return QStringLiteral("<span style=\"font-size: 10px; color: #208020\">") +
           FormatDateTime(QStringLiteral("dd.mm.yyyy"), Day) + QStringLiteral("</span>");
}

} // namespace

// Only builds and connects the widgets; the tree and the editor get their contents from
// FillCategoryButtons, which needs both to exist.
void TForm1::CreateCategoriesPage()
{
    CategoriesSheet = new QWidget;
    Tree2 = new THtCategoryButtons(nullptr, CategoriesSheet);
    Tree2->SetName(QStringLiteral("Tree2"));
    Tree2->SetButtonHeight(28);
    Tree2->setFixedWidth(260);
    CatEditor = new TSourceEditor(TSourceLanguage::slCSS, CategoriesSheet);
    CatEditor->setObjectName(QStringLiteral("CatEditor"));
    Button7 = new QPushButton(QStringLiteral("Apply"), CategoriesSheet);
    Button7->setObjectName(QStringLiteral("Button7"));
    connect(Button7, &QPushButton::clicked, this, [this] { RunGuarded([&] { Button7Click(); }); });
    auto* side = new QVBoxLayout;
    side->addWidget(CatEditor, 1);
    side->addWidget(Button7, 0, Qt::AlignLeft);
    auto* layout = new QHBoxLayout(CategoriesSheet);
    layout->addWidget(Tree2);
    // The tree keeps its fixed 260 pixels, and the stretch gives all further width to the editor's
    // side.
    layout->addLayout(side, 1);
    PageControl1->addTab(CategoriesSheet, QStringLiteral("Categories"));
}

// Adds to the tree without clearing it first. The dates are worked out here once and stay as
// written until the items are filled again.
void TForm1::FillCategoryButtons()
{
    TButtonCategory* brands = Tree2->AddCategory(QStringLiteral("Brands"));
    brands->AddItem(QStringLiteral("Northwind"));
    brands->AddItem(QStringLiteral("Bluefield"));
    brands->AddItem(QStringLiteral("Acme Motors"));

    TButtonCategory* support = Tree2->AddCategory(QStringLiteral("Support"));
    support->AddItem(QStringLiteral(
        "Tracking <span style=\"display: inline-block; width: 16px; height: 16px; border-radius: 8px; "
        "background-color: red; color: white; font-size: 10px; font-weight: bold; text-align: center\">3</span>"));
    support->AddItem(QStringLiteral("Helpdesk"));

    // The whole part of a date-time is its day, so floor drops the time. From it the week's start
    // is counted back: Wednesday is 4, and (4 + 5) % 7 gives 2 days; Sunday is 1 and gives 6;
    // Monday is 2 and gives 0.
    const TDateTime today = std::floor(NowDateTime());
    // The platform counts Sunday as 1: Monday starts the week, Sunday ends it.
    const TDateTime monday = today - (DayOfWeek(today) + 5) % 7;
    TButtonCategory* period = Tree2->AddCategory(QStringLiteral("Period"));
    period->AddItem(QStringLiteral("Today ") + DateSpan(today));
    period->AddItem(QStringLiteral("Last Week ") + DateSpan(monday) + QStringLiteral(" - ") + DateSpan(monday + 6));
    period->AddItem(QStringLiteral("Last Year"));
    // The editor starts from the tree's own sheet, so pressing Apply without an edit puts the same
    // text back.
    CatEditor->setPlainText(Tree2->Styles().Text());
}

// Replaces the whole sheet with the editor's text, so rules deleted there are gone from the tree
// as well. update() only schedules the repaint, which comes with the event loop.
void TForm1::Button7Click()
{
    Tree2->Styles().SetText(CatEditor->toPlainText());
    Tree2->update();
}
