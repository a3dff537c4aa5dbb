#pragma once

#include "platform/lists/object_base.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class THttpPost;

namespace framework {

// Carries one SOAP request body to a server by HTTP POST over plain HTTP and returns the
// answer's bytes. The address is "host:port/path" without a scheme; one connection per
// object, kept open between posts while the server allows.
class THttpSOAP : public TObjectBase
{
public:
    // Splits ARequest with SplitURL into Host, port and url: an address without a port
    // raises the integer-conversion error.
    explicit THttpSOAP(const QString& ARequest);
    ~THttpSOAP() override;

    // Later posts go to NewURL on the same server.
    void SetURL(const QString& NewURL);
    // One exchange: Query is the whole body, unchanged; Answer the answer's body as its
    // bytes arrived, whatever its charset (UTF8Answer tells whether it is labelled
    // UTF-8, for the caller to decode after taking off any compression). Errors raise
    // Exception with "(" + the step + "): " before the transport's message: 3 connecting
    // or sending, 4 awaiting the answer, 5 its headers, 7 its body.
    void Post(const QByteArray& Query, QByteArray& Answer);

    // Milliseconds; bounds connecting and every pause in which nothing moves. 0 means
    // 60 s to connect and 30 s of silence.
    int32_t Timeout = 0;
    int32_t port = 0;
    QString Host;
    QString url;
    QString User;
    QString Password; // Basic authentication is sent only when this is not empty
    QString Referer;  // sent when not empty
    // Whether the last answer's Content-Type named UTF-8 (in any case). A value of 50
    // characters or more is not examined.
    bool UTF8Answer = false;

private:
    std::unique_ptr<THttpPost> fPost;
};

} // namespace framework
