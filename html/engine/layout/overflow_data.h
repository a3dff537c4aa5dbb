#pragma once

#include "html/engine/layout/scroll_bar.h"
#include "platform/runtime/geometry.h"

#include <cstdint>
#include <memory>

class TElement;
class THtDocumentControl;

// The scroll state of an element with overflow scroll: the offsets by which its children
// are drawn and hit-tested, and the two scroll bars the host control shows. Positions on
// the host are in its pixels: the document's offset plus document pixels times the
// surface's scale factor.
class TOverflowData
{
public:
    explicit TOverflowData(TElement* E);
    ~TOverflowData();
    TOverflowData(const TOverflowData&) = delete;
    TOverflowData& operator=(const TOverflowData&) = delete;

    // The bars' change event: the offsets follow the bars and the document repaints.
    void Change(THtScrollBar* Sender);
    // Shows the bars the element's overflow asks for along its edges; hides both while
    // the element is not visible.
    void Updatepos();

    int32_t HOffset() const { return fHOffset; }
    int32_t VOffset() const { return fVOffset; }
    // Clamped to 0..Max - PageSize of the bar; a change moves the bar (without its change
    // event) and scrolls the element's content area on the host.
    void SetHOffset(int32_t Value);
    void SetVOffset(int32_t Value);

    std::unique_ptr<THtScrollBar> HBar;
    std::unique_ptr<THtScrollBar> VBar;
    TElement* Element;

private:
    void SetOffset(THtScrollBar& Bar, int32_t& Offset, int32_t Value);
    // Document pixels relative to the element's origin as host pixels.
    int32_t HostX(int32_t x) const;
    int32_t HostY(int32_t y) const;
    int32_t Scaled(int32_t length) const;

    THtDocumentControl* fControl = nullptr;
    int32_t fHOffset = 0;
    int32_t fVOffset = 0;
};
