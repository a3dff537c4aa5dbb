#pragma once

#include "html/markup/css/css_section.h"
#include "html/markup/css/css_style_map.h"
#include "html/markup/strings/object_list.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// Parsed CSS organised for lookup by element. The sheet owns its sections; every selector
// is filed under one key of one of the five maps (see FileSelector), so that an element
// only tests the selectors filed under its id, classes, tag, "*", pseudo-classes and the
// attribute conditions.
class TCSSStyleSheet
{
public:
    TCSSStyleSheet();
    virtual ~TCSSStyleSheet();
    TCSSStyleSheet(const TCSSStyleSheet&) = delete;
    TCSSStyleSheet& operator=(const TCSSStyleSheet&) = delete;

    // Empties the maps, then frees the sections.
    void Clear();
    // Adds the rules of the CSS text s. Each selector weighs SetWeight, or its own
    // CalcWeight when SetWeight is -1. Rules without declarations are dropped; Custom is
    // stored in each section. The locations of "@import" rules are appended to Imports.
    // Raises what the CSS parser raises.
    void Parse(const QString& s, int32_t SetWeight = -1, bool Custom = false);
    // Parse for the text s of a sheet read from elsewhere (a linked or imported sheet):
    // its url() values and "@import" locations go through Locate, which turns a location
    // that counts from the sheet into one that counts from the page.
    void ParseSheet(const QString& s, const std::function<QString(const QString&)>& Locate);
    // Files every selector of Source into this sheet's maps with the weight it has. The
    // sections stay Source's: Source must outlive this sheet and must not drop sections
    // (Clear, ClearSection) while this sheet uses them.
    void Assign(const TCSSStyleSheet& Source);
    // Removes every declaration of that property (ignoring ASCII case) from every section.
    void ClearProp(QStringView PropName);
    // Deletes every section whose first selector reads exactly Selector (AsString).
    void ClearSection(QStringView Selector);
    // The locations of the imported sheets, in source order.
    QStringList& Imports();

    const THtObjectList<TCSSSection>& Sections() const { return fSections; }
    // The "@media" conditions of the sheet's rules (and of the sheets assigned to it),
    // each once, in the order they were met.
    const std::vector<TCSSMediaQuery>& MediaQueries() const { return fMediaQueries; }
    // Whether a selector filed since the last Clear joins a compound to a preceding
    // sibling ("+" or "~"): what matches an element then depends on its siblings and
    // those of its ancestors, not only on the element and its ancestors themselves.
    bool SiblingCombinators() const { return fSiblingCombinators; }
    // The ancestor keys of the selectors of the sheet's own sections, one run after
    // another (TCSSSelector::AncestorKeys).
    std::span<const size_t> AncestorKeyStore() const { return fAncestorKeys; }

protected:
    // Files s under its first pseudo-class (key = the ordinal in decimal), else its id,
    // else its first class, else its tag (which may be "*"), else its attribute
    // condition; a compound with none of these is filed nowhere.
    void FileSelector(TCSSSelector* s);

    THtObjectList<TCSSSection> fSections{true};

public:
    TCSSStyleMap Ids;
    TCSSStyleMap Tags;
    TCSSStyleMap Classes;
    TCSSStyleMap Pseudo;
    TCSSStyleMap Conditions;

private:
    // Parse; with Locate the text's locations go through it (ParseSheet).
    void ParseRules(const QString& s, int32_t SetWeight, bool Custom,
                    const std::function<QString(const QString&)>* Locate);
    void RemoveFromMaps(const TCSSSection* SC);
    void TrimMaps();
    void AddMediaQuery(const TCSSMediaQuery& Q);

    std::vector<TCSSMediaQuery> fMediaQueries;
    bool fSiblingCombinators = false;
    std::vector<size_t> fAncestorKeys;

    std::unique_ptr<QStringList> fImports;
};

// The ancestor keys of s (TCSSSelector::CalcAncestorKeys), from the store of the sheet
// that owns its section; none when they were not worked out. Inline: the cascade asks
// for them for most selectors it considers.
inline std::span<const size_t> AncestorKeysOf(const TCSSSelector& s)
{
    if (!s.AncestorKeysKnown() || !s.Section || !s.Section->Sheet)
        return {};
    return s.Section->Sheet->AncestorKeyStore().subspan(s.AncestorKeysAt, s.AncestorKeyCount);
}
