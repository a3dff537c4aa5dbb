#pragma once

#include "html/markup/css/css_media_query.h"
#include "html/markup/css/css_selector.h"
#include "html/markup/css/css_value.h"
#include "html/markup/strings/enum_names.h"
#include "html/markup/strings/object_list.h"

#include <QString>
#include <bitset>
#include <cstdint>
#include <memory>


class TCSSStyleSheet;

// A list of selectors (the rightmost compound of each); owning in a section.
class TCSSSelectors : public THtObjectList<TCSSSelector>
{
public:
    using THtObjectList::THtObjectList;

    TCSSSelector* GetSelector(int32_t Index) const { return Items(Index); }

    // Adds a selector filed under "*". A bare "*" rule is merged into the first bare "*"
    // rule of the list that has the same sheet, media, at-rule group and weight: SL's
    // declarations replace the target's declarations of the same property (the target
    // keeps its important flag) or are appended, SL's section is left without
    // declarations and SL is not added. Every other selector is appended. Returns whether
    // SL was appended.
    bool DistinctAdd(TCSSSelector* SL);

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

    // The rule as text: the selectors joined by ", ", CR LF and "{", then for each
    // declaration two spaces, the declaration and CR LF, then "}".
    QString AsString() const;
    // The declarations joined by two spaces, as a style attribute would hold them.
    QString AsInlineString() const;

    TCSSSelectors Selectors;
    TCSSValues Values;
    int32_t AtIndex = 0;       // index of the enclosing at-rule prelude, 0 for none
    int32_t BlockStartPos = 0; // source span from the first selector to the closing "}"
    int32_t BlockEndPos = 0;
    bool Custom = false; // beside the positions, where it leaves no hole: a section is 120 bytes
    TCSSMedias Medias;
    // The conditions of the enclosing "@media" rule; when set they decide, not Medias.
    TCSSMediaQuery MediaQuery;
    // The sheet that owns the section; set when a sheet takes it over.
    const TCSSStyleSheet* Sheet = nullptr;
};
