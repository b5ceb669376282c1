#pragma once
// The archive a document was last read from or written to, kept as the bytes
// the project manager already holds (shared, not copied). A picture lives in
// the image cache folder while the project is open, and that folder is a
// temporary one: a cache file may go while the project is open. A full write
// (Save As, a backup, a fragment or an export) then takes the picture's
// entry from here, as stored, instead of leaving it out while the index and
// the pages still name it.
#include "model/document/UZipFileEx.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <memory>

class TStoredArchive {
public:
    explicit TStoredArchive(const QByteArray& image);
    ~TStoredArchive();
    TStoredArchive(const TStoredArchive&) = delete;
    TStoredArchive& operator=(const TStoredArchive&) = delete;

    // The entry as stored; false when the archive does not hold it or cannot
    // be read.
    bool ReadRaw(const QString& name, TZipRawEntry& entry);
    bool Holds(const QString& name);

private:
    TZipFileEx* Zip();

    QByteArray FImage;
    QBuffer FBuffer;
    // Opened at the first request: most saves never need it.
    std::unique_ptr<TZipFileEx> FZip;
    bool FUnreadable = false;
};
