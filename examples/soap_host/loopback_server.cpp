#include "loopback_server.h"

#include "Libs/services/text/ansi_bytes.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_text.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <future>
#include <memory>

namespace {

// The answer of Method whose return element holds Value, or a fault with Value as its
// faultstring; the envelope goes in the 8-bit code page, byte for byte.
QByteArray Envelope(const QString& Method, const QString& Value, bool Fault)
{
    const QString inner =
        Fault ? QStringLiteral("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>%1</faultstring>"
                               "</SOAP-ENV:Fault>")
                    .arg(XMLEncodeText(Value))
              : QStringLiteral("<NS1:%1Response><return>%2</return></NS1:%1Response>").arg(Method, XMLEncodeText(Value));
    const QByteArray body = framework::TextToAnsiBytes(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
                       "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>") +
        inner + QStringLiteral("</SOAP-ENV:Body></SOAP-ENV:Envelope>"));
    return (Fault ? QByteArray("HTTP/1.1 500 Internal Server Error\r\n") : QByteArray("HTTP/1.1 200 OK\r\n")) +
           "Content-Type: text/xml\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
           body;
}

} // namespace

TLoopbackServer::TLoopbackServer()
{
    std::promise<int> ready;
    std::future<int> port = ready.get_future();
    fThread = std::thread([this, &ready] {
        QTcpServer server;
        ready.set_value(server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0);
        // One request a connection: the answer says "Connection: close" and the server
        // closes, so that each client's next call connects anew. The loop ends with the object.
        while (!fStop) {
            if (!server.waitForNewConnection(20))
                continue;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            QByteArray request;
            while (!fStop && socket->state() == QAbstractSocket::ConnectedState) {
                if (socket->bytesAvailable() > 0 || socket->waitForReadyRead(20))
                    request += socket->readAll();
                // Its header lines, an empty line, then Content-Length bytes of body.
                const qsizetype headEnd = request.indexOf("\r\n\r\n");
                if (headEnd < 0)
                    continue;
                qsizetype length = 0;
                for (const QByteArray& line : request.left(headEnd).split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                if (request.size() < headEnd + 4 + length)
                    continue;
                socket->write(Answer(request.mid(headEnd + 4, length)));
                socket->waitForBytesWritten(1000);
                socket->disconnectFromHost();
                break;
            }
        }
    });
    fPort = port.get();
}

TLoopbackServer::~TLoopbackServer()
{
    fStop = true;
    fThread.join();
}

QString TLoopbackServer::Address() const
{
    return QStringLiteral("127.0.0.1:%1/soap").arg(fPort.load());
}

QStringList TLoopbackServer::Calls() const
{
    std::lock_guard lock(fMutex);
    return fCalls;
}

QString TLoopbackServer::FirstRequest() const
{
    std::lock_guard lock(fMutex);
    return fFirstRequest;
}

QByteArray TLoopbackServer::File(const QString& Name) const
{
    std::lock_guard lock(fMutex);
    return fFiles.value(Name);
}

QByteArray TLoopbackServer::Answer(const QByteArray& Body)
{
    std::lock_guard lock(fMutex);
    // The request is text in the 8-bit code page: read byte for byte, so that a file slice
    // (one character per byte) arrives whole. The method element is the Body's first child,
    // its parameters are P0, P1, ...
    const QString request = framework::AnsiBytesToText(Body);
    if (fFirstRequest.isEmpty())
        fFirstRequest = request;
    const auto doc = TXMLNode::CreateDoc(request);
    TXMLNode* call = doc->GetNodebyIndex(0)->GetNodebyIndex(0);
    const QString method = call->Name;
    QStringList p;
    for (const auto& param : call->Nodes())
        p << param->Value();
    fCalls << method;

    if (method == QLatin1String("HELLO"))
        return Envelope(method, QStringLiteral("Привет, ") + p.value(0), false);
    if (method == QLatin1String("DIVIDE")) {
        if (p.value(1).toInt() == 0)
            return Envelope(method, QStringLiteral("Division by zero"), true);
        return Envelope(method, QString::number(p.value(0).toInt() / p.value(1).toInt()), false);
    }
    // The file operations. A download asks for the size (-1: no such file), then slices
    // (name, position, count) until one comes back empty; a slice of n bytes travels as a
    // text of n characters, one per byte in the code page.
    if (method == QLatin1String("FILESIZEBYNAME")) {
        const QString size = fFiles.contains(p.value(0)) ? QString::number(fFiles[p.value(0)].size()) : QStringLiteral("-1");
        return Envelope(method, size, false);
    }
    if (method == QLatin1String("READFILESLICE"))
        return Envelope(method,
                        framework::AnsiBytesToText(fFiles.value(p.value(0)).mid(p.value(1).toLongLong(), p.value(2).toInt())),
                        false);
    // An upload creates the file (a handle, or a negative number when it cannot), writes
    // slices to the handle, and closes it; a cancelled or failed upload deletes the file.
    if (method == QLatin1String("FILECREATE")) {
        const int handle = fNextHandle++;
        fOpen[handle] = p.value(0);
        fFiles[p.value(0)].clear();
        return Envelope(method, QString::number(handle), false);
    }
    if (method == QLatin1String("FILEWRITESTR")) {
        fFiles[fOpen.value(p.value(0).toInt())] += framework::TextToAnsiBytes(p.value(1));
        return Envelope(method, QString(), false);
    }
    if (method == QLatin1String("FILECLOSE")) {
        fOpen.remove(p.value(0).toInt());
        return Envelope(method, QString(), false);
    }
    if (method == QLatin1String("DELETEFILE")) {
        fFiles.remove(p.value(0));
        return Envelope(method, QString(), false);
    }
    return Envelope(method, QStringLiteral("Unknown method ") + method, true);
}
