/*
 * Moves files through the SOAP client in both directions and checks the bytes that arrive, the
 * order of the server calls and the cleanup after a stop or a failure. A download asks for the
 * size when a display is given, then for slices from its current position until an empty one
 * comes; an upload creates, writes and closes. The file service logs its calls in Files.Calls,
 * which is cleared between two transfers when the second is compared alone. A transfer that is
 * stopped or fails leaves no partial file on the receiving side.
 */
#include "Libs/services/text/progress_object.h"
#include "Libs/services/soap/soap_client.h"
#include "platform/runtime/exception.h"

#include "support/qstring_print.h"
#include "support/soap_answers.h"
#include "support/soap_test_server.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using framework::TSOAPClient;

namespace {

// Records what a transfer shows; Update answers false from the StopAt-th call on.
class TRecordingProgress : public framework::TProgressObject
{
public:
    explicit TRecordingProgress(int stopAt = 0) : fStopAt(stopAt) {}
    void Show(const QString& Caption, int32_t AMax, bool AllowStop) override
    {
        Caption_ = Caption;
        Max = AMax;
        EXPECT_TRUE(AllowStop);
    }
    bool Update(int32_t Position) override
    {
        // Recorded before the count is compared, so the call counts itself: with a StopAt of 1 the
        // first Update answers false. A StopAt of 0 lets a transfer run to its end.
        Positions.push_back(Position);
        return fStopAt == 0 || int(Positions.size()) < fStopAt;
    }

    QString Caption_;
    int32_t Max = -1;
    std::vector<int32_t> Positions;

private:
    int fStopAt;
};

// 500 KB holding every byte value, in an order that is no simple run.
QByteArray EveryByte()
{
    QByteArray data(500 * 1024, Qt::Uninitialized);
    // As 7 is odd, each run of 256 positions meets every byte value once, and i / 256 shifts the
    // next run by one: the first starts 0, 7, 14 and the second 1, 8, 15.
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 7 + i / 256) & 0xFF);
    return data;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // The text (missing) keeps an absent file apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void WriteAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // A failed assertion leaves only this function, not the calling test. The file is closed, and
    // so flushed, when it goes out of scope, before a transfer reads it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A client and the server's file operations over a folder of their own.
struct SOAPFileTransfer : ::testing::Test
{
    // The order of the members matters: the handler uses Files, and Client takes its address from
    // Server. They are built from the top and destroyed from the bottom.
    TSOAPFileService Files;
    TSOAPTestServer Server{[this](const TRecordedRequest& r) { return Files.Answer(r); }};
    TSOAPClient Client{Server.Address(), false, 0};
    QTemporaryDir Local;
};

} // namespace

TEST_F(SOAPFileTransfer, EveryByteValueTravelsBothWays)
{
    const QByteArray data = EveryByte();
    WriteAll(Files.Folder() + QStringLiteral("/remote.bin"), data);
    TRecordingProgress down;
    EXPECT_TRUE(Client.DownloadFile(QStringLiteral("remote.bin"), Local.filePath(QStringLiteral("copy.bin")), &down, 0));
    EXPECT_EQ(ReadAll(Local.filePath(QStringLiteral("copy.bin"))), data);
    EXPECT_EQ(down.Caption_, QStringLiteral("remote.bin"));
    EXPECT_EQ(down.Max, data.size());
    // Slices are 204,800 bytes, so 512,000 come as two full ones and a rest of 102,400. A fourth
    // request, answered empty, ends the download and reports no position.
    EXPECT_EQ(down.Positions, (std::vector<int32_t>{204800, 409600, 512000}));
    EXPECT_EQ(Files.Calls, QStringList({"FILESIZEBYNAME", "READFILESLICE", "READFILESLICE", "READFILESLICE", "READFILESLICE"}));
    EXPECT_FALSE(Client.DownloadedFile);

    Files.Calls.clear();
    TRecordingProgress up;
    EXPECT_TRUE(Client.UploadFile(Local.filePath(QStringLiteral("copy.bin")), QStringLiteral("back.bin"), &up));
    EXPECT_EQ(ReadAll(Files.Folder() + QStringLiteral("/back.bin")), data);
    EXPECT_EQ(up.Caption_, QStringLiteral("copy.bin"));
    EXPECT_EQ(up.Max, data.size());
    EXPECT_EQ(up.Positions, (std::vector<int32_t>{204800, 409600, 512000}));
    EXPECT_EQ(Files.Calls, QStringList({"FILECREATE", "FILEWRITESTR", "FILEWRITESTR", "FILEWRITESTR", "FILECLOSE"}));
}

TEST_F(SOAPFileTransfer, ADownloadAdvancesByTheBytesReceived)
{
    const QByteArray data = EveryByte().left(2500);
    WriteAll(Files.Folder() + QStringLiteral("/short.bin"), data);
    Files.SliceCap = 1000; // a server that sends less than asked
    EXPECT_TRUE(Client.DownloadFile(QStringLiteral("short.bin"), Local.filePath(QStringLiteral("s.bin")), nullptr, 500));
    EXPECT_EQ(ReadAll(Local.filePath(QStringLiteral("s.bin"))), data.mid(500));
    // From 500 the capped answers lead to 1500 and 2500; stepping by the size asked for would skip
    // bytes. The last request, at 2500, comes back empty.
    EXPECT_EQ(Files.SlicePositions, QStringList({"500", "1500", "2500"}));
    EXPECT_EQ(Files.Calls.first(), QStringLiteral("READFILESLICE")); // no size asked without a display
}

TEST_F(SOAPFileTransfer, ADownloadThatEndsShortOfTheNamedSizeFails)
{
    WriteAll(Files.Folder() + QStringLiteral("/r.bin"), EveryByte().left(3000));
    // The server names 3010 bytes and delivers 3000. The size is asked for only when a display is
    // given, so this check needs one.
    Files.SizeBonus = 10;
    TRecordingProgress progress;
    const QString dest = Local.filePath(QStringLiteral("r.bin"));
    EXPECT_FALSE(Client.DownloadFile(QStringLiteral("r.bin"), dest, &progress, 0));
    EXPECT_FALSE(QFile::exists(dest));
}

TEST_F(SOAPFileTransfer, AFileTheServerDoesNotHaveIsNoDownload)
{
    // The server names the size -1 and answers the first slice empty.
    TRecordingProgress progress;
    const QString dest = Local.filePath(QStringLiteral("missing.bin"));
    EXPECT_FALSE(Client.DownloadFile(QStringLiteral("no-such-file.bin"), dest, &progress, 0));
    EXPECT_FALSE(QFile::exists(dest));
    // The size -1 settles it, so no slice is asked for.
    EXPECT_EQ(Files.Calls, QStringList({"FILESIZEBYNAME"}));
    EXPECT_FALSE(Client.DownloadedFile);

    // A local file of that name is left as it was: nothing came to replace it.
    const QString kept = Local.filePath(QStringLiteral("kept.bin"));
    WriteAll(kept, "earlier");
    EXPECT_FALSE(Client.DownloadFile(QStringLiteral("no-such-file.bin"), kept, &progress, 0));
    EXPECT_EQ(ReadAll(kept), "earlier");

    // An empty file the server has is a download of nothing.
    WriteAll(Files.Folder() + QStringLiteral("/empty.bin"), {});
    // Size 0 differs from -1: the call succeeds and creates the local file, as ReadAll would
    // otherwise give (missing).
    EXPECT_TRUE(Client.DownloadFile(QStringLiteral("empty.bin"), Local.filePath(QStringLiteral("empty.bin")), &progress, 0));
    EXPECT_EQ(ReadAll(Local.filePath(QStringLiteral("empty.bin"))), QByteArray());
}

TEST_F(SOAPFileTransfer, CancellingOnTheFirstUpdateCleansUpBothWays)
{
    const QByteArray data = EveryByte();
    WriteAll(Files.Folder() + QStringLiteral("/remote.bin"), data);
    TRecordingProgress stopDown(1);
    const QString dest = Local.filePath(QStringLiteral("partial.bin"));
    EXPECT_FALSE(Client.DownloadFile(QStringLiteral("remote.bin"), dest, &stopDown, 0));
    EXPECT_FALSE(QFile::exists(dest));
    EXPECT_EQ(Files.Calls, QStringList({"FILESIZEBYNAME", "READFILESLICE"}));

    Files.Calls.clear();
    WriteAll(Local.filePath(QStringLiteral("up.bin")), data);
    TRecordingProgress stopUp(1);
    EXPECT_FALSE(Client.UploadFile(Local.filePath(QStringLiteral("up.bin")), QStringLiteral("up.bin"), &stopUp));
    // The server file is closed before it is deleted, and the slice already written goes with it.
    EXPECT_EQ(Files.Calls, QStringList({"FILECREATE", "FILEWRITESTR", "FILECLOSE", "DELETEFILE"}));
    EXPECT_FALSE(QFile::exists(Files.Folder() + QStringLiteral("/up.bin")));
}

TEST_F(SOAPFileTransfer, AFailingUploadClosesAndDeletesTheServerFile)
{
    WriteAll(Local.filePath(QStringLiteral("up.bin")), "data");
    Files.FailWrites = true;
    try {
        Client.UploadFile(Local.filePath(QStringLiteral("up.bin")), QStringLiteral("up.bin"), nullptr);
        ADD_FAILURE() << "the fault was not raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("write failed"));
    }
    // The failed write stays the error reported, although the cleanup makes two more calls after
    // it.
    EXPECT_EQ(Files.Calls, QStringList({"FILECREATE", "FILEWRITESTR", "FILECLOSE", "DELETEFILE"}));
    EXPECT_FALSE(QFile::exists(Files.Folder() + QStringLiteral("/up.bin")));
}

TEST_F(SOAPFileTransfer, LocalFilesThatCannotBeOpenedFailBeforeAnyCall)
{
    EXPECT_THROW(Client.UploadFile(Local.filePath(QStringLiteral("none.bin")), QStringLiteral("x.bin"), nullptr), EFileError);
    // The folder no/such/dir does not exist. The local file is opened first, so the server is left
    // untouched.
    EXPECT_THROW(Client.DownloadFile(QStringLiteral("x.bin"), Local.filePath(QStringLiteral("no/such/dir/x.bin")), nullptr, 0),
                 EFileError);
    EXPECT_TRUE(Files.Calls.isEmpty());
    EXPECT_FALSE(Client.DownloadedFile);
}

TEST(SOAPDownload, AFailureDuringADownloadDeletesThePartAndPropagates)
{
    // Without a display the first request is already a slice. It succeeds, so data has arrived
    // when the second request brings the fault.
    int calls = 0;
    TSOAPTestServer server([&](const TRecordedRequest&) {
        if (++calls == 1)
            return SOAPReply(SOAPReturn(QStringLiteral("READFILESLICE"), QStringLiteral("abc")));
        return SOAPReply(SOAPEnvelope(QStringLiteral("<SOAP-ENV:Fault><faultstring>disk gone</faultstring></SOAP-ENV:Fault>")));
    });
    TSOAPClient client(server.Address(), false, 0);
    QTemporaryDir local;
    const QString dest = local.filePath(QStringLiteral("d.bin"));
    try {
        client.DownloadFile(QStringLiteral("d.bin"), dest, nullptr, 0);
        ADD_FAILURE() << "the fault was not raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("disk gone"));
    }
    EXPECT_FALSE(QFile::exists(dest));
    EXPECT_FALSE(client.DownloadedFile);
}

TEST_F(SOAPFileTransfer, FilesOfBlanksAndNamesWithEntitiesArriveWhole)
{
    struct Case
    {
        QString Name;
        QByteArray Data;
    };
    // The first two files hold 300,000 bytes each and so cross the slice boundary at 204,800;
    // content made of blanks alone would be lost if an XML reader trimmed it. The third carries
    // literal entity text in its name and data, which one decoding too many would shorten.
    const Case cases[] = {
        {QStringLiteral("blanks.txt"), QByteArray(300000, ' ')},
        {QStringLiteral("lines.txt"), QByteArray("\r\n \t\r\n").repeated(50000)},
        {QStringLiteral("a&gt;b &amp; <c>.txt"), QByteArray("x &gt; y & z < w")},
    };
    for (const Case& c : cases) {
        WriteAll(Files.Folder() + u'/' + c.Name, c.Data);
        const QString local = Local.filePath(QStringLiteral("copy-") + c.Name);
        TRecordingProgress down;
        EXPECT_TRUE(Client.DownloadFile(c.Name, local, &down, 0)) << c.Name.toStdString();
        EXPECT_EQ(ReadAll(local), c.Data) << c.Name.toStdString();

        const QString back = QStringLiteral("back-") + c.Name;
        // The copy just downloaded is the source, so the bytes have gone both ways before the
        // comparison.
        EXPECT_TRUE(Client.UploadFile(local, back, nullptr)) << c.Name.toStdString();
        EXPECT_EQ(ReadAll(Files.Folder() + u'/' + back), c.Data) << c.Name.toStdString();
    }
}
