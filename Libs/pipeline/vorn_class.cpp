/*
 * Backs the class registry of the pipeline: a caller looks a class up by name in a shared list and
 * asks the class found to build an object for an owner core. The lists hold plain addresses and
 * compare by address, so a class object must outlive its entry. Teardown goes through
 * FreeVornObject, which turns a failing last step into text.
 */
#include "Libs/pipeline/vorn_class.h"

#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_object_writer.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"

#include <algorithm>

namespace framework {

// Defined here because Profile needs the complete TXMLNode, which the header only declares.
TVornUser::TVornUser() = default;
TVornUser::~TVornUser() = default;

TVornUser& VornUser()
{
    static TVornUser user;
    return user;
}

std::unique_ptr<TXMLNode> TInt64Object::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

const THtPropertyTable<TInt64Object>& TInt64Object::PropertyTable()
{
    static const THtPropertyTable<TInt64Object> table{
        HtField("Value", &TInt64Object::Value),
    };
    return table;
}

CVornClass::CVornClass(const QString& AName, const CVornClass* AParent, TFactory Factory, TCaption Caption,
                       const QString& ADictionary)
    : fName(AName), fParent(AParent), fFactory(std::move(Factory)), fCaption(std::move(Caption)),
      fDictionary(ADictionary)
{
}

std::unique_ptr<TVornClass> CVornClass::Create(TVornCore* AOwner) const
{
    return fFactory ? fFactory(AOwner) : nullptr;
}

QString CVornClass::ClassCaption() const
{
    return fCaption ? fCaption() : fName;
}

bool CVornClass::InheritsFrom(const CVornClass* AClass) const
{
    // The walk starts at this class, so a class inherits from itself; a null AClass matches
    // nothing.
    for (const CVornClass* c = this; c; c = c->fParent)
        if (c == AClass)
            return true;
    return false;
}

void TVornClassList::Add(const CVornClass* AClass)
{
    // Keeping null out lets ClassbyName dereference its entries without a check.
    if (AClass && std::find(fItems.begin(), fItems.end(), AClass) == fItems.end())
        fItems.push_back(AClass);
}

void TVornClassList::Remove(const CVornClass* AClass)
{
    fItems.erase(std::remove(fItems.begin(), fItems.end(), AClass), fItems.end());
}

const CVornClass* TVornClassList::ClassbyName(const QString& ClassName) const
{
    for (const CVornClass* c : fItems)
        if (AnsiSameText(c->ClassName(), ClassName))
            return c;
    return nullptr;
}

TVornClassList& ProcessorClasses()
{
    static TVornClassList list;
    return list;
}

TVornClassList& EditorClasses()
{
    static TVornClassList list;
    return list;
}

TVornClass::~TVornClass() = default;

const CVornClass* TVornClass::StaticClass()
{
    static const CVornClass c(QStringLiteral("TVornClass"), nullptr, {});
    return &c;
}

QString FreeVornObject(std::unique_ptr<TObjectBase> Object)
{
    QString failure;
    if (auto* vorn = dynamic_cast<TVornClass*>(Object.get())) {
        // Runs while the object is still whole, so the virtual call reaches the derived class's
        // override; from the base destructor it would not.
        try {
            vorn->BeforeDestruction();
        } catch (...) {
            failure = CurrentExceptionText();
        }
    }
    Object.reset();
    return failure;
}

} // namespace framework
