#include "html/markup/css/css_style_sheet.h"

#include "html/markup/css/css_parser.h"
#include "html/markup/strings/text_routines.h"
#include "platform/runtime/text_compare.h"

#include <algorithm>
#include <array>

TCSSStyleSheet::TCSSStyleSheet() = default;

TCSSStyleSheet::~TCSSStyleSheet()
{
    // The maps point into the sections: empty them first.
    Clear();
}

void TCSSStyleSheet::Clear()
{
    Ids.Clear();
    Tags.Clear();
    Classes.Clear();
    Pseudo.Clear();
    Conditions.Clear();
    fSections.Clear();
    fMediaQueries.clear();
    fSiblingCombinators = false;
    fAncestorKeys.clear();
}

void TCSSStyleSheet::FileSelector(TCSSSelector* s)
{
    static const std::array<QString, pcEmpty + 1> pseudoKeys = [] {
        std::array<QString, pcEmpty + 1> keys;
        for (int i = 0; i <= pcEmpty; ++i)
            keys[i] = QString::number(i);
        return keys;
    }();
    // Only for the sheet's own selectors, once: a sheet that copies another files the
    // other's selectors, which other threads may be reading.
    if (!s->AncestorKeysKnown() && s->Section && s->Section->Sheet == this)
        s->CalcAncestorKeys(fAncestorKeys);
    for (const TCSSSelector* c = s; c && !fSiblingCombinators; c = c->Parent.get())
        fSiblingCombinators = c->Parent && (c->Position == spSibling || c->Position == spAllSiblings);
    if (s->PseudoCount > 0)
        Pseudo.AddSelector(pseudoKeys[s->FirstPseudo], s);
    else if (!s->ID().isEmpty())
        Ids.AddSelector(s->ID(), s);
    else if (!s->Classes().empty())
        Classes.AddSelector(s->Classes().front(), s);
    else if (!s->Tag().isEmpty())
        Tags.AddSelector(s->Tag(), s);
    else if (!s->Condition().isEmpty())
        Conditions.AddSelector(s->Condition(), s);
}

namespace {

// Every url() value of the section goes through Locate.
void LocateUrls(TCSSSection& Section, const std::function<QString(const QString&)>& Locate)
{
    for (TCSSValue& value : Section.Values)
        for (TCSSToken& token : value.Value)
            if (token.CType == ctURI)
                token.Name = Locate(token.Name);
}

} // namespace

void TCSSStyleSheet::Parse(const QString& s, int32_t SetWeight, bool Custom)
{
    ParseRules(s, SetWeight, Custom, nullptr);
}

void TCSSStyleSheet::ParseSheet(const QString& s, const std::function<QString(const QString&)>& Locate)
{
    ParseRules(s, -1, false, &Locate);
}

void TCSSStyleSheet::ParseRules(const QString& s, int32_t SetWeight, bool Custom,
                                const std::function<QString(const QString&)>* Locate)
{
    if (IsBlankText(s))
        return;
    TCSSParser parser(s, true);
    while (parser.NextSection()) {
        std::unique_ptr<TCSSSection> section = std::move(parser.Section);
        if (!section || section->Values.empty())
            continue;
        section->Custom = Custom;
        section->Sheet = this;
        // Before the selectors are filed: filing may merge the values into another rule.
        if (Locate)
            LocateUrls(*section, *Locate);
        // Owned by the sheet before its selectors are filed, so that the maps never
        // point into a section that is not the sheet's. A "*" rule merged into an
        // earlier one stays, without declarations.
        TCSSSection* kept = section.get();
        AddMediaQuery(kept->MediaQuery);
        fSections.Add(std::move(section));
        for (TCSSSelector* selector : kept->Selectors) {
            selector->Weight = SetWeight == -1 ? selector->CalcWeight() : SetWeight;
            FileSelector(selector);
        }
    }
    for (const TCSSImport& import : parser.Imports)
        Imports().append(Locate ? (*Locate)(import.URI.Name) : import.URI.Name);
    // The store and the maps are read, never grown, while styles are computed.
    fAncestorKeys.shrink_to_fit();
    TrimMaps();
}

void TCSSStyleSheet::TrimMaps()
{
    Ids.Trim();
    Tags.Trim();
    Classes.Trim();
    Pseudo.Trim();
    Conditions.Trim();
}

void TCSSStyleSheet::AddMediaQuery(const TCSSMediaQuery& Q)
{
    if (Q && std::find(fMediaQueries.begin(), fMediaQueries.end(), Q) == fMediaQueries.end())
        fMediaQueries.push_back(Q);
}

void TCSSStyleSheet::Assign(const TCSSStyleSheet& Source)
{
    if (&Source == this)
        return;
    for (const TCSSMediaQuery& q : Source.fMediaQueries)
        AddMediaQuery(q);
    for (TCSSSection* section : Source.fSections)
        for (TCSSSelector* selector : section->Selectors)
            FileSelector(selector);
    TrimMaps();
}

void TCSSStyleSheet::ClearProp(QStringView PropName)
{
    for (TCSSSection* section : fSections) {
        TCSSValues& values = section->Values;
        values.erase(std::remove_if(values.begin(), values.end(),
                                    [&](const TCSSValue& v) { return SameText(v.Prop.Name, PropName); }),
                     values.end());
    }
}

void TCSSStyleSheet::RemoveFromMaps(const TCSSSection* SC)
{
    Ids.RemoveSection(SC);
    Tags.RemoveSection(SC);
    Classes.RemoveSection(SC);
    Pseudo.RemoveSection(SC);
    Conditions.RemoveSection(SC);
}

void TCSSStyleSheet::ClearSection(QStringView Selector)
{
    for (int32_t i = fSections.Count() - 1; i >= 0; --i) {
        TCSSSection* section = fSections[i];
        // A section without selectors names nothing and is passed over.
        if (section->Selectors.IsEmpty() || section->Selectors.First()->AsString() != Selector)
            continue;
        section->Values.clear();
        RemoveFromMaps(section);
        std::unique_ptr<TCSSSection> dropped(fSections.Extract(i));
    }
}

QStringList& TCSSStyleSheet::Imports()
{
    if (!fImports)
        fImports = std::make_unique<QStringList>();
    return *fImports;
}
