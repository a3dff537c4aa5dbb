/*
 * Maps the engine's cursors to Qt shapes and shows the screen's cursor through Qt's override
 * stack.
 */
#include "platform/system/cursors.h"

#include <QCursor>
#include <QGuiApplication>

Qt::CursorShape CursorShape(TCursor Cursor)
{
    switch (Cursor) {
    case crCross:
        return Qt::CrossCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crHSplit:
        return Qt::SplitHCursor;
    case crVSplit:
        return Qt::SplitVCursor;
    case crAppStart:
        return Qt::BusyCursor;
    // The default and any value outside the enum end as the arrow.
    case crDefault:
        break;
    }
    return Qt::ArrowCursor;
}

void TScreen::SetCursor(TCursor Value)
{
    // Without this, setting crDefault twice would reach the first branch below and push an arrow
    // over every window.
    if (Value == fCursor)
        return;
    // The old value picks the step: crDefault to crCross pushes, crCross to crIBeam changes,
    // crIBeam to crDefault pops.
    const TCursor old = fCursor;
    fCursor = Value;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // One entry of Qt's override stack stands for the screen's cursor while it is not
    // the default.
    if (old == crDefault)
        QGuiApplication::setOverrideCursor(QCursor(CursorShape(Value)));
    else if (Value == crDefault)
        QGuiApplication::restoreOverrideCursor();
    else
        QGuiApplication::changeOverrideCursor(QCursor(CursorShape(Value)));
}

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}
