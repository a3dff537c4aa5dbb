/*
 * Parses the tokens of an "@media" prelude into a list of queries and evaluates them against a
 * view. The constructor reads one query per comma-separated part, with ReadTest consuming the
 * parenthesised feature tests, and marks a part it cannot read as invalid instead of failing.
 * Matches then only walks the stored queries, so lengths are converted to pixels once, at parse
 * time.
 */
#include "html/markup/css/css_media_query.h"

#include "platform/runtime/text_compare.h"

#include <utility>

namespace {

bool IsWord(const TCSSToken& t, QStringView word)
{
    return t.CType == ctIdent && SameText(t.Name, word);
}

// "and" before a parenthesis, also when written "and(" (then a function token).
bool IsAnd(const TCSSToken& t)
{
    return (t.CType == ctIdent || t.CType == ctFunction) && SameText(t.Name, u"and");
}

// The pixels of a length in a media feature: absolute units, and em and rem at the
// initial font size of 16 px; a bare 0. False for anything else.
bool FeaturePixels(const TCSSToken& t, float& Pixels)
{
    // A number without a unit is a length only when it is zero.
    if (t.CType == ctNumber) {
        Pixels = 0;
        return t.AsFloat == 0;
    }
    if (t.CType != ctDimension)
        return false;
    // A dimension's Name holds the number's text as well as its unit, so the leading digits, dots
    // and signs are skipped: "40em" leaves "em", and 40 * 16 gives 640 pixels.
    qsizetype i = 0;
    while (i < t.Name.size() && (t.Name[i].isDigit() || t.Name[i] == u'.' || t.Name[i] == u'+' || t.Name[i] == u'-'))
        ++i;
    const QStringView unit = QStringView(t.Name).mid(i);
    static constexpr std::pair<const char16_t*, float> units[] = {
        {u"px", 1},        {u"em", 16},        {u"rem", 16},     {u"in", 96},
        {u"cm", 96 / 2.54f}, {u"mm", 96 / 25.4f}, {u"pt", 96 / 72.f}, {u"pc", 16}};
    for (auto [name, scale] : units)
        if (SameText(unit, name)) {
            Pixels = t.AsFloat * scale;
            return true;
        }
    return false;
}

} // namespace

TCSSMediaQueryList::TCSSMediaQueryList(const TCSSTokens& Prelude)
{
    for (const TCSSToken& t : Prelude) {
        if (!Text.isEmpty())
            Text += u' ';
        Text += t.Name;
    }
    if (Prelude.empty())
        return;
    const size_t n = Prelude.size();
    size_t i = 0;
    for (;;) {
        // For "screen and (max-width: 640px)" the index goes from 0 to 1 past the medium, to 2
        // past "and", and to 7 past the five tokens of the test.
        TQuery q;
        // [not | only] medium [and (test)]... | (test) [and (test)]...
        if (i < n && (IsWord(Prelude[i], u"not") || IsWord(Prelude[i], u"only"))) {
            q.Not = IsWord(Prelude[i], u"not");
            ++i;
        }
        // True while a test must come next: at the start of a query without a medium, and after
        // "and". Otherwise the query may end, so a lone "not" is invalid but a lone "screen" is
        // complete.
        bool needTest = true;
        if (i < n && Prelude[i].CType == ctIdent && !IsAnd(Prelude[i])) {
            TCSSMedia medium;
            // Has to come before the name lookup, which would find cmAll and match only a view
            // whose Media is cmAll.
            if (IsWord(Prelude[i], u"all"))
                q.Medium = -1;
            else if (TextToEnumValue(QStringLiteral("cm") + Prelude[i].Name, CSSMediaInfo, medium))
                q.Medium = medium;
            else
                q.Medium = -2;
            ++i;
            needTest = false;
        }
        for (;;) {
            if (!needTest) {
                if (i >= n || Prelude[i].CType == ctComma)
                    break;
                if (!IsAnd(Prelude[i])) {
                    q.Valid = false;
                    break;
                }
                ++i;
            }
            TTest test;
            if (!ReadTest(Prelude, i, test)) {
                q.Valid = false;
                break;
            }
            q.Tests.push_back(test);
            needTest = false;
        }
        // An invalid query reads on to the next comma.
        while (i < n && Prelude[i].CType != ctComma)
            ++i;
        fQueries.push_back(std::move(q));
        if (i >= n)
            break;
        ++i; // the comma
        if (i >= n) { // a list ending in a comma
            TQuery empty;
            empty.Valid = false;
            fQueries.push_back(std::move(empty));
            break;
        }
    }
}

// "(name: value)" at i; i is left after the ")".
bool TCSSMediaQueryList::ReadTest(const TCSSTokens& T, size_t& i, TTest& Test)
{
    const size_t n = T.size();
    // A test is exactly five tokens: "(", name, ":", value, ")". On failure i stays where it was,
    // and the caller skips on to the comma.
    if (i + 5 > n)
        return false;
    if (T[i].CType != ctOpenPar || T[i + 1].CType != ctIdent || T[i + 2].CType != ctColon
        || T[i + 4].CType != ctClosePar)
        return false;
    QStringView name = T[i + 1].Name;
    const TCSSToken& value = T[i + 3];
    Test.Compare = cmpExact;
    if (name.startsWith(u"min-", Qt::CaseInsensitive)) {
        Test.Compare = cmpMin;
        name = name.mid(4);
    } else if (name.startsWith(u"max-", Qt::CaseInsensitive)) {
        Test.Compare = cmpMax;
        name = name.mid(4);
    }
    if (SameText(name, u"width") || SameText(name, u"height")) {
        Test.Feature = SameText(name, u"width") ? feWidth : feHeight;
        if (!FeaturePixels(value, Test.Pixels))
            return false;
    } else if (SameText(name, u"orientation") && Test.Compare == cmpExact) {
        Test.Feature = feOrientation;
        if (IsWord(value, u"landscape"))
            Test.Landscape = true;
        else if (IsWord(value, u"portrait"))
            Test.Landscape = false;
        else
            return false;
    } else {
        return false;
    }
    i += 5;
    return true;
}

bool TCSSMediaQueryList::Matches(const TMediaView& View) const
{
    if (fQueries.empty())
        return true;
    for (const TQuery& q : fQueries) {
        // Skipped before "not" is applied; otherwise a negated query that could not be read would
        // hold.
        if (!q.Valid)
            continue;
        bool holds = q.Medium == -1 || q.Medium == View.Media;
        for (const TTest& t : q.Tests) {
            if (!holds)
                break;
            if (t.Feature == feOrientation) {
                // Landscape means strictly wider than high, so a 500 by 500 view counts as
                // portrait.
                holds = t.Landscape == (View.Width > View.Height);
                continue;
            }
            const float size = float(t.Feature == feWidth ? View.Width : View.Height);
            holds = t.Compare == cmpMin ? size >= t.Pixels : t.Compare == cmpMax ? size <= t.Pixels
                                                                                : size == t.Pixels;
        }
        // "not" negates the medium and the tests together: "not print" on a screen view has holds
        // false and Not true, and therefore matches.
        if (holds != q.Not)
            return true;
    }
    return false;
}
