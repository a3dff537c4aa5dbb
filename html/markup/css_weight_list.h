#pragma once

#include "html/markup/css_value.h"
#include "html/markup/id_list.h"

#include <cstdint>

// The matching declarations of one element, sorted by weight; declarations of equal
// weight keep the order in which they were added. The list does not own them.
class TCSSWeightList : public TIDListOf<TCSSValue>
{
public:
    int32_t AddValue(uint32_t Weight, PCSSValue PValues) { return AddObject(Weight, PValues); }
    PCSSValue GetValue(int32_t Index) const { return GetObject(Index); }
};
