// The inspector's pixels: row colours, grid lines, the expand box, group captions, HTML
// captions and the border.
#include "Libs/inspector/nodescope.h"

#include "platform/graphics/system_colors.h"
#include "support/nodescope_fixture.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace nodescope_paint_test {

using namespace framework;
using namespace inspector_test;

namespace {

// Only title and count are set here, yet the default schema of the fixture gives eight rows while
// the person is collapsed: Person, title, Group, count, flag, day, a and b. Top() finds a row's
// pixels by its caption among these.
const QString kDoc = QStringLiteral("<doc title='T' count='5'><person first='Ann' age='30'/></doc>");

// The lowest byte is red and the third byte is blue, so 0x0000FF becomes QColor(255, 0, 0).
// Expected colours have to pass through here before they are compared with image pixels.
QColor QColorOf(uint32_t BGR)
{
    return QColor(int(BGR & 0xFF), int((BGR >> 8) & 0xFF), int((BGR >> 16) & 0xFF));
}

// Each component moved Percent per cent of the way to white, or reduced by Percent per cent.
uint32_t Lighten(uint32_t BGR, int Percent)
{
    uint32_t r = 0;
    for (int s = 0; s <= 16; s += 8) {
        const int c = int((BGR >> s) & 0xFF);
        // The division drops the fraction, so an expected colour must be computed in this same
        // order to match exactly. At 20 per cent a component of 0 becomes 51, 100 becomes 131 (155
        // * 20 / 100 = 31), and 255 stays as it is.
        r |= uint32_t(c + (255 - c) * Percent / 100) << s;
    }
    return r;
}

class NodescopePaint : public NodescopeTest
{
protected:
    void SetUp() override
    {
        Show(kDoc);
        scope.show();
        QApplication::setActiveWindow(&scope);
    }
    // The grab covers the viewport alone, so coordinates start at its top left corner. An image is
    // a snapshot: after changing the scope a test has to take a new one.
    QImage Picture() { return scope.Viewport()->grab().toImage(); }
    QColor At(const QImage& Image, int X, int Y) { return Image.pixelColor(X, Y); }
    // Rows are equally high and counted from the first visible one. With nothing scrolled, count
    // at index 3 starts at three row heights. A caption that is missing gives index -1 and so a
    // position above the image.
    int32_t Top(const QString& Caption) { return (IndexOf(Caption) - scope.TopRow()) * scope.RowHeight(); }
    // Resolves a colour that may be a system colour, such as the default clHighlight, against the
    // inspector's own palette, so expectations follow whatever palette the test runs under.
    uint32_t RGB(TColor Color) { return ColorToRGB(Color, ControlPalette(&scope)); }
    // Pixels of a rectangle darker than mid grey.
    int Dark(const QImage& Image, const QRect& R)
    {
        int count = 0;
        // QRect's bottom() and right() lie inside the rectangle, hence the inclusive bounds. A
        // width of 149 from x 0 covers columns 0 to 148.
        for (int y = R.top(); y <= R.bottom(); ++y)
            for (int x = R.left(); x <= R.right(); ++x)
                if (qGray(Image.pixel(x, y)) < 128)
                    ++count;
        return count;
    }
};

TEST_F(NodescopePaint, TheCurrentRowIsTintedAndTheGridLinesFrameEveryRow)
{
    // Collects the colour handed to the handler each time the count row is drawn. The row may be
    // drawn more than once, so the check below reads the last entry, which belongs to the newest
    // painting.
    QList<TColor> colours;
    scope.OnDrawProperty = [&](QObject*, int32_t ARow, TXMLPropEditor*, QFont&, TColor& AColor) {
        if (ARow == IndexOf(QStringLiteral("count")))
            colours << AColor;
    };
    scope.MoveCurrent(IndexOf(QStringLiteral("count")));
    const QImage image = Picture();
    const uint32_t tint = Lighten(RGB(scope.SelectionColor()), 20);
    ASSERT_FALSE(colours.isEmpty());
    EXPECT_EQ(uint32_t(colours.last()), tint);
    // The name cell runs from a lighter tone at the top to the tint at the bottom.
    const int32_t top = Top(QStringLiteral("count"));
    // The last pixel line of a row is its grid line, so the lowest line of the cell's own fill is
    // at RowHeight() - 2.
    const int32_t bottom = top + scope.RowHeight() - 2;
    const QColor low = At(image, scope.Middle() - 3, bottom);
    // The cell is a gradient, so its lowest line is only close to the tint, and a tolerance of 12
    // per component is allowed.
    EXPECT_NEAR(low.red(), QColorOf(tint).red(), 12);
    EXPECT_NEAR(low.blue(), QColorOf(tint).blue(), 12);
    EXPECT_GT(At(image, scope.Middle() - 3, top).lightness(), low.lightness());

    const uint32_t background = RGB(scope.Color());
    // Three pixels left of the divider is the far end of the name cell, clear of a caption as
    // short as this one.
    const QColor other = At(image, scope.Middle() - 3, Top(QStringLiteral("title")) + 3);
    EXPECT_EQ(other, QColorOf(background));
    // The divider in the grid's tone with a white line beside it, a grid line under each row.
    QColor grid = QColorOf(background);
    // Each component drops by 6 but not below 0: 240 becomes 234 and 4 becomes 0. Without the
    // std::min a dark background would give setRgb a negative component.
    grid.setRgb(grid.red() - std::min(grid.red(), 6), grid.green() - std::min(grid.green(), 6),
                grid.blue() - std::min(grid.blue(), 6));
    const int32_t title = Top(QStringLiteral("title"));
    EXPECT_EQ(At(image, scope.Middle(), title + 3), grid);
    EXPECT_EQ(At(image, scope.Middle() + 1, title + 3), QColor(Qt::white));
    EXPECT_EQ(At(image, 60, title + scope.RowHeight() - 1), grid);
    // Below the rows the background.
    EXPECT_EQ(At(image, 60, scope.Viewport()->height() - 3), QColorOf(background));
}

TEST_F(NodescopePaint, OnDrawPropertyColoursItsRowAndTheValueTakesPropColor)
{
    scope.OnDrawProperty = [&](QObject*, int32_t ARow, TXMLPropEditor*, QFont&, TColor& AColor) {
        if (ARow == IndexOf(QStringLiteral("title")))
            AColor = 0x00FF00;
    };
    // Read as blue, green, red, this is pure red, which the pixel count below looks for.
    scope.SetPropColor(0x0000FF);
    // Wide letters leave enough coloured pixels to count.
    data->SetAttr(QStringLiteral("title"), QStringLiteral("WWWWWWWW"));
    const QImage image = Picture();
    const int32_t title = Top(QStringLiteral("title"));
    EXPECT_EQ(At(image, scope.Middle() - 3, title + 3), QColor(0, 255, 0));
    int red = 0;
    // Starts right of the divider and its white line and stops before the grid line. Requiring
    // strong red with little green leaves out white and light grey, which are high in both.
    for (int y = title; y < title + scope.RowHeight() - 1; ++y)
        for (int x = scope.Middle() + 2; x < scope.Middle() + 60; ++x)
            if (image.pixelColor(x, y).red() > 150 && image.pixelColor(x, y).green() < 100)
                ++red;
    EXPECT_GT(red, 10);
}

TEST_F(NodescopePaint, ExpandBoxesShowMinusOrPlus)
{
    const int32_t x = 2 + 10; // the gutter of group captions comes first
    // The box is 10 pixels high and centred in row 0; a row height of 16 would put its top at 3.
    const int32_t boxTop = (scope.RowHeight() - 10) / 2;
    const QColor box(0x90, 0x90, 0xFA);
    QImage image = Picture();
    // This point lies on the horizontal bar, which plus and minus share. The next one lies above
    // the centre, on the vertical bar that only a plus has.
    EXPECT_EQ(At(image, x + 3, boxTop + 5), box);
    EXPECT_EQ(At(image, x + 5, boxTop + 2), box);
    scope.MoveCurrent(0);
    // Expands the current row, which is why row 0 is made current first. The vertical bar must
    // then be gone while the horizontal one stays.
    scope.NodeClicked();
    image = Picture();
    EXPECT_EQ(At(image, x + 3, boxTop + 5), box);
    EXPECT_NE(At(image, x + 5, boxTop + 2), box);
}

TEST_F(NodescopePaint, GroupCaptionsAreWhiteWithAGutterAndToneLines)
{
    const QImage image = Picture();
    const int32_t group = Top(QStringLiteral("Group"));
    const int32_t width = scope.Viewport()->width();
    EXPECT_EQ(At(image, width - 5, group + 3), QColor(Qt::white));
    EXPECT_EQ(At(image, 5, Top(QStringLiteral("count")) + 3), QColor(Qt::white));
    const QColor tone = QColorOf(Lighten(RGB(scope.SelectionColor()), 30));
    // The gutter is white at x 5 and ends in a tone line at x 9, also beside ordinary rows such as
    // count.
    EXPECT_EQ(At(image, 9, Top(QStringLiteral("count")) + 3), tone);
    EXPECT_EQ(At(image, width - 5, group), tone);
    // The caption is drawn in the selection colour, darkened.
    int coloured = 0;
    for (int y = group; y < group + scope.RowHeight() - 1; ++y)
        for (int x = 10; x < 80; ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                ++coloured;
    EXPECT_GT(coloured, 10);
}

TEST_F(NodescopePaint, CaptionsWithMarkupAreDrawnAsHtml)
{
    // The entities decode to markup inside the caption: bold text, the same text in a plain span,
    // and a broken tag. The last one must be painted without an error reaching the application
    // handler.
    Show(QStringLiteral("<doc/>"),
         "<P:element name='doc'><P:complexType>"
         "<P:attribute name='b'><P:annotation><P:documentation>&lt;b&gt;WWWW&lt;/b&gt;</P:documentation>"
         "</P:annotation></P:attribute>"
         "<P:attribute name='p'><P:annotation><P:documentation>&lt;span&gt;WWWW&lt;/span&gt;</P:documentation>"
         "</P:annotation></P:attribute>"
         "<P:attribute name='x'><P:annotation><P:documentation>&lt;&lt;b x=&lt;</P:documentation>"
         "</P:annotation></P:attribute>"
         "</P:complexType></P:element>");
    ASSERT_EQ(Caption(0), QStringLiteral("<b>WWWW</b>"));
    // Widens the name column so that the 149 pixels measured below hold caption only and stop
    // short of the divider.
    scope.SetMiddle(150);
    const QImage image = Picture();
    const int h = scope.RowHeight() - 1;
    const int bold = Dark(image, QRect(0, 0, 149, h));
    const int plain = Dark(image, QRect(0, scope.RowHeight(), 149, h));
    EXPECT_GT(plain, 10);
    // Both captions show the same letters, so more dark pixels can only come from the bold weight.
    // Tags drawn as literal text would not give this difference reliably.
    EXPECT_GT(bold, plain);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(NodescopePaint, ASingleBorderFramesTheClientArea)
{
    QImage image = Picture();
    const int bottom = scope.Viewport()->height() - 1;
    // The frame is drawn inside the viewport, over its last pixel line. Without a border that same
    // line shows the background.
    EXPECT_EQ(At(image, 30, bottom).rgb(), scope.palette().color(QPalette::Dark).rgb());
    scope.SetBorderStyle(bsNone);
    image = Picture();
    EXPECT_EQ(At(image, 30, bottom), QColorOf(RGB(scope.Color())));
}

} // namespace

} // namespace nodescope_paint_test
