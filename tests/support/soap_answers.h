#pragma once

#include "soap_test_server.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>

class QFile;
class TXMLNode;

// What the SOAP client's tests serve: answer envelopes, and the server's six file
// operations over a temporary folder.

// The envelope around inner, the content of its Body.
QString SOAPEnvelope(const QString& inner);
// An answer of Method whose return element holds text (escaped here).
QString SOAPReturn(const QString& method, const QString& text);
// The answer as the server sends it: the text in the system 8-bit code page, byte for
// byte, labelled text/xml.
TServerReply SOAPReply(const QString& text);

// The method element of a request (its body read back from the code page, "$ZIP$"
// inflated first) and its parameters P0, P1, ... as texts.
struct TSOAPRequest
{
    QString Method;
    QString GUID;
    QString Object;
    QStringList Params;
};
TSOAPRequest ReadSOAPRequest(const TRecordedRequest& request);

// FILESIZEBYNAME, READFILESLICE, FILECREATE, FILEWRITESTR, FILECLOSE and DELETEFILE over
// the files of Folder(); every call's method name is kept in order. SizeBonus is added to
// the size FILESIZEBYNAME names (-1 for a file that is not there); SliceCap (when above 0)
// shortens every slice read.
// A fault answers with the faultstring "write failed".
class TSOAPFileService
{
public:
    TSOAPFileService();
    ~TSOAPFileService();

    TServerReply Answer(const TRecordedRequest& request);

    QString Folder() const { return fFolder.path(); }
    QStringList Calls;
    QStringList SlicePositions; // the positions READFILESLICE was asked for
    int64_t SizeBonus = 0;
    int SliceCap = 0;
    bool FailWrites = false; // FILEWRITESTR answers a fault

private:
    QTemporaryDir fFolder;
    std::map<int, std::unique_ptr<QFile>> fOpen;
    int fNextHandle = 1;
};
