#pragma once

#include <QSize>

class QWidget;

// The size a control whose content gives none asks a Qt layout for: its bounds, that is
// its size as last set outside a layout (by its constructor or by its host). Inside a
// layout it keeps the size the control had when the layout first asked, so that the
// sizes the layout gives never feed back into what the control asks for.
class TBoundsHint
{
public:
    QSize SizeHint(const QWidget& Widget) const;

private:
    mutable QSize fSize;
};
