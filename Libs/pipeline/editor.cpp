#include "Libs/pipeline/editor.h"

namespace framework {

TVornEditor::TVornEditor(TVornCore* AOwner) : TVornClass(AOwner) {}

TVornEditor::~TVornEditor() = default;

const CVornClass* TVornEditor::StaticClass()
{
    static const CVornClass c(QStringLiteral("TVornEditor"), TVornClass::StaticClass(), VornFactory<TVornEditor>());
    return &c;
}

const CVornClass* TVornCoreEditor::StaticClass()
{
    static const CVornClass c(QStringLiteral("TVornCoreEditor"), TVornEditor::StaticClass(),
                              VornFactory<TVornCoreEditor>());
    return &c;
}

} // namespace framework
