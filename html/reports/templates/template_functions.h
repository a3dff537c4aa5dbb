#pragma once

#include "html/markup/strings/fast_string_list.h"
#include "html/markup/xml/object_to_xml.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <memory>

// A text function: receives the rendered body of its section and answers what the
// section prints.
using THtTemplateFunction = QString (*)(const QString& S);

class THtTemplateFunctionContainer : public TObjectBase
{
public:
    explicit THtTemplateFunctionContainer(THtTemplateFunction AFunction) : F(AFunction) {}

    THtTemplateFunction F;

    std::unique_ptr<THtXMLNode> AsHtXML(const QString& Tag) const;
    static const THtPropertyTable<THtTemplateFunctionContainer>& PropertyTable();
};

using THtTemplateFunctionList = TFastStringListOf<THtTemplateFunctionContainer, true>;

// The process-wide registry, sorted by lower-cased name; nil until the first
// registration. It is filled while the program starts (InitializeReportsLibrary) and
// only read afterwards.
THtTemplateFunctionList* TemplateFunctions();

// Registers AFunction under the lower-cased Name (Unicode case mapping), replacing the
// function of a name registered before.
void RegisterTemplateFunction(const QString& Name, THtTemplateFunction AFunction);
