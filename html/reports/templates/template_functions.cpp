/*
 * Holds the functions that sections can call, sorted by name in a list made at the first
 * registration. Nothing here takes a lock, so registrations must be over before other threads
 * parse templates.
 */
#include "html/reports/templates/template_functions.h"

namespace {

std::unique_ptr<THtTemplateFunctionList>& Registry()
{
    static std::unique_ptr<THtTemplateFunctionList> list;
    return list;
}

} // namespace

std::unique_ptr<THtXMLNode> THtTemplateFunctionContainer::AsHtXML(const QString& Tag) const
{
    return ObjectToXMLNode(*this, Tag);
}

// The container's only field is the function itself, which has no text form.
const THtPropertyTable<THtTemplateFunctionContainer>& THtTemplateFunctionContainer::PropertyTable()
{
    static const THtPropertyTable<THtTemplateFunctionContainer> table{};
    return table;
}

THtTemplateFunctionList* TemplateFunctions()
{
    return Registry().get();
}

void RegisterTemplateFunction(const QString& Name, THtTemplateFunction AFunction)
{
    std::unique_ptr<THtTemplateFunctionList>& list = Registry();
    if (!list) {
        list = std::make_unique<THtTemplateFunctionList>();
        list->SetSorted(true);
    }
    const QString name = Name.toLower();
    int32_t index;
    // A known name keeps its container and only the pointer inside changes. Sections parsed
    // earlier copied the old pointer and go on calling the old function.
    if (list->Find(name, index))
        list->Objects(index)->F = AFunction;
    else
        list->AddObject(name, std::make_unique<THtTemplateFunctionContainer>(AFunction));
}
