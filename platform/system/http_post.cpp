#include "platform/system/http_post.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

using TClock = std::chrono::steady_clock;

// libcurl's process-wide start, made once before the first handle.
void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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
    TClock::time_point LastActivity;

    static size_t OnBody(char* data, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<TState*>(user);
        const size_t bytes = size * count;
        self->HeadersDone = true;
        self->LastActivity = TClock::now();
        self->Answer->append(data, qsizetype(bytes));
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<TState*>(user);
        const size_t bytes = size * count;
        self->HeadersStarted = true;
        self->LastActivity = TClock::now();
        // The empty line ends the headers.
        if (bytes <= 2 && (bytes == 0 || data[0] == '\r' || data[0] == '\n'))
            self->HeadersDone = true;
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

void THttpPost::Post(const QString& Url, const QList<QByteArray>& Headers, const QByteArray& Body, int32_t ConnectMs,
                     int32_t SilenceMs, QByteArray& Answer, THttpAnswerInfo& Info)
{
    TState& s = *fState;
    CURL* easy = s.Easy;
    Answer.clear();
    Info = THttpAnswerInfo();
    s.Answer = &Answer;
    s.HeadersStarted = false;
    s.HeadersDone = false;
    s.ErrorText[0] = 0;

    // The caller's lines, then empty ones that remove libcurl's own defaults.
    THeaderList list;
    for (const QByteArray& line : Headers)
        list.List = curl_slist_append(list.List, line.constData());
    for (const char* suppressed : {"Expect:", "Accept:"})
        list.List = curl_slist_append(list.List, suppressed);

    const QByteArray url = Url.toUtf8();
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, Body.constData());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(Body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list.List);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(ConnectMs, 1)));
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
    const auto silence = std::chrono::milliseconds(std::max(SilenceMs, 1));
    bool connected = false;
    curl_off_t lastSent = 0;
    int running = 1;
    for (;;) {
        if (curl_multi_perform(s.Multi, &running) != CURLM_OK)
            throw EHttpError(QStringLiteral("HTTP transport failure"), phase());
        if (!running)
            break;
        const TClock::time_point now = TClock::now();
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
                throw EHttpError(QStringLiteral("The operation timed out"), phase());
        }
        auto wait = std::chrono::milliseconds(50);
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
        throw EHttpError(text, code == CURLE_PARTIAL_FILE ? hpBody : phase());
    }

    curl_off_t length = -1;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        Info.ContentLength = length;
    const char* type = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        Info.ContentType = QString::fromLatin1(type);
}
