/*
 * Tells the control class registry how to create each control by name and where it stands in the
 * class tree, then connects the GUI script handlers. The abstract edit and list box branches are
 * entered before the classes that name them as parents.
 */
#include "Libs/gui/gui_library.h"

#include "Libs/gui/gui_script_handlers.h"
#include "platform/controls/panel.h"
#include "platform/editors/check_list_box.h"
#include "platform/editors/combo_box.h"
#include "platform/editors/date_time_picker.h"
#include "platform/editors/edit.h"
#include "platform/editors/mask_edit.h"
#include "platform/editors/memo.h"
#include "platform/forms/button.h"
#include "platform/forms/control_classes.h"
#include "platform/forms/form.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/label.h"
#include "platform/widgets/list_box.h"

namespace framework {

namespace {

// The factory captures nothing: T is fixed at compile time, and the new control is constructed
// with the Owner given at creation.
template <class T>
void Register(const char* ClassName, const char* ParentClass)
{
    RegisterControlClass(QString::fromLatin1(ClassName), [](TComponent& Owner) { return new T(&Owner); },
                         QString::fromLatin1(ParentClass));
}

} // namespace

void InitializeGuiLibrary()
{
    // Branches of the class tree that name no class of their own.
    RegisterControlClass(QStringLiteral("TCustomEdit"), nullptr, QStringLiteral("TWinControl"));
    // A null factory enters the name only as a parent for others.
    RegisterControlClass(QStringLiteral("TCustomListBox"), nullptr, QStringLiteral("TWinControl"));

    Register<TForm>("TForm", "TWinControl");
    Register<TLabel>("TLabel", "TWinControl");
    Register<TEdit>("TEdit", "TCustomEdit");
    Register<TButton>("TButton", "TWinControl");
    Register<TMemo>("TMemo", "TCustomEdit");
    Register<TCheckBox>("TCheckBox", "TWinControl");
    Register<TListBox>("TListBox", "TCustomListBox");
    // The combo box hangs directly below TWinControl, not below the edit or list box branch.
    Register<TComboBox>("TComboBox", "TWinControl");
    Register<TCheckListBox>("TCheckListBox", "TCustomListBox");
    Register<TPanel>("TPanel", "TWinControl");
    Register<TMaskEdit>("TMaskEdit", "TCustomEdit");
    Register<TDateTimePicker>("TDateTimePicker", "TWinControl");

    // Functions and methods go to separate registries, as a method handler also needs the instance
    // it is called on.
    RegisterFunctionHandler(GUIScriptFunctions);
    RegisterMethodHandler(GUIScriptMethods);
}

} // namespace framework
