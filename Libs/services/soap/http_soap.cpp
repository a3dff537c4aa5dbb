#include "Libs/services/soap/http_soap.h"

#include "Libs/services/text/address_routines.h"
#include "platform/runtime/code_page.h"
#include "platform/runtime/exception.h"
#include "platform/system/http_post.h"

#include <QList>

namespace framework {

namespace {

constexpr int32_t DefaultConnectMs = 60000;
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
    return 3;
}

} // namespace

THttpSOAP::THttpSOAP(const QString& ARequest)
{
    SplitURL(ARequest, Host, url, port);
    fPost = std::make_unique<THttpPost>();
}

THttpSOAP::~THttpSOAP() = default;

void THttpSOAP::SetURL(const QString& NewURL)
{
    url = NewURL;
}

void THttpSOAP::Post(const QByteArray& Query, QByteArray& Answer)
{
    Answer.clear();
    UTF8Answer = false;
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
        const QString address = QStringLiteral("http://") + Host + u':' + QString::number(port) + url;
        THttpAnswerInfo info;
        try {
            fPost->Post(address, headers, Query, Timeout ? Timeout : DefaultConnectMs,
                        Timeout ? Timeout : DefaultSilenceMs, Answer, info);
        } catch (const EHttpError& e) {
            step = StepOf(e.Phase);
            throw;
        }
        step = 5;
        if (info.ContentType.size() < MaxExaminedContentType)
            UTF8Answer = info.ContentType.toLower().contains(QLatin1String("utf-8"));
    } catch (const Exception& e) {
        Answer.clear();
        throw Exception(u'(' + QString::number(step) + QStringLiteral("): ") + e.Message());
    }
}

} // namespace framework
