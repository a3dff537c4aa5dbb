#pragma once

#include "platform/lists/object_base.h"
#include "platform/runtime/exception.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TComponent;

// A component's name refused: no identifier, or the name of a sibling.
class EComponentError : public Exception
{
public:
    using Exception::Exception;
};

// Someone who holds components it does not own and wants to be told when one of them is
// freed: it asks each with TComponent::FreeNotification. At its own end it stops
// listening by itself, so a holder may end before or after what it holds.
class TFreeNotifyHolder
{
public:
    TFreeNotifyHolder() = default;
    TFreeNotifyHolder(const TFreeNotifyHolder&) = delete;
    TFreeNotifyHolder& operator=(const TFreeNotifyHolder&) = delete;
    virtual ~TFreeNotifyHolder();

protected:
    // AComponent is being freed: only its TComponent part is left, so compare the
    // pointer, and read nothing of a derived class through it.
    virtual void ComponentFreed(TComponent* AComponent) = 0;

private:
    friend class TComponent;
    std::vector<TComponent*> fWatched;
};

// A component of the platform kit: it has a name and an owner, and it owns the
// components made with it as their owner, which are freed with it. Owning is not
// placing: where a control sits on the screen is its parent (TWinControl::Parent), a
// relation of its own, so a control can belong to a form and sit on a panel.
//
// A name is empty or an identifier (an ASCII letter or "_", then letters, digits and
// "_"), and no two components of one owner share a name, ignoring ASCII case.
class TComponent : public TObjectBase
{
public:
    // Joins AOwner's components when AOwner is not null.
    explicit TComponent(TComponent* AOwner = nullptr);
    // Tells the holders that asked for it, then frees the owned components (the last
    // made first) and leaves the owner's list.
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return fOwner; }
    const QString& Name() const { return fName; }
    // A name that is no identifier, or that a sibling has, raises EComponentError and
    // changes nothing. Overrides call this first.
    virtual void SetName(const QString& Value);

    // A value the component's user keeps with it, an object's address as well.
    intptr_t Tag() const { return fTag; }
    void SetTag(intptr_t Value) { fTag = Value; }

    int32_t ComponentCount() const { return int32_t(fComponents.size()); }
    TComponent* Components(int32_t Index) const { return fComponents.at(size_t(Index)); }
    // The owned component named AName (ASCII case ignored); null for none or an empty name.
    TComponent* FindComponent(const QString& AName) const;

    // Holder is told (once) when this component is freed; asking again changes nothing.
    void FreeNotification(TFreeNotifyHolder* Holder);
    void RemoveFreeNotification(TFreeNotifyHolder* Holder);

    // Whether Value may name a component: empty, or an identifier.
    static bool IsValidName(const QString& Value);

private:
    template <class T>
    friend class TComponentRef;
    friend class TFreeNotifyHolder;

    // Shared with the references to the component; it ends with the component.
    std::shared_ptr<TComponent* const> fSelf = std::make_shared<TComponent* const>(this);
    TComponent* fOwner = nullptr;
    QString fName;
    intptr_t fTag = 0;
    std::vector<TComponent*> fComponents;
    std::vector<TFreeNotifyHolder*> fHolders;
};

// A component held without owning it, by someone who cannot tell when its owner frees
// it (an element holding a control of the form): it reads as null once the component
// is gone.
template <class T>
class TComponentRef
{
public:
    TComponentRef() = default;
    TComponentRef(T* Component) { *this = Component; }
    TComponentRef& operator=(T* Component)
    {
        fSelf = Component ? std::weak_ptr<TComponent* const>(Component->fSelf) : std::weak_ptr<TComponent* const>();
        return *this;
    }

    T* get() const
    {
        const std::shared_ptr<TComponent* const> self = fSelf.lock();
        return self ? static_cast<T*>(*self) : nullptr;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

private:
    std::weak_ptr<TComponent* const> fSelf;
};
