/*
 * Plays the server's side of SOAP file calls over a local folder. Answer decodes a recorded
 * request with ReadSOAPRequest, notes the method name, acts on files in its folder, and wraps the
 * text result through SOAPReturn and SOAPReply. FILECREATE hands out a number that later
 * FILEWRITESTR and FILECLOSE calls must pass back, since open files are kept under it between
 * requests.
 */
#include "soap_answers.h"

#include "Libs/services/text/ansi_bytes.h"
#include "Libs/services/soap/soap_client.h"
#include "Libs/services/xml/xml_node.h"
#include "Libs/services/xml/xml_text.h"

#include <QFile>
#include <QFileInfo>

QString SOAPEnvelope(const QString& inner)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
                          "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>") +
           inner + QStringLiteral("</SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

QString SOAPReturn(const QString& method, const QString& text)
{
    // The method name is filled into the tags before the encoded text is joined, so a "%1" inside
    // the text stays as it is.
    return SOAPEnvelope(QStringLiteral("<NS1:%1Response><return>").arg(method) + XMLEncodeText(text) +
                        QStringLiteral("</return></NS1:%1Response>").arg(method));
}

TServerReply SOAPReply(const QString& text)
{
    return HttpReply(framework::TextToAnsiBytes(text));
}

TSOAPRequest ReadSOAPRequest(const TRecordedRequest& request)
{
    QByteArray body = request.Body;
    // A packed body starts with a five-byte mark, which is cut off before inflating.
    if (body.startsWith("$ZIP$"))
        body = framework::InflateSOAPData(body.mid(5));
    const auto doc = TXMLNode::CreateDoc(framework::AnsiBytesToText(body));
    TXMLNode* method = doc->GetNodebyIndex(0)->GetNodebyIndex(0);
    TSOAPRequest result;
    result.Method = method->Name;
    result.GUID = method->GetAttr(QStringLiteral("GUID"));
    result.Object = method->GetAttr(QStringLiteral("OBJECT"));
    // Parameters are taken by position; their element names are dropped.
    for (const auto& p : method->Nodes())
        result.Params << p->Value();
    return result;
}

TSOAPFileService::TSOAPFileService() = default;
TSOAPFileService::~TSOAPFileService() = default;

TServerReply TSOAPFileService::Answer(const TRecordedRequest& request)
{
    const TSOAPRequest call = ReadSOAPRequest(request);
    Calls << call.Method;
    const QStringList& p = call.Params;
    const auto path = [this](const QString& name) { return fFolder.filePath(name); };
    QString result;
    if (call.Method == QLatin1String("FILESIZEBYNAME")) {
        // A file the server does not have is "-1".
        const QFileInfo file(path(p.value(0)));
        // SizeBonus skews the reported size: a 10-byte file with a bonus of 5 answers "15".
        result = file.isFile() ? QString::number(file.size() + SizeBonus) : QStringLiteral("-1");
    } else if (call.Method == QLatin1String("READFILESLICE")) {
        SlicePositions << p.value(1);
        QFile file(path(p.value(0)));
        QByteArray slice;
        // A positive SliceCap shortens reads: cap 4 with 10 bytes asked gives at most 4. A failed
        // open or seek answers an empty slice.
        if (file.open(QIODevice::ReadOnly) && file.seek(p.value(1).toLongLong()))
            slice = file.read(SliceCap > 0 ? std::min(SliceCap, p.value(2).toInt()) : p.value(2).toInt());
        result = framework::AnsiBytesToText(slice);
    } else if (call.Method == QLatin1String("FILECREATE")) {
        auto file = std::make_unique<QFile>(path(p.value(0)));
        if (file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            fOpen[fNextHandle] = std::move(file);
            result = QString::number(fNextHandle++);
        } else {
            result = QStringLiteral("-1");
        }
    } else if (call.Method == QLatin1String("FILEWRITESTR")) {
        if (FailWrites)
            return SOAPReply(SOAPEnvelope(QStringLiteral("<SOAP-ENV:Fault><faultstring>write failed</faultstring></SOAP-ENV:Fault>")));
        // Successive writes continue at the file's current position; an unknown handle writes
        // nothing and still gets a normal, empty answer.
        auto it = fOpen.find(p.value(0).toInt());
        if (it != fOpen.end())
            it->second->write(framework::TextToAnsiBytes(p.value(1)));
    } else if (call.Method == QLatin1String("FILECLOSE")) {
        fOpen.erase(p.value(0).toInt());
    } else if (call.Method == QLatin1String("DELETEFILE")) {
        QFile::remove(path(p.value(0)));
    }
    return SOAPReply(SOAPReturn(call.Method, result));
}
