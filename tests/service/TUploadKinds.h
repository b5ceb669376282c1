/*
 * Sends one payload through four different upload endpoints behind a common function signature, so
 * a test can loop over the kinds and run the same check on each. A payload is wrapped in the
 * archive its endpoint expects, posted with the given token, and the reply's code is returned.
 * Concurrent runs start together on separate clients, and the upload number keeps personal
 * projects and libraries apart.
 */
#pragma once
// The four kinds of upload that carry an archive (personal cloud, team
// project, library, template), each sent as the program sends it, and a way
// to send many at once. The archive holds one large entry of given bytes,
// stored or deflated.
#include "TTeamServiceFixture.h"

#include "LibraryIndex.h"
#include "SyncArchive.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace UploadKinds {

// Bytes no compressor shrinks, different for every seed.
inline std::string Noise(quint32 seed, qint64 size)
{
    QRandomGenerator random(seed);
    std::string bytes(size_t(size), '\0');
    // Fills whole 32-bit words only: a size of 10 gets 8 random bytes and 2 zero bytes at the end.
    // Use multiples of 4 for noise throughout.
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / sizeof(quint32));
    return bytes;
}

// Runs `count` calls at once, each on its own thread and connection; their codes.
inline std::vector<int> AtOnce(int count, const std::function<int(TServiceClient&, int)>& call, const TServiceProcess& service)
{
    // One slot for each call, made up front, so the threads write without a lock; the joins below
    // come before the codes are read.
    std::vector<int> codes(size_t(count), -1);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] {
            TServiceClient client(service);
            ++ready;
            // Holds each thread until all have built their client, so that the calls overlap
            // instead of following the time each thread took to start.
            while (ready < count)
                std::this_thread::yield();
            codes[size_t(i)] = call(client, i);
        });
    for (std::thread& t : threads)
        t.join();
    return codes;
}

// The archive with every entry stored or, with deflate, deflated.
inline std::string ClientZip(const std::vector<PlvService::TSyncArchiveEntry>& entries, bool deflate)
{
    if (!deflate)
        return PlvService::TSyncArchive::Write(entries);
    // Each entry is packed on its own first and then written in its packed form.
    std::vector<PlvService::TSyncPackedEntry> packed;
    for (const PlvService::TSyncArchiveEntry& entry : entries)
        packed.push_back({entry.Name, PlvService::TSyncArchive::Pack(entry.Bytes)});
    return PlvService::TSyncArchive::WritePacked(packed);
}

// The large entry of upload i.
struct TPayload {
    std::string Bytes;
    bool Deflate = false;
};

// The upload number goes into the project ID, so concurrent uploads address different projects.
inline int SyncPush(TServiceClient& client, const std::string& token, int i, const TPayload& payload)
{
    // The diff names the MD5 of the unpacked bytes, in upper-case hex, so it is the same whether
    // the entry is stored or deflated.
    const std::string md5
        = QCryptographicHash::hash(QByteArray::fromStdString(payload.Bytes), QCryptographicHash::Md5).toHex().toUpper().toStdString();
    return client
        .Post("/sync/push?Token=" + token,
              {TServiceClient::Field("id", "project-" + std::to_string(i)), TServiceClient::Field("version", "0"),
               TServiceClient::Field("diff", R"({"index":{"added":[{"name":"Main.vdk","MD5":")" + md5 + R"("}]}})"),
               TServiceClient::File("patch", ClientZip({{QStringLiteral("Main.vdk"), payload.Bytes}}, payload.Deflate), "p.zip")})
        .Code();
}

inline int TeamPush(TServiceClient& client, const std::string& token, int, const TPayload& payload)
{
    using namespace TeamFixture;
    // The payload is the data of this page, so the index must list it and DataEntry must name its
    // file. The upload number is not needed, as the page is the same in each push.
    const TNode page{Guid(1), QStringLiteral("Home"), QStringLiteral("a"), QString()};
    const std::string archive = ClientZip({{QStringLiteral("Main.vdk"), Index({page}, 0)}, {DataEntry(page), payload.Bytes}}, payload.Deflate);
    return client.Post("/coprojectsync/push?Token=" + token, {TServiceClient::File("file", archive, "p.vdt"), TServiceClient::Field("message", "first")})
        .Code();
}

inline int LibraryUpload(TServiceClient& client, const std::string& token, int i, const TPayload& payload)
{
    // The component's name ties the index to the payload's file: upload 3 lists "c3" and stores
    // the bytes as "c3.xml". GUID and name carry the number too, which keeps the libraries
    // distinct.
    const QString component = QStringLiteral("c%1").arg(i);
    PlvService::TLibraryIndex index;
    index.LibGuid = QStringLiteral("g%1").arg(i);
    index.Name = QStringLiteral("Library%1").arg(i);
    index.Components.insert(component, PlvService::TLibComponent{component, false, QString(), QString()});
    const std::string archive = ClientZip(
        {{QStringLiteral("index.xml"), index.Write(0).toStdString()}, {component + QStringLiteral(".xml"), payload.Bytes}}, payload.Deflate);
    return client.Post("/lib/upload?Token=" + token, {TServiceClient::File("file", archive, "lib.zip")}).Code();
}

// A project template: its project (a zip of its own, entries stored) inside
// the package.
inline int TemplateUpload(TServiceClient& client, const std::string& token, int, const TPayload& payload)
{
    // The inner project is stored in either case; Deflate applies to the outer package alone. The
    // payload is therefore compressed at most once, as part of "data.vd".
    const std::string project
        = PlvService::TSyncArchive::Write({{QStringLiteral("Main.vdk"), "<project/>"}, {QStringLiteral("noise"), payload.Bytes}});
    const std::string package
        = ClientZip({{QStringLiteral("pages/pages.xml"), "<pages/>"}, {QStringLiteral("data.vd"), project}}, payload.Deflate);
    return client
        .Post("/template/upload?Token=" + token,
              {TServiceClient::File("file", package, "upload.zip"), TServiceClient::Field("name", "Shop"),
               TServiceClient::Field("platform", "MtMobile"), TServiceClient::Field("width", "375"), TServiceClient::Field("height", "667"),
               TServiceClient::Field("categoryID", "1"), TServiceClient::Field("type", "ttProjectTemplate"),
               TServiceClient::Field("pageCount", "1"), TServiceClient::Field("projectVersion", "2.9"),
               TServiceClient::Field("pageVersion", "5.0")})
        .Code();
}

// Name is the label for test messages; Upload is a plain function pointer, so all kinds must keep
// the same signature, even where the number is unused.
struct TKind {
    const char* Name;
    int (*Upload)(TServiceClient&, const std::string& token, int i, const TPayload& payload);
};

// Built on the first call and shared afterwards; C++ makes that first call safe to race from
// several threads.
inline const std::vector<TKind>& Kinds()
{
    static const std::vector<TKind> kinds{
        {"personal cloud", &SyncPush}, {"team project", &TeamPush}, {"library", &LibraryUpload}, {"template", &TemplateUpload}};
    return kinds;
}

} // namespace UploadKinds
