/*
 * Saves and restores the rendering position as sections open and close. Push and Pop transfer
 * ownership through the caller's pointer, so a reference to the context taken before Push goes on
 * naming the saved object, not the copy the section changes.
 */
#include "html/reports/templates/template_context.h"

#include "html/reports/templates/template_error.h"

std::unique_ptr<THtXMLNode> THtContext::AsHtXML(const QString& Tag) const
{
    return ObjectToXMLNode(*this, Tag);
}

const THtPropertyTable<THtContext>& THtContext::PropertyTable()
{
    static const THtPropertyTable<THtContext> table{
        HtField("IndexVar", &THtContext::IndexVar),
        HtField("IndexCount", &THtContext::IndexCount),
    };
    return table;
}

void THtContextStack::Push(std::unique_ptr<THtContext>& CT)
{
    // The copy must be made before the move, which leaves CT empty.
    auto copy = std::make_unique<THtContext>(*CT);
    fItems.push_back(std::move(CT));
    CT = std::move(copy);
}

void THtContextStack::Pop(std::unique_ptr<THtContext>& CT)
{
    if (fItems.empty())
        throw EHtTemplate(QStringLiteral("Pop from empty stack"));
    CT = std::move(fItems.back());
    fItems.pop_back();
}

THtContext& THtContextStack::Last() const
{
    if (fItems.empty())
        throw EHtTemplate(QStringLiteral("No enclosing section: the context stack is empty"));
    return *fItems.back();
}
