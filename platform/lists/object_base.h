#pragma once

#include <algorithm>
#include <vector>

class TObjectBase;

// Told when an object it watches is freed (see TObjectBase::WatchFree). The call comes
// from the object's last destructor step: the object's own parts are gone already, so
// the pointer only says which object it was.
class TFreeObserver
{
public:
    virtual void ObjectFreed(TObjectBase* Object) = 0;

protected:
    ~TFreeObserver() = default;
};

// Common base of heterogeneous objects that generic containers hold and may own
// (string lists with objects, pointer lists). Deleting through it is safe.
//
// Whoever keeps a pointer to an object it does not own can ask to be told when the
// object is freed, so that the pointer never dangles. An object that nobody watches
// pays one null pointer for it. Watching is not thread-safe: an object is watched, and
// freed, by the thread that uses it.
class TObjectBase
{
public:
    TObjectBase() = default;
    // A copy starts unwatched, and an assignment keeps the object's own observers:
    // observers watch an object, not its value.
    TObjectBase(const TObjectBase&) {}
    TObjectBase& operator=(const TObjectBase&) { return *this; }
    virtual ~TObjectBase()
    {
        if (fObservers)
            NotifyFreed();
    }

    // Observer is told once, when this object is freed, unless it stops watching first.
    // Watching twice is watching once.
    void WatchFree(TFreeObserver* Observer) const
    {
        if (!fObservers)
            fObservers = new std::vector<TFreeObserver*>();
        if (std::find(fObservers->begin(), fObservers->end(), Observer) == fObservers->end())
            fObservers->push_back(Observer);
    }
    void UnwatchFree(TFreeObserver* Observer) const
    {
        if (fObservers)
            fObservers->erase(std::remove(fObservers->begin(), fObservers->end(), Observer), fObservers->end());
    }

private:
    // One observer at a time, taken off the list before it is told: an observer that
    // frees another (which then stops watching) never leaves a dangling entry behind.
    void NotifyFreed()
    {
        while (fObservers && !fObservers->empty()) {
            TFreeObserver* observer = fObservers->back();
            fObservers->pop_back();
            observer->ObjectFreed(this);
        }
        delete fObservers;
        fObservers = nullptr;
    }

    mutable std::vector<TFreeObserver*>* fObservers = nullptr;
};
