// What pages hold: running headers and footers with the number of the page they stand
// on, and every line of the document once, whatever breaks, floats and positioned boxes
// meet the end of a page.
#include "html/engine/support/paging_test_util.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Codes Prefix001, Prefix002, ... each followed by Separator.
QString PageCodes(const char* Prefix, int32_t N, const char* Separator = " ")
{
    QString s;
    for (int32_t i = 1; i <= N; ++i)
        s += QString::asprintf("%s%03d%s", Prefix, i, Separator);
    return s;
}

// Every text run of the document that shows text, with the number of its lines.
std::map<const TTextElement*, int32_t> RunsWithText(THtDocument& Doc)
{
    std::map<const TTextElement*, int32_t> runs;
    for (TElement* e = Doc.NextElement(); e; e = e->NextElement())
        if (auto* run = dynamic_cast<TTextElement*>(e); run && !run->Text().trimmed().isEmpty())
            runs[run] = int32_t(run->Lines.size());
    return runs;
}

// Each line of every run is printed once, inside the page's band, the lines of a run in
// order down the pages. A piece's rectangle is its font's, which may stand out of the
// line's box by a pixel (an ascent above the line's baseline share); a line cut by the
// band's edge stands out further.
void ExpectEveryLineOnceInTheBand(const TPrintedDocument& Printed, THtDocument& Doc)
{
    TRect band = Doc.PageBand();
    band.Top -= 2;
    band.Bottom += 2;
    std::map<const TTextElement*, int32_t> printed;
    std::map<const TTextElement*, std::pair<int32_t, int32_t>> last; // page, top
    for (const THtTextRec& rec : Doc.PrintedTextMap) {
        const auto* run = static_cast<const TTextElement*>(rec.E);
        ++printed[run];
        EXPECT_TRUE(rec.R.Top >= band.Top && rec.R.Bottom <= band.Bottom)
            << run->Text().left(20).toStdString() << " on page " << rec.Page << " at " << rec.R.Top << ".."
            << rec.R.Bottom;
        const std::pair<int32_t, int32_t> at{rec.Page, rec.R.Top};
        if (const auto before = last.find(run); before != last.end()) {
            EXPECT_LT(before->second, at) << run->Text().left(20).toStdString();
        }
        last[run] = at;
    }
    for (const auto& [run, lines] : RunsWithText(Doc))
        EXPECT_EQ(printed[run], lines) << run->Text().left(20).toStdString();
    EXPECT_TRUE(Printed.Complete);
}

// The texts drawn on a page above Top or below Bottom, joined in the order drawn.
QString TextsOutside(const std::vector<TDrawnText>& Texts, double Top, double Bottom, bool Above)
{
    QString s;
    for (const TDrawnText& t : Texts)
        if (Above ? t.At.y() < Top : t.At.y() > Bottom)
            s += t.Text;
    return s;
}

// A running header and footer show, on every page, that page's number and the generated
// content they hold, each in its place: the header at the top, the footer at the bottom.
TEST(PagedRunningBoxes, ShowTheNumberOfThePageTheyStandOn)
{
    TPrintedDocument printed(QStringLiteral(
        "<style>@page { margin: 20mm } body { margin: 0 } p { margin: 0 }"
        ".head { position: running(heading) } .foot { position: running(footer) }"
        ".num:after { content: counter(page) } .tag:before { content: \"STATIC\" }</style>"
        "<div class=head>Head page <span class=num></span></div>"
        "<div class=foot><span class=tag></span> Foot page <span class=num></span><p>second line</p></div>"
        "<p>one</p><p style='page-break-before: always'>two</p><p style='page-break-before: always'>three</p>"));
    ASSERT_EQ(printed.PageCount(), 3);
    const TRect band = printed.Doc.PageBand();
    for (int32_t page = 0; page < 3; ++page) {
        const auto texts = printed.TextsOn(page);
        const QString number = QString::number(page + 1);
        EXPECT_EQ(TextsOutside(texts, band.Top, band.Bottom, true), QStringLiteral("Head page ") + number) << page;
        EXPECT_EQ(TextsOutside(texts, band.Top, band.Bottom, false), QStringLiteral("STATIC Foot page ") + number + QStringLiteral("second line"))
            << page;
    }
}

// A running box's content stands inside its margin, border and padding, as the box is
// drawn, on every page.
TEST(PagedRunningBoxes, HoldTheirTextInsideTheirBox)
{
    TPrintedDocument printed(QStringLiteral(
        "<style>p { margin: 0 } .head, .foot { width: 100mm; border: 2px solid #ff0000 }"
        ".head { position: running(heading); margin: 6mm 0 0 40mm; padding: 6mm 0 0 10mm }"
        ".foot { position: running(footer); margin: 0 0 6mm 40mm; padding: 0 0 6mm 10mm }</style>"
        "<div class=head>HeadText</div><div class=foot>FootText</div>"
        "<p>one</p><p style='page-break-before: always'>two</p>"));
    ASSERT_EQ(printed.PageCount(), 2);
    const int32_t height = printed.Pages().PageHeight;
    // 40 mm, 10 mm and 6 mm are 151, 38 and 23 pixels; the border is 2.
    const int32_t textLeft = 151 + 2 + 38;
    for (int32_t page = 0; page < 2; ++page) {
        int32_t seen = 0;
        for (const auto& piece : printed.PiecesOn(page)) {
            if (piece.Text == u"HeadText") {
                ++seen;
                EXPECT_EQ(piece.R.Left, textLeft) << page;
                EXPECT_EQ(piece.R.Top, 23 + 2 + 23) << page;
            } else if (piece.Text == u"FootText") {
                ++seen;
                EXPECT_EQ(piece.R.Left, textLeft) << page;
                EXPECT_EQ(piece.R.Bottom, height - 23 - 2 - 23) << page;
            }
        }
        EXPECT_EQ(seen, 2) << page;
        const QImage image = printed.PageImage(page);
        EXPECT_EQ(image.pixel(textLeft, 23), 0xFFFF0000u) << page;          // the header's top border
        EXPECT_EQ(image.pixel(textLeft, height - 23 - 1), 0xFFFF0000u) << page; // the footer's bottom border
    }
}

// Forced breaks lose nothing: a break before the first box starts no page of its own, a
// break after a box and one before the next end one page between them, and a break after
// the last box leaves an empty page.
TEST(PageBreaks, ForcedBreaksPrintEveryBoxOnce)
{
    const struct
    {
        const char* Html;
        std::vector<std::pair<const char*, int32_t>> Pages; // text, page
        int32_t Count;
    } cases[] = {
        {"<h1 style='page-break-before: always'>FIRSTHEADING</h1><p>The only text.</p>",
         {{"FIRSTHEADING", 0}, {"The only text.", 0}}, 1},
        {"<style>.chapter { page-break-before: always }</style>"
         "<div class=chapter>C1</div><div class=chapter>C2</div><div class=chapter>C3</div>",
         {{"C1", 0}, {"C2", 1}, {"C3", 2}}, 3},
        {"<div><div><p style='page-break-before: always'>nested</p></div></div><p>after</p>",
         {{"nested", 0}, {"after", 0}}, 1},
        {"<p style='page-break-after: always'>a</p><p style='page-break-before: always'>b</p><p>c</p>",
         {{"a", 0}, {"b", 1}, {"c", 1}}, 2},
        {"<p>a</p><p style='page-break-after: always'>b</p>", {{"a", 0}, {"b", 0}}, 2},
        // Tables take their breaks as other boxes do.
        {"<p>a</p><table style='page-break-before: always'><tr><td>t</td></tr></table><p>b</p>",
         {{"a", 0}, {"t", 1}, {"b", 1}}, 2},
        {"<p>a</p><table style='page-break-after: always'><tr><td>t</td></tr></table><p>b</p>",
         {{"a", 0}, {"t", 0}, {"b", 1}}, 2},
        {"<table style='page-break-before: always'><tr><td>t</td></tr></table><p>b</p>", {{"t", 0}, {"b", 0}}, 1},
    };
    for (const auto& c : cases) {
        TPrintedDocument printed(QString::fromLatin1(c.Html));
        EXPECT_TRUE(printed.Complete) << c.Html;
        EXPECT_EQ(printed.PageCount(), c.Count) << c.Html;
        for (const auto& [text, page] : c.Pages)
            EXPECT_EQ(printed.PagesOf(QString::fromLatin1(text)), std::vector<int32_t>{page}) << c.Html << ": " << text;
    }
}

// The text beside a float that goes on on the next page is printed beside it, and the
// next page starts with the highest line not printed yet.
TEST(PageBreaks, TextBesideAFloatCrossingThePageEndIsPrinted)
{
    TPrintedDocument printed(QStringLiteral("<style>@page { margin: 15mm } body { font-size: 13px }"
                                            "p { line-height: 16px } .fl { float: right; width: 45%;"
                                            " background: #eeeeff }</style><p>") +
                             PageCodes("S", 800) + QStringLiteral("</p><div class=fl>") +
                             PageCodes("FL", 36, "<br>") + QStringLiteral("</div><p>") + PageCodes("P", 600) +
                             QStringLiteral("</p>"));
    ASSERT_EQ(printed.PageCount(), 2);
    ExpectEveryLineOnceInTheBand(printed, printed.Doc);
    // The float is cut between its lines, and the paragraph beside it goes on on the
    // first page.
    EXPECT_EQ(printed.PagesOf(QStringLiteral("FL001")), std::vector<int32_t>{0});
    EXPECT_EQ(printed.PagesOf(QStringLiteral("FL036")), std::vector<int32_t>{1});
    EXPECT_EQ(printed.PagesOf(PageCodes("P", 600)), (std::vector<int32_t>{0, 1}));
}

// An absolute box that meets the page end goes on on the next page from its first line
// not printed, and the box it stands in from where the page cut it, wherever the page
// ends.
TEST(PageBreaks, AnAbsoluteBoxAtThePageEndLosesNothing)
{
    for (int32_t codes = 900; codes <= 1240; codes += 20) {
        TPrintedDocument printed(QStringLiteral("<style>body { font-size: 13px } .rel { position: relative;"
                                                " border: 1px solid #888888; height: 620px }"
                                                " .abs { position: absolute; top: 430px; left: 50% }</style><p>") +
                                 PageCodes("S", codes) + QStringLiteral("</p><div class=rel id=rel><div class=abs>") +
                                 PageCodes("PA", 8, "<br>") + QStringLiteral("</div></div>"));
        SCOPED_TRACE(codes);
        ASSERT_EQ(printed.PageCount(), 2);
        ExpectEveryLineOnceInTheBand(printed, printed.Doc);
        // The box's left border, one row a pixel, is printed whole: at least its 620
        // rows between the top and bottom border (the next page may show again the few
        // rows beside the line it starts with).
        const TElement* rel = printed.Doc.GetElementbyId(QStringLiteral("rel"));
        const int32_t x = rel->SurfaceLeft() + rel->BorderRect.Left;
        int32_t rows = 0;
        for (int32_t page = 0; page < printed.PageCount(); ++page) {
            const QImage image = printed.PageImage(page);
            for (int32_t y = 0; y < image.height(); ++y)
                rows += image.pixel(x, y) == 0xFF888888u;
        }
        EXPECT_GE(rows, 620);
        EXPECT_LT(rows, 622 + 20);
    }
}

// A line that a page prints whole is not printed again on the next page, which starts
// higher up: with the first line of an absolute box beside it, or with a box that moves
// on whole below lines that overflow the box above it; wherever the page ends.
TEST(PageBreaks, ALinePrintedWholeIsNotPrintedAgainOnTheNextPage)
{
    const QString cases[] = {
        QStringLiteral("<div class=rel style='height: 400px'>REL<div class=abs>") + PageCodes("PA", 4, "<br>") +
            QStringLiteral("</div></div>"),
        QStringLiteral("<div class=rel style='height: 20px'>") + PageCodes("OV", 3, "<br>") +
            QStringLiteral("<div class=abs>") + PageCodes("PA", 8, "<br>") +
            QStringLiteral("</div></div><div style='page-break-inside: avoid'><p>") + PageCodes("AV", 5, "<br>") +
            QStringLiteral("</p></div>"),
    };
    for (const QString& c : cases)
        for (int32_t space = 1000; space <= 1100; space += 4) {
            TPrintedDocument printed(QStringLiteral("<style>body { font-size: 13px } .rel { position: relative }"
                                                    " .abs { position: absolute; top: 12px; left: 50% }</style>"
                                                    "<div style='height: %1px'></div>")
                                         .arg(space) +
                                     c);
            SCOPED_TRACE(space);
            SCOPED_TRACE(c.toStdString());
            ExpectEveryLineOnceInTheBand(printed, printed.Doc);
        }
}

// An absolute box stands where its offsets put it, on the page that shows that place,
// even when the tree reaches its own place only on a later page: after a paragraph that
// goes on over the page end, in a box that a forced break or the page end moves on.
TEST(PageBreaks, AnAbsoluteBoxPlacedOnAnEarlierPageIsPrintedThere)
{
    const QString style = QStringLiteral("<style>body { font-size: 13px } .rel { position: relative }"
                                         " .abs { position: absolute; left: 50% }</style>");
    const QString text = PageCodes("S", 2000); // onto the second page
    const QString abs = QStringLiteral("<div class=abs style='top: %1px'>ABS1<br>ABS2</div>");
    const struct
    {
        QString Html;
        int32_t Page;
    } cases[] = {
        // After the paragraph, in a box of its own or as an inline box made absolute.
        {QStringLiteral("<div class=rel><p>%1</p><div>%2</div></div>").arg(text, abs.arg(20)), 0},
        {QStringLiteral("<div class=rel><p>%1</p><p>text <span class=abs style='top: 20px'>ABS1<br>ABS2</span>"
                        "</p></div>")
             .arg(text),
         0},
        // Placed above the box it stands in, which comes after the paragraph, after a
        // forced break, or moves whole to the next page.
        {QStringLiteral("<p>%1</p><div class=rel>%2</div>").arg(text, abs.arg(-700)), 0},
        {QStringLiteral("<p>%1</p><div class=rel style='page-break-before: always'>%2REL</div>").arg(text, abs.arg(-40)), 1},
        {QStringLiteral("<div style='height: 1060px'></div><div class=rel style='height: 100px'>%1REL</div>")
             .arg(abs.arg(-40)),
         0},
    };
    for (const auto& c : cases) {
        TPrintedDocument printed(style + c.Html);
        SCOPED_TRACE(c.Html.left(120).toStdString());
        ExpectEveryLineOnceInTheBand(printed, printed.Doc);
        EXPECT_EQ(printed.PagesOf(QStringLiteral("ABS1")), std::vector<int32_t>{c.Page});
        EXPECT_EQ(printed.PagesOf(QStringLiteral("ABS2")), std::vector<int32_t>{c.Page});
    }
}

// A table row taller than a page starts on a fresh page, or where it stands on a fresh
// one, and is printed in slices that break between the lines of its cells, every line
// once, the short cell beside them too, below the header rows repeated on every page; a
// second such row goes on after it, and rows that fit still move whole.
TEST(PageBreaks, ATableRowTallerThanAPageIsPrintedInSlices)
{
    const QString rows = QStringLiteral("<tr><td>") + PageCodes("R", 99, "<br>") +
                         QStringLiteral("</td><td>side</td></tr><tr><td><div>") + PageCodes("T", 99, "</div><div>") +
                         QStringLiteral("</div></td><td>side2</td></tr><tr><td>last row</td><td>L</td></tr>");
    const QString first = QStringLiteral("<tr><td>first row</td><td>F</td></tr>");
    const QString head = QStringLiteral("<thead><tr><td>HEAD</td></tr></thead>");
    const QString tables[] = {first + rows, head + first + rows, head + rows};
    for (const QString& table : tables)
        for (int32_t space = 0; space <= 1000; space += 125) {
            TPrintedDocument printed(QStringLiteral("<style>body { font-size: 13px }</style>"
                                                    "<div style='height: %1px'></div><table border=1>%2</table>"
                                                    "<p>after</p>")
                                         .arg(space)
                                         .arg(table));
            SCOPED_TRACE(space);
            SCOPED_TRACE(table.left(60).toStdString());
            EXPECT_TRUE(printed.Complete);
            const bool header = table.startsWith(head);
            if (!header)
                ExpectEveryLineOnceInTheBand(printed, printed.Doc);
            // The header rows' bottom on each page; the body's lines stand below it.
            std::map<int32_t, int32_t> headBottom;
            for (const THtTextRec& rec : printed.Doc.PrintedTextMap)
                if (static_cast<const TTextElement*>(rec.E)->Text() == u"HEAD")
                    headBottom[rec.Page] = rec.R.Bottom;
            const TRect band = printed.Doc.PageBand();
            std::map<QString, int32_t> seen;
            for (const THtTextRec& rec : printed.Doc.PrintedTextMap) {
                const QString text = static_cast<const TTextElement*>(rec.E)->Text();
                if (text == u"HEAD")
                    continue;
                ++seen[text];
                EXPECT_GE(rec.R.Top, std::max(band.Top - 2, headBottom[rec.Page])) << text.toStdString();
                EXPECT_LE(rec.R.Bottom, band.Bottom + 2) << text.toStdString();
            }
            for (int32_t n = 1; n <= 99; ++n)
                for (const char* prefix : {"R", "T"})
                    EXPECT_EQ(seen[QString::asprintf("%s%03d", prefix, n)], 1) << prefix << n;
            for (const char* text : {"side", "side2", "last row", "after"})
                EXPECT_EQ(seen[QString::fromLatin1(text)], 1) << text;
            // Each tall row starts a page of its own; the header rows stand on every page
            // of the table.
            if (table.contains(first)) {
                EXPECT_LT(printed.PagesOf(QStringLiteral("first row")), printed.PagesOf(QStringLiteral("R001")));
            }
            EXPECT_LT(printed.PagesOf(QStringLiteral("R099")), printed.PagesOf(QStringLiteral("T001")));
            if (header) {
                EXPECT_EQ(int32_t(headBottom.size()),
                          printed.PagesOf(QStringLiteral("last row")).back() - headBottom.begin()->first + 1);
            }
        }
}

} // namespace
