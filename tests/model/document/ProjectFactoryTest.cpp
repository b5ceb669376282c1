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

// Runs the action and turns its outcome into text, so that a test can compare an error message in
// one line. EPlainError is caught first because its text comes from Message() and not from what().
// An exception that is neither EPlainError nor TError passes through to the test runner.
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

// Repeatable filler of an exact size. The loop appends whole lines until the size is reached or
// passed, then left() cuts the overshoot. The number in a line is the length so far modulo 113, so
// the first three lines carry 0, 25 and 51.
QByteArray Payload(int size)
{
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += "<control controlID=\"" + QByteArray::number(bytes.size() % 113) + "\"/>\n";
    return bytes.left(size);
}

// A request whose sending steps do nothing, which leaves its URL as the thing to test.
class TIdleRequest : public TBaseRequest {
public:
    using TBaseRequest::TBaseRequest;
    void Execute() override {}
    void BuildTransport() override {}
    void ReleaseTransport() override {}
};

// Counts constructions in a static, so the count covers all instances and has to be reset before
// use.
class TCountingFactory : public TProjectDefaultFactory {
public:
    TCountingFactory() { ++Made; }
    static inline int Made = 0;
};

} // namespace

TEST(ProjectFactoryTest, CurrentFactoryIsMadeOnceFromTheRegisteredClass)
{
    // The current factory is shared by the whole process, so one left by an earlier test must go
    // before the empty class can have an effect.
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
    // Strategies must be separate objects, since one strategy holds one open archive at a time.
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
    // The name differs from the first entry only in case, so that entry is replaced. The new one
    // takes the last place and its own spelling, hence the order expected next.
    strategy.AddResource("main.VDK", QByteArray("second"));
    EXPECT_EQ(strategy.GetFileNames(), QStringList({"VBX/a.vbx", "main.VDK"}));
    // Removing an unknown name is no error.
    strategy.RemoveResource("not/there");
    strategy.AfterSave();
    strategy.AfterSave(); // nothing open: nothing to do

    // Opens the same buffer again, which proves that AfterSave wrote the entries into it.
    strategy.BeforeSave(&archive, TDocumentOpenMode::omRead);
    EXPECT_TRUE(strategy.IsExist("MAIN.vdk"));
    EXPECT_EQ(strategy.LoadResource("Main.vdk"), QByteArray("second"));
    EXPECT_EQ(strategy.LoadResource("vbx/A.vbx"), Payload(5000));
    QBuffer target;
    target.open(QIODevice::ReadWrite);
    // These 25 bytes are longer than the 6 of the entry. Without truncation readAll would return
    // "second" followed by 19 old bytes.
    target.write("old bytes that are longer");
    strategy.LoadResource("Main.vdk", target);
    EXPECT_EQ(target.pos(), 0);
    EXPECT_EQ(target.readAll(), QByteArray("second"));
    EXPECT_NE(ErrorOf([&] { strategy.LoadResource("missing"); }), "no error");
    strategy.AfterSave();
    // With no archive open the lookup throws instead of answering false, so a closed strategy is
    // not mistaken for a missing entry.
    EXPECT_EQ(ErrorOf([&] { strategy.IsExist("Main.vdk"); }), "File must be open");
}

TEST(ProjectFactoryTest, StrategyOpeningAnArchiveThatIsNoZipLeavesItClosed)
{
    QByteArray junk("this is no archive at all, just some bytes");
    QBuffer stream(&junk);
    stream.open(QIODevice::ReadWrite);
    TProjectDefaultDocumentStrategy strategy;
    EXPECT_EQ(ErrorOf([&] { strategy.BeforeSave(&stream, TDocumentOpenMode::omRead); }), "Error reading zip file");
    // A failed open must not count as open, and the stream must keep its bytes.
    EXPECT_FALSE(strategy.IsOpen());
    EXPECT_EQ(junk, QByteArray("this is no archive at all, just some bytes"));
}

TEST(ProjectFactoryTest, DataStoreFindsItsEntriesUnderTheArchiveNameRule)
{
    TProjectDefaultDocumentDataStore store;
    store.AddResource("VBX/P1.vbx", QByteArray("page one"));
    // The archive finds "vbx/p1.VBX" for "VBX/P1.vbx"; so must the store.
    EXPECT_TRUE(store.IsExist("vbx/p1.VBX"));
    EXPECT_EQ(store.LoadResource("vbx/p1.VBX"), QByteArray("page one"));

    store.AddResource("vbx/P1.VBX", QByteArray("replaced"));
    EXPECT_EQ(store.Count(), 1);
    EXPECT_EQ(store.LoadResource("VBX/P1.vbx"), QByteArray("replaced"));
    store.RemoveResource("VBX/p1.vbx");
    EXPECT_EQ(ErrorOf([&] { store.LoadResource("VBX/P1.vbx"); }), "ID not exist.");
    // An empty name is refused, and the count of 0 below shows that nothing was stored under it.
    EXPECT_NE(ErrorOf([&] { store.AddResource("", QByteArray("x")); }), "no error");
    EXPECT_EQ(store.Count(), 0);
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
    // A foreign URL must come back character for character, without the parameters added to the
    // service's own.
    EXPECT_EQ(other.URL(), QString("https://example.org/file.png"));
}

