#pragma once
// The archive a document was last read from or written to, kept as the bytes
// the project manager already holds (shared, not copied). A picture lives in
// the image cache folder while the project is open, and that folder is a
// temporary one: a cache file may go while the project is open. A full write
// (Save As, a backup, a fragment or an export) then takes the picture's
// entry from here, as stored, instead of leaving it out while the index and
// the pages still name it; and a page read later, the canvas, run mode and
// the exports read the picture's cache file put back from here.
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

    // Puts back the image cache file of a picture whose file went away
    // (fileName is the cache path of its key), from the archive of a project
    // still open that holds it: the entry is checked against its CRC and its
    // bytes against the key's digest. False when none does.
    static bool RestoreCachedPicture(const QString& fileName);

private:
    TZipFileEx* Zip();
    // The entry's bytes, inflated and checked; false when it cannot be read.
    bool Read(const QString& name, QByteArray& bytes);

    QByteArray FImage;
    QBuffer FBuffer;
    // Opened at the first request: most saves never need it.
    std::unique_ptr<TZipFileEx> FZip;
    bool FUnreadable = false;
};
