#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A local HTTP server on 127.0.0.1 for the SOAP client's tests, on a port the system
// picks. It runs on its own thread, records each request as sent (request line, header
// lines, body) and plays what the test's handler answers. Connections stay open between
// requests unless an answer closes them. The server stops when the object dies.

struct TRecordedRequest
{
    QByteArray RequestLine;
    QList<QByteArray> Headers; // as sent, without their CR LF
    QByteArray Body;

    // The value of the first header so named (any case); empty when absent.
    QByteArray Header(const QByteArray& name) const;
};

struct TServerReply
{
    QByteArray Bytes;   // written as they are: status line, headers and body
    int DripMs = 0;     // above 0: from DripFrom on, one byte, then this pause, and so on
    qsizetype DripFrom = 0;
    bool Silent = false; // nothing is written; the connection stays open
    bool Close = false;  // the connection closes after Bytes
    bool HoldOpen = false; // after Bytes the connection stays open, silent
};

// "HTTP/1.1 200 OK" with Content-Type (none when empty) and Content-Length (unless
// withLength is false) over body.
TServerReply HttpReply(const QByteArray& body, const QByteArray& contentType = "text/xml", bool withLength = true);

// A certificate and its private key (PEM files) that make the server speak TLS.
struct TServerTLS
{
    QString CertificateFile;
    QString KeyFile;
};

class TSOAPTestServer
{
public:
    using THandler = std::function<TServerReply(const TRecordedRequest&)>;

    explicit TSOAPTestServer(THandler handler, const TServerTLS& tls = {});
    ~TSOAPTestServer();
    TSOAPTestServer(const TSOAPTestServer&) = delete;
    TSOAPTestServer& operator=(const TSOAPTestServer&) = delete;

    int Port() const { return fPort; }
    // "127.0.0.1:<port>" + path, the address form the client dials.
    QString Address(const QString& path = QStringLiteral("/soap")) const;
    // "http://127.0.0.1:<port>" + path, or "https://..." for a TLS server.
    QString Url(const QString& path = QStringLiteral("/soap")) const;
    std::vector<TRecordedRequest> Requests() const;

private:
    void Run();
    void Serve(class QTcpSocket& socket);
    bool WaitForData(QTcpSocket& socket);
    void Pause(QTcpSocket& socket, int ms);

    THandler fHandler;
    TServerTLS fTLS;
    int fPort = 0;
    std::atomic<bool> fStop{false};
    mutable std::mutex fMutex;
    std::vector<TRecordedRequest> fRequests;
    std::thread fThread;
};

// A port on 127.0.0.1 that refuses every connection while the object lives: a socket is
// bound to it but never listens, so no other test (in this program or another that ctest
// runs beside it) can be given the port and answer in its place.
class TRefusingPort
{
public:
    TRefusingPort();
    ~TRefusingPort();
    TRefusingPort(const TRefusingPort&) = delete;
    TRefusingPort& operator=(const TRefusingPort&) = delete;

    int Port() const { return fPort; }
    // "127.0.0.1:<port>" + Path, the address form the client dials.
    QString Address(const QString& Path = QStringLiteral("/soap")) const;

private:
    int fSocket = -1;
    int fPort = 0;
};

// Certificates made for a test by the openssl program, in a folder of their own: a CA,
// a server certificate it signed for 127.0.0.1, and one it signed for another host name.
struct TTestCertificates
{
    TTestCertificates(); // Error tells what failed, empty when all is made
    QString Error;
    QString CAFile;
    TServerTLS Server;      // valid for the address 127.0.0.1
    TServerTLS OtherHost;   // valid for "other.example" only

private:
    std::shared_ptr<class QTemporaryDir> fDir;
};

// Sets an environment variable while it lives (an empty value unsets it), then restores it.
class TScopedEnv
{
public:
    TScopedEnv(const char* name, const QByteArray& value);
    ~TScopedEnv();

private:
    QByteArray fName;
    QByteArray fOld;
    bool fHad;
};
