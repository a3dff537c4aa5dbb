// How an element parses itself: the nesting repairs of HTML's implicit end tags, the
// renamed nested body, and the attributes (style and script bodies, linked style sheets,
// presentational attributes).
#include "html/engine/dom/element.h"

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/document/document.h"
#include "html/engine/dom/script_adapter.h"
#include "html/markup/nodes/html_parser.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/text_compare.h"

#include <QUrl>
#include <QVarLengthArray>

#include <algorithm>
#include <span>
#include <limits>
#include <utility>

namespace {

using TTags = std::span<const QStringView>;

// The comparison is case-sensitive and the tables hold lower-case names, so a tag has to arrive in
// lower case to match.
bool TagIn(const QString& tag, TTags tags)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Block tags whose start ends an open paragraph.
constexpr QStringView ParagraphClosers[] = {
    u"address", u"article", u"aside",   u"blockquote", u"center", u"details", u"dialog",
    u"dir",     u"div",     u"dl",      u"fieldset",   u"figcaption", u"figure", u"footer",
    u"form",    u"header",  u"hgroup",  u"hr",         u"listing", u"main",   u"menu",
    u"nav",     u"ol",      u"p",       u"pre",        u"section", u"summary", u"table",
    u"ul",      u"xmp",     u"h1",      u"h2",         u"h3",      u"h4",     u"h5",
    u"h6"};

// mvTo makes the ancestor found the new parent; mvBeside makes that ancestor's own parent the new
// one, so the element becomes a sibling of the ancestor.
enum TMove { mvTo, mvBeside };

// One nesting repair: the element goes to (or beside) its nearest ancestor tagged one of
// Targets, unless an ancestor tagged one of Bounds comes first: a repair never reaches out
// of an enclosing table, cell or list of its own.
struct TRepair
{
    TTags Targets;
    // Tested before Targets at each step up. When empty, the search can climb to the root.
    TTags Bounds;
    TMove Move;
};

constexpr QStringView Table[] = {u"table"};
constexpr QStringView RowParents[] = {u"thead", u"tbody", u"tfoot", u"table"};
constexpr QStringView Row[] = {u"tr"};
constexpr QStringView Lists[] = {u"ul", u"ol", u"menu", u"dir"};
constexpr QStringView DefinitionList[] = {u"dl"};
constexpr QStringView Definitions[] = {u"dd", u"dt"};
constexpr QStringView Paragraph[] = {u"p"};
constexpr QStringView TableParts[] = {u"td", u"th", u"table"};

constexpr TRepair TableSectionRepair{Table, {}, mvTo};
constexpr TRepair RowRepair{RowParents, {}, mvTo};
// With Table as the bound, a cell placed straight in a nested table stays there instead of jumping
// to the row of the outer table.
constexpr TRepair CellRepair{Row, Table, mvTo};
constexpr TRepair ListItemRepair{Lists, {}, mvTo};
constexpr TRepair TermRepair{DefinitionList, {}, mvTo};
// A dd read inside an open dt becomes its sibling, while a dd inside a nested dl stops at that dl
// and leaves the outer definition alone.
constexpr TRepair DefinitionRepair{Definitions, DefinitionList, mvBeside};
// A div inside p > b goes to the parent of the p and so leaves the b too. A div in a table cell
// stays in the cell, even when the table stands inside a p.
constexpr TRepair BlockRepair{Paragraph, TableParts, mvBeside};

// The element's new parent under the repair; null when it stays where it is.
TElement* RepairTarget(const TElement& E, const TRepair& R)
{
    for (TElement* e = E.Parent(); e; e = e->Parent()) {
        if (TagIn(e->Tag(), R.Bounds))
            return nullptr;
        if (TagIn(e->Tag(), R.Targets)) {
            TElement* target = R.Move == mvTo ? e : e->Parent();
            // Null also covers an element already under the right parent, and a matched ancestor
            // that has no parent to move beside.
            return target != E.Parent() ? target : nullptr;
        }
    }
    return nullptr;
}

} // namespace

QString ResolveRelativeUrl(const QString& Base, const QString& Url)
{
    const QUrl url(Url);
    // The empty case needs its own test because an empty reference would resolve to Base itself.
    // The test for "/" also keeps addresses that start with "//".
    if (Url.isEmpty() || !url.isRelative() || Url.startsWith(u'/'))
        return Url;
    return QUrl(Base).resolved(url).toString();
}

void TElement::RepairNesting(const QString& Tag)
{
    const TRepair* repair = nullptr;
    if (Tag == u"thead" || Tag == u"tbody")
        repair = &TableSectionRepair;
    else if (Tag == u"tr")
        repair = &RowRepair;
    else if (Tag == u"td" || Tag == u"th")
        repair = &CellRepair;
    else if (Tag == u"li")
        repair = &ListItemRepair;
    else if (Tag == u"dt")
        repair = &TermRepair;
    else if (Tag == u"dd")
        repair = &DefinitionRepair;
    else if (TagIn(Tag, ParagraphClosers))
        repair = &BlockRepair;
    if (!repair)
        return;
    // The move comes before the attributes and children are read, so what is parsed next lands
    // under the element at its new place.
    if (TElement* target = RepairTarget(*this, *repair))
        MoveUnder(target);
}

void TElement::RenameNestedBody(THtmlParser& HP)
{
    // Both the parser and the element get the new name; ParseAttributes later recognises the
    // nested body by it.
    HP.Tag = QStringLiteral("xbody");
    SetTag(HP.Tag);
    TElement* parent = Parent();
    // A body met while the head is still open would end up inside it: html > head > body becomes
    // an xbody that is the last child of html.
    if (parent && parent->Tag() == u"head" && parent->Parent()) {
        // To the nearest ancestor tagged as the head's parent is.
        const QString target = parent->Parent()->Tag();
        for (TElement* e = parent->Parent(); e; e = e->Parent())
            if (e->Tag() == target) {
                MoveUnder(e);
                break;
            }
    }
}

void TElement::InternalParse(THtmlParser& HP, QString& CloseTag)
{
    const THtDocument* doc = Document();
    // The document itself skips the repairs. In a tree without a document doc is null, so they
    // still run.
    if (this != doc) {
        RepairNesting(HP.Tag);
        if (HP.Tag == u"a" && fStyle)
            fStyle->CurrentPC.set(pcLink);
        if (HP.Tag == u"body")
            RenameNestedBody(HP);
    }
    THTMLNode::InternalParse(HP, CloseTag);
}

void TElement::ParseAttributes(THtmlParser& HP)
{
    THtDocument* doc = Document();
    // The Container test keeps an element that is its own container from forwarding: a document
    // tagged xbody would otherwise call itself without end.
    if (Tag() == u"xbody" && Container != this) {
        // A nested body's attributes are the document's.
        if (doc)
            doc->ParseAttributes(HP);
        return;
    }
    // Read before the base class handles the parser's list, so the answer does not depend on what
    // is left in it.
    const bool hasAttributes = HP.Attributes.Count() > 0;
    THTMLNode::ParseAttributes(HP);
    if (doc) {
        if (Tag() == u"style") {
            doc->Styles->Parse(Content());
        } else if (Tag() == u"script") {
            if (THtScriptAdapter* adapter = doc->ScriptAdapter())
                adapter->AddScript(Content(), GetAttr(u"type"));
        } else if (Tag() == u"link" && hasAttributes) {
            LoadLinkedStyleSheet();
        }
    }
    // Stands after the style and script cases because those bodies count even when the tag has no
    // attributes.
    if (!hasAttributes)
        return;
    // A copy: an attribute may change the list it comes from. Most elements have few.
    QVarLengthArray<std::pair<QString, QString>, 4> attributes;
    // The id case of ParseAttribute, for one, calls SetAttr on this element while the loop below
    // runs.
    for (int32_t i = 0; i < fAttributes.Count(); ++i)
        attributes.emplace_back(fAttributes.Names(i), fAttributes.GetValue(i));
    for (const auto& [name, value] : attributes)
        ParseAttribute(name, value);
}

void TElement::LoadLinkedStyleSheet()
{
    // ParseAttributes calls this only when there is a document, so doc is used without a null
    // test.
    THtDocument* doc = Document();
    const QString type = GetAttr(u"type");
    const QString rel = GetAttr(u"rel");
    const QString href = GetAttr(u"href");
    // Either a matching type or a matching rel is enough, but a rel that begins with "alternate"
    // rules the sheet out even when its type is text/css.
    if (!(SameText(type, u"text/css") || SameText(rel, u"stylesheet")) || href.isEmpty() ||
        rel.startsWith(u"alternate", Qt::CaseInsensitive))
        return;
    const QString text = doc->GetURL(href, this);
    if (!text.isEmpty())
        ParseSheetAt(*doc->Styles, href, text);
}

// A direct write to fStyle takes effect at once and is skipped for an element without a style;
// AddCSS puts the declaration into the element's own sheet, which CalcStyle reads when it computes
// the style.
void TElement::ParseAttribute(const QString& Name, const QString& Value)
{
    if (Name == QLatin1StringView("align")) {
        if (fStyle)
            fStyle->HAlign = HAlignFromText(Value);
        AddCSS(QStringLiteral("text-align:") + Value + u';');
    } else if (Name == QLatin1StringView("color")) {
        AddCSS(QStringLiteral("color:") + Value + u';');
    } else if (Name == QLatin1StringView("family") || Name == QLatin1StringView("face")) {
        // Only the first name of a list is kept: "Arial, Helvetica" gives "Arial".
        const QString font = SameText(Value, u"monospace") ? QStringLiteral("Courier New")
                                                            : Value.section(u',', 0, 0);
        if (fStyle)
            fStyle->FontName = font;
        AddCSS(QStringLiteral("font-family: \"") + font + QStringLiteral("\";"));
    } else if (Name == QLatin1StringView("height")) {
        if (fStyle)
            fStyle->Height.Parse(Value);
        AddCSS(QStringLiteral("height: ") + Value + u';');
    } else if (Name == QLatin1StringView("href")) {
        SetContent(Value);
    } else if (Name == QLatin1StringView("id")) {
        SetAttr(QStringLiteral("id"), Value);
    } else if (Name == QLatin1StringView("nowrap")) {
        AddCSS(QStringLiteral("white-space:nowrap"));
    } else if (Name == QLatin1StringView("size")) {
        // Other tags ignore size. On a font element, size="3" becomes "font-size: 14px;".
        if (Tag() == u"font")
            AddCSS(QStringLiteral("font-size: ") + IntToStr(HtmlFontSizeToPx(Value)) + QStringLiteral("px;"));
    } else if (Name == QLatin1StringView("valign")) {
        TVAlign align;
        // The conversion serves only as a check that the keyword is known; its result in align is
        // not used, and unknown values are dropped.
        if (KeywordToEnum("va", Value, VAlignInfo, align))
            AddCSS(QStringLiteral("vertical-align:") + Value.toLower() + u';');
    } else if (Name == QLatin1StringView("width")) {
        if (fStyle)
            fStyle->Width.Parse(Value);
    }
}

int32_t HtmlFontSizeToPx(const QString& text)
{
    static const int32_t sizes[] = {10, 12, 14, 18, 22, 26, 36};
    const bool points = text.endsWith(u't'); // "12pt"
    int32_t n = 0;
    // Two characters are cut for the unit, with the length held at zero, so a lone "t" leaves
    // empty text and gives 10.
    if (!TryStrToInt(points ? text.left(std::max<qsizetype>(0, text.size() - 2)) : text, n) || n < 0)
        return 10;
    // Sizes in points skip the table: "3pt" gives 3, where "3" gives 14.
    if (!points && n >= 1 && n <= 7)
        return sizes[n - 1];
    return n;
}

int32_t HtmlAttrToInt(QStringView text, int32_t Default)
{
    qsizetype i = 0;
    // Every character up to U+0020 counts as a blank, tabs and line breaks included.
    while (i < text.size() && text[i].unicode() <= u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    const qsizetype digits = i;
    int64_t value = 0;
    // The cap at 2^32 after each digit keeps the product within 64 bits for any number of digits,
    // yet stays outside the 32-bit range, so the final clamp still sees the overflow.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i].unicode() - u'0'), int64_t(1) << 32);
    // No digit was read, so "-" or "+x" gives Default, while "-0" gives 0.
    if (i == digits)
        return Default;
    if (negative)
        value = -value;
    // Clamping after the sign is applied lets "-2147483648" through exactly; "99999999999" gives
    // 2147483647.
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}
