/*
 * Plays the server end of HTTP exchanges on the loopback address. A thread of its own accepts one
 * connection at a time, cuts requests out of the byte stream, records each and writes what the
 * handler returns for it. The constructor blocks until that thread has a port; the destructor
 * raises a stop flag that the wait loops poll, then joins. The threads share the flag, an atomic,
 * and the request list, which a mutex guards. Beside it stand helpers for a test's surroundings: a
 * port that refuses, certificates made by openssl and an environment variable changed for a scope.
 */
#include "soap_test_server.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <chrono>
#include <future>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

QByteArray TRecordedRequest::Header(const QByteArray& name) const
{
    for (const QByteArray& line : Headers) {
        const qsizetype colon = line.indexOf(':');
        // A colon at 0 or none at all is no header. "Content-Length: 12" has its colon at 14 and
        // yields "12".
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

TServerReply HttpReply(const QByteArray& body, const QByteArray& contentType, bool withLength)
{
    QByteArray head = "HTTP/1.1 200 OK\r\n";
    if (!contentType.isEmpty())
        head += "Content-Type: " + contentType + "\r\n";
    if (withLength)
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    TServerReply reply;
    reply.Bytes = head + "\r\n" + body;
    reply.Close = !withLength; // without a length, the end of the body is the close
    return reply;
}

namespace {

// Accepts connections as TLS sockets that start their handshake at once.
class TTLSServer : public QTcpServer
{
public:
    explicit TTLSServer(const TServerTLS& tls)
    {
        QFile cert(tls.CertificateFile);
        QFile key(tls.KeyFile);
        if (cert.open(QIODevice::ReadOnly))
            fCertificate = QSslCertificate(cert.readAll());
        // QSslKey must be told the algorithm; Ec fits the prime256v1 keys that TTestCertificates
        // makes, and a key of another kind would load as null.
        if (key.open(QIODevice::ReadOnly))
            fKey = QSslKey(key.readAll(), QSsl::Ec);
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Certificate and key must be in place before startServerEncryption, which begins the
        // handshake with them. The accept loop waits for its end.
        socket->setLocalCertificate(fCertificate);
        socket->setPrivateKey(fKey);
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        addPendingConnection(socket);
        socket->startServerEncryption();
    }

private:
    QSslCertificate fCertificate;
    QSslKey fKey;
};

} // namespace

TSOAPTestServer::TSOAPTestServer(THandler handler, const TServerTLS& tls) : fHandler(std::move(handler)), fTLS(tls)
{
    // Each way out of listen must set this promise, or the constructor would wait forever. A
    // failed listen gives port 0.
    std::promise<int> port;
    std::future<int> ready = port.get_future();
    fThread = std::thread([this, &port]() {
        // Built inside the thread because Qt sockets belong to the thread that creates them. No
        // event loop runs here, so all progress comes from the waitFor calls.
        std::unique_ptr<QTcpServer> owned =
            fTLS.CertificateFile.isEmpty() ? std::make_unique<QTcpServer>() : std::make_unique<TTLSServer>(fTLS);
        QTcpServer& server = *owned;
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            port.set_value(0);
            return;
        }
        port.set_value(server.serverPort());
        while (!fStop) {
            // The short timeout bounds how long the destructor waits for an idle server.
            if (!server.waitForNewConnection(20))
                continue;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            if (!socket)
                continue;
            // The server is the socket's parent until now; after this the unique_ptr is its only
            // owner.
            socket->setParent(nullptr);
            // A TLS client that gives up on the certificate never finishes its handshake.
            if (auto* tlsSocket = qobject_cast<QSslSocket*>(socket.get()); tlsSocket && !tlsSocket->waitForEncrypted(2000))
                continue;
            // Returns when the connection is finished with; until then a second client waits in
            // the listen queue.
            Serve(*socket);
        }
    });
    fPort = ready.get();
}

TSOAPTestServer::~TSOAPTestServer()
{
    // Must come before join, since the thread's loops end only on this flag.
    fStop = true;
    fThread.join();
}

QString TSOAPTestServer::Address(const QString& path) const
{
    return QStringLiteral("127.0.0.1:%1").arg(fPort) + path;
}

QString TSOAPTestServer::Url(const QString& path) const
{
    return (fTLS.CertificateFile.isEmpty() ? QStringLiteral("http://") : QStringLiteral("https://")) + Address(path);
}

std::vector<TRecordedRequest> TSOAPTestServer::Requests() const
{
    // Hands out a copy made under the lock, so a test can walk it while the thread goes on
    // recording.
    std::lock_guard lock(fMutex);
    return fRequests;
}

bool TSOAPTestServer::WaitForData(QTcpSocket& socket)
{
    while (!fStop) {
        // Bytes are looked for before the state, so what a client sent just before closing is
        // still read.
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(20))
            return true;
        if (socket.state() != QAbstractSocket::ConnectedState)
            return false;
    }
    return false;
}

void TSOAPTestServer::Pause(QTcpSocket& socket, int ms)
{
    // Waits in slices of 10 ms to notice a stop or a disconnect early. A pause of 25 ms with a
    // quiet client takes three slices, about 30 ms. What arrives meanwhile is thrown away and
    // never reaches Serve's buffer.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!fStop && socket.state() == QAbstractSocket::ConnectedState && std::chrono::steady_clock::now() < until) {
        if (socket.waitForReadyRead(10))
            socket.readAll(); // the client has nothing more to say; keep the buffer empty
    }
}

void TSOAPTestServer::Serve(QTcpSocket& socket)
{
    // Lives as long as the connection: bytes read beyond one request are the start of the next.
    QByteArray buffer;
    while (!fStop) {
        qsizetype headEnd = -1;
        while ((headEnd = buffer.indexOf("\r\n\r\n")) < 0) {
            if (!WaitForData(socket))
                return;
            buffer += socket.readAll();
        }
        TRecordedRequest request;
        // The cut at headEnd drops the last line's CR LF, so only the lines before it still end in
        // CR.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            if (line.endsWith('\r'))
                line.chop(1);
            if (i == 0)
                request.RequestLine = line;
            else
                request.Headers << line;
        }
        // A missing length reads as 0, which makes the request complete at its blank line.
        const qsizetype length = request.Header("Content-Length").toLongLong();
        const qsizetype bodyStart = headEnd + 4;
        // With headEnd at 100 and a length of 50, the body starts at 104 and the loop reads until
        // 154 bytes are there.
        while (buffer.size() < bodyStart + length) {
            if (!WaitForData(socket))
                return;
            buffer += socket.readAll();
        }
        request.Body = buffer.mid(bodyStart, length);
        buffer.remove(0, bodyStart + length);
        {
            // Recorded before the handler runs, so a client that has its answer can count on
            // finding the request in Requests(). The lock is released first, which lets a handler
            // call Requests() itself.
            std::lock_guard lock(fMutex);
            fRequests.push_back(request);
        }
        // Runs on the server's thread: state a handler shares with the test needs its own
        // synchronization.
        const TServerReply reply = fHandler(request);
        if (reply.Silent) {
            Pause(socket, 60000);
            return;
        }
        // For 100 bytes with DripFrom 90 and DripMs 50, 90 bytes go out together and ten follow
        // singly, over at least half a second.
        if (reply.DripMs > 0) {
            socket.write(reply.Bytes.left(reply.DripFrom));
            for (qsizetype i = reply.DripFrom; i < reply.Bytes.size() && !fStop; ++i) {
                socket.write(reply.Bytes.mid(i, 1));
                socket.waitForBytesWritten(100);
                Pause(socket, reply.DripMs);
                if (socket.state() != QAbstractSocket::ConnectedState)
                    return;
            }
        } else {
            socket.write(reply.Bytes);
            // write only queues; without an event loop these waits are what sends the rest.
            while (socket.bytesToWrite() > 0 && socket.state() == QAbstractSocket::ConnectedState && !fStop)
                socket.waitForBytesWritten(20);
        }
        if (reply.HoldOpen) {
            Pause(socket, 60000);
            return;
        }
        if (reply.Close) {
            socket.disconnectFromHost();
            // The disconnect may already be complete, and waitForDisconnected is not allowed on an
            // unconnected socket.
            if (socket.state() != QAbstractSocket::UnconnectedState)
                socket.waitForDisconnected(1000);
            return;
        }
    }
}

TRefusingPort::TRefusingPort()
{
    // Without SO_REUSEADDR, which QTcpServer would set: nothing else binds the port then.
    fSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed port asks the system to pick one; getsockname then reads back which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fSocket < 0 || ::bind(fSocket, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::getsockname(fSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return; // port 0: the client's connection fails all the same
    fPort = ntohs(address.sin_port);
}

TRefusingPort::~TRefusingPort()
{
    if (fSocket >= 0)
        ::close(fSocket);
}

QString TRefusingPort::Address(const QString& Path) const
{
    return QStringLiteral("127.0.0.1:%1").arg(fPort) + Path;
}

namespace {

// Runs openssl with the arguments in the folder; answers its complaint, empty on success.
QString RunOpenSSL(const QString& folder, const QStringList& arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    // A program that cannot start or runs past 20 seconds counts as failed too. The exit status is
    // asked first because an exit code means nothing after a crash.
    if (!openssl.waitForFinished(20000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        return QStringLiteral("openssl %1: %2").arg(arguments.join(u' '), QString::fromLocal8Bit(openssl.readAll()));
    return {};
}

} // namespace

TTestCertificates::TTestCertificates() : fDir(std::make_shared<QTemporaryDir>())
{
    const QString folder = fDir->path();
    const auto write = [&folder](const QString& name, const QByteArray& text) {
        QFile file(folder + u'/' + name);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    // The client dials an address, so the name to match must be an IP entry; a DNS entry would not
    // match it.
    write(QStringLiteral("server.ext"), "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                                        "extendedKeyUsage=serverAuth\n");
    write(QStringLiteral("other.ext"), "subjectAltName=DNS:other.example\nbasicConstraints=CA:FALSE\n"
                                       "extendedKeyUsage=serverAuth\n");
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // The order matters: the CA comes first because its key signs both certificates, and each
    // signing request precedes the step that signs it.
    const QList<QStringList> steps = {
        QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
            QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Test CA", "-addext",
                        "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
        QStringList{QStringLiteral("req")} + ec +
            QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
        QStringList{"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                    "-out", "server.pem", "-days", "2", "-extfile", "server.ext"},
        QStringList{QStringLiteral("req")} + ec +
            QStringList{"-keyout", "other.key", "-out", "other.csr", "-subj", "/CN=other.example"},
        QStringList{"x509", "-req", "-in", "other.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                    "-out", "other.pem", "-days", "2", "-extfile", "other.ext"},
    };
    // The first failure leaves all the paths empty. An empty CertificateFile makes TSOAPTestServer
    // speak plain HTTP, so check Error before using them.
    for (const QStringList& step : steps) {
        Error = RunOpenSSL(folder, step);
        if (!Error.isEmpty())
            return;
    }
    // These paths lie in the temporary folder, which lasts until the last copy of this object is
    // gone.
    CAFile = folder + QStringLiteral("/ca.pem");
    Server = {folder + QStringLiteral("/server.pem"), folder + QStringLiteral("/server.key")};
    OtherHost = {folder + QStringLiteral("/other.pem"), folder + QStringLiteral("/other.key")};
}

// The old value is read before the body changes it. fHad tells a variable that was set but empty
// from one that was not set, since qgetenv returns empty for both.
TScopedEnv::TScopedEnv(const char* name, const QByteArray& value) : fName(name), fOld(qgetenv(name)), fHad(qEnvironmentVariableIsSet(name))
{
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

TScopedEnv::~TScopedEnv()
{
    if (fHad)
        qputenv(fName.constData(), fOld);
    else
        qunsetenv(fName.constData());
}
