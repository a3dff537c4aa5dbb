// The test host: a widget showing a document, driven with QTest's mouse events.
#include "html/engine/support/mouse_test_util.h"
#include "support/document_host.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(MouseHost, QTestMouseEventsDragABoxToItsNewPlace)
{
    // Set before parsing and kept to the end of the test, so each layout here measures text the
    // same way.
    TScopedTextMeasurer measurer(std::make_shared<TFixedTextMeasurer>());
    THtDocument doc;
    doc.Parse(QStringLiteral("<div id=d draggable=true style=\"position:relative;left:10px;top:10px;"
                             "width:60px;height:40px;background:#0000ff\"></div>"));
    TDocumentHost host(doc);
    host.resize(400, 300);
    // Needed before the mouse events: the positions read below come from a layout, and moves
    // before the first paint have no effect.
    host.grab(); // the first paint

    TElement* d = doc.GetElementbyId(u"d"_qs);
    // 30,20 is the centre of the 60 by 40 box. The way to the second point, 70 right and 45 down,
    // is well past the ten pixels a drag must exceed.
    const QPoint from(d->RealLeft() + d->BorderRect.Left + 30, d->RealTop() + d->BorderRect.Top + 20);
    const QPoint to = from + QPoint(70, 45);
    QTest::mousePress(&host, Qt::LeftButton, {}, from);
    QTest::mouseMove(&host, to);
    QTest::mouseRelease(&host, Qt::LeftButton, {}, to);

    EXPECT_TRUE(host.LastError.isEmpty()) << host.LastError.toStdString();
    doc.Recalc();
    // Taking off the 30 gives the box's old left edge, and 70 is the distance dragged.
    EXPECT_EQ(d->RealLeft() + d->BorderRect.Left, from.x() - 30 + 70);
    EXPECT_EQ(d->RealTop() + d->BorderRect.Top, from.y() - 20 + 45);
    const QImage shown = host.grab().toImage();
    // The pointer held the box by its centre, so the release point is the centre of the moved box
    // and must be opaque blue.
    EXPECT_EQ(shown.pixel(to), 0xFF0000FFu);
}

} // namespace
