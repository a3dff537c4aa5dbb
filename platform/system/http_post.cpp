#include "platform/system/http_post.h"

#include "platform/system/debug_output.h"

#include <curl/curl.h>

#include <QUrl>

#include <algorithm>
#include <mutex>

namespace {

using TClock = std::chrono::steady_clock;

// The most an answer's Content-Length reserves before its bytes arrive.
constexpr curl_off_t MaxReservedAnswer = curl_off_t(64) << 20;

// libcurl's process-wide start, made once before the first handle.
void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The folder of hashed certificates libcurl was built to trust, so that a CA file of the
// caller's is trusted in addition to the system's store rather than instead of it.
const char* SystemCAPath()
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info && info->age >= CURLVERSION_SEVENTH ? info->capath : nullptr;
}

bool IsRedirect(int32_t status)
{
    return status == 301 || status == 302 || status == 307 || status == 308;
}

// Scheme, host and port: an Authorization line goes only where the first request went.
QString Origin(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme + u'|' + url.host().toLower() + u'|' + QString::number(url.port(scheme == u"https" ? 443 : 80));
}

} // namespace

struct THttpPost::TState
{
    CURL* Easy = nullptr;
    CURLM* Multi = nullptr;
    char ErrorText[CURL_ERROR_SIZE] = {};

    // Filled by the callbacks while an exchange runs.
    QByteArray* Answer = nullptr;
    bool HeadersStarted = false;
    bool HeadersDone = false;
    QByteArray StatusLine;
    TClock::time_point LastActivity;

    static size_t OnBody(char* data, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<TState*>(user);
        const size_t bytes = size * count;
        self->LastActivity = TClock::now();
        if (self->Answer->isEmpty()) {
            // A body of a named length is received into one block rather than grown and
            // copied step by step; a claim beyond the cap reserves no more than the cap.
            curl_off_t length = -1;
            if (curl_easy_getinfo(self->Easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
                self->Answer->reserve(qsizetype(std::min<curl_off_t>(length, MaxReservedAnswer)));
        }
        self->Answer->append(data, qsizetype(bytes));
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<TState*>(user);
        const size_t bytes = size * count;
        self->HeadersStarted = true;
        self->LastActivity = TClock::now();
        // A status line starts a header block (an interim "100 Continue" or a proxy's
        // answer to CONNECT comes before the real one); the empty line ends it.
        if (bytes >= 5 && std::equal(data, data + 5, "HTTP/")) {
            self->HeadersDone = false;
            self->StatusLine = QByteArray(data, qsizetype(bytes)).trimmed();
        } else if (bytes <= 2 && (bytes == 0 || data[0] == '\r' || data[0] == '\n')) {
            self->HeadersDone = true;
        }
        return bytes;
    }
};

THttpPost::THttpPost() : fState(std::make_unique<TState>())
{
    InitCurlOnce();
    fState->Easy = curl_easy_init();
    fState->Multi = curl_multi_init();
    if (!fState->Easy || !fState->Multi) {
        if (fState->Easy)
            curl_easy_cleanup(fState->Easy);
        if (fState->Multi)
            curl_multi_cleanup(fState->Multi);
        throw EHttpError(QStringLiteral("Cannot start the HTTP transport"), hpSending);
    }
}

THttpPost::~THttpPost()
{
    curl_easy_cleanup(fState->Easy);
    curl_multi_cleanup(fState->Multi);
}

namespace {

// Frees a header list however the exchange ends.
struct THeaderList
{
    curl_slist* List = nullptr;
    ~THeaderList() { curl_slist_free_all(List); }
};

// Takes the easy handle out of the multi handle however the exchange ends.
struct TAttached
{
    CURLM* Multi;
    CURL* Easy;
    ~TAttached() { curl_multi_remove_handle(Multi, Easy); }
};

} // namespace

void THttpPost::Post(const QString& Url, const QList<QByteArray>& Headers, const QByteArray& Body,
                     const THttpOptions& Options, QByteArray& Answer, THttpAnswerInfo& Info)
{
    const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(std::max(Options.TotalMs, 1));
    if (Options.SkipTLSChecks && Url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive))
        DebugOutput(QStringLiteral("HTTP: certificate and host-name checks are off (SkipTLSChecks) for ") + Url);
    const QUrl first(Url);
    QString url = Url;
    QList<QByteArray> headers = Headers;
    for (int32_t redirects = 0;; ++redirects) {
        Exchange(url, headers, Body, Options, deadline, Answer, Info);
        if (!IsRedirect(Info.Status))
            return;
        char* location = nullptr;
        curl_easy_getinfo(fState->Easy, CURLINFO_REDIRECT_URL, &location);
        if (!location)
            return; // a redirect that names no address is an answer like any other status
        const QString target = QString::fromUtf8(location);
        const QUrl next(target);
        const QString scheme = next.scheme().toLower();
        if (scheme != u"http" && scheme != u"https")
            throw EHttpError(QStringLiteral("Redirect from %1 to %2 refused: not an HTTP address").arg(url, target),
                             hpHeaders);
        if (scheme == u"http" && QUrl(url).scheme().compare(u"https", Qt::CaseInsensitive) == 0)
            throw EHttpError(QStringLiteral("Redirect from %1 to %2 refused: it would leave HTTPS").arg(url, target),
                             hpHeaders);
        if (redirects >= Options.MaxRedirects)
            throw EHttpError(QStringLiteral("Too many redirects (more than %1) from %2").arg(Options.MaxRedirects).arg(Url),
                             hpHeaders);
        if (Origin(next) != Origin(first))
            headers.removeIf([](const QByteArray& line) { return line.toLower().startsWith("authorization:"); });
        url = target;
    }
}

void THttpPost::Exchange(const QString& Url, const QList<QByteArray>& Headers, const QByteArray& Body,
                         const THttpOptions& Options, TClock::time_point Deadline, QByteArray& Answer,
                         THttpAnswerInfo& Info)
{
    TState& s = *fState;
    CURL* easy = s.Easy;
    Answer.clear();
    Info = THttpAnswerInfo();
    Info.Url = Url;
    s.Answer = &Answer;
    s.HeadersStarted = false;
    s.HeadersDone = false;
    s.StatusLine.clear();
    s.ErrorText[0] = 0;

    // The caller's lines, then empty ones that remove libcurl's own defaults.
    THeaderList list;
    for (const QByteArray& line : Headers)
        list.List = curl_slist_append(list.List, line.constData());
    for (const char* suppressed : {"Expect:", "Accept:"})
        list.List = curl_slist_append(list.List, suppressed);

    const QByteArray url = Url.toUtf8();
    const QByteArray caFile = Options.CAFile.toLocal8Bit();
    const QByteArray proxy = Options.Proxy.toUtf8();
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L); // followed by Post, which checks each step
    if (!proxy.isEmpty())
        curl_easy_setopt(easy, CURLOPT_PROXY, proxy.constData());
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, Options.SkipTLSChecks ? 0L : 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, Options.SkipTLSChecks ? 0L : 2L);
    if (!caFile.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.constData());
        if (const char* capath = SystemCAPath())
            curl_easy_setopt(easy, CURLOPT_CAPATH, capath);
    }
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, Body.constData());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(Body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list.List);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(Options.ConnectMs, 1)));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, s.ErrorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &TState::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &s);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &TState::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &s);

    const auto phase = [&s, easy, &Body]() {
        if (s.HeadersDone)
            return hpBody;
        if (s.HeadersStarted)
            return hpHeaders;
        curl_off_t sent = 0;
        curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        return sent >= curl_off_t(Body.size()) && sent > 0 ? hpAwaiting : hpSending;
    };

    if (curl_multi_add_handle(s.Multi, easy) != CURLM_OK)
        throw EHttpError(QStringLiteral("Cannot start the HTTP request"), hpSending);
    TAttached attached{s.Multi, easy};

    // Our own loop instead of curl_easy_perform, so that a pause in which no byte moves is
    // measured to the millisecond rather than at libcurl's once-a-second progress calls.
    const auto silence = std::chrono::milliseconds(std::max(Options.SilenceMs, 1));
    bool connected = false;
    curl_off_t lastSent = 0;
    int running = 1;
    for (;;) {
        if (curl_multi_perform(s.Multi, &running) != CURLM_OK)
            throw EHttpError(QStringLiteral("HTTP transport failure (%1)").arg(Url), phase());
        if (!running)
            break;
        const TClock::time_point now = TClock::now();
        if (now >= Deadline)
            throw EHttpError(QStringLiteral("Timed out: the exchange took longer than %1 ms (%2)")
                                 .arg(Options.TotalMs)
                                 .arg(Url),
                             phase());
        curl_off_t sent = 0;
        curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        if (!connected) {
            // A reused connection reports no connect time, but its request goes out at once.
            curl_off_t connectTime = 0;
            curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime);
            if (connectTime > 0 || sent > 0 || s.HeadersStarted) {
                connected = true;
                s.LastActivity = now;
            }
        }
        if (connected) {
            if (sent != lastSent) {
                lastSent = sent;
                s.LastActivity = now;
            }
            if (now - s.LastActivity >= silence)
                throw EHttpError(QStringLiteral("Timed out: nothing arrived for %1 ms (%2)").arg(Options.SilenceMs).arg(Url),
                                 phase());
        }
        auto wait = std::min(std::chrono::milliseconds(50),
                             std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - now) +
                                 std::chrono::milliseconds(1));
        if (connected)
            wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(
                                      silence - (now - s.LastActivity)) + std::chrono::milliseconds(1));
        curl_multi_poll(s.Multi, nullptr, 0, int(std::max<int64_t>(wait.count(), 1)), nullptr);
    }

    CURLcode code = CURLE_OK;
    int pending = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.Multi, &pending))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy)
            code = msg->data.result;
    if (code != CURLE_OK) {
        const QString text = s.ErrorText[0] ? QString::fromUtf8(s.ErrorText) : QString::fromUtf8(curl_easy_strerror(code));
        throw EHttpError(text + QStringLiteral(" (") + Url + u')', code == CURLE_PARTIAL_FILE ? hpBody : phase());
    }
    // libcurl takes a connection that closes inside the header block for a finished
    // answer; nothing of it may pass for one.
    if (!s.HeadersDone)
        throw EHttpError(QStringLiteral("The answer ended inside its header block (%1)").arg(Url), hpHeaders);

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    Info.Status = int32_t(status);
    // "HTTP/1.1 404 Not Found": the reason is what follows the code.
    const QList<QByteArray> parts = s.StatusLine.split(' ');
    if (parts.size() > 2)
        Info.Reason = QString::fromLatin1(s.StatusLine.mid(parts[0].size() + parts[1].size() + 2)).trimmed();
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        Info.ContentLength = length;
    const char* type = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        Info.ContentType = QString::fromLatin1(type);
}
