#pragma once

#include "platform/graphics/path.h"

#include <QPainterPath>
#include <QString>

// The figures of a path as text: "M x,y" starts a figure, "L x,y" a line, "C a,b c,d
// e,f" a cubic curve; numbers are rounded to 3 decimals. Closing a figure shows as the
// line back to its start; empty figures are left out.
inline QString DescribePath(const TGPGraphicsPath& Path)
{
    const QPainterPath& p = Path.QtPath();
    auto num = [](double v) { return QString::number(qRound64(v * 1000) / 1000.0, 'g', 10); };
    auto pt = [&](const QPainterPath::Element& e) { return num(e.x) + u',' + num(e.y); };
    QStringList parts;
    for (int i = 0; i < p.elementCount(); ++i) {
        const QPainterPath::Element e = p.elementAt(i);
        if (e.type == QPainterPath::MoveToElement) {
            // A move that starts no segment is an empty figure.
            if (i + 1 < p.elementCount() && p.elementAt(i + 1).type != QPainterPath::MoveToElement)
                parts << QStringLiteral("M ") + pt(e);
        } else if (e.type == QPainterPath::LineToElement) {
            parts << QStringLiteral("L ") + pt(e);
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < p.elementCount()) {
            parts << QStringLiteral("C ") + pt(e) + u' ' + pt(p.elementAt(i + 1)) + u' ' + pt(p.elementAt(i + 2));
            i += 2;
        }
    }
    return parts.join(u' ');
}
