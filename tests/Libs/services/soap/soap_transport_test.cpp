// The SOAP transport against local servers: HTTPS with a certificate made for the test,
// redirects, HTTP status codes, answers cut short or stalled, proxies.

#include "Libs/services/soap/http_soap.h"
#include "Libs/services/text/ansi_bytes.h"
#include "Libs/services/soap/soap_client.h"
#include "platform/runtime/exception.h"
#include "platform/system/debug_output.h"

#include "support/qstring_print.h"
#include "support/soap_answers.h"
#include "support/soap_test_server.h"

#include <gtest/gtest.h>

namespace soap_transport_test {

using framework::THttpSOAP;
using framework::TSOAPClient;

namespace {

// The message a call raises, or "(no error)".
QString CallError(TSOAPClient& client)
{
    // The returned value is dropped. An exception of a type outside Exception is not turned into
    // text and fails the calling test.
    try {
        client.Call(QStringLiteral("m"), nullptr, 0, 0);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

TServerReply Ok(const TRecordedRequest&)
{
    return SOAPReply(SOAPReturn(QStringLiteral("M"), QStringLiteral("ok")));
}

// The length is computed from the body, so the client can tell where the answer ends while the
// connection stays open. extra is pasted between two headers and must therefore consist of whole
// lines, each with its own line end.
TServerReply Status(const QByteArray& statusLine, const QByteArray& body, const QByteArray& type,
                    const QByteArray& extra = {})
{
    TServerReply reply;
    reply.Bytes = "HTTP/1.1 " + statusLine + "\r\nContent-Type: " + type + "\r\n" + extra +
                  "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    return reply;
}

// code holds number and reason together, as in "302 Found". The location is sent as given, so a
// test can pass a full address, an absolute path or a relative one. The body is empty, which gives
// Content-Length: 0.
TServerReply Redirect(const QByteArray& code, const QString& location)
{
    return Status(code, {}, "text/plain", "Location: " + location.toUtf8() + "\r\n");
}

// Certificates are made once for all tests of this file.
const TTestCertificates& Certificates()
{
    // Made on the first call and kept until the process ends. A failure stays in Error, so each
    // test of the fixture reports it.
    static const TTestCertificates certificates;
    return certificates;
}

class SOAPOverHTTPS : public ::testing::Test
{
protected:
    // A fatal failure here makes the test framework skip the test body, so no test runs with
    // certificates that could not be made.
    void SetUp() override
    {
        if (!Certificates().Error.isEmpty())
            GTEST_FAIL() << Certificates().Error.toStdString();
    }
};

} // namespace

TEST_F(SOAPOverHTTPS, TheTestCAIsTrustedOnlyWhenNamedAndTheHostMustMatch)
{
    // The test server serves one connection at a time: each client closes its own
    // before the next one dials.
    TSOAPTestServer server(Ok, Certificates().Server);
    {
        TSOAPClient trusted(server.Url(), false, 5000);
        // Set on this one client after it is built and before its first call, which is when it
        // connects. The next client starts from the default settings and does not know this CA.
        trusted.HS->Settings.CAFile = Certificates().CAFile;
        EXPECT_EQ(trusted.Call(QStringLiteral("m"), nullptr, 0, 0), framework::TScriptValue(QStringLiteral("ok")));
        EXPECT_EQ(trusted.HS->Scheme, QStringLiteral("https"));
    }

    TSOAPClient untrusted(server.Url(), false, 5000);
    const QString unknownCA = CallError(untrusted);
    // The message must carry code 3, the word certificate and the full address; the rest of its
    // wording is left open.
    EXPECT_TRUE(unknownCA.startsWith(QLatin1String("SOAP: (3): "))) << unknownCA.toStdString();
    EXPECT_TRUE(unknownCA.contains(QLatin1String("certificate"))) << unknownCA.toStdString();
    EXPECT_TRUE(unknownCA.contains(server.Url())) << unknownCA.toStdString();

    TSOAPTestServer otherHost(Ok, Certificates().OtherHost);
    TSOAPClient mismatch(otherHost.Url(), false, 5000);
    mismatch.HS->Settings.CAFile = Certificates().CAFile;
    const QString wrongName = CallError(mismatch);
    EXPECT_TRUE(wrongName.startsWith(QLatin1String("SOAP: (3): "))) << wrongName.toStdString();
    EXPECT_TRUE(wrongName.contains(QLatin1String("127.0.0.1"))) << wrongName.toStdString();
    // The refusal comes during the handshake, before the request is sent, so the server has
    // recorded nothing.
    EXPECT_EQ(otherHost.Requests().size(), 0u);

    // Turning the checks off is possible only by name, and leaves a note each time.
    ScopedDebugOutputCapture notes;
    // The same server that was just refused now answers, with no CA named. The capture is already
    // active, so it sees the note this call leaves.
    TSOAPClient unchecked(otherHost.Url(), false, 5000);
    unchecked.HS->Settings.SkipTLSChecks = true;
    EXPECT_EQ(CallError(unchecked), QStringLiteral("(no error)"));
    // Exactly one line for one call; the assertion also guards the access to the first line below.
    ASSERT_EQ(notes.Lines().size(), 1);
    EXPECT_TRUE(notes.Lines()[0].contains(QLatin1String("SkipTLSChecks"))) << notes.Lines()[0].toStdString();
}

TEST_F(SOAPOverHTTPS, ARedirectMayNotLeaveHTTPS)
{
    // Declared before the redirecting server, whose handler refers to it. Locals are destroyed in
    // reverse order, so that server's thread has ended before this object goes away.
    TSOAPTestServer plain(Ok);
    TSOAPTestServer server([&](const TRecordedRequest&) { return Redirect("302 Found", plain.Url()); },
                           Certificates().Server);
    TSOAPClient client(server.Url(), false, 5000);
    client.HS->Settings.CAFile = Certificates().CAFile;
    // The message names both ends of the refused step, first the HTTPS address that was asked and
    // then the plain one it pointed to.
    EXPECT_EQ(CallError(client), QStringLiteral("SOAP: (5): Redirect from %1 to %2 refused: it would leave HTTPS")
                                     .arg(server.Url(), plain.Url()));
    // The target is refused before it is contacted; otherwise the request body would already have
    // gone out unencrypted.
    EXPECT_EQ(plain.Requests().size(), 0u);
}

TEST(SOAPTransport, RedirectsAreFollowedWithTheSameRequestUpToALimit)
{
    // The chain is /first, /second, /soap. The blank after each path makes the prefix match the
    // whole path, and the POST in it means that a client switching to GET would miss the next
    // step.
    TSOAPTestServer server([](const TRecordedRequest& r) {
        if (r.RequestLine.startsWith("POST /first "))
            return Redirect("307 Temporary Redirect", QStringLiteral("/second"));
        // "soap" is relative: resolved against /second it gives /soap, which no branch matches, so
        // the request ends at Ok.
        if (r.RequestLine.startsWith("POST /second "))
            return Redirect("301 Moved Permanently", QStringLiteral("soap"));
        if (r.RequestLine.startsWith("POST /loop "))
            return Redirect("308 Permanent Redirect", QStringLiteral("/loop"));
        return Ok(r);
    });
    {
        // The suffix after the address carries the credentials that must show up as an
        // Authorization header. The block closes this client's connection, which the looping
        // client below needs because the server handles one connection at a time.
        TSOAPClient client(server.Address(QStringLiteral("/first")) + QStringLiteral("@user;secret"), false, 5000);
        EXPECT_EQ(client.Call(QStringLiteral("m"), nullptr, 0, 0), framework::TScriptValue(QStringLiteral("ok")));
        // After redirects AnswerURL holds the address that finally answered, not the one the
        // client was built with.
        EXPECT_EQ(client.HS->AnswerURL, server.Url());
    }
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].RequestLine, "POST /soap HTTP/1.1");
    // Each hop has to repeat the body byte for byte, not just the last one.
    for (const TRecordedRequest& r : requests) {
        EXPECT_EQ(r.Body, requests[0].Body);
        EXPECT_FALSE(r.Header("Authorization").isEmpty()); // the same server throughout
    }

    TSOAPClient looping(server.Address(QStringLiteral("/loop")), false, 5000);
    EXPECT_EQ(CallError(looping),
              QStringLiteral("SOAP: (5): Too many redirects (more than 5) from %1").arg(server.Url(QStringLiteral("/loop"))));
    // Three requests come from the first client. The loop adds six: the original one and the five
    // redirects that are followed; the redirect in the sixth answer raises the error.
    EXPECT_EQ(server.Requests().size(), 3u + 6u);
}

TEST(SOAPTransport, StatusCodesAndAnswersThatAreNoEnvelope)
{
    // Converted to bytes first, so that Content-Length counts the bytes sent and not the
    // characters of the text.
    const QByteArray fault =
        framework::TextToAnsiBytes(SOAPEnvelope(QStringLiteral("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                                                               "<faultstring>Нет доступа</faultstring></SOAP-ENV:Fault>")));
    const QByteArray html = "<!DOCTYPE html><html><body><h1>Welcome</h1></body></html>";
    struct Case
    {
        const char* Name;
        TServerReply Reply;
        QString Error; // %1 is the server's address
    };
    // A fault is read from a 500 answer and its text becomes the whole message, but with 503 the
    // status is reported even though the body holds the same fault. A redirect status without
    // Location is an ordinary status error. A 200 answer that is no envelope is reported with its
    // content type, or with a remark that there was none.
    const Case cases[] = {
        {"404", Status("404 Not Found", html, "text/html"), QStringLiteral("SOAP: (5): HTTP status 404 Not Found from %1")},
        {"500 with a fault", Status("500 Internal Server Error", fault, "text/xml"), QStringLiteral("Нет доступа")},
        {"500 without one", Status("500 Internal Server Error", html, "text/html"),
         QStringLiteral("SOAP: (5): HTTP status 500 Internal Server Error from %1")},
        {"503 with a fault", Status("503 Service Unavailable", fault, "text/xml"),
         QStringLiteral("SOAP: (5): HTTP status 503 Service Unavailable from %1")},
        {"302 without Location", Status("302 Found", {}, "text/plain"), QStringLiteral("SOAP: (5): HTTP status 302 Found from %1")},
        {"200 with HTML", Status("200 OK", html, "text/html; charset=utf-8"),
         QStringLiteral("Client: the answer from %1 is no SOAP envelope (HTTP 200, text/html; charset=utf-8)")},
        {"200 with another document", Status("200 OK", "<html><body/></html>", "text/html"),
         QStringLiteral("Client: the answer from %1 is no SOAP envelope (HTTP 200, text/html)")},
        // A page whose label is no HTML is no answer either, whatever its first children.
        {"200 with XHTML",
         Status("200 OK", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>This service has moved.</p></body></html>",
                "application/xhtml+xml"),
         QStringLiteral("Client: the answer from %1 is no SOAP envelope (HTTP 200, application/xhtml+xml)")},
        {"200 with a page and no type", HttpReply("<html><body><p>Maintenance</p></body></html>", {}),
         QStringLiteral("Client: the answer from %1 is no SOAP envelope (HTTP 200, no Content-Type)")},
        {"200 with XML of another kind", Status("200 OK", "<Body><R><return>1</return></R></Body>", "text/xml"),
         QStringLiteral("Client: the answer from %1 is no SOAP envelope (HTTP 200, text/xml)")},
    };
    for (const Case& c : cases) {
        // A new server for each case, so each has its own port. The handler refers to c, which is
        // fine because the server is destroyed at the end of the same round.
        TSOAPTestServer server([&](const TRecordedRequest&) { return c.Reply; });
        TSOAPClient client(server.Address(), false, 5000);
        // The fault text has no placeholder, and QString::arg would print a warning for it, so the
        // address is filled in just where a percent sign is found.
        EXPECT_EQ(CallError(client), c.Error.contains(u'%') ? c.Error.arg(server.Url()) : c.Error) << c.Name;
    }
}

TEST(SOAPTransport, AnswersCutShortOrStalledAreErrorsWithinTheirTimeOuts)
{
    struct Case
    {
        const char* Name;
        TServerReply Reply;
        int32_t TotalTimeout;
        QString Error; // %1 is the server's address
    };
    // The status line arrives whole, but the blank line that ends the header block does not.
    TServerReply headerCut;
    headerCut.Bytes = "HTTP/1.1 200 OK\r\n";
    headerCut.Close = true;
    // Here the break falls in the middle of a header name, after one complete header.
    TServerReply headerCutLater;
    headerCutLater.Bytes = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Len";
    headerCutLater.Close = true;
    // Nothing is written and the connection stays open, so the client's own limit on silence has
    // to end the wait.
    TServerReply stalled;
    stalled.Silent = true;
    TServerReply dripping; // the headers at once, then a body that is never silent for long, never done
    dripping.Bytes = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n";
    // Taken before the body is appended, so it marks the first body byte: everything in front goes
    // out at once and the 1000 blanks follow singly.
    dripping.DripFrom = dripping.Bytes.size();
    dripping.Bytes += QByteArray(1000, ' ');
    // At 20 ms a byte the body would need at least 20 seconds. Each gap is far below the 300 ms
    // limit on silence, so the 400 ms limit on the whole exchange is the one that strikes.
    dripping.DripMs = 20;
    // The codes differ by cause: 5 for a broken header block, 4 for silence, 7 for an exchange
    // that takes too long. The first three cases have a total limit of 600000 ms, which cannot
    // interfere.
    const Case cases[] = {
        {"cut after the status line", headerCut, 600000, QStringLiteral("(5): The answer ended inside its header block (%1)")},
        {"cut inside a header", headerCutLater, 600000, QStringLiteral("(5): The answer ended inside its header block (%1)")},
        {"stalled", stalled, 600000, QStringLiteral("(4): Timed out: nothing arrived for 300 ms (%1)")},
        {"dripping", dripping, 400, QStringLiteral("(7): Timed out: the exchange took longer than 400 ms (%1)")},
    };
    for (const Case& c : cases) {
        TSOAPTestServer server([&](const TRecordedRequest&) { return c.Reply; });
        // The transport is used directly, so the messages lack the "SOAP: " prefix seen in the
        // tests that go through TSOAPClient.
        THttpSOAP hs(server.Url());
        hs.Timeout = 300;
        hs.Settings.TotalTimeout = c.TotalTimeout;
        // Filled beforehand to show that a failed Post empties the caller's buffer instead of
        // leaving old data that could pass for an answer.
        QByteArray answer = "stale";
        try {
            hs.Post("<q/>", answer);
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Error.arg(server.Url())) << c.Name;
        }
        EXPECT_TRUE(answer.isEmpty()) << c.Name;
    }
}

TEST(SOAPTransport, AnAnswerCutShortWithoutALengthIsATransferError)
{
    // An answer whose end is the server closing: only a root that closes tells it is whole.
    const QString whole = SOAPReturn(QStringLiteral("M"), QString(2020, u'x'));
    const QByteArray bytes = framework::TextToAnsiBytes(whole);
    const QByteArray half = bytes.left(bytes.size() / 2);
    // head comes without its last line end; the blank line is added here. No length is sent, so
    // the close is the one sign that the body is over.
    const auto closing = [](const QByteArray& head, const QByteArray& body) {
        TServerReply reply;
        reply.Bytes = head + "\r\n\r\n" + body;
        reply.Close = true;
        return reply;
    };
    const QByteArray http11 = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close";
    const QByteArray fault = framework::TextToAnsiBytes(
        SOAPEnvelope(QStringLiteral("<SOAP-ENV:Fault><faultstring>Нет доступа</faultstring></SOAP-ENV:Fault>")));
    struct Case
    {
        const char* Name;
        TServerReply Reply;
    };
    // In the compressed case the text is cut first and then deflated, so it unpacks without
    // complaint and the missing end shows only in the envelope. The last case ends three bytes
    // before the faultstring end tag: the cut must be reported, not a shortened fault text or the
    // status 500.
    const Case cases[] = {
        {"HTTP/1.1, cut in the return", closing(http11, half)},
        {"HTTP/1.0, cut in the return", closing("HTTP/1.0 200 OK\r\nContent-Type: text/xml", half)},
        {"compressed, cut in the return", closing(http11, "$ZIP$" + framework::DeflateSOAPData(half))},
        {"cut before the root's end tag", closing(http11, bytes.left(bytes.lastIndexOf("</SOAP-ENV:Envelope>")))},
        {"cut inside the root's end tag", closing(http11, bytes.chopped(1))},
        {"a fault cut in its text", closing("HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/xml",
                                            fault.left(fault.indexOf("</faultstring>") - 3))},
    };
    for (const Case& c : cases) {
        TSOAPTestServer server([&](const TRecordedRequest&) { return c.Reply; });
        TSOAPClient client(server.Address(), false, 5000);
        // One message for all cases, whatever the HTTP version, status or compression.
        EXPECT_EQ(CallError(client), QStringLiteral("SOAP: (7): The answer ended before its envelope closed (%1)")
                                         .arg(server.Url()))
            << c.Name;
    }

    // The whole envelope, and one with blanks after it, are answers.
    for (const QByteArray& body : {bytes, bytes + "\r\n"}) {
        // Line ends after the closed root must not be mistaken for a cut or for damage.
        TSOAPTestServer server([&](const TRecordedRequest&) { return closing(http11, body); });
        TSOAPClient client(server.Address(), false, 5000);
        EXPECT_EQ(client.Call(QStringLiteral("m"), nullptr, 0, 0), framework::TScriptValue(QString(2020, u'x')));
    }
}

TEST(SOAPTransport, TheProxyComesFromTheEnvironmentUnlessASettingNamesOne)
{
    TSOAPTestServer proxy(Ok);
    TSOAPTestServer other(Ok);
    {
        // The variable must be set before the request is made. no_proxy is emptied as well, since
        // an exclusion inherited from the machine could bypass the proxy.
        TScopedEnv env("http_proxy", proxy.Url(QString()).toUtf8());
        TScopedEnv noProxy("no_proxy", {});
        // Names under .invalid are reserved and do not resolve, so the request can arrive only if
        // the client dials the proxy and leaves the host name to it.
        THttpSOAP viaEnvironment(QStringLiteral("http://soap.example.invalid/app/soap"));
        QByteArray answer;
        viaEnvironment.Post("<q/>", answer);
        ASSERT_EQ(proxy.Requests().size(), 1u);
        // A proxy is sent the full address in the request line. Port 80 was not given and is not
        // added.
        EXPECT_EQ(QString::fromLatin1(proxy.Requests()[0].RequestLine),
                  QStringLiteral("POST http://soap.example.invalid/app/soap HTTP/1.1"));

        THttpSOAP named(QStringLiteral("http://soap.example.invalid:8080/soap"));
        // http_proxy is still set and names the first server, so a request arriving at the other
        // one shows that the setting wins.
        named.Settings.Proxy = other.Url(QString());
        named.Post("<q/>", answer);
        ASSERT_EQ(other.Requests().size(), 1u);
        EXPECT_EQ(QString::fromLatin1(other.Requests()[0].RequestLine),
                  QStringLiteral("POST http://soap.example.invalid:8080/soap HTTP/1.1"));
    }
    // Process-wide defaults reach clients made later, those of scripts included.
    framework::THttpSOAPSettings defaults = framework::DefaultSOAPSettings();
    // Keeps the process-wide settings so that they can be put back for later tests.
    const framework::THttpSOAPSettings saved = defaults;
    defaults.Proxy = other.Url(QString());
    framework::SetDefaultSOAPSettings(defaults);
    // The client takes the defaults while it is built. They are restored before it makes its call,
    // and the call still goes through the proxy. Restoring ahead of the checks also means a failed
    // assertion cannot leave the changed defaults behind.
    TSOAPClient client(QStringLiteral("soap.example.invalid:81/x"), false, 5000);
    framework::SetDefaultSOAPSettings(saved);
    EXPECT_EQ(CallError(client), QStringLiteral("(no error)"));
    // One request came from the named client above and one from this call.
    ASSERT_EQ(other.Requests().size(), 2u);
    EXPECT_EQ(QString::fromLatin1(other.Requests()[1].RequestLine), QStringLiteral("POST http://soap.example.invalid:81/x HTTP/1.1"));
}

TEST(SOAPTransport, AddressesWithASchemeTakeItsDefaultPort)
{
    struct Case
    {
        const char* Address;
        const char* Scheme;
        int Port;
        const char* Path;
    };
    // A scheme is matched in any case and stored in lower case; a query stays part of the path,
    // and a missing path becomes "/". The last address has no scheme, so it counts as http and
    // brings its own port.
    const Case cases[] = {
        {"https://soap.example.com/app/soap", "https", 443, "/app/soap"},
        {"HTTPS://soap.example.com:8443/soap?x=1", "https", 8443, "/soap?x=1"},
        {"http://soap.example.com", "http", 80, "/"},
        {"server:8080/app/soap", "http", 8080, "/app/soap"},
    };
    for (const Case& c : cases) {
        THttpSOAP hs(QString::fromLatin1(c.Address));
        EXPECT_EQ(hs.Scheme, QString::fromLatin1(c.Scheme)) << c.Address;
        EXPECT_EQ(hs.port, c.Port) << c.Address;
        EXPECT_EQ(hs.url, QString::fromLatin1(c.Path)) << c.Address;
    }
    EXPECT_EQ(THttpSOAP(QStringLiteral("https://soap.example.com/x")).Host, QStringLiteral("soap.example.com"));
    // A port without a host is refused while the object is built, before any connection.
    EXPECT_THROW(THttpSOAP{QStringLiteral("https://:443/soap")}, Exception);

    // An address of the plain form needs its port; the message names the address and the form.
    for (const char* address : {"127.0.0.1", "localhost/soap", "server:port/soap", "server:/soap"}) {
        // The four addresses cover no port, no port before a path, a port that is no number, and
        // an empty port. Another exception type would not be caught here and would fail the test.
        try {
            THttpSOAP hs{QString::fromLatin1(address)};
            ADD_FAILURE() << address << ": taken";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid SOAP address: the form is host:port/path")
                                       .arg(QString::fromLatin1(address)));
        }
    }
}

} // namespace soap_transport_test
