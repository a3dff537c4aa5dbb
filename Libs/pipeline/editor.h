#pragma once

#include "Libs/pipeline/vorn_class.h"

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace framework {

class TVornCore;
class TVornDictionary;
class TVornNode;
class TVornProcessor;

// The editor of one processor: its node in the host's configuration tree and the panel
// that edits it.
class TVornEditor : public TVornClass
{
public:
    enum TVornAccessRight { acView = 1, acAdd = 2, acEdit = 4, acDelete = 8 };
    // A set of TVornAccessRight bits.
    using TVornAccessRights = uint32_t;

    explicit TVornEditor(TVornCore* AOwner);
    ~TVornEditor() override;

    static const CVornClass* StaticClass();
    const CVornClass* ClassType() const override { return StaticClass(); }

    virtual void AfterDictionaryChanged(TVornDictionary* Dictionary, const QString& id, TChangeAction Action) {}

    std::function<void()> FOnChange;
    TVornProcessor* Processor = nullptr;
    TVornCore* Core = nullptr;
    // Makes the editing form or frame.
    std::function<QWidget*()> FormClass;
    QWidget* Form = nullptr;
    QWidget* Panel = nullptr;
    TVornNode* SelfNode = nullptr;
    TVornAccessRights Access = 0;
    QString Description;
    QString HelpTopic;
    bool ReadOnly = false;
};

// The editor of a core.
class TVornCoreEditor : public TVornEditor
{
public:
    explicit TVornCoreEditor(TVornCore* AOwner) : TVornEditor(AOwner) {}

    static const CVornClass* StaticClass();
    const CVornClass* ClassType() const override { return StaticClass(); }
};

// A node of the host's configuration tree, made by the core for an editor.
class TVornNode
{
public:
    virtual ~TVornNode() = default;

    QString ID;
    void* Data = nullptr;
    TVornEditor* Editor = nullptr;
    // The host tree's node.
    void* Node = nullptr;
};

} // namespace framework
