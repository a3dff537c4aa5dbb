/*
 * Keeps the registry of host frame classes and binds each TXFrameClass to an entry in it. A base
 * class must be registered before Load asks for it by name. Load reads the settings row into the
 * fields, while Save hands the row itself to the provider.
 */
#include "Libs/model/frame_classes.h"

#include "Libs/model/model_classes.h"
#include "Libs/model/views.h"
#include "Libs/model/xml_provider.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_object_writer.h"
#include "platform/runtime/exception.h"

namespace framework {

// TBaseClassDesc

const THtPropertyTable<TBaseClassDesc>& TBaseClassDesc::PropertyTable()
{
    static const THtPropertyTable<TBaseClassDesc> table({
        HtField("Caption", &TBaseClassDesc::Caption),
        HtField("ImageIndex", &TBaseClassDesc::ImageIndex),
    });
    return table;
}

std::unique_ptr<TXMLNode> TBaseClassDesc::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

// TBaseClassDescs

TBaseClassDesc* TBaseClassDescs::Add(std::unique_ptr<TBaseClassDesc> Desc)
{
    // The name is read before Desc is moved from. For a name already present the slot holds the
    // earlier description, which the assignment frees, so pointers Find gave out for it become
    // invalid.
    std::unique_ptr<TBaseClassDesc>& slot = fItems[Desc->C.ClassName];
    slot = std::move(Desc);
    return slot.get();
}

void TBaseClassDescs::Remove(const QString& ClassName)
{
    // Frees the description too; an unknown name changes nothing.
    fItems.erase(ClassName);
}

TBaseClassDesc* TBaseClassDescs::Find(const QString& ClassName) const
{
    const auto found = fItems.find(ClassName);
    return found == fItems.end() ? nullptr : found->second.get();
}

TBaseClassDescs& BaseFrameClasses()
{
    static TBaseClassDescs classes;
    return classes;
}

// TXFrameClass

TXFrameClass::TXFrameClass(TXView* AView) : View(AView) {}

TXFrameClass::~TXFrameClass() = default;

void TXFrameClass::Load()
{
    if (Data) {
        ID = Data->GetAttrI(QStringLiteral("ID"));
        Caption = Data->GetAttr(QStringLiteral("CAPTION"));
        Name = Data->GetAttr(QStringLiteral("NAME"));
        BaseClassName = Data->GetAttr(QStringLiteral("BASECLASS"));
    }
    // Without Data, BaseClassName must have been set by the caller. With Data, the fields above
    // already hold the row's values if this lookup fails, while BaseClass keeps its former value.
    const TBaseClassDesc* desc = BaseFrameClasses().Find(BaseClassName);
    if (!desc)
        throw Exception(QStringLiteral("Базовый класс формы %1 не зарегистрирован").arg(BaseClassName));
    // A copy, so replacing or removing the registry entry later does not affect this frame class
    // until the next Load.
    BaseClass = desc->C;
    if (!Data) {
        Name = BaseClass.ClassName;
        Caption = BaseClass.ClassName;
    }
}

void TXFrameClass::Save()
{
    if (!Data)
        throw Exception(QStringLiteral("Невозможно сохранить настройки для базового класса %1 ").arg(Name));
    // View, its Model and the Provider must be set by now. The text comes from Data, so a change
    // made only to Name or Caption is not part of it.
    View->Model->Provider->SetData(QStringLiteral("FRAMECLASS"), ID, Data->Code());
}

const THtPropertyTable<TXFrameClass>& TXFrameClass::PropertyTable()
{
    static const THtPropertyTable<TXFrameClass> table({
        HtField("ID", &TXFrameClass::ID),
        HtField("Name", &TXFrameClass::Name),
        HtField("Caption", &TXFrameClass::Caption),
        HtField("BaseClassName", &TXFrameClass::BaseClassName),
    });
    return table;
}

std::unique_ptr<TXMLNode> TXFrameClass::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

} // namespace framework
