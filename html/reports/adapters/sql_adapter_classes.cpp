/*
 * Keeps a process-wide table from names to adapter makers. RegisterSQLAdapterClass creates the
 * table on first use and fills it, and FindSQLAdapterClass reads it; both turn the name into the
 * same lower-cased key through AdapterKey.
 */
#include "html/reports/adapters/sql_adapter_classes.h"

#include "platform/runtime/char_classes.h"

namespace {

std::unique_ptr<THtSQLAdapterClasses>& Registry()
{
    // A static inside the function is constructed at the first call, so registrations made during
    // static initialization find it ready.
    static std::unique_ptr<THtSQLAdapterClasses> registry;
    return registry;
}

// Names are keys with their ASCII letters lower-cased; other letters stay as written.
QString AdapterKey(const QString& Name)
{
    QString key = Name;
    for (QChar& c : key)
        c = QChar(AsciiLower(c.unicode()));
    return key;
}

} // namespace

std::unique_ptr<THtXMLNode> THtSQLAdapterClassContainer::AsHtXML(const QString& Tag) const
{
    return ObjectToXMLNode(*this, Tag);
}

// The container's only field is a class reference, which has no text form.
const THtPropertyTable<THtSQLAdapterClassContainer>& THtSQLAdapterClassContainer::PropertyTable()
{
    static const THtPropertyTable<THtSQLAdapterClassContainer> table{};
    return table;
}

const THtSQLAdapterClass* THtSQLAdapterClasses::GetAdapterClass(const QString& Name) const
{
    int32_t index;
    // index has no value of its own and may be read only after Find has succeeded.
    if (!Find(AdapterKey(Name), index))
        return nullptr;
    // The pointer leads into the container, so registering the same name again changes the class
    // it points to.
    return &Objects(index)->AdapterClass;
}

void THtSQLAdapterClasses::Register(const QString& Name, THtSQLAdapterClass AClass)
{
    const QString key = AdapterKey(Name);
    int32_t index;
    if (Find(key, index))
        Objects(index)->AdapterClass = std::move(AClass);
    else
        AddObject(key, std::make_unique<THtSQLAdapterClassContainer>(std::move(AClass)));
}

THtSQLAdapterClasses* SQLAdapterClasses()
{
    return Registry().get();
}

void RegisterSQLAdapterClass(const QString& Name, THtSQLAdapterClass AClass)
{
    std::unique_ptr<THtSQLAdapterClasses>& registry = Registry();
    if (!registry)
        registry = std::make_unique<THtSQLAdapterClasses>();
    registry->Register(Name, std::move(AClass));
}

const THtSQLAdapterClass* FindSQLAdapterClass(const QString& Name)
{
    const THtSQLAdapterClasses* registry = SQLAdapterClasses();
    return registry ? registry->GetAdapterClass(Name) : nullptr;
}
