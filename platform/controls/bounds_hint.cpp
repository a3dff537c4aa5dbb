/*
 * Answers a size request from a cached size, which is taken afresh on each request made outside a
 * parent layout and kept once a layout holds the widget.
 */
#include "platform/controls/bounds_hint.h"

#include <QLayout>
#include <QWidget>

namespace {

bool LayoutHolds(const QLayout& Layout, const QWidget& Widget)
{
    for (int i = 0; i < Layout.count(); ++i) {
        QLayoutItem* item = Layout.itemAt(i);
        // Nested layouts are searched too, because a widget has the same parent widget at whatever
        // depth its layout sits.
        if (item->widget() == &Widget || (item->layout() && LayoutHolds(*item->layout(), Widget)))
            return true;
    }
    return false;
}

// Whether a layout of the parent places the widget.
bool InLayout(const QWidget& Widget)
{
    const QWidget* parent = Widget.parentWidget();
    return parent && parent->layout() && LayoutHolds(*parent->layout(), Widget);
}

} // namespace

QSize TBoundsHint::SizeHint(const QWidget& Widget, QSize Unsized) const
{
    const bool inLayout = InLayout(Widget);
    // An invalid fSize means none was taken yet, so the first request takes one even inside a
    // layout.
    if (!fSize.isValid() || !inLayout) {
        fSize = Widget.size();
        fSized = Widget.testAttribute(Qt::WA_Resized);
    }
    return inLayout && !fSized && Unsized.isValid() ? Unsized : fSize;
}
