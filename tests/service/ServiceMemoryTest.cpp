// What the service keeps in memory when archives come at once: uploads whose
// entries really inflate, sent together, and library download links. Each
// against the real service process, its memory read from /proc.
#include "TTeamServiceFixture.h"
#include "TUploadKinds.h"

#include "LibraryIndex.h"
#include "SyncArchive.h"

#include <QByteArray>
#include <QDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr qint64 MiB = 1024 * 1024;

// Services started meanwhile give freed memory back at once. Under the
// address sanitizer, freed blocks otherwise wait in its quarantine (up to
// 256 MiB) and stay resident, which would hide what the service itself keeps.
class TFreedMemoryGoesBack {
public:
    TFreedMemoryGoesBack() : FSaved(qgetenv("ASAN_OPTIONS"))
    {
        qputenv("ASAN_OPTIONS", FSaved + (FSaved.isEmpty() ? "" : ":") + "quarantine_size_mb=0");
    }
    ~TFreedMemoryGoesBack() { qputenv("ASAN_OPTIONS", FSaved); }

private:
    QByteArray FSaved;
};

} // namespace

// Six uploads sent at once whose one entry really inflates (a few KiB that
// unpack to 8 MiB): each unpacked and stored beside the others, so six
// uploads of the owner's room took the service to 1.5 GiB. Now they share
// the service's room for unpacking (--inflate-memory), each waiting its turn,
// and every kind stays within it.
TEST(ServiceMemory, UploadsThatInflateTogetherStayWithinTheServicesBound)
{
    constexpr qint64 Bound = 40 * MiB;
    constexpr int Uploads = 6;
    const UploadKinds::TPayload small{std::string(size_t(64 * 1024), 'x'), true};
    const UploadKinds::TPayload large{std::string(size_t(8 * MiB), 'x'), true};
    const TFreedMemoryGoesBack unquarantined;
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
    for (const UploadKinds::TKind& kind : UploadKinds::Kinds()) {
        SCOPED_TRACE(kind.Name);
        ASSERT_TRUE(s.Process().ResetPeakMemory());
        const qint64 before = s.Process().StatusBytes("VmRSS");
        EXPECT_EQ(send(kind, Uploads, large), std::vector<int>(Uploads, 0)) << "each waits its turn and is stored";
        const qint64 peak = s.Process().StatusBytes("VmHWM");
        EXPECT_LT(peak - before, Bound) << "a peak of " << (peak - before) / MiB << " MiB over " << before / MiB << " MiB";
    }
}

// Five downloads of a library of 8 MiB: each link kept its whole archive
// in memory for ten minutes (five downloads: 40 MiB more), and each fetch
// copied it twice more. Now a link's archive is written to a file of the
// service's data and sent from it in pieces.
TEST(ServiceMemory, LibraryDownloadLinksKeepTheirArchivesOnDiskNotInMemory)
{
    constexpr qint64 Size = 8 * MiB;
    const TFreedMemoryGoesBack unquarantined;
    TeamFixture::TTeamService s({QStringLiteral("--upload-quota"), QString::number(1024 * MiB)});
    ASSERT_TRUE(s.IsRunning());
    const std::string data = UploadKinds::Noise(5, Size);
    ASSERT_EQ(UploadKinds::LibraryUpload(s.Client(), s.Anna().Token, 1, {data}), 0);
    const TRawReply libraries = s.Client().Get("/lib/list?Token=" + s.Anna().Token);
    ASSERT_EQ(libraries.Json["libs"].Size(), 1u) << libraries.Body;
    const std::string download = "/lib/download?Token=" + s.Anna().Token + "&id=" + libraries.Json["libs"][0]["id"].GetString();
    const auto fetched = [&](const rapidjson::Value& url) {
        for (const PlvService::TSyncArchiveEntry& entry : PlvService::TSyncArchive::Read(s.FetchRaw(url), 2 * Size))
            if (entry.Name == QLatin1String("c1.xml"))
                return entry.Bytes == data;
        return false;
    };
    EXPECT_TRUE(fetched(s.Client().Get(download).Json["URL"])) << "the first download sets up the service's workers";

    const QDir links(s.Process().DataFolder() + QStringLiteral("/library-links"));
    const int linksBefore = int(links.entryList(QDir::Files).size());
    const qint64 before = s.Process().StatusBytes("VmRSS");
    std::vector<TRawReply> replies;
    for (int i = 0; i < 5; ++i)
        replies.push_back(s.Client().Get(download));
    const qint64 held = s.Process().StatusBytes("VmRSS") - before;
    EXPECT_LT(held, Size) << held / MiB << " MiB held by five links of a " << Size / MiB << " MiB archive";
    EXPECT_EQ(links.entryList(QDir::Files).size(), linksBefore + 5) << "each link's archive is a file of its own";

    ASSERT_TRUE(s.Process().ResetPeakMemory());
    const qint64 resident = s.Process().StatusBytes("VmRSS");
    for (const TRawReply& reply : replies) {
        ASSERT_EQ(reply.Code(), 0) << reply.Body;
        EXPECT_TRUE(fetched(reply.Json["URL"]));
    }
    const qint64 sending = s.Process().StatusBytes("VmHWM") - resident;
    EXPECT_LT(sending, Size / 2) << "sending a link's archive took " << sending / MiB << " MiB";
}
