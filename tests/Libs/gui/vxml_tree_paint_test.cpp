// What the grid paints: odd rows and column bands in OddRowColor, a darker cell where they
// meet, grey italic rows of inactive records, the first column's image; and the heights
// of multi-line rows.
#include "Libs/gui/support/grid_test_util.h"

#include "platform/components/application_errors.h"
#include "platform/images/image_list.h"
#include "platform/runtime/exception.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// 0x00BBGGRR: red 0x40, green 0x80, blue 0xC0.
constexpr TColor Odd = 0x00C08040;
const QColor OddQt(0x40, 0x80, 0xC0);
// Each channel of OddQt less 6: 0x3A, 0x7A and 0xBA. A cell that is both in an odd row and in a
// band has to match this exactly.
const QColor Darker(0x40 - 6, 0x80 - 6, 0xC0 - 6);

// Four columns of one-letter texts, six rows.
struct TPaintGrid : TShownGrid
{
    // The packet names the four fields, but its rows only fill A, so the cells of B, C and D are
    // empty and show nothing but their ground.
    TPaintGrid()
        : Data(Packet(QStringLiteral("<FIELD name=\"A\"/><FIELD name=\"B\"/><FIELD name=\"C\"/><FIELD name=\"D\"/>"),
                      QStringLiteral("<R A=\"a\"/><R A=\"b\"/><R A=\"c\"/><R A=\"d\"/><R A=\"e\"/><R A=\"f\"/>")))
    {
        Grid.AssignDatapacket(Data.get());
        // The columns exist only once the packet is assigned. Together they take 480 pixels, and
        // the checks right of the last column need a viewport wider than that.
        for (int i = 0; i < 4; ++i)
            Grid.Header().Columns()[i]->SetWidth(120);
    }
    // A pixel well inside a cell, right of its text.
    QColor CellPixel(const QImage& Image, int Row, int Column)
    {
        // The rectangle is asked for now and not when the image was taken, so grab again after any
        // change to the layout.
        const TRect R = Grid.GetDisplayRect(Top(Row), Column);
        return Image.pixelColor(R.Right - 10, (R.Top + R.Bottom) / 2);
    }

    // Owns the rows; the grid only gets the raw pointer.
    std::unique_ptr<TXMLNode> Data;
};

// The darkest ink inside a rectangle of the image: the smallest of red, green and blue.
int DarkestInk(const QImage& Image, const TRect& R)
{
    // An empty rectangle, or one wholly outside the image, gives 255, the same as pure white.
    int darkest = 255;
    for (int y = std::max(0, R.Top); y < std::min(Image.height(), R.Bottom); ++y)
        for (int x = std::max(0, R.Left); x < std::min(Image.width(), R.Right); ++x) {
            const QColor c = Image.pixelColor(x, y);
            // One low channel is enough: pure red (255, 0, 0) counts as 0. The measure therefore
            // only suits black and grey ink on a light ground.
            darkest = std::min({darkest, c.red(), c.green(), c.blue()});
        }
    return darkest;
}

// A grid that records the font and pen each cell text is drawn with.
class TDrawRecordingGrid : public framework::TVXMLTree
{
public:
    void DrawCellText(TVTPaintInfo& PaintInfo, const QString& Text, const TRect& CellRect,
                      uint32_t DrawFormat) override
    {
        // The base draws first. What is recorded is the font and pen the painter holds when the
        // base returns, so a base that restored them before returning would break the tests built
        // on this.
        framework::TVXMLTree::DrawCellText(PaintInfo, Text, CellRect, DrawFormat);
        const QPainter* painter = PaintInfo.Canvas->Painter();
        Drawn.push_back({PaintInfo.Node, painter->font().italic(), painter->pen().color()});
    }
    struct TDrawn
    {
        TVirtualNode* Node;
        bool Italic;
        QColor Color;
    };
    // Grows with each paint; clear it before a grab whose cells are to be looked at alone.
    std::vector<TDrawn> Drawn;
};

} // namespace

TEST(VXMLTreePaint, OddRowsInOddRowColor)
{
    TPaintGrid t;
    const QImage plain = t.Grab();
    // The plain ground is read from a first grab and not written down as a colour, so the test
    // holds under whatever palette is in use.
    const QColor base = t.CellPixel(plain, 0, 0);
    EXPECT_EQ(t.CellPixel(plain, 1, 0), base) << "no colouring by default";

    t.Grid.SetOddRowColor(Odd);
    const QImage image = t.Grab();
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(t.CellPixel(image, row, column), row % 2 ? OddQt : base) << row << ", " << column;
    // The whole row across the view, also right of the last column.
    const TRect last = t.Grid.GetDisplayRect(t.Top(1), 3);
    EXPECT_EQ(image.pixelColor(t.Grid.viewport()->width() - 2, (last.Top + last.Bottom) / 2), OddQt);

    // 0 switches it off like "no colour".
    t.Grid.SetOddRowColor(0);
    EXPECT_EQ(t.CellPixel(t.Grab(), 1, 0), base);
}

TEST(VXMLTreePaint, BandsForColorColDeltaTwoAndADarkerCellWhereBothMeet)
{
    TPaintGrid t;
    const QColor base = t.CellPixel(t.Grab(), 0, 0);
    t.Grid.SetOddRowColor(Odd);
    // With 2, column 2 gives 2 + 2 - 1 = 3, odd, and is the only band; column 3 gives 4, and
    // columns 0 and 1 lie before the start.
    t.Grid.SetColorColDelta(2);
    const QImage image = t.Grab();
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 4; ++column) {
            // Column c is banded from ColorColDelta on when c + ColorColDelta - 1 is odd.
            const bool band = column == 2;
            const bool odd = row % 2 == 1;
            // Cell (1, 2) is in an odd row and in the band: Darker. Cells (1, 0) and (0, 2) are in
            // one of them: OddQt. Cell (0, 0) is in neither: base.
            const QColor expected = odd && band ? Darker : odd || band ? OddQt : base;
            EXPECT_EQ(t.CellPixel(image, row, column), expected) << row << ", " << column;
        }
    // With bands the rows are not erased: right of the last column stays plain.
    const TRect last = t.Grid.GetDisplayRect(t.Top(1), 3);
    EXPECT_EQ(image.pixelColor(t.Grid.viewport()->width() - 2, (last.Top + last.Bottom) / 2), base);

    // ColorColDelta 1: c + 1 - 1 odd, so columns 1 and 3.
    t.Grid.SetColorColDelta(1);
    const QImage ones = t.Grab();
    EXPECT_EQ(t.CellPixel(ones, 0, 0), base);
    EXPECT_EQ(t.CellPixel(ones, 0, 1), OddQt);
    EXPECT_EQ(t.CellPixel(ones, 0, 2), base);
    EXPECT_EQ(t.CellPixel(ones, 0, 3), OddQt);
    EXPECT_EQ(t.CellPixel(ones, 1, 3), Darker);
}

TEST(VXMLTreePaint, AnEraseEventOfTheTreesOwnDecides)
{
    TPaintGrid t;
    t.Grid.SetOddRowColor(Odd);
    t.Grid.OnBeforeItemErase = [](TVirtualStringTree*, TCanvas*, TVirtualNode* Node, const TRect&, TColor& Color,
                                  TItemEraseAction& Action) {
        Color = 0x000000FF; // red
        // Color is set for each row asked about, but only row 2 asks for it to be used. Row 2 is
        // even, so its red can't come from OddRowColor; row 1 is odd and still must not get
        // OddRowColor, as the handler was there to decide.
        Action = Node->Index == 2 ? eaColor : eaDefault;
    };
    const QImage image = t.Grab();
    EXPECT_EQ(t.CellPixel(image, 2, 0), QColor(255, 0, 0));
    EXPECT_NE(t.CellPixel(image, 1, 0), OddQt);
}

TEST(VXMLTreePaint, InactiveRowsAreGreyAndItalic)
{
    // Declared before the grid and so destroyed after it: the measurer stays in place for the
    // grid's whole life.
    TScopedTextMeasurer measurer(std::make_shared<TFixedTextMeasurer>());
    TDrawRecordingGrid grid;
    grid.SetFont(QStringLiteral("DejaVu Sans"), 16);
    grid.resize(600, 300);
    grid.show();
    // Only ISACTIVE="0" makes a row inactive. Row 0 has no such attribute and row 2 has "1", and
    // both must look normal.
    const auto packet = Packet(QStringLiteral("<FIELD name=\"A\"/>"),
                               QStringLiteral("<R A=\"HHHHHHHH\"/><R A=\"HHHHHHHH\" ISACTIVE=\"0\"/>"
                                              "<R A=\"HHHHHHHH\" ISACTIVE=\"1\"/>"));
    grid.AssignDatapacket(packet.get());
    // This one grab does two things: it gives the image for the ink checks and fills Drawn through
    // the overridden DrawCellText.
    const QImage image = grid.viewport()->grab().toImage();
    TVirtualNode* rows[3];
    for (int i = 0; i < 3; ++i)
        rows[i] = grid.RootNode()->Children[size_t(i)].get();
    for (const auto& drawn : grid.Drawn) {
        const bool inactive = drawn.Node == rows[1];
        EXPECT_EQ(drawn.Italic, inactive);
        EXPECT_EQ(drawn.Color, inactive ? QColor(0x80, 0x80, 0x80) : grid.palette().color(QPalette::Text));
    }
    // The loop above passes when nothing was recorded, so this makes sure that it checked
    // something.
    EXPECT_FALSE(grid.Drawn.empty());
    // Grey ink is never darker than its grey; black ink is.
    EXPECT_LT(DarkestInk(image, grid.GetDisplayRect(rows[0], 0)), 0x40);
    // The pen is 0x80, and smoothed edges on a light ground only get lighter; 0x70 leaves some
    // slack. A row without text would give its ground, which is above 0xC0 on a light palette.
    const int grey = DarkestInk(image, grid.GetDisplayRect(rows[1], 0));
    EXPECT_GE(grey, 0x70);
    EXPECT_LT(grey, 0xC0) << "the row has ink";
    EXPECT_LT(DarkestInk(image, grid.GetDisplayRect(rows[2], 0)), 0x40);

    // With HTML on as well.
    grid.SetHTML(true);
    // Without this the records of the first paint would set seen even if the HTML paint never came
    // through DrawCellText.
    grid.Drawn.clear();
    grid.viewport()->grab();
    bool seen = false;
    for (const auto& drawn : grid.Drawn)
        if (drawn.Node == rows[1]) {
            seen = true;
            EXPECT_TRUE(drawn.Italic);
        }
    EXPECT_TRUE(seen);
}

TEST(VXMLTreePaint, TheFirstColumnShowsTheImageOfIndexAttr)
{
    TPaintGrid t;
    TCustomImageList images(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    QImage green(16, 16, QImage::Format_ARGB32);
    green.fill(QColor(0, 255, 0));
    // The order matters: red becomes image 0 and green image 1, the numbers that the IMG attribute
    // refers to.
    images.Add(red);
    images.Add(green);
    t.Grid.SetImages(&images);
    t.Grid.IndexAttr = QStringLiteral("IMG");
    t.Grid.XML(t.Top(1))->SetAttr(QStringLiteral("IMG"), QStringLiteral("1"));
    const QImage image = t.Grab();
    const auto count = [&](int Row, QColor Color) {
        const TRect R = t.Grid.GetDisplayRect(t.Top(Row), 0);
        int n = 0;
        // Not clamped to the image as in DarkestInk, so it only suits rows that are wholly in
        // view.
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x)
                n += image.pixelColor(x, y) == Color;
        return n;
    };
    // Row 0 has no IMG: image 0, red; row 1 image 1, green.
    EXPECT_GT(count(0, QColor(255, 0, 0)), 100);
    // A whole image has 16 * 16 = 256 pixels; more than 100 proves it is there without fixing its
    // exact place or clipping. The zero below shows that image 1 replaces image 0 and isn't drawn
    // over it.
    EXPECT_GT(count(1, QColor(0, 255, 0)), 100);
    EXPECT_EQ(count(1, QColor(255, 0, 0)), 0);
    // The list is declared after t and so is destroyed before the grid, which must not be left
    // with a pointer to it.
    t.Grid.SetImages(nullptr);
}

// --- Heights ---

namespace {

QString Block(int Height)
{
    // The markup is escaped because it goes into an XML attribute, and the style has single quotes
    // because the attribute has double ones. The empty div has just the height given, whatever the
    // font.
    return QStringLiteral("&lt;div style='height:%1px'&gt;&lt;/div&gt;").arg(Height);
}

} // namespace

TEST(VXMLTreeHeights, MultilineRowsAreAsHighAsTheirTallestCellPlusFour)
{
    TShownGrid t;
    t.Grid.SetHTML(true);
    t.Grid.SetHTMLMultiline(true);
    t.Grid.SetDefaultNodeHeight(10);
    const auto packet = Packet(QStringLiteral("<FIELD name=\"A\"/><FIELD name=\"B\"/>"),
                               QStringLiteral("<R A=\"%1\" B=\"%2\"/><R A=\"%3\" B=\"%4\"/><R/>")
                                   .arg(Block(50), Block(20), Block(20), Block(80)));
    t.Grid.AssignDatapacket(packet.get());
    // Row 0 has blocks of 50 and 20: 50 + 4 = 54. Row 1 has 20 and 80: 80 + 4 = 84. The tallest
    // cell is once in the first column and once in the second, so neither column can be left out.
    EXPECT_EQ(t.Grid.NodeHeight(t.Top(0)), 54);
    EXPECT_EQ(t.Grid.NodeHeight(t.Top(1)), 84);
    // The view's rows take these heights.
    t.Grab();
    EXPECT_EQ(t.Grid.GetDisplayRect(t.Top(1), 1).Height(), 84);
    // Never below the default height or the measure event's answer.
    EXPECT_EQ(t.Grid.NodeHeight(t.Top(2)), 10);
    // The answer 70 beats the 54 of row 0 but not the 84 of row 1: the larger of the two counts.
    t.Grid.OnMeasureItem = [](TVirtualStringTree*, TCanvas*, TVirtualNode*, int32_t& Height) { Height = 70; };
    t.Grid.InvalidateNodeHeights();
    EXPECT_EQ(t.Grid.NodeHeight(t.Top(0)), 70);
    EXPECT_EQ(t.Grid.NodeHeight(t.Top(1)), 84);
}

TEST(VXMLTreeHeights, TheFirstColumnMeasuresEighteenPixelsNarrower)
{
    // Nine characters of 8 pixels: 72 pixels fit 96 - 2 * 4 - 5 but not 96 - 2 * 4 - 18 - 5.
    TShownGrid t;
    t.Grid.SetHTML(true);
    t.Grid.SetHTMLMultiline(true);
    // Lower than a line of text, so that the default can't hide the difference between one line
    // and two.
    t.Grid.SetDefaultNodeHeight(4);
    const auto packet = Packet(QStringLiteral("<FIELD name=\"A\"/><FIELD name=\"B\"/>"),
                               QStringLiteral("<R A=\"xxxx xxxx\"/><R B=\"xxxx xxxx\"/><R B=\"xxxx\"/>"));
    t.Grid.AssignDatapacket(packet.get());
    for (int i = 0; i < 2; ++i)
        t.Grid.Header().Columns()[i]->SetWidth(96);
    // The room is 96 - 8 - 18 - 5 = 65 pixels in column A and 96 - 8 - 5 = 83 in column B. The
    // same 72 pixel text breaks at its space in A and stays on one line in B; row 2, with its
    // short text, gives the height of one line to compare with.
    const int32_t first = t.Grid.NodeHeight(t.Top(0));
    const int32_t second = t.Grid.NodeHeight(t.Top(1));
    EXPECT_EQ(second, t.Grid.NodeHeight(t.Top(2))) << "one line";
    EXPECT_GT(first, second) << "two lines";
    // Without HTMLMultiline the base decides: the default height.
    t.Grid.SetHTMLMultiline(false);
    // Row 0 was measured above and nothing here calls InvalidateNodeHeights: switching
    // HTMLMultiline has to be enough for the new height to show.
    EXPECT_EQ(t.Grid.NodeHeight(t.Top(0)), 4);
}

TEST(VXMLTreeHeights, OnlyShownRowsAreMeasured)
{
    TShownGrid t;
    t.Grid.SetHTML(true);
    t.Grid.SetHTMLMultiline(true);
    QString rows;
    for (int i = 0; i < 2000; ++i)
        rows += QStringLiteral("<R A=\"row %1\" B=\"&lt;b&gt;%1&lt;/b&gt;\"/>").arg(i);
    const auto packet = Packet(QStringLiteral("<FIELD name=\"A\"/><FIELD name=\"B\"/>"), rows);
    int measured = 0;
    // Set before the packet is assigned, so that rows measured while loading count too. Height is
    // left as it came in.
    t.Grid.OnMeasureItem = [&](TVirtualStringTree*, TCanvas*, TVirtualNode*, int32_t&) { ++measured; };
    t.Grid.AssignDatapacket(packet.get());
    t.Grab();
    EXPECT_GT(measured, 5);
    // Far below the 2000 rows, yet loose enough for some rows to be measured more than once.
    EXPECT_LT(measured, 100);
}

TEST(VXMLTreePaint, NothingRaisesOutOfPaintOrMeasure)
{
    TPaintGrid t;
    t.Grid.SetHTML(true);
    t.Grid.SetHTMLMultiline(true);
    QStringList errors;
    // The handler writes to the local errors, so the previous one must be back before this test
    // ends.
    const TApplicationErrorHandler previous = SetApplicationErrorHandler([&](const QString& M) { errors << M; });
    t.Grid.OnBeforeItemErase = [](TVirtualStringTree*, TCanvas*, TVirtualNode*, const TRect&, TColor&,
                                  TItemEraseAction&) { throw Exception(QStringLiteral("erase")); };
    t.Grid.OnGetText = [](TVirtualStringTree*, TVirtualNode*, int32_t, QString&) {
        throw Exception(QStringLiteral("text"));
    };
    // Drops the heights so that the grab has to measure again, with OnGetText throwing by then.
    t.Grid.InvalidateNodeHeights();
    EXPECT_NO_THROW(t.Grab());
    SetApplicationErrorHandler(previous);
    // Only asks that each message arrived, not how often: the handlers throw on every call, and a
    // grab may call them for many cells.
    EXPECT_TRUE(errors.contains(QStringLiteral("erase")));
    EXPECT_TRUE(errors.contains(QStringLiteral("text")));
}
