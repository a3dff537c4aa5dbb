#pragma once

#include "html/markup/css/css_section.h" // TMediaView
#include "html/markup/css/css_style_sheet.h"

#include <span>

class TAncestorFilter;
class TCSSWeightList;
class TElement;

// The engine's style sheet: the document's sheet, the engine-wide sheet and every
// element's own sheet for inline and presentational CSS. Adds matching against elements.
class THtStyleSheet : public TCSSStyleSheet
{
public:
    THtStyleSheet();
    ~THtStyleSheet() override;

    // Adds to WL every declaration of this sheet whose selector matches E, under the
    // key CSSDeclarationWeight(selector weight, important). Only the selectors filed
    // under E's id, class words, tag, "*", the attribute conditions (all asked only when
    // APseudo is empty) and the pseudo-classes in E's state or in APseudo are tested.
    // Rules for other media or views (their "@media" conditions, or a medium other than
    // all or View's), and rules without declarations, are passed over. Ancestors, when given, holds E's ancestors and lets most selectors
    // that need an ancestor E lacks be passed over without testing them.
    void GetElementSelectors(const TElement* E, TCSSWeightList& WL, const TCSSPseudo& APseudo,
                             const TMediaView& View, TAncestorFilter* Ancestors = nullptr) const;
    // Whether the whole selector s matches E, where Pseudo lists the pseudo-elements
    // asked for (s must name all of them).
    static bool TestElement(const TElement* E, const TCSSSelector& s, const TCSSPseudo& Pseudo);

private:
    struct TQuery
    {
        const TElement* E;
        TCSSWeightList& WL;
        const TCSSPseudo& APseudo;
        const TMediaView& View;
        TAncestorFilter* Ancestors;
    };
    static void AddMatching(std::span<const TFiledSelector> List, const TQuery& Q);
};

// Parses the text of a sheet read from Address (a linked or an imported sheet) into
// Sheet: its url() values and "@import" locations lie beside the sheet, not beside the
// page, and are resolved against Address (ResolveRelativeUrl).
void ParseSheetAt(TCSSStyleSheet& Sheet, const QString& Address, const QString& Text);
