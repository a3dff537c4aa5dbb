#pragma once

#include "platform/runtime/exception.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>

// One HTTP POST exchange over HTTP or HTTPS, on libcurl. The caller gives every request
// header line itself; libcurl adds only the request line and "Host", and none of its own
// "Accept", "Expect", "Content-Length", "Content-Type" or "User-Agent" lines.

// Where an exchange stood when it failed.
enum THttpPhase : uint8_t {
    hpSending,   // connecting (TLS handshake included), or the request not yet fully sent
    hpAwaiting,  // the request sent, no answer yet
    hpHeaders,   // the answer's headers coming in, or a redirect that cannot be followed
    hpBody       // the answer's body coming in
};

// A failed exchange: the transport's message and the phase it failed in.
class EHttpError : public Exception
{
public:
    EHttpError(const QString& message, THttpPhase phase) : Exception(message), Phase(phase) {}
    THttpPhase Phase;
};

// How an exchange is made.
struct THttpOptions
{
    int32_t ConnectMs = 30000;  // bounds connecting, TLS handshake included
    int32_t SilenceMs = 30000;  // bounds every pause in which no byte moves after that
    int32_t TotalMs = 600000;   // bounds the whole exchange, redirects included
    // A file of certificates (PEM) trusted in addition to the system's store.
    QString CAFile;
    // Turns certificate and host-name checks off. Never a default: each exchange made so
    // is written to the debugger output.
    bool SkipTLSChecks = false;
    // The proxy to use ("http://host:port"); empty: the environment's http_proxy,
    // https_proxy and no_proxy, as libcurl reads them.
    QString Proxy;
    // Redirects (301, 302, 307, 308) followed at most; the body is posted again to the new
    // address. A redirect from https to http is refused.
    int32_t MaxRedirects = 5;
};

// What came back besides the body.
struct THttpAnswerInfo
{
    int64_t ContentLength = -1; // -1 when the answer named none
    QString ContentType;        // the header's value, empty when absent
    int32_t Status = 0;         // the HTTP status code
    QString Reason;             // the status line's reason phrase ("Not Found")
    QString Url;                // the address that answered, after any redirects
};

// One connection to a server, reused by every Post while the server keeps it open.
class THttpPost
{
public:
    THttpPost();
    ~THttpPost();
    THttpPost(const THttpPost&) = delete;
    THttpPost& operator=(const THttpPost&) = delete;

    // Sends Body to Url ("http://host:port/path" or "https://...") with exactly the
    // Headers lines (an "Authorization" line only while the redirects stay at the same
    // scheme, host and port) and reads the whole answer into Answer, as its bytes arrive (a
    // claimed length reserves at most 64 MB ahead). Any HTTP status is an answer; the
    // caller examines Info.Status. An answer cut short of its Content-Length fails in
    // hpBody, one that ends inside its header block in hpHeaders. Raises EHttpError.
    void Post(const QString& Url, const QList<QByteArray>& Headers, const QByteArray& Body,
              const THttpOptions& Options, QByteArray& Answer, THttpAnswerInfo& Info);

private:
    struct TState;
    std::unique_ptr<TState> fState;
    void Exchange(const QString& Url, const QList<QByteArray>& Headers, const QByteArray& Body,
                  const THttpOptions& Options, std::chrono::steady_clock::time_point Deadline, QByteArray& Answer, THttpAnswerInfo& Info);
};
