/*
 * Keeps components in an ownership tree and links them to holders that want to hear of their end.
 * Each such link is stored on both sides, in fHolders and fWatched, and whichever side ends first
 * takes itself out of the other. A component joins its owner's list on construction and erases
 * itself from it on destruction; the owner's destructor relies on this, as its loop ends only when
 * the list is empty.
 */
#include "platform/components/component.h"

#include "platform/runtime/text_compare.h"

#include <algorithm>

namespace {

bool IsIdentStart(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool IsIdentChar(char16_t c)
{
    return IsIdentStart(c) || (c >= u'0' && c <= u'9');
}

} // namespace

// TFreeNotifyHolder

TFreeNotifyHolder::~TFreeNotifyHolder()
{
    // Without this, a component freed later would call ComponentFreed on a holder that no longer
    // exists.
    for (TComponent* component : fWatched)
        std::erase(component->fHolders, this);
}

// TComponent

TComponent::TComponent(TComponent* AOwner) : fOwner(AOwner)
{
    if (fOwner)
        fOwner->fComponents.push_back(this);
}

TComponent::~TComponent()
{
    // A holder may ask for or drop other notifications while it is told, so each is
    // taken off the list before it hears.
    while (!fHolders.empty()) {
        TFreeNotifyHolder* holder = fHolders.back();
        fHolders.pop_back();
        // With both sides unlinked before the call, the holder may even delete itself in
        // ComponentFreed: its destructor no longer finds this component in fWatched.
        std::erase(holder->fWatched, this);
        holder->ComponentFreed(this);
    }
    // Each owned component takes itself out of the list as it goes.
    while (!fComponents.empty())
        delete fComponents.back();
    if (fOwner)
        std::erase(fOwner->fComponents, this);
}

bool TComponent::IsValidName(const QString& Value)
{
    if (Value.isEmpty())
        return true;
    if (!IsIdentStart(Value.front().unicode()))
        return false;
    return std::all_of(Value.begin(), Value.end(), [](QChar c) { return IsIdentChar(c.unicode()); });
}

void TComponent::SetName(const QString& Value)
{
    // The comparison is exact, so a change of case alone goes on to be stored.
    if (Value == fName)
        return;
    if (!IsValidName(Value))
        throw EComponentError(QStringLiteral("\"%1\" is not a valid component name").arg(Value));
    // The search ignores case and can find this component itself, as when "edit1" becomes "Edit1";
    // that is no clash. An empty name skips the search, so siblings may be unnamed together.
    if (fOwner && !Value.isEmpty())
        if (const TComponent* sibling = fOwner->FindComponent(Value); sibling && sibling != this)
            throw EComponentError(QStringLiteral("A component named \"%1\" already exists").arg(Value));
    fName = Value;
}

TComponent* TComponent::FindComponent(const QString& AName) const
{
    if (AName.isEmpty())
        return nullptr;
    for (TComponent* component : fComponents)
        if (SameText(component->fName, AName))
            return component;
    return nullptr;
}

void TComponent::FreeNotification(TFreeNotifyHolder* Holder)
{
    if (!Holder || std::find(fHolders.begin(), fHolders.end(), Holder) != fHolders.end())
        return;
    fHolders.push_back(Holder);
    Holder->fWatched.push_back(this);
}

void TComponent::RemoveFreeNotification(TFreeNotifyHolder* Holder)
{
    if (!Holder)
        return;
    // Erasing a pointer that is not in the list does nothing, so a holder that never asked may be
    // removed too.
    std::erase(fHolders, Holder);
    std::erase(Holder->fWatched, this);
}
