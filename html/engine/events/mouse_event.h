#pragma once

#include "html/markup/xml/object_to_xml.h"

#include <cstdint>

class TElement;

// The document's last mouse event, which event scripts read as "event". Every mouse
// entry sets the page point; a move also sets the client point (the host's
// coordinates), and a press or release where no move brought the pointer routes one.
// Button and Target are kept for scripts and stay 0 and null here.
class THtMouseEvent
{
public:
    int32_t Button() const { return fButton; }
    int32_t PageX() const { return fPageX; }
    int32_t ClientX() const { return fClientX; }
    int32_t PageY() const { return fPageY; }
    int32_t ClientY() const { return fClientY; }
    TElement* Target() const { return fTarget; }

    // The published numbers under their script names; Target, an object, is read
    // through its accessor.
    static const THtPropertyTable<THtMouseEvent>& PropertyTable();

    int32_t fButton = 0;
    int32_t fPageX = 0;
    int32_t fClientX = 0;
    int32_t fPageY = 0;
    int32_t fClientY = 0;
    TElement* fTarget = nullptr;
    // Whether a move has set the client point: until one has, nothing is hovered.
    bool fMoved = false;
};
