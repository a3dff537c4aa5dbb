/*
 * Gathers from one sheet the declarations that apply to an element, each with its weight, into the
 * caller's list. GetElementSelectors uses the element's id, class words, tag and state to pick the
 * few lists of filed selectors that could match, and hands each to AddMatching. That drops
 * selectors by the cheaper checks first and leaves the full chain match to TestElement.
 * Separately, ParseSheetAt fills a sheet whose addresses are relative to its own location.
 */
#include "html/engine/cascade/ht_style_sheet.h"

#include "html/engine/cascade/ancestor_filter.h"
#include "html/engine/dom/element.h"
#include "html/markup/css/css_weight_list.h"
#include "html/markup/strings/case_fold.h"

#include <QStringView>
#include <iterator>

THtStyleSheet::THtStyleSheet() = default;

THtStyleSheet::~THtStyleSheet() = default;

bool THtStyleSheet::TestElement(const TElement* E, const TCSSSelector& s, const TCSSPseudo& Pseudo)
{
    return E && s.TestChain(*E, Pseudo);
}

void THtStyleSheet::AddMatching(std::span<const TFiledSelector> List, const TQuery& Q)
{
    static const TCSSMedias allOnly = TCSSMedias().set(cmAll);
    for (const TFiledSelector& f : List) {
        // The filter can only rule a selector out; one that passes still needs the full test
        // below.
        if (Q.Ancestors && !Q.Ancestors->MayMatch(f))
            continue;
        const TCSSSelector* s = f.Selector;
        const TCSSSection* section = s->Section;
        if (!section || section->Values.empty())
            continue;
        // A media query, when present, decides alone. Without one, a section for exactly "all"
        // passes at once, and a section for print passes only when the view's medium is print.
        if (section->MediaQuery ? !section->MediaQuery->Matches(Q.View)
                                : section->Medias != allOnly && !section->Medias.test(Q.View.Media))
            continue;
        if (!TestElement(Q.E, *s, Q.APseudo))
            continue;
        // The list only points at the declarations; the sheet keeps them alive.
        for (const TCSSValue& v : section->Values)
            Q.WL.AddValue(CSSDeclarationWeight(s->Weight, v.Important), const_cast<TCSSValue*>(&v));
    }
}

void THtStyleSheet::GetElementSelectors(const TElement* E, TCSSWeightList& WL, const TCSSPseudo& APseudo,
                                        const TMediaView& View, TAncestorFilter* Ancestors) const
{
    if (!E)
        return;
    const TQuery q{E, WL, APseudo, View, Ancestors};
    const auto add = [&q](std::span<const TFiledSelector> list) {
        if (!list.empty())
            AddMatching(list, q);
    };
    // The keys every element asks for, hashed once.
    struct TKey
    {
        QStringView Text;
        size_t Hash;
    };
    const auto key = [](QStringView text) { return TKey{text, LoweredHash(text)}; };
    static const TKey universal = key(u"*");
    // A selector with pseudo-classes is filed under its first one, by its ordinal.
    static const TKey pseudoKeys[] = {key(u"0"), key(u"1"), key(u"2"), key(u"3"), key(u"4"), key(u"5"),
                                      key(u"6"), key(u"7"), key(u"8"), key(u"9"), key(u"10")};
    // The loop over the state's bits indexes this table by ordinal, so entry i must spell the
    // number i, from 0 to pcEmpty (10).
    static_assert(std::size(pseudoKeys) == pcEmpty + 1);
    if (APseudo.none()) {
        // The maps compare keys ignoring case, so nothing is lower-cased here.
        const QStringView id = E->SelectorId();
        if (!id.isEmpty())
            add(Ids.FindFiled(id));
        const QStringView classes = E->SelectorClasses();
        // Cuts the words out as views, without copying. For "a  b" it asks for "a" (0 to 1), skips
        // the empty word between the two spaces (start and end both 2), then asks for "b" (3 to
        // 4).
        for (qsizetype start = 0; start < classes.size();) {
            qsizetype end = classes.indexOf(u' ', start);
            if (end < 0)
                end = classes.size();
            if (end > start)
                add(Classes.FindFiled(classes.mid(start, end - start)));
            start = end + 1;
        }
        const QStringView tag = E->SelectorTag();
        if (!tag.isEmpty())
            add(Tags.FindFiled(tag));
        add(Tags.FindFiled(universal.Text, universal.Hash));
        // Conditions are not looked up by a key of E, so each of their lists is tried and
        // TestElement decides.
        for (int32_t i = 0; i < Conditions.Count(); ++i)
            add(Conditions.FiledAt(i));
    }
    // The union visits a bit set in both only once, so its list is not added twice.
    const TCSSPseudo state = E->SelectorPseudo() | APseudo;
    if (state.none() || Pseudo.Count() == 0)
        return;
    for (size_t i = 0; i < state.size(); ++i)
        if (state.test(i))
            add(Pseudo.FindFiled(pseudoKeys[i].Text, pseudoKeys[i].Hash));
}

void ParseSheetAt(TCSSStyleSheet& Sheet, const QString& Address, const QString& Text)
{
    Sheet.ParseSheet(Text, [&Address](const QString& Url) { return ResolveRelativeUrl(Address, Url); });
}
