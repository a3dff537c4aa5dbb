#pragma once

#include "html/engine/document/document.h"
#include "platform/controls/panel.h"

// The box of the hidden "Layout" page: a plain panel that hosts a document it does not
// own. The page's native controls sit on its client area, where the document's
// "control" elements place them, and it paints the document over its client area.
class TLayBox : public TPanel, public THtDocumentControl
{
public:
    explicit TLayBox(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);

    // The document painted here; null paints the panel's colour.
    THtDocument* Doc = nullptr;

    // The document has no element scroll bars to show here.
    void ScrollBarCreated(THtScrollBar*) override {}
    void ScrollBarDestroyed(THtScrollBar*) override {}
    void ScrollArea(int32_t, int32_t, const TRect&) override { Invalidate(); }
    bool GetBoundsRect(TRect& R) const override;
    TWinControl* ControlsWindow() const override { return fClientControl.get(); }
    TWinControl* OwnerForm() const override;

protected:
    void Paint() override;

private:
    std::unique_ptr<TWinControl> fClientControl; // stands for the client area
};
