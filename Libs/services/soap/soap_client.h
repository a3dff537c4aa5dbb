#pragma once

#include "Libs/services/script/script_value.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

template <class T>
class THtPropertyTable;

class QFile;
class TXMLNode;

namespace framework {

class THttpSOAP;
class TProgressObject;

// A parameter of a remote call: a value, or an object reference (which must be a
// TSOAPClient and travels as "${" + its GUID + "}").
struct TSOAPParam
{
    TSOAPParam(const TScriptValue& value) : Value(value) {}
    TSOAPParam(int32_t value) : Value(value) {}
    TSOAPParam(double value) : Value(value) {}
    TSOAPParam(bool value) : Value(value) {}
    TSOAPParam(const QString& value) : Value(value) {}
    TSOAPParam(const char*) = delete; // would silently become a Boolean
    TSOAPParam(TObjectBase* object) : IsObject(true), Object(object) {}

    TScriptValue Value;
    bool IsObject = false;
    TObjectBase* Object = nullptr;
};

// Calls operations of the application server by SOAP 1.1 over THttpSOAP: a method name
// and its arguments wrapped into an envelope (compressed with zlib behind "$ZIP$" when
// asked), the answer turned into text, an array of texts, 0 or an error. Also moves whole
// files in slices.
class TSOAPClient : public TObjectBase
{
public:
    // AConnect: the target "host:port/path", optionally followed by "$" and a proxy
    // address; the dialled part (the proxy when there is one) may end with "@password" or
    // "@user;password". ATimeOut in milliseconds goes to the transport.
    TSOAPClient(const QString& AConnect, bool Compress, int32_t ATimeOut);
    // Frees the remote object when GUID is set (a failure of that call is dropped); the
    // transport and the local file are released in any case.
    ~TSOAPClient() override;

    // One remote call. Instance, when not 0, addresses an object of the server.
    TScriptValue Call(const QString& Method, const TSOAPParam* Params, int32_t ParamCount, int32_t Instance);
    // Call with Instance 0; at most 15 parameters are sent.
    void SOAPCall(const QString& Method, const std::vector<TSOAPParam>& Params, TScriptValue& Result);

    // Copies the server file Source into the local file Dest from StartPos on; true when
    // complete. With Progress, the server is asked for the file's size first: a negative
    // size (no such file) gives false before Dest is created, and a download ending short
    // of the size deletes Dest and gives false, as does a false answer of Progress->Update.
    bool DownloadFile(const QString& Source, const QString& Dest, TProgressObject* Progress, int64_t StartPos);
    // Copies the local file Source to the server file Dest; true when complete.
    bool UploadFile(const QString& Source, const QString& Dest, TProgressObject* Progress);

    bool fCompress = false;
    std::unique_ptr<QFile> DownloadedFile; // the local file while DownloadFile writes it
    std::unique_ptr<THttpSOAP> HS;
    QString Connect; // the address given, without the proxy part
    QString GUID;    // the remote object this client stands for; set by a "_create" call
    QString User;
    QString Password;
    QString ProxyConnect;
    int32_t Port = 0;
    int32_t TimeOut = 0;
    QString RAWRequest;  // the last request as text, "$ZIP$" and the compressed bytes included
    QString RAWResponse; // the last answer's text after decompression
    QString ResponseXML; // the XML of the last answer's method element

    // The public fields as one element named Tag. Passwords are left out: neither
    // Password nor the credentials part of an address is written.
    std::unique_ptr<TXMLNode> AsXML(const QString& Tag) const;
    static const THtPropertyTable<TSOAPClient>& PropertyTable();
};

// Compresses a request into a zlib stream at the default level.
QByteArray DeflateSOAPData(const QByteArray& data);
// An answer may inflate to at most this many bytes, so that a small hostile stream cannot
// exhaust memory.
constexpr qsizetype MaxSOAPInflated = qsizetype(256) * 1024 * 1024;
// Decompresses a zlib stream of an answer: anything else, or more than Limit bytes of
// output, raises Exception.
QByteArray InflateSOAPData(const QByteArray& data, qsizetype Limit = MaxSOAPInflated);

} // namespace framework
