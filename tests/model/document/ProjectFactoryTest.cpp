// The factory, the zip-backed entry access, the in-memory data store, the
// version gates and the streamed reading of one zip entry.
#include "base/web/ServiceSettings.h"
#include "base/web/TBaseRequest.h"
#include "model/document/UProjectDefaultDocumentDataStore.h"
#include "model/document/UProjectDefaultDocumentStrategy.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UZipFileEx.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

template <class TError = std::exception>
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EPlainError& e) {
        return e.Message().toStdString();
    } catch (const TError& e) {
        return e.what();
    }
    return "no error";
}

QByteArray Payload(int size)
{
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += "<control controlID=\"" + QByteArray::number(bytes.size() % 113) + "\"/>\n";
    return bytes.left(size);
}

class TIdleRequest : public TBaseRequest {
public:
    using TBaseRequest::TBaseRequest;
    void Execute() override {}
    void BuildTransport() override {}
    void ReleaseTransport() override {}
};

class TCountingFactory : public TProjectDefaultFactory {
public:
    TCountingFactory() { ++Made; }
    static inline int Made = 0;
};

} // namespace

TEST(ProjectFactoryTest, CurrentFactoryIsMadeOnceFromTheRegisteredClass)
{
    TProjectManagerFactory::FreeCurrentFactory();
    TProjectManagerFactory::RegisterFactoryClass(TProjectManagerFactoryClass());
    EXPECT_EQ(ErrorOf([] { TProjectManagerFactory::CurrentFactory(); }), "Instantiation class is empty");

    TCountingFactory::Made = 0;
    TProjectManagerFactory::RegisterFactoryClass<TCountingFactory>();
    TProjectManagerFactory& first = TProjectManagerFactory::CurrentFactory();
    EXPECT_EQ(&first, &TProjectManagerFactory::CurrentFactory());
    EXPECT_EQ(TCountingFactory::Made, 1);

    // A later registration keeps the instance already made.
    TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
    EXPECT_EQ(&first, &TProjectManagerFactory::CurrentFactory());
    EXPECT_NE(first.CreateDocumentStrategy(), first.CreateDocumentStrategy());
    EXPECT_FALSE(first.CreateProjectAlert()->IsOpenProjectShowPrompt("/any/file.vd"));
    TProjectManagerFactory::FreeCurrentFactory();
}

TEST(ProjectFactoryTest, StrategyReplacesEntriesAndLooksNamesUpIgnoringCase)
{
    QBuffer archive;
    archive.open(QIODevice::ReadWrite);
    TProjectDefaultDocumentStrategy strategy;
    strategy.BeforeSave(&archive, TDocumentOpenMode::omReadWrite);
    EXPECT_EQ(ErrorOf([&] { strategy.BeforeSave(&archive, TDocumentOpenMode::omReadWrite); }), "zip object is not freed.");
    strategy.AddResource("Main.vdk", QByteArray("first"));
    strategy.AddResource("VBX/a.vbx", Payload(5000));
    strategy.AddResource("main.VDK", QByteArray("second"));
    EXPECT_EQ(strategy.GetFileNames(), QStringList({"VBX/a.vbx", "main.VDK"}));
    strategy.RemoveResource("not/there");
    strategy.AfterSave();
    strategy.AfterSave(); // nothing open: nothing to do

    strategy.BeforeSave(&archive, TDocumentOpenMode::omRead);
    EXPECT_TRUE(strategy.IsExist("MAIN.vdk"));
    EXPECT_EQ(strategy.LoadResource("Main.vdk"), QByteArray("second"));
    EXPECT_EQ(strategy.LoadResource("vbx/A.vbx"), Payload(5000));
    QBuffer target;
    target.open(QIODevice::ReadWrite);
    target.write("old bytes that are longer");
    strategy.LoadResource("Main.vdk", target);
    EXPECT_EQ(target.pos(), 0);
    EXPECT_EQ(target.readAll(), QByteArray("second"));
    EXPECT_NE(ErrorOf([&] { strategy.LoadResource("missing"); }), "no error");
    strategy.AfterSave();
    EXPECT_EQ(ErrorOf([&] { strategy.IsExist("Main.vdk"); }), "File must be open");
}

TEST(ProjectFactoryTest, StrategyOpeningAnArchiveThatIsNoZipLeavesItClosed)
{
    QByteArray junk("this is no archive at all, just some bytes");
    QBuffer stream(&junk);
    stream.open(QIODevice::ReadWrite);
    TProjectDefaultDocumentStrategy strategy;
    EXPECT_EQ(ErrorOf([&] { strategy.BeforeSave(&stream, TDocumentOpenMode::omRead); }), "Error reading zip file");
    EXPECT_FALSE(strategy.IsOpen());
    EXPECT_EQ(junk, QByteArray("this is no archive at all, just some bytes"));
}

TEST(ProjectFactoryTest, DataStoreKeepsItsOwnCopiesUnderTheArchiveNameRule)
{
    TProjectDefaultDocumentDataStore store;
    QByteArray source("page one");
    QBuffer in(&source);
    in.open(QIODevice::ReadWrite);
    in.seek(5);
    store.AddResource("VBX/P1.vbx", in);
    source = "changed";
    EXPECT_EQ(store.LoadResource("VBX/P1.vbx"), QByteArray("page one"));
    // The archive finds "vbx/p1.VBX" for "VBX/P1.vbx"; so must the store.
    EXPECT_TRUE(store.IsExist("vbx/p1.VBX"));

    QBuffer out;
    out.open(QIODevice::ReadWrite);
    out.write("an older and longer content");
    store.LoadResource("VBX/P1.vbx", out);
    EXPECT_EQ(out.pos(), 0);
    EXPECT_EQ(out.readAll(), QByteArray("page one"));

    store.AddResource("vbx/P1.VBX", QByteArray("replaced"));
    EXPECT_EQ(store.Count(), 1);
    EXPECT_EQ(store.LoadResource("VBX/P1.vbx"), QByteArray("replaced"));
    store.RemoveResource("VBX/p1.vbx");
    EXPECT_EQ(ErrorOf([&] { store.LoadResource("VBX/P1.vbx"); }), "ID not exist.");
    EXPECT_NE(ErrorOf([&] { store.AddResource("", QByteArray("x")); }), "no error");
    EXPECT_EQ(store.Count(), 0);
}

TEST(ProjectFactoryTest, VersionGatesCompareNumbers)
{
    struct TCase {
        const char* Version;
        const char* Minimum;
        bool Project;
        bool Page;
    };
    const TCase cases[] = {
        {"2.9", "2.9", true, true},   {"3.0", "2.9", true, true},    {"3.0", "3.0", false, true},
        {"10.0", "10.0", false, false}, {"2.10", "2.10", false, true}, {"5.0", "5.0", false, true},
        {"5.1", "5.1", false, false}, {"1.0", "9.9", true, true},    {"", "", true, true},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(IsProjectVersionSupported(c.Version, c.Minimum), c.Project) << c.Version << " " << c.Minimum;
        EXPECT_EQ(IsPageVersionSupported(c.Version, c.Minimum), c.Page) << c.Version << " " << c.Minimum;
    }
}

TEST(ProjectFactoryTest, RequestCallbackMarksOnlyRequestsToTheService)
{
    TBeforeRequestCallback callback;
    TIdleRequest ours(ServiceBaseURL() + "/v5/user/login");
    ours.SetAutoRelease(false);
    callback.BeforeRequest(ours);
    EXPECT_TRUE(ours.URL().contains("clientversion=3.2.8"));
    EXPECT_TRUE(ours.URL().contains("system="));

    TIdleRequest other("https://example.org/file.png");
    other.SetAutoRelease(false);
    callback.BeforeRequest(other);
    EXPECT_EQ(other.URL(), QString("https://example.org/file.png"));
}

// ---- Streamed reading of one entry.

namespace {

QByteArray SampleArchive()
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmWrite);
    zip.Add(Payload(200000), "big.xml", zcDeflate);
    zip.Add(QByteArray("stored bytes"), "stored.bin", zcStored);
    zip.Add(QByteArray(), "empty.txt", zcDeflate);
    zip.Close();
    return buffer.data();
}

QByteArray ReadInSmallSteps(QIODevice& stream)
{
    QByteArray all;
    char chunk[777];
    qint64 n;
    while ((n = stream.read(chunk, sizeof chunk)) > 0)
        all.append(chunk, n);
    return n < 0 ? QByteArray("<error>") : all;
}

} // namespace

TEST(ProjectFactoryTest, StreamedEntryGivesTheBytesAndTheLocalHeader)
{
    QByteArray bytes = SampleArchive();
    QBuffer archive(&bytes);
    archive.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&archive, TZipMode::zmRead);
    for (int i = 0; i < zip.FileCount(); ++i) {
        TZipHeader local;
        std::unique_ptr<QIODevice> stream = zip.Read(i, local);
        EXPECT_EQ(QString::fromUtf8(local.FileName), zip.GetFileName(i));
        EXPECT_EQ(local.CompressionMethod, zip.GetFileInfo(i).CompressionMethod);
        EXPECT_EQ(stream->size(), qint64(zip.GetFileInfo(i).UncompressedSize));
        EXPECT_EQ(ReadInSmallSteps(*stream), zip.Read(i)) << zip.GetFileName(i).toStdString();
    }
    // Two streams of one archive may be read in turns.
    TZipHeader a, b;
    auto first = zip.Read(0, a);
    auto second = zip.Read(1, b);
    const QByteArray head = first->read(10);
    EXPECT_EQ(second->readAll(), QByteArray("stored bytes"));
    EXPECT_EQ(head + first->readAll(), Payload(200000));
}

TEST(ProjectFactoryTest, StreamedEntryChecksIndexModeAndCrc)
{
    QByteArray bytes = SampleArchive();
    QBuffer archive(&bytes);
    archive.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    TZipHeader local;
    EXPECT_EQ(ErrorOf([&] { zip.Read(0, local); }), "File must be open for reading");
    zip.Open(&archive, TZipMode::zmRead);
    EXPECT_EQ(ErrorOf([&] { zip.Read(-1, local); }), "The specified file was not found");
    EXPECT_EQ(ErrorOf([&] { zip.Read(zip.FileCount(), local); }), "The specified file was not found");
    zip.Close();

    // One flipped byte inside the stored entry's data.
    const int at = int(bytes.indexOf("stored bytes"));
    bytes[at + 3] = 'X';
    archive.seek(0);
    zip.Open(&archive, TZipMode::zmRead);
    std::unique_ptr<QIODevice> stream = zip.Read(zip.IndexOf("stored.bin"), local);
    EXPECT_EQ(ReadInSmallSteps(*stream), QByteArray("<error>"));
    EXPECT_FALSE(stream->errorString().isEmpty());
}

TEST(ProjectFactoryTest, StreamedEntryOfBrokenDeflateDataFails)
{
    QByteArray bytes = SampleArchive();
    QBuffer archive(&bytes);
    archive.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&archive, TZipMode::zmRead);
    const TZipHeader info = zip.GetFileInfo(0);
    const int dataStart = int(info.LocalHeaderOffset) + 30 + info.FileName.size();
    zip.Close();
    for (int i = 0; i < 64; ++i)
        bytes[dataStart + 100 + i] = char(0xFF - i);
    archive.seek(0);
    zip.Open(&archive, TZipMode::zmRead);
    TZipHeader local;
    std::unique_ptr<QIODevice> stream = zip.Read(0, local);
    EXPECT_EQ(ReadInSmallSteps(*stream), QByteArray("<error>"));
}
