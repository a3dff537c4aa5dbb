// Receiving and reading large SOAP answers: a call whose answer carries 1, 10 or 50 MB of
// text in its return element, from a server on loopback. The server runs in a child
// process, so that the process's memory is the client's alone: "peak_MB" is how far the
// peak resident size rose during one call above where it stood before it, "peak_ratio"
// that rise over the answer's size. Time per MB is the inverse of the bytes per second.
//
// The server's child process ends with this program (and by itself after a minute
// without a connection).
#include "Libs/services/soap/soap_client.h"
#include "Libs/services/text/ansi_bytes.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <chrono>
#include <map>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int IdleLimitMs = 60000;

// The answer to a call for Megabytes: an envelope whose return element holds that many
// bytes of text in the code page, Cyrillic and Latin words with escaped characters among
// them; or, with Bare, of "&" and blanks (a careless server's text, which the reader takes
// as it stands).
QByteArray AnswerOf(int megabytes, bool bare)
{
    const QByteArray word =
        bare ? QByteArray("& ") : framework::TextToAnsiBytes(QStringLiteral("Строка 12345 &amp; a&lt;b text; "));
    const qsizetype size = qsizetype(megabytes) << 20;
    QByteArray text;
    text.reserve(size + word.size());
    while (text.size() < size)
        text += word;
    text.truncate(size);
    // A cut word must not leave half an entity behind.
    const qsizetype amp = text.lastIndexOf('&');
    if (!bare && amp >= 0 && text.indexOf(';', amp) < 0)
        text.truncate(amp);
    const QByteArray envelope =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
        "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><NS1:BigResponse><return>" +
        text + "</return></NS1:BigResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(envelope.size()) +
           "\r\n\r\n" + envelope;
}

bool WriteAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Serves one connection: each request's path, "/<megabytes>" or "/<megabytes>/bare",
// names its answer.
void Serve(int fd, std::map<QByteArray, QByteArray>& answers)
{
    QByteArray buffer;
    char chunk[65536];
    for (;;) {
        qsizetype headEnd = -1;
        while ((headEnd = buffer.indexOf("\r\n\r\n")) < 0) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, IdleLimitMs) <= 0)
                return;
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return;
            buffer.append(chunk, n);
        }
        const QByteArray head = buffer.left(headEnd);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        while (buffer.size() < headEnd + 4 + length) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return;
            buffer.append(chunk, n);
        }
        buffer.remove(0, headEnd + 4 + length);
        // "POST /10 HTTP/1.1"
        const QByteArray path = head.split(' ').value(1);
        auto it = answers.find(path);
        if (it == answers.end()) {
            const int megabytes = std::clamp(path.mid(1).split('/').value(0).toInt(), 0, 100);
            it = answers.emplace(path, AnswerOf(megabytes, path.endsWith("/bare"))).first;
        }
        if (!WriteAll(fd, it->second.constData(), it->second.size()))
            return;
    }
}

// The port of the server process, started on first use.
int ServerPort()
{
    static const int port = [] {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener, 4) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return 0;
        const pid_t parent = ::getpid();
        if (::fork() == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(0);
            std::map<QByteArray, QByteArray> answers;
            for (;;) {
                pollfd p{listener, POLLIN, 0};
                if (::poll(&p, 1, IdleLimitMs) <= 0)
                    ::_exit(0);
                const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    Serve(fd, answers);
                    ::close(fd);
                }
            }
        }
        ::close(listener);
        return int(ntohs(address.sin_port));
    }();
    return port;
}

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM").
int64_t StatusBytes(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(qsizetype(qstrlen(name)) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Sets the peak resident size back to the current one.
void ResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void MeasureAnswers(benchmark::State& state, bool bare)
{
    const int megabytes = int(state.range(0));
    const int port = ServerPort();
    if (port == 0) {
        state.SkipWithError("no server");
        return;
    }
    const QString address =
        QStringLiteral("127.0.0.1:%1/%2").arg(port).arg(megabytes) + (bare ? QStringLiteral("/bare") : QString());
    // The server makes each answer once; the first call is not measured.
    {
        framework::TSOAPClient warm(address, false, 60000);
        warm.Call(QStringLiteral("big"), nullptr, 0, 0);
    }
    int64_t peak = 0;
    qsizetype length = 0;
    std::chrono::steady_clock::duration calls{};
    for (auto _ : state) {
        framework::TSOAPClient client(address, false, 60000);
        ResetPeak();
        const int64_t before = StatusBytes("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        const framework::TScriptValue result = client.Call(QStringLiteral("big"), nullptr, 0, 0);
        calls += std::chrono::steady_clock::now() - start;
        peak = std::max(peak, StatusBytes("VmHWM:") - before);
        length = result.AsString().size();
        benchmark::DoNotOptimize(length);
    }
    // Entities decode to fewer characters: a fifth of the text is "&amp;" and "&lt;".
    if (length < (qsizetype(megabytes) << 20) * 3 / 4 || (bare && length != (qsizetype(megabytes) << 20)))
        state.SkipWithError("the answer came back short");
    const double answerBytes = double(int64_t(megabytes) << 20);
    const double ms = std::chrono::duration<double, std::milli>(calls).count();
    state.SetBytesProcessed(int64_t(state.iterations()) * (int64_t(megabytes) << 20));
    state.counters["ms_per_MB"] = ms / (double(state.iterations()) * megabytes);
    state.counters["MB_per_s"] = 1000.0 * double(state.iterations()) * megabytes / ms;
    state.counters["peak_MB"] = double(peak) / double(1 << 20);
    state.counters["peak_ratio"] = double(peak) / answerBytes;
}
void BM_SOAPAnswer(benchmark::State& state)
{
    MeasureAnswers(state, false);
}
BENCHMARK(BM_SOAPAnswer)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

// A text of bare "&" is read in one pass too: each "&" looks only a few characters ahead
// for the ";" of an entity.
void BM_SOAPAnswerOfBareAmpersands(benchmark::State& state)
{
    MeasureAnswers(state, true);
}
BENCHMARK(BM_SOAPAnswerOfBareAmpersands)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
