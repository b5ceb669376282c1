#pragma once
// Entry access of a project archive held in a stream, over the zip container.
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UZipFileEx.h"

class TProjectDefaultDocumentStrategy : public IDocumentStrategy {
public:
    // Raises "zip object is not freed." while an archive is still open.
    void BeforeSave(QIODevice* AStream, TDocumentOpenMode OpenMode) override;
    // The container is freed even when writing its directory fails.
    void AfterSave() override;
    using IDocumentStrategy::AddResource;
    using IDocumentStrategy::LoadResource;
    void LoadResource(const QString& APath, QIODevice& AStream) override;
    // The inflated bytes as they are: an open reads every entry this way.
    QByteArray LoadResource(const QString& APath) override;
    void AddResource(const QString& APath, QIODevice& AStream) override;
    void RemoveResource(const QString& APath) override;
    bool IsExist(const QString& APath) override;
    QStringList GetFileNames() override;
    // Raises "The specified file was not found" for a name not stored.
    TZipRawEntry LoadRawResource(const QString& APath) override;
    void AddRawResource(const QString& APath, const TZipRawEntry& AEntry) override;
    bool LoadPackedResource(const QString& APath, TZipRawEntry& AEntry) override;

    bool IsOpen() const { return FZipFile != nullptr; }

private:
    TZipFileEx& Zip();

    std::unique_ptr<TZipFileEx> FZipFile;
};
