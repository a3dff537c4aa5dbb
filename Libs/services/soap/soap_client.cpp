#include "Libs/services/soap/soap_client.h"

#include "Libs/services/text/ansi_bytes.h"
#include "Libs/services/soap/http_soap.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/text/trim_text.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_object_writer.h"
#include "Libs/services/xml/xml_parser.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/text_compare.h"

#include <QFile>

namespace framework {

namespace {

const QString EnvelopeNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString XMLDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
const QByteArray ZipMarker = QByteArrayLiteral("$ZIP$");

// The address without its credentials part ("@password" or "@user;password").
QString WithoutCredentials(const QString& address)
{
    const qsizetype at = address.indexOf(u'@');
    return at < 0 ? address : address.left(at);
}

// The name after its first ":", or the whole name without one.
QString LocalName(const QString& name)
{
    return name.mid(name.indexOf(u':') + 1);
}

// A date-time as xsd:dateTime writes it. The colons are fixed: a server reads this form
// whatever the sender's time separator is.
QString XSDDateTime(TDateTime value)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    return QStringLiteral("%1-%2-%3T%4:%5:%6")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'));
}

} // namespace

TSOAPClient::TSOAPClient(const QString& AConnect, bool Compress, int32_t ATimeOut)
{
    const qsizetype dollar = AConnect.indexOf(u'$');
    Connect = dollar < 0 ? AConnect : AConnect.left(dollar);
    if (dollar >= 0)
        ProxyConnect = AConnect.mid(dollar + 1);
    QString dialled = dollar < 0 ? Connect : ProxyConnect;
    const qsizetype at = dialled.indexOf(u'@');
    if (at >= 0) {
        const QString credentials = dialled.mid(at + 1);
        const qsizetype semicolon = credentials.indexOf(u';');
        if (semicolon < 0) {
            Password = credentials;
        } else {
            User = credentials.left(semicolon);
            Password = credentials.mid(semicolon + 1);
        }
        dialled = dialled.left(at);
    }
    HS = std::make_unique<THttpSOAP>(dialled);
    if (dollar >= 0)
        HS->Referer = QStringLiteral("proxy:") + Connect;
    fCompress = Compress;
    TimeOut = ATimeOut;
    HS->Timeout = ATimeOut;
}

TSOAPClient::~TSOAPClient()
{
    if (!GUID.isEmpty() && HS) {
        try {
            Call(QStringLiteral("free"), nullptr, 0, 0);
        } catch (const std::exception&) {
            // The server may be gone; the client is released all the same.
        }
    }
    HS.reset();
    DownloadedFile.reset();
}

void TSOAPClient::SOAPCall(const QString& Method, const std::vector<TSOAPParam>& Params, TScriptValue& Result)
{
    const int32_t count = int32_t(std::min<size_t>(Params.size(), 15));
    Result = Call(Method, Params.data(), count, 0);
}

TScriptValue TSOAPClient::Call(const QString& Method, const TSOAPParam* Params, int32_t ParamCount, int32_t Instance)
{
    if (!Password.isEmpty()) {
        HS->User = User;
        HS->Password = Password;
    }
    QString method = Method;
    const bool isCreate = method.endsWith(QLatin1String("_create"));
    if (isCreate)
        method[method.size() - 7] = u'.';

    // The request.
    auto envelope = TXMLNode::CreateFromName(QStringLiteral("SOAP-ENV:Envelope"), QString(), ntNode, nullptr);
    envelope->SetAttr(QStringLiteral("xmlns:SOAP"), EnvelopeNamespace);
    TXMLNode* body = envelope->Nodes().AddNode(QStringLiteral("SOAP-ENV:Body"), QString());
    TXMLNode* call = body->Nodes().AddNode(AnsiUpperCase(method), QString());
    if (!GUID.isEmpty())
        call->SetAttr(QStringLiteral("GUID"), GUID);
    if (Instance != 0)
        call->SetAttr(QStringLiteral("OBJECT"), QString::number(Instance));
    for (int32_t i = 0; i < ParamCount; ++i) {
        const TSOAPParam& param = Params[i];
        const QString name = u'P' + QString::number(i);
        if (param.IsObject) {
            const auto* client = dynamic_cast<const TSOAPClient*>(param.Object);
            if (!client)
                throw Exception(QStringLiteral("Cannot use object parameter in SOAP request. Use SOAPClient object"));
            call->Nodes().AddSetValue(name, QStringLiteral("${") + client->GUID + u'}');
        } else if (param.Value.Kind() == vkDate) {
            TXMLNode* p = call->Nodes().AddSetValue(name, XSDDateTime(param.Value.AsDouble()));
            p->SetAttr(QStringLiteral("xsi:type"), QStringLiteral("xsd:dateTime"));
        } else {
            call->Nodes().AddSetValue(name, ValueToText(param.Value));
        }
    }
    // The request travels in the 8-bit code page; characters it lacks go as character
    // references rather than as "?".
    const QString request = ReferencesForAnsi(XMLDeclaration + envelope->Code());
    QByteArray query = TextToAnsiBytes(request);
    if (fCompress) {
        query = ZipMarker + DeflateSOAPData(query);
        RAWRequest = AnsiBytesToText(query);
    } else {
        RAWRequest = request;
    }

    QByteArray answer;
    try {
        HS->Post(query, answer);
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("SOAP: ") + e.Message());
    }

    // The answer: decompressed as bytes, then read as text by its label. The bytes go as
    // soon as the text is made, so that a large answer is held once as bytes and once as
    // text at most.
    if (answer.startsWith(ZipMarker))
        answer = InflateSOAPData(answer.mid(ZipMarker.size()));
    const QString text = HS->UTF8Answer ? QString::fromUtf8(answer) : AnsiBytesToText(answer);
    answer = QByteArray();
    // Only a 2xx status or a 500 carrying a fault gets here (THttpSOAP raises for others).
    const bool success = HS->StatusCode / 100 == 2;
    if (success && TrimText(QStringView(text)).isEmpty())
        throw Exception(QStringLiteral("Client: SOAP response is empty"));
    RAWResponse = text;

    auto doc = std::make_unique<TXMLNode>();
    bool closed = false;
    QString parseError;
    try {
        closed = ParseXMLDocument(*doc, text);
    } catch (const Exception& e) {
        doc.reset();
        parseError = e.Message();
    }
    const bool isEnvelope = doc && LocalName(doc->Name).compare(QLatin1String("Envelope"), Qt::CaseInsensitive) == 0;
    TXMLNode* answerBody = doc && doc->Count() > 0 ? doc->GetNodebyIndex(0) : nullptr;
    if (!answerBody || answerBody->NodeType != ntNode ||
        LocalName(answerBody->Name).compare(QLatin1String("Body"), Qt::CaseInsensitive) != 0)
        answerBody = nullptr;
    TXMLNode* methodAnswer = answerBody && answerBody->Count() > 0 ? answerBody->GetNodebyIndex(0) : nullptr;
    if (methodAnswer && methodAnswer->NodeType != ntNode)
        methodAnswer = nullptr;
    const bool fault =
        methodAnswer && LocalName(methodAnswer->Name).compare(QLatin1String("Fault"), Qt::CaseInsensitive) == 0;
    if (!success && !(isEnvelope && fault))
        throw Exception(QStringLiteral("SOAP: (5): ") + HS->StatusError());
    if (!isEnvelope) {
        // An answer labelled as XML that does not parse is reported as the parser saw it;
        // anything else (a web page, a proxy's notice, XML of another kind) is named for
        // what it is, whatever its label.
        const QString type = HS->ContentType.toLower();
        if (!parseError.isEmpty() && (type.isEmpty() || type.contains(QLatin1String("xml"))))
            throw Exception(QStringLiteral("(Клиент) ошибка в SOAP ответе: ") + parseError);
        throw Exception(QStringLiteral("Client: the answer from %1 is no SOAP envelope (HTTP %2, %3)")
                            .arg(HS->AnswerURL, QString::number(HS->StatusCode),
                                 HS->ContentType.isEmpty() ? QStringLiteral("no Content-Type") : HS->ContentType));
    }
    // An answer without a length ends where the server closes the connection; one that
    // closes before its envelope does was cut short, like one that falls short of its
    // length, and its values would be cut too.
    if (!closed)
        throw Exception(QStringLiteral("SOAP: (7): The answer ended before its envelope closed (%1)").arg(HS->AnswerURL));
    if (!answerBody)
        throw Exception(QStringLiteral("Body missing in SOAP response"));
    if (!methodAnswer)
        throw Exception(QStringLiteral("Method name missing in SOAP response"));
    if (fault) {
        const TXMLNode* faultString = methodAnswer->Nodes().NodebyName(QStringLiteral("faultstring"));
        throw Exception(faultString ? faultString->Value() : QString());
    }

    TScriptValue result(int32_t(0));
    for (const auto& child : methodAnswer->Nodes()) {
        if (child->NodeType != ntNode)
            continue;
        if (child->Name.compare(QLatin1String("return"), Qt::CaseInsensitive) != 0 &&
            child->Name.compare(QLatin1String("Result"), Qt::CaseInsensitive) != 0)
            continue;
        if (LocalName(child->GetAttr(QStringLiteral("xsi:type"))).compare(QLatin1String("Array"), Qt::CaseInsensitive) == 0) {
            TScriptValue::TArray items;
            items.reserve(size_t(child->Count()));
            for (const auto& item : child->Nodes())
                items.push_back(TScriptValue(item->NodeType == ntNode ? item->Value() : item->OwnValue()));
            result = TScriptValue::Array(std::move(items));
        } else {
            result = TScriptValue(child->Value());
        }
        break;
    }
    if (isCreate)
        GUID = methodAnswer->GetAttr(QStringLiteral("GUID"));
    ResponseXML = methodAnswer->Code();
    return result;
}

const THtPropertyTable<TSOAPClient>& TSOAPClient::PropertyTable()
{
    // Connect and ProxyConnect are written without their credentials; Password not at all.
    const auto text = [](const char* name, QString (*get)(const TSOAPClient&)) {
        return THtPropertyInfo<TSOAPClient>{QString::fromLatin1(name), tkString,
                                            [get](const TSOAPClient& c) { return THtPropertyValue(get(c)); }, false,
                                            mkField};
    };
    static const THtPropertyTable<TSOAPClient> table({
        HtField("fCompress", &TSOAPClient::fCompress),
        THtPropertyInfo<TSOAPClient>{QStringLiteral("DownloadedFile"), tkInteger,
                                     [](const TSOAPClient& c) {
                                         return THtPropertyValue(int64_t(c.DownloadedFile ? c.DownloadedFile->handle() : 0));
                                     },
                                     false, mkField},
        text("Connect", [](const TSOAPClient& c) { return WithoutCredentials(c.Connect); }),
        HtField("GUID", &TSOAPClient::GUID),
        HtField("User", &TSOAPClient::User),
        text("ProxyConnect", [](const TSOAPClient& c) { return WithoutCredentials(c.ProxyConnect); }),
        HtField("Port", &TSOAPClient::Port),
        HtField("TimeOut", &TSOAPClient::TimeOut),
        HtField("RAWRequest", &TSOAPClient::RAWRequest),
        HtField("RAWResponse", &TSOAPClient::RAWResponse),
        HtField("ResponseXML", &TSOAPClient::ResponseXML),
    });
    return table;
}

std::unique_ptr<TXMLNode> TSOAPClient::AsXML(const QString& Tag) const
{
    return ObjectToXML(*this, Tag);
}

} // namespace framework
