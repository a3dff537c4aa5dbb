/*
 * Runs the SOAP client against a scripted local server and checks both ends of a call: the exact
 * request that leaves and the value or message the reply turns into. A call is wrapped in an
 * envelope, sent in the code page and deflated if asked; the reply is inflated if marked, parsed
 * and reduced to its return element. A GUID taken from a create reply goes with later calls and
 * makes the destructor send a last FREE, so a server has to outlive its clients. Address parsing
 * is checked without any call.
 */
#include "Libs/services/text/ansi_bytes.h"
#include "Libs/services/soap/http_soap.h"
#include "Libs/services/soap/soap_client.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format_settings.h"

#include "support/qstring_print.h"
#include "support/soap_answers.h"
#include "support/soap_test_server.h"
#include "Libs/services/support/xml_values.h"

#include <gtest/gtest.h>

using framework::TScriptValue;
using framework::TSOAPClient;
using framework::TSOAPParam;

namespace {

const QString Declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
const QString EnvelopeStart = QStringLiteral(
    "<SOAP-ENV:Envelope xmlns:SOAP=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>");
const QString EnvelopeEnd = QStringLiteral("</SOAP-ENV:Body></SOAP-ENV:Envelope>");

// A server that answers every call with the same text.
struct TFixedServer
{
    // The answer is captured by value, since the handler outlives the constructor argument.
    explicit TFixedServer(const QString& answer)
        : Server([answer](const TRecordedRequest&) { return SOAPReply(answer); })
    {
    }
    TSOAPTestServer Server;
};

// The message a call raises, or "(no error)".
QString CallError(TSOAPClient& client, const QString& method = QStringLiteral("m"))
{
    try {
        client.Call(method, nullptr, 0, 0);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(SOAPClient, WritesTheEnvelopeByteForByte)
{
    TFixedServer fixed(SOAPReturn(QStringLiteral("M"), QStringLiteral("ok")));
    TSOAPClient other(fixed.Server.Address(), false, 0);
    // Gives the object-parameter row its value: a client passed as a parameter is written as its
    // GUID inside a dollar sign and braces.
    other.GUID = QStringLiteral("OTHER-1");
    // The time separator of the settings does not reach the dateTime form.
    TFormatSettings settings = FormatSettings();
    // Were the date written with these settings, its row below would read 12.30.00 instead of
    // 12:30:00.
    settings.TimeSeparator = u'.';
    ScopedFormatSettings scoped(settings);

    struct Case
    {
        const char* Name;
        QString GUID;
        int32_t Instance;
        std::vector<TSOAPParam> Params;
        QString Method; // the method element
    };
    // The call names the method in lower case and the element comes out in capitals, with
    // parameters numbered from P0. In the first row the ampersand and the less-than sign are
    // escaped, while the greater-than sign and the quote stay as they are. An empty string and
    // Null both give an empty element, and object number 0 adds no OBJECT attribute.
    const Case cases[] = {
        {"the GUID and escaped text", QStringLiteral("G"), 0, {5, QStringLiteral("a&b<c>\"")},
         QStringLiteral("<GETSCENARIOLOG GUID=\"G\"><P0>5</P0><P1>a&amp;b&lt;c>\"</P1></GETSCENARIOLOG>")},
        {"no parameters", {}, 0, {}, QStringLiteral("<GETSCENARIOLOG/>")},
        {"an object number", {}, 7, {}, QStringLiteral("<GETSCENARIOLOG OBJECT=\"7\"/>")},
        {"a date", {}, 0, {TScriptValue::Date(EncodeDateTime(2010, 3, 1, 12, 30, 0, 0))},
         QStringLiteral("<GETSCENARIOLOG><P0 xsi:type=\"xsd:dateTime\">2010-03-01T12:30:00</P0></GETSCENARIOLOG>")},
        {"empty values", {}, 0, {QString(), TScriptValue::Null(), 1.5, true},
         QStringLiteral("<GETSCENARIOLOG><P0/><P1/><P2>1.5</P2><P3>True</P3></GETSCENARIOLOG>")},
        {"an object parameter", {}, 0, {TSOAPParam(static_cast<TObjectBase*>(&other))},
         QStringLiteral("<GETSCENARIOLOG><P0>${OTHER-1}</P0></GETSCENARIOLOG>")},
        {"Cyrillic text", {}, 0, {QStringLiteral("Привет")},
         QStringLiteral("<GETSCENARIOLOG><P0>Привет</P0></GETSCENARIOLOG>")},
    };
    for (const Case& c : cases) {
        TSOAPClient client(fixed.Server.Address(), false, 0);
        client.GUID = c.GUID;
        EXPECT_EQ(client.Call(QStringLiteral("getscenariolog"), c.Params.data(), int32_t(c.Params.size()), c.Instance),
                  TScriptValue(QStringLiteral("ok")));
        const QString expected = Declaration + EnvelopeStart + c.Method + EnvelopeEnd;
        // The last recorded request is still this call: the client of the first row has a GUID and
        // adds a FREE request, but only when it is destroyed at the end of the loop body.
        EXPECT_EQ(fixed.Server.Requests().back().Body, ToAnsi(expected)) << c.Name;
        EXPECT_EQ(client.RAWRequest, expected) << c.Name;
    }

    // Shares a base class with the client without being one, so it compiles as a parameter and
    // must be refused at run time.
    TObjectBase notAClient;
    const TSOAPParam wrong(&notAClient);
    TSOAPClient client(fixed.Server.Address(), false, 0);
    EXPECT_EQ(CallError(client), QStringLiteral("(no error)"));
    try {
        client.Call(QStringLiteral("m"), &wrong, 1, 0);
        ADD_FAILURE() << "an object of another class was sent";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot use object parameter in SOAP request. Use SOAPClient object"));
    }
}

TEST(SOAPClient, TurnsAnswersIntoValuesOrTheirMessages)
{
    // Two thousand opening tags and no closing one: the parser has to report an error instead of
    // exhausting the stack.
    const QString deep = QString(QStringLiteral("<a>")).repeated(2000);
    struct Case
    {
        const char* Name;
        QString Answer;
        TScriptValue Result;  // when Error is empty
        QString Error;        // the message, or its beginning when it ends with ": "
    };
    // The array type on the return element makes its items a list. The empty item still counts, as
    // an empty string, so three values come back.
    const QString array = QStringLiteral(
        "<m:R><return xsi:type=\"SOAP-ENC:Array\"><item>a</item><item>b &amp; c</item><item/></return></m:R>");
    // RESULT serves as well as return, even after another child, but a prefixed ns:return is not
    // recognised and gives the number 0, just as a missing return does. Text stays text, so 7
    // comes back as a string. A fault or an unusable answer raises its message instead of giving a
    // value.
    const Case cases[] = {
        {"return", SOAPReturn(QStringLiteral("M"), QStringLiteral("x < y")), TScriptValue(QStringLiteral("x < y")), {}},
        {"Result", SOAPEnvelope(QStringLiteral("<R><other>1</other><RESULT>7</RESULT></R>")), TScriptValue(QStringLiteral("7")), {}},
        {"array", SOAPEnvelope(array),
         TScriptValue::Array({TScriptValue(QStringLiteral("a")), TScriptValue(QStringLiteral("b & c")), TScriptValue(QString())}),
         {}},
        {"ns:return", SOAPEnvelope(QStringLiteral("<R><ns:return>1</ns:return></R>")), TScriptValue(int32_t(0)), {}},
        {"no return", SOAPEnvelope(QStringLiteral("<R/>")), TScriptValue(int32_t(0)), {}},
        {"fault", SOAPEnvelope(QStringLiteral("<SOAP-ENV:Fault><faultcode>S</faultcode><faultstring>Нет &amp; доступа</faultstring></SOAP-ENV:Fault>")),
         {}, QStringLiteral("Нет & доступа")},
        {"empty", QStringLiteral(" \r\n "), {}, QStringLiteral("Client: SOAP response is empty")},
        {"not XML", QStringLiteral("Internal error"), {}, QStringLiteral("(Клиент) ошибка в SOAP ответе: ")},
        {"deep nesting", deep, {}, QStringLiteral("(Клиент) ошибка в SOAP ответе: ")},
        {"no Body", QStringLiteral("<Envelope><Header/></Envelope>"), {}, QStringLiteral("Body missing in SOAP response")},
        {"no children", QStringLiteral("<Envelope/>"), {}, QStringLiteral("Body missing in SOAP response")},
        {"empty Body", SOAPEnvelope(QString()), {}, QStringLiteral("Method name missing in SOAP response")},
    };
    for (const Case& c : cases) {
        TFixedServer fixed(c.Answer);
        TSOAPClient client(fixed.Server.Address(), false, 0);
        if (c.Error.isEmpty()) {
            EXPECT_EQ(client.Call(QStringLiteral("m"), nullptr, 0, 0), c.Result) << c.Name;
        } else {
            const QString message = CallError(client);
            if (c.Error.endsWith(QLatin1String(": ")))
                EXPECT_TRUE(message.startsWith(c.Error)) << c.Name << ": " << message.toStdString();
            else
                EXPECT_EQ(message, c.Error) << c.Name;
        }
    }
}

TEST(SOAPClient, KeepsTheLastExchangeAndTakesLargeReturns)
{
    const QString big(10 * 1024 * 1024, u'Ж');
    TFixedServer fixed(SOAPReturn(QStringLiteral("Big"), big));
    TSOAPClient client(fixed.Server.Address(), false, 0);
    EXPECT_EQ(client.Call(QStringLiteral("big"), nullptr, 0, 0).AsString().size(), big.size());
    // RAWResponse is the whole reply from its declaration on, while ResponseXML begins and ends at
    // the response element inside the body, without the envelope.
    EXPECT_TRUE(client.RAWResponse.startsWith(QStringLiteral("<?xml")));
    EXPECT_TRUE(client.ResponseXML.startsWith(QStringLiteral("<NS1:BigResponse><return>ЖЖЖ")));
    EXPECT_TRUE(client.ResponseXML.endsWith(QStringLiteral("</return></NS1:BigResponse>")));
}

TEST(SOAPClient, ACreateCallTakesTheGUIDAndTheClientFreesItsObject)
{
    TSOAPTestServer server([](const TRecordedRequest& r) {
        const TSOAPRequest call = ReadSOAPRequest(r);
        // The call order_create arrives as ORDER.CREATE: the name is put in capitals and its
        // underscore becomes a dot.
        if (call.Method == QLatin1String("ORDER.CREATE"))
            return SOAPReply(SOAPEnvelope(QStringLiteral("<R GUID=\"{42}\"><return>1</return></R>")));
        return SOAPReply(SOAPReturn(call.Method, QStringLiteral("done")));
    });
    {
        // The inner block ends the client's life before the requests are read, because its
        // destructor sends the FREE counted below.
        TSOAPClient client(server.Address(), false, 0);
        client.Call(QStringLiteral("order_create"), nullptr, 0, 0);
        EXPECT_EQ(client.GUID, QStringLiteral("{42}"));
        client.Call(QStringLiteral("post"), nullptr, 0, 3);
    }
    const auto requests = server.Requests();
    // The create call, POST and FREE, in that order. The assertion stops the test on a mismatch,
    // since the lines below index up to 2.
    ASSERT_EQ(requests.size(), 3u);
    const TSOAPRequest post = ReadSOAPRequest(requests[1]);
    EXPECT_EQ(post.Method, QStringLiteral("POST"));
    EXPECT_EQ(post.GUID, QStringLiteral("{42}"));
    EXPECT_EQ(post.Object, QStringLiteral("3"));
    const TSOAPRequest free = ReadSOAPRequest(requests[2]);
    EXPECT_EQ(free.Method, QStringLiteral("FREE"));
    EXPECT_EQ(free.GUID, QStringLiteral("{42}"));
    EXPECT_TRUE(free.Params.isEmpty());

    // With the server gone, freeing still releases the client, and says nothing.
    const TRefusingPort refusing;
    // Held by pointer so that the destruction happens inside the check. The GUID makes the
    // destructor try a FREE call, which is refused; an exception leaving a destructor would by
    // default end the program.
    auto orphan = std::make_unique<TSOAPClient>(refusing.Address(), false, 300);
    orphan->GUID = QStringLiteral("{43}");
    EXPECT_NO_THROW(orphan.reset());
}

TEST(SOAPClient, TransportErrorsTellTheirStep)
{
    const TRefusingPort refusing;
    TSOAPClient client(refusing.Address(), false, 300);
    // The client puts its own prefix in front of the transport's message and keeps the step
    // number, so a caller can still tell a refusal (3) from silence (4).
    EXPECT_TRUE(CallError(client).startsWith(QLatin1String("SOAP: (3): ")));
    TSOAPTestServer server([](const TRecordedRequest&) { TServerReply r; r.Silent = true; return r; });
    TSOAPClient silent(server.Address(), false, 300);
    EXPECT_TRUE(CallError(silent).startsWith(QLatin1String("SOAP: (4): ")));
}

TEST(SOAPClient, CompressesBothWays)
{
    const QString text = QStringLiteral("Сжатый ответ é");
    QByteArray seen;
    TSOAPTestServer server([&](const TRecordedRequest& r) {
        seen = r.Body;
        const QByteArray answer = framework::TextToAnsiBytes(SOAPReturn(QStringLiteral("Z"), QStringLiteral("Сжатый ответ")));
        // The five-byte marker tells a deflated body from plain text; what follows it is the
        // compressed envelope.
        return HttpReply("$ZIP$" + framework::DeflateSOAPData(answer));
    });
    TSOAPClient client(server.Address(), true, 0);
    const TSOAPParam param(text);
    EXPECT_EQ(client.Call(QStringLiteral("zip"), &param, 1, 0), TScriptValue(QStringLiteral("Сжатый ответ")));
    ASSERT_TRUE(seen.startsWith("$ZIP$"));
    // "é" is not in the code page: it goes as a character reference.
    const QString expected = Declaration + EnvelopeStart + QStringLiteral("<ZIP><P0>") + text.left(text.size() - 1) +
                             QStringLiteral("&#233;</P0></ZIP>") + EnvelopeEnd;
    // Both sides go through Latin-1, where one byte is one character, so the comparison is byte
    // for byte.
    EXPECT_EQ(QString::fromLatin1(framework::InflateSOAPData(seen.mid(5))), QString::fromLatin1(ToAnsi(expected)));
    // RAWRequest shows what was sent, marker and compressed bytes included, while RAWResponse
    // holds the answer after inflating.
    EXPECT_EQ(client.RAWRequest, framework::AnsiBytesToText(seen));
    EXPECT_TRUE(client.RAWResponse.contains(QStringLiteral("Сжатый ответ")));
}

TEST(SOAPClient, RefusesDamagedOrOversizedCompressedAnswers)
{
    // The second sample is a good stream short of its last three bytes. They belong to the
    // four-byte checksum that ends a zlib stream, so the data must not pass for a complete answer.
    for (const QByteArray& data : {QByteArray("not a zlib stream"), framework::DeflateSOAPData("<a/>").chopped(3)}) {
        TSOAPTestServer server([&](const TRecordedRequest&) { return HttpReply("$ZIP$" + data); });
        // Compression is off for this client, yet the answer is treated as compressed: the marker
        // decides, not the setting.
        TSOAPClient client(server.Address(), false, 0);
        EXPECT_EQ(CallError(client), QStringLiteral("Client: compressed SOAP response is not a valid zlib stream"));
    }
    // A stream that grows beyond the limit stops there (the real limit is 256 MB; a small
    // one keeps the test fast).
    const QByteArray bomb = framework::DeflateSOAPData(QByteArray(3 << 20, '\0'));
    EXPECT_LT(bomb.size(), 10000);
    // The limit is inclusive: 3 MB is 3,145,728 bytes, and output of exactly that size passes. The
    // same stream fails below with a limit of 1 MB.
    EXPECT_EQ(framework::InflateSOAPData(bomb, 3 << 20).size(), 3 << 20);
    try {
        framework::InflateSOAPData(bomb, 1 << 20);
        ADD_FAILURE() << "inflated beyond the limit";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Client: compressed SOAP response is larger than 1 MB"));
    }
}

TEST(SOAPClient, AnAnswerLabelledUtf8KeepsEveryCharacter)
{
    const QString text = QStringLiteral("日本語 Привет €");
    for (const char* type : {"text/xml; charset=utf-8", "text/xml"}) {
        const bool utf8 = QByteArray(type).contains("utf-8");
        const QString answer = SOAPReturn(QStringLiteral("U"), text);
        TSOAPTestServer server([&](const TRecordedRequest&) {
            // When the reply leaves in the code page, each of the three Japanese characters has
            // already become a question mark, while the Cyrillic letters and the euro sign
            // survive.
            return HttpReply(utf8 ? answer.toUtf8() : ToAnsi(answer), type);
        });
        TSOAPClient client(server.Address(), false, 0);
        // Without the label the answer is read in the code page, which lacks the Japanese.
        EXPECT_EQ(client.Call(QStringLiteral("u"), nullptr, 0, 0).AsString(),
                  utf8 ? text : QStringLiteral("??? Привет €"))
            << type;
    }
}

TEST(SOAPClient, DialsTheProxyWithTheCredentialsOfTheDialledPart)
{
    struct Case
    {
        QString Address;
        QString Host, Url, User, Password, Connect, ProxyConnect, Referer;
        int Port;
    };
    // A dollar sign separates the target from the proxy that is dialled in its place. The
    // credentials follow the first @ of a part: in Иван;pa;ss@x the first semicolon ends the user
    // and all the rest, pa;ss@x, is the password, while secret without a semicolon is a password
    // with no user. With a proxy the target stays in Connect and also becomes the Referer, after
    // the prefix proxy:.
    const Case cases[] = {
        {QStringLiteral("srv:80/soap"), QStringLiteral("srv"), QStringLiteral("/soap"), {}, {}, QStringLiteral("srv:80/soap"), {}, {}, 80},
        {QStringLiteral("srv:80/soap@secret"), QStringLiteral("srv"), QStringLiteral("/soap"), {}, QStringLiteral("secret"),
         QStringLiteral("srv:80/soap@secret"), {}, {}, 80},
        {QStringLiteral("srv:80/soap@Иван;pa;ss@x"), QStringLiteral("srv"), QStringLiteral("/soap"), QStringLiteral("Иван"),
         QStringLiteral("pa;ss@x"), QStringLiteral("srv:80/soap@Иван;pa;ss@x"), {}, {}, 80},
        {QStringLiteral("srv:80/soap$gate:3128/relay@u;p"), QStringLiteral("gate"), QStringLiteral("/relay"), QStringLiteral("u"),
         QStringLiteral("p"), QStringLiteral("srv:80/soap"), QStringLiteral("gate:3128/relay@u;p"),
         QStringLiteral("proxy:srv:80/soap"), 3128},
    };
    for (const Case& c : cases) {
        TSOAPClient client(c.Address, false, 1234);
        EXPECT_EQ(client.HS->Host, c.Host) << c.Address.toStdString();
        EXPECT_EQ(client.HS->port, c.Port) << c.Address.toStdString();
        EXPECT_EQ(client.HS->url, c.Url) << c.Address.toStdString();
        EXPECT_EQ(client.HS->Referer, c.Referer) << c.Address.toStdString();
        EXPECT_EQ(client.HS->Timeout, 1234);
        EXPECT_EQ(client.User, c.User) << c.Address.toStdString();
        EXPECT_EQ(client.Password, c.Password) << c.Address.toStdString();
        EXPECT_EQ(client.Connect, c.Connect) << c.Address.toStdString();
        EXPECT_EQ(client.ProxyConnect, c.ProxyConnect) << c.Address.toStdString();
    }

    // Through the proxy: the credentials go with every call, the target as the Referer.
    TFixedServer fixed(SOAPReturn(QStringLiteral("M"), QStringLiteral("ok")));
    // The name target is not dialled: the connection goes to the server after the dollar sign, and
    // target travels in the Referer. The semicolon between user and password becomes a colon
    // before the Base64 encoding.
    TSOAPClient client(QStringLiteral("target:81/x$") + fixed.Server.Address() + QStringLiteral("@Иван;пароль"), false, 0);
    client.Call(QStringLiteral("m"), nullptr, 0, 0);
    const TRecordedRequest sent = fixed.Server.Requests().back();
    EXPECT_EQ(sent.Header("Authorization"), "Basic " + ToAnsi(QStringLiteral("Иван:пароль")).toBase64());
    EXPECT_EQ(sent.Header("Referer"), "proxy:target:81/x");
}

TEST(SOAPClient, AsXMLLeavesThePasswordsOut)
{
    TSOAPClient client(QStringLiteral("srv:80/soap@user;secret$gate:3128/relay@u;hidden"), true, 500);
    // A GUID makes the destructor attempt a FREE call at the end of the test; its failure raises
    // nothing.
    client.GUID = QStringLiteral("{G}");
    const auto node = client.AsXML(QStringLiteral("client"));
    // USER is that of the dialled proxy, and both addresses are cut before their @, which removes
    // the passwords along with the user names.
    EXPECT_EQ(node->Code(), QStringLiteral("<client FCOMPRESS=\"1\" DOWNLOADEDFILE=\"0\" CONNECT=\"srv:80/soap\" "
                                           "GUID=\"{G}\" USER=\"u\" PROXYCONNECT=\"gate:3128/relay\" PORT=\"0\" "
                                           "TIMEOUT=\"500\"/>"));
    EXPECT_FALSE(node->Code().contains(QLatin1String("secret")));
    EXPECT_FALSE(node->Code().contains(QLatin1String("hidden")));
}

TEST(SOAPClient, EveryValueArrivesAndComesBackUnchanged)
{
    // The server reads each parameter with the XML model and returns it, labelled UTF-8.
    TSOAPTestServer server([](const TRecordedRequest& r) {
        // The reply is built from the parsed value, so an escaping mistake on either leg shows as
        // a difference.
        const TSOAPRequest call = ReadSOAPRequest(r);
        return HttpReply(SOAPReturn(QStringLiteral("Echo"), call.Params.value(0)).toUtf8(), "text/xml; charset=utf-8");
    });
    for (const bool compress : {false, true}) {
        TSOAPClient client(server.Address(), compress, 5000);
        for (const QString& value : RoundTripValues()) {
            const TSOAPParam param(value);
            EXPECT_EQ(client.Call(QStringLiteral("echo"), &param, 1, 0), TScriptValue(value))
                << value.toStdString() << (compress ? " compressed" : "");
        }
    }
    // Characters the 8-bit code page lacks travel as character references.
    int references = 0;
    // A match is a bool that adds 1. The number 128512 lies above 65535, so its character takes
    // two UTF-16 units in a QString but must travel as a single reference. The deflated request
    // does not show the text and is not counted.
    for (const TRecordedRequest& r : server.Requests())
        references += r.Body.contains("<P0>&#128512; &#66376; mixed &#119070;</P0>");
    EXPECT_EQ(references, 1); // the uncompressed request
}
