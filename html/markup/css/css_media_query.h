#pragma once

#include "html/markup/css/css_tokenizer.h"
#include "html/markup/strings/enum_names.h"

#include <QString>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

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

// What the "@media" conditions are evaluated against: the medium the document is laid
// out for and the size of its view in CSS pixels.
struct TMediaView
{
    TCSSMedia Media = cmScreen;
    int32_t Width = 0;
    int32_t Height = 0;
};

// The media query list of an "@media" prelude, e.g. "not screen and (max-width: 640px),
// print". It holds when any of its queries holds; an empty list always holds. A query
// holds when its medium matches and every feature test in it does, negated by "not".
// The features are width, height (each also with min- and max-) and orientation; a
// query with anything else (another feature, a value that is no length, a syntax error)
// never holds, "not" or not.
class TCSSMediaQueryList
{
public:
    // Reads the prelude's tokens (spaces and comments already left out).
    explicit TCSSMediaQueryList(const TCSSTokens& Prelude);

    bool Matches(const TMediaView& View) const;

    // The prelude as written, tokens separated by single spaces: two lists with the same
    // text hold under the same conditions.
    QString Text;

private:
    enum TFeature : uint8_t { feWidth, feHeight, feOrientation };
    enum TCompare : int8_t { cmpMin = -1, cmpExact = 0, cmpMax = 1 };
    struct TTest
    {
        TFeature Feature;
        TCompare Compare;
        float Pixels;   // width and height
        bool Landscape; // orientation
    };
    struct TQuery
    {
        bool Valid = true;
        bool Not = false;
        int Medium = -1; // a TCSSMedia; -1 for "all" or none given, -2 for a medium never met
        std::vector<TTest> Tests;
    };

    static bool ReadTest(const TCSSTokens& T, size_t& i, TTest& Test);
    std::vector<TQuery> fQueries;
};

using TCSSMediaQuery = std::shared_ptr<const TCSSMediaQueryList>;
