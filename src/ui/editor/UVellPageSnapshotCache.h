#pragma once
// The page picture cache: pictures of pages, made once for a page's content
// and a set of options and kept in the user's cache folder, indexed by
// "Index.xml". Export, printing and preview ask it for a page's picture; it
// answers with the stored one when the page has not changed since, else has
// the adapter paint the page, stores the result and answers with that.
//
// Every file of the folder is written and deleted under one lock, so that
// the size clean-up, which runs on a pool thread, never meets a half-written
// file; it deletes only inside the folder and never follows a link.
#include "ui/editor/UVellPageCache.h"

#include <QThreadPool>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

class TVellAbstractNode;

// What the cache needs of the program: the pages, and painting one.
class ICacheAdapter {
public:
    virtual ~ICacheAdapter() = default;
    // Null for an ID that names no page.
    virtual TVellAbstractNode* GetPage(const QString& pageID) = 0;
    // Paints the page for the query and stores the picture through
    // AddCache; null when nothing could be painted.
    virtual std::unique_ptr<TVellPageCache> SnapPageBitmap(const TVellPageCacheQueryParameter& query) = 0;
};

class TVellCacheManager {
public:
    // Makes a page entry in a cache folder.
    using TPageCacheClass =
            std::function<std::unique_ptr<TVellPageCache>(const QString& folder, const QString& pageID)>;

    // The folder grows until the clean-up empties it beyond this size.
    static constexpr qint64 MaxFolderBytes = 0x12C00000;
    static inline const QString IndexVersion = QStringLiteral("1.5");

    // Reads the index of the folder; starts the size check when asked.
    explicit TVellCacheManager(const QString& folder, bool startSizeCheck = true);
    ~TVellCacheManager();
    TVellCacheManager(const TVellCacheManager&) = delete;
    TVellCacheManager& operator=(const TVellCacheManager&) = delete;

    QString Folder() const { return FFolder; }
    QString Version() const { return FVersion; }
    int Count() const { return int(FDictImage.size()); }
    ICacheAdapter* CacheAdapter() const { return FCacheAdapter; }
    // Not owned; null while no page worker can paint.
    void SetCacheAdapter(ICacheAdapter* adapter) { FCacheAdapter = adapter; }

    // The class the cache makes its page entries of, for callers that keep
    // more with an entry. Until one is registered (or after an empty one):
    // TVellPageCache.
    void RegisterPageCacheClass(TPageCacheClass create) { FPageCacheClass = std::move(create); }
    template <class T>
    void RegisterPageCacheClass()
    {
        RegisterPageCacheClass(
                [](const QString& folder, const QString& pageID) { return std::make_unique<T>(folder, pageID); });
    }

    void Clear();
    // An index older than "1.4" is dropped with every file of the folder;
    // an index that cannot be read is dropped. A failure leaves the cache
    // empty, never raises.
    void Load();
    // Writes "Index.xml" through a temporary file; failures are logged.
    void Save();

    // A new entry for the page as it is now.
    std::unique_ptr<TVellPageCache> CreatePageCache(const TVellAbstractNode& page) const;
    // Writes the entry's picture and description and keeps its query in
    // place of the page's earlier one; false when nothing could be written.
    bool AddCache(TVellPageCache& entry);
    // The stored picture for the query (its key filled from the page when
    // empty); without one, when isSnapBitmap, the adapter's new picture.
    // Null when neither gives one.
    std::unique_ptr<TVellPageCache> FindPageCache(TVellPageCacheQueryParameter& query, bool isSnapBitmap);
    // Forgets the page's picture and deletes its files: for a page whose
    // content changed in a way its change token does not show (a master it
    // places was replaced).
    void Remove(const QString& pageID);

    // The size check: empties the folder (the folder stays) when its files
    // together exceed limit bytes. Links are neither followed nor counted.
    void CheckDiskSizeAndClean(qint64 limit = MaxFolderBytes);
    // The same on the manager's pool thread; WaitForSizeCheck waits for it.
    void StartSizeCheck(qint64 limit = MaxFolderBytes);
    void WaitForSizeCheck();

private:
    // A page entry of the registered class, tied to this cache.
    std::unique_ptr<TVellPageCache> NewPageEntry(const QString& pageID) const;
    void DeleteFolderContent();
    bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes);

    QString FFolder;
    QString FVersion;
    // By page ID, in the order the index lists them.
    std::map<QString, std::unique_ptr<TVellPageCacheQueryParameter>> FDictImage;
    ICacheAdapter* FCacheAdapter = nullptr;
    TPageCacheClass FPageCacheClass;
    // Held while any file of the folder is written, read for the index or
    // deleted.
    mutable std::mutex FDiskLock;
    QThreadPool FPool;
};

// The program's cache, in the user's image cache folder, made on first use.
TVellCacheManager& GetCacheManager();
