#include "platform/controls/align.h"

#include "platform/controls/win_control.h"

#include <QRect>
#include <QWidget>
#include <algorithm>

void AlignControls(QWidget* Parent)
{
    if (!Parent)
        return;
    QRect rest = Parent->contentsRect();
    std::vector<std::pair<QWidget*, TAlign>> docked;
    for (QWidget* child : Parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const TWinControl* control = TWinControl::ControlOf(child);
        // A control hidden on purpose takes no place; one not shown yet does.
        const bool hidden = child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (control && control->Align() != alNone && !hidden)
            docked.emplace_back(child, control->Align());
    }
    // The edges in the order the platform docked them: top and bottom before the sides,
    // the client area last.
    for (const TAlign pass : {alTop, alBottom, alLeft, alRight, alClient})
        for (const auto& [child, align] : docked) {
            if (align != pass)
                continue;
            // A docked control keeps its own height (top, bottom) or width (sides).
            const int w = child->width();
            const int h = child->height();
            QRect r;
            switch (align) {
            case alTop:
                r = QRect(rest.left(), rest.top(), rest.width(), h);
                rest.setTop(rest.top() + h);
                break;
            case alBottom:
                r = QRect(rest.left(), rest.bottom() + 1 - h, rest.width(), h);
                rest.setBottom(rest.bottom() - h);
                break;
            case alLeft:
                r = QRect(rest.left(), rest.top(), w, rest.height());
                rest.setLeft(rest.left() + w);
                break;
            case alRight:
                r = QRect(rest.right() + 1 - w, rest.top(), w, rest.height());
                rest.setRight(rest.right() - w);
                break;
            default:
                r = rest;
                break;
            }
            r.setWidth(std::max(r.width(), 0));
            r.setHeight(std::max(r.height(), 0));
            if (child->geometry() != r)
                child->setGeometry(r);
        }
}
