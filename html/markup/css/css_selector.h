#pragma once

#include "html/markup/strings/enum_names.h"

#include <QString>
#include <QStringView>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

class TCSSSection;
class ISelectorSubject;

enum TCSSPseudoClass : uint8_t {
    pcNone,
    pcHover,
    pcActive,
    pcLink,
    pcVisited,
    pcFocus,
    pcBefore,
    pcAfter,
    pcFirstLetter,
    pcChecked,
    pcEmpty
};
// A set of pseudo-classes, one bit each: two bytes, so that a style's state packs
// beside its other small fields.
class TCSSPseudo
{
public:
    constexpr TCSSPseudo() noexcept = default;
    constexpr explicit TCSSPseudo(unsigned long long Bits) noexcept : fBits(uint16_t(Bits & kAll)) {}

    constexpr bool test(size_t Pos) const noexcept { return (fBits >> Pos) & 1u; }
    constexpr bool operator[](size_t Pos) const noexcept { return test(Pos); }
    constexpr TCSSPseudo& set(size_t Pos, bool Value = true) noexcept
    {
        const auto bit = uint16_t(1u << Pos);
        fBits = Value ? uint16_t(fBits | bit) : uint16_t(fBits & ~bit);
        return *this;
    }
    constexpr TCSSPseudo& reset(size_t Pos) noexcept { return set(Pos, false); }
    constexpr TCSSPseudo& reset() noexcept
    {
        fBits = 0;
        return *this;
    }
    constexpr bool none() const noexcept { return fBits == 0; }
    constexpr bool any() const noexcept { return fBits != 0; }
    static constexpr size_t size() noexcept { return kCount; }
    constexpr unsigned long to_ulong() const noexcept { return fBits; }

    constexpr TCSSPseudo& operator|=(const TCSSPseudo& o) noexcept
    {
        fBits = uint16_t(fBits | o.fBits);
        return *this;
    }
    constexpr TCSSPseudo& operator&=(const TCSSPseudo& o) noexcept
    {
        fBits = uint16_t(fBits & o.fBits);
        return *this;
    }
    friend constexpr TCSSPseudo operator|(TCSSPseudo a, const TCSSPseudo& b) noexcept { return a |= b; }
    friend constexpr TCSSPseudo operator&(TCSSPseudo a, const TCSSPseudo& b) noexcept { return a &= b; }
    friend constexpr bool operator==(const TCSSPseudo&, const TCSSPseudo&) noexcept = default;

private:
    static constexpr size_t kCount = pcEmpty + 1;
    static constexpr unsigned long long kAll = (1ull << kCount) - 1;
    static_assert(kCount <= 16, "every pseudo-class has a bit");
    uint16_t fBits = 0;
};
inline constexpr const char* CSSPseudoClassNames[] = {
    "pcNone",  "pcHover",  "pcActive",      "pcLink",    "pcVisited", "pcFocus",
    "pcBefore", "pcAfter", "pcFirstLetter", "pcChecked", "pcEmpty"};
inline constexpr TEnumInfo CSSPseudoClassInfo{"TCSSPseudoClass", CSSPseudoClassNames};

// How a compound relates to the compound on its left.
enum TSelectorPosition : uint8_t { spDescendant, spChild, spSibling, spAllSiblings };

// The kinds of the keys an ancestor filter keeps: "x" as a class says nothing of an id "x".
enum TSelectorKeyKind : size_t {
    skId = 0x9E3779B97F4A7C15ull,
    skClass = 0xC2B2AE3D27D4EB4Full,
    skTag = 0x165667B19E3779F9ull
};
// The key of an id, class word or tag, ignoring ASCII case.
size_t SelectorKeyHash(TSelectorKeyKind Kind, QStringView Text);

// A name a compound keeps, read from the character that holds its length, followed by
// the name (see TCSSSelector::SetNames).
inline QStringView LengthPrefixedName(const char16_t* At)
{
    return QStringView(At + 1, qsizetype(*At));
}

// The class names of a compound, in the order written: a range of views into the
// compound's names (see TCSSSelector::SetNames).
class TSelectorClasses
{
public:
    class iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QStringView;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = QStringView;

        iterator() = default;
        explicit iterator(const char16_t* p) : fAt(p) {}
        QStringView operator*() const { return LengthPrefixedName(fAt); }
        iterator& operator++()
        {
            fAt += 1 + *fAt;
            return *this;
        }
        iterator operator++(int)
        {
            iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const iterator& o) const { return fAt == o.fAt; }
        bool operator!=(const iterator& o) const { return fAt != o.fAt; }

    private:
        const char16_t* fAt = nullptr; // the length in front of a name
    };

    TSelectorClasses(const char16_t* Begin, const char16_t* End) : fBegin(Begin), fEnd(End) {}
    iterator begin() const { return iterator(fBegin); }
    iterator end() const { return iterator(fEnd); }
    bool empty() const { return fBegin == fEnd; }
    size_t size() const
    {
        size_t n = 0;
        for (const char16_t* p = fBegin; p != fEnd; p += 1 + *p)
            ++n;
        return n;
    }
    QStringView front() const { return *begin(); }

private:
    const char16_t* fBegin;
    const char16_t* fEnd;
};

// One compound selector. A full selector is a chain of compounds linked from right to
// left through Parent; the rightmost compound owns the chain.
class TCSSSelector
{
public:
    explicit TCSSSelector(std::unique_ptr<TCSSSelector> AParent = nullptr);
    ~TCSSSelector();
    TCSSSelector(const TCSSSelector&) = delete;
    TCSSSelector& operator=(const TCSSSelector&) = delete;

    // The element name ("*" for any, empty when none is written), the id and the class
    // names.
    QStringView Tag() const { return !fNames ? QStringView() : LengthPrefixedName(Fields().Tag); }
    QStringView ID() const { return !fNames ? QStringView() : LengthPrefixedName(Fields().Id); }
    TSelectorClasses Classes() const
    {
        if (!fNames)
            return TSelectorClasses(nullptr, nullptr);
        return Fields().Classes();
    }
    // The longest name a compound keeps.
    static constexpr qsizetype kMaxName = 0xFFFF;
    // Sets the tag, the id and the class names at once, replacing those the compound had.
    // False, leaving the compound as it was, when a name is longer than kMaxName.
    bool SetNames(QStringView ATag, QStringView AID, std::span<const QStringView> AClasses);
    bool SetTag(QStringView ATag);
    bool SetID(QStringView AID);
    bool AddClass(QStringView AClass);
    // Adds the pseudo-class of that name (hyphens ignored, any letter case); false for a
    // name the engine does not support, which is not added.
    bool AddPseudo(QStringView APseudo);
    // The pseudo-classes the compound requires.
    TCSSPseudo Pseudo() const { return TCSSPseudo(fPseudo); }

    // Whether this one compound matches the element, whose pseudo-class state is given
    // as APseudo. Combinators and the compounds to the left are not looked at.
    bool Test(const ISelectorSubject& E, const TCSSPseudo& APseudo) const;
    // Whether the whole selector (this compound and every compound to its left, joined by
    // their combinators) matches E: " " any ancestor, ">" the parent, "+" the nearest
    // preceding sibling element, "~" any preceding sibling element (text nodes are passed
    // over). APseudo (pseudo-elements asked for, such as before) must all be required by
    // this compound; every element of the chain is tested with its own state plus APseudo.
    bool TestChain(const ISelectorSubject& E, const TCSSPseudo& APseudo) const;
    // Specificity: 1 per tag other than "*", 16 per class, pseudo-class and condition,
    // 256 per id, summed over this compound and every compound to its left.
    int32_t CalcWeight() const;
    // The selector as text, e.g. "div>p.x" or "a:Hover".
    QString AsString() const;

    // The text between "[" and "]" (or "(" and ")"); empty for none. Few selectors
    // have one, so it is kept out of line.
    const QString& Condition() const { return fCondition ? *fCondition : EmptyCondition(); }
    void SetCondition(QString Value);

    // The small fields first, so that the selector has no holes: a sheet holds one
    // compound for every compound written.
    TCSSPseudoClass FirstPseudo = pcNone;
    uint8_t PseudoCount = 0; // the pseudo-classes set in Pseudo
    TSelectorPosition Position = spDescendant;
    uint8_t AncestorKeyCount = kAncestorKeysUnknown; // how many ancestor keys (below)
    int32_t Weight = 0;
    int32_t StartPos = 0;
    int32_t EndPos = 0;
    // Where the selector's ancestor keys stand in the store of the sheet that owns its
    // section (see AncestorKeysKnown below).
    uint32_t AncestorKeysAt = 0;

private:
    uint16_t fPseudo = 0; // the bits of Pseudo
    static_assert(pcEmpty < 16, "every pseudo-class has a bit of fPseudo");
    // Which names the compound tests: a tag other than "*", an id, class names.
    enum : uint8_t { kTestsTag = 1, kTestsId = 2, kTestsClasses = 4 };
    uint8_t fTests = 0;
    // The tag, the id and the class names in one block: the count of the characters that
    // follow in two characters (low half first), then each name after one character that
    // holds its length; null when the compound has none of them. A pointer, not a string:
    // the compound is 56 bytes and its names take no string header.
    std::unique_ptr<char16_t[]> fNames;

public:
    std::unique_ptr<TCSSSelector> Parent;
    TCSSSection* Section = nullptr;

    // What the ancestors of a matching element carry: the keys (SelectorKeyHash) of the
    // ids, class words and tags of the compounds that a descendant or child combinator
    // joins to their right (at most 254 of them: a filter may know less, never more). A
    // sheet works them out when it files the selector, so that an ancestor filter can
    // reject the selector without walking up the tree. The sheet keeps them, so that no
    // compound grows for them.
    // The keys themselves: AncestorKeysOf (css_style_sheet.h).
    bool AncestorKeysKnown() const { return AncestorKeyCount != kAncestorKeysUnknown; }
    // Works out the keys from the chain as it stands and appends them to Store, the store
    // of the sheet that owns the selector's section.
    void CalcAncestorKeys(std::vector<size_t>& Store);

private:
    static constexpr uint8_t kAncestorKeysUnknown = 0xFF;
    static const QString& EmptyCondition();
    // Where the tag, the id and the class names stand in fNames, which must not be null.
    struct TNameFields
    {
        const char16_t* Tag;
        const char16_t* Id;
        const char16_t* ClassesBegin;
        const char16_t* End;
        TSelectorClasses Classes() const { return TSelectorClasses(ClassesBegin, End); }
    };
    TNameFields Fields() const
    {
        const char16_t* tag = fNames.get() + 2;
        const char16_t* id = tag + 1 + *tag;
        return {tag, id, id + 1 + *id, tag + (size_t(fNames[0]) | size_t(fNames[1]) << 16)};
    }
    std::unique_ptr<QString> fCondition;
};
