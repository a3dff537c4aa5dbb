/*
 * Runs scripts against a local SOAP server and checks both ends: the values left in script
 * variables and the requests the server recorded. NameAnswer builds its reply from the method
 * name, so a returned value shows which name went over the wire. The parser has to outlive the
 * checks, because they read variables and client objects through it.
 */
#include "Libs/services/soap/http_soap.h"
#include "Libs/services/soap/soap_client.h"

#include "support/qstring_print.h"
#include "Libs/services/support/script_run.h"
#include "support/soap_answers.h"
#include "support/soap_test_server.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// Answers every call with its method name in lower case.
TServerReply NameAnswer(const TRecordedRequest& r)
{
    const QString method = ReadSOAPRequest(r).Method;
    // No return value in the answer: the script then reads integer 0.
    if (method == QLatin1String("NOTHING"))
        return SOAPReply(SOAPEnvelope(QStringLiteral("<R/>")));
    // The GUID names a remote object, which the client must release with FREE and the same GUID.
    if (method == QLatin1String("ORDER.CREATE"))
        return SOAPReply(SOAPEnvelope(QStringLiteral("<R GUID=\"{7}\"/>")));
    return SOAPReply(SOAPReturn(method, method.toLower()));
}

} // namespace

TEST(SOAPScript, ScriptsCreateClientsAndCallRemoteMethods)
{
    TSOAPTestServer server(NameAnswer);
    const QString address = server.Address();
    // Creating a client and reading classname send nothing, so five calls reach the server. A
    // leading underscore turns the last argument into the request's object (7 here), and the
    // underscore in order_create travels as a dot.
    auto parser = Ran(QStringLiteral("c := TSOAPClient.Create('%1');\n"
                                     "z := TSOAPClient.Create('%1', true, 1500);\n"
                                     "a := c.GetName(5, 'x');\n"
                                     "b := c._item('p', 7);\n"
                                     "n := c.nothing();\n"
                                     "k := c.classname;\n"
                                     "g := c.order_create();\n"
                                     "c.free();\n")
                          .arg(address));
    EXPECT_EQ(Var(*parser, QStringLiteral("a")), TScriptValue(QStringLiteral("getname")));
    EXPECT_EQ(Var(*parser, QStringLiteral("b")), TScriptValue(QStringLiteral("item")));
    EXPECT_EQ(Var(*parser, QStringLiteral("n")), TScriptValue(int32_t(0)));
    EXPECT_EQ(Var(*parser, QStringLiteral("k")), TScriptValue(QStringLiteral("TSOAPClient")));

    const auto requests = server.Requests();
    // Freeing the client after the create call frees its remote object.
    ASSERT_EQ(requests.size(), 5u);
    const TSOAPRequest getName = ReadSOAPRequest(requests[0]);
    EXPECT_EQ(getName.Method, QStringLiteral("GETNAME"));
    EXPECT_EQ(getName.Params, QStringList({"5", "x"}));
    EXPECT_TRUE(getName.Object.isEmpty());
    const TSOAPRequest item = ReadSOAPRequest(requests[1]);
    EXPECT_EQ(item.Method, QStringLiteral("ITEM"));
    EXPECT_EQ(item.Params, QStringList({"p"}));
    EXPECT_EQ(item.Object, QStringLiteral("7"));
    EXPECT_EQ(ReadSOAPRequest(requests[3]).Method, QStringLiteral("ORDER.CREATE"));
    const TSOAPRequest free = ReadSOAPRequest(requests[4]);
    EXPECT_EQ(free.Method, QStringLiteral("FREE"));
    EXPECT_EQ(free.GUID, QStringLiteral("{7}"));

    // The script leaves z alone after creating it, so the object can still be looked up.
    const auto* compressed = dynamic_cast<TSOAPClient*>(parser->ObjectOf(Var(*parser, QStringLiteral("z"))));
    ASSERT_TRUE(compressed);
    EXPECT_TRUE(compressed->fCompress);
    EXPECT_EQ(compressed->TimeOut, 1500);
    // With the address alone, the client must not compress and must pass its 60000 ms down to the
    // transport.
    auto plain = Ran(QStringLiteral("c := TSOAPClient.Create('%1');").arg(address));
    const auto* client = dynamic_cast<TSOAPClient*>(plain->ObjectOf(Var(*plain, QStringLiteral("c"))));
    ASSERT_TRUE(client);
    EXPECT_FALSE(client->fCompress);
    EXPECT_EQ(client->TimeOut, 60000);
    EXPECT_EQ(client->HS->Timeout, 60000);
}

TEST(SOAPScript, RemoteErrorsReachTheScript)
{
    TSOAPTestServer server([](const TRecordedRequest&) {
        return SOAPReply(SOAPEnvelope(QStringLiteral("<SOAP-ENV:Fault><faultstring>no rights</faultstring></SOAP-ENV:Fault>")));
    });
    // The failing call stands on the script's second line; the expected 1 shows that lines count
    // from 0.
    EXPECT_EQ(RunError(QStringLiteral("c := TSOAPClient.Create('%1');\nx := c.secret();").arg(server.Address())),
              QStringLiteral("1: no rights"));
}

TEST(SOAPScript, DirectoryToXMLIsAScriptFunction)
{
    // A folder that does not exist gives an empty element, not a script error.
    auto parser = Ran(QStringLiteral("x := DirectoryToXML('/no/such/folder/at/all');"));
    EXPECT_EQ(Var(*parser, QStringLiteral("x")), TScriptValue(QStringLiteral("<dir/>")));
}
