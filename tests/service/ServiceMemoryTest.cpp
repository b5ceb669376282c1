// What the service keeps in memory when archives come at once: uploads whose
// entries really inflate, sent together, share the service's room for
// unpacking, as the service counts it; library download links keep their
// archives in files. Each against the real service process. How much memory
// the process takes meanwhile depends on the allocator and the build: those
// figures are measured in bench/service_memory_bench.cpp.
#include "TTeamServiceFixture.h"
#include "TUploadKinds.h"

#include "LibraryIndex.h"
#include "SyncArchive.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <httplib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr qint64 MiB = 1024 * 1024;

struct TRoomLine {
    qint64 Held = 0;
    qint64 Room = 0;
};

// The service's own count of its room for unpacking, from its log: one line
// each time an upload took its share.
std::vector<TRoomLine> RoomLines(const QString& log)
{
    static const QRegularExpression line(QStringLiteral(R"(^unpacking room: (\d+) of (\d+) bytes held$)"),
                                         QRegularExpression::MultilineOption);
    std::vector<TRoomLine> lines;
    for (auto match = line.globalMatch(log); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        lines.push_back({found.captured(1).toLongLong(), found.captured(2).toLongLong()});
    }
    return lines;
}

} // namespace

// Six uploads sent at once whose one entry really inflates (a few KiB that
// unpack to 8 MiB): each unpacked and stored beside the others, so six
// uploads of the owner's room took the service to 1.5 GiB. Now they share
// the service's room for unpacking (--inflate-memory), each waiting its turn
// (six shares of 8 MiB, each held three times over, do not fit in it at
// once), and every kind stays within it.
TEST(ServiceMemory, UploadsThatInflateTogetherStayWithinTheServicesBound)
{
    constexpr qint64 Bound = 40 * MiB;
    constexpr int Uploads = 6;
    const UploadKinds::TPayload small{std::string(size_t(64 * 1024), 'x'), true};
    const UploadKinds::TPayload large{std::string(size_t(8 * MiB), 'x'), true};
    TeamFixture::TTeamService s({QStringLiteral("--upload-quota"), QString::number(1024 * MiB), QStringLiteral("--inflate-memory"),
                                 QString::number(Bound), QStringLiteral("--inflate-wait"), QStringLiteral("120000")});
    ASSERT_TRUE(s.IsRunning());
    const auto send = [&](const UploadKinds::TKind& kind, int first, const UploadKinds::TPayload& payload) {
        return UploadKinds::AtOnce(
            Uploads, [&](TServiceClient& client, int i) { return kind.Upload(client, s.Anna().Token, first + i, payload); }, s.Process());
    };
    // The first requests of a fresh service set up its workers; that is not
    // what the uploads hold.
    for (const UploadKinds::TKind& kind : UploadKinds::Kinds())
        EXPECT_EQ(send(kind, 0, small), std::vector<int>(Uploads, 0)) << kind.Name;
    for (const UploadKinds::TKind& kind : UploadKinds::Kinds())
        EXPECT_EQ(send(kind, Uploads, large), std::vector<int>(Uploads, 0)) << kind.Name << ": each waits its turn and is stored";
    // The log is read whole once the service stopped.
    s.StopService();
    const std::vector<TRoomLine> lines = RoomLines(s.Process().ErrorOutput());
    // A large upload holds three times the 8 MiB it unpacks to: two of them
    // never fit in the room at once.
    const qint64 largeShare = 8 * MiB * 3;
    const auto large_ = std::ranges::count_if(lines, [&](const TRoomLine& line) { return line.Held >= largeShare; });
    EXPECT_GE(large_, qsizetype(UploadKinds::Kinds().size()) * Uploads) << "each large upload took its share of the room";
    for (const TRoomLine& line : lines) {
        EXPECT_EQ(line.Room, Bound);
        EXPECT_LE(line.Held, Bound) << line.Held / MiB << " MiB held at once";
    }
}

// Five downloads of a library of 8 MiB: each link kept its whole archive
// in memory for ten minutes (five downloads: 40 MiB more), and each fetch
// copied it twice more. Then each link's archive was written to a file of
// its own, so twenty downloads of a large library wrote twenty copies. Now
// the archive of a library's version is written to a file once and every
// link to that version sends it whole; a new version gets a file of its own.
TEST(ServiceMemory, LibraryDownloadLinksShareOneArchiveFilePerVersion)
{
    constexpr qint64 Size = 8 * MiB;
    TeamFixture::TTeamService s({QStringLiteral("--upload-quota"), QString::number(1024 * MiB)});
    ASSERT_TRUE(s.IsRunning());
    const std::string data = UploadKinds::Noise(5, Size);
    ASSERT_EQ(UploadKinds::LibraryUpload(s.Client(), s.Anna().Token, 1, {data}), 0);
    const TRawReply libraries = s.Client().Get("/lib/list?Token=" + s.Anna().Token);
    ASSERT_EQ(libraries.Json["libs"].Size(), 1u) << libraries.Body;
    const std::string id = libraries.Json["libs"][0]["id"].GetString();
    const std::string download = "/lib/download?Token=" + s.Anna().Token + "&id=" + id;
    const auto fetched = [&](const rapidjson::Value& url) {
        for (const PlvService::TSyncArchiveEntry& entry : PlvService::TSyncArchive::Read(s.FetchRaw(url), 2 * Size))
            if (entry.Name == QLatin1String("c1.xml"))
                return entry.Bytes == data;
        return false;
    };

    const QDir links(s.Process().DataFolder() + QStringLiteral("/library-links"));
    const qsizetype linksBefore = links.entryList(QDir::Files).size();
    std::vector<TRawReply> replies;
    for (int i = 0; i < 5; ++i)
        replies.push_back(s.Client().Get(download));
    const QFileInfoList files = links.entryInfoList(QDir::Files);
    EXPECT_EQ(files.size(), linksBefore + 1) << "one file for the version, whatever the number of links";
    for (const QFileInfo& file : files)
        EXPECT_GT(file.size(), Size) << "the whole archive, in the file: " << file.fileName().toStdString();
    for (const TRawReply& reply : replies) {
        ASSERT_EQ(reply.Code(), 0) << reply.Body;
        EXPECT_TRUE(fetched(reply.Json["URL"]));
    }
    EXPECT_STRNE(replies[0].Json["URL"].GetString(), replies[1].Json["URL"].GetString()) << "each call has a link of its own";

    // A rename makes a new version, whose archive is a new file.
    PlvService::TLibraryIndex index;
    index.LibGuid = QStringLiteral("g1");
    index.Name = QStringLiteral("Renamed");
    index.Components.insert(QStringLiteral("c1"), PlvService::TLibComponent{QStringLiteral("c1"), false, QString(), QString()});
    const TRawReply synced = s.Client().Post("/lib/sync?Token=" + s.Anna().Token,
                                             {TServiceClient::Field("id", id), TServiceClient::Field("version", "1"),
                                              TServiceClient::File("file", index.Write(1).toStdString(), "index.xml")});
    ASSERT_EQ(synced.Code(), 0) << synced.Body;
    const TRawReply renamed = s.Client().Get(download);
    ASSERT_EQ(renamed.Code(), 0) << renamed.Body;
    EXPECT_EQ(renamed.Json["version"].GetInt64(), 2);
    EXPECT_EQ(links.entryList(QDir::Files).size(), linksBefore + 2);
    EXPECT_TRUE(fetched(renamed.Json["URL"]));
}

// Every download of another library or version wrote an archive file of its
// own that stayed ten minutes, without a bound on them all: twenty calls on
// a 200 MiB library took 4 GB of disk. Now the files stay within the room
// set with --link-files: a new archive takes the place of the one used
// longest ago, whose links stay good (the archive is written again when
// fetched), and an archive larger than the whole room is refused as too
// large, saying its size and the room, while every link before it still
// fetches.
TEST(ServiceMemory, LibraryDownloadArchivesStayWithinTheirRoomAndNoLinkIsLost)
{
    constexpr qint64 Room = 3 * MiB;
    constexpr int Libraries = 4;
    TeamFixture::TTeamService s({QStringLiteral("--link-files"), QString::number(Room)});
    ASSERT_TRUE(s.IsRunning());
    const QDir links(s.Process().DataFolder() + QStringLiteral("/library-links"));
    const auto kept = [&] {
        qint64 bytes = 0;
        for (const QFileInfo& file : links.entryInfoList(QDir::Files))
            bytes += file.size();
        return bytes;
    };
    const auto download = [&](int i) {
        const TRawReply libraries = s.Client().Get("/lib/list?Token=" + s.Anna().Token);
        for (const rapidjson::Value& library : libraries.Json["libs"].GetArray())
            if (library["name"].GetString() == QStringLiteral("Library%1").arg(i).toStdString())
                return s.Client().Get("/lib/download?Token=" + s.Anna().Token + "&id=" + library["id"].GetString());
        ADD_FAILURE() << "no library " << i << ": " << libraries.Body;
        return TRawReply();
    };
    const auto holds = [&](const TRawReply& reply, const std::string& data) {
        for (const PlvService::TSyncArchiveEntry& entry : PlvService::TSyncArchive::Read(s.FetchRaw(reply.Json["URL"]), 2 * MiB))
            if (entry.Name.endsWith(QLatin1String(".xml")) && entry.Name != QLatin1String("index.xml"))
                return entry.Bytes == data;
        return false;
    };

    std::vector<std::string> data;
    std::vector<TRawReply> replies;
    for (int i = 0; i < Libraries; ++i) {
        data.push_back(UploadKinds::Noise(quint32(20 + i), MiB));
        ASSERT_EQ(UploadKinds::LibraryUpload(s.Client(), s.Anna().Token, i, {data.back()}), 0);
        replies.push_back(download(i));
        ASSERT_EQ(replies.back().Code(), 0) << replies.back().Body;
        EXPECT_LE(kept(), Room) << "after " << i + 1 << " downloads of 1 MiB libraries";
    }
    // The first archives went to make room; their links write them again.
    for (int i = 0; i < Libraries; ++i) {
        EXPECT_TRUE(holds(replies[size_t(i)], data[size_t(i)])) << "link " << i;
        EXPECT_LE(kept(), Room) << "after fetching link " << i;
    }

    const std::string tooLarge = UploadKinds::Noise(99, Room + MiB);
    ASSERT_EQ(UploadKinds::LibraryUpload(s.Client(), s.Anna().Token, Libraries, {tooLarge}), 0);
    const TRawReply refused = download(Libraries);
    // Not "busy, try again": it never fits, and the user is told its size and the room.
    EXPECT_EQ(refused.Code(), 1019) << refused.Body;
    EXPECT_TRUE(refused.Message().contains(QStringLiteral("too large"))) << refused.Body;
    EXPECT_TRUE(refused.Message().contains(QStringLiteral(" 4.0 MB"))) << refused.Body;
    EXPECT_TRUE(refused.Message().contains(QStringLiteral(" 3.0 MB"))) << refused.Body;
    EXPECT_FALSE(refused.Message().contains(QStringLiteral("busy"))) << refused.Body;
    EXPECT_GT(kept(), 0) << "the kept archives stay for an archive that does not fit";
    EXPECT_TRUE(holds(replies.back(), data.back()));
}

// Sixteen threads of one account upload archives that each unpack to the
// whole room, again and again, while another account uploads small ones:
// the small ones waited behind every large one that came before and were
// refused as busy (two or three of five). Now the room goes round the accounts
// that wait, the one served longest ago first, so each small one waits for
// at most the large upload being unpacked, and the room stays within its
// bound. The wait is long enough for one large upload under load, and
// far shorter than all of them.
TEST(ServiceMemory, AnotherAccountsUploadsGetRoomBesideOneAccountsFlood)
{
    constexpr qint64 Bound = 144 * MiB;
    constexpr int Flooders = 16;
    constexpr int SmallUploads = 5;
    TeamFixture::TTeamService s({QStringLiteral("--upload-quota"), QString::number(1024LL * 1024 * MiB), QStringLiteral("--inflate-memory"),
                                 QString::number(Bound), QStringLiteral("--inflate-wait"), QStringLiteral("15000")});
    ASSERT_TRUE(s.IsRunning());
    // Each large archive unpacks to a third of the room, so its share takes
    // all of it. Made once: deflating it is the client's slow part.
    PlvService::TLibraryIndex index;
    index.LibGuid = QStringLiteral("flood");
    index.Name = QStringLiteral("Flood");
    index.Components.insert(QStringLiteral("c1"), PlvService::TLibComponent{QStringLiteral("c1"), false, QString(), QString()});
    const std::string large = UploadKinds::ClientZip(
        {{QStringLiteral("index.xml"), index.Write(0).toStdString()}, {QStringLiteral("c1.xml"), std::string(size_t(Bound / 3), 'x')}}, true);
    std::atomic<bool> done{false};
    std::atomic<int> floodStored{0};
    std::vector<std::thread> flood;
    for (int t = 0; t < Flooders; ++t)
        flood.emplace_back([&] {
            TServiceClient client(s.Process());
            while (!done)
                if (client.Post("/lib/upload?Token=" + s.Anna().Token, {TServiceClient::File("file", large, "lib.zip")}).Code() == 0)
                    ++floodStored;
        });
    // The flood is under way: its first uploads were stored.
    QElapsedTimer started;
    started.start();
    while (floodStored < 2 && started.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<int> codes;
    for (int i = 0; i < SmallUploads; ++i)
        codes.push_back(UploadKinds::LibraryUpload(s.Client(), s.Ben().Token, i, {std::string(size_t(64 * 1024), char('a' + i)), true}));
    done = true;
    for (std::thread& t : flood)
        t.join();
    EXPECT_EQ(codes, std::vector<int>(SmallUploads, 0)) << "1018: refused as busy";
    s.StopService();
    const std::vector<TRoomLine> lines = RoomLines(s.Process().ErrorOutput());
    const auto smallTurns = std::ranges::count_if(lines, [](const TRoomLine& line) { return line.Held < MiB; });
    EXPECT_GE(smallTurns, SmallUploads) << "each small upload took its share while the flood went on";
    for (const TRoomLine& line : lines)
        EXPECT_LE(line.Held, Bound) << line.Held / MiB << " MiB held at once";
}

namespace {

// A stored library file the test holds back: the service's read of it waits
// until the test lets it through, so an archive being written holds its room
// for as long as the test wants. Let through at the end whatever happened.
class THeldBlob {
public:
    THeldBlob(const QString& storeFolder, const std::string& bytes)
        : FPath(storeFolder + QLatin1Char('/')
                + QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex()))
    {
        FHeld = QFile::remove(FPath) && ::mkfifo(FPath.toLocal8Bit().constData(), 0600) == 0;
    }
    ~THeldBlob() { LetThrough(); }
    bool IsHeld() const { return FHeld; }
    // The reader, if one waits, reads an empty file; a later reader is not held.
    void LetThrough()
    {
        if (!FHeld)
            return;
        const int fd = ::open(FPath.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        QFile::remove(FPath);
        QFile(FPath).open(QIODevice::WriteOnly);
        FHeld = false;
    }

private:
    QString FPath;
    bool FHeld = false;
};

// A library of two components, the large one's file stored first.
int TwoComponentUpload(TServiceClient& client, const std::string& token, const std::string& first, const std::string& second)
{
    PlvService::TLibraryIndex index;
    index.LibGuid = QStringLiteral("held");
    index.Name = QStringLiteral("Held");
    for (const QString& id : {QStringLiteral("c1"), QStringLiteral("c2")})
        index.Components.insert(id, PlvService::TLibComponent{id, false, QString(), QString()});
    const std::string archive = UploadKinds::ClientZip({{QStringLiteral("index.xml"), index.Write(0).toStdString()},
                                                        {QStringLiteral("c1.xml"), first},
                                                        {QStringLiteral("c2.xml"), second}},
                                                       false);
    return client.Post("/lib/upload?Token=" + token, {TServiceClient::File("file", archive, "lib.zip")}).Code();
}

} // namespace

// A link whose archive went to make room is written again when fetched.
// While the room is held by an archive being written, that fetch finds no
// room: it is answered 503 with Retry-After, the link stays good, and once
// the room is free the same link sends its archive's very bytes.
TEST(ServiceMemory, ALinkWhoseArchiveCannotBeWrittenAgainAsksToComeBackAndStaysGood)
{
    constexpr qint64 Room = 3 * MiB;
    TeamFixture::TTeamService s({QStringLiteral("--link-files"), QString::number(Room)});
    ASSERT_TRUE(s.IsRunning());
    const QDir links(s.Process().DataFolder() + QStringLiteral("/library-links"));
    const std::string token = s.Anna().Token;
    const auto libraryId = [&](const char* name) {
        const TRawReply libraries = s.Client().Get("/lib/list?Token=" + token);
        for (const rapidjson::Value& library : libraries.Json["libs"].GetArray())
            if (std::string(library["name"].GetString()) == name)
                return std::string(library["id"].GetString());
        ADD_FAILURE() << "no library " << name << ": " << libraries.Body;
        return std::string();
    };

    const std::string data = UploadKinds::Noise(7, MiB);
    ASSERT_EQ(UploadKinds::LibraryUpload(s.Client(), token, 0, {data}), 0);
    const TRawReply first = s.Client().Get("/lib/download?Token=" + token + "&id=" + libraryId("Library0"));
    ASSERT_EQ(first.Code(), 0) << first.Body;
    const std::string link = QString::fromUtf8(first.Json["URL"].GetString()).mid(s.Process().Address().size()).toStdString();

    // A second library whose archive takes most of the room and whose last
    // file is held back, so its archive stays in the middle of being written.
    const std::string large = UploadKinds::Noise(8, Room - MiB / 2);
    const std::string held = "the component the test holds back";
    ASSERT_EQ(TwoComponentUpload(s.Client(), token, large, held), 0);
    THeldBlob blob(s.Process().DataFolder() + QStringLiteral("/libraries"), held);
    ASSERT_TRUE(blob.IsHeld());
    const std::string heldId = libraryId("Held");
    auto writing = std::async(std::launch::async, [&] {
        TServiceClient client(s.Process());
        return client.Get("/lib/download?Token=" + token + "&id=" + heldId);
    });
    const auto writtenSoFar = [&] {
        qint64 largest = 0;
        for (const QFileInfo& file : links.entryInfoList(QDir::Files))
            largest = std::max(largest, file.size());
        return largest;
    };
    QElapsedTimer waited;
    waited.start();
    while (writtenSoFar() < qint64(large.size()) && waited.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GE(writtenSoFar(), qint64(large.size())) << "the held archive is being written";

    httplib::Client client("127.0.0.1", s.Process().Port());
    client.set_read_timeout(60);
    const httplib::Result busy = client.Get(link);
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->status, 503) << busy->body;
    EXPECT_EQ(busy->get_header_value("Retry-After"), "60");
    TRawReply busyReply;
    busyReply.Json.Parse(busy->body.c_str());
    EXPECT_EQ(busyReply.Code(), 1018) << busy->body;

    blob.LetThrough();
    EXPECT_EQ(writing.get().Code(), 0) << "the held archive was written once its file came";
    const httplib::Result again = client.Get(link);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->status, 200) << again->body.substr(0, 200);
    std::string sent;
    for (const PlvService::TSyncArchiveEntry& entry : PlvService::TSyncArchive::Read(again->body, 2 * MiB))
        if (entry.Name == QLatin1String("c0.xml"))
            sent = entry.Bytes;
    EXPECT_TRUE(sent == data) << "the link's own archive, written again";
}

// Each library sync that sends the client what it lacks got a link of its
// own whose recipe stayed in memory for ten minutes, however many syncs came.
// Now at most --sync-links of them live at once, an account holding at most
// a sixteenth of them (at least one): a sync that finds none free is refused
// as busy, and every link already handed out still fetches its archive.
TEST(ServiceMemory, SyncPatchLinksStayWithinTheirBoundAndEachHandedOutStillFetches)
{
    constexpr int Bound = 2;
    constexpr int Calls = 12;
    TeamFixture::TTeamService s({QStringLiteral("--sync-links"), QString::number(Bound)});
    ASSERT_TRUE(s.IsRunning());
    const std::vector<const TeamFixture::TAccount*> accounts{&s.Anna(), &s.Ben(), &s.Carl()};
    std::vector<std::string> data;
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        data.push_back(UploadKinds::Noise(quint32(40 + i), 64 * 1024));
        ASSERT_EQ(UploadKinds::LibraryUpload(s.Client(), accounts[size_t(i)]->Token, i, {data.back()}), 0);
        const TRawReply libraries = s.Client().Get("/lib/list?Token=" + accounts[size_t(i)]->Token);
        ASSERT_EQ(libraries.Json["libs"].Size(), 1u) << libraries.Body;
        ids.push_back(libraries.Json["libs"][0]["id"].GetString());
    }
    // A fresh installation's sync: it has none of the components, so each
    // reply links to a patch with all of them.
    std::vector<std::vector<std::string>> links(3);
    const auto syncAtOnce = [&](int i) {
        PlvService::TLibraryIndex index;
        index.LibGuid = QStringLiteral("g%1").arg(i);
        index.Name = QStringLiteral("Library%1").arg(i);
        std::mutex guard;
        return UploadKinds::AtOnce(
            Calls,
            [&](TServiceClient& client, int) {
                const TRawReply reply = client.Post("/lib/sync?Token=" + accounts[size_t(i)]->Token,
                                                    {TServiceClient::Field("id", ids[size_t(i)]), TServiceClient::Field("version", "0"),
                                                     TServiceClient::File("file", index.Write(0).toStdString(), "index.xml")});
                if (reply.Code() == 0) {
                    const std::lock_guard<std::mutex> hold(guard);
                    links[size_t(i)].push_back(reply.Json["patchPath"].GetString());
                }
                return reply.Code();
            },
            s.Process());
    };
    const auto count = [](const std::vector<int>& codes, int code) { return std::ranges::count(codes, code); };

    const std::vector<int> anna = syncAtOnce(0);
    EXPECT_EQ(count(anna, 0), 1) << "one account holds its share, one link";
    EXPECT_EQ(count(anna, 1018), Calls - 1);
    const std::vector<int> ben = syncAtOnce(1);
    EXPECT_EQ(count(ben, 0), 1) << "another account still finds a link free";
    const std::vector<int> carl = syncAtOnce(2);
    EXPECT_EQ(count(carl, 1018), Calls) << "every link of the service is held";

    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(links[size_t(i)].size(), 1u);
        const std::string archive = s.Client().Send("GET", links[size_t(i)][0].substr(s.Process().Address().size())).Body;
        std::string sent;
        for (const PlvService::TSyncArchiveEntry& entry : PlvService::TSyncArchive::Read(archive, MiB))
            if (entry.Name == QStringLiteral("c%1.xml").arg(i))
                sent = entry.Bytes;
        EXPECT_TRUE(sent == data[size_t(i)]) << "the link handed out to account " << i << " fetches its patch";
    }

    s.StopService();
    static const QRegularExpression held(QStringLiteral(R"(^single download links: (\d+) of (\d+) held$)"),
                                         QRegularExpression::MultilineOption);
    int most = 0;
    for (auto match = held.globalMatch(s.Process().ErrorOutput()); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        EXPECT_EQ(found.captured(2).toInt(), Bound);
        most = std::max(most, found.captured(1).toInt());
    }
    EXPECT_EQ(most, Bound) << "the service's own count of live links";
}
