/*
 * Checks the registry that maps a numeric ID to a server object: a class is entered under its ID,
 * the first lookup constructs the instance, and later lookups return that same pointer. Both
 * tables outlive a single test, so a guard object adds the test's class and removes its entries on
 * scope exit. Finding and invoking published methods by name is tested on a separate local object,
 * without the registry.
 */
#include "Libs/model/class_interfaces.h"
#include "Libs/services/xml/xml_node.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// A server object whose constructor leaves a mark and counts its instances.
class TClientsInterface : public TClassInterface
{
    Q_OBJECT

public:
    TClientsInterface() : Prefix(QStringLiteral("approved ")) { ++Made; }

    Q_INVOKABLE QString Approve(const QString& Name) { return Prefix + Name; }

    QString Prefix;
    static inline int Made = 0;
};

TEST(ClassInterfacesTest, AnUnknownIDGivesNull)
{
    EXPECT_EQ(ClassInterfaceByID(9001), nullptr);
    // A failed lookup must not leave a null entry behind in the instance table.
    EXPECT_EQ(ClassInterfaces().count(9001), 0u);
}

// Registers the test's class under ID 9002 and takes it away again, with the instance made
// for it, so every run of a test starts with no instance.
struct TRegisteredClients
{
    TRegisteredClients() { ClassInterfaceClasses()[9002] = ClassInterfaceClass<TClientsInterface>(); }
    ~TRegisteredClients()
    {
        ClassInterfaces().erase(9002);
        ClassInterfaceClasses().erase(9002);
    }
};

TEST(ClassInterfacesTest, OneInstanceOfTheRegisteredClassWithItsConstructorRun)
{
    const TRegisteredClients registered;
    // Made is static and is not reset between tests, so the check below compares with this
    // starting count, not with 1.
    const int made = TClientsInterface::Made;
    TClassInterface* first = ClassInterfaceByID(9002);
    auto* clients = dynamic_cast<TClientsInterface*>(first);
    ASSERT_NE(clients, nullptr);
    EXPECT_EQ(clients->Prefix, QStringLiteral("approved "));
    EXPECT_EQ(ClassInterfaceByID(9002), first);
    EXPECT_EQ(TClientsInterface::Made, made + 1);
    EXPECT_EQ(first->AsXML(QStringLiteral("server"))->Code(), QStringLiteral("<server/>"));
}

TEST(ClassInterfacesTest, PublishedMethodsAreFoundByName)
{
    TClientsInterface clients;
    // The method is declared as Approve, so this lookup shows that case is ignored.
    const QMetaMethod approve = clients.MethodByName(QStringLiteral("APPROVE"));
    ASSERT_TRUE(approve.isValid());
    QString result;
    ASSERT_TRUE(approve.invoke(&clients, Qt::DirectConnection, Q_RETURN_ARG(QString, result),
                               Q_ARG(QString, QStringLiteral("Acme"))));
    EXPECT_EQ(result, QStringLiteral("approved Acme"));
    for (const char* name : {"Reject", "deleteLater", "destroyed", ""})
        EXPECT_FALSE(clients.MethodByName(QString::fromLatin1(name)).isValid()) << name;
}

} // namespace

#include "class_interfaces_test.moc"
