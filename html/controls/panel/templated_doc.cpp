#include "html/controls/panel/templated_doc.h"

#include "html/markup/nodes/html_parser.h"

namespace {

// How many answers are being parsed into each other right now (on this thread).
thread_local int32_t ExpansionDepth = 0;

} // namespace

THtmlNodeClass TTemplatedComment::NodeClass()
{
    return NodeClassOf<TTemplatedComment>("TTemplatedComment");
}

void TTemplatedComment::ParseAttributes(THtmlParser&)
{
    THtDocument* doc = Document();
    TElement* parent = Parent();
    if (!doc || !parent || !Content().startsWith(u'#') || !doc->OnGetParam || ExpansionDepth >= MaxDepth)
        return;
    const QString answer = doc->OnGetParam(this, Content().mid(1));
    if (answer.isEmpty())
        return;
    // The parent reads the answer's items after its children so far, that is after this
    // comment; its own kind is kept for the rest of its parse.
    const THTMLTokenType kind = parent->TagType;
    THtmlParser HP(answer, false);
    QString closeTag;
    ++ExpansionDepth;
    try {
        parent->InternalParse(HP, closeTag);
    } catch (...) {
        --ExpansionDepth;
        parent->TagType = kind;
        throw;
    }
    --ExpansionDepth;
    parent->TagType = kind;
}

THtmlNodeClass TTemplatedDoc::NodeClass()
{
    return NodeClassOf<TTemplatedDoc>("TTemplatedDoc");
}

THtmlNodeClass TTemplatedDoc::GetElementClass(const QString& Tag)
{
    if (Tag == u"!")
        return TTemplatedComment::NodeClass();
    return THtDocument::GetElementClass(Tag);
}
