// Whole files moved through the application server's file operations, in slices.
//
// A slice travels as text of one character per byte, through the byte-preserving
// conversions of ansi_bytes.h both ways, so that every byte value arrives unchanged.

#include "Libs/services/text/ansi_bytes.h"
#include "Libs/services/text/progress_object.h"
#include "Libs/services/script/script_operators.h"
#include "Libs/services/soap/soap_client.h"
#include "platform/runtime/exception.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace framework {

namespace {

constexpr int32_t SliceSize = 204800;

// Positions and sizes as the progress display takes them.
int32_t ProgressValue(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, 0, INT32_MAX));
}

QString FilePart(const QString& path)
{
    QString name = path;
    name.replace(u'\\', u'/');
    return name.mid(name.lastIndexOf(u'/') + 1);
}

} // namespace

bool TSOAPClient::DownloadFile(const QString& Source, const QString& Dest, TProgressObject* Progress,
                               int64_t StartPos)
{
    TScriptValue answer;
    // The size the server names, when it was asked; -1 when not.
    int64_t size = -1;
    if (Progress) {
        SOAPCall(QStringLiteral("filesizebyname"), {Source}, answer);
        bool ok = false;
        size = ValueToText(answer).toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(ValueToText(answer)));
        // A negative size is the server's "no such file": nothing to copy, and the local
        // file is not touched.
        if (size < 0)
            return false;
        Progress->Show(FilePart(Source), ProgressValue(size), true);
    }

    DownloadedFile = std::make_unique<QFile>(Dest);
    if (!DownloadedFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString message = DownloadedFile->errorString();
        DownloadedFile.reset();
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(Dest, message));
    }
    const auto discard = [this]() {
        DownloadedFile->close();
        DownloadedFile->remove();
        DownloadedFile.reset();
    };

    int64_t position = StartPos;
    try {
        for (;;) {
            SOAPCall(QStringLiteral("readfileslice"), {Source, QString::number(position), SliceSize}, answer);
            // An answer without a return element carries no slice.
            const QByteArray slice = answer.Kind() == vkString ? TextToAnsiBytes(answer.AsString()) : QByteArray();
            if (slice.isEmpty())
                break;
            if (DownloadedFile->write(slice) != slice.size())
                throw EFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(Dest, DownloadedFile->errorString()));
            position += slice.size();
            if (Progress && !Progress->Update(ProgressValue(position))) {
                discard();
                return false;
            }
        }
    } catch (...) {
        discard();
        throw;
    }
    // A transfer that ends before the size the server named lost part of the file.
    if (size >= 0 && position < size) {
        discard();
        return false;
    }
    DownloadedFile->close();
    DownloadedFile.reset();
    return true;
}

bool TSOAPClient::UploadFile(const QString& Source, const QString& Dest, TProgressObject* Progress)
{
    if (Progress)
        Progress->Show(FilePart(Source), ProgressValue(QFileInfo(Source).size()), true);
    QFile source(Source);
    if (!source.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(Source, source.errorString()));

    TScriptValue answer;
    SOAPCall(QStringLiteral("FileCreate"), {Dest}, answer);
    const int32_t handle = ValueToInteger(answer);
    if (handle < 0)
        return false;

    int64_t total = 0;
    try {
        for (;;) {
            const QByteArray slice = source.read(SliceSize);
            if (slice.isEmpty()) {
                if (source.error() != QFileDevice::NoError)
                    throw EFileError(QStringLiteral("Cannot read file \"%1\". %2").arg(Source, source.errorString()));
                break;
            }
            total += slice.size();
            SOAPCall(QStringLiteral("filewritestr"), {handle, AnsiBytesToText(slice)}, answer);
            if (Progress && !Progress->Update(ProgressValue(total))) {
                SOAPCall(QStringLiteral("fileclose"), {handle}, answer);
                SOAPCall(QStringLiteral("deletefile"), {Dest}, answer);
                return false;
            }
        }
    } catch (...) {
        // The first failure is the one to report; the clean-up may fail for the same reason.
        try {
            SOAPCall(QStringLiteral("fileclose"), {handle}, answer);
            SOAPCall(QStringLiteral("deletefile"), {Dest}, answer);
        } catch (const std::exception&) {
        }
        throw;
    }
    SOAPCall(QStringLiteral("fileclose"), {handle}, answer);
    return true;
}

} // namespace framework
