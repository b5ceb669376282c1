/*
 * Holds an opened package as a chain: the raw bytes in a buffer, a zip reader working on that
 * buffer, and the document parsed from the index entry. SetFilename builds the chain, and
 * ExtractAssetStream needs only the first two links, so the document can be released while icons
 * are still being read.
 */
#include "model/icons/UIconLoadStrategy.h"

#include "model/icons/UIconLibDocument.h"
#include "model/icons/UIconPackageFiles.h"

#include "base/core/Error.h"
#include "model/document/UZipFileEx.h"

#include <QBuffer>

TIconLoadStrategy::TIconLoadStrategy() = default;

TIconLoadStrategy::~TIconLoadStrategy()
{
    FLibDocument.reset();
    Release();
}

void TIconLoadStrategy::SetFilename(const QString& fileName)
{
    Release();
    try {
        const QByteArray bytes = TIconPackageFiles::Read(fileName, MaxPackageSize);
        FResStream = std::make_unique<QBuffer>();
        FResStream->setData(bytes);
        FResStream->open(QIODevice::ReadOnly);
        FZipFile = std::make_unique<TZipFileEx>();
        FZipFile->Open(FResStream.get(), TZipMode::zmRead);
        const QByteArray index = ReadEntry(QStringLiteral("index.xml"), MaxIndexSize);
        // Parsed into a local first, so a bad index throws before FLibDocument is replaced.
        auto document = std::make_unique<TIconLibDocument>();
        document->LoadFromBytes(index);
        FLibDocument = std::move(document);
    } catch (...) {
        Release();
        throw;
    }
}

void TIconLoadStrategy::ExtractAssetStream(const QString& id, QIODevice& stream)
{
    std::lock_guard<std::mutex> lock(FLoadCritical);
    if (!FZipFile)
        throw EKarvexError(QStringLiteral("Icon package is closed."));
    if (!IsSafeIconEntryName(id))
        throw EKarvexError(QStringLiteral("Icon entry name %1 leaves its package.").arg(id));
    // The entry is read completely before the stream is touched; a missing or oversized entry
    // throws and leaves the stream as it was.
    const QByteArray bytes = ReadEntry(id, MaxEntrySize);
    stream.seek(0);
    stream.write(bytes);
    stream.seek(0);
}

QByteArray TIconLoadStrategy::ReadEntry(const QString& name, qint64 maxSize)
{
    const int index = FZipFile->IndexOf(name);
    if (index < 0)
        throw EZipException(QStringLiteral("File \"%1\" not found in archive").arg(name));
    // Checks the size the archive states before Read runs; for an icon 8388608 bytes pass and
    // 8388609 are refused.
    if (qint64(FZipFile->GetFileInfo(index).UncompressedSize) > maxSize)
        throw EKarvexError(QStringLiteral("Icon entry %1 is too large.").arg(name));
    return FZipFile->Read(index);
}

void TIconLoadStrategy::Release()
{
    // The reader goes first, because it was opened on a raw pointer to the buffer.
    FZipFile.reset();
    FResStream.reset();
}
