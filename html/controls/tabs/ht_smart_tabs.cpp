/*
 * Renders each tab's HTML text by taking over the control's own OnCustomDraw: the constructor
 * points it at CustomDraw, which gets its markup from TabHtml and draws it through a document that
 * lives for that one call. Both string lists repaint the control when they change, so nothing has
 * to be cached or invalidated. Measuring goes separately through GetTabName, which sees the text
 * without the template.
 */
#include "html/controls/tabs/ht_smart_tabs.h"

#include "html/controls/tabs/strip_tags.h"
#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/document/document.h"
#include "html/engine/style/element_style.h"
#include "platform/runtime/format.h"

#include <cstdlib>
#include <memory>

THtSmartTabs::THtSmartTabs(TComponent* AOwner, QWidget* Parent) : TrkSmartTabs(AOwner, Parent)
{
    SetClassName(QStringLiteral("THtSmartTabs"));
    fStyles.Add(QStringLiteral("div {white-space: nowrap}"));
    fStyles.Add(QStringLiteral(".new {display: inline-block; height: 12px; background: red; border-radius: 6px; "
                               "color: white; font-size: 10px; font-weight: bold; padding: 1px 3px 0x 4px; "
                               "text-align: center;}"));
    fStyles.Add(QStringLiteral(".count {float: right; display: inline-block; height: 13px;  border: solid #aaaaff "
                               "1px; border-radius: 6px; color: blue; font-size: 10px; font-weight: bold; padding: "
                               "1px 3px 0x 4px; text-align: center; margin-right: 1}"));
    fTemplate.Add(QStringLiteral("<div class=\"%s\">%s</div>"));
    // Set after the built-in lines are added, so filling the lists during construction asks for no
    // repaint.
    fStyles.OnChange = [this] { update(); };
    fTemplate.OnChange = [this] { update(); };
    OnCustomDraw = [this](TrkSmartTabs* Sender, TCanvas* ACanvas, const TRect& ARect, const QString& AText,
                          TabState AState, int32_t AIndex) { CustomDraw(Sender, ACanvas, ARect, AText, AState, AIndex); };
}

THtSmartTabs::~THtSmartTabs()
{
    MarkDestroying();
    // The handlers capture this, so they are detached before the lists and the base control are
    // torn down.
    fStyles.OnChange = nullptr;
    fTemplate.OnChange = nullptr;
}

// Measured as plain text.
QString THtSmartTabs::GetTabName(int32_t AIndex)
{
    return StripTags(TrkSmartTabs::GetTabName(AIndex));
}

QString THtSmartTabs::TabHtml(const QString& AText, TabState AState) const
{
    QString classes = AState == stSelected ? QStringLiteral("selected,") : AState == stHot ? QStringLiteral("hot,")
                                                                                            : QString();
    // Drops the trailing comma: "selected," becomes "selected". For any other state the string is
    // empty and chop leaves it so, giving class="".
    classes.chop(1);
    return Format(fTemplate.Text(), {classes, AText});
}

void THtSmartTabs::CustomDraw(TrkSmartTabs*, TCanvas* ACanvas, const TRect& ARect, const QString& AText,
                              TabState AState, int32_t)
{
    const QString html = TabHtml(AText, AState);
    auto doc = NewHtDocument();
    doc->Style()->FontName = FontName();
    // The font height may be negative, so its magnitude is taken: -13 gives 13 pixels.
    doc->Style()->FontSize.SetMeasurePixels(std::abs(FontHeight()));
    doc->Styles->Parse(fStyles.Text(), -1, false);
    doc->Parse(html);
    doc->Draw(ACanvas, Rect(ARect.Left + LeftMargin, ARect.Top + 5, ARect.Right - RightMargin, ARect.Bottom));
}
