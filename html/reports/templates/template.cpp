/*
 * Turns text with "{{" tags into a list of items and renders them into one buffer, reading from
 * nodes bound as variables. Parse fills the list; Render starts the context at the variable "."
 * and lets the items write in turn, and they call back into GetValue and FindNode to resolve
 * names. Context, Stack and SQLState change while rendering, so one object serves one rendering at
 * a time.
 */
#include "html/reports/templates/template.h"

#include "html/markup/strings/fast_string.h"
#include "html/markup/xml/xml_node.h"
#include "html/reports/templates/template_error.h"
#include "html/reports/templates/template_tokenizer.h"
#include "platform/runtime/conversions.h"

#include <algorithm>

namespace {

// The output's first block holds twice the template, so that most renderings fit in
// one block; for very large templates it stops at 4M characters and further blocks
// follow as the output grows.
int32_t OutputBlockSize(int32_t templateSize)
{
    // A template of 1,000 characters gets the minimum of 4,096, one of 10,000 gets 20,000, and
    // from 2,097,152 up the block stays at 4,194,304. The doubling is done in 64 bits because it
    // could overflow 32.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(templateSize) * 2, 4096, int64_t(1) << 22));
}

// The folder the template rendering on this thread includes from; a template without a
// folder of its own, rendered inside another one (a report's row template), keeps the
// folder of the one around it.
thread_local QString RenderingFolder;

// Sets the thread's folder for one rendering and puts the previous one back in the destructor, so
// that a nested rendering, even one that throws, leaves the outer folder in force.
class TRenderingFolderScope
{
public:
    explicit TRenderingFolderScope(const QString& Folder) : fSaved(RenderingFolder)
    {
        if (!Folder.isEmpty())
            RenderingFolder = Folder;
    }
    ~TRenderingFolderScope() { RenderingFolder = fSaved; }
    TRenderingFolderScope(const TRenderingFolderScope&) = delete;
    TRenderingFolderScope& operator=(const TRenderingFolderScope&) = delete;

private:
    QString fSaved;
};

} // namespace

QString THtTemplate::RenderingFolder()
{
    // The leading "::" reaches the thread's variable; a bare name would mean this function.
    return ::RenderingFolder;
}

THtTemplate::THtTemplate(const QString& ATemplate)
    : Stack(std::make_unique<THtContextStack>()), Context(std::make_unique<THtContext>())
{
    Vars.SetSorted(true);
    if (!ATemplate.isEmpty())
        Parse(ATemplate);
}

THtTemplate::~THtTemplate() = default;

void THtTemplate::Parse(const QString& ATemplate)
{
    // What was parsed before is dropped first, so after a failed parse the template renders
    // nothing rather than its former text.
    Items.clear();
    FTemplate.clear();
    NoTemplate = !ATemplate.contains(QLatin1String("{{"));
    if (NoTemplate) {
        FTemplate = ATemplate;
        TemplateSize = 0;
        return;
    }
    // Items are collected aside, so that a text that fails to parse leaves no half of
    // itself behind to be rendered.
    std::vector<std::unique_ptr<THtTemplateItem>> items;
    THtTemplateTokenizer TP(ATemplate);
    while (TP.NextToken()) {
        auto item = std::make_unique<THtTemplateItem>();
        item->Parse(TP);
        items.push_back(std::move(item));
    }
    Items = std::move(items);
    TemplateSize = static_cast<int32_t>(std::min<qsizetype>(ATemplate.size(), INT32_MAX));
}

void THtTemplate::SetVariable(const QString& Name, THtXMLNode* V)
{
    Vars.PutObjectOf(Name, V);
}

THtXMLNode* THtTemplate::GetVariable(QStringView Name) const
{
    int32_t index;
    return Vars.Find(Name, index) ? Vars.Objects(index) : nullptr;
}

void THtTemplate::Render(QString& Result)
{
    if (NoTemplate) {
        Result = FTemplate;
        return;
    }
    Context->Context = GetVariable(u".");
    // Each rendering starts from a fresh state, since the previous one stopped wherever its own
    // text ended.
    SQLState = TSQLTextState();
    const TRenderingFolderScope folder(Folder);
    TFastString FS(OutputBlockSize(TemplateSize));
    for (const std::unique_ptr<THtTemplateItem>& item : Items)
        item->Render(*this, FS);
    // Result is written only at the end, so a rendering that throws leaves the caller's string as
    // it was.
    FS.ToString(Result);
}

// Resolves a name to text. A name without dots is tried as a variable first and then as an
// attribute of the current node. In a dotted path the last part is the attribute: "a.b.c" goes to
// the child "a" (or the variable "a"), then to its child "b", and reads "c".
QString THtTemplate::GetValue(const QString& Name) const
{
    // IndexVar counts from 0, so the first child prints 1.
    if (Name == u"-index")
        return IntToStr(int64_t(Context->IndexVar) + 1);
    if (Name == u".")
        return Context->Context ? Context->Context->Code() : QString();
    const bool dotted = Name.contains(u'.');
    if (!dotted) {
        int32_t index;
        if (Vars.Find(Name, index)) {
            const THtXMLNode* var = Vars.Objects(index);
            return var ? var->Code() : QString();
        }
    }

    const THtXMLNode* node = Context->Context;
    QStringView rest(Name);
    bool first = true;
    for (qsizetype dot = rest.indexOf(u'.'); dot >= 0; dot = rest.indexOf(u'.'), first = false) {
        // "..name" reads an attribute of the node saved by the enclosing section. Only the two
        // dots are consumed here, so "..a.name" goes on to the child "a" of that node, without the
        // fallback to a variable, which holds for the first step alone.
        if (rest.startsWith(u"..")) {
            if (Stack->Count() == 0)
                throw EHtTemplate(QStringLiteral("\"%1\" names an enclosing section, but no section is open")
                                      .arg(Name));
            node = Stack->Last().Context;
            rest = rest.sliced(2);
        } else {
            const QStringView part = rest.first(dot);
            const THtXMLNode* child = node ? node->NodebyName(part) : nullptr;
            if (!child && first)
                child = GetVariable(part);
            node = child;
            rest = rest.sliced(dot + 1);
        }
        if (!node)
            return QString();
    }
    return node ? node->GetAttr(rest) : QString();
}

// Here a child of the current node wins over a variable of the same name, the reverse of how
// GetValue treats a name without dots. Every part of the path names a node, the last one included.
THtXMLNode* THtTemplate::FindNode(const QString& Name) const
{
    QStringView rest(Name);
    const qsizetype dot = rest.indexOf(u'.');
    const QStringView head = dot < 0 ? rest : rest.first(dot);
    THtXMLNode* node = Context->Context ? Context->Context->NodebyName(head) : nullptr;
    if (!node)
        node = GetVariable(head);
    if (dot < 0)
        return node;
    rest = rest.sliced(dot + 1);
    while (node) {
        const qsizetype next = rest.indexOf(u'.');
        node = node->NodebyName(next < 0 ? rest : rest.first(next));
        if (next < 0)
            break;
        rest = rest.sliced(next + 1);
    }
    return node;
}

std::unique_ptr<THtXMLNode> THtTemplate::AsHtXML(const QString& Tag) const
{
    return ObjectToXMLNode(*this, Tag);
}

const THtPropertyTable<THtTemplate>& THtTemplate::PropertyTable()
{
    static const THtPropertyTable<THtTemplate> table{
        HtField("NoTemplate", &THtTemplate::NoTemplate),
        HtField("TemplateSize", &THtTemplate::TemplateSize),
    };
    return table;
}
