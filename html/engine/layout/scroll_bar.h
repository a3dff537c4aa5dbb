#pragma once

#include <cstdint>
#include <functional>

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };

// A scroll bar of an element with overflow scroll, as a model that the host control shows
// with a widget of its own. It keeps the platform's semantics: Max is the whole extent with
// the page included, so the position runs from Min to Max - PageSize + 1 (to Max without
// a page). Every change of the position, also one forced by a new range, fires OnChange.
class THtScrollBar
{
public:
    // The bars' thickness (the height of a horizontal bar, the width of a vertical one).
    static constexpr int32_t DefaultThickness = 17;
    static constexpr int32_t DefaultLength = 121;

    explicit THtScrollBar(TScrollBarKind AKind);
    THtScrollBar(const THtScrollBar&) = delete;
    THtScrollBar& operator=(const THtScrollBar&) = delete;

    TScrollBarKind Kind() const { return fKind; }
    int32_t Min() const { return fMin; }
    int32_t Max() const { return fMax; }
    int32_t PageSize() const { return fPageSize; }
    int32_t Position() const { return fPosition; }
    // The largest position the thumb can take.
    int32_t MaxPosition() const;

    void SetPosition(int32_t Value);
    // A maximum below the minimum is raised to it; the page is kept within the range.
    void SetRange(int32_t AMin, int32_t AMax, int32_t APageSize);
    void SetMax(int32_t Value) { SetRange(fMin, Value, fPageSize); }
    void SetPageSize(int32_t Value) { SetRange(fMin, fMax, Value); }

    int32_t LargeChange = 1; // the step of a click beside the thumb
    bool Visible = false;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width;
    int32_t Height;
    std::function<void(THtScrollBar* Sender)> OnChange;

private:
    TScrollBarKind fKind;
    int32_t fMin = 0;
    int32_t fMax = 100;
    int32_t fPageSize = 0;
    int32_t fPosition = 0;
};
