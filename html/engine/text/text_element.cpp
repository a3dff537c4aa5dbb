// Text runs: life cycle, text preparation, style hooks and the run's neighbours.
#include "html/engine/text/text_element.h"

#include "html/engine/document/document.h"
#include "html/engine/text/text_chars.h"

#include <algorithm>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsInlineBox(const TElement* E)
{
    const TElementStyle* s = E ? E->Style() : nullptr;
    return s && (s->Display() == dsInline || s->Display() == dsInlineBlock);
}

// Whether the neighbour Near of Run continues Run's line content. A plain run shows its
// parent's style, which tells nothing about the run itself: it continues the content
// exactly when it lies in the same container (otherwise a block boundary lies between).
bool ContinuesInline(const TTextElement& Run, const TElement* Near)
{
    const auto* run = AsTextRun(Near);
    if (run && !run->OwnsStyle())
        return run->Container == Run.Container;
    return IsInlineBox(Near);
}

// Comments, hidden elements and the like: nothing of them stands between two runs.
bool Displayed(const TElement* E)
{
    const TElementStyle* s = E->Style();
    return !s || s->Display() != dsNone;
}

// The nearest displayed sibling from E on, going back (Forward false) or forth.
const TElement* DisplayedSibling(const TElement* E, bool Forward)
{
    while (E && !Displayed(E))
        E = Forward ? E->Next() : E->Previous();
    return E;
}

// What a run after E meets last of it: an inline element is entered down to its last
// displayed content, while a box of any other display (an inline-block too) is met as a
// whole, so the text inside the box does not stand for it.
const TElement* LastShown(const TElement* E)
{
    while (E->Count() > 0 && E->Style() && E->Style()->Display() == dsInline) {
        const TElement* last = DisplayedSibling(E->Element(E->Count() - 1), false);
        if (!last)
            break;
        E = last;
    }
    return E;
}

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

TTextElement::~TTextElement()
{
    EndSegmentLoan();
}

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
    // New text is a change of the tree for what layout keeps (a table keeps the widths
    // of its cells' text).
    if (THtDocument* doc = Document())
        doc->TreeOrStylesChanged();
    TextPrepared = false;
    SavedWidth = 0;
    ClearLargestWord();
}

// Line feeds and carriage returns become line feeds where the mode keeps line breaks and
// spaces elsewhere; spaces stay; a tab is white space too: pre keeps it (layout takes it
// to the next tab stop), every other mode makes it a space; other control characters go.
// Where white space collapses, a run of it becomes what its first character becomes.
// Content without spaces, tabs and carriage returns is taken as it is, and so is all
// content under pre-wrap.
namespace {

// Whether preparing would give the content back unchanged: content without spaces, tabs
// and carriage returns is taken as it is, and so is content whose every blank is one the
// mode keeps (spaces; line feeds where breaks are kept; tabs in pre), none following
// another where blanks collapse. One pass over the content.
bool PreparedAsIs(const QString& Content, bool KeepBreaks, bool Collapse, bool KeepTabs)
{
    bool afterBlank = false;
    const QChar* p = Content.constData();
    const QChar* const end = p + Content.size();
    // Whether the characters up to Stop keep the content as it is.
    const auto keeps = [&](const QChar* Stop) {
        for (; p != Stop; ++p) {
            const QChar ch = *p;
            if (!IsBlankChar(ch)) {
                afterBlank = false;
                continue;
            }
            if ((Collapse && afterBlank) || (ch == u'\n' ? !KeepBreaks : ch == u'\t' ? !KeepTabs : ch != u' '))
                return false;
            afterBlank = true;
        }
        return true;
    };
#if defined(__SSE2__)
    // Eight characters at a time while every blank among them is a space and, where blanks
    // collapse, none follows another; a block with another blank, or with two in a row,
    // is read one by one. A character is a pair of bits in the masks.
    const __m128i space = _mm_set1_epi16(0x20);
    bool kept = true;
    while (kept && end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto blanks = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, space), _mm_setzero_si128())));
        if (blanks != unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, space))) ||
            (Collapse && (blanks & ((blanks << 2) | (afterBlank ? 3u : 0u))) != 0)) {
            kept = keeps(p + 8);
            continue;
        }
        afterBlank = (blanks >> 14) & 1u;
        p += 8;
    }
    if (kept && keeps(end))
        return true;
#else
    if (keeps(end))
        return true;
#endif
    // Kept as it is all the same when no space, tab or carriage return comes in it.
    return std::none_of(Content.constData(), end, [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; });
}

} // namespace

void TTextElement::PrepareText()
{
    const TElementStyle* S = XStyle();
    const TWhiteSpace ws = S ? S->WhiteSpace : wsNormal;
    // A changed white-space mode prepares again: the text depends on it.
    if (!TextPrepared || TWhiteSpace(fPreparedMode) != ws)
        PrepareTextFor(ws);
}

void TTextElement::PrepareTextFor(TWhiteSpace ws)
{
    const QString& c = Content();
    if (c.isEmpty() || ws == wsPreWrap) {
        SetText(c);
        TextPrepared = false;
        return;
    }
    fPreparedMode = uint8_t(ws);
    TextPrepared = true;
    const bool keepBreaks = ws == wsPre || ws == wsPreLine || ws == wsInherit;
    const bool collapse = ws == wsNormal || ws == wsNowrap || ws == wsPreLine;
    if (PreparedAsIs(c, keepBreaks, collapse, ws == wsPre)) {
        SetText(c); // shares the content's characters: no copy for most runs
        return;
    }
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
        else if (ch == u'\t' && ws == wsPre)
            out.append(u'\t');
        else if (ch == u' ' || ch == u'\t')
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
    DropSegments();
    SavedWidth = 0;
    ClearLargestWord();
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
    SetStyleCalculated(true);
    return false;
}

bool TTextElement::ShownItself() const
{
    return TElement::ShownItself() && !(Empty && NearBlock);
}

// --- Neighbours ---

void TTextElement::FindNeighbours(bool& AtBlockStart, bool& AtBlockEnd)
{
    // The answer depends on the tree and the styles only: a relayout at another width
    // takes the one kept since neither changed.
    const THtDocument* doc = Document();
    const uint32_t stamp = doc ? doc->LayoutKeepStamp() : 0;
    TElement* const owner = Parent();
    const int32_t siblings = owner ? owner->Count() : -1;
    if (stamp != 0 && stamp == fKeptStamp && fNeighboursKept && siblings == fNeighboursCount) {
        AtBlockStart = fAtBlockStart;
        AtBlockEnd = fAtBlockEnd;
        return;
    }
    AtBlockStart = AtBlockEnd = false;
    FindNeighboursInTree(owner, AtBlockStart, AtBlockEnd);
    KeepUnder(stamp);
    fNeighboursKept = true;
    fNeighboursCount = siblings;
    fAtBlockStart = AtBlockStart;
    fAtBlockEnd = AtBlockEnd;
}

// The element before the run decides first: a box that is not inline (or nothing) puts
// the run at a block start. Otherwise the element after it decides: a box that is not
// inline puts it at a block end, and so does the end of the container's content.
// Elements that are not displayed (comments among them) are passed over both ways.
void TTextElement::FindNeighboursInTree(TElement* Owner, bool& AtBlockStart, bool& AtBlockEnd)
{
    const int32_t index = Owner ? IndexInParent() : -1;
    TElement* parent = index >= 0 ? Owner : nullptr;
    const TElement* previous = Owner;
    for (int32_t i = index - 1; parent && i >= 0; --i)
        if (Displayed(parent->Element(i))) {
            previous = LastShown(parent->Element(i));
            break;
        }
    NearBlock = !previous || !previous->Style() || !ContinuesInline(*this, previous);
    if (NearBlock) {
        AtBlockStart = true;
        return;
    }
    const TElement* next = nullptr;
    for (int32_t i = index + 1; parent && !next && i < parent->Count(); ++i)
        if (Displayed(parent->Element(i)))
            next = parent->Element(i);
    for (const TElement* e = parent; !next && e && e != Container; e = e->Parent())
        next = DisplayedSibling(e->Next(), true);
    if (!next) {
        NearBlock = true;
        AtBlockEnd = true;
    } else if (!next->Style()) {
        AtBlockEnd = true;
    } else {
        NearBlock = !ContinuesInline(*this, next);
        AtBlockEnd = NearBlock;
    }
}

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
