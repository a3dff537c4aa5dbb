/*
 * Paints each category button as a small HTML document. ButtonHtml turns the button's state into
 * CSS classes and fills the template; DrawButton parses the result under the control's style
 * rules, draws it into the button's rectangle and adds a grey line beneath. Both texts are string
 * lists, and changing either one repaints the control.
 */
#include "html/controls/tabs/ht_category_buttons.h"

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/document/document.h"
#include "html/engine/style/element_style.h"
#include "platform/runtime/format.h"
#include "platform/graphics/canvas.h"

#include <QPainter>
#include <memory>

THtCategoryButtons::THtCategoryButtons(TComponent* AOwner, QWidget* Parent) : TCategoryButtons(AOwner, Parent)
{
    SetClassName(QStringLiteral("THtCategoryButtons"));
    fStyles.Add(QStringLiteral("body {width: 100%}"));
    fStyles.Add(QStringLiteral("div.htcategory {color: navy; border: solid white 1px; font-size: 12px; "
                               "border-radius: 3px; padding: 3 3; margin: 2 2;}"));
    fStyles.Add(QStringLiteral("div.htcategory.selected {background-color: #ee9020; color: white}"));
    fStyles.Add(QStringLiteral("div.htcategory.hot {border: solid #ee9020 1; }"));
    fStyles.Add(QStringLiteral("div.htcategory.down {margin: 3 3; }"));
    fTemplate.Add(QStringLiteral("<div class=\"htcategory %s\">%s</div>"));
    // The handlers are set after the default lines are added, so filling the lists asks for no
    // repaint.
    fStyles.OnChange = [this] { update(); };
    fTemplate.OnChange = [this] { update(); };
}

THtCategoryButtons::~THtCategoryButtons()
{
    MarkDestroying();
    // Detached first, so that no change to the lists during destruction can call update on this
    // control.
    fStyles.OnChange = nullptr;
    fTemplate.OnChange = nullptr;
}

QString THtCategoryButtons::ButtonHtml(const QString& Caption, TButtonDrawState State) const
{
    QString classes;
    if (State[bdsSelected])
        classes += QStringLiteral("selected ");
    if (State[bdsFocused])
        classes += QStringLiteral("focused ");
    if (State[bdsHot])
        classes += QStringLiteral("hot ");
    if (State[bdsDown])
        classes += QStringLiteral("down ");
    // Drops the trailing space: selected and hot give "selected hot". With no state set the string
    // is empty and chop leaves it so.
    classes.chop(1);
    // The classes fill the template's first %s and the caption its second, so a changed template
    // must keep that order.
    return Format(fTemplate.Text(), {classes, Caption});
}

void THtCategoryButtons::DrawButton(const TButtonItem* Button, TCanvas* Canvas, const TRect& R,
                                    TButtonDrawState State)
{
    const QString html = ButtonHtml(Button->Caption, State);
    {
        auto doc = NewHtDocument();
        doc->Style()->FontName = FontName();
        // The rules are parsed before the markup, so they are in place when the elements are made.
        doc->Styles->Parse(fStyles.Text(), -1, false);
        doc->DoubleBuffered = true;
        doc->Parse(html);
        doc->Draw(Canvas, R);
    }
    QPainter* painter = Canvas->Painter();
    // The line lies below R, so it is drawn without the canvas's clip and transform; save and
    // restore give both back to the caller.
    painter->save();
    painter->resetTransform();
    painter->setClipping(false);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QColor(0xEE, 0xEE, 0xEE));
    // The platform's line leaves out its end point.
    painter->drawLine(R.Left, R.Bottom + 1, R.Right - 1, R.Bottom + 1);
    painter->restore();
}
