// The tile panel: its page, its properties and its link clicks.
#include "html/controls/tiles/metro_panel.h"

#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"

// Begins with a blank and has doubled blanks in three places: applications that replace
// the sheet compare with it.
const QString THtMetroPanel::DefaultStyles = QStringLiteral(
    " body {background-color: #333; font-family: Segoe UI Light; } .main {width:95%; height: 100%; margin"
    ": 10 20 20 20;} a {text-decoration: none}.title {font-size: 30px; margin: 20 30 10 5; color: white}."
    "paneltitle {display: inline-block; font-size: 26px; color: white; }.panel { display: inline-block; m"
    "argin: 5 5 5 5; padding: 5 5 5 5; width: 360px; height: 120px; opacity: 0.7; border: solid 1px; bord"
    "er-color: #333; transition: left 0.8s; transition: top 0.8s; transition: border-color 0.2s;  transit"
    "ion: opacity 0.2s;  position: relative;}.panel:hover {border-color: white;  opacity: 0.99; }.desc {f"
    "ont-size: 14px; margin: 10 0 0 0; color: white; }.info { font-size: 14px; float: right; color: white"
    "; font-weight: bold; margin-right: 5}");

THtMetroPanel::THtMetroPanel(TComponent* AOwner, QWidget* Parent)
    : THtPanel(AOwner, Parent), fItems(std::make_unique<THtMetroList>())
{
    SetClassName(QStringLiteral("THtMetroPanel"));
    // An application that sets OnUrlClick itself replaces the tile dispatch.
    OnUrlClick = [this](TElement* Sender) { MetroUrlClick(Sender); };
    // The sheet is set without a Render, so no page is written until the application or a size
    // setter asks for one.
    Styles().SetText(DefaultStyles);
}

// The items go before the panel's document and lists.
THtMetroPanel::~THtMetroPanel()
{
    fItems.reset();
}

void THtMetroPanel::CreateDocument(void* Sender)
{
    // Counted before the base class builds, so a handler that runs during the build already sees
    // the new number. A number noted earlier that still matches means no build has begun since.
    ++fGeneration;
    THtPanel::CreateDocument(Sender);
}

void THtMetroPanel::SetItemHeight(int32_t Value)
{
    fItemHeight = Value;
    // Writes the whole page again at once, even for an unchanged value; a new close button index
    // waits for the next Render instead.
    Render();
}

void THtMetroPanel::SetItemWidth(int32_t Value)
{
    fItemWidth = Value;
    Render();
}

void THtMetroPanel::Render()
{
    QString html = QStringLiteral("<body width=\"100%\" height=\"100%\"><div class=\"main\">");
    // 0 is a valid image index, so only a negative one leaves the button out.
    if (fCloseButton >= 0)
        html += Format(QStringLiteral("<div style=\"float:right; width: 70px\"><a id=\"close\"><img src=\"%d\"/></a></div>"),
                       {fCloseButton});
    html += Format(QStringLiteral("<div class=\"title\">%s</div>"), {Caption()});
    // List order is page order, so a change made through Items shows only after the next Render.
    for (int32_t i = 0; i < fItems->Count(); ++i)
        html += fItems->GetItem(i)->AsHTML(fItemWidth, fItemHeight);
    html += QStringLiteral("</div></body>");
    // The page is collected first and assigned once, so the document is not built again for each
    // tile.
    HTML().SetText(html);
}

void THtMetroPanel::MetroUrlClick(TElement* Sender)
{
    if (!Sender)
        throw EConvertError(QStringLiteral("Invalid class typecast"));
    const QString id = Sender->Id();
    // This id is reserved for the button: a tile with the Id "close" would end up here and never
    // reach OnItemClick, even when OnCloseClick is unset.
    if (id == u"close") {
        if (OnCloseClick)
            OnCloseClick(this);
    } else if (OnItemClick) {
        // An id that names no tile is ignored, and of several tiles with the same Id the first one
        // is reported.
        if (THtMetroItem* item = fItems->FindItem(id))
            OnItemClick(item);
    }
}
