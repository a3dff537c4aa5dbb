/*
 * Keeps one process-wide table from tag to node class, made at the first registration.
 * Registering, reading and freeing all reach it through the same static pointer, so a registration
 * after a free starts a new table with only the text class in it.
 */
#include "html/reports/document/report_element_classes.h"

#include <memory>

namespace {

std::unique_ptr<TElementClasses>& Registry()
{
    static std::unique_ptr<TElementClasses> registry;
    return registry;
}

} // namespace

TElementClasses* ReportElementClasses()
{
    return Registry().get();
}

void RegisterReportElementClass(const QString& Tag, THtmlNodeClass AClass)
{
    std::unique_ptr<TElementClasses>& registry = Registry();
    if (!registry) {
        registry = std::make_unique<TElementClasses>();
        registry->Register(QString(), THTMLNode::NodeClass());
    }
    // Register forgets the cached lookup and keeps "*" as the any-tag class.
    registry->Register(Tag, AClass);
}

void FreeReportElementClasses()
{
    Registry().reset();
}
