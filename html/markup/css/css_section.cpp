/*
 * Files selectors into lists and edits or prints a rule's declarations. DistinctAdd folds a lone
 * "*" rule into an equivalent one already listed, moving its declarations across, so repeated ones
 * don't lengthen the list. That path depends on the Section back pointer which AddSelector sets.
 */
#include "html/markup/css/css_section.h"

#include "platform/runtime/text_compare.h"

namespace {

// A lone "*" compound with nothing to its left, the only selector of its rule: the form
// in which an element's style attribute and repeated universal rules are written.
bool IsBareUniversal(const TCSSSelector* s)
{
    // The count must be 1 because a merge empties the whole section: in "*, p" the "p" would lose
    // its declarations too.
    return !s->Parent && s->Tag() == u"*" && s->ID().isEmpty() && s->Classes().empty()
           && s->Condition().isEmpty() && s->PseudoCount == 0 && s->Section
           && s->Section->Selectors.Count() == 1;
}

// Looks at the form of target only; DistinctAdd has already checked that SL is bare.
bool CanMergeInto(const TCSSSelector* target, const TCSSSelector* SL)
{
    const TCSSSection* a = target->Section;
    const TCSSSection* b = SL->Section;
    // Separate query objects with the same text count as equal, as do two nulls.
    const bool sameQuery = a->MediaQuery == b->MediaQuery
                           || (a->MediaQuery && b->MediaQuery && a->MediaQuery->Text == b->MediaQuery->Text);
    // a != b keeps a section from being merged into itself, which would erase from the list being
    // walked.
    return a != b && IsBareUniversal(target) && a->Sheet == b->Sheet && a->Medias == b->Medias && sameQuery
           && a->AtIndex == b->AtIndex && target->Weight == SL->Weight;
}

// Moves the declarations of source into target: a property target already has takes
// source's value tokens, the others are appended in order.
void MergeValues(TCSSSection& target, TCSSSection& source)
{
    TCSSValues& from = source.Values;
    // Walking backwards gives the value to the last of target's duplicate declarations; earlier
    // ones stay unchanged.
    for (auto t = target.Values.rbegin(); t != target.Values.rend() && !from.empty(); ++t) {
        for (auto f = from.begin(); f != from.end();) {
            if (SameText(t->Prop.Name, f->Prop.Name)) {
                // If source repeats a property, its last value wins.
                t->Value = std::move(f->Value);
                f = from.erase(f);
            } else {
                ++f;
            }
        }
    }
    for (TCSSValue& v : from)
        target.Values.push_back(std::move(v));
    from.clear();
}

} // namespace

bool TCSSSelectors::DistinctAdd(TCSSSelector* SL)
{
    if (IsBareUniversal(SL)) {
        for (TCSSSelector* target : *this) {
            if (CanMergeInto(target, SL)) {
                MergeValues(*target->Section, *SL->Section);
                return false;
            }
        }
    }
    Add(SL);
    return true;
}

void TCSSSection::AddSelector(std::unique_ptr<TCSSSelector> s)
{
    s->Section = this;
    Selectors.Add(std::move(s));
}

void TCSSSection::DeleteValue(int32_t index)
{
    // An index out of range, negative included, changes nothing.
    if (index >= 0 && index < static_cast<int32_t>(Values.size()))
        Values.erase(Values.begin() + index);
}

QString TCSSSection::AsString() const
{
    QString s;
    for (int32_t i = 0; i < Selectors.Count(); ++i) {
        if (i > 0)
            s += u", ";
        s += Selectors[i]->AsString();
    }
    // Without declarations the braces close up as "{}".
    s += u"\r\n{";
    for (const TCSSValue& v : Values) {
        s += u"  ";
        s += v.AsString();
        s += u"\r\n";
    }
    s += u'}';
    return s;
}

QString TCSSSection::AsInlineString() const
{
    QString s;
    for (size_t i = 0; i < Values.size(); ++i) {
        if (i > 0)
            s += u"  ";
        s += Values[i].AsString();
    }
    return s.trimmed();
}
