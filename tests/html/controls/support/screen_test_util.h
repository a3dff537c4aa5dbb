#pragma once

#include "platform/controls/screen.h"

#include <cstdint>
#include <utility>

// The screen is Height pixels tall while the object lives.
struct TScopedScreenHeight
{
    explicit TScopedScreenHeight(int32_t Height) : fPrevious(SetScreenHeightSource([Height] { return Height; })) {}
    ~TScopedScreenHeight() { SetScreenHeightSource(std::move(fPrevious)); }
    TScopedScreenHeight(const TScopedScreenHeight&) = delete;
    TScopedScreenHeight& operator=(const TScopedScreenHeight&) = delete;

private:
    std::function<int32_t()> fPrevious;
};
