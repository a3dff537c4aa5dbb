#include "html/markup/css_selector.h"

TCSSSelector::TCSSSelector(std::unique_ptr<TCSSSelector> AParent) : Parent(std::move(AParent)) {}

TCSSSelector::~TCSSSelector()
{
    // Frees the chain to the left one compound at a time: a long selector must not
    // nest one destructor call per compound.
    std::unique_ptr<TCSSSelector> p = std::move(Parent);
    while (p) {
        std::unique_ptr<TCSSSelector> next = std::move(p->Parent);
        p.reset();
        p = std::move(next);
    }
}

void TCSSSelector::AddClass(QString AClass)
{
    Classes.push_back(std::move(AClass));
}

void TCSSSelector::AddPseudo(QStringView APseudo)
{
    TCSSPseudoClass pseudo;
    if (!TextToEnumValue(QStringLiteral("pc") + APseudo.toString(), CSSPseudoClassInfo, pseudo))
        return;
    if (!Pseudo.test(pseudo)) {
        Pseudo.set(pseudo);
        ++PseudoCount;
        if (FirstPseudo == pcNone)
            FirstPseudo = pseudo;
    }
}
