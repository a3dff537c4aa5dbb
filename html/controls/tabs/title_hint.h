#pragma once

#include "html/engine/dom/engine_globals.h"
#include "platform/runtime/geometry.h"

class QWidget;
class TStrings;
class THtBalloonHint;
class THtDocument;

// Where a strip control shows the title hint of an item whose rectangle in the control's
// client coordinates is R, in screen coordinates: centred under the item when the item
// lies in the upper half of the screen, centred on its top edge otherwise. The point is
// not kept on the screen.
TPoint ItemHintPoint(const QWidget* Control, const TRect& R);

// Shows the "title" of the document's first element, when it has one, as Hint at the
// item's hint point, with the control's style lines and URL resolver.
void ShowItemTitleHint(THtBalloonHint& Hint, THtDocument* Doc, const QWidget* Control, const TRect& R,
                       const TStrings& Styles, const TGetUrlEvent& OnGetURL);
