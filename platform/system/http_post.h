#pragma once

#include "platform/runtime/exception.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

// One HTTP POST exchange over plain HTTP, on libcurl. The caller gives every request header
// line itself; libcurl adds only the request line and "Host", and none of its own
// "Accept", "Expect", "Content-Length", "Content-Type" or "User-Agent" lines. Redirects are
// not followed and proxies from the environment are not used.

// Where an exchange stood when it failed.
enum THttpPhase : uint8_t {
    hpSending,   // connecting, or the request not yet fully sent
    hpAwaiting,  // the request sent, no answer yet
    hpHeaders,   // the answer's headers coming in
    hpBody       // the answer's body coming in
};

// A failed exchange: the transport's message and the phase it failed in.
class EHttpError : public Exception
{
public:
    EHttpError(const QString& message, THttpPhase phase) : Exception(message), Phase(phase) {}
    THttpPhase Phase;
};

// What came back besides the body.
struct THttpAnswerInfo
{
    int64_t ContentLength = -1; // -1 when the answer named none
    QString ContentType;        // the header's value, empty when absent
};

// One connection to a server, reused by every Post while the server keeps it open.
class THttpPost
{
public:
    THttpPost();
    ~THttpPost();
    THttpPost(const THttpPost&) = delete;
    THttpPost& operator=(const THttpPost&) = delete;

    // Sends Body to Url ("http://host:port/path") with exactly the Headers lines and reads
    // the whole answer into Answer, as its bytes arrive (a claimed length reserves
    // nothing). ConnectMs bounds connecting; SilenceMs bounds every pause in which no byte
    // moves after that. An answer cut short of its Content-Length fails in hpBody.
    // Raises EHttpError.
    void Post(const QString& Url, const QList<QByteArray>& Headers, const QByteArray& Body, int32_t ConnectMs,
              int32_t SilenceMs, QByteArray& Answer, THttpAnswerInfo& Info);

private:
    struct TState;
    std::unique_ptr<TState> fState;
};
