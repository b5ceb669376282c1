#pragma once
// The project document bound to a project archive: opens an archive held in
// a stream into the in-memory tree, and writes the tree back into an archive
// stream. Entry access goes through the strategy and the data store the
// project-manager factory makes; page contents stay in the data store until
// a page is needed. Images live in a cache folder on disk while a project is
// open and are stored once per content digest in the archive.
#include "model/document/UDocumentImageList.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UVellAbstractDocument.h"

#include <QIODevice>
#include <QSet>
#include <QStringList>
#include <pugixml.hpp>

#include <functional>
#include <memory>

class TLostMasterRepair;
class TStoredArchive;
class TVellAbstractPage;

enum class TDocumentOpenPlatform { opDesktop, opMobile };
enum class TDocumentType { dtNormal, dtBackup, dtFragment };
enum class TDocumentStatus { dsNormal, dsOpening, dsSaving };

// The conversion of archives of older versions. Registered by the program;
// without one, an archive that needs converting is opened only for reading.
class IVellDocumentUpgrader {
public:
    virtual ~IVellDocumentUpgrader() = default;
    // Brings an index of a version below "2.9" up to date, in place.
    virtual void UpgradeProjectIndex(pugi::xml_document& index, IDocumentStrategy& strategy, TDocumentType documentType,
                                     TDocumentOpenMode openMode, const QString& fileName) = 0;
    // Archives of project version "1.5" and below keep their pages elsewhere.
    virtual void ConvertOldArchivePages(IDocumentStrategy& strategy) = 0;
    // Rewrites every page entry older than "5.0"; returns the IDs it changed.
    virtual QStringList UpgradeAllPageFiles(IDocumentStrategy& strategy,
                                            const std::function<void(int total, int current)>& progress) = 0;
};

class TVellDocument : public TVellAbstractDocument {
public:
    TVellDocument();
    ~TVellDocument() override;

    static void RegisterUpgrader(std::shared_ptr<IVellDocumentUpgrader> upgrader);

    // ---- Roots and storage.
    TVellMainModule* MainModule() const override { return FMainModule.get(); }
    TVellMainMasterModule* MasterModule() const override { return FMainMasterModule.get(); }
    TVellMainTrashModule* TrashModule() const override { return FMainTrashModule.get(); }
    TVellDeletedNodesModule* DeletedModule() const override { return FDeletedNodes.get(); }
    IDocumentDataStore& DataStore() override { return *FDocumentDataStore; }
    IDocumentStrategy& DocumentStrategy() { return *FDocumentStrategy; }
    // A save may route one write through another strategy (one that keeps
    // the changes aside) and then put the previous one back.
    std::shared_ptr<IDocumentStrategy> ReplaceDocumentStrategy(std::shared_ptr<IDocumentStrategy> strategy)
    {
        std::swap(strategy, FDocumentStrategy);
        return strategy;
    }
    TDocumentImageList& ImageList() { return *FImageList; }

    TDocumentOpenMode OpenMode() const { return FOpenMode; }
    void SetOpenMode(TDocumentOpenMode value) { FOpenMode = value; }
    TDocumentType DocumentType() const { return FDocumentType; }
    void SetDocumentType(TDocumentType value) { FDocumentType = value; }
    TDocumentOpenPlatform OpenPlatform() const { return FOpenPlatform; }
    void SetOpenPlatform(TDocumentOpenPlatform value) { FOpenPlatform = value; }
    TDocumentStatus DocumentStatus() const { return FDocumentStatus; }
    // A busy status is taken only from dsNormal; dsNormal always.
    void SetDocumentStatus(TDocumentStatus value);

    // ---- Open and write.
    // Reads the file (never writes to it); a file that cannot be read raises
    // EIngoreInfoError with the reason.
    void Open(const QString& fileName);
    // Reads the archive in the stream. fileName: the file's name without
    // extension (a personal project takes it as title), may be empty. With
    // omReadWrite an archive of an older version is upgraded in the stream.
    void Open(QIODevice& stream, TDocumentOpenMode openMode, const QString& fileName);
    // Updates the archive in the stream (possibly empty). IsAlwaySave writes
    // every node, else only modified ones; IsUpdateModified clears their
    // flags, removes the entries of deleted nodes and unused images. A
    // failure restores the flags and raises.
    void Write(QIODevice& stream, bool IsAlwaySave, bool IsUpdateModified);
    void RestoreBeforeSaveNodeModified();

    // What the last Open read but could not use, for the user: one text per
    // kind of problem, empty when the project opened whole.
    const QStringList& OpenNotices() const { return FOpenNotices; }
    // The archive this document was last read from or written to: a full
    // write takes from it the pictures whose cache file went away. The bytes
    // are shared with the caller, not copied.
    void KeepStoredArchive(const QByteArray& image);
    // The archive entry of every page and master, the recycle bin's too: an
    // open finds each of them or empties the page.
    QStringList ContentEntryNames() const;
    // A document made from this one's pages (a fragment) writes their
    // pictures from the same archive.
    void ShareStoredArchive(const TVellDocument& source) { FStoredArchive = source.FStoredArchive; }

    bool IsNeedUpdateIndexData() const;
    bool IsNeedUpgradePageData() const;
    void ClearIndexTeamInfo() {}
    // A personal project whose file was renamed takes the file's name.
    virtual void ApplyFileNameAsTitle(const QString& name);

    // ---- Pages and the data store.
    void SavePageDataToStore(TVellAbstractPage* page) override;
    void PageContentRead(TVellAbstractPage* page, const QByteArray& stored) override;
    void CheckUnreadPages() override;
    // Writes a loaded page into the data store (images stored as keys first);
    // the page stays loaded. refuseLoaded: refuse a loaded page instead.
    void SavePageToDataStore(TVellAbstractPage* page, bool refuseLoaded);
    // Removes the data and thumbnail entries of a page or master.
    void RemoveNodeData(const QString& id, bool alsoFromDataStore);

    // ---- Images (keys and the cache folder).
    void RestorePageImagePaths(TVellAbstractPage* page) override;
    // The cache folder of open projects' images, created when missing.
    static QString ImageCacheFolder();
    // Empty for a text that is no image key.
    static QString ImageCachePath(const QString& key);
    // 32 hexadecimal digits, a dot and an extension of 1 to 8 letters or digits.
    static bool IsValidImageKey(const QString& key);
    // The key of an image file: MD5 of its bytes and its extension.
    static QString ImageKeyOfFile(const QString& fileName);

    // Archive entry prefixes.
    static const QString ImageFolder;     // "0EDCD3EB-42DB-412B-9411-E5DD751EB4BA"
    static const QString ThumbnailFolder; // "9A5BF20F-8912-4F74-9E2A-3A99ECE6F33E"
    static const QString IndexEntryName;  // "Main.vdk"

protected:
    // The modified nodes to save (all with isAll), main, trash then masters.
    TVellNodeList InternalExtractSaveNodes(bool isAll) const;
    void InternalWrite(QIODevice& stream, bool IsAlwaySave, bool isExtractOnly, const TVellNodeList& nodes,
                       bool IsUpdateModified);

private:
    // Open, in its steps.
    void DoOpen(const QString& fileName);
    void LoadIndexDocument();
    void ReadIndex(const QString& fileName, bool& upgradeNeeded, QStringList& upgradedIDs);
    void StampCurrentVersions();
    QStringList UpgradePageData();
    void CopyEntriesToDataStore();
    void CreateMissingPageContents();
    void MarkEmptiedPages();
    void ReadConfigEntries();
    void LoadUpgradedPages(const QStringList& ids);
    void DoOpenAfterSaveAllPageToDataStore();
    void ResetAllNodeModified();
    void ReportUpgradeProgress(int phase, int total, int current);

    // Write, in its steps.
    void SavePage(TVellAbstractPage* page, bool IsAlwaySave);
    void WritePageContent(TVellAbstractPage* page);
    void ClearSavedModifiedFlags(const TVellNodeList& nodes);
    void WriteIndex(bool isExtractOnly);
    void WriteConfigEntries();
    void AddIndexEntry();

    // Images and thumbnails.
    void ReadImagesIndex();
    void ExtractImageToCache(const QString& key, const QString& cachePath);
    // A picture whose entry cannot be read keeps its stored entry instead
    // of a cache file.
    void KeepUnreadImage(const QString& key);
    static QString UnreadImagesText(const QStringList& keys);
    void AttachImageToNode(const QString& key, TVellAbstractPage* node);
    void SavePageImages(TVellAbstractPage* page, bool IsAlwaySave);
    void RebuildPageImages(TVellAbstractPage* page);
    // The listed key of a picture reference (a cached file or a key), a
    // picture new to the document listed first; empty for anything else.
    QString ListImageOfReference(const QString& text, QString& cacheFolder);
    // The cache file a key stands for in the editor; empty when there is none.
    QString CachedPathOfKey(const QString& key) const;
    // The key of a picture's cache path whose file went away while the
    // stored archive holds the picture; empty otherwise.
    QString StoredKeyOfCachePath(const QString& text) const;
    TImageCacheEntityPtr CreateImageEntity(const QString& key, const QString& fileName);
    void SaveImageEntityToZip(const TImageCacheEntity& entity);
    void CleanupUnusedImages();
    void SavePageThumb(TVellAbstractPage* page);
    void DropThumb(const QString& path);

    void ForEachContentNode(const std::function<void(TVellAbstractPage*)>& proc) const;
    TVellAbstractNode* FindAnyNodeByID(const QString& id) const;
    void OnPreviewParamChange();

    std::unique_ptr<TVellMainModule> FMainModule;
    std::unique_ptr<TVellMainMasterModule> FMainMasterModule;
    std::unique_ptr<TVellMainTrashModule> FMainTrashModule;
    std::unique_ptr<pugi::xml_document> FXmlDocument;
    std::unique_ptr<TDocumentImageList> FImageList;
    // IDs, not nodes: a node may be freed between a save and a restore.
    QStringList FPreviousModified;
    std::shared_ptr<IDocumentStrategy> FDocumentStrategy;
    std::shared_ptr<IDocumentDataStore> FDocumentDataStore;
    TDocumentOpenMode FOpenMode = TDocumentOpenMode::omRead;
    TDocumentOpenPlatform FOpenPlatform = TDocumentOpenPlatform::opDesktop;
    TDocumentType FDocumentType = TDocumentType::dtNormal;
    TDocumentStatus FDocumentStatus = TDocumentStatus::dsNormal;
    std::unique_ptr<TVellDeletedNodesModule> FDeletedNodes;
    bool FIsUpgradingPages = false;
    QStringList FOpenNotices;
    std::shared_ptr<TStoredArchive> FStoredArchive;
    // Pages the last open gave empty content, their entry being missing.
    QSet<QString> FEmptiedPageIDs;
    // The last open rebuilt a link index it could not read.
    bool FLinkIndexRebuilt = false;
    // Pages are checked for lost masters when first read; none for a
    // backup or a fragment.
    std::unique_ptr<TLostMasterRepair> FLostMasters;
};
