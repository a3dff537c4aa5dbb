/*
 * Drives the HTTP transport against a local server that records what it receives and replies as
 * the test dictates. A test gives the server's address to a THttpSOAP, posts a query and compares
 * the recorded request, the answer or the raised message. Failures are told apart by the number at
 * the head of the message: 3 where the connection is refused, 4 where no reply begins, 7 where a
 * body does not complete. Credentials, Referer and Timeout are set as fields before Post.
 */
#include "Libs/services/soap/http_soap.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/exception.h"

#include "support/qstring_print.h"
#include "support/soap_test_server.h"

#include <gtest/gtest.h>

using framework::THttpSOAP;

namespace {

TServerReply Echo(const TRecordedRequest&)
{
    return HttpReply("<ok/>");
}

// The message Post raises, or "(no error)".
QString PostError(THttpSOAP& hs, const QByteArray& query = "<q/>")
{
    QByteArray answer;
    try {
        hs.Post(query, answer);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(HttpSOAP, SendsExactlyItsHeaderLinesAndTheBodyUnchanged)
{
    struct Case
    {
        QString User, Password, Referer;
        QList<QByteArray> Extra; // the lines before Content-Type
    };
    // "Иван:пароль" in Windows-1251, Base64-encoded.
    const QByteArray basic = "Authorization: Basic " + ToAnsi(QStringLiteral("Иван:пароль")).toBase64();
    const Case cases[] = {
        {{}, {}, {}, {}},
        {QStringLiteral("Иван"), {}, {}, {}}, // a user without a password sends nothing
        {QStringLiteral("Иван"), QStringLiteral("пароль"), {}, {basic}},
        {QStringLiteral("Иван"), QStringLiteral("пароль"), QStringLiteral("proxy:h:1/x"), {basic, "Referer: proxy:h:1/x"}},
        {{}, {}, QStringLiteral("proxy:h:1/x"), {"Referer: proxy:h:1/x"}},
    };
    TSOAPTestServer server(Echo);
    THttpSOAP hs(server.Address());
    // Eleven bytes, with a zero among them. The length is passed along because a QByteArray made
    // from a bare char pointer would stop at that zero; sizeof also counts the terminator, hence
    // the minus one.
    static const char raw[] = "<q>\x00\xff\r\n</q>";
    const QByteArray query(raw, sizeof(raw) - 1);
    for (const Case& c : cases) {
        // One client runs through the rows in turn, so the last row, with no user, also shows that
        // the Authorization line of the row before does not linger.
        hs.User = c.User;
        hs.Password = c.Password;
        hs.Referer = c.Referer;
        QByteArray answer;
        hs.Post(query, answer);
        EXPECT_EQ(answer, "<ok/>");
        const TRecordedRequest sent = server.Requests().back();
        EXPECT_EQ(sent.RequestLine, "POST /soap HTTP/1.1");
        QList<QByteArray> expected{"Host: 127.0.0.1:" + QByteArray::number(server.Port())};
        expected << c.Extra << "Content-Type: text/xml" << "CONTENT-LENGTH: 11" << "CONNECTION: KEEP-ALIVE";
        EXPECT_EQ(sent.Headers, expected) << c.User.toStdString() << c.Referer.toStdString();
        EXPECT_EQ(sent.Body, query);
    }
}

TEST(HttpSOAP, ALargeBodyGoesWithoutExpectOrAccept)
{
    TSOAPTestServer server(Echo);
    THttpSOAP hs(server.Address());
    QByteArray query(300 * 1024, 'x');
    // A changing byte at every 997th position makes a lost or shifted block visible, which a run
    // of x alone would hide.
    for (qsizetype i = 0; i < query.size(); i += 997)
        query[i] = char(i % 251);
    QByteArray answer;
    hs.Post(query, answer);
    const TRecordedRequest sent = server.Requests().back();
    EXPECT_EQ(sent.Body, query);
    EXPECT_TRUE(sent.Header("Expect").isEmpty());
    EXPECT_TRUE(sent.Header("Accept").isEmpty());
    EXPECT_EQ(sent.Header("Content-Length"), QByteArray::number(query.size()));
    // Host, Content-Type, Content-Length and Connection make four, so a line added because of the
    // size would raise the count.
    EXPECT_EQ(sent.Headers.size(), 4);
}

TEST(HttpSOAP, TheContentTypeTellsWhetherTheAnswerIsUtf8)
{
    const QByteArray body = QStringLiteral("<a>日本 Привет</a>").toUtf8();
    struct Case
    {
        QByteArray ContentType;
        bool Utf8;
    };
    // The charset is recognised in either letter case. In the last two rows the text up to and
    // including x= has 27 characters: 23 more reach 50 and the charset is ignored, 22 more stay at
    // 49 and it is seen.
    const Case cases[] = {
        {"text/xml; charset=UTF-8", true},
        {"text/xml; Charset=utf-8", true},
        {"text/xml; charset=windows-1251", false},
        {"", false},
        // 50 characters or more are not examined.
        {"text/xml; charset=utf-8; x=" + QByteArray(23, 'y'), false},
        {"text/xml; charset=utf-8; x=" + QByteArray(22, 'y'), true},
    };
    for (const Case& c : cases) {
        TSOAPTestServer server([&](const TRecordedRequest&) { return HttpReply(body, c.ContentType); });
        THttpSOAP hs(server.Address());
        QByteArray answer;
        hs.Post("<q/>", answer);
        EXPECT_EQ(answer, body) << c.ContentType.constData();
        EXPECT_EQ(hs.UTF8Answer, c.Utf8) << c.ContentType.constData();
    }
}

TEST(HttpSOAP, AnAnswerWithoutLengthIsReadUntilTheServerCloses)
{
    const QByteArray body(100000, 'z');
    TSOAPTestServer server([&](const TRecordedRequest&) { return HttpReply(body, "text/xml", false); });
    THttpSOAP hs(server.Address());
    QByteArray answer;
    // The length is left out of the reply, so the close is the only mark of the end, and all
    // 100000 bytes must be gathered before Post returns.
    hs.Post("<q/>", answer);
    EXPECT_EQ(answer, body);
    hs.Post("<again/>", answer); // a new connection after the close
    // The variable still held the first body, so equality also shows that Post replaces its
    // content instead of appending.
    EXPECT_EQ(answer, body);
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST(HttpSOAP, FailuresTellTheStepAndNothingHangs)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n";
    struct Case
    {
        const char* Name;
        TServerReply Reply;
        const char* Step;
    };
    TServerReply silent;
    silent.Silent = true;
    TServerReply drip;
    drip.Bytes = head + "Content-Length: 20\r\n\r\n";
    drip.DripFrom = drip.Bytes.size(); // the headers at once, then the body byte by byte
    // Exactly the 20 bytes announced, so only their slowness can make this case fail.
    drip.Bytes += "<abcdefghijklmnopq/>";
    drip.DripMs = 1000;
    TServerReply neverClosed;
    // No length is given and the connection stays open, so the end of the body can never be known.
    neverClosed.Bytes = head + "\r\n<partial";
    neverClosed.HoldOpen = true;
    TServerReply cut;
    cut.Bytes = head + "Content-Length: 100\r\n\r\n<only a part";
    cut.Close = true;
    TServerReply huge;
    // A client that reserved the claimed length at once would fail on memory; the expected outcome
    // is an ordinary error of the reading step.
    huge.Bytes = head + "Content-Length: 1000000000000\r\n\r\n<a few bytes/>";
    huge.Close = true;
    TServerReply hugeOpen = huge;
    hugeOpen.Close = false;
    hugeOpen.HoldOpen = true;
    const Case cases[] = {
        {"silent", silent, "(4): "},
        {"drip", drip, "(7): "},
        {"never closed", neverClosed, "(7): "},
        {"cut short", cut, "(7): "},
        {"claims 10^12 bytes, then closes", huge, "(7): "},
        {"claims 10^12 bytes, stays open", hugeOpen, "(7): "},
    };
    for (const Case& c : cases) {
        TSOAPTestServer server([&](const TRecordedRequest&) { return c.Reply; });
        THttpSOAP hs(server.Address());
        hs.Timeout = 300;
        const QString message = PostError(hs);
        EXPECT_TRUE(message.startsWith(QLatin1String(c.Step))) << c.Name << ": " << message.toStdString();
    }

    // Silence on a connection kept from an earlier exchange is bounded the same way.
    int calls = 0;
    TSOAPTestServer server([&](const TRecordedRequest&) {
        TServerReply reply = HttpReply("<ok/>");
        // The first request is answered and later ones are not, so the second Post meets the
        // silence after an exchange that worked.
        reply.Silent = ++calls > 1;
        return reply;
    });
    THttpSOAP kept(server.Address());
    kept.Timeout = 300;
    EXPECT_EQ(PostError(kept), QStringLiteral("(no error)"));
    const QString keptMessage = PostError(kept);
    EXPECT_TRUE(keptMessage.startsWith(QLatin1String("(4): "))) << keptMessage.toStdString();

    const TRefusingPort refusing;
    THttpSOAP refused(refusing.Address());
    refused.Timeout = 300;
    const QString message = PostError(refused);
    EXPECT_TRUE(message.startsWith(QLatin1String("(3): "))) << message.toStdString();
}

TEST(HttpSOAP, AnAddressNeedsItsPort)
{
    // The first has no port at all; in the second the first colon is followed by slashes, and its
    // 21 is not taken as the port.
    for (const char* address : {"localhost/soap", "ftp://localhost:21/soap"})
        EXPECT_THROW(THttpSOAP{QString::fromLatin1(address)}, EConvertError) << address;
    THttpSOAP hs(QStringLiteral("server:8080/app/soap"));
    EXPECT_EQ(hs.Host, QStringLiteral("server"));
    EXPECT_EQ(hs.port, 8080);
    EXPECT_EQ(hs.url, QStringLiteral("/app/soap"));
}
