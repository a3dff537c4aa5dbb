#pragma once

#include "Libs/frames/frame/component_loader.h"
#include "Libs/frames/loaders/loader_menus.h"

namespace framework {

class TNodescope;

// The loader of the XML inspector: its schema is the xsd:element in the description's
// SCHEMA child (made as an element named "x" when there is none). A change of a value
// hands the inspected record to the detail frames and marks the frame as holding new
// records. The popup copies the rows; with Shift held it also offers the design
// commands and the designer.
class TNodescopeLoader : public TComponentLoader
{
public:
    using TComponentLoader::TComponentLoader;
    ~TNodescopeLoader() override;

    // Asks the application server's designer for the schema; on a change the inspector
    // shows the schema again and the component is saved.
    void DesignerClick(QObject* Sender) override;
    // Keeps the inspector and gives it a new popup menu.
    void PrepareComponent(TComponent* C, TXFrame* Frame) override;
    // Finds (or makes) the schema element and shows it in the inspector.
    void LoadComponent(TXMLNode* AData) override;
    // The inspector's schema replaces the schema element; the frame is saved.
    void SaveComponent() override;

    // Rebuilds the popup: "Копировать таблицу в буфер", and with Shift the design
    // commands and "Дизайнер".
    void BuildPopup(bool Shift);
    // The rows as "name<TAB>value" lines joined by CR LF, to the clipboard.
    void CopyTable();
    // A value was changed in the inspector.
    void InspectorChange();

    TComponentRef<TNodescope> XI;
    TXMLNode* SchemaNode = nullptr;

private:
    void ShowSchema();

    TLoaderLife fLife = NewLoaderLife();
};

} // namespace framework
