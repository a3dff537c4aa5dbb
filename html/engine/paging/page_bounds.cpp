// The page size and orientation a document asks for in its @page rule.
#include "html/engine/document/document.h"

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/markup/css/css_weight_list.h"
#include "html/markup/css/page_sizes.h"
#include "html/markup/graphics/surface.h"
#include "platform/runtime/rounding.h"
#include "platform/system/debug_output.h"

#include <algorithm>
#include <array>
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

// The page's default margin on every side, in millimetres.
constexpr float DefaultPageMargin = 4;

// The sides (top, right, bottom, left) that the @page rule's declarations for Page give a
// margin, by the shorthand or a side's own property.
std::array<bool, 4> DeclaredMargins(const THtStyleSheet* Styles, const TElement& Page, const TMediaView& View)
{
    std::array<bool, 4> declared{};
    if (!Styles)
        return declared;
    TCSSWeightList list;
    Styles->GetElementSelectors(&Page, list, {}, View);
    static const char16_t* const sides[4] = {u"margin-top", u"margin-right", u"margin-bottom", u"margin-left"};
    for (int32_t i = 0; i < list.Count(); ++i) {
        const QString& name = list.GetValue(i)->Prop.Name;
        for (size_t side = 0; side < 4; ++side)
            if (name.compare(u"margin", Qt::CaseInsensitive) == 0 ||
                name.compare(QStringView(sides[side]), Qt::CaseInsensitive) == 0)
                declared[side] = true;
    }
    return declared;
}

// Whether a margin can stand for a page's: a length of its own, not auto, not relative to
// a box the page does not have, not negative.
bool UsablePageMargin(const TMeasure& M)
{
    return !M.GetMeasureAuto() && !M.MeasureIsRelative() && M.fMUnit != muMS && M.fMUnit != muS &&
           M.fValue >= 0;
}

} // namespace

void THtDocument::ReportPageSizeWord(const QString& Word)
{
    if (std::find(fReportedPageSizeWords.begin(), fReportedPageSizeWords.end(), Word) != fReportedPageSizeWords.end())
        return;
    fReportedPageSizeWords.push_back(Word);
    DebugOutput(QStringLiteral("@page size: unknown word \"%1\", the page keeps its size").arg(Word));
}

void THtDocument::GetPageBounds(TCSSOrientation CustomOrientation, const QString& CustomPageSize)
{
    // The @page rule is filed under that tag: an element of that tag, not in the tree,
    // takes its declarations.
    TElement page;
    page.SetParent(this);
    page.SetTag(QStringLiteral("@page"));
    page.UpdateContainer();
    page.CalcStyle(Styles.get());
    // Whatever the rule declares, the element leaves nothing behind in the document.
    std::erase(RunningElements, &page);
    QString size = CustomPageSize;
    if (size.isEmpty())
        size = page.Style()->RunningBlock().trimmed();

    // The margins the rule declares, 4 mm on the other sides.
    const std::array<bool, 4> declared = DeclaredMargins(Styles.get(), page, MediaView());
    for (size_t side = 0; side < 4; ++side) {
        TMeasure& margin = fStyle->NeedBox().Margin[side];
        const TMeasure& asked = page.Style()->Margin()[side];
        if (declared[side] && UsablePageMargin(asked)) {
            margin.AssignValue(asked);
        } else {
            margin.SetMeasureAuto(false);
            margin.SetMeasureUnit(muMM);
            margin.SetMeasureValue(DefaultPageMargin);
        }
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
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString& word = words[i];
            const bool known = (i < next) || word == u"landscape" || word == u"portrait" || word == u"auto";
            if (!known)
                ReportPageSizeWord(word);
        }
    }
    if (CustomOrientation != coDefault)
        Orientation = CustomOrientation;
    // A size read anew is upright; a kept one is turned only when the orientation changes.
    if (read ? Orientation == coLandscape : Orientation != before)
        std::swap(PageWidth, PageHeight);
}
