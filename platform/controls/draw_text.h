#pragma once

#include "platform/runtime/geometry.h"

#include <QString>
#include <cstdint>

class QPainter;

// The platform's text-drawing call: Format is a set of the DT_ flags below. Text is drawn
// with the painter's font and pen; DT_CALCRECT draws nothing and sets R's right and bottom
// to the extent the text needs from R's top-left (R's width bounds a word-broken text).
inline constexpr uint32_t DT_LEFT = 0x0;
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
inline constexpr uint32_t DT_VCENTER = 0x4;
inline constexpr uint32_t DT_BOTTOM = 0x8;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_CALCRECT = 0x400;
inline constexpr uint32_t DT_NOPREFIX = 0x800;

// The height of the text drawn or measured; 0 for an inactive painter.
int32_t DrawTextRect(QPainter& Painter, const QString& Text, TRect& R, uint32_t Format);
