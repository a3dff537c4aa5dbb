// The print preview: markup that shows the pages of a printed document as sheets of one,
// two, four or six pages, each page an image the host's URL handler supplies by index.
#include "html/engine/document/document.h"

#include "html/markup/graphics/pages.h"
#include "html/markup/graphics/surface.h"
#include "platform/runtime/rounding.h"

#include <utility>

namespace {

QString Num(int64_t n)
{
    // QString::number ignores the locale, so the digits carry no group separators and stay valid
    // in CSS lengths and attribute values.
    return QString::number(n);
}

// The markup of one sheet after its head, for k pages a sheet; First is the sheet's
// first page index.
QString SheetBody(int32_t N, int32_t HPages, int32_t VPages, int32_t First)
{
    // Before is the cell's opening tag and the lambda closes the cell, so callers add only the
    // rows around it. The src is the bare zero-based page index: with First = 4, cell 2 asks for
    // "6".
    const auto img = [First](const char* Before, int32_t i) {
        return QString::fromLatin1(Before) + QStringLiteral("<img class=\"pageimage\" src=\"") + Num(First + i) +
               QStringLiteral("\"></td>");
    };
    QString s;
    // N is the sum of HPages and VPages, so 3 alone cannot tell a stacked pair from one side by
    // side; VPages decides. In all the layouts a cell draws a border only towards a neighbour to
    // its right or below, which leaves the sheet's outer edge without lines.
    if (N == 3 && VPages == 2) {
        s = QStringLiteral("<table cellspacing=\"0\"><tr height=\"50%\">") +
            img("<td width=\"100%\" style=\"border-bottom: solid #ea5 1px\">", 0) +
            QStringLiteral("</tr><tr height=\"50%\">") + img("<td width=\"100%\">", 1) + QStringLiteral("</tr>");
    } else if (N == 3) {
        s = QStringLiteral("<table cellspacing=\"0\"><tr height=\"100%\">") +
            img("<td width=\"50%\" style=\"border-right: solid #ea5 1px\">", 0) + img("<td width=\"50%\">", 1) +
            QStringLiteral("</tr>");
    } else if (N == 4) {
        // Cells run row by row: 0 and 1 on top, 2 and 3 below.
        s = QStringLiteral("<table cellspacing=\"0\" style=\"height: 100%\"><tr height=\"50%\">") +
            img("<td width=\"50%\" style=\"border-bottom: solid #ea5 1px;border-right: solid #ea5 1px;\">", 0) +
            img("<td width=\"50%\" style=\"border-bottom: solid #ea5 1px;\">", 1) +
            QStringLiteral("</tr><tr height=\"50%\">") +
            img("<td width=\"50%\" style=\"border-right: solid #ea5 1px;\">", 2) + img("<td width=\"50%\">", 3) +
            QStringLiteral("</tr>");
    } else if (HPages == 3) { // six pages: three across, two down
        // For cells 0 and 1, which have a neighbour both to the right and below; cell 2 ends its
        // row and needs only the bottom line.
        const char* both = "<td width=\"33.3%\" style=\"border-bottom: solid #ea5 1px;border-right: solid #ea5 1px;\">";
        s = QStringLiteral("<table cellspacing=\"0\" style=\"height: 100%\"><tr height=\"50%\">") + img(both, 0) +
            img(both, 1) + img("<td width=\"33.3%\" style=\"border-bottom: solid #ea5 1px;\">", 2) +
            QStringLiteral("</tr><tr height=\"50%\">") +
            img("<td width=\"33.3%\" style=\"border-right: solid #ea5 1px;\">", 3) +
            img("<td width=\"33.3%\" style=\"border-right: solid #ea5 1px;\">", 4) + img("<td width=\"33.3%\">", 5) +
            QStringLiteral("</tr>");
    } else { // six pages: two across, three down
        // The left cells of the first two rows take both lines, the right cells only the bottom
        // one; the last row has nothing below it.
        const char* both = "<td width=\"50%\" style=\"border-bottom: solid #ea5 1px;border-right: solid #ea5 1px;\">";
        const char* bottom = "<td width=\"50%\" style=\"border-bottom: solid #ea5 1px;\">";
        s = QStringLiteral("<table cellspacing=\"0\" style=\"height: 100%\"><tr height=\"33.3%\">") + img(both, 0) +
            img(bottom, 1) + QStringLiteral("</tr><tr height=\"33.3%\">") + img(both, 2) + img(bottom, 3) +
            QStringLiteral("</tr><tr height=\"33.3%\">") +
            img("<td width=\"50%\" style=\"border-right: solid #ea5 1px;\">", 4) + img("<td width=\"50%\">", 5) +
            QStringLiteral("</tr>");
    }
    // The closing div matches the page div that the caller opens before this body, so the two have
    // to change together.
    return s + QStringLiteral("</table></div>");
}

} // namespace

// The sum of HPages and VPages selects the layout: 2 puts one page on a sheet, 3 two, 4 four and 5
// six. Any other sum yields just the style block and the title. PrintDoc is only read, so its
// pages must have been generated before the call.
QString THtDocument::GeneratePrintPreviewTemplate(THtDocument* PrintDoc, int32_t Zoom, int32_t HPages,
                                                  int32_t VPages)
{
    if (!PrintDoc)
        return QString();
    // Widened before adding, so that extreme arguments cannot overflow; only sums from 3 to 5 are
    // narrowed again for SheetBody.
    const int64_t N = int64_t(HPages) + VPages;
    // Stands in when PrintDoc has no surface or no pages, so the sheet size below still has a
    // source.
    const THtPages defaults;
    const THtPages& pages = PrintDoc->Surface && PrintDoc->Surface->Pages ? *PrintDoc->Surface->Pages : defaults;
    const int32_t count = pages.Count();

    const double scale = Zoom / 100.0;
    // Copies, so the swap turns the sheet and leaves the document's page size alone.
    int32_t W = pages.PageWidth, H = pages.PageHeight;
    if (N == 3 || N == 5)
        std::swap(W, H); // two or six pages a sheet lie on a landscape sheet
    const int32_t M = Zoom > 20 ? 20 : 15;
    QString s = QStringLiteral("<style> .page {width: ") + Num(RoundHalfEven(W * scale)) +
                QStringLiteral("px; height: ") + Num(RoundHalfEven(H * scale)) +
                QStringLiteral("px; margin: ") + Num(M) + QStringLiteral("px ") + Num(M) +
                QStringLiteral("px; transition: width 0.3s linear; transition: height 0.3s linear;} "
                               ".pageimage {width: 99.5%; height: 99.5%; }  .title {text-align: center; color: #fe9; "
                               "font-size: 18px; font-family: Arial; padding-top: 5px;}  </style>"
                               "<div class=\"title\" id=\"title\"></div>");
    // Labels and ids count from 1 while src counts from 0: the first page is "page1" with src "0".
    if (N == 2) {
        for (int32_t i = 0; i < count; ++i)
            s += QStringLiteral("<div class=\"page\"><div class=\"pagenum\">") + Num(i + 1) +
                 QStringLiteral("</div><img id=\"page") + Num(i + 1) +
                 QStringLiteral("\" class=\"pageimage\" src=\"") + Num(i) + QStringLiteral("\"></div>");
    } else if (N >= 3 && N <= 5) {
        const int32_t k = N == 3 ? 2 : N == 4 ? 4 : 6;
        // Rounds up, so a partly filled sheet is still shown: 5 pages at 4 a sheet give (5 + 3) /
        // 4 = 2, and no pages give 0. SheetBody writes all k cells even then, so the last sheet's
        // indices can run past count - 1.
        const int32_t sheets = (count + k - 1) / k;
        // Here id and label number the sheets, not the pages; with k = 6 the second sheet is
        // "page2" and starts at page index 6.
        for (int32_t sheet = 0; sheet < sheets; ++sheet)
            s += QStringLiteral("<div id=\"page") + Num(sheet + 1) + QStringLiteral("\" class=\"page\"><div class=\"pagenum\">") +
                 Num(sheet + 1) + QStringLiteral("</div>") + SheetBody(int32_t(N), HPages, VPages, k * sheet);
    }
    return s;
}
