#include "html/markup/css_selector.h"

#include "platform/text_compare.h"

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
    static constexpr const char16_t* names[] = {
        u"pcNone",  u"pcHover",  u"pcActive", u"pcLink",        u"pcVisited", u"pcFocus",
        u"pcBefore", u"pcAfter", u"pcFirstLetter", u"pcChecked", u"pcEmpty"};
    const QString key = QStringLiteral("pc") + APseudo.toString().remove(u'-');
    for (int i = 0; i <= pcEmpty; ++i) {
        if (!SameText(key, names[i]))
            continue;
        const auto pseudo = static_cast<TCSSPseudoClass>(i);
        if (!Pseudo.test(pseudo)) {
            Pseudo.set(pseudo);
            ++PseudoCount;
            if (FirstPseudo == pcNone)
                FirstPseudo = pseudo;
        }
        return;
    }
}
