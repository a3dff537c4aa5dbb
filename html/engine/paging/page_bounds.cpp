// The page size and orientation a document asks for in its @page rule.
#include "html/engine/document/document.h"

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/markup/css/page_sizes.h"
#include "html/markup/graphics/surface.h"
#include "platform/runtime/rounding.h"

#include <memory>
#include <vector>
#include <utility>

namespace {

// A named page size, matched exactly (with case).
const TPageSize* NamedPageSize(QStringView Name)
{
    for (const TPageSize& size : PageSizes)
        if (size.Name == Name)
            return &size;
    return nullptr;
}

// Whether the word is written as a length: a number, with or without a unit.
bool IsLength(QStringView Word)
{
    return !Word.isEmpty() && (Word[0].isDigit() || (Word[0] == u'.' && Word.size() > 1 && Word[1].isDigit()));
}

} // namespace

void THtDocument::GetPageBounds(TCSSOrientation CustomOrientation, const QString& CustomPageSize)
{
    // The @page rule is filed under that tag: an element of that tag, not in the tree,
    // takes its declarations.
    QString size = CustomPageSize;
    if (size.isEmpty()) {
        TElement page;
        page.SetParent(this);
        page.SetTag(QStringLiteral("@page"));
        page.UpdateContainer();
        page.CalcStyle(Styles.get());
        size = page.Style()->RunningBlock.trimmed();
        // Whatever the rule declares, the element leaves nothing behind in the document.
        std::erase(RunningElements, &page);
    }

    for (TMeasure& margin : fStyle->Margin) {
        margin.SetMeasureUnit(muMM);
        margin.SetMeasureValue(4);
    }

    const TCSSOrientation before = Orientation;
    // Whether the width and height were read anew, upright.
    bool read = false;
    if (!size.isEmpty()) {
        const QStringList words = size.split(u' ', Qt::SkipEmptyParts);
        qsizetype next = 0; // the word that may name the orientation
        const auto pixelsToMM = [this](const QString& Word) {
            TMeasure length;
            length.Style = fStyle;
            length.Parse(Word);
            return int32_t(RoundHalfEven(double(length.MeasureToPixels()) * 25.4 / Surface->DPI));
        };
        if (const TPageSize* named = NamedPageSize(words.value(0))) {
            PageWidth = named->Width;
            PageHeight = named->Height;
            read = true;
            next = 1;
        } else if (IsLength(words.value(0))) {
            PageWidth = pixelsToMM(words[0]);
            read = true;
            next = 1;
            if (IsLength(words.value(1))) {
                PageHeight = pixelsToMM(words[1]);
                next = 2;
            }
        }
        // A size that is neither a name nor a length keeps the page as it was.
        Orientation = words.value(next) == u"landscape" ? coLandscape : coPortrait;
    }
    if (CustomOrientation != coDefault)
        Orientation = CustomOrientation;
    // A size read anew is upright; a kept one is turned only when the orientation changes.
    if (read ? Orientation == coLandscape : Orientation != before)
        std::swap(PageWidth, PageHeight);
}
