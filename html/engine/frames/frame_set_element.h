#pragma once

#include "html/engine/frames/frame_element.h"
#include "html/engine/style/measure.h"

#include <QString>
#include <cstdint>
#include <vector>

// A "frameset": divides its content box into rows (its "rows" list) or columns (its
// "cols" list). Its frames are its direct children that are frames or frame sets, so a
// set nested in a set is one of the outer set's frames and divides what that gives it.
//
// The sizes are computed at the first layout and then kept: later changes of the set's
// size do not move them, only drags of the edges between frames do.
class TFrameSetElement : public TFrameElement
{
public:
    static THtmlNodeClass NodeClass();

    // The frame index of Frame among the frames (other children do not count); -1 when
    // it is not one of them.
    int32_t FrameIndex(const TElement* Frame) const;
    // The size of Frame in pixels; 0 when it is no frame of the set or has no entry.
    int32_t FrameSize(const TElement* Frame) const;
    // The sum of the sizes of the frames before E; 0 for the first frame and for an
    // element that is no frame of the set.
    int32_t FrameLeft(const TElement* E) const;
    // Moves the edge after frame E so that E gets the size H (rows) or W (columns) and
    // the next frame what E gives up or takes. Nothing for the last frame, for an
    // element that is no frame, or for a size of 0. The edge stops at the far edge of
    // the next frame: no size goes below 0.
    void UpdateSize(const TElement* E, int32_t W, int32_t H);

    // "rows" and "cols" replace the list (the later one wins); other attributes are a
    // frame's.
    void ParseAttribute(const QString& Name, const QString& Value) override;
    // Computes the sizes when there are none yet, then lays the frames out.
    void CalcInnerElements() override;

    // The entries of the list, percentages of the set's content height (rows) or width
    // (columns).
    std::vector<TMeasure> Rows;
    // The size of each frame in pixels, by frame index; empty before the first layout.
    std::vector<int32_t> Sizes;
    // A list of rows, else of columns.
    bool IsRows = false;

private:
    int32_t FrameCount() const;
    // Reads the list: entries separated by ","; an entry without a number ("*") is
    // 0 pixels.
    void ParseFrameSizes(const QString& Text, bool AsRows);
    // Sizes from the entries and the set's content size.
    void CalcFrameSizes();

    // The sizes were made while the set had no size yet (a layout before the host had
    // its size): the next layout makes them again.
    bool fSizesProvisional = false;
};
