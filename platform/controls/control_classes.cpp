/*
 * Keeps one map from class name to factory, which registering, asking and creating all reach
 * through Registry(). CreateControl runs the factory it finds with the owner and then sets the
 * registered name on the control.
 */
#include "platform/controls/control_classes.h"

#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/win_control.h"
#include "platform/runtime/text_compare.h"

#include <map>

namespace {

struct TIgnoreCaseLess
{
    // The map takes two names as one key when neither is less than the other, so TEdit and tedit
    // share an entry.
    bool operator()(const QString& a, const QString& b) const { return CompareText(a, b) < 0; }
};

using TRegistry = std::map<QString, TControlFactory, TIgnoreCaseLess>;

// Made with the kit's own classes on first use. Classes are registered and used on
// the window thread.
TRegistry& Registry()
{
    static TRegistry registry = [] {
        TRegistry standard;
        standard[QStringLiteral("TEdit")] = [](TComponent& Owner) { return new TEdit(&Owner); };
        standard[QStringLiteral("TComboBox")] = [](TComponent& Owner) { return new TComboBox(&Owner); };
        return standard;
    }();
    return registry;
}

} // namespace

void RegisterControlClass(const QString& ClassName, TControlFactory Make)
{
    // The key stored first stays: registering tedit over TEdit changes the factory, but new
    // controls are still named TEdit.
    Registry().insert_or_assign(ClassName, std::move(Make));
}

bool ControlClassRegistered(const QString& ClassName)
{
    return Registry().contains(ClassName);
}

TWinControl* CreateControl(const QString& ClassName, TComponent& Owner)
{
    const TRegistry& registry = Registry();
    const auto found = registry.find(ClassName);
    // An empty function would throw when called, so it gives null as well.
    if (found == registry.end() || !found->second)
        return nullptr;
    TWinControl* control = found->second(Owner);
    if (control)
        control->SetClassName(found->first);
    return control;
}
