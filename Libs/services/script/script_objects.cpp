/*
 * Gives scripts integer handles in place of object pointers and decides who deletes each object.
 * Own and Borrow enter an object through Add, and Find turns a handle back into the object. The
 * maps from handle to entry, from object to handle and from parent to children must change
 * together, which Add, Remove and Clear see to. Each entry also watches its object, so one
 * destroyed elsewhere drops out through ObjectFreed. Handles only count upwards, so an old one
 * does not come to mean a newer object.
 */
#include "Libs/services/script/script_objects.h"

#include "Libs/services/script/script_error.h"
#include "platform/components/component.h"
#include "platform/controls/win_control.h"
#include "platform/forms/control_classes.h"

#include <QObject>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <limits>
#include <typeinfo>

namespace framework {

TScriptComponent::TScriptComponent(const QString& ClassName)
    : fOwner(std::make_unique<TComponent>())
{
    // Needs fOwner to exist already, since the control is created with it as owner.
    fControl = CreateControl(ClassName, *fOwner);
}

TScriptComponent::~TScriptComponent() = default;

TScriptObjects::~TScriptObjects()
{
    Clear();
}

int32_t TScriptObjects::Add(TEntry entry)
{
    // Stops before the counter would overflow and hand out numbers already used.
    if (fNext == std::numeric_limits<int32_t>::max())
        throw EParserError(QStringLiteral("No handle left for another object"));
    const int32_t handle = fNext++;
    entry.Object->WatchFree(this);
    fHandles.insert(entry.Object, handle);
    if (entry.Parent)
        fChildren.insert(entry.Parent, handle);
    // Comes last because the move empties the entry, whose object and parent are read above.
    fEntries.emplace(handle, std::move(entry));
    return handle;
}

// Takes the object over and returns its handle, or 0 for null. An owned object is never recorded
// as ooBorrowed, since Free would then refuse it; ooParser is stored instead.
int32_t TScriptObjects::Own(std::unique_ptr<TObjectBase> Object, TObjectOwnership Ownership, const QString& ClassName)
{
    if (!Object)
        return 0;
    TObjectBase* object = Object.get();
    if (const int32_t known = HandleOf(object)) {
        // Taking over an object the table only borrowed.
        TEntry& entry = fEntries.at(known);
        entry.Owned = std::move(Object);
        entry.Ownership = Ownership == ooBorrowed ? ooParser : Ownership;
        return known;
    }
    TEntry entry;
    entry.Object = object;
    entry.Owned = std::move(Object);
    entry.ClassName = ClassName.isEmpty() ? ScriptClassName(object) : ClassName;
    entry.Ownership = Ownership == ooBorrowed ? ooParser : Ownership;
    return Add(std::move(entry));
}

// Enters an object that somebody else deletes. One already in the table keeps its handle, class
// name and parent, whatever is passed here.
int32_t TScriptObjects::Borrow(TObjectBase* Object, const QString& ClassName, int32_t Parent)
{
    if (!Object)
        return 0;
    if (const int32_t known = HandleOf(Object))
        return known;
    TEntry entry;
    entry.Object = Object;
    entry.ClassName = ClassName.isEmpty() ? ScriptClassName(Object) : ClassName;
    // A parent handle that is not in the table becomes 0, so no child is filed under an entry that
    // does not exist.
    entry.Parent = fEntries.count(Parent) ? Parent : 0;
    return Add(std::move(entry));
}

// Handle 0 is the script's nil and gives null; any other handle that is not in the table raises an
// error, worded by whether it was freed.
TObjectBase* TScriptObjects::Find(int32_t Handle, const QString& Call) const
{
    if (Handle == 0)
        return nullptr;
    const auto found = fEntries.find(Handle);
    if (found != fEntries.end())
        return found->second.Object;
    if (IsFreed(Handle)) {
        if (!Call.isEmpty())
            throw EParserError(QStringLiteral("Object was freed. Method: ") + Call);
        throw EParserError(QStringLiteral("Object with handle %1 was freed").arg(Handle));
    }
    throw EParserError(QStringLiteral("No object has the handle %1: it was never handed out or is freed").arg(Handle));
}

int32_t TScriptObjects::HandleOf(const TObjectBase* Object) const
{
    return Object ? fHandles.value(Object, 0) : 0;
}

const TScriptObjects::TEntry& TScriptObjects::EntryOf(const TObjectBase* Object) const
{
    const int32_t handle = HandleOf(Object);
    if (!handle)
        throw EParserError(QStringLiteral("The object is not known to the script"));
    return fEntries.at(handle);
}

QString TScriptObjects::ClassNameOf(const TObjectBase* Object) const
{
    const int32_t handle = HandleOf(Object);
    return handle ? fEntries.at(handle).ClassName : ScriptClassName(Object);
}

// An object the table does not know counts as borrowed, so it is not taken for one the script may
// free.
TObjectOwnership TScriptObjects::OwnershipOf(const TObjectBase* Object) const
{
    const int32_t handle = HandleOf(Object);
    return handle ? fEntries.at(handle).Ownership : ooBorrowed;
}

// Takes an entry and everything beneath it out of the table, children first: with 5 as a child of
// 3, 5 is collected before 3. Owned objects are moved to freed and not deleted here, so their
// destructors run only after the caller's removal is complete.
void TScriptObjects::Remove(int32_t Handle, std::vector<std::unique_ptr<TObjectBase>>& freed)
{
    // A copy, because the recursive calls change fChildren.
    const QList<int32_t> children = fChildren.values(Handle);
    fChildren.remove(Handle);
    for (int32_t child : children)
        Remove(child, freed);
    auto found = fEntries.find(Handle);
    if (found == fEntries.end())
        return;
    if (found->second.Parent)
        fChildren.remove(found->second.Parent, Handle);
    // Ends the watch before the object can be deleted, so its destructor does not call back into
    // the table.
    found->second.Object->UnwatchFree(this);
    fHandles.remove(found->second.Object);
    if (found->second.Owned)
        freed.push_back(std::move(found->second.Owned));
    fEntries.erase(found);
}

void TScriptObjects::Free(TObjectBase* Object)
{
    const TEntry& entry = EntryOf(Object);
    if (entry.Ownership == ooBorrowed)
        throw EParserError(QStringLiteral("The object of class %1 belongs to another object and cannot be freed by the script")
                               .arg(entry.ClassName));
    // The collected objects are deleted when this vector goes out of scope, after Remove has
    // finished with the maps.
    std::vector<std::unique_ptr<TObjectBase>> freed;
    Remove(HandleOf(Object), freed);
}

// Gives up ownership without deleting. The entry stays, so the script can go on using the handle
// but can no longer free the object.
void TScriptObjects::Release(TObjectBase* Object)
{
    const int32_t handle = HandleOf(Object);
    if (!handle)
        return;
    TEntry& entry = fEntries.at(handle);
    (void)entry.Owned.release();
    entry.Ownership = ooBorrowed;
}

// Drops the entry of an object and its children. The pointer is released before Remove runs, since
// Remove would otherwise collect the object for deletion.
void TScriptObjects::Forget(TObjectBase* Object)
{
    const int32_t handle = HandleOf(Object);
    if (!handle)
        return;
    std::vector<std::unique_ptr<TObjectBase>> freed;
    // The caller frees the object itself; only what the table owned beneath it goes.
    (void)fEntries.at(handle).Owned.release();
    Remove(handle, freed);
}

void TScriptObjects::ObjectFreed(TObjectBase* Object)
{
    // Called from the object's destructor, so it is not freed here again.
    Forget(Object);
}

void TScriptObjects::Clear()
{
    // The newest first, so that objects made from others go before them.
    std::vector<int32_t> handles;
    handles.reserve(fEntries.size());
    for (const auto& item : fEntries)
        handles.push_back(item.first);
    // Handles rise with each object added, so descending order is newest first.
    std::sort(handles.begin(), handles.end(), std::greater<int32_t>());
    std::vector<std::unique_ptr<TObjectBase>> freed;
    for (int32_t handle : handles) {
        auto found = fEntries.find(handle);
        if (found == fEntries.end())
            continue;
        // Every object in the table is alive: a freed one has left it already.
        found->second.Object->UnwatchFree(this);
        if (found->second.Owned)
            freed.push_back(std::move(found->second.Owned));
    }
    // The maps are emptied before any object is deleted, so a destructor that reaches the table
    // finds no entry left to work on.
    fEntries.clear();
    fHandles.clear();
    fChildren.clear();
    for (auto& object : freed) // in the order collected: newest first
        object.reset();
}

// Gives the class name without its namespace: "framework::TParser" becomes "TParser". A component
// goes by the class of its control, and a name that cannot be demangled is used as it is.
QString ScriptClassName(const TObjectBase* Object)
{
    if (!Object)
        return QString();
    if (const auto* component = dynamic_cast<const TScriptComponent*>(Object))
        return component->Control() ? component->Control()->ClassName() : QStringLiteral("TComponent");
    int status = 0;
    const char* mangled = typeid(*Object).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    // The demangler allocates its buffer with malloc, so it is released with free; a null pointer
    // is allowed.
    std::free(demangled);
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    return colon >= 0 ? name.mid(colon + 2) : name;
}

// Finds the QObject that carries the properties: the widget for a component, else the object
// itself if it is also a QObject. Null makes PublishedMethod decline the call.
QObject* PublishedObject(TObjectBase* Object)
{
    if (auto* component = dynamic_cast<TScriptComponent*>(Object))
        return component->Control() ? component->Control()->Widget() : nullptr;
    return dynamic_cast<QObject*>(Object);
}

} // namespace framework
