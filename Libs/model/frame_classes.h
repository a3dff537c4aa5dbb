#pragma once

#include "platform/forms/control_classes.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>

class TXMLNode;
template <class T>
class THtPropertyTable;

namespace framework {

class TXView;

// A class of host frames (a window class of the host): the name it goes by and what
// makes one for an owner.
struct TFrameClassRef
{
    QString ClassName;
    TControlFactory Make;
};

// A host frame class as the host registers it, with the caption and image its frame
// menus show.
class TBaseClassDesc : public TObjectBase
{
public:
    TFrameClassRef C;
    QString Caption;
    int32_t ImageIndex = 0;

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TBaseClassDesc>& PropertyTable();
};

// The host frame classes by class name (exact); it owns them.
class TBaseClassDescs
{
public:
    // Registers Desc under its class's name, replacing an earlier class of that name.
    TBaseClassDesc* Add(std::unique_ptr<TBaseClassDesc> Desc);
    void Remove(const QString& ClassName);
    // Null when no class has the name.
    TBaseClassDesc* Find(const QString& ClassName) const;
    int32_t Count() const { return int32_t(fItems.size()); }

    // In the order of their names.
    auto begin() const { return fItems.begin(); }
    auto end() const { return fItems.end(); }

private:
    std::map<QString, std::unique_ptr<TBaseClassDesc>> fItems;
};

// The process-wide registry of host frame classes, filled by the host at start-up.
TBaseClassDescs& BaseFrameClasses();

// A kind of screen the application can show: a host frame class, alone (ID 0, no Data)
// or with the settings row the provider stores for it (Data, owned).
class TXFrameClass : public TObjectBase
{
public:
    explicit TXFrameClass(TXView* AView);
    ~TXFrameClass() override;
    TXFrameClass(const TXFrameClass&) = delete;
    TXFrameClass& operator=(const TXFrameClass&) = delete;

    // With Data, takes ID (an integer, else EConvertError), CAPTION, NAME and BASECLASS
    // from it; then finds the base class in BaseFrameClasses, raising "Базовый класс
    // формы %s не зарегистрирован" when it is not there. Without Data the frame class
    // is named and captioned after its base class.
    virtual void Load();
    // Stores Data's XML text through the provider under "FRAMECLASS" and ID; a frame
    // class without Data raises "Невозможно сохранить настройки для базового класса %s ".
    virtual void Save();

    TXView* View = nullptr;
    int32_t ID = 0;
    QString Name;
    QString Caption;
    QString BaseClassName;
    TFrameClassRef BaseClass;
    std::unique_ptr<TXMLNode> Data;

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TXFrameClass>& PropertyTable();
};

} // namespace framework
