/*
 * Builds the tree of text, variables, comments and sections, and writes it out. Parse classifies
 * the tokenizer's current token; for a section, ParseBody takes the following tokens through Parse
 * again until the matching closer. Render walks the finished tree without changing it, asking the
 * template for values and nodes, while sections that are not function calls render their bodies on
 * a saved and copied context.
 */
#include "html/reports/templates/template_item.h"

#include "html/markup/strings/fast_string.h"
#include "html/markup/xml/xml_node.h"
#include "html/reports/templates/template.h"
#include "html/reports/templates/template_error.h"
#include "html/reports/templates/template_text.h"
#include "html/reports/templates/template_tokenizer.h"

void THtTemplateItem::Clear()
{
    Items.clear();
}

// Null makes the section an ordinary one. The lookup happens at parsing, so a function registered
// later does not reach templates already parsed.
THtTemplateFunction THtTemplateItem::GetFunction(const QString& fname)
{
    const THtTemplateFunctionList* list = TemplateFunctions();
    int32_t index;
    if (!list || !list->Find(fname, index))
        return nullptr;
    return list->Objects(index)->F;
}

// Expects TP to stand on the token to parse. For a section it returns with TP on the closer, so
// the caller's next NextToken yields what follows the section.
void THtTemplateItem::Parse(THtTemplateTokenizer& TP, int32_t Depth)
{
    Escape = false;
    Inverted = false;
    Nested = false;
    func = nullptr;
    // This refers to the tokenizer's own token, which ParseBody moves forward; it must not be read
    // for this item once the body has been parsed.
    const THtTemplateToken& token = TP.Token;
    Name = token.Name;
    if ((token.Kind == ttkVariable || token.Kind == ttkVarHTML) && !token.Closed)
        throw EHtTemplate(QStringLiteral("Template tag at %1 is not closed by \"%2\"")
                              .arg(TP.PositionText(token.StartPos),
                                   token.Kind == ttkVarHTML ? QStringLiteral("}}}") : QStringLiteral("}}")));
    // Closers are taken by the body of their section; one that comes here has none.
    if (token.Kind == ttkVariable && Name.startsWith(u'/'))
        throw EHtTemplate(QStringLiteral("Template closer \"{{%1}}\" at %2 closes no open section")
                              .arg(Name, TP.PositionText(token.StartPos)));

    switch (token.Kind) {
    case ttkText:
    case ttkTemplate:
        Kind = tiText;
        break;
    case ttkVarHTML:
        Kind = tiVariable;
        break;
    case ttkVariable:
        // An empty tag "{{}}" prints nothing and opens no section.
        if (Name.isEmpty()) {
            Kind = tiComment;
            break;
        }
        // Only double-brace tags are escaped: "{{{x}}}" leaves Escape false, and "&" below clears
        // it again.
        Escape = true;
        switch (Name[0].unicode()) {
        case u'!':
            Kind = tiComment;
            break;
        case u'#':
            Kind = tiSection;
            Name = TrimTemplateText(QStringView(Name).sliced(1));
            // Only "#" looks for a function, so an inverted section is never a call. The lookup
            // ignores case, but Name keeps its own.
            func = GetFunction(Name.toLower());
            break;
        case u'&':
            Kind = tiVariable;
            Escape = false;
            Name = TrimTemplateText(QStringView(Name).sliced(1));
            break;
        case u'^':
            Kind = tiSection;
            Inverted = true;
            Name = TrimTemplateText(QStringView(Name).sliced(1));
            break;
        default:
            Kind = tiVariable;
            break;
        }
        break;
    }

    if (Kind == tiSection)
        ParseBody(TP, Depth + 1);
    else if (Kind == tiVariable && Name.startsWith(u'@')) {
        // "{{@x}}" prints the value whose name is the value of "x": if "x" holds "title", the tag
        // prints "title"'s value. The marker is tested after "&" is removed, so "{{&@x}}" works
        // too.
        Nested = true;
        Name.remove(0, 1);
    }
}

void THtTemplateItem::ParseBody(THtTemplateTokenizer& TP, int32_t Depth)
{
    // Parsing and rendering both recurse with each nested section, so this limit bounds their use
    // of the stack.
    if (Depth > MaxSectionDepth)
        throw EHtTemplate(QStringLiteral("Template sections nested deeper than %1 levels at position %2")
                              .arg(MaxSectionDepth)
                              .arg(TP.Token.StartPos));
    // The body ends at the closer that names this section exactly; a closer of any other
    // name, or the end of the text, leaves the section unbalanced.
    const int32_t start = TP.Token.StartPos;
    // Name is already trimmed and without its "#" or "^", so "{{# items}}" needs "/items". The
    // comparison is case-sensitive, also for function names.
    const QString closer = u'/' + Name;
    while (TP.NextToken()) {
        if (TP.Token.Kind == ttkVariable && TP.Token.Closed && TP.Token.Name.startsWith(u'/')) {
            if (TP.Token.Name == closer)
                return;
            throw EHtTemplate(QStringLiteral("Template section \"%1\" opened at %2 is closed by \"{{%3}}\" at %4")
                                  .arg(Name, TP.PositionText(start), TP.Token.Name,
                                       TP.PositionText(TP.Token.StartPos)));
        }
        auto item = std::make_unique<THtTemplateItem>();
        item->Parse(TP, Depth);
        Items.push_back(std::move(item));
    }
    throw EHtTemplate(QStringLiteral("Template section \"%1\" opened at %2 is not closed")
                          .arg(Name, TP.PositionText(start)));
}

void THtTemplateItem::Render(THtTemplate& T, TFastString& FS) const
{
    switch (Kind) {
    case tiText:
        // In an SQL text the state has to pass over literal text as well, because the next value
        // is written according to it.
        FS.Add(Name);
        if (T.SQLText)
            T.SQLState.Advance(Name);
        break;
    case tiComment:
        break;
    case tiVariable: {
        QString v = T.GetValue(Name);
        if (Nested)
            v = T.GetValue(v);
        // The SQL test comes before Escape, so the unescaped tag forms take this path too.
        if (T.SQLText)
            AddSQLTemplateValue(FS, T.SQLState, v, Name);
        else if (Escape)
            AddEscapedTemplateValue(FS, v);
        else
            FS.Add(v);
        break;
    }
    case tiSection:
        RenderSection(T, FS);
        break;
    }
}

void THtTemplateItem::RenderItems(THtTemplate& T, TFastString& FS) const
{
    for (const std::unique_ptr<THtTemplateItem>& item : Items)
        item->Render(T, FS);
}

// The body sees the same current node and index, yet counts as an open section: ".." inside it
// leads to the node that was current outside, which is the same one.
void THtTemplateItem::RenderBody(THtTemplate& T, TFastString& FS) const
{
    THtContextScope scope(*T.Stack, T.Context);
    RenderItems(T, FS);
}

// The order of the tests decides the meaning: a function comes first, then the names "-first" and
// "-last", then inversion, and only then the value and the node. A child node called "-first" can
// therefore not be iterated.
void THtTemplateItem::RenderSection(THtTemplate& T, TFastString& FS) const
{
    if (func) {
        // In an SQL text the body's values are placed by where the body stands; the
        // function's answer then takes the text on from where the section began.
        const TSQLTextState before = T.SQLState;
        // The body goes to a buffer of its own, since the function needs the whole text before
        // anything is printed. No context is pushed, so ".." inside means what it means outside.
        TFastString body(4096);
        RenderItems(T, body);
        const QString result = func(body.ToString());
        FS.Add(result);
        if (T.SQLText) {
            T.SQLState = before;
            T.SQLState.Advance(result);
        }
        return;
    }

    const THtContext& context = *T.Context;
    if (Name == u"-first") {
        // Comparing with Inverted covers both forms: "{{#-first}}" prints at index 0 and
        // "{{^-first}}" at every other index.
        if ((context.IndexVar == 0) != Inverted)
            RenderBody(T, FS);
        return;
    }
    if (Name == u"-last") {
        // With three children this holds at index 2. Outside an iterating section index and count
        // are both 0, and 0 is not -1, so the plain form prints nothing there.
        if ((context.IndexVar == context.IndexCount - 1) != Inverted)
            RenderBody(T, FS);
        return;
    }

    const QString v = T.GetValue(Name);
    THtXMLNode* node = T.FindNode(Name);
    if (Inverted) {
        // Prints when there is no node and the value is anything but "true", so an empty value and
        // "false" both count as absent. A node suppresses the body even when it has no children.
        if (!node && v != u"true")
            RenderBody(T, FS);
        return;
    }
    // The text "false" closes the section even if a node of that name exists.
    if (v == u"false")
        return;
    if (!node) {
        // Without a node only the exact text "true" opens the section, once and on the current
        // node; other text prints nothing.
        if (v == u"true")
            RenderBody(T, FS);
        return;
    }
    const int32_t count = node->Count();
    // A node without children is rendered once as the current node itself. Index and count stay
    // those of the surrounding iteration.
    if (count == 0) {
        THtContextScope scope(*T.Stack, T.Context);
        T.Context->Context = node;
        RenderItems(T, FS);
        return;
    }
    // Each child gets a new copy of the outer context, so nothing carries over from one pass to
    // the next. Three children give the indexes 0, 1 and 2 with a count of 3. Inside, ".." names
    // the node current outside the section, not the one being iterated.
    for (int32_t i = 0; i < count; ++i) {
        THtContextScope scope(*T.Stack, T.Context);
        T.Context->IndexVar = i;
        T.Context->IndexCount = count;
        T.Context->Context = node->GetNode(i);
        RenderItems(T, FS);
    }
}
