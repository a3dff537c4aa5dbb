#pragma once

#include <QString>

namespace framework {

class TXView;

// The view whose model's data classes the new-frame form and the frame descriptions
// made from table metadata look up; the host sets it (null: no class is known).
extern TXView* CurrentView;

// The schema of the new-frame form: an element "form" with CAPTION, NAME, MASTER,
// DETAILFIELD and, WithDataClass, DATACLASS.
QString NewFrameSchema(bool WithDataClass);

} // namespace framework
