#include "platform/lists/object_base.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Records what it was told; may free another object when told.
class TRecorder : public TFreeObserver
{
public:
    void ObjectFreed(TObjectBase* Object) override
    {
        Freed.push_back(Object);
        if (OnFreed)
            OnFreed();
    }

    std::vector<TObjectBase*> Freed;
    std::function<void()> OnFreed;
};

// An observer that is itself an object, and stops watching when it is freed.
class TWatchingObject : public TObjectBase, public TRecorder
{
public:
    explicit TWatchingObject(TObjectBase* Watched) : fWatched(Watched) { Watched->WatchFree(this); }
    ~TWatchingObject() override
    {
        if (fWatched)
            fWatched->UnwatchFree(this);
    }
    void ObjectFreed(TObjectBase* Object) override
    {
        fWatched = nullptr;
        TRecorder::ObjectFreed(Object);
    }

private:
    TObjectBase* fWatched;
};

TEST(ObjectFreeWatch, EachObserverIsToldOnceAndOnlyWhileItWatches)
{
    TRecorder first;
    TRecorder second;
    TRecorder gone;
    auto object = std::make_unique<TObjectBase>();
    TObjectBase* address = object.get();
    object->WatchFree(&first);
    object->WatchFree(&first);
    object->WatchFree(&second);
    object->WatchFree(&gone);
    object->UnwatchFree(&gone);

    // A copy is a new object nobody watches; assigning keeps the target's observers.
    TObjectBase copy(*object);
    TObjectBase assigned;
    assigned.WatchFree(&second);
    assigned = *object;

    object.reset();
    EXPECT_EQ(first.Freed, std::vector<TObjectBase*>{address});
    EXPECT_EQ(second.Freed, std::vector<TObjectBase*>{address});
    EXPECT_TRUE(gone.Freed.empty());
}

// An observer told first may free another observer of the same object; that one stops
// watching in its destructor and is never told.
TEST(ObjectFreeWatch, AnObserverMayFreeAnotherWhileBeingTold)
{
    TRecorder killer;
    auto object = std::make_unique<TObjectBase>();
    auto victim = std::make_unique<TWatchingObject>(object.get());
    killer.OnFreed = [&] { victim.reset(); };
    object->WatchFree(&killer); // told first: the last to watch is told first
    object.reset();
    EXPECT_EQ(killer.Freed.size(), 1u);
    EXPECT_EQ(victim, nullptr);

    // And an observer freed before the object simply is not told.
    auto watched = std::make_unique<TObjectBase>();
    auto early = std::make_unique<TWatchingObject>(watched.get());
    early.reset();
    watched.reset();
}

// Parts leaving an object reach the observers watching at that moment: one that stops
// watching while another is told is not told, and when one frees the object the rest are
// not told either.
TEST(ObjectFreeWatch, PartsLeavingReachTheObserversOfTheMoment)
{
    struct TPartsRecorder : TRecorder
    {
        void PartsLeaving(TObjectBase* Object, TObjectBase* Holder, const std::vector<TObjectBase*>& Parts) override
        {
            Leaving.push_back(Parts.size());
            EXPECT_EQ(Holder, Object);
            if (OnLeaving)
                OnLeaving();
        }
        void PartsLeft(TObjectBase*, TObjectBase*) override
        {
            ++Left;
            if (OnLeft)
                OnLeft();
        }
        std::vector<size_t> Leaving;
        int Left = 0;
        std::function<void()> OnLeaving;
        std::function<void()> OnLeft;
    };
    auto object = std::make_unique<TObjectBase>();
    TObjectBase part;
    TPartsRecorder first;
    TPartsRecorder second;
    object->WatchFree(&first);
    object->WatchFree(&second);
    first.OnLeaving = [&] { object->UnwatchFree(&second); };
    object->NotifyPartsLeaving(object.get(), {&part, &part});
    EXPECT_EQ(first.Leaving, std::vector<size_t>{2});
    EXPECT_TRUE(second.Leaving.empty());

    object->WatchFree(&second);
    first.OnLeft = [&] { object.reset(); };
    TObjectBase* holder = object.get();
    holder->NotifyPartsLeft(holder);
    EXPECT_EQ(first.Left, 1);
    EXPECT_EQ(second.Left, 0);
    EXPECT_EQ(second.Freed, std::vector<TObjectBase*>{holder});
}

} // namespace
