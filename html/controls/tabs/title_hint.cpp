/*
 * Places and shows the hint for a strip item's title. An empty document or a missing title returns
 * before the hint is touched, so callers hide an earlier hint first.
 */
#include "html/controls/tabs/title_hint.h"

#include "html/controls/common/balloon_hint.h"
#include "html/engine/document/document.h"
#include "platform/components/strings_property.h"
#include "platform/controls/screen.h"

#include <QWidget>

TPoint ItemHintPoint(const QWidget* Control, const TRect& R)
{
    const QPoint topLeft = Control->mapToGlobal(QPoint(R.Left, R.Top));
    // With the item's top at screen y 100 on a screen 1000 high, 100 < 500 picks R.Bottom; at 700
    // it picks R.Top.
    const int32_t y = topLeft.y() < ScreenHeight() / 2 ? R.Bottom : R.Top;
    const QPoint point = Control->mapToGlobal(QPoint(R.Left + (R.Right - R.Left) / 2, y));
    return TPoint{point.x(), point.y()};
}

void ShowItemTitleHint(THtBalloonHint& Hint, THtDocument* Doc, const QWidget* Control, const TRect& R,
                       const TStrings& Styles, const TGetUrlEvent& OnGetURL)
{
    if (!Doc || Doc->Count() == 0)
        return;
    const QString title = Doc->Nodes()->Items(0)->GetAttr(u"title");
    if (title.isEmpty())
        return;
    Hint.SetStyles(Styles);
    if (OnGetURL)
        Hint.OnGetURL = OnGetURL;
    Hint.SetDescription(title);
    Hint.ShowHint(ItemHintPoint(Control, R));
}
