#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// A component of the platform kit: it has a name and an owner, and it owns the
// components made with it as their owner, which are freed with it. Owning is not
// placing: where a control sits on the screen is its parent (TWinControl::Parent), a
// relation of its own, so a control can belong to a form and sit on a panel.
class TComponent
{
public:
    // Joins AOwner's components when AOwner is not null.
    explicit TComponent(TComponent* AOwner = nullptr);
    // Frees the owned components (the last made first) and leaves the owner's list.
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return fOwner; }
    const QString& Name() const { return fName; }
    virtual void SetName(const QString& Value) { fName = Value; }

    int32_t ComponentCount() const { return int32_t(fComponents.size()); }
    TComponent* Components(int32_t Index) const { return fComponents.at(size_t(Index)); }

private:
    template <class T>
    friend class TComponentRef;

    // Shared with the references to the component; it ends with the component.
    std::shared_ptr<TComponent* const> fSelf = std::make_shared<TComponent* const>(this);
    TComponent* fOwner = nullptr;
    QString fName;
    std::vector<TComponent*> fComponents;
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
