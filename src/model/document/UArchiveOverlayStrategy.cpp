/*
 * Lays kept changes over an archive opened for reading: a lookup asks ChangeOf first and turns to
 * the zip only when the name has no kept change. BeforeSave must therefore have opened the archive
 * before such a lookup can fall through, while adding an entry needs no open archive. AfterSave
 * closes the zip but leaves the changes in place. WriteMerged uses those changes with two archives
 * that it opens itself, so it doesn't depend on the BeforeSave/AfterSave pair.
 */
#include "model/document/UArchiveOverlayStrategy.h"

#include "base/core/Error.h"

#include <QBuffer>

namespace {

// Only A to Z are folded: "Page/A.xml" and "page/a.XML" share one key, while names differing in
// the case of an accented letter stay apart.
QString Folded(const QString& name)
{
    QString key = name;
    for (QChar& c : key)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return key;
}

[[noreturn]] void NotFound()
{
    throw EZipException(QStringLiteral("The specified file was not found"));
}

} // namespace

void TArchiveOverlayStrategy::BeforeSave(QIODevice* AStream, TDocumentOpenMode OpenMode)
{
    (void)OpenMode; // the archive is only read: changes are kept aside
    if (FZipFile)
        throw EPlainError(QStringLiteral("zip object is not freed."));
    if (!AStream)
        throw EZipException(QStringLiteral("Invalid argument"));
    if (!AStream->isOpen())
        AStream->open(QIODevice::ReadOnly);
    if (!AStream->seek(0))
        throw EZipException(QStringLiteral("Stream read error"));
    // Handed to the member only after Open succeeds, so a failed open leaves FZipFile empty and
    // BeforeSave can be tried again.
    auto zip = std::make_unique<TZipFileEx>();
    zip->Open(AStream, TZipMode::zmRead);
    FZipFile = std::move(zip);
}

void TArchiveOverlayStrategy::AfterSave()
{
    if (FZipFile)
        FZipFile->Close();
    FZipFile.reset();
}

TZipFileEx& TArchiveOverlayStrategy::Zip()
{
    if (!FZipFile)
        throw EZipException(QStringLiteral("File must be open"));
    return *FZipFile;
}

// The pointer leads into FChanges, so use it before the next Keep, which may move the hash's
// contents.
const TArchiveOverlayStrategy::TChange* TArchiveOverlayStrategy::ChangeOf(const QString& name) const
{
    const auto found = FChanges.constFind(Folded(name));
    return found == FChanges.constEnd() ? nullptr : &*found;
}

// The last change to a name wins and moves to the end: keeping A, B, then A again leaves the order
// B, A. FOrder and FChanges must hold the same keys, because GetFileNames and WriteMerged
// dereference the lookup without a check.
void TArchiveOverlayStrategy::Keep(TChange change)
{
    const QString key = Folded(change.Name);
    FOrder.removeOne(key);
    FOrder << key;
    FChanges.insert(key, std::move(change));
}

void TArchiveOverlayStrategy::LoadResource(const QString& APath, QIODevice& AStream)
{
    QByteArray bytes;
    if (const TChange* change = ChangeOf(APath)) {
        if (change->Removed)
            NotFound();
        if (change->IsRaw) {
            // Kept unread on purpose: it cannot be read here either.
            throw EZipException(QStringLiteral("The entry %1 is kept as stored and cannot be read").arg(APath));
        }
        bytes = change->Plain;
    } else {
        bytes = Zip().Read(APath);
    }
    // Emptied first, or a 3-byte entry written over 10 old bytes would keep the last 7.
    if (auto buffer = qobject_cast<QBuffer*>(&AStream))
        buffer->buffer().clear();
    if (!AStream.seek(0) || AStream.write(bytes) != bytes.size())
        throw EZipException(QStringLiteral("Error writing zip file"));
    AStream.seek(0);
}

void TArchiveOverlayStrategy::AddResource(const QString& APath, QIODevice& AStream)
{
    if (!AStream.seek(0))
        throw EZipException(QStringLiteral("Stream read error"));
    TChange change;
    change.Name = APath;
    change.Plain = AStream.readAll();
    Keep(std::move(change));
}

// Removing an absent or already removed name records nothing. Removing an entry that was only just
// added replaces its bytes with a removal mark.
void TArchiveOverlayStrategy::RemoveResource(const QString& APath)
{
    if (!IsExist(APath))
        return;
    TChange change;
    change.Name = APath;
    change.Removed = true;
    Keep(std::move(change));
}

bool TArchiveOverlayStrategy::IsExist(const QString& APath)
{
    if (const TChange* change = ChangeOf(APath))
        return !change->Removed;
    return Zip().IndexOf(APath) >= 0;
}

// Untouched names come first in archive order, then kept ones in order of change, so a replaced
// entry moves behind them and shows its newest spelling.
QStringList TArchiveOverlayStrategy::GetFileNames()
{
    QStringList names;
    for (const QString& name : Zip().FileNames())
        if (!ChangeOf(name))
            names << name;
    for (const QString& key : FOrder)
        if (const TChange& change = *FChanges.constFind(key); !change.Removed)
            names << change.Name;
    return names;
}

TZipRawEntry TArchiveOverlayStrategy::LoadRawResource(const QString& APath)
{
    if (const TChange* change = ChangeOf(APath)) {
        // A change kept as plain bytes has no stored form to hand out, so it counts as not found
        // here although IsExist reports it.
        if (change->Removed || !change->IsRaw)
            NotFound();
        return change->Raw;
    }
    const int index = Zip().IndexOf(APath);
    if (index < 0)
        NotFound();
    return Zip().ReadRaw(index);
}

void TArchiveOverlayStrategy::AddRawResource(const QString& APath, const TZipRawEntry& AEntry)
{
    TChange change;
    change.Name = APath;
    change.IsRaw = true;
    change.Raw = AEntry;
    Keep(std::move(change));
}

void TArchiveOverlayStrategy::WriteMerged(QIODevice& oldArchive, QIODevice& out,
                                          const std::function<void()>& afterCopies) const
{
    if (!oldArchive.seek(0))
        throw EZipException(QStringLiteral("Stream read error"));
    TZipFileEx source;
    source.Open(&oldArchive, TZipMode::zmRead);
    TZipFileEx target;
    target.Open(&out, TZipMode::zmWrite);
    // One entry at a time: only the largest entry is ever held in memory.
    for (int i = 0; i < source.FileCount(); ++i) {
        const QString name = source.GetFileName(i);
        // A removal counts as a change too, so neither removed nor replaced entries are copied,
        // and no name is written twice.
        if (!ChangeOf(name))
            target.AddRaw(source.ReadRaw(i), name);
    }
    // The default argument is an empty std::function, and calling that would throw.
    if (afterCopies)
        afterCopies();
    // The changed entries are packed at the fastest level: the index alone,
    // rewritten by every save, otherwise costs more to deflate than copying
    // every other entry. A full write (Save As) packs them tighter again.
    target.SetDeflateLevel(1);
    for (const QString& key : FOrder) {
        const TChange& change = *FChanges.constFind(key);
        if (change.Removed)
            continue;
        if (change.IsRaw)
            target.AddRaw(change.Raw, change.Name);
        else
            target.Add(change.Plain, change.Name, zcDeflate);
    }
    target.SetComment(source.Comment());
    target.Close();
    source.Close();
}
