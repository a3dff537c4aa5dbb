#pragma once

#include <algorithm>
#include <vector>

class TObjectBase;

// Told when an object it watches is freed (see TObjectBase::WatchFree). The call comes
// from the object's last destructor step: the object's own parts are gone already, so
// the pointer only says which object it was.
//
// An object made of parts that others point into (a node and its children) also tells
// its watchers when parts leave it while it lives on: freed, or taken out to live
// elsewhere. Holder is the object the parts leave: the watched Object itself or an
// object inside it.
class TFreeObserver
{
public:
    virtual void ObjectFreed(TObjectBase* Object) = 0;
    // Before the parts leave: Holder and Object are whole still. The observer lets go of
    // what it holds of the parts without reading them (one may be ending already) and
    // changes nothing; what it must tell others waits for PartsLeft.
    virtual void PartsLeaving(TObjectBase* Object, TObjectBase* Holder, const std::vector<TObjectBase*>& Parts) {}
    // Once they have left, Holder whole again. When Object itself is being freed, its
    // parts leave from its destructor and ObjectFreed comes in place of this call.
    virtual void PartsLeft(TObjectBase* Object, TObjectBase* Holder) {}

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
    bool Watched() const { return fObservers && !fObservers->empty(); }

    // Tell the observers that Parts of Holder leave, and that they have left (see
    // TFreeObserver). An observer that stops watching meanwhile is not told; when one
    // frees this object, the others are not told either.
    void NotifyPartsLeaving(TObjectBase* Holder, const std::vector<TObjectBase*>& Parts) const
    {
        TellObservers([&](TFreeObserver* Observer) { Observer->PartsLeaving(Self(), Holder, Parts); });
    }
    void NotifyPartsLeft(TObjectBase* Holder) const
    {
        TellObservers([&](TFreeObserver* Observer) { Observer->PartsLeft(Self(), Holder); });
    }

private:
    // Watches an object for the length of a call, to see whether the call frees it.
    struct TFreedFlag : TFreeObserver
    {
        explicit TFreedFlag(const TObjectBase* AObject) : Object(AObject) { Object->WatchFree(this); }
        ~TFreedFlag()
        {
            if (!Freed)
                Object->UnwatchFree(this);
        }
        void ObjectFreed(TObjectBase*) override { Freed = true; }
        const TObjectBase* Object;
        bool Freed = false;
    };

    TObjectBase* Self() const { return const_cast<TObjectBase*>(this); }

    // The observers of the moment, each only while it still watches and this object lives.
    template <class F>
    void TellObservers(F&& Tell) const
    {
        if (!Watched())
            return;
        const std::vector<TFreeObserver*> observers = *fObservers;
        TFreedFlag alive(this);
        for (TFreeObserver* observer : observers) {
            if (alive.Freed)
                return;
            if (std::find(fObservers->begin(), fObservers->end(), observer) != fObservers->end())
                Tell(observer);
        }
    }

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
