/*
 * Keeps document entries in a hash, each either as plain bytes or still compressed, and looks them
 * up by a key that ignores ASCII letter case. AddResource stores the plain form and
 * AddPackedResource the compressed one. The first LoadResource of a compressed entry inflates it
 * in place, and from then on PackedResource no longer offers it.
 */
#include "model/document/UProjectDefaultDocumentDataStore.h"

#include "base/core/Error.h"

namespace {

// Only A to Z are folded: "Page/É.VBX" becomes "page/É.vbx". Each lookup, insert and removal must
// go through this key, or an entry stored in one spelling is not found in another.
QString KeyOf(const QString& name)
{
    QString key = name;
    for (QChar& c : key)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return key;
}

} // namespace

bool TProjectDefaultDocumentDataStore::IsExist(const QString& APath) const
{
    return FCacheStream.contains(KeyOf(APath));
}

QByteArray TProjectDefaultDocumentDataStore::LoadResource(const QString& APath) const
{
    auto found = FCacheStream.constFind(KeyOf(APath));
    if (found == FCacheStream.constEnd())
        throw EPlainError(QStringLiteral("ID not exist."));
    if (found->Packed) {
        // A failed inflate leaves the entry packed: each load reports it.
        try {
            found->Data = TZipFileEx::Unpack(*found->Packed, found->Name);
        } catch (const EZipException& error) {
            throw EZipException(QStringLiteral("The project's entry %1 is damaged: %2").arg(found->Name, error.Message()));
        }
        // Dropped only once Data holds the inflated bytes, since a null Packed is what marks Data
        // as the content.
        found->Packed.reset();
    }
    return found->Data;
}

bool TProjectDefaultDocumentDataStore::PackedResource(const QString& APath, TZipRawEntry& entry) const
{
    auto found = FCacheStream.constFind(KeyOf(APath));
    // False means either an unknown name or an entry held as plain bytes; the caller's entry is
    // then left untouched.
    if (found == FCacheStream.constEnd() || !found->Packed)
        return false;
    entry = *found->Packed;
    return true;
}

void TProjectDefaultDocumentDataStore::AddResource(const QString& APath, const QByteArray& data)
{
    if (APath.isEmpty())
        throw EAssertionFailed(QStringLiteral("The entry name of a stored resource must not be empty."));
    FCacheStream.insert(KeyOf(APath), TEntry{APath, data, nullptr});
}

void TProjectDefaultDocumentDataStore::AddPackedResource(const QString& APath, const TZipRawEntry& entry)
{
    if (APath.isEmpty())
        throw EAssertionFailed(QStringLiteral("The entry name of a stored resource must not be empty."));
    FCacheStream.insert(KeyOf(APath), TEntry{APath, QByteArray(), std::make_shared<const TZipRawEntry>(entry)});
}

void TProjectDefaultDocumentDataStore::RemoveResource(const QString& APath)
{
    FCacheStream.remove(KeyOf(APath));
}
