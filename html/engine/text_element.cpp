// Text runs: life cycle, text preparation, fonts and widths, style hooks and the run's
// neighbours.
#include "html/engine/text_element.h"

#include "html/engine/document.h"
#include "html/engine/text_chars.h"
#include "html/markup/html_font.h"
#include "html/markup/surface.h"

#include <algorithm>

namespace {

// The nearest visible element before (Forward false) or after E in document order.
const TElement* VisibleNeighbour(const TElement* E, bool Forward)
{
    const TElement* e = Forward ? E->NextElement() : E->PreviousElement();
    while (e && !e->Visible())
        e = Forward ? e->NextElement() : e->PreviousElement();
    return e;
}

} // namespace

TTextElement::TTextElement() : TElement(TDeferStyle{})
{
}

TTextElement::~TTextElement() = default;

THtmlNodeClass TTextElement::NodeClass()
{
    return NodeClassOf<TTextElement>("TTextElement");
}

void TTextElement::UseOwnStyle()
{
    TElement::CreateStyle();
}

// A plain run's style object is its parent's (shared when it joined the tree).
TElementStyle* TTextElement::XStyle() const
{
    return fStyle;
}

void TTextElement::SetContent(const QString& Value)
{
    TElement::SetContent(Value);
    TextPrepared = false;
    SavedWidth = 0;
    LargestWord.clear();
}

// Line feeds and carriage returns become line feeds where the mode keeps line breaks and
// spaces elsewhere; spaces stay; other control characters (tabs) go. Where white space
// collapses, a run of it becomes what its first character becomes. Content without spaces
// and carriage returns is taken as it is, and so is all content under pre-wrap.
void TTextElement::PrepareText()
{
    const TElementStyle* S = XStyle();
    const TWhiteSpace ws = S ? S->WhiteSpace : wsNormal;
    // A changed white-space mode prepares again: the text depends on it.
    if (TextPrepared && fPreparedMode == ws)
        return;
    const QString& c = fContent;
    if (c.isEmpty() || ws == wsPreWrap) {
        SetText(c);
        TextPrepared = false;
        return;
    }
    fPreparedMode = ws;
    TextPrepared = true;
    if (!c.contains(u' ') && !c.contains(u'\r')) {
        SetText(c);
        return;
    }
    const bool keepBreaks = ws == wsPre || ws == wsPreLine || ws == wsInherit;
    const bool collapse = ws == wsNormal || ws == wsNowrap || ws == wsPreLine;
    const qsizetype n = c.size();
    QString out;
    out.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = c[i];
        if (!IsBlankChar(ch)) {
            qsizetype j = i + 1;
            while (j < n && !IsBlankChar(c[j]))
                ++j;
            out.append(QStringView(c).mid(i, j - i));
            i = j;
            continue;
        }
        if (ch == u'\n' || ch == u'\r')
            out.append(keepBreaks ? u'\n' : u' ');
        else if (ch == u' ')
            out.append(u' ');
        if (collapse) {
            ++i;
            while (i < n && IsBlankChar(c[i]))
                ++i;
        } else {
            // Text from editors ends its lines with CR LF: one line break.
            i += ch == u'\r' && i + 1 < n && c[i + 1] == u'\n' ? 2 : 1;
        }
    }
    SetText(out);
}

void TTextElement::SetText(const QString& Text)
{
    if (Text.size() == fText.size() && (Text.constData() == fText.constData() || Text == fText))
        return;
    fText = Text;
    fSegments.clear();
    SavedWidth = 0;
    LargestWord.clear();
}

TSurface* TTextElement::MeasuringSurface() const
{
    const THtDocument* doc = Document();
    return doc ? doc->Surface.get() : nullptr;
}

bool TTextElement::ApplyFont()
{
    TSurface* surface = MeasuringSurface();
    const TElementStyle* S = XStyle();
    if (!surface || !S)
        return false;
    // The style's font size already includes its zoom.
    const int32_t size = PixelsOf(S->FontSize.FPixels());
    if (!Font || fFontSurface != surface || fFontName != S->FontName || fFontSize != size ||
        fFontStyle != S->TextStyle) {
        Font = surface->FontCache->GetFont(S->FontName, size, S->TextStyle);
        fFontSurface = surface;
        fFontName = S->FontName;
        fFontSize = size;
        fFontStyle = S->TextStyle;
        SavedWidth = 0;
        fSegments.clear();
        LargestWord.clear();
    }
    Font->SetColor(S->TextColor(), S->Opacity());
    return true;
}

float TTextElement::TextWidth(const QString& s)
{
    if (s.isEmpty() || !Font || fFontSurface != MeasuringSurface())
        return 0;
    TStrWidthList& cache = Font->TextWidths;
    const float cached = cache.GetWidth(s);
    if (cached >= 0)
        return cached;
    const float w = Measure(s);
    cache.AddWidth(QString(s.constData(), s.size()), w); // a copy of its own: s may borrow its characters
    return w;
}

float TTextElement::Measure(QStringView s) const
{
    TSurface* surface = MeasuringSurface();
    if (s.isEmpty() || !surface || !Font || fFontSurface != surface)
        return 0;
    return surface->TextWidth(s.toString(), Font);
}

float TTextElement::MeasureRange(int32_t From, int32_t To) const
{
    if (To <= From)
        return 0;
    return Measure(QStringView(fText).mid(From - 1, To - From));
}

// --- Style hooks ---

bool TTextElement::CalcStyle(THtStyleSheet* Styles)
{
    UpdateContainer();
    const TElement* parent = Parent();
    if (OwnsStyle() && parent && parent->Style()) {
        fStyle->ZIndex = parent->Style()->ZIndex;
        if (!parent->StyleCalculated())
            fStyle->inherit(*parent->Style());
    }
    // A shared style is computed with its owner.
    fStyleCalculated = true;
    return false;
}

bool TTextElement::Visible() const
{
    return TElement::Visible() && !(Empty && NearBlock);
}

// --- Neighbours ---

bool TTextElement::IsLineStart() const
{
    const TElement* e = VisibleNeighbour(this, false);
    if (!e || e->Container != Container || e->Tag() == u"br")
        return true;
    return e->EndLine < StartLine;
}

bool TTextElement::IsLineEnd() const
{
    const TElement* e = VisibleNeighbour(this, true);
    if (!e || e->Container != Container || e->Tag() == u"br")
        return true;
    return EndLine < e->StartLine;
}

TTextElement* TTextElement::NextTextElement() const
{
    for (TElement* e = NextElement(); e; e = e->NextElement()) {
        auto* run = dynamic_cast<TTextElement*>(e);
        if (run && run->Visible() && !run->Content().isEmpty())
            return run;
    }
    return nullptr;
}
