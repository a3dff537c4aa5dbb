/*
 * Searches the Qt widget tree below a container by recursion, matching controls by name.
 */
#include "platform/controls/find_control.h"

#include "platform/controls/win_control.h"
#include "platform/runtime/text_compare.h"

#include <QWidget>

namespace {

TWinControl* FindIn(const QWidget* Container, const QString& AName)
{
    const QList<QWidget*> children = Container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The direct children are all tested before any is entered, so a direct child wins over a
    // namesake deeper inside an earlier sibling.
    for (const QWidget* child : children)
        if (TWinControl* control = TWinControl::ControlOf(child); control && SameText(control->Name(), AName))
            return control;
    for (const QWidget* child : children)
        if (TWinControl* found = FindIn(child, AName))
            return found;
    return nullptr;
}

} // namespace

TWinControl* FindControlByName(const TWinControl* Container, const QString& AName)
{
    const QWidget* widget = Container ? Container->Widget() : nullptr;
    // An empty name would otherwise match the first unnamed control.
    return widget && !AName.isEmpty() ? FindIn(widget, AName) : nullptr;
}
