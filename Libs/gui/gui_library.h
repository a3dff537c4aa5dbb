#pragma once

namespace framework {

// The GUI library's start: registers the twelve control classes that XML forms and
// scripts name (TForm, TLabel, TEdit, TButton, TMemo, TCheckBox, TListBox, TComboBox,
// TCheckListBox, TPanel, TMaskEdit, TDateTimePicker, each with its parent class) and the
// GUI script function and method handlers. Programs and test mains call it once, after
// the services library; calling it again adds nothing twice.
void InitializeGuiLibrary();

} // namespace framework
