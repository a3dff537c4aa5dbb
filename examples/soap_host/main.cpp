// A host that calls a SOAP server: a small server of its own on loopback
// (loopback_server.cpp) answers a call, a fault and the file operations; the host calls it
// from C++ and from a framework script, and moves a file up and back down, showing the
// transfer with a progress object.
#include "loopback_server.h"

#include "Libs/services/script/script_operators.h"
#include "Libs/services/script/script_parser.h"
#include "Libs/services/server/services_library.h"
#include "Libs/services/soap/soap_client.h"
#include "Libs/services/text/progress_object.h"
#include "platform/runtime/exception.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

// Shows a transfer: its caption and size, then each position reached. An Update that
// answered false would cancel the transfer.
class TPrintedProgress : public framework::TProgressObject
{
public:
    void Show(const QString& Caption, int32_t AMax, bool) override
    {
        std::printf("progress: %s, %d bytes\n", qPrintable(Caption), AMax);
    }
    bool Update(int32_t Position) override
    {
        std::printf("progress: at %d\n", Position);
        return true;
    }
};

QByteArray ReadAll(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    framework::InitializeServicesLibrary(); // makes TSOAPClient known to scripts
    {
        TLoopbackServer server;
        // "host:port/path", no compression, at most 5 s of silence in an exchange.
        framework::TSOAPClient client(server.Address(), false, 5000);

        // A call: the method and its parameters; the result is text.
        framework::TScriptValue result;
        client.SOAPCall(QStringLiteral("hello"), {QStringLiteral("Мир")}, result);
        std::printf("hello: %s\n", qPrintable(framework::ValueToText(result)));
        std::printf("the request: %s\n", qPrintable(server.FirstRequest()));
        std::printf("the method element of the answer: %s\n", qPrintable(client.ResponseXML));

        // A fault is an Exception whose message is the faultstring.
        try {
            client.SOAPCall(QStringLiteral("divide"), {7, 0}, result);
        } catch (const Exception& e) {
            std::printf("divide by 0: %s\n", qPrintable(e.Message()));
        }

        // A file up to the server and back down, every byte value in it.
        QTemporaryDir folder;
        const QString local = folder.filePath(QStringLiteral("notes.bin"));
        QByteArray data(300000, Qt::Uninitialized);
        for (qsizetype i = 0; i < data.size(); ++i)
            data[i] = char(i * 7);
        QFile file(local);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            return 1;
        file.close();
        TPrintedProgress progress;
        const bool up = client.UploadFile(local, QStringLiteral("notes.bin"), &progress);
        std::printf("upload: %s, the server holds %lld bytes\n", up ? "done" : "failed",
                    static_cast<long long>(server.File(QStringLiteral("notes.bin")).size()));
        const QString copy = folder.filePath(QStringLiteral("copy.bin"));
        const bool down = client.DownloadFile(QStringLiteral("notes.bin"), copy, &progress, 0);
        std::printf("download: %s, %s\n", down ? "done" : "failed",
                    ReadAll(copy) == data ? "the same bytes" : "other bytes");
        // A file the server does not have: false, and no local file.
        const QString missing = folder.filePath(QStringLiteral("missing.bin"));
        const bool got = client.DownloadFile(QStringLiteral("missing.bin"), missing, &progress, 0);
        std::printf("a missing file: %s, %s\n", got ? "true" : "false",
                    QFile::exists(missing) ? "a local file" : "no local file");

        // The same calls from a framework script; the host reads its variables after the run.
        framework::TParser script(QStringLiteral("c := TSOAPClient.Create('%1', false, 5000);\n"
                                                 "s := c.hello('скрипт');\n"
                                                 "q := c.divide(7, 2);")
                                      .arg(server.Address()));
        script.Compile();
        script.Run();
        const QString s = framework::ValueToText(script.CalcExpression(QStringLiteral("s")));
        const QString q = framework::ValueToText(script.CalcExpression(QStringLiteral("q")));
        std::printf("script: s = %s, q = %s\n", qPrintable(s), qPrintable(q));

        std::printf("the server was called with: %s\n", qPrintable(server.Calls().join(QStringLiteral(", "))));
    }
    framework::FinalizeServicesLibrary();
    return 0;
}
