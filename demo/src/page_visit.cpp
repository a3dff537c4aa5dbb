/*
 * Walks through the window's tabs, brings each to the front and writes one line of facts about it,
 * with a picture of the window saved on request. VisitPages drives the walk and makes the checks
 * common to all pages; PageFacts adds those of a particular page, mostly by counting elements in a
 * panel's document. Failures are not thrown or returned: they appear in the output as facts
 * starting with "problem:". The form must be fully built, since its component pointers are used
 * directly.
 */
#include "demo/src/page_visit.h"

#include "demo/src/main_form.h"
#include "html/controls/label/ht_label.h"
#include "html/controls/lists/ht_check_box.h"
#include "html/controls/lists/ht_list_box.h"
#include "html/controls/lists/ht_radio_button.h"
#include "html/controls/panel/ht_panel.h"
#include "html/controls/tabs/ht_category_buttons.h"
#include "html/controls/tabs/ht_smart_tabs.h"
#include "html/controls/tabs/ht_status_bar.h"
#include "html/controls/tiles/metro_panel.h"
#include "html/controls/tree/ht_virtual_tree.h"
#include "html/engine/dom/element.h"
#include "html/markup/graphics/surface.h"
#include "platform/widgets/source_editor.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QSet>
#include <QSlider>
#include <QTabWidget>
#include <QTextStream>
#include <functional>

namespace {

// Counts the descendants of E that pass Test, but not E itself; a null E gives 0. The search goes
// on below a match, so a matching row that holds another matching row adds 2.
int32_t CountElements(const TElement* E, const std::function<bool(const TElement*)>& Test)
{
    int32_t n = 0;
    for (int32_t i = 0; E && i < E->Count(); ++i)
        if (const TElement* child = E->Element(i))
            n += (Test(child) ? 1 : 0) + CountElements(child, Test);
    return n;
}

// A panel without a document counts as 0. The tag must match exactly, including its case.
int32_t CountTag(const THtPanel* Panel, const QString& Tag)
{
    return CountElements(Panel->Doc(), [&](const TElement* E) { return E->Tag() == Tag; });
}

// Whether the picture shows more than one colour: a page that painted nothing is blank.
bool Blank(const QImage& Image)
{
    // One known pixel format makes the comparison depend on colour alone, whatever format the grab
    // delivered.
    const QImage image = Image.convertToFormat(QImage::Format_RGB32);
    // Every second pixel of every second row is enough and saves time: a 5 by 5 picture is judged
    // by 9 pixels. A detail lying wholly on odd rows or columns goes unnoticed.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    // A picture with no pixels ends here too and counts as blank.
    return true;
}

// The facts of the pages the hook knows; other pages get the common ones only.
QStringList PageFacts(TForm1& F, QWidget* Page)
{
    const auto n = [](const char* Text, qsizetype Count) { return QString::fromLatin1(Text).arg(Count); };
    if (Page == F.LabelsSheet)
        return {F.L->Caption() == F.LabelEditor->toPlainText() ? "label shows its editor's text" : "problem: label"};
    if (Page == F.ListBoxSheet)
        return {n("list items: %1", F.ListBox1->Items().Count())};
    if (Page == F.MenuSheet)
        return {n("menu items: %1", F.PopupMenu1->actions().size())};
    if (Page == F.TextFlowSheet)
        return {n("text flow paragraphs: %1", CountTag(F.HtPanel1, QStringLiteral("p")))};
    if (Page == F.CategoriesSheet)
        return {n("categories: %1", F.Tree2->CategoryCount())};
    if (Page == F.TabsSheet)
        return {n("tabs: %1", F.Tabs->Tabs().Count())};
    if (Page == F.CheckBoxesSheet)
        return {n("check boxes: %1", F.CheckBoxesSheet->findChildren<THtCheckBox*>().size()),
                n("radio buttons: %1", F.CheckBoxesSheet->findChildren<THtRadioButton*>().size())};
    if (Page == F.VirtualTreeSheet)
        return {n("tree rows: %1", F.Tree->RootNodeCount())};
    if (Page == F.StandardTabsSheet)
        return {n("status panels: %1", F.HtStatusBar1->PanelCount())};
    if (Page == F.MetroSheet)
        return {n("tiles: %1", F.HtMetroPanel->Items().Count())};
    // Each panel's document must have the one beneath as its parent. The two links are checked
    // separately, so the output tells which is broken. HtPanel4 and HtPanel5 must have documents
    // by now.
    if (Page == F.TransparencySheet) {
        const bool outer = F.HtPanel4->Doc()->ParentDocument == F.HtPanel3->Doc();
        const bool inner = F.HtPanel5->Doc()->ParentDocument == F.HtPanel4->Doc();
        return {outer ? "HtPanel4 shows HtPanel3 beneath" : "problem: HtPanel4 is not transparent",
                inner ? "HtPanel5 shows HtPanel4 beneath" : "problem: HtPanel5 is not transparent"};
    }
    if (Page == F.SideBarSheet)
        return {n("side bar items: %1", CountTag(F.SideBarPanel, QStringLiteral("a")))};
    if (Page == F.SvgSheet)
        return {n("map regions: %1", CountTag(F.SVGPanel, QStringLiteral("path")))};
    if (Page == F.ScriptsSheet)
        return {n("script rows: %1", CountTag(F.ScriptPanel, QStringLiteral("tr"))),
                n("zoom: %1", F.TrackBar2->value())};
    // An element whose data-hint is empty is not counted.
    if (Page == F.HintsSheet)
        return {n("hints: %1", CountElements(F.HtPanel8->Doc(), [](const TElement* E) {
                      return !E->GetAttr(u"data-hint").isEmpty();
                  }))};
    return {};
}

} // namespace

// The tab that was current before the call is not selected again afterwards.
void VisitPages(TForm1& Form, QTextStream& Out, const QString& ShotFolder)
{
    QTabWidget* pages = Form.PageControl1;
    Out << "Pages: " << pages->count() << Qt::endl;
    for (int i = 0; i < pages->count(); ++i) {
        // Read before the tab is made visible, as this value decides whether to hide it again at
        // the end of the pass.
        const bool hidden = !pages->isTabVisible(i);
        pages->setTabVisible(i, true);
        pages->setCurrentIndex(i);
        // Lets pending layout, paint and page-change events run, so the checks and grabs below see
        // the new page and not a half-shown one.
        QApplication::processEvents();
        QWidget* page = pages->widget(i);
        QStringList facts;
        if (hidden)
            facts << QStringLiteral("hidden tab");
        if (pages->currentWidget() != page || !page->isVisible())
            facts << QStringLiteral("problem: not shown");
        // The saved picture shows the whole window, but the blank test takes the page alone: the
        // tab bar around it would always bring in further colours.
        const QImage shot = Form.grab().toImage();
        if (Blank(page->grab().toImage()))
            facts << QStringLiteral("problem: blank");
        // Hidden panels and panels without HTML are skipped, since they may rightly have nothing
        // to show.
        for (THtPanel* panel : page->findChildren<THtPanel*>())
            if (panel->isVisible() && panel->HTML().Count() > 0 && (!panel->Doc() || panel->Doc()->Count() == 0))
                facts << QStringLiteral("problem: %1 has no document").arg(panel->objectName());
        facts << PageFacts(Form, page);
        facts << (Form.HtPanel6->isVisible() ? QStringLiteral("animation panel shown")
                                             : QStringLiteral("animation panel hidden"));
        const QString caption = pages->tabText(i);
        // Qt::endl flushes, so the lines of finished pages are already out if a later page stops
        // the program.
        Out << "Page " << i << " \"" << caption << "\": " << facts.join(QStringLiteral("; ")) << Qt::endl;
        // The index is padded to two digits so that files sort in tab order: index 3 with caption
        // "Tabs" gives "03 Tabs.png". The folder must exist, because saving does not create it.
        if (!ShotFolder.isEmpty())
            shot.save(QDir(ShotFolder).filePath(QStringLiteral("%1 %2.png").arg(i, 2, 10, QChar(u'0')).arg(caption)));
        if (hidden)
            pages->setTabVisible(i, false);
    }
}
