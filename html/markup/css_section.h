#pragma once

#include "html/markup/css_selector.h"
#include "html/markup/css_value.h"
#include "html/markup/enum_names.h"
#include "html/markup/object_list.h"

#include <bitset>
#include <cstdint>
#include <memory>

enum TCSSMedia : uint8_t {
    cmAll,
    cmAural,
    cmBraille,
    cmHandheld,
    cmPrint,
    cmProjection,
    cmScreen,
    cmTV
};
using TCSSMedias = std::bitset<cmTV + 1>;
inline constexpr const char* CSSMediaNames[] = {"cmAll",        "cmAural",  "cmBraille",
                                                "cmHandheld",   "cmPrint",  "cmProjection",
                                                "cmScreen",     "cmTV"};
inline constexpr TEnumInfo CSSMediaInfo{"TCSSMedia", CSSMediaNames};

// A list of selectors (the rightmost compound of each); owning in a section.
class TCSSSelectors : public THtObjectList<TCSSSelector>
{
public:
    using THtObjectList::THtObjectList;

    int32_t StartPos = 0; // the span of the section's whole selector list
    int32_t EndPos = 0;
};

// One rule: its selectors and declarations, the at-rule group it sits in and its media.
class TCSSSection
{
public:
    explicit TCSSSection(bool FOwnsSelectors) : Selectors(FOwnsSelectors) {}

    // Sets the selector's Section and appends it; the section takes it over.
    void AddSelector(std::unique_ptr<TCSSSelector> s);
    void AddValue(const TCSSValue& V) { Values.push_back(V); }
    void DeleteValue(int32_t index);

    TCSSSelectors Selectors;
    TCSSValues Values;
    int32_t AtIndex = 0;       // index of the enclosing at-rule prelude, 0 for none
    int32_t BlockStartPos = 0; // source span from the first selector to the closing "}"
    int32_t BlockEndPos = 0;
    TCSSMedias Medias;
    bool Custom = false;
};
