#include "html/markup/css/css_media_query.h"
#include "html/markup/support/css_test_util.h"

#include <gtest/gtest.h>

namespace {

// The query list of an "@media" prelude, read as the parser hands it over: its tokens
// without blanks and comments.
TCSSMediaQueryList Query(const char* prelude)
{
    TCSSTokens tokens;
    for (const TCSSToken& t : Tokenize(QString::fromUtf8(prelude)))
        if (t.CType != ctSpace && t.CType != ctComment)
            tokens.push_back(t);
    return TCSSMediaQueryList(tokens);
}

} // namespace

// Which queries hold on a screen of 500 x 400 (landscape), on one of 700 x 900
// (portrait) and on paper of 500 x 400; the first column's answers are Chromium's for
// the same rules in a window of 500 x 400.
TEST(CSSMediaQuery, EvaluatesFeaturesMediaAndLogic)
{
    struct Case
    {
        const char* prelude;
        bool screen500x400;
        bool screen700x900;
        bool print500x400;
    };
    const Case cases[] = {
        {"(max-width: 640px)", true, false, true},
        {"screen and (min-width: 600px)", false, true, false},
        {"not screen", false, false, true},
        {"not print", true, true, false},
        {"print, (max-width: 600px)", true, false, true},
        {"only screen and (orientation: landscape)", true, false, false},
        {"all and (orientation: portrait)", false, true, false},
        {"(min-height: 500px)", false, true, false},
        {"(max-height: 400px)", true, false, true},
        {"(min-width: 20em) and (max-width: 31.25em)", true, false, true},
        {"(width: 500px)", true, false, true},
        {"(width:500px)", true, false, true},
        {"screen and (foo: bar)", false, false, false},     // an unknown feature
        {"not screen and (foo: bar)", false, false, false}, // is false, "not" or not
        {"screen and (foo: bar), print", false, false, true},
        {"tv", false, false, false},
        {"speech", false, false, false},
        {"not speech", true, true, true},
        {"", true, true, true},
        {"all", true, true, true},
        {"SCREEN AND (MAX-WIDTH: 640PX)", true, false, false},
        {"screen and(max-width: 640px)", true, false, false},
        {"(max-width: 640)", false, false, false},    // a number that is no length
        {"(max-width: 10vw)", false, false, false},   // relative to what the query sizes
        {"(min-aspect-ratio: 16/9)", false, false, false},
        {"(width >= 600px)", false, false, false},
        {"screen and", false, false, false},
        {"screen (max-width: 640px)", false, false, false},
        {"screen,", true, true, false},
        {"(max-width: 6in)", true, false, true},  // 576 px
        {"(min-width: 0)", true, true, true},
    };
    for (const Case& c : cases) {
        const TCSSMediaQueryList q = Query(c.prelude);
        EXPECT_EQ(q.Matches({cmScreen, 500, 400}), c.screen500x400) << c.prelude;
        EXPECT_EQ(q.Matches({cmScreen, 700, 900}), c.screen700x900) << c.prelude;
        EXPECT_EQ(q.Matches({cmPrint, 500, 400}), c.print500x400) << c.prelude;
    }
}
