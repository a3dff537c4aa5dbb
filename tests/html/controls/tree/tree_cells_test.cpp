// Drawing the cells of an HTML tree: HTML into the cell by the column's alignment, plain
// text centred, shortening only of plain text, and the shared document's set-up.
#include "html/controls/support/tree_test_util.h"

#include "html/engine/style/element_style.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace tree_cells_test {

namespace {

// The alpha byte is left at zero, which is the form in which these tests hand colours to
// InkColumns and InkOutside.
constexpr QRgb Red = 0xFF0000;
// Four characters on a red background: 32 pixels of red with the fixed measurer.
const QString RedWord = QStringLiteral("<span style=\"background:#ff0000\">XXXX</span>");

} // namespace

// An empty column of 60 pixels stands before the one under test, and a second row carries the same
// red word, so HTML drawn at the view's origin instead of the cell's own would land outside the
// expected rectangles. Each alignment gets a fresh tree, and the case name is streamed into the
// failures.
TEST(TreeCells, HtmlIsDrawnInsideItsCellAlignedByTheColumn)
{
    struct TCase
    {
        TAlignment Alignment;
        const char* Name;
    };
    for (const TCase& c : {TCase{taLeftJustify, "left"}, TCase{taCenter, "centre"}, TCase{taRightJustify, "right"}}) {
        TShownTree t;
        t.AddColumn(60);
        t.AddColumn(200, c.Alignment);
        t.Tree.SetDefaultNodeHeight(30);
        t.AddNode({QString(), RedWord});
        TVirtualNode* second = t.AddNode({QString(), RedWord});
        const QImage image = t.Grab();
        const TRect cell = t.Tree.GetDisplayRect(second, 1);
        ASSERT_FALSE(cell.IsEmpty());
        // The column's default margin of 4 comes off both sides, so a cell 200 wide leaves 192
        // pixels of content for the alignment to work in.
        const TRect content = Rect(cell.Left + 4, cell.Top, cell.Right - 4, cell.Bottom);
        const auto [first, last] = InkColumns(image, cell, Red);
        ASSERT_GE(first, 0) << c.Name;
        // InkColumns gives both ends inclusive, hence the 1 added to get a width.
        EXPECT_NEAR(last - first + 1, 32, 1) << c.Name;
        // Right is exclusive while last is inclusive, so 1 comes off on the right and is added for
        // the centre. A centred word leaves (192 - 32) / 2 = 80 pixels on each side, so it could
        // not slip through the limit of 10 that the left and right cases use.
        if (c.Alignment == taLeftJustify)
            EXPECT_LE(first - content.Left, 10) << c.Name;
        else if (c.Alignment == taRightJustify)
            EXPECT_LE(content.Right - 1 - last, 10) << c.Name;
        else
            EXPECT_NEAR((first + last + 1) / 2.0, (content.Left + content.Right) / 2.0, 2) << c.Name;
        // Two rows of red, each inside its own cell.
        const TRect firstCell = t.Tree.GetDisplayRect(t.Tree.RootNode()->Children[0].get(), 1);
        // The two rows adjoin in one column, so stretching the first cell down to the second one's
        // bottom covers both. InkOutside would also be 0 if a row had drawn nothing, which is why
        // each row is checked for red of its own as well.
        TRect both = firstCell;
        both.Bottom = cell.Bottom;
        EXPECT_EQ(InkOutside(image, both, Red), 0) << c.Name;
        EXPECT_GE(InkColumns(image, firstCell, Red).first, 0) << c.Name;
    }
}

// The three node heights give plenty of room, an odd number of pixels to halve, and less height
// than the text needs. Only the top of the text rectangle may move; its bottom stays at the cell's
// bottom.
TEST(TreeCells, PlainTextMovesDownByHalfTheRoomLeftOnlyWhenThereIsRoom)
{
    // A throwaway tree supplies the font, so the heights below follow whatever font the platform
    // gives the control.
    const int textHeight = QFontMetrics(TShownTree().Tree.font()).height();
    for (const int nodeHeight : {textHeight + 4 + 14, textHeight + 4 + 3, textHeight - 2}) {
        TShownTree t;
        t.AddColumn(200);
        t.Tree.SetDefaultNodeHeight(nodeHeight);
        TVirtualNode* node = t.AddNode({QStringLiteral("plain")});
        TRect seen;
        // The rectangle is copied out because it arrives by reference. With one node and one
        // column there is a single cell whose rectangle can be recorded.
        t.Tree.OnDrawText = [&](TVirtualStringTree*, TCanvas*, TVirtualNode*, int32_t, const QString&, const TRect& R,
                                bool&) { seen = R; };
        t.Grab();
        const TRect cell = t.Tree.GetDisplayRect(node, 0);
        // The text needs its own height plus 4. The spare 14 pixels give 7, the spare 3 give 1 by
        // integer division, and the node that is too low gives -6 / 2 = -3, which the check raises
        // to 0 so that the text never starts above its cell.
        const int room = (nodeHeight - (textHeight + 4)) / 2;
        EXPECT_EQ(seen.Top, cell.Top + std::max(0, room)) << "node height " << nodeHeight;
        EXPECT_EQ(seen.Bottom, cell.Bottom);
    }
}

// Both texts are far too wide for the column. The markup has to stay whole with HTML off too, so
// it is the text itself and not the tree's HTML setting that decides about shortening; cutting
// markup could split a tag.
TEST(TreeCells, OnlyPlainTextsAreShortened)
{
    const QString longPlain(60, u'w');
    const QString longMarkup = QStringLiteral("<b>") + QString(60, u'w') + QStringLiteral("</b>");
    for (const bool html : {true, false}) {
        TShownTree t;
        t.Tree.SetHTML(html);
        t.AddColumn(100);
        TVirtualNode* plain = t.AddNode({longPlain});
        TVirtualNode* markup = t.AddNode({longMarkup});
        t.Grab();
        // DrawnCell is filled by painting, so it is asked after the grab and tested for null
        // before it is dereferenced.
        ASSERT_TRUE(t.Tree.DrawnCell(plain, 0) && t.Tree.DrawnCell(markup, 0));
        const QString shortened = t.Tree.DrawnCell(plain, 0)->Text;
        EXPECT_LT(shortened.size(), longPlain.size()) << "HTML " << html;
        // U+2026 is the single ellipsis character, not three full stops.
        EXPECT_TRUE(shortened.endsWith(QChar(0x2026))) << "HTML " << html;
        EXPECT_EQ(t.Tree.DrawnCell(markup, 0)->Text, longMarkup) << "HTML " << html;
    }
}

// The hook shows that the tags arrive unchanged as text, the missing red shows that they were not
// interpreted, and the null document shows that painting did not create one for nothing.
TEST(TreeCells, WithHtmlOffMarkupIsDrawnAsText)
{
    TShownTree t;
    t.Tree.SetHTML(false);
    t.AddColumn(300);
    TVirtualNode* node = t.AddNode({RedWord});
    QString drawnText;
    t.Tree.OnDrawText = [&](TVirtualStringTree*, TCanvas*, TVirtualNode*, int32_t, const QString& Text, const TRect&,
                            bool&) { drawnText = Text; };
    const QImage image = t.Grab();
    EXPECT_EQ(drawnText, RedWord);
    // InkColumns reports -1 as the first column when it finds no pixel of the colour.
    EXPECT_EQ(InkColumns(image, t.Tree.GetDisplayRect(node, 0), Red).first, -1);
    EXPECT_EQ(t.Tree.Doc(), nullptr);
}

// The document comes into being when a cell with markup is painted, so the grab has to precede
// every check here.
TEST(TreeCells, TheSharedDocumentTakesTheTreeFontTheCellColourAndNoControl)
{
    TShownTree t;
    t.AddColumn(300);
    t.AddNode({QStringLiteral("<i>x</i>")});
    t.Grab();
    THtDocument* doc = t.Tree.Doc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Style()->FontName, t.Tree.FontName());
    EXPECT_EQ(doc->Style()->FontSize.MeasureToPixels(), 16);
    EXPECT_EQ(doc->Style()->WhiteSpace, wsNowrap);
    EXPECT_EQ(doc->Style()->Margin()[0].MeasureToPixels(), 2);
    EXPECT_EQ(doc->Style()->Margin()[2].MeasureToPixels(), 2);
    EXPECT_FALSE(doc->DoubleBuffered);
    EXPECT_EQ(doc->Control, nullptr);
    const QColor text = t.Tree.palette().color(QPalette::Text);
    // The palette's own alpha is masked off and full opacity put in its place: a text colour of
    // 0x112233 is expected as 0xFF112233.
    EXPECT_EQ(doc->Style()->TextColor(), 0xFF000000u | (text.rgb() & 0xFFFFFFu));
}

// The style sheet is taken over when the document is made, so the same rule colours the cell in
// the first tree and has no effect in the second, whose document already exists. The URL and image
// handlers must work even when they are set after that.
TEST(TreeCells, StylesReachOnlyADocumentMadeLaterWhileHandlersReachTheOneThatExists)
{
    const QString rule = QStringLiteral(".x {background:#ff0000}");
    const QString cellText = QStringLiteral("<span class=x>XXXX</span>");
    {
        TShownTree t;
        t.Tree.Styles().SetText(rule);
        t.AddColumn(300);
        TVirtualNode* node = t.AddNode({cellText});
        EXPECT_GE(InkColumns(t.Grab(), t.Tree.GetDisplayRect(node, 0), Red).first, 0) << "styles before the document";
    }
    TShownTree t;
    t.Tree.CreateDoc();
    THtDocument* doc = t.Tree.Doc();
    t.Tree.Styles().SetText(rule);
    t.Tree.SetOnGetUrl([](THtDocument*, const QString& Url, TElement*) { return QStringLiteral("got ") + Url; });
    t.Tree.SetOnGetImage([](THtDocument*, const QString&, TElement*) { return QByteArray("bytes"); });
    t.AddColumn(300);
    TVirtualNode* node = t.AddNode({cellText});
    EXPECT_EQ(InkColumns(t.Grab(), t.Tree.GetDisplayRect(node, 0), Red).first, -1) << "styles after the document";
    // The same pointer proves that painting kept the early document, so the handlers checked next
    // were passed on to it and not picked up by a new one.
    EXPECT_EQ(t.Tree.Doc(), doc);
    EXPECT_EQ(doc->GetURL(QStringLiteral("a.css"), nullptr), QStringLiteral("got a.css"));
    ASSERT_TRUE(doc->OnGetImage);
    EXPECT_EQ(doc->OnGetImage(doc, QString(), nullptr), QByteArray("bytes"));
}

} // namespace tree_cells_test
