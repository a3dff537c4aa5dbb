#include "Libs/pipeline/pipeline_library.h"

#include "Libs/pipeline/core.h"
#include "Libs/pipeline/editor.h"
#include "Libs/services/xml/xml_node.h"

namespace framework {

void InitializePipelineLibrary()
{
    ProcessorClasses().Add(TVornCore::StaticClass());
    EditorClasses().Add(TVornCoreEditor::StaticClass());
}

void FinalizePipelineLibrary()
{
    ProcessorClasses().Remove(TVornCore::StaticClass());
    EditorClasses().Remove(TVornCoreEditor::StaticClass());
    VornUser().Profile.reset();
}

} // namespace framework
