#pragma once
// Opens an icon package: reads the whole file into memory once, parses its
// index and then hands out single icon entries on demand. A package comes
// from outside the program, so its size and every entry's size are bounded
// before anything is read or inflated.
#include "model/icons/UIconLibTypes.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>

class QBuffer;
class TZipFileEx;

class TIconLoadStrategy : public IIconLoadStrategy {
public:
    // Larger packages, indexes and icons are refused as damaged.
    static constexpr qint64 MaxPackageSize = 256LL * 1024 * 1024;
    static constexpr qint64 MaxIndexSize = 32LL * 1024 * 1024;
    static constexpr qint64 MaxEntrySize = 8LL * 1024 * 1024;

    TIconLoadStrategy();
    ~TIconLoadStrategy() override;

    // Raises (and keeps nothing open) when the file cannot be read, is too
    // large, is no zip archive, lacks "index.xml" or its index is bad.
    void SetFilename(const QString& fileName) override;
    TIconLibDocument* GetLibDocument() override { return FLibDocument.get(); }
    // Reads of one package are serialised: the zip reader has one position.
    void ExtractAssetStream(const QString& id, QIODevice& stream) override;
    void Release() override;
    void ReleaseDocument() override { FLibDocument.reset(); }

private:
    QByteArray ReadEntry(const QString& name, qint64 maxSize);

    std::mutex FLoadCritical;
    std::unique_ptr<QBuffer> FResStream;
    std::unique_ptr<TZipFileEx> FZipFile;
    std::unique_ptr<TIconLibDocument> FLibDocument;
};
