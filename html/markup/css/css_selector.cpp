#include "html/markup/css/css_selector.h"

#include "html/markup/css/selector_subject.h"
#include "html/markup/strings/case_fold.h"
#include "platform/runtime/text_compare.h"

#include <algorithm>
#include <cstdint>
#include <memory>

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

const QString& TCSSSelector::EmptyCondition()
{
    static const QString empty;
    return empty;
}

void TCSSSelector::SetCondition(QString Value)
{
    if (Value.isEmpty())
        fCondition.reset();
    else if (fCondition)
        *fCondition = std::move(Value);
    else
        fCondition = std::make_unique<QString>(std::move(Value));
}

bool TCSSSelector::SetNames(QStringView ATag, QStringView AID, std::span<const QStringView> AClasses)
{
    qsizetype size = 2 + ATag.size() + AID.size();
    if (ATag.size() > kMaxName || AID.size() > kMaxName)
        return false;
    for (QStringView c : AClasses) {
        if (c.size() > kMaxName)
            return false;
        size += 1 + c.size();
    }
    if (size > qsizetype(UINT32_MAX))
        return false;
    const bool anyTag = ATag.size() == 1 && ATag[0] == u'*';
    fTests = uint8_t((!ATag.isEmpty() && !anyTag ? kTestsTag : 0) | (!AID.isEmpty() ? kTestsId : 0)
                     | (!AClasses.empty() ? kTestsClasses : 0));
    if (size == 2) {
        fNames.reset();
        return true;
    }
    // Built apart and put in place last: the names given may be views into fNames.
    std::unique_ptr<char16_t[]> names = std::make_unique_for_overwrite<char16_t[]>(size_t(size) + 2);
    names[0] = char16_t(size & 0xFFFF);
    names[1] = char16_t(size >> 16);
    char16_t* out = names.get() + 2;
    const auto append = [&out](QStringView name) {
        *out++ = char16_t(name.size());
        out = std::copy_n(name.utf16(), name.size(), out);
    };
    append(ATag);
    append(AID);
    for (QStringView c : AClasses)
        append(c);
    fNames = std::move(names);
    return true;
}

namespace {

std::vector<QStringView> ClassList(const TSelectorClasses& Classes)
{
    return std::vector<QStringView>(Classes.begin(), Classes.end());
}

} // namespace

bool TCSSSelector::SetTag(QStringView ATag)
{
    return SetNames(ATag, ID(), ClassList(Classes()));
}

bool TCSSSelector::SetID(QStringView AID)
{
    return SetNames(Tag(), AID, ClassList(Classes()));
}

bool TCSSSelector::AddClass(QStringView AClass)
{
    std::vector<QStringView> classes = ClassList(Classes());
    classes.push_back(AClass);
    return SetNames(Tag(), ID(), classes);
}

bool TCSSSelector::AddPseudo(QStringView APseudo)
{
    TCSSPseudoClass pseudo;
    if (!TextToEnumValue(QStringLiteral("pc") + APseudo.toString(), CSSPseudoClassInfo, pseudo)
        || pseudo == pcNone)
        return false;
    const uint16_t bit = uint16_t(1u << pseudo);
    if (!(fPseudo & bit)) {
        fPseudo |= bit;
        ++PseudoCount;
        if (FirstPseudo == pcNone)
            FirstPseudo = pseudo;
    }
    return true;
}

namespace {

// Whether word occurs in the space-separated text as a whole word: " word " inside
// " text ".
template <bool ignoreCase>
bool HasWord(QStringView text, QStringView word)
{
    const qsizetype n = text.size();
    const qsizetype m = word.size();
    for (qsizetype p = 0; p + m <= n; ++p) {
        if ((p > 0 && text[p - 1] != u' ') || (p + m < n && text[p + m] != u' '))
            continue;
        const QStringView candidate = text.mid(p, m);
        if (ignoreCase ? SameLowered(candidate, word) : candidate == word)
            return true;
    }
    return false;
}

// The attribute condition "name", "name=value" or "name<op>=value" against the element.
bool TestCondition(QStringView condition, const ISelectorSubject& E)
{
    QStringView attr;
    const qsizetype eq = condition.indexOf(u'=');
    if (eq < 0)
        return E.SelectorAttribute(condition.trimmed(), attr);

    QStringView name = condition.left(eq).trimmed();
    const QStringView value = condition.mid(eq + 1).trimmed();
    char16_t op = name.isEmpty() ? u'\0' : name.back().unicode();
    switch (op) {
    case u'^':
    case u'$':
    case u'*':
    case u'~':
    case u'|':
        name = name.chopped(1).trimmed();
        break;
    default:
        op = u'=';
    }
    // Every operator asks about the attribute's value, so an absent attribute never
    // matches, not even an empty value.
    if (!E.SelectorAttribute(name, attr))
        return false;
    switch (op) {
    case u'^':
        return !value.isEmpty() && attr.startsWith(value);
    case u'$':
        return !value.isEmpty() && attr.endsWith(value);
    case u'*':
        return !value.isEmpty() && attr.contains(value);
    case u'~':
        return !value.isEmpty() && HasWord<false>(attr, value);
    case u'|':
        return attr == value
               || (attr.size() > value.size() && attr.startsWith(value) && attr[value.size()] == u'-');
    default:
        return attr == value;
    }
}

} // namespace

bool TCSSSelector::Test(const ISelectorSubject& E, const TCSSPseudo& APseudo) const
{
    if (fPseudo & ~uint16_t(APseudo.to_ulong()))
        return false;
    if (fTests) {
        const TNameFields names = Fields();
        if ((fTests & kTestsId) && LengthPrefixedName(names.Id) != E.SelectorId())
            return false;
        if ((fTests & kTestsTag) && !SameText(LengthPrefixedName(names.Tag), E.SelectorTag()))
            return false;
        if (fTests & kTestsClasses) {
            const QStringView elementClasses = E.SelectorClasses();
            for (QStringView c : names.Classes())
                if (!HasWord<true>(elementClasses, c))
                    return false;
        }
    }
    return !fCondition || TestCondition(*fCondition, E);
}

namespace {

// How a compound and the compounds to its left failed, telling the combinator on its
// right whether trying further candidates can still succeed. A compound that ran out of
// ancestors fails for every higher ancestor too, so descendant searches stop there; this
// keeps matching linear in the depth of the tree instead of exponential in the number
// of descendant combinators.
enum class TChainFailure { Locally, AllSiblings, Completely };

// One compound of the chain that matched, and the last candidate tried for the compound
// on its left.
struct TChainFrame
{
    const TCSSSelector* Compound;
    const ISelectorSubject* Element;
    const ISelectorSubject* Candidate;
};

// A stack of frames that stays on the machine stack for ordinary selectors.
class TChainStack
{
public:
    bool Empty() const { return fCount == 0; }
    TChainFrame& Top() { return At(fCount - 1); }
    void Push(const TChainFrame& f)
    {
        if (fCount >= kInline)
            fMore.push_back(f);
        else
            fInline[fCount] = f;
        ++fCount;
    }
    void Pop()
    {
        --fCount;
        if (fCount >= kInline)
            fMore.pop_back();
    }

private:
    TChainFrame& At(size_t i) { return i < kInline ? fInline[i] : fMore[i - kInline]; }

    static constexpr size_t kInline = 8;
    TChainFrame fInline[kInline];
    std::vector<TChainFrame> fMore;
    size_t fCount = 0;
};

// The nearest preceding sibling that is an element (text nodes are passed over).
const ISelectorSubject* PreviousElement(const ISelectorSubject* x)
{
    for (x = x->SelectorPreviousSibling(); x; x = x->SelectorPreviousSibling())
        if (!x->SelectorTag().isEmpty())
            return x;
    return nullptr;
}

} // namespace

bool TCSSSelector::TestChain(const ISelectorSubject& E, const TCSSPseudo& APseudo) const
{
    if (APseudo.to_ulong() & ~fPseudo)
        return false;
    if (!Test(E, E.SelectorPseudo() | APseudo))
        return false;
    if (!Parent)
        return true;

    TChainStack stack;
    stack.Push({this, &E, nullptr});
    bool returned = false; // the frame above the top has just failed with `failure`
    TChainFailure failure = TChainFailure::Locally;
    for (;;) {
        TChainFrame& f = stack.Top();
        const TSelectorPosition position = f.Compound->Position;
        bool fail = false;
        if (returned) {
            returned = false;
            switch (position) {
            case spDescendant:
                fail = failure == TChainFailure::Completely;
                break;
            case spAllSiblings:
                fail = failure != TChainFailure::Locally;
                break;
            default: // one candidate only
                fail = true;
                break;
            }
        }
        if (!fail) {
            // The next candidate for the compound on the left.
            const ISelectorSubject* next = nullptr;
            switch (position) {
            case spDescendant:
                next = (f.Candidate ? f.Candidate : f.Element)->SelectorParent();
                failure = TChainFailure::Completely;
                break;
            case spChild:
                next = f.Candidate ? nullptr : f.Element->SelectorParent();
                failure = f.Candidate ? TChainFailure::Locally : TChainFailure::Completely;
                break;
            case spSibling:
                next = f.Candidate ? nullptr : PreviousElement(f.Element);
                failure = f.Candidate ? TChainFailure::Locally : TChainFailure::AllSiblings;
                break;
            case spAllSiblings:
                next = PreviousElement(f.Candidate ? f.Candidate : f.Element);
                failure = TChainFailure::AllSiblings;
                break;
            }
            if (next) {
                f.Candidate = next;
                const TCSSSelector* left = f.Compound->Parent.get();
                if (left->Test(*next, next->SelectorPseudo() | APseudo)) {
                    if (!left->Parent)
                        return true;
                    stack.Push({left, next, nullptr});
                }
                continue;
            }
        }
        // This frame is out of candidates: hand its failure to the frame on its right.
        stack.Pop();
        if (stack.Empty())
            return false;
        returned = true;
    }
}

size_t SelectorKeyHash(TSelectorKeyKind Kind, QStringView Text)
{
    size_t h = LoweredHash(Text) ^ Kind;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

void TCSSSelector::CalcAncestorKeys(std::vector<size_t>& Store)
{
    const size_t start = Store.size();
    for (const TCSSSelector* c = this; c->Parent; c = c->Parent.get()) {
        if (c->Position != spDescendant && c->Position != spChild)
            continue;
        const TCSSSelector& ancestor = *c->Parent;
        if (ancestor.fTests & kTestsId)
            Store.push_back(SelectorKeyHash(skId, ancestor.ID()));
        if (ancestor.fTests & kTestsClasses)
            for (QStringView cls : ancestor.Classes())
                Store.push_back(SelectorKeyHash(skClass, cls));
        if (ancestor.fTests & kTestsTag)
            Store.push_back(SelectorKeyHash(skTag, ancestor.Tag()));
    }
    Store.resize(std::min<size_t>(Store.size(), start + kAncestorKeysUnknown - 1));
    AncestorKeysAt = uint32_t(start);
    AncestorKeyCount = uint8_t(Store.size() - start);
}

int32_t TCSSSelector::CalcWeight() const
{
    // Unsigned, so that an absurdly long selector wraps instead of overflowing.
    uint32_t weight = 0;
    for (const TCSSSelector* c = this; c; c = c->Parent.get()) {
        if (c->fTests & kTestsTag)
            weight += 1;
        if (c->fTests & kTestsClasses)
            weight += 16 * static_cast<uint32_t>(c->Classes().size());
        weight += 16 * static_cast<uint32_t>(c->PseudoCount);
        if (!c->Condition().isEmpty())
            weight += 16;
        if (c->fTests & kTestsId)
            weight += 256;
    }
    return static_cast<int32_t>(weight);
}

QString TCSSSelector::AsString() const
{
    static const char16_t combinators[] = u" >+~";
    QString text;
    for (const TCSSSelector* c = this; c; c = c->Parent.get()) {
        QString piece;
        if (c->Parent)
            piece += QChar(combinators[c->Position]);
        piece += c->Tag();
        if (!c->ID().isEmpty())
            piece += u'#' + c->ID().toString();
        for (QStringView cls : c->Classes())
            piece += u'.' + cls.toString();
        if (!c->Condition().isEmpty())
            piece += u'[' + c->Condition() + u']';
        for (int i = 0; i <= pcEmpty; ++i)
            if (c->Pseudo().test(i))
                piece += u':' + QLatin1String(CSSPseudoClassNames[i] + 2);
        text.prepend(piece);
    }
    return text;
}
