#pragma once

#include <QtCore/qnamespace.h>
#include <cstdint>

// The mouse cursors the engine asks for.
// crAppStart is the busy cursor shown while the application works on a command.
enum TCursor : int8_t { crDefault, crCross, crHandPoint, crIBeam, crHSplit, crVSplit, crAppStart };

// The Qt shape that shows the cursor.
Qt::CursorShape CursorShape(TCursor Cursor);

// The screen's cursor: one cursor shown over every window of the application. crDefault
// lets each window show its own; any other cursor overrides them all until it is set
// back. Without a GUI application only the value is kept.
class TScreen
{
public:
    TCursor Cursor() const { return fCursor; }
    void SetCursor(TCursor Value);

private:
    TCursor fCursor = crDefault;
};

TScreen& Screen();
