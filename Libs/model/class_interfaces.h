#pragma once

#include "platform/lists/object_base.h"

#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class TXMLNode;
template <class T>
class THtPropertyTable;

namespace framework {

// The server side of a data class: a host derives one per class, and its published
// methods (public slots or Q_INVOKABLE methods) carry out the class's operations, found
// by the operation's name.
class TClassInterface : public QObject, public TObjectBase
{
    Q_OBJECT

public:
    TClassInterface() = default;

    // The published method named Name (ASCII letters in either case) of this object's
    // class or a class it derives from; an invalid method when there is none.
    QMetaMethod MethodByName(const QString& Name) const;

    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TClassInterface>& PropertyTable();
};

// Makes an instance of a class derived from TClassInterface, its constructor run.
using TClassInterfaceClass = std::function<std::unique_ptr<TClassInterface>()>;

template <class T>
TClassInterfaceClass ClassInterfaceClass()
{
    return []() -> std::unique_ptr<TClassInterface> { return std::make_unique<T>(); };
}

// The class of each data class's server object, by class id; the host fills it.
std::map<int32_t, TClassInterfaceClass>& ClassInterfaceClasses();
// The server objects made so far, by class id; they live as long as the process.
std::map<int32_t, std::unique_ptr<TClassInterface>>& ClassInterfaces();
// The server object of ClassID, made of its registered class on the first request and
// kept; null when no class is registered under ClassID.
TClassInterface* ClassInterfaceByID(int32_t ClassID);

} // namespace framework
