#pragma once
// Entry access of a project archive that is never changed while a save runs:
// the document's writes are kept aside (only what changed, uncompressed), and
// WriteMerged then streams the new archive into a file, copying every
// untouched entry as stored (compressed bytes, CRC, sizes) and compressing
// only the changed ones. The archive image is never rebuilt in memory, and
// the old archive stays whole until the new file replaces it.
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UZipFileEx.h"

#include <QHash>
#include <functional>
#include <memory>

class TArchiveOverlayStrategy : public IDocumentStrategy {
public:
    // Reads the archive in the stream; the stream is never written.
    void BeforeSave(QIODevice* AStream, TDocumentOpenMode OpenMode) override;
    void AfterSave() override;
    using IDocumentStrategy::AddResource;
    using IDocumentStrategy::LoadResource;
    void LoadResource(const QString& APath, QIODevice& AStream) override;
    void AddResource(const QString& APath, QIODevice& AStream) override;
    void RemoveResource(const QString& APath) override;
    bool IsExist(const QString& APath) override;
    QStringList GetFileNames() override;
    TZipRawEntry LoadRawResource(const QString& APath) override;
    void AddRawResource(const QString& APath, const TZipRawEntry& AEntry) override;

    // How many entries the kept changes add, replace or remove.
    int ChangeCount() const { return int(FChanges.size()); }
    // The old archive (read from its start) with the kept changes, written
    // to out from its current position. afterCopies runs once the untouched
    // entries are in out and before the changed ones follow.
    void WriteMerged(QIODevice& oldArchive, QIODevice& out, const std::function<void()>& afterCopies = {}) const;

private:
    struct TChange {
        QString Name;
        bool Removed = false;
        bool IsRaw = false;
        QByteArray Plain;
        TZipRawEntry Raw;
    };
    TZipFileEx& Zip();
    const TChange* ChangeOf(const QString& name) const;
    void Keep(TChange change);

    std::unique_ptr<TZipFileEx> FZipFile;
    // By name with ASCII letters folded, as the archive looks names up.
    QHash<QString, TChange> FChanges;
    // The folded names in the order they were last changed: new entries are
    // written in that order.
    QStringList FOrder;
};
