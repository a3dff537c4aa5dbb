#pragma once

#include "html/engine/document/document.h"
#include "platform/widgets/status_panel.h"

#include <atomic>
#include <memory>

// A status panel whose text is HTML, drawn by its bar (psOwnerDraw). Its document is
// built from the text when first needed and again after the text changed, with what the
// bar holds at that moment: font, style lines, URL resolver and click handler.
//
// The document's own repaint requests do not paint: they wait for the bar's next mouse
// move or leave over the panel, which repaints the bar (TakeRepaintRequest).
class THtStatusPanel : public TStatusPanel
{
public:
    explicit THtStatusPanel(TStatusBar& Owner);
    ~THtStatusPanel() override;

    // The document of the current text.
    THtDocument* GetDoc();
    // The document as it is, possibly of an older text; null before the first build.
    THtDocument* Doc() const { return fDoc.get(); }
    // Whether the document asked for a repaint since the last call.
    bool TakeRepaintRequest() { return fRepaintAsked.exchange(false); }

private:
    THtDocumentPtr fDoc;
    // The document clears its NeedRepaint once its handler returns, so the request is
    // kept here as well until the bar asks.
    std::atomic<bool> fRepaintAsked{false};
};
