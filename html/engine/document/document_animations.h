#pragma once

#include "html/markup/css/animation.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TElement;

// The running animations of one document (CSS transitions and the like). The window
// thread adds animations while the animation thread steps them, so every access to the
// list goes through one lock: an animation is never freed or replaced while a step runs
// it, and a step never sees a half-changed list. Style computation holds the lock for
// its whole walk (THold), so no step writes into a style while the cascade rebuilds it.
class THtAnimations
{
public:
    // Holds the lock for a scope: no step runs meanwhile. Animations added while it is
    // held call OnAdded once, when the outermost hold ends, outside the lock, so that a
    // subscription never waits for the animation thread while that thread waits here.
    class THold
    {
    public:
        explicit THold(THtAnimations& A);
        ~THold();
        THold(const THold&) = delete;
        THold& operator=(const THold&) = delete;

    private:
        THtAnimations& fAnimations;
    };

    THtAnimations();
    ~THtAnimations();
    THtAnimations(const THtAnimations&) = delete;
    THtAnimations& operator=(const THtAnimations&) = delete;

    // What one step did.
    struct TStepResult
    {
        bool Changed = false;       // some value moved or an animation ended: repaint
        bool LayoutChanged = false; // a moved value needs new layout
        bool StyleChanged = false;  // an element's style must be computed again
    };

    // Takes A over; A->Element is the animated element. Frees every animation of the
    // same element and kind that A replaces: those that animate the same thing (Same)
    // and those that write the same value, which would otherwise fight over it. Then
    // appends A and calls OnAdded (under a THold: once, when the hold ends).
    void AddAnimation(std::unique_ptr<TAbstractAnimation> A);

    // One step of StepTime milliseconds: every animation advances; one that made no
    // step and is no longer active is freed. An animation that changes style clears its
    // element's StyleCalculated.
    TStepResult Animate(int32_t StepTime);
    // Animate by the time the steady clock moved since the previous Tick (the first
    // Tick after the list was empty counts from the moment the first animation came).
    TStepResult Tick();

    // Frees the animations of E; elements call it on their way out.
    void RemoveElement(const TElement* E);
    // Whether some animation writes into the Size bytes at Begin (a value object of a
    // style), and freeing those animations (the object is about to be freed).
    bool HasTargetsWithin(const void* Begin, size_t Size) const;
    void RemoveTargetsWithin(const void* Begin, size_t Size);
    int32_t Count() const;

    // Whether any document of the process has an animation (a cheap test for elements
    // being freed).
    static bool AnyRunning() { return gRunning.load(std::memory_order_relaxed) > 0; }

    // Called after every AddAnimation, outside the lock: the document subscribes to
    // the animation thread.
    std::function<void()> OnAdded;

private:
    void Erase(size_t Index);

    static inline std::atomic<int32_t> gRunning{0};

    mutable std::recursive_mutex fLock;
    int32_t fHoldDepth = 0;      // under fLock
    bool fPendingAdded = false;  // under fLock
    std::vector<std::unique_ptr<TAbstractAnimation>> fItems;
    int64_t fLastTick = 0;
};

// Frees the animations that E's document runs for E; nothing when there are none.
void ForgetElementAnimations(TElement* E);
