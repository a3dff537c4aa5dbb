// The check box of boolean rows, read back as pixels.
#include "Libs/inspector/check_box.h"

#include "Libs/inspector/xsd_schema_editor.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/system_colors.h"
#include "support/row_fixtures.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

using namespace framework;
using namespace inspector_test;

namespace {

// Renders the check box offscreen and compares pixels, so no window is needed. Drawn paints one
// box on white; it is the subject of the geometry tests and the reference image of the row test.
// Differences counts the mismatching pixels of two images within a rectangle, and ButtonFace gives
// the frame colour expected at single points. The row test sends values through the schema editor
// and expects the same pixels as a direct DrawCheckBox call.
QImage Drawn(int width, int height, bool checked, bool pushed)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    DrawCheckBox(canvas, Bounds(0, 0, width, height), checked, pushed);
    canvas.EndPaint();
    return image;
}

QRgb ButtonFace()
{
    // ColorToRGB has red in the lowest byte while QRgb has blue there, so the bytes are taken
    // apart and reordered: 0x00F0E0D0 gives red D0, green E0, blue F0.
    const uint32_t bgr = ColorToRGB(clBtnFace, QApplication::palette());
    return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int Differences(const QImage& a, const QImage& b, const QRect& area)
{
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <= in both loops.
    // The area must lie within both images.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

TEST(CheckBox, TheBoxIsCentredInTheStripWithAButtonFaceFrame)
{
    const QImage image = Drawn(40, 14, false, false);
    // A 14-pixel square from x = 3 in the 20-pixel strip; nothing right of the strip.
    for (const QPoint p : {QPoint(3, 0), QPoint(16, 0), QPoint(3, 13), QPoint(16, 13), QPoint(10, 0)})
        EXPECT_EQ(image.pixel(p), ButtonFace()) << p.x() << "," << p.y();
    EXPECT_EQ(image.pixel(2, 7), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(17, 7), qRgb(255, 255, 255));
    // Columns 20 to 39 are compared between opposite states, so neither the mark nor the pushed
    // look may spill out of the strip.
    EXPECT_EQ(Differences(image, Drawn(40, 14, true, true), QRect(20, 0, 20, 14)), 0);
}

TEST(CheckBox, MarkedAndPushedBoxesDifferInside)
{
    // Columns and rows 1 to 18 leave out the one-pixel frame at 0 and 19, so only the state can
    // cause a difference.
    const QRect inside(1, 1, 18, 18);
    const QImage plain = Drawn(20, 20, false, false);
    EXPECT_GT(Differences(plain, Drawn(20, 20, true, false), inside), 4);
    EXPECT_GT(Differences(plain, Drawn(20, 20, false, true), inside), 4);
    // The frame does not change with the state.
    EXPECT_EQ(Drawn(20, 20, true, true).pixel(0, 0), ButtonFace());
}

TEST(CheckBox, BooleanRowsDrawTheBoxMarkedByTheirValueAndOtherRowsText)
{
    TFakeGrid grid;
    const std::unique_ptr<TXMLNode> schema = Schema(QStringLiteral("xsd:"), QStringLiteral(
        "<P:attribute name='b' type='P:boolean'/><P:attribute name='i' type='xsd:intboolean'/>"
        "<P:attribute name='s' type='P:string'/>"));
    // Builds a node with one attribute, such as <n b='true'/>, and paints its row into a 40-pixel
    // cell. The image is 60 wide, so drawing past the cell's edge shows up in the last 20 columns.
    const auto paint = [&](const char* name, const QString& value) {
        const std::unique_ptr<TXMLNode> node = Data(QStringLiteral("<n %1='%2'/>").arg(QLatin1String(name), value));
        const auto row = TXSDSchemaEditor::Create(node.get(), nullptr, &grid, Decl(*schema, QLatin1String(name)));
        QImage image(60, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        TCanvas canvas(&image);
        // White matches the fill, so a background painted with this brush does not count as a
        // difference.
        canvas.Painter()->setBrush(Qt::white);
        canvas.Painter()->setPen(Qt::black);
        row->PropDrawValue(canvas, Bounds(0, 0, 40, 20), false);
        canvas.EndPaint();
        return image;
    };
    EXPECT_EQ(Differences(paint("b", QStringLiteral("true")), Drawn(20, 20, true, false), QRect(0, 0, 20, 20)), 0);
    EXPECT_EQ(Differences(paint("b", QStringLiteral("false")), Drawn(20, 20, false, false), QRect(0, 0, 20, 20)), 0);
    EXPECT_EQ(Differences(paint("i", QStringLiteral("1")), Drawn(20, 20, true, false), QRect(0, 0, 20, 20)), 0);
    // This type is marked by "1"; the word "true" leaves its box unmarked, unlike the boolean type
    // above.
    EXPECT_EQ(Differences(paint("i", QStringLiteral("true")), Drawn(20, 20, false, false), QRect(0, 0, 20, 20)), 0);

    // A selected list item is drawn pushed.
    {
        const std::unique_ptr<TXMLNode> node = Data(QStringLiteral("<n/>"));
        const auto row = TXSDSchemaEditor::Create(node.get(), nullptr, &grid, Decl(*schema, QStringLiteral("b")));
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        TCanvas canvas(&image);
        canvas.Painter()->setBrush(Qt::white);
        row->ListDrawValue(QStringLiteral("true"), canvas, Bounds(0, 0, 20, 20), true);
        canvas.EndPaint();
        EXPECT_EQ(Differences(image, Drawn(20, 20, true, true), QRect(0, 0, 20, 20)), 0);
    }

    // Text starts one pixel in and is cut at the cell's right edge.
    const QImage text = paint("s", QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
    QImage blank(60, 20, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    EXPECT_GT(Differences(text, blank, QRect(1, 1, 39, 19)), 10);
    EXPECT_EQ(Differences(text, blank, QRect(40, 0, 20, 20)), 0);
    EXPECT_EQ(Differences(text, blank, QRect(0, 0, 40, 1)), 0);
}

} // namespace
