#include "html/engine/cascade/ht_style_sheet.h"

#include "html/engine/cascade/ancestor_filter.h"
#include "html/engine/dom/element.h"
#include "html/markup/css/css_weight_list.h"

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
        if (Q.Ancestors && !Q.Ancestors->MayMatch(f))
            continue;
        const TCSSSelector* s = f.Selector;
        const TCSSSection* section = s->Section;
        if (!section || section->Values.empty())
            continue;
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
    if (APseudo.none()) {
        // The maps compare keys ignoring case, so nothing is lower-cased here.
        const QStringView id = E->SelectorId();
        if (!id.isEmpty())
            AddMatching(Ids.FindFiled(id), q);
        const QStringView classes = E->SelectorClasses();
        for (qsizetype start = 0; start < classes.size();) {
            qsizetype end = classes.indexOf(u' ', start);
            if (end < 0)
                end = classes.size();
            if (end > start)
                AddMatching(Classes.FindFiled(classes.mid(start, end - start)), q);
            start = end + 1;
        }
        const QStringView tag = E->SelectorTag();
        if (!tag.isEmpty())
            AddMatching(Tags.FindFiled(tag), q);
        AddMatching(Tags.FindFiled(u"*"), q);
        for (int32_t i = 0; i < Conditions.Count(); ++i)
            AddMatching(Conditions.FiledAt(i), q);
    }
    // A selector with pseudo-classes is filed under its first one, by its ordinal.
    static const QStringView pseudoKeys[] = {u"0", u"1", u"2", u"3", u"4", u"5",
                                             u"6", u"7", u"8", u"9", u"10"};
    static_assert(std::size(pseudoKeys) == pcEmpty + 1);
    const TCSSPseudo state = E->SelectorPseudo() | APseudo;
    if (state.none() || Pseudo.Count() == 0)
        return;
    for (size_t i = 0; i < state.size(); ++i)
        if (state.test(i))
            AddMatching(Pseudo.FindFiled(pseudoKeys[i]), q);
}
