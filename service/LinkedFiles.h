#pragma once
// Archives behind download links, written to files in a folder of the
// service's data and sent from there: a link costs disk for its life, not
// memory, however many are asked for. An archive of a state that never
// changes (a library at one version) is written once and shared by every
// link to it, so repeated downloads cost no more disk than one. Each file
// goes when the last link to it expires; links do not outlive the service,
// so a start empties the folder.
//
// The files take at most a set number of bytes in all. A link keeps how its
// archive is put together, so when a new archive needs room the file used
// longest ago goes and its links stay good: the archive is written again
// when one of them is fetched. Only when the room is held by archives being
// written at that moment is the new one refused as busy, and nothing kept
// goes for it. An archive larger than the whole room is refused as such.
//
// An archive of a single link (a library sync's patch) keeps its recipe in
// memory for the link's life, so their number is bounded, in all and for
// each account (a sixteenth of all, at least one, so that one account
// cannot hold the others off). The slot is taken before the caller commits
// to handing the link out, and a call that finds none is refused as busy
// with nothing done: every link handed out keeps its slot, and fetches,
// until it expires.
#include "ServiceReply.h"
#include "ZipWriter.h"

#include <QFile>
#include <QHash>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace PlvService {

class TLinkedFiles {
public:
    // Writes an archive entry by entry; may be called again for as long as
    // a link to the archive lives, and must then write the same archive.
    using TRecipe = std::function<void(TZipWriter& zip)>;

    // A slot for the archive of a single link, held for an account until
    // Keep turns it into the link's, or given back when it goes unused.
    class TSlot {
    public:
        TSlot() = default;
        TSlot(TSlot&& other) noexcept;
        TSlot& operator=(TSlot&& other) noexcept;
        TSlot(const TSlot&) = delete;
        TSlot& operator=(const TSlot&) = delete;
        ~TSlot();
        bool IsHeld() const { return FFiles != nullptr; }

    private:
        friend class TLinkedFiles;
        TSlot(TLinkedFiles* files, qint64 account) : FFiles(files), FAccount(account) {}
        TLinkedFiles* FFiles = nullptr;
        qint64 FAccount = 0;
    };

    // maxSlots: how many archives of single links may live at once.
    TLinkedFiles(QString folder, std::chrono::milliseconds life, qint64 maxBytes, int maxSlots);
    ~TLinkedFiles();
    TLinkedFiles(const TLinkedFiles&) = delete;
    TLinkedFiles& operator=(const TLinkedFiles&) = delete;

    // A slot for a single link of the account; raises EServiceRefusal
    // (busy) when every slot, or the account's share of them, is held.
    TSlot TakeSlot(qint64 account);
    // Writes an archive with `write` into the slot and returns the key of
    // its link (32 hex digits); the link holds the slot until it expires.
    // Raises EServiceRefusal: busy when there is no room for it now, too
    // large when it is larger than the whole room; another error when the
    // file cannot be written. The slot is given back when it raises.
    QString Keep(TSlot slot, const TRecipe& write);
    // The same for an archive that `content` names for good (letters,
    // digits, '-' only): while a link to it lives, a further one shares its
    // file and `write` is not called while the file is there.
    QString Keep(const QString& content, const TRecipe& write);
    // Ends the links to the archives whose content names start with
    // `prefix` and removes their files (a fetch already begun reads on).
    void Drop(const QString& prefix);
    // The file behind a live key, open for reading, written again when it
    // went to make room; nothing when the key is not live or the archive
    // cannot be put together any more. Raises EServiceRefusal (busy) when
    // there is no room to write it again. An open file stays readable to
    // its end when its link expires or its file goes meanwhile.
    std::shared_ptr<QFile> Open(const QString& key);

private:
    using TClock = std::chrono::steady_clock;
    struct TArchive {
        TRecipe Recipe;
        TClock::time_point Expires; // when its last link expires
        TClock::time_point Used;    // written or opened last
        qint64 Bytes = 0;           // of its file; 0 while it has none
        qint64 SlotOf = -1;         // the account whose slot it holds; -1 for a named content
    };
    struct TLink {
        QString Content;
        TClock::time_point Expires;
    };
    QString PathOf(const QString& content) const;
    // Writes the archive to a file of its own and returns its size, taking
    // room for it as it grows; raises when it cannot, its room given back.
    qint64 Write(const QString& path, const TRecipe& write);
    // Gives the room a write took back, and sets `taken` to nothing.
    void GiveBack(qint64& taken);
    // The refusal of an archive of `bytes` larger than the whole room.
    EServiceRefusal TooLarge(qint64 bytes) const;
    // Room for `bytes` more, made by removing the files used longest ago.
    // Raises busy when even that does not make enough. Under FLock.
    void TakeRoom(qint64 bytes);
    // A file name for an archive being written, of this call only.
    QString PartPath(const QString& content) const;
    // Makes the written part the content's file, unless another call's copy
    // is already there; the part goes otherwise. Under FLock.
    void Adopt(const QString& content, const QString& part, qint64 bytes);
    std::shared_ptr<QFile> OpenFile(const QString& content) const;
    // Writes the archive of a live link again after its file went to make room.
    std::shared_ptr<QFile> WriteAgain(const QString& content, const TRecipe& recipe);
    QString Keep(const QString& content, const QString& key, const TRecipe& write, qint64 slotOf = -1);
    // Gives an account's slot back. Under FLock.
    void GiveSlot(qint64 account);
    // Removes an archive with its file, giving back the slot it held. Under FLock.
    QHash<QString, TArchive>::iterator Erase(QHash<QString, TArchive>::iterator archive);
    // A new link to the content's archive, which lives at least as long. Under FLock.
    QString AddLink(const QString& content, const QString& key, const TRecipe& write);
    // Removes the archive's file, if it has one, and gives its room back. Under FLock.
    void RemoveFile(const QString& content, TArchive& archive);
    void SweepUntilStopped();

    QString FFolder;
    std::chrono::milliseconds FLife;
    qint64 FMaxBytes;
    std::mutex FLock;
    std::condition_variable FChanged;
    QHash<QString, TLink> FLinks;       // link key -> its archive
    QHash<QString, TArchive> FArchives; // content -> how it is made and its file
    qint64 FBytes = 0;                  // of the files, and of those being written
    qint64 FFileBytes = 0;              // of the files alone: what room can be made of
    int FMaxSlots;
    int FSlots = 0;                    // held in all
    QHash<qint64, int> FSlotsOf;       // held by each account
    bool FStopping = false;
    std::thread FSweeper;
};

} // namespace PlvService
