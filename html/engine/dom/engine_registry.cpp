/*
 * Maps tags to node classes in one process-wide table. RegisterElementClasses fills it once;
 * lookups and extension registrations go through ElementClasses, which triggers that filling
 * first. The engine's own entries are therefore in place before an extension's, and an extension's
 * mapping for the same tag wins.
 */
#include "html/engine/dom/engine_registry.h"

#include "html/engine/dom/comment_element.h"
#include "html/engine/dom/element.h"
#include "html/engine/events/label_element.h"
#include "html/engine/frames/frame_element.h"
#include "html/engine/frames/frame_set_element.h"
#include "html/engine/forms/control_element.h"
#include "html/engine/forms/fieldset_element.h"
#include "html/engine/forms/image_element.h"
#include "html/engine/forms/input_element.h"
#include "html/engine/forms/select_element.h"
#include "html/engine/tables/table_cell.h"
#include "html/engine/tables/table_element.h"
#include "html/engine/tables/table_row.h"
#include "html/engine/text/text_element.h"

#include <memory>

namespace {

// A null pointer means the table is not built yet. As a local static it is ready even when called
// while other globals are still being initialised.
std::unique_ptr<TElementClasses>& Registry()
{
    static std::unique_ptr<TElementClasses> registry;
    return registry;
}

} // namespace

void RegisterElementClasses()
{
    std::unique_ptr<TElementClasses>& registry = Registry();
    // Building again would throw away the mappings that extensions have added.
    if (registry)
        return;
    registry = std::make_unique<TElementClasses>();
    registry->DefaultClass = TElement::NodeClass();
    registry->Register(QStringLiteral("*"), TElement::NodeClass());
    registry->Register(QStringLiteral("table"), TTableElement::NodeClass());
    registry->Register(QStringLiteral("tr"), TTableRow::NodeClass());
    // Both cell tags map to one class, so the class alone does not tell them apart.
    registry->Register(QStringLiteral("td"), TTableCell::NodeClass());
    registry->Register(QStringLiteral("th"), TTableCell::NodeClass());
    registry->Register(QStringLiteral("!"), THtCommentElement::NodeClass());
    registry->Register(QStringLiteral("label"), THtLabelElement::NodeClass());
    registry->Register(QStringLiteral("frameset"), TFrameSetElement::NodeClass());
    registry->Register(QStringLiteral("frame"), TFrameElement::NodeClass());
    registry->Register(QStringLiteral("img"), TImageElement::NodeClass());
    registry->Register(QStringLiteral("control"), TControlElement::NodeClass());
    registry->Register(QStringLiteral("input"), TInputElement::NodeClass());
    registry->Register(QStringLiteral("select"), TSelectElement::NodeClass());
    registry->Register(QStringLiteral("fieldset"), TFieldSetElement::NodeClass());
    registry->Register(QString(), TTextElement::NodeClass()); // text nodes
}

TElementClasses& ElementClasses()
{
    RegisterElementClasses();
    return *Registry();
}

// Goes through ElementClasses rather than Registry, whose pointer is null until the table is
// built.
void RegisterElementClass(const QString& Tag, THtmlNodeClass ElementClass)
{
    ElementClasses().Register(Tag, ElementClass);
}

THtmlNodeClass ElementClassByTag(const QString& Tag)
{
    return ElementClasses().GetElementClass(Tag);
}

// When an earlier lookup has already built the table, this changes nothing.
void InitializeEngine()
{
    RegisterElementClasses();
}
