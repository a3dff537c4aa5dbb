/*
 * Keeps a document's list of running animations, steps it by elapsed time and reports whether
 * values, styles or layout changed. The list, the hold state and the tick time are touched under
 * one recursive lock, so a thread inside a THold can still add or remove. A process-wide counter
 * follows each insertion and removal, which lets ForgetElementAnimations return early when nothing
 * runs anywhere. OnAdded is called only after this code has released its own lock.
 */
#include "html/engine/document/document_animations.h"

#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "platform/system/clock.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <typeinfo>

namespace {

// The value an animated property writes; null for other animations.
const void* TargetOf(const TAbstractAnimation* A)
{
    if (const auto* f = dynamic_cast<const TAnimatedFloat*>(A))
        return f->Value;
    if (const auto* c = dynamic_cast<const TAnimatedColor*>(A))
        return c->Value;
    return nullptr;
}

bool Within(const void* Target, const void* Begin, size_t Size)
{
    const auto* t = static_cast<const std::byte*>(Target);
    const auto* b = static_cast<const std::byte*>(Begin);
    // Half-open range: with Size 16, offsets 0 and 15 match and 16 does not. The std::less family
    // gives a total order even for pointers into unrelated objects, where a plain < does not. A
    // null target never matches.
    return t && std::less_equal<>()(b, t) && std::less<>()(t, b + Size);
}

} // namespace

THtAnimations::THold::THold(THtAnimations& A) : fAnimations(A)
{
    fAnimations.fLock.lock();
    ++fAnimations.fHoldDepth;
}

THtAnimations::THold::~THold()
{
    // The decision is copied to a local because another thread may change the pending flag once
    // the lock is released. An inner hold leaves the flag for the outermost one.
    bool notify = false;
    if (--fAnimations.fHoldDepth == 0) {
        notify = fAnimations.fPendingAdded;
        fAnimations.fPendingAdded = false;
    }
    fAnimations.fLock.unlock();
    if (notify && fAnimations.OnAdded)
        fAnimations.OnAdded();
}

THtAnimations::THtAnimations() = default;

THtAnimations::~THtAnimations()
{
    std::lock_guard lock(fLock);
    gRunning.fetch_sub(static_cast<int32_t>(fItems.size()), std::memory_order_relaxed);
    fItems.clear();
}

// The caller must hold fLock. The list and gRunning change together here, or AnyRunning would
// drift from the real total.
void THtAnimations::Erase(size_t Index)
{
    fItems.erase(fItems.begin() + static_cast<std::ptrdiff_t>(Index));
    gRunning.fetch_sub(1, std::memory_order_relaxed);
}

void THtAnimations::AddAnimation(std::unique_ptr<TAbstractAnimation> A)
{
    if (!A)
        return;
    bool notify;
    {
        std::lock_guard lock(fLock);
        const void* target = TargetOf(A.get());
        const TAbstractAnimation& added = *A;
        const std::type_info& kind = typeid(added);
        // Walking backwards makes erasing harmless: removing index 1 of 3 moves only the item
        // already checked, and the walk goes on at 0.
        for (size_t i = fItems.size(); i-- > 0;) {
            const TAbstractAnimation* old = fItems[i].get();
            if (old->Element != A->Element || typeid(*old) != kind)
                continue;
            if (old->Same(A.get()) || (target && TargetOf(old) == target))
                Erase(i);
        }
        // Tested after the replacements, so replacing the sole animation also restarts the clock,
        // and the newcomer is not charged for idle time.
        if (fItems.empty())
            fLastTick = SteadyMilliseconds();
        fItems.push_back(std::move(A));
        gRunning.fetch_add(1, std::memory_order_relaxed);
        // The depth is read under the lock, so a nonzero value means this very thread is inside a
        // THold.
        notify = fHoldDepth == 0;
        if (!notify)
            fPendingAdded = true;
    }
    if (notify && OnAdded)
        OnAdded();
}

THtAnimations::TStepResult THtAnimations::Animate(int32_t StepTime)
{
    TStepResult result;
    std::lock_guard lock(fLock);
    for (size_t i = 0; i < fItems.size();) {
        TAbstractAnimation* a = fItems[i].get();
        if (a->NextStep(StepTime)) {
            result.Changed = true;
            if (a->ChangeStyle) {
                if (auto* e = static_cast<TElement*>(a->Element))
                    e->SetStyleCalculated(false);
                result.StyleChanged = true;
            }
            if (a->NeedRecalc)
                result.LayoutChanged = true;
            ++i;
        } else if (a->Active()) {
            ++i;
        } else {
            // The index stays put, since the next animation slides into this slot.
            Erase(i);
            result.Changed = true;
            result.LayoutChanged = true;
        }
    }
    return result;
}

THtAnimations::TStepResult THtAnimations::Tick()
{
    int64_t elapsed;
    {
        std::lock_guard lock(fLock);
        const int64_t now = SteadyMilliseconds();
        elapsed = now - fLastTick;
        fLastTick = now;
    }
    // A negative span becomes 0 and one of 3000000000 ms becomes 2147483647, so the cast cannot
    // wrap.
    return Animate(static_cast<int32_t>(std::clamp<int64_t>(elapsed, 0, std::numeric_limits<int32_t>::max())));
}

void THtAnimations::RemoveElement(const TElement* E)
{
    std::lock_guard lock(fLock);
    for (size_t i = fItems.size(); i-- > 0;)
        if (fItems[i]->Element == E)
            Erase(i);
}

// The answer can go stale once the lock is released, unless the caller is inside a THold.
bool THtAnimations::HasTargetsWithin(const void* Begin, size_t Size) const
{
    std::lock_guard lock(fLock);
    return std::any_of(fItems.begin(), fItems.end(),
                       [&](const auto& a) { return Within(TargetOf(a.get()), Begin, Size); });
}

void THtAnimations::RemoveTargetsWithin(const void* Begin, size_t Size)
{
    std::lock_guard lock(fLock);
    for (size_t i = fItems.size(); i-- > 0;)
        if (Within(TargetOf(fItems[i].get()), Begin, Size))
            Erase(i);
}

int32_t THtAnimations::Count() const
{
    std::lock_guard lock(fLock);
    return static_cast<int32_t>(fItems.size());
}

void ForgetElementAnimations(TElement* E)
{
    if (!E || !THtAnimations::AnyRunning())
        return;
    // Through the root, not the cached document: while a document is being torn down
    // its own element part no longer counts as a document, and its list is gone.
    auto* doc = dynamic_cast<THtDocument*>(E->Root());
    if (doc && doc != E)
        doc->Animations.RemoveElement(E);
}
