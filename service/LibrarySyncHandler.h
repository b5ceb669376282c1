#pragma once
// The library sync endpoints: "/lib/check", "/lib/sync", "/lib/patch",
// "/lib/download" and "/lib/upload", and the archives their replies point to.
// Calls that change one library are serialised per library, and a version
// is committed only once the files it names are stored.
#include "LibraryAccess.h"
#include "LibraryMerge.h"
#include "LibraryStore.h"
#include "LibraryPatch.h"
#include "InflateBudget.h"
#include "LinkedFiles.h"

#include <QFile>

#include <map>
#include <memory>
#include <mutex>

namespace PlvService {

class TLibrarySyncHandler {
public:
    // serviceBase: the address links start with ("http://127.0.0.1:PORT/v5");
    // links: where the archives behind links are kept while they live,
    // how many bytes they may take and how many sync patch links may live
    // at once; inflate: the service's room for unpacking uploads.
    struct TLinkPlace {
        QString Folder;
        qint64 MaxBytes = 0;
        int MaxSyncLinks = 0;
    };
    TLibrarySyncHandler(TLibraryStore& store, TAccountStore& accounts, std::function<QString()> serviceBase, qint64 quotaBytes,
                        const TLinkPlace& links, TInflateBudget& inflate);

    static constexpr qint64 LinkLifeSeconds = 600;

    TServiceReply Check(const TRequestFields& fields);
    TServiceReply Sync(const TRequestFields& fields);
    TServiceReply Patch(const TRequestFields& fields);
    TServiceReply Download(const TRequestFields& fields);
    TServiceReply Upload(const TRequestFields& fields);

    // The archive behind a link's key while it lives, open for reading.
    std::shared_ptr<QFile> LinkedFile(const QString& key);
    // A public library's picture.
    std::optional<std::string> PublicPicture(const QString& cloudId);

    // Ends the download links of a removed library and removes their files.
    void DropLinks(const QString& cloudId);

private:
    std::shared_ptr<std::mutex> LibraryLock(qint64 row);
    TLibraryIndex StoredIndex(const TLibRecord& library, qint64 version);
    // The address of an archive written by `write` to a file of its own,
    // whose link holds `slot`.
    QString Link(TLinkedFiles::TSlot slot, const std::function<void(TZipWriter& zip)>& write);
    // A link to the archive of the library's whole state at its version,
    // written once for every download of that version.
    QString StateLink(const TLibCurrent& state);

    // Whether the client lacks anything the sync's patch would bring.
    static bool NeedsPatch(const TLibRecord& library, const TLibMerge& merge, qint64 clientVersion);
    // The slot of the patch's link, when the sync needs one; none otherwise.
    TLinkedFiles::TSlot PatchSlot(qint64 account, const TLibRecord& library, const TLibMerge& merge, qint64 clientVersion);
    // The link to what the client lacks, held in `slot` (taken for the
    // account when empty); empty when it lacks nothing.
    QString PatchLink(const TLibRecord& library, const TLibMerge& merge, qint64 version, qint64 clientVersion, TLinkedFiles::TSlot slot,
                      qint64 account);
    TLibRecord CommitWithoutFiles(const TLibRecord& library, const TLibraryIndex& stored, const TLibMerge& merge);
    TLibPatchContent Unpack(qint64 account, const std::string& archive, qint64 room, TInflateBudget::TLease& unpacking);
    std::vector<TLibFile> StoreFiles(const TLibPatchContent& content, qint64 room, const QStringList& announced, bool& pictureChanged);
    qint64 Room(qint64 account);
    // Raises the refusal a commit's outcome other than Ok stands for.
    static void CheckCommitted(TLibCommitOutcome outcome);

    TLibraryStore& FStore;
    TLibraryAccess FAccess;
    std::function<QString()> FServiceBase;
    qint64 FQuotaBytes;
    TInflateBudget& FInflate;
    TLinkedFiles FLinks;

    std::mutex FGuard; // the map below
    std::map<qint64, std::shared_ptr<std::mutex>> FLibraryLocks;
};

} // namespace PlvService
