/*
 * Serves scripted HTTP answers on the loopback address from a thread of its own, one connection at
 * a time. The thread accepts a connection and reads requests from it in turn; it records each one,
 * asks the handler for a reply and writes that at once, in drips or not at all. The request list
 * is shared with the test under fMutex. Waits are short or watch fStop, so the destructor can end
 * the thread even in the middle of a reply.
 */
#include "soap_test_server.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <future>

QByteArray TRecordedRequest::Header(const QByteArray& name) const
{
    for (const QByteArray& line : Headers) {
        const qsizetype colon = line.indexOf(':');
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

TSOAPTestServer::TSOAPTestServer(THandler handler) : fHandler(std::move(handler))
{
    // The constructor waits for the port, so a test can connect as soon as the object exists. A
    // failed listen gives port 0.
    std::promise<int> port;
    std::future<int> ready = port.get_future();
    fThread = std::thread([this, &port]() {
        // Created inside the thread because Qt sockets belong to the thread that makes them. Port
        // 0 lets the system pick a free one.
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            port.set_value(0);
            return;
        }
        port.set_value(server.serverPort());
        while (!fStop) {
            if (!server.waitForNewConnection(20))
                continue;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            if (socket)
                Serve(*socket);
        }
    });
    fPort = ready.get();
}

TSOAPTestServer::~TSOAPTestServer()
{
    // Must come before the join, which would otherwise wait for a loop that does not end.
    fStop = true;
    fThread.join();
}

QString TSOAPTestServer::Address(const QString& path) const
{
    return QStringLiteral("127.0.0.1:%1").arg(fPort) + path;
}

std::vector<TRecordedRequest> TSOAPTestServer::Requests() const
{
    std::lock_guard lock(fMutex);
    return fRequests;
}

bool TSOAPTestServer::WaitForData(QTcpSocket& socket)
{
    while (!fStop) {
        // Bytes already received count first, so data sent just before a disconnect is still read.
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(20))
            return true;
        if (socket.state() != QAbstractSocket::ConnectedState)
            return false;
    }
    return false;
}

void TSOAPTestServer::Pause(QTcpSocket& socket, int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Waiting on the socket instead of sleeping lets Qt notice a disconnect, as this thread runs
    // no event loop.
    while (!fStop && socket.state() == QAbstractSocket::ConnectedState && std::chrono::steady_clock::now() < until) {
        if (socket.waitForReadyRead(10))
            socket.readAll(); // the client has nothing more to say; keep the buffer empty
    }
}

void TSOAPTestServer::Serve(QTcpSocket& socket)
{
    // Lives across requests: bytes read beyond one request are the start of the next on the same
    // connection.
    QByteArray buffer;
    while (!fStop) {
        qsizetype headEnd = -1;
        while ((headEnd = buffer.indexOf("\r\n\r\n")) < 0) {
            if (!WaitForData(socket))
                return;
            buffer += socket.readAll();
        }
        TRecordedRequest request;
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
        // Without the header the text is empty, the conversion gives 0 and the body is empty.
        const qsizetype length = request.Header("Content-Length").toLongLong();
        // Skips the four bytes of the blank line: a header block ending at 100 puts the body at
        // 104.
        const qsizetype bodyStart = headEnd + 4;
        while (buffer.size() < bodyStart + length) {
            if (!WaitForData(socket))
                return;
            buffer += socket.readAll();
        }
        request.Body = buffer.mid(bodyStart, length);
        buffer.remove(0, bodyStart + length);
        {
            // Recorded before the reply, so a client that has its answer finds its request in the
            // list. The lock is released before the handler runs.
            std::lock_guard lock(fMutex);
            fRequests.push_back(request);
        }
        const TServerReply reply = fHandler(request);
        if (reply.Silent) {
            Pause(socket, 60000);
            return;
        }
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
            // write only queues the bytes; with no event loop, these waits push them out.
            while (socket.bytesToWrite() > 0 && socket.state() == QAbstractSocket::ConnectedState && !fStop)
                socket.waitForBytesWritten(20);
        }
        if (reply.HoldOpen) {
            Pause(socket, 60000);
            return;
        }
        // Without Close the loop goes on to the next request on this connection.
        if (reply.Close) {
            socket.disconnectFromHost();
            if (socket.state() != QAbstractSocket::UnconnectedState)
                socket.waitForDisconnected(1000);
            return;
        }
    }
}

int RefusingPort()
{
    // Listening briefly finds a free port. Once closed, it refuses connections unless another
    // program takes it in the meantime.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const int port = server.serverPort();
    server.close();
    return port;
}
