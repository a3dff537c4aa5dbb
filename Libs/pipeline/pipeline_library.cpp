/*
 * Adds the pipeline's class descriptors to the shared registries at start and removes the same
 * ones at the end, so a class added to one function needs its counterpart in the other; the end
 * also drops the user's profile.
 */
#include "Libs/pipeline/pipeline_library.h"

#include "Libs/pipeline/core.h"
#include "Libs/pipeline/editor.h"
#include "Libs/pipeline/processor_list.h"
#include "Libs/pipeline/selector.h"
#include "Libs/services/xml/xml_node.h"

namespace framework {

void InitializePipelineLibrary()
{
    ProcessorClasses().Add(TVornCore::StaticClass());
    ProcessorClasses().Add(TVornProcessorList::StaticClass());
    ProcessorClasses().Add(TVornSelector::StaticClass());
    EditorClasses().Add(TVornCoreEditor::StaticClass());
}

void FinalizePipelineLibrary()
{
    ProcessorClasses().Remove(TVornCore::StaticClass());
    ProcessorClasses().Remove(TVornProcessorList::StaticClass());
    ProcessorClasses().Remove(TVornSelector::StaticClass());
    EditorClasses().Remove(TVornCoreEditor::StaticClass());
    VornUser().Profile.reset();
}

} // namespace framework
