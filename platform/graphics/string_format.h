#pragma once

#include <cstdint>

enum TStringFormatFlags : int32_t {
    StringFormatFlagsDirectionRightToLeft = 0x0001,
    StringFormatFlagsNoFitBlackBox = 0x0004,
    StringFormatFlagsMeasureTrailingSpaces = 0x0800,
    StringFormatFlagsNoWrap = 0x1000,
    StringFormatFlagsLineLimit = 0x2000,
    StringFormatFlagsNoClip = 0x4000,
};

enum TStringAlignment : int32_t {
    StringAlignmentNear = 0,
    StringAlignmentCenter = 1,
    StringAlignmentFar = 2,
};

enum TStringTrimming : int32_t {
    StringTrimmingNone = 0,
    StringTrimmingCharacter = 1,
    StringTrimmingWord = 2,
    StringTrimmingEllipsisCharacter = 3,
    StringTrimmingEllipsisWord = 4,
    StringTrimmingEllipsisPath = 5,
};

// How text is placed in its layout rectangle. The graphics layer lays text out on one
// line: it never wraps or trims. Near is the left edge for left-to-right text and the
// right edge for right-to-left text; the line alignment places the line vertically.
// Without NoClip, drawing is clipped to a non-empty layout rectangle; without
// MeasureTrailingSpaces, measuring leaves trailing spaces out.
class TGPStringFormat
{
public:
    explicit TGPStringFormat(int32_t formatFlags = 0) : fFlags(formatFlags) {}

    // The format for exact layout: no clipping, no trimming, near alignment.
    static TGPStringFormat GenericTypographic()
    {
        TGPStringFormat format(StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit |
                               StringFormatFlagsNoClip);
        format.SetTrimming(StringTrimmingNone);
        return format;
    }

    int32_t GetFormatFlags() const { return fFlags; }
    void SetFormatFlags(int32_t flags) { fFlags = flags; }
    TStringAlignment GetAlignment() const { return fAlignment; }
    void SetAlignment(TStringAlignment alignment) { fAlignment = alignment; }
    TStringAlignment GetLineAlignment() const { return fLineAlignment; }
    void SetLineAlignment(TStringAlignment alignment) { fLineAlignment = alignment; }
    TStringTrimming GetTrimming() const { return fTrimming; }
    void SetTrimming(TStringTrimming trimming) { fTrimming = trimming; }

private:
    int32_t fFlags;
    TStringAlignment fAlignment = StringAlignmentNear;
    TStringAlignment fLineAlignment = StringAlignmentNear;
    TStringTrimming fTrimming = StringTrimmingCharacter;
};
