#pragma once

#include "platform/lists/object_base.h"

// A pointer to an object that someone else owns and frees: it reads as null once the
// object is freed, so that a holder who outlives the object never reaches through a
// dangling pointer. It converts to and from a plain pointer.
template <class T>
class TObjectRef : private TFreeObserver
{
public:
    TObjectRef() = default;
    TObjectRef(T* Object) { Set(Object); }
    TObjectRef(const TObjectRef& Other) : TFreeObserver() { Set(Other.fObject); }
    ~TObjectRef() { Set(nullptr); }
    TObjectRef& operator=(const TObjectRef& Other)
    {
        Set(Other.fObject);
        return *this;
    }
    TObjectRef& operator=(T* Object)
    {
        Set(Object);
        return *this;
    }

    T* get() const { return fObject; }
    operator T*() const { return fObject; }
    T* operator->() const { return fObject; }

private:
    void Set(T* Object)
    {
        if (Object == fObject)
            return;
        if (fObject)
            fObject->UnwatchFree(this);
        fObject = Object;
        if (fObject)
            fObject->WatchFree(this);
    }
    void ObjectFreed(TObjectBase*) override { fObject = nullptr; }

    T* fObject = nullptr;
};
