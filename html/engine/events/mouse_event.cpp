/*
 * Maps script names to the event's accessors in one table, built on the first call and shared by
 * every later one.
 */
#include "html/engine/events/mouse_event.h"

const THtPropertyTable<THtMouseEvent>& THtMouseEvent::PropertyTable()
{
    static const THtPropertyTable<THtMouseEvent> table{
        HtProperty("Button", &THtMouseEvent::Button),   HtProperty("PageX", &THtMouseEvent::PageX),
        HtProperty("ClientX", &THtMouseEvent::ClientX), HtProperty("PageY", &THtMouseEvent::PageY),
        HtProperty("ClientY", &THtMouseEvent::ClientY),
    };
    return table;
}
