// A signed-in member sending what no client would: JSON and indexes nested
// to crash a parser, archives whose entries claim far more than they hold,
// lists long enough to cost quadratic work. The service refuses each with a
// clear code and goes on serving.
#include "TTeamServiceFixture.h"

#include "AccountHandler.h"
#include "LibraryIndex.h"
#include "RequestFields.h"

#include <QCryptographicHash>
#include <QDir>

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

using namespace TeamFixture;

std::string Nested(int depth)
{
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

// An index whose pages nest `depth` levels, each inside the one before.
std::string DeepIndex(int depth)
{
    std::string pages;
    for (int i = 0; i < depth; ++i)
        pages += "<page ID=\"" + Guid(100 + i).toStdString() + "\" name=\"p\" code=\"a\">";
    for (int i = 0; i < depth; ++i)
        pages += "</page>";
    return "<project name=\"Deep\"><enterprise syncid=\"\" syncversion=\"0\"/><pages>" + pages + "</pages><masters/></project>";
}

// A zip with one deflated entry of a few bytes that declares `declared`
// bytes: its central directory and local header both say so.
std::string LyingArchive(const std::string& name, uint32_t declared)
{
    const std::string real(1000, 'x');
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string packed(deflateBound(&z, uLong(real.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(real.data()));
    z.avail_in = uInt(real.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = uInt(packed.size());
    deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(real.data()), uInt(real.size()));
    const auto put = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
    };
    std::string out;
    put(out, 0x04034b50, 4); put(out, 20, 2); put(out, 0, 2); put(out, 8, 2); put(out, 0, 4);
    put(out, crc, 4); put(out, uint32_t(packed.size()), 4); put(out, declared, 4); put(out, uint32_t(name.size()), 2); put(out, 0, 2);
    out += name + packed;
    const uint32_t directory = uint32_t(out.size());
    put(out, 0x02014b50, 4); put(out, 20, 2); put(out, 20, 2); put(out, 0, 2); put(out, 8, 2); put(out, 0, 4);
    put(out, crc, 4); put(out, uint32_t(packed.size()), 4); put(out, declared, 4); put(out, uint32_t(name.size()), 2);
    put(out, 0, 2); put(out, 0, 2); put(out, 0, 2); put(out, 0, 2); put(out, 0, 4); put(out, 0, 4);
    out += name;
    const uint32_t directorySize = uint32_t(out.size()) - directory;
    put(out, 0x06054b50, 4); put(out, 0, 2); put(out, 0, 2); put(out, 1, 2); put(out, 1, 2);
    put(out, directorySize, 4); put(out, directory, 4); put(out, 0, 2);
    return out;
}

} // namespace

// Each parser that reads JSON out of a form field or an uploaded file sees
// text nested far deeper than any client writes; before, the first of these
// overflowed a worker's stack and the whole service died.
TEST(HostileMember, DeeplyNestedJsonInFieldsIsRefusedAndTheServiceGoesOn)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const std::string id = s.Push({{Guid(1), QStringLiteral("Home"), QStringLiteral("a"), {}}});
    const std::string deep = Nested(400000);
    const std::string diffDeep = R"({"page":{"local":)" + deep + "}}";
    const std::string token = s.Anna().Token;
    struct TCase {
        const char* Name;
        std::function<TRawReply()> Send;
        int Code;
    };
    const TCase cases[] = {
        {"the index of a cloud check", [&] {
             return s.Client().Post("/sync/preSync?Token=" + token,
                                    {TServiceClient::Field("id", "p"), TServiceClient::Field("index", deep)});
         }, 1002},
        {"the diff of a cloud push", [&] {
             return s.Client().Post("/sync/push?Token=" + token,
                                    {TServiceClient::Field("id", "p"), TServiceClient::Field("diff", R"({"index":)" + deep + "}"),
                                     TServiceClient::File("patch", Archive({}, 0, {}), "patch.zip")});
         }, 1002},
        {"the diff of a cloud pull", [&] {
             return s.Client().Post("/sync/pull?Token=" + token,
                                    {TServiceClient::Field("id", "p"), TServiceClient::Field("diff", deep)});
         }, 1002},
        {"the diff of a team pull", [&] {
             return s.Client().Post("/coprojectsync/pull?Token=" + token,
                                    {TServiceClient::Field("id", id), TServiceClient::Field("baseVersion", "1"),
                                     TServiceClient::File("diff", diffDeep, "d.json")});
         }, 1021},
        {"the diff of a team commit", [&] { return s.Merge(s.Anna(), id, 1, diffDeep, Archive({}, 1, {})); }, 1021},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRawReply reply = c.Send();
        EXPECT_EQ(reply.Code(), c.Code) << reply.Body.substr(0, 200);
        EXPECT_TRUE(reply.Message().contains(QStringLiteral("512"))) << "the message names the limit: " << reply.Body.substr(0, 200);
        ASSERT_EQ(s.Client().Get("/test/proxy").Code(), 0) << "still serving";
    }
}

// A team upload whose pages nest tens of thousands deep: before, reading it
// recursed once per page and crashed the service.
TEST(HostileMember, ATeamIndexNestedTooDeeplyIsRefused)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const auto upload = [&](int depth) {
        return s.Client().Post("/coprojectsync/push?Token=" + s.Anna().Token,
                               {TServiceClient::File("file", PlvService::TSyncArchive::Write({{QStringLiteral("Main.vdk"), DeepIndex(depth)}}),
                                                     "p.vdt"),
                                TServiceClient::Field("message", "deep")});
    };
    const TRawReply deep = upload(50000);
    EXPECT_EQ(deep.Code(), 1024) << deep.Body;
    EXPECT_TRUE(deep.Message().contains(QStringLiteral("512"))) << deep.Body;
    ASSERT_EQ(s.Client().Get("/test/proxy").Code(), 0) << "still serving";

    // Within the limit it is stored, and written back without indentation:
    // indented, the stored index grew with the square of its depth.
    const std::string sent = DeepIndex(500);
    const TRawReply kept = upload(500);
    ASSERT_EQ(kept.Code(), 0) << kept.Body;
    const std::string stored = s.FetchRaw(kept.Json["payload"]["indexURL"]);
    EXPECT_GT(stored.size(), sent.size() / 2);
    EXPECT_LT(stored.size(), sent.size() * 2) << "the stored index is " << stored.size() << " bytes for " << sent.size() << " sent";
}

// The page limit of a lock request counts the items sent: repeats of one ID
// used to be removed one by one against the whole list first (quadratic).
TEST(HostileMember, ALockRequestIsBoundedByWhatItSends)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const std::string id = s.Push({{Guid(1), QStringLiteral("Home"), QStringLiteral("a"), {}}});
    const auto lock = [&](const QStringList& ids) {
        return s.Client().Post("/coprojectlock/lock?Token=" + s.Anna().Token,
                               {TServiceClient::Field("id", id), TServiceClient::Field("pageIDs", ids.join(',').toStdString())});
    };
    QStringList repeats;
    for (int i = 0; i < 40000; ++i)
        repeats << Guid(1);
    const TRawReply tooMany = lock(repeats);
    EXPECT_EQ(tooMany.Code(), 1024) << tooMany.Body;
    EXPECT_TRUE(tooMany.Message().contains(QStringLiteral("5000"))) << tooMany.Body;
    EXPECT_EQ(lock(repeats.mid(0, 5000)).Code(), 0) << "repeats within the limit lock the page once";
    const TRawReply locks = s.Client().Get("/coprojectlock/getlocks?id=" + id + "&Token=" + s.Anna().Token);
    EXPECT_EQ(locks.Json["locks"].Size(), 1u);
}

// An entry of a thousand bytes declaring 400 MiB: the service allocated the
// declared size before inflating. Now it costs what the entry really holds.
// The owner's room (1 GiB) is larger than the declaration, so the entry is
// really inflated and found out; with the default room of 256 MiB the same
// declaration is refused as over the quota before anything is inflated.
TEST(HostileMember, AnArchiveEntryDeclaringAHugeSizeCostsOnlyWhatItHolds)
{
    const uint32_t declared = 400u * 1024 * 1024;
    const auto push = [&](TTeamService& s) {
        return s.Client().Post("/coprojectsync/push?Token=" + s.Anna().Token,
                               {TServiceClient::File("file", LyingArchive("Main.vdk", declared), "p.vdt"),
                                TServiceClient::Field("message", "lying")});
    };
    TTeamService s({QStringLiteral("--upload-quota"), QString::number(1024LL * 1024 * 1024)});
    ASSERT_TRUE(s.IsRunning());
    const TRawReply team = push(s);
    EXPECT_EQ(team.Code(), 1021) << team.Body;
    ASSERT_EQ(s.Client().Get("/test/proxy").Code(), 0);
    const qint64 peak = s.Process().StatusBytes("VmHWM");
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak, qint64(declared) / 2) << "the service's peak memory";

    TTeamService small;
    ASSERT_TRUE(small.IsRunning());
    const TRawReply beyond = push(small);
    EXPECT_EQ(beyond.Code(), 1009) << beyond.Body;
    const qint64 smallPeak = small.Process().StatusBytes("VmHWM");
    ASSERT_GT(smallPeak, 0);
    EXPECT_LT(smallPeak, qint64(declared) / 2) << "the service's peak memory";
}

// One client address trying many e-mails, a few guesses each, is stopped
// too: past its free failures it gets one try at each e-mail, none at an
// e-mail that failed already; another address is not.
TEST(HostileMember, OneClientTryingManyEmailsIsThrottled)
{
    const QString folder = TestSupport::NewTempFolder();
    PlvService::TSqliteDatabase database(folder + QStringLiteral("/service.sqlite"));
    PlvService::TAccountStore accounts(database);
    accounts.Open();
    PlvService::TAccountHandler handler(accounts, [] { return QStringLiteral("http://127.0.0.1:1/v5"); });
    const auto login = [&](const char* address, int n) {
        httplib::Request request;
        request.target = "/v5/user/login";
        request.remote_addr = address;
        request.set_header("Content-Type", "application/x-www-form-urlencoded");
        request.body = "email=guess" + std::to_string(n) + "%40example.org&password=wrong-one";
        return handler.Login(PlvService::TRequestFields::FromRequest(request)).Code();
    };
    for (int n = 0; n < PlvService::TAccountHandler::ClientFreeFailures; ++n)
        ASSERT_EQ(login("10.0.0.1", n), 1010) << n;
    EXPECT_EQ(login("10.0.0.1", 0), 1012);
    EXPECT_EQ(login("10.0.0.1", 1000), 1010);
    EXPECT_EQ(login("10.0.0.1", 1000), 1012);
    EXPECT_EQ(login("10.0.0.2", 1), 1010);
}


// Each download link used to keep its whole archive in memory for ten
// minutes, with no bound on them all; now a link keeps what its archive
// holds and the archive is put together from the store when fetched.
TEST(HostileMember, DownloadLinksDoNotHoldTheirArchivesInMemory)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    std::string big(12 << 20, '\0');
    uint32_t state = 7;
    for (char& c : big)
        c = char((state = state * 1103515245u + 12345u) >> 24);
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(big), QCryptographicHash::Md5).toHex().toUpper());
    const std::string diff = R"({"index":{"added":[{"name":"big.bin","MD5":")" + digest.toStdString() + R"("}],"updated":[],"removed":[]}})";
    const TRawReply pushed = s.Client().Post("/sync/push?Token=" + s.Anna().Token,
                                             {TServiceClient::Field("id", "BIG"), TServiceClient::Field("version", "0"),
                                              TServiceClient::Field("diff", diff),
                                              TServiceClient::File("patch", PlvService::TSyncArchive::Write({{QStringLiteral("big.bin"), big}}), "p.zip")});
    ASSERT_EQ(pushed.Code(), 0) << pushed.Body;
    const std::string cloud = pushed.Json["ID"].GetString();
    big.clear();
    big.shrink_to_fit();

    const TRawReply first = s.Client().Get("/sync/download?ID=" + cloud + "&Token=" + s.Anna().Token);
    ASSERT_EQ(first.Code(), 0) << first.Body;
    const qint64 before = s.Process().StatusBytes("VmRSS");
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(s.Client().Get("/sync/download?ID=" + cloud + "&Token=" + s.Anna().Token).Code(), 0);
    const qint64 after = s.Process().StatusBytes("VmRSS");
    EXPECT_LT(after - before, qint64(40) << 20) << "eight links of a 12 MiB archive";
    const auto entries = PlvService::TSyncArchive::Read(s.FetchRaw(first.Json["URL"]), qint64(1) << 26);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Bytes.size(), size_t(12) << 20) << "a link still gives the whole archive";
}

// A removed library's files stayed on disk until the service restarted (and
// for good before that). Now they go with the library, with its download
// archive, and the ones another library shares stay; a start still finds
// nothing more to remove.
TEST(HostileMember, ARemovedLibrarysFilesGoWithIt)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const std::string token = s.Anna().Token;
    const auto library = [&](const char* name, const std::string& data) {
        PlvService::TLibraryIndex index;
        index.LibGuid = QString::fromLatin1(name);
        index.Name = QString::fromLatin1(name);
        const TRawReply uploaded = s.Client().Post(
                "/lib/upload?Token=" + token,
                {TServiceClient::File("file", PlvService::TSyncArchive::Write({{QStringLiteral("index.xml"), index.Write(0).toStdString()}}), "l.zip")});
        EXPECT_EQ(uploaded.Code(), 0) << uploaded.Body;
        const std::string id = uploaded.Json["id"].GetString();
        index.Components.insert(QStringLiteral("c"), PlvService::TLibComponent{QStringLiteral("c"), false, QString(), QString()});
        EXPECT_EQ(s.Client().Post("/lib/sync?Token=" + token, {TServiceClient::Field("id", id), TServiceClient::Field("version", "1"),
                                                               TServiceClient::File("file", index.Write(1).toStdString(), "index.xml")}).Code(), 0);
        PlvService::TLibraryIndex sent;
        sent.Components = index.Components;
        const TRawReply patched = s.Client().Post(
                "/lib/patch?Token=" + token,
                {TServiceClient::Field("id", id),
                 TServiceClient::File("file", PlvService::TSyncArchive::Write({{QStringLiteral("index.xml"), sent.Write(0).toStdString()},
                                                                              {QStringLiteral("c.xml"), data}}), "p.zip")});
        EXPECT_EQ(patched.Code(), 0) << patched.Body;
        return id;
    };
    const std::string gone = library("gone", "only in the removed library");
    library("kept", "shared bytes");
    const std::string sharing = library("sharing", "shared bytes");
    const QDir files(s.Process().DataFolder() + QStringLiteral("/libraries"));
    ASSERT_EQ(files.entryList(QDir::Files).size(), 2);
    const TRawReply download = s.Client().Get("/lib/download?Token=" + token + "&id=" + gone);
    ASSERT_EQ(download.Code(), 0) << download.Body;
    const QDir links(s.Process().DataFolder() + QStringLiteral("/library-links"));
    ASSERT_EQ(links.entryList(QDir::Files).size(), 1);
    ASSERT_EQ(s.Client().Post("/lib/remove?Token=" + token, {TServiceClient::Field("id", gone)}).Code(), 0);
    ASSERT_EQ(s.Client().Post("/lib/remove?Token=" + token, {TServiceClient::Field("id", sharing)}).Code(), 0);
    EXPECT_EQ(files.entryList(QDir::Files).size(), 1) << "the removed library's own file went with it";
    EXPECT_TRUE(links.entryList(QDir::Files).isEmpty()) << "so did its download archive";
    const QString url = QString::fromUtf8(download.Json["URL"].GetString());
    EXPECT_EQ(s.Client().Send("GET", url.mid(s.Process().Address().size()).toStdString()).Status, 404);

    const QString data = s.Process().DataFolder();
    s.StopService();
    TServiceProcess again(data);
    ASSERT_TRUE(again.IsRunning());
    EXPECT_EQ(files.entryList(QDir::Files).size(), 1) << "only the file a live library names stays";
}
