/*
 * Sends one request body per call over HTTP and sorts the outcome into an answer or a numbered
 * error. The constructor copies the process-wide defaults and splits the address into parts; each
 * post joins those parts again, builds the headers and options, and records the answer's status
 * before judging it. The defaults are shared between threads under one lock, while an object's own
 * fields have none.
 */
#include "Libs/services/soap/http_soap.h"

#include "Libs/services/text/address_routines.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/exception.h"
#include "platform/system/http_post.h"

#include <QList>
#include <QUrl>

#include <algorithm>
#include <mutex>

namespace framework {

namespace {

constexpr int32_t DefaultSilenceMs = 30000;
// A Content-Type value this long or longer is not examined.
constexpr int MaxExaminedContentType = 50;

// The step numbers a failure reports, by the phase it failed in.
int StepOf(THttpPhase phase)
{
    switch (phase) {
    case hpSending: return 3;
    case hpAwaiting: return 4;
    case hpHeaders: return 5;
    case hpBody: return 7;
    }
    // Reached only by a value outside the cases above; it counts as a sending failure.
    return 3;
}

std::mutex& DefaultsLock()
{
    static std::mutex lock;
    return lock;
}

// Call it only with DefaultsLock held: it returns a reference to the shared object itself.
THttpSOAPSettings& Defaults()
{
    static THttpSOAPSettings settings;
    return settings;
}

} // namespace

THttpSOAPSettings DefaultSOAPSettings()
{
    // The returned copy is made before the lock is released.
    std::lock_guard lock(DefaultsLock());
    return Defaults();
}

void SetDefaultSOAPSettings(const THttpSOAPSettings& Settings)
{
    std::lock_guard lock(DefaultsLock());
    Defaults() = Settings;
}

// Settings is a snapshot, so later changes to the defaults do not reach this object.
THttpSOAP::THttpSOAP(const QString& ARequest) : Settings(DefaultSOAPSettings())
{
    const QString scheme = ARequest.section(u':', 0, 0).toLower();
    // The "://" test keeps a host that is itself named "http" working: "http:80/ws" goes on to
    // SplitURL.
    if ((scheme == u"http" || scheme == u"https") && ARequest.mid(scheme.size()).startsWith(QLatin1String("://"))) {
        const QUrl parsed(ARequest, QUrl::StrictMode);
        if (!parsed.isValid() || parsed.host().isEmpty())
            throw Exception(QStringLiteral("'%1' is not a valid address").arg(ARequest));
        Scheme = scheme;
        Host = parsed.host();
        port = parsed.port(scheme == u"https" ? 443 : 80);
        url = parsed.path(QUrl::FullyEncoded);
        if (parsed.hasQuery())
            url += u'?' + parsed.query(QUrl::FullyEncoded);
        if (url.isEmpty())
            url = QStringLiteral("/");
    } else {
        try {
            SplitURL(ARequest, Host, url, port);
        } catch (const EConvertError&) {
            // The port is missing or no number; the message names the address and its form.
            throw EConvertError(QStringLiteral("'%1' is not a valid SOAP address: the form is host:port/path").arg(ARequest));
        }
    }
    fPost = std::make_unique<THttpPost>();
}

THttpSOAP::~THttpSOAP() = default;

void THttpSOAP::SetURL(const QString& NewURL)
{
    url = NewURL;
}

QString THttpSOAP::Address() const
{
    // An IPv6 literal goes in brackets.
    const QString host = Host.contains(u':') ? u'[' + Host + u']' : Host;
    return Scheme + QStringLiteral("://") + host + u':' + QString::number(port) + url;
}

QString THttpSOAP::StatusError() const
{
    QString status = QString::number(StatusCode);
    if (!StatusReason.isEmpty())
        status += u' ' + StatusReason;
    return QStringLiteral("HTTP status %1 from %2").arg(status, AnswerURL.isEmpty() ? Address() : AnswerURL);
}

void THttpSOAP::Post(const QByteArray& Query, QByteArray& Answer)
{
    // Everything about the previous answer is cleared first, so a failed post cannot leave old
    // values behind.
    Answer.clear();
    UTF8Answer = false;
    StatusCode = 0;
    StatusReason.clear();
    ContentType.clear();
    AnswerURL.clear();
    // Holds the phase reached so far; the outer handler puts it before the message.
    int step = 0;
    try {
        // The header lines, in this order: [Authorization] [Referer] Content-Type,
        // CONTENT-LENGTH, CONNECTION.
        QList<QByteArray> headers;
        step = 1;
        if (!Password.isEmpty())
            headers << "Authorization: Basic " + ToAnsi(User + u':' + Password).toBase64();
        step = 2;
        if (!Referer.isEmpty())
            headers << "Referer: " + ToAnsi(Referer);
        headers << "Content-Type: text/xml" << "CONTENT-LENGTH: " + QByteArray::number(Query.size())
                << "CONNECTION: KEEP-ALIVE";
        step = 3;
        THttpOptions options;
        options.SilenceMs = Timeout ? Timeout : DefaultSilenceMs;
        // With ConnectTimeout at 30000, a Timeout of 5000 cuts connecting to 5000, while 60000
        // leaves it at 30000.
        options.ConnectMs = Timeout ? std::min(Timeout, Settings.ConnectTimeout) : Settings.ConnectTimeout;
        options.TotalMs = Settings.TotalTimeout;
        options.CAFile = Settings.CAFile;
        options.SkipTLSChecks = Settings.SkipTLSChecks;
        options.Proxy = Settings.Proxy;
        options.MaxRedirects = Settings.MaxRedirects;
        THttpAnswerInfo info;
        try {
            fPost->Post(Address(), headers, Query, options, Answer, info);
        } catch (const EHttpError& e) {
            // Replaces the general step 3 with the phase that failed, then rethrows to the outer
            // handler for the prefix.
            step = StepOf(e.Phase);
            throw;
        }
        step = 5;
        // These are stored before the status check because StatusError reads them, and they remain
        // readable after it raises.
        StatusCode = info.Status;
        StatusReason = info.Reason;
        ContentType = info.ContentType;
        AnswerURL = info.Url;
        // Integer division accepts 200 to 299; a 404 raises "(5): HTTP status 404 ...".
        if (StatusCode / 100 != 2 && StatusCode != 500)
            throw Exception(StatusError());
        // "text/xml; charset=UTF-8" has 23 characters and sets the flag; a value too long leaves
        // it false.
        if (info.ContentType.size() < MaxExaminedContentType)
            UTF8Answer = info.ContentType.toLower().contains(QLatin1String("utf-8"));
    } catch (const Exception& e) {
        // Drops a partial body or a refused status's page, so the caller gets no bytes along with
        // an error.
        Answer.clear();
        throw Exception(u'(' + QString::number(step) + QStringLiteral("): ") + e.Message());
    }
}

} // namespace framework
