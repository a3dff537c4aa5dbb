#pragma once

#include <QStringView>
#include <array>
#include <cstdint>

// A named paper size in millimetres, as the CSS "size" property names it.
struct TPageSize
{
    QStringView Name;
    int32_t Width;
    int32_t Height;
};

inline constexpr std::array<TPageSize, 13> PageSizes{{
    {u"A5", 148, 210},
    {u"A4", 210, 297},
    {u"A3", 297, 420},
    {u"A2", 420, 594},
    {u"B5", 176, 250},
    {u"B4", 250, 353},
    {u"letter", 216, 279},
    {u"legal", 216, 356},
    {u"ledger", 279, 432},
    {u"9x11", 229, 279},
    {u"10x11", 254, 279},
    {u"folio", 216, 330},
    {u"executive", 184, 267},
}};
