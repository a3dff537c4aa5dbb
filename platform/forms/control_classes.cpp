/*
 * Keeps a table from class name to factory and parent name, and makes controls or answers
 * questions of descent from it. The functions reach the table through Registry, which fills in the
 * kit's own classes on the first call, so a program's registrations land on top of them. Creation
 * runs the stored factory, while descent is followed by looking up one parent name after another.
 */
#include "platform/forms/control_classes.h"

#include "platform/controls/win_control.h"
#include "platform/editors/combo_box.h"
#include "platform/editors/edit.h"
#include "platform/forms/page_control.h"
#include "platform/runtime/text_compare.h"

#include <map>

namespace {

struct TIgnoreCaseLess
{
    // This order also decides which keys are equal, so "TEdit" and "tedit" share one entry.
    bool operator()(const QString& a, const QString& b) const { return CompareText(a, b) < 0; }
};

// Parent is a name and not a link to another entry, so a class can be registered before its
// parent, or without the parent ever having an entry.
struct TClassEntry
{
    TControlFactory Make;
    QString Parent;
};

using TRegistry = std::map<QString, TClassEntry, TIgnoreCaseLess>;

// Made with the kit's own classes on first use. Classes are registered and used on
// the window thread.
TRegistry& Registry()
{
    static TRegistry registry = [] {
        TRegistry standard;
        // This entry makes no control; it links TEdit to TWinControl for questions of descent.
        standard[QStringLiteral("TCustomEdit")] = {nullptr, QStringLiteral("TWinControl")};
        standard[QStringLiteral("TEdit")] = {[](TComponent& Owner) { return new TEdit(&Owner); },
                                             QStringLiteral("TCustomEdit")};
        standard[QStringLiteral("TComboBox")] = {[](TComponent& Owner) { return new TComboBox(&Owner); },
                                                 QStringLiteral("TWinControl")};
        standard[QStringLiteral("TPageControl")] = {[](TComponent& Owner) { return new TPageControl(&Owner); },
                                                    QStringLiteral("TWinControl")};
        return standard;
    }();
    return registry;
}

} // namespace

void RegisterControlClass(const QString& ClassName, TControlFactory Make, const QString& ParentClass)
{
    TRegistry& registry = Registry();
    const auto found = registry.find(ClassName);
    QString parent = ParentClass;
    // Registering "TEdit" anew without a parent keeps "TCustomEdit". The name is copied here
    // because the erase below ends the life of the old entry.
    if (parent.isEmpty() && found != registry.end())
        parent = found->second.Parent;
    // emplace() leaves an existing key untouched, so the old entry has to go first. This also
    // makes the new spelling of the name the stored one.
    if (found != registry.end())
        registry.erase(found);
    registry.emplace(ClassName, TClassEntry{std::move(Make), parent});
}

bool ControlClassRegistered(const QString& ClassName)
{
    return Registry().contains(ClassName);
}

TWinControl* CreateControl(const QString& ClassName, TComponent& Owner)
{
    const TRegistry& registry = Registry();
    const auto found = registry.find(ClassName);
    // Calling an empty std::function would throw, so a class without a factory is answered like an
    // unknown one.
    if (found == registry.end() || !found->second.Make)
        return nullptr;
    TWinControl* control = found->second.Make(Owner);
    // The name is taken from the table and not from the argument: asking for "tedit" gives a
    // control named "TEdit". It replaces whatever name the constructor set.
    if (control)
        control->SetClassName(found->first);
    return control;
}

QString ControlClassParent(const QString& ClassName)
{
    const TRegistry& registry = Registry();
    const auto found = registry.find(ClassName);
    return found == registry.end() ? QString() : found->second.Parent;
}

bool ControlClassInheritsFrom(const QString& ClassName, const QString& Ancestor)
{
    const TRegistry& registry = Registry();
    QString current = ClassName;
    // The walk ends at a class without parent; the bound guards against a cycle that a
    // careless registration could make.
    for (size_t steps = 0; !current.isEmpty() && steps <= registry.size(); ++steps) {
        // Comparing before looking up lets a name without an entry match. For TEdit and
        // TWinControl the walk compares TEdit, TCustomEdit and then TWinControl, which has no
        // entry of its own here.
        if (SameText(current, Ancestor))
            return true;
        current = ControlClassParent(current);
    }
    return false;
}

bool ControlIsA(const TWinControl* Control, const QString& Ancestor)
{
    // The answer rests on the control's class name, not on its C++ type, so changing the name with
    // SetClassName changes the answer.
    return Control && ControlClassInheritsFrom(Control->ClassName(), Ancestor);
}
