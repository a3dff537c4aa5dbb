#pragma once

#include "platform/lists/object_base.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class THttpPost;

namespace framework {

// How THttpSOAP objects reach their servers. A new object copies the process-wide
// defaults (SetDefaultSOAPSettings), so that a host can set them once for every client,
// those that scripts create included.
struct THttpSOAPSettings
{
    int32_t ConnectTimeout = 30000;  // ms to connect (TLS handshake included)
    int32_t TotalTimeout = 600000;   // ms for a whole exchange, redirects included
    // A PEM file of certificates trusted for https in addition to the system's store
    // (for private services).
    QString CAFile;
    // Turns the certificate and host-name checks of https off. Off by default; every
    // exchange made so is written to the debugger output.
    bool SkipTLSChecks = false;
    // "http://host:port" of the proxy to use; empty: the environment's http_proxy,
    // https_proxy and no_proxy.
    QString Proxy;
    int32_t MaxRedirects = 5; // 301, 302, 307 and 308, never from https to http
};

THttpSOAPSettings DefaultSOAPSettings();
void SetDefaultSOAPSettings(const THttpSOAPSettings& Settings);

// Carries one SOAP request body to a server by HTTP POST and returns the answer's bytes.
// The address is "host:port/path" (plain HTTP), or a URL "http://host[:port]/path" or
// "https://host[:port]/path". One connection per object, kept open between posts while
// the server allows.
class THttpSOAP : public TObjectBase
{
public:
    // A URL is taken apart as such; any other address is split with SplitURL into Host,
    // port and url, so that one without a port (or with one that is no number) raises
    // EConvertError naming the address and the form host:port/path.
    explicit THttpSOAP(const QString& ARequest);
    ~THttpSOAP() override;

    // Later posts go to NewURL on the same server.
    void SetURL(const QString& NewURL);
    // One exchange: Query is the whole body, unchanged; Answer the answer's body as its
    // bytes arrived, whatever its charset (UTF8Answer tells whether it is labelled
    // UTF-8, for the caller to decode after taking off any compression). A 2xx status and
    // a 500 (which may carry a SOAP fault, for the caller to look for) give their answer;
    // any other status raises. Errors raise Exception with "(" + the step + "): " before
    // the message: 3 connecting or sending, 4 awaiting the answer, 5 its headers (a status
    // that is no answer, a redirect that cannot be followed), 7 its body.
    void Post(const QByteArray& Query, QByteArray& Answer);
    // "HTTP status 500 Internal Server Error from <address>" for the last answer.
    QString StatusError() const;

    // Milliseconds; bounds every pause in which nothing moves, and connecting when it is
    // shorter than Settings.ConnectTimeout. 0 means 30 s of silence.
    int32_t Timeout = 0;
    int32_t port = 0;
    QString Host;
    QString url;
    QString Scheme = QStringLiteral("http"); // "http" or "https"
    QString User;
    QString Password; // Basic authentication is sent only when this is not empty
    QString Referer;  // sent when not empty
    THttpSOAPSettings Settings;
    // Whether the last answer's Content-Type named UTF-8 (in any case). A value of 50
    // characters or more is not examined.
    bool UTF8Answer = false;
    // The last answer: its status, Content-Type and the address that gave it.
    int32_t StatusCode = 0;
    QString StatusReason;
    QString ContentType;
    QString AnswerURL;

    // The address posted to: scheme, host, port and path.
    QString Address() const;

private:
    std::unique_ptr<THttpPost> fPost;
};

} // namespace framework
