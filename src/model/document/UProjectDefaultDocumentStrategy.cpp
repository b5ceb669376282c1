/*
 * Gives access to the entries of one zip archive at a time, laid over a stream the caller
 * supplies. BeforeSave opens the archive, for reading alone as well as for changes, and AfterSave
 * closes it. The entry methods in between reach it through Zip(), which raises when nothing is
 * open. Adding under an existing name replaces the old entry.
 */
#include "model/document/UProjectDefaultDocumentStrategy.h"

#include "base/core/Error.h"

#include <QBuffer>

void TProjectDefaultDocumentStrategy::BeforeSave(QIODevice* AStream, TDocumentOpenMode OpenMode)
{
    if (FZipFile)
        throw EPlainError(QStringLiteral("zip object is not freed."));
    if (!AStream)
        throw EZipException(QStringLiteral("Invalid argument"));
    // Held locally until Open has succeeded: if anything below raises, FZipFile stays empty and
    // BeforeSave can be tried again.
    auto zip = std::make_unique<TZipFileEx>();
    // A stream that is already open keeps the mode it was opened with; OpenMode then decides only
    // how the archive is opened.
    if (!AStream->isOpen())
        AStream->open(OpenMode == TDocumentOpenMode::omReadWrite ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    if (!AStream->seek(0))
        throw EZipException(QStringLiteral("Stream read error"));
    zip->Open(AStream, OpenMode == TDocumentOpenMode::omReadWrite ? TZipMode::zmReadWrite : TZipMode::zmRead);
    FZipFile = std::move(zip);
}

void TProjectDefaultDocumentStrategy::AfterSave()
{
    // Moved out of the member first, so a Close that raises still leaves FZipFile empty and the
    // container is destroyed on the way out. With no archive open this does nothing.
    std::unique_ptr<TZipFileEx> zip = std::move(FZipFile);
    if (zip)
        zip->Close();
}

TZipFileEx& TProjectDefaultDocumentStrategy::Zip()
{
    if (!FZipFile)
        throw EZipException(QStringLiteral("File must be open"));
    return *FZipFile;
}

void TProjectDefaultDocumentStrategy::LoadResource(const QString& APath, QIODevice& AStream)
{
    // Read before the target is touched, so an entry that cannot be read leaves the caller's
    // stream as it was.
    const QByteArray bytes = Zip().Read(APath);
    // A reused buffer must not keep the tail of a longer earlier entry.
    if (auto buffer = qobject_cast<QBuffer*>(&AStream))
        buffer->buffer().clear();
    if (!AStream.seek(0) || AStream.write(bytes) != bytes.size())
        throw EZipException(QStringLiteral("Error writing zip file"));
    AStream.seek(0);
}

QByteArray TProjectDefaultDocumentStrategy::LoadResource(const QString& APath)
{
    return Zip().Read(APath);
}

void TProjectDefaultDocumentStrategy::AddResource(const QString& APath, QIODevice& AStream)
{
    // The old entry goes first so that the name is not stored twice, and the source is rewound so
    // that its whole content is added, wherever its position was.
    RemoveResource(APath);
    AStream.seek(0);
    Zip().Add(AStream, APath, zcDeflate);
}

void TProjectDefaultDocumentStrategy::RemoveResource(const QString& APath)
{
    // The check makes removing an absent name harmless, which both add methods rely on for new
    // entries.
    if (Zip().IndexOf(APath) >= 0)
        Zip().Delete(APath);
}

bool TProjectDefaultDocumentStrategy::IsExist(const QString& APath)
{
    return Zip().IndexOf(APath) >= 0;
}

QStringList TProjectDefaultDocumentStrategy::GetFileNames()
{
    return Zip().FileNames();
}

TZipRawEntry TProjectDefaultDocumentStrategy::LoadRawResource(const QString& APath)
{
    const int index = Zip().IndexOf(APath);
    if (index < 0)
        throw EZipException(QStringLiteral("The specified file was not found"));
    return Zip().ReadRaw(index);
}

bool TProjectDefaultDocumentStrategy::LoadPackedResource(const QString& APath, TZipRawEntry& AEntry)
{
    const int index = Zip().IndexOf(APath);
    if (index < 0)
        throw EZipException(QStringLiteral("The specified file was not found"));
    // A missing name raises above, so a normal return is always true with AEntry filled.
    AEntry = Zip().ReadPacked(index);
    return true;
}

void TProjectDefaultDocumentStrategy::AddRawResource(const QString& APath, const TZipRawEntry& AEntry)
{
    RemoveResource(APath);
    Zip().AddRaw(AEntry, APath);
}
