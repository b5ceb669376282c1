/*
 * Runs real downloads and uploads against the local server and checks what reaches the handlers,
 * the disk and the server. Most tests pass a new transfer to Run, which wires its handlers to a
 * TOutcome, starts it and waits until it completes or fails. Results are copied out inside the
 * completion handler, and the tests leave the transfer alone once Run returns. The last test
 * brings servers of its own, whose pace it controls, to try the transfer time-out.
 */
#include "base/web/TFileDownloader.h"
#include "base/web/TFileUploader.h"
#include "base/web/TMemoryDownload.h"

#include "THttpTestSupport.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <chrono>
#include <string>
#include <thread>

#include <unistd.h>

using namespace TestSupport;

namespace {

class TransferTest : public THttpServiceTest {
protected:
    struct TOutcome {
        bool Completed = false;
        bool Failed = false;
        QList<int> Progress;
        QByteArray Data;
        QString Response;
        QString SavePath;
        bool Done() const { return Completed || Failed; }
    };

    // The handlers refer to the local outcome, so no report may arrive after this returns; the
    // final round of events lets late ones land while it still exists. A transfer that never
    // reports fails the expectation and comes back with Done() false.
    template <typename T>
    TOutcome Run(T* transfer)
    {
        TOutcome outcome;
        Wire(transfer, outcome);
        // The handlers are in place before Start, so a failure reported during Start itself, as
        // may happen with an empty address, is not missed.
        transfer->Start();
        EXPECT_TRUE(WaitFor([&] { return outcome.Done(); }));
        RunPendingEvents();
        return outcome;
    }

    // Takes the concrete type because Response and SavePath are asked for only on the class named
    // in each branch; for a TMemoryDownload neither branch is compiled. The outcome must outlive
    // the transfer's last report.
    template <typename T>
    void Wire(T* transfer, TOutcome& outcome)
    {
        transfer->SetOnCompleteProc([transfer, &outcome] {
            outcome.Completed = true;
            outcome.Data = transfer->DownloadData();
            if constexpr (std::is_same_v<T, TFileUploader>)
                outcome.Response = transfer->Response();
            if constexpr (std::is_same_v<T, TFileDownloader>)
                outcome.SavePath = transfer->SavePath();
        });
        transfer->SetOnFailedProc([&outcome] { outcome.Failed = true; });
        transfer->SetOnProgressProc([&outcome](int percent) { outcome.Progress.append(percent); });
    }
};

TEST_F(TransferTest, MemoryDownloadWithAndWithoutALength)
{
    const TOutcome sized = Run(new TMemoryDownload(Url("/file/big")));
    ASSERT_TRUE(sized.Completed);
    EXPECT_EQ(QByteArray(200000, 'b'), sized.Data);
    ASSERT_FALSE(sized.Progress.isEmpty());
    EXPECT_EQ(100, sized.Progress.last());

    const TOutcome chunked = Run(new TMemoryDownload(Url("/file/chunked")));
    ASSERT_TRUE(chunked.Completed);
    EXPECT_EQ(QByteArray(3000, 'c'), chunked.Data);
    // Without a length there is no share to work out, so a value between 0 and 100 would be
    // invented. An empty list passes as well.
    for (int percent : chunked.Progress)
        EXPECT_TRUE(percent == 0 || percent == 100) << percent;
}

TEST_F(TransferTest, FailuresCarryNoDetailToTheHandlers)
{
    for (const char* path : {"/file/status/404", "/file/status/500"}) {
        auto* download = new TMemoryDownload(Url(QString::fromLatin1(path)));
        int status = 0;
        // This handler is separate from the one Wire sets, and both have to run: this one gets the
        // sender and can ask for details, the other learns only that the transfer failed.
        download->SetOnFailed([&status](TDownloader& sender) { status = sender.StatusCode(); });
        const TOutcome outcome = Run(download);
        EXPECT_TRUE(outcome.Failed) << path;
        EXPECT_FALSE(outcome.Completed) << path;
        EXPECT_NE(0, status) << path;
    }
    // Nothing to fetch: failure without a transport.
    EXPECT_TRUE(Run(new TMemoryDownload(QString())).Failed);
    EXPECT_TRUE(Run(new TMemoryDownload("http://example.com/file")).Failed);
    // The /file/status routes do not call Remember, so the two requests above do not show in this
    // count.
    EXPECT_EQ(0, Seen().Count);
}

TEST_F(TransferTest, FileDownloadReplacesTheTargetOnlyWhenComplete)
{
    const QString folder = NewTempFolder();
    const QString target = folder + "/data.bin";
    WriteAll(target, "old");

    auto* failing = new TFileDownloader(Url("/file/status/500"));
    failing->SetSavePath(target);
    EXPECT_TRUE(Run(failing).Failed);
    // The error reply has a body of its own, "no", which must not end up in the file.
    EXPECT_EQ(QByteArray("old"), ReadAll(target));

    for (TDownloaderSaveType type : {TDownloaderSaveType::dmMemoryCache, TDownloaderSaveType::dmImmediatelySave}) {
        // The old content is put back for each save type, so the second pass cannot succeed on the
        // file left by the first.
        WriteAll(target, "old");
        auto* download = new TFileDownloader(Url("/file/big"));
        download->SetSavePath(target);
        download->SetDownloaderSaveType(type);
        const TOutcome outcome = Run(download);
        ASSERT_TRUE(outcome.Completed);
        EXPECT_EQ(target, outcome.SavePath);
        EXPECT_EQ(QByteArray(200000, 'b'), ReadAll(target));
    }
    // No temporary file is left beside the target.
    EXPECT_EQ(QStringList{"data.bin"}, QDir(folder).entryList(QDir::Files | QDir::Hidden));
}

TEST_F(TransferTest, TargetThatCannotBeWrittenFailsOrIsRenamed)
{
    const QString folder = NewTempFolder();
    const QString target = folder + "/pic.png";
    QDir().mkpath(target + "/inside"); // a folder stands where the file should go

    auto* strict = new TFileDownloader(Url("/file/big"));
    strict->SetSavePath(target);
    // With renaming off, the blocked target has to end in failure, and the folder in its place
    // must survive with its content.
    strict->SetAutoRename(false);
    EXPECT_TRUE(Run(strict).Failed);
    EXPECT_TRUE(QFileInfo(target + "/inside").isDir());

    // With the first numbered name taken as well, the search has to go on: pic(1).png exists, so
    // the download lands in pic(2).png. Renaming is not switched on here, which shows that it is
    // the default.
    WriteAll(folder + "/pic(1).png", "taken");
    auto* renaming = new TFileDownloader(Url("/file/big"));
    renaming->SetSavePath(target);
    const TOutcome outcome = Run(renaming);
    ASSERT_TRUE(outcome.Completed);
    EXPECT_EQ(folder + "/pic(2).png", outcome.SavePath);
    EXPECT_EQ(200000, ReadAll(folder + "/pic(2).png").size());
    EXPECT_EQ(QByteArray("taken"), ReadAll(folder + "/pic(1).png"));

    // A path under a file has no folder to write to at all.
    WriteAll(folder + "/plain", "x");
    // Renaming is on here too but cannot help, since every numbered name would lie under the same
    // plain file.
    auto* impossible = new TFileDownloader(Url("/file/big"));
    impossible->SetSavePath(folder + "/plain/out.bin");
    EXPECT_TRUE(Run(impossible).Failed);
}

TEST_F(TransferTest, ReadOnlyFolderKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const QString folder = NewTempFolder();
    const QString target = folder + "/keep.bin";
    WriteAll(target, "old");
    // Without write permission on the folder no entry can be added or replaced, though keep.bin
    // itself stays writable. A download that overwrote the target in place would therefore succeed
    // here and lose the old content.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    auto* download = new TFileDownloader(Url("/file/big"));
    download->SetSavePath(target);
    const bool failed = Run(download).Failed;
    // Permissions come back before the checks, because the folder's content could not be deleted
    // without them.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(failed);
    EXPECT_EQ(QByteArray("old"), ReadAll(target));
}

TEST_F(TransferTest, NextFreeNameNumbersBeforeTheExtension)
{
    const QString folder = NewTempFolder();
    // The name passed in is not tried itself: a.txt does not exist, yet the answer is a(1).txt.
    // Only the last dot starts the extension, hence arch.tar(1).gz below.
    EXPECT_EQ(folder + "/a(1).txt", TFileDownloader::NextFreeName(folder + "/a.txt"));
    WriteAll(folder + "/a(1).txt", "");
    EXPECT_EQ(folder + "/a(2).txt", TFileDownloader::NextFreeName(folder + "/a.txt"));
    EXPECT_EQ(folder + "/noext(1)", TFileDownloader::NextFreeName(folder + "/noext"));
    EXPECT_EQ(folder + "/arch.tar(1).gz", TFileDownloader::NextFreeName(folder + "/arch.tar.gz"));
}

TEST_F(TransferTest, CancelledDownloadNeitherSavesNorReports)
{
    const QString target = NewTempFolder() + "/never.bin";
    auto* download = new TFileDownloader(Url("/file/slow"));
    download->SetSavePath(target);
    download->SetDownloaderSaveType(TDownloaderSaveType::dmImmediatelySave);
    TOutcome outcome;
    Wire(download, outcome);
    download->Start();
    // The gate is still closed, so the reply cannot have come before the cancel. Opening it
    // afterwards and running the events gives a late report its chance to show up.
    download->Cancel();
    FServer.ReleaseGate();
    RunPendingEvents();
    EXPECT_FALSE(outcome.Done());
    EXPECT_FALSE(QFile::exists(target));
    // Saving as the data arrives may involve a temporary file, so the whole folder has to be
    // empty, hidden files included.
    EXPECT_TRUE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(TransferTest, UploadSendsFieldsAndFilesAndKeepsTheReply)
{
    const QString file = NewTempFolder() + "/page.xml";
    WriteAll(file, QByteArray(100000, 'p'));
    auto* upload = new TFileUploader(Url("/upload?Token=t"));
    upload->AddFormHeader("title", "Home page", TFormHeaderType::FhText);
    upload->AddFormHeader("file", file, TFormHeaderType::FhFile);
    // Stream fields are not sent, which is why the server sees two fields and not three.
    upload->AddFormHeader("ignored", "stream", TFormHeaderType::FhStream);
    const TOutcome outcome = Run(upload);
    ASSERT_TRUE(outcome.Completed);
    EXPECT_TRUE(outcome.Response.contains("stored"));
    const TSeenRequest seen = Seen();
    EXPECT_EQ("POST", seen.Method);
    EXPECT_EQ("t", QueryValue("Token"));
    ASSERT_EQ(2u, seen.Form.size());
    EXPECT_EQ("Home page", seen.Form.at("title").content);
    // The server gets the bare file name, without the local folder.
    EXPECT_EQ("page.xml", seen.Form.at("file").filename);
    EXPECT_EQ(100000u, seen.Form.at("file").content.size());
    ASSERT_FALSE(outcome.Progress.isEmpty());
    EXPECT_EQ(100, outcome.Progress.last());
}

} // namespace

namespace {

// Serves /slow as `chunks` pieces of `bytes`, one every `stepMs`; a step
// of 0 sends the first piece and then holds the rest back.
void ServeSlowly(TLocalHttpServer& server, int chunks, int bytes, int stepMs)
{
    server.Server().Get("/slow", [&server, chunks, bytes, stepMs](const httplib::Request&, httplib::Response& res) {
        // The full length is announced up front, so a client that gets less knows that the reply
        // is incomplete.
        res.set_content_provider(size_t(chunks) * size_t(bytes), "application/octet-stream",
                                 [&server, bytes, stepMs](size_t offset, size_t, httplib::DataSink& sink) {
                                     // The first piece goes out at once, so the client always has
                                     // some data before the pace or the stall begins.
                                     if (offset > 0) {
                                         if (stepMs == 0) {
                                             server.WaitAtGate();
                                             return false;
                                         }
                                         std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
                                     }
                                     const std::string piece(size_t(bytes), 'd');
                                     return sink.write(piece.data(), piece.size());
                                 });
    });
}

} // namespace

// A service that stops sending, or sends a byte now and then, loses the
// download within one window of the transfer time-out (shortened here);
// one that sends steadily, however slowly, keeps it.
TEST_F(TransferTest, ADownloadThatStallsOrTricklesIsGivenUpWithinAWindow)
{
    // Has to be set before the transfers start; TearDown puts the usual value back.
    HttpRequestSetting().SetTransferTimeoutMs(800);
    struct TRow {
        const char* Name;
        int Chunks;
        int Bytes;
        int StepMs;
        bool Completed;
    };
    // The second row is never silent for 800 ms, yet brings only about 16 bytes per window, so
    // watching for silence alone would not catch it. The third needs nine pauses of 200 ms, about
    // 1.8 s in all, so a limit on the total time would wrongly end it, while each window brings
    // about 8 KiB.
    const TRow rows[] = {
        {"ten bytes, then nothing", 2, 10, 0, false},
        {"a byte every 50 ms", 200, 1, 50, false},
        {"2 KiB every 200 ms", 10, 2048, 200, true},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // Each row has its own server, so a handler held at the gate in one row cannot affect the
        // next.
        TLocalHttpServer server;
        ServeSlowly(server, row.Chunks, row.Bytes, row.StepMs);
        server.Start();
        auto* download = new TMemoryDownload(server.Url("/slow"));
        QString error;
        download->SetOnFailed([&error](TDownloader& sender) { error = sender.ErrorText(); });
        QElapsedTimer timer;
        timer.start();
        const TOutcome outcome = Run(download);
        EXPECT_EQ(outcome.Completed, row.Completed) << timer.elapsed() << " ms";
        if (!row.Completed) {
            // Far above the 800 ms window to allow for slow machines, yet well below the 10 s or
            // so the trickling reply would take to finish.
            EXPECT_LT(timer.elapsed(), 5000);
            EXPECT_TRUE(error.contains(QStringLiteral("stalled"))) << error.toStdString();
        }
        server.Stop();
    }
}
