#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>

// A small SOAP server on 127.0.0.1, written to the framework's protocol, on a thread of its
// own: it answers the call HELLO with a text, DIVIDE with a quotient or a fault, and the
// six file operations over files it keeps in memory. It stops when the object goes.
class TLoopbackServer
{
public:
    TLoopbackServer();
    ~TLoopbackServer();

    // "127.0.0.1:<port>/soap", the address form the client dials.
    QString Address() const;
    // The method names it was called with, in order, and the first request's body as text.
    QStringList Calls() const;
    QString FirstRequest() const;
    // A file as the server holds it.
    QByteArray File(const QString& Name) const;

private:
    void Run();
    // The answer to one request body: an HTTP status line, headers and the envelope.
    QByteArray Answer(const QByteArray& Body);

    std::atomic<int> fPort{0};
    std::atomic<bool> fStop{false};
    mutable std::mutex fMutex;
    QStringList fCalls;
    QString fFirstRequest;
    QMap<QString, QByteArray> fFiles;
    QMap<int, QString> fOpen; // file handles of FILECREATE
    int fNextHandle = 1;
    std::thread fThread;
};
