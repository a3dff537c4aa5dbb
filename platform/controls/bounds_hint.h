#pragma once

#include <QSize>

class QWidget;

// The size a control whose content gives none asks a Qt layout for: its bounds, that is
// its size as last set outside a layout (by its constructor or by its host). Inside a
// layout it keeps the size the control had when the layout first asked, so that the
// sizes the layout gives never feed back into what the control asks for.
//
// A control that no one gave bounds before the layout first asked (one that has the
// size Qt gives every new widget) asks for the size it names instead, when it names one.
class TBoundsHint
{
public:
    QSize SizeHint(const QWidget& Widget, QSize Unsized = QSize()) const;

private:
    mutable QSize fSize;
    // Whether fSize was set: the widget had been resized when it was taken.
    mutable bool fSized = false;
};
