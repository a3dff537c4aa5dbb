// The "Metro UI" page: six tiles coloured from the tile panel's palette.
#include "demo/src/main_form.h"

#include "html/controls/tiles/metro_item.h"
#include "html/controls/tiles/metro_panel.h"

#include <QVBoxLayout>

// The image list and the page control must exist already, so the constructor calls this after both
// are made. The panel stays without tiles until FormCreate calls FillMetroItems.
void TForm1::CreateMetroPage()
{
    MetroSheet = new QWidget;
    HtMetroPanel = new THtMetroPanel(nullptr, MetroSheet);
    HtMetroPanel->SetName(QStringLiteral("HtMetroPanel"));
    HtMetroPanel->SetItemWidth(180);
    HtMetroPanel->SetItemHeight(120);
    HtMetroPanel->SetImages(metro);
    auto* layout = new QVBoxLayout(MetroSheet);
    layout->addWidget(HtMetroPanel);
    PageControl1->addTab(MetroSheet, QStringLiteral("Metro UI"));
}

void TForm1::FillMetroItems()
{
    struct TTile
    {
        const char* Id;
        const char* Caption;
        const char* Description;
        const char* Info;
        int32_t Image;
    };
    // Captions are markup: the first one embeds a picture by its "/form/" address, which the
    // window's resolver answers, so the tiles are filled after that resolver is installed. The
    // texts are read as Latin-1, so a character outside it would come out wrong.
    static const TTile tiles[] = {
        {"0", "Accounts <span style=\"margin-left: 120px\"><img src=\"/form/form1/image2\"></span>",
         "Search for accouns, edit account information, create and delete accounts", "23", 1},
        {"1", "Mail ", "View users emails, send and receive emails", "146", 2},
        {"2", "Bills", "View and print bills", "", 3},
        {"3", "Docs", "View, print, create and delete documents", "", 4},
        {"4", "Payments", "View payment history. Transfer payments between accounts", "", 5},
        {"5", "Settings", "Manage system settings", "", 6},
    };
    // Colour 0: the panel gives each tile its palette colour.
    for (const TTile& t : tiles)
        HtMetroPanel->Items().AddItem(std::make_unique<THtMetroItem>(
            QString::fromLatin1(t.Id), QString::fromLatin1(t.Caption), QString::fromLatin1(t.Description),
            QString::fromLatin1(t.Info), t.Image, 0));
    // Rendering once after the loop covers all six tiles together.
    HtMetroPanel->Render();
}
