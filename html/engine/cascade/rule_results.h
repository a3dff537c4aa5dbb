#pragma once

#include "html/engine/cascade/entry_slots.h"
#include "html/engine/style/measure.h"
#include "html/engine/style/shared_record.h"
#include "html/engine/style/style_enums.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TCSSWeightList;
class TElementStyle;
struct TCSSValue;

// What the rules made of styles computed earlier in one walk of the cascade. Siblings and
// cousins of one kind (the cells of a table, the paragraphs of a text) start from the same
// values before their rules, match the same declarations and so end with the same values:
// those are copied from the first of them instead of applying every declaration again.
// Each element keeps a style object of its own; only the work of the rules is shared, so
// a later change to one element (a class, a hover, an inline style) computes that element
// alone as before.
//
// A style takes part only on its first computation, when it has just saved its base (the
// values before the rules): styles that start alike share one base object, so the base's
// address stands for those values. Declarations that read more than the style itself
// ("inherit" reads the parent's values) are shared only between styles of one parent; those
// that reach beyond the style ("content" gives the element its text, "transition" starts
// a list of its own) are never shared.
class TRuleResults
{
public:
    TRuleResults();
    ~TRuleResults();
    TRuleResults(const TRuleResults&) = delete;
    TRuleResults& operator=(const TRuleResults&) = delete;

    // Applies Rules to S, which has just saved its base and is about to take its first
    // rules. The values come from a style that
    // started alike and took the same declarations when there is one; otherwise the
    // declarations are applied and the result is kept for the styles after it.
    void Apply(TElementStyle& S, const TCSSWeightList& Rules);
    // Forgets every result (a new walk: the sheets may have changed since).
    void Clear();

    // How many styles took their values from an earlier one since the last Clear.
    int32_t Hits() const { return fHits; }

private:
    // The values of a style before its rules that its base does not hold.
    struct TInputs
    {
        float RightValue = 0, BottomValue = 0;
        TMeasureUnit RightUnit = muPX, BottomUnit = muPX;
        TMeasureFlags RightFlags, BottomFlags;
        uint8_t Clear = 0;
        TElementCursor Cursor = ecAuto;
        TCSSDraggable Draggable = dgFalse;
        QString RunningBlock;

        bool operator==(const TInputs&) const = default;
    };
    struct TEntry
    {
        TSharedRecord<TElementStyle> Base; // kept alive: its address is the key
        TInputs Inputs;
        std::vector<const TCSSValue*> Declarations;
        const TElementStyle* Parent = nullptr; // the style "inherit" reads
        bool ReadsParent = false;
        std::unique_ptr<TElementStyle> Result;
        int32_t Taken = 0; // how many styles took the result
    };

    static bool Takes(const TElementStyle& S);
    static TInputs InputsOf(const TElementStyle& S);
    TEntry* Find(const TElementStyle& S, const TInputs& Inputs, const TElementStyle* Parent,
                 const TCSSWeightList& Rules);
    void Add(const TElementStyle& S, TInputs Inputs, const TElementStyle* Parent, const TCSSWeightList& Rules);

    static constexpr size_t kEntries = 16;
    std::array<TEntry, kEntries> fEntries;
    TFilledSlots fFilled;
    size_t fNext = 0;
    int32_t fHits = 0;
};

// How many styles of this thread's last walk of the cascade took the values the rules
// gave an earlier style (for tests and measurements).
int32_t RuleResultsTakenInLastWalk();

// Applies the declarations of Rules to S, lightest first.
void ApplyDeclarations(TElementStyle& S, const TCSSWeightList& Rules);

// Copies every value the rules can set from From into To (lengths keep To as their
// style and drop their cached pixels), also those Assign leaves as they are: what
// applying From's declarations to To would have given, when To started from the values
// From started from; or, with From a base, To as it was before its rules. A box shadow
// From lacks stays in To, turned off (Assign's way).
void CopyRuleValues(TElementStyle& To, const TElementStyle& From);
