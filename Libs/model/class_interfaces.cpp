/*
 * Finds the operations of server objects by name through Qt's meta-objects and makes those objects
 * on demand. ClassInterfaceByID asks the instance map first and runs the registered maker only on
 * a miss.
 */
#include "Libs/model/class_interfaces.h"

#include "Libs/services/xml/xml_object_writer.h"

namespace framework {

QMetaMethod TClassInterface::MethodByName(const QString& Name) const
{
    // The most derived class first; QObject's own slots (deleteLater) are no operations.
    const QMetaObject* meta = metaObject();
    // Qt numbers inherited methods before a class's own, so counting down meets an override before
    // the method it replaces.
    for (int i = meta->methodCount() - 1; i >= TClassInterface::staticMetaObject.methodOffset(); --i) {
        const QMetaMethod method = meta->method(i);
        // Only the name is compared, not the parameters: of several overloads the one with the
        // highest index answers.
        if (method.access() == QMetaMethod::Public && method.methodType() != QMetaMethod::Signal
            && method.methodType() != QMetaMethod::Constructor
            && QString::fromLatin1(method.name()).compare(Name, Qt::CaseInsensitive) == 0)
            return method;
    }
    return QMetaMethod();
}

const THtPropertyTable<TClassInterface>& TClassInterface::PropertyTable()
{
    static const THtPropertyTable<TClassInterface> table(std::initializer_list<THtPropertyInfo<TClassInterface>>{});
    return table;
}

std::unique_ptr<TXMLNode> TClassInterface::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

std::map<int32_t, TClassInterfaceClass>& ClassInterfaceClasses()
{
    // Built on the first call, so other static initialisers can already register classes here.
    static std::map<int32_t, TClassInterfaceClass> classes;
    return classes;
}

std::map<int32_t, std::unique_ptr<TClassInterface>>& ClassInterfaces()
{
    static std::map<int32_t, std::unique_ptr<TClassInterface>> instances;
    return instances;
}

TClassInterface* ClassInterfaceByID(int32_t ClassID)
{
    auto& instances = ClassInterfaces();
    if (const auto cached = instances.find(ClassID); cached != instances.end())
        return cached->second.get();
    const auto& classes = ClassInterfaceClasses();
    const auto registered = classes.find(ClassID);
    // An empty maker counts as unregistered, since calling it would throw.
    if (registered == classes.end() || !registered->second)
        return nullptr;
    // The maker runs before the map gains an entry: if it throws, nothing is cached and the next
    // request tries again.
    return instances.emplace(ClassID, registered->second()).first->second.get();
}

} // namespace framework
