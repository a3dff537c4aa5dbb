#pragma once

#include "platform/lists/object_base.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>

class QObject;
class TComponent;
class TWinControl;

namespace framework {

// Who frees an object that a script reaches through a handle.
enum TObjectOwnership : uint8_t {
    ooParser,  // handed to the parser by its host or a handler (CreateObject)
    ooScript,  // made by the script itself ("TEdit.create")
    ooBorrowed // someone else's: a node inside a tree, a field, an object of the host
};

// A control made by a script through the class registry: it is made with no owner of
// the script's own, so this object keeps the component that owns it.
class TScriptComponent : public TObjectBase
{
public:
    explicit TScriptComponent(const QString& ClassName);
    ~TScriptComponent() override;

    // Null when the class is not registered.
    TWinControl* Control() const { return fControl; }

private:
    std::unique_ptr<TComponent> fOwner;
    TWinControl* fControl = nullptr;
};

// The handles of the objects a parser's scripts see. Scripts carry objects as 32-bit
// integers; this table turns them back into objects, so that an integer naming no live
// object raises a clear error instead of becoming a dangling pointer. Handles count up
// from 1 and are never given out twice; 0 is nil.
//
// The table watches every object it holds (TObjectBase::WatchFree): whoever frees one,
// the host, a tree deleting a node, another script call, its handle goes with it, so a
// handle never leads to freed memory and the host has nothing to tell the table.
class TScriptObjects : private TFreeObserver
{
public:
    TScriptObjects() = default;
    ~TScriptObjects();
    TScriptObjects(const TScriptObjects&) = delete;
    TScriptObjects& operator=(const TScriptObjects&) = delete;

    // Takes an object into the table, freed with the table or by the script. ClassName
    // is the class name scripts see; empty takes the object's own.
    int32_t Own(std::unique_ptr<TObjectBase> Object, TObjectOwnership Ownership, const QString& ClassName = {});
    // The handle of an object the parser does not own; an object already in the table
    // keeps its handle. A borrowed object inside another (a node of a tree) names that
    // one as Parent, so that its handle dies with it.
    int32_t Borrow(TObjectBase* Object, const QString& ClassName = {}, int32_t Parent = 0);

    // The object of a handle; null for 0. A handle naming no live object raises; Call,
    // when given, is the method the object was wanted for, and the message names it.
    TObjectBase* Find(int32_t Handle, const QString& Call = {}) const;
    // Whether the handle was given out once and its object is gone since.
    bool IsFreed(int32_t Handle) const { return Handle > 0 && Handle < fNext && !fEntries.count(Handle); }
    // The handle of an object in the table; 0 when it is not there.
    int32_t HandleOf(const TObjectBase* Object) const;
    QString ClassNameOf(const TObjectBase* Object) const;
    TObjectOwnership OwnershipOf(const TObjectBase* Object) const;

    // Frees an object the parser or the script owns, with the handles borrowed from it;
    // a borrowed object raises and stays.
    void Free(TObjectBase* Object);
    // Takes an owned object out of the table's care without freeing it: it becomes
    // borrowed, and whoever holds it frees it.
    void Release(TObjectBase* Object);
    // Forgets an object, with the handles borrowed from it, as if it were freed. Freeing
    // a watched object does this by itself; a host may still call it first.
    void Forget(TObjectBase* Object);

    int32_t Count() const { return int32_t(fEntries.size()); }
    // Frees every owned object, the last made first.
    void Clear();

private:
    struct TEntry
    {
        TObjectBase* Object = nullptr;
        std::unique_ptr<TObjectBase> Owned;
        QString ClassName;
        TObjectOwnership Ownership = ooBorrowed;
        int32_t Parent = 0;
    };

    // A watched object is being freed by someone: its handle and those borrowed from it go.
    void ObjectFreed(TObjectBase* Object) override;
    int32_t Add(TEntry entry);
    const TEntry& EntryOf(const TObjectBase* Object) const;
    // Removes the entry and those borrowed from it, and stops watching their objects; the
    // owned objects are handed back in freeing order, so the caller frees them once the
    // table is consistent again.
    void Remove(int32_t Handle, std::vector<std::unique_ptr<TObjectBase>>& freed);

    std::unordered_map<int32_t, TEntry> fEntries;
    QHash<const TObjectBase*, int32_t> fHandles;
    // The handles borrowed from each handle, so that removing one finds them at once
    // (a tree freed under thousands of handles).
    QMultiHash<int32_t, int32_t> fChildren;
    int32_t fNext = 1;
};

// The class name a script sees for an object: a control's registered class, otherwise
// the C++ class name without its namespace.
QString ScriptClassName(const TObjectBase* Object);
// The Qt object whose properties are the object's published ones: a script component's
// widget, or the object itself when it is a QObject; null when it has none.
QObject* PublishedObject(TObjectBase* Object);

} // namespace framework
