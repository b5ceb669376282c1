/*
 * Reads, extracts and merges the entries of a project archive, telling entries apart by name and
 * MD5. Build lists the digests, BuildPatch copies chosen entries into a temporary archive, and
 * MergePatch applies a downloaded one. A merge runs in a fixed order: names are checked, the patch
 * is read and verified in memory, older pages are upgraded, a new archive is written and synced,
 * CheckMerged reopens it, and the commit comes last. Each failed step ends in an ECloudSyncError
 * before that commit. PageCount stands apart and answers 0 instead of raising.
 */
#include "model/cloud/UCloudEntryIndex.h"

#include "base/core/NestingLimits.h"
#include "base/texts/UMessageID.h"
#include "base/web/UVellLoggers.h"
#include "model/cloud/UCloudSyncError.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellDocumentReader.h"
#include "model/document/UVellDocumentUpgrade.h"
#include "model/document/UZipFileEx.h"
#include "model/document/UZipPatchLimits.h"
#include "platform/rtl/TSafeFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QSet>

#include <vector>

#include <pugixml.hpp>

namespace {

// Gives the digest as upper-case hex. ReadCheckedPatch compares it with the announced text
// exactly, so the letter case is part of the format.
QString Md5(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

// Folder entries carry no content; both separators are accepted because archives written on
// Windows may use the backslash.
bool IsFolderEntry(const QString& name)
{
    return name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
}

// The load result is not looked at: without a document element the node is null, and its
// attributes then read as empty texts and its children as none. The node points into doc, so doc
// must outlive it.
pugi::xml_node IndexRoot(pugi::xml_document& doc, const QByteArray& bytes)
{
    doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    return doc.document_element();
}

// Without recursion: an index from the cloud may nest its pages to any depth.
int CountPages(const pugi::xml_node& top)
{
    int count = 0;
    // Holds the nodes whose children are still to be visited. A folder is not counted but is still
    // opened: a folder with two pages beside a third page gives 3. The order of visits does not
    // affect the sum.
    std::vector<pugi::xml_node> open{top};
    while (!open.empty()) {
        const pugi::xml_node parent = open.back();
        open.pop_back();
        for (const pugi::xml_node page : parent.children("page")) {
            if (QString::fromUtf8(page.attribute("isfolder").value()).compare(QLatin1String("True"), Qt::CaseInsensitive) != 0)
                ++count;
            open.push_back(page);
        }
    }
    return count;
}

// Logs the reason and raises it under the general merge message. It does not return, so callers
// can use it as a guard without an else branch.
[[noreturn]] void FailMerge(const QString& reason)
{
    TVellLogger::Submit(QStringLiteral("TZIPManager.Meger"), QStringLiteral("Meger ZIP patch error : ") + reason);
    throw ECloudSyncError(MessageText(TVellMessageID::msgCloudMergerPatchError) + QLatin1Char('\n') + reason);
}

// The archive folds letter case when it looks a name up, so two names that
// differ in case only would leave the project holding one entry twice.
void RefuseRepeatedNames(const TCloudDiff& pull)
{
    // Changed and removed names share one set, so an entry that is both updated and removed is
    // refused, just as a name listed twice is.
    QSet<QString> seen;
    QStringList names = pull.ChangedNames();
    names += pull.Removed;
    for (const QString& name : names) {
        const QString key = TZipFileEx::NameKey(name);
        if (seen.contains(key))
            FailMerge(QStringLiteral("The service names the entry %1 twice").arg(name.left(80)));
        seen.insert(key);
    }
}

// The patch's entries by name, each checked against the digest announced.
QHash<QString, QByteArray> ReadCheckedPatch(const QByteArray& patch, const TCloudDiff& pull)
{
    // Keyed by the exact name, unlike the folded keys of RefuseRepeatedNames. That check must run
    // first, since a second insert under the same name would silently replace the first digest.
    QHash<QString, QString> announced;
    for (const TCloudEntry& entry : pull.Changed())
        announced.insert(entry.Name, entry.MD5);
    // QBuffer wants a pointer to a non-const array. The copy shares its data with patch, and the
    // read-only mode keeps it from being detached by a write.
    QByteArray copy = patch;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    // The limits are checked while the entries are still unread, before any of them is unpacked
    // into memory.
    const QString problem = TZipPatchLimits::Problem(zip, patch.size());
    if (!problem.isEmpty())
        FailMerge(QStringLiteral("The patch was refused unread: ") + problem);
    QHash<QString, QByteArray> entries;
    for (int i = 0; i < zip.FileCount(); ++i) {
        const QString name = zip.GetFileName(i);
        if (IsFolderEntry(name))
            continue;
        // Also catches an announced entry that the patch holds a second time, and one whose name
        // differs from the announced name in letter case.
        if (!announced.contains(name) || entries.contains(name))
            FailMerge(QStringLiteral("The patch holds an entry that was not announced: %1").arg(name.left(80)));
        const QByteArray bytes = zip.Read(i);
        // The digest covers the bytes as sent, so this has to happen before UpgradeOlderPages
        // rewrites any of them.
        if (Md5(bytes) != announced.value(name))
            FailMerge(QStringLiteral("The entry %1 does not match its digest").arg(name.left(80)));
        entries.insert(name, bytes);
    }
    zip.Close();
    // The loop above shows that nothing extra came; this one shows that nothing is missing.
    // Together they make the patch match the announcement entry for entry.
    for (auto it = announced.cbegin(); it != announced.cend(); ++it)
        if (!entries.contains(it.key()))
            FailMerge(QStringLiteral("The patch lacks the entry %1").arg(it.key().left(80)));
    return entries;
}

// A page written by an older program, as another installation may still
// upload it, is brought to the current format as opening a project brings its
// pages: the merged project says it holds current pages only. Pages already
// current are left byte for byte, so that their digests still match the
// cloud's; bytes that are no page document are left for the opening to judge.
const QString CurrentPageVersion = QStringLiteral("5.0"); // the page format this program writes

void UpgradeOlderPages(QHash<QString, QByteArray>& entries)
{
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!it.key().endsWith(QLatin1String(".vbx"), Qt::CaseInsensitive))
            continue;
        pugi::xml_document doc;
        const QByteArray& bytes = it.value();
        if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())) || !doc.document_element())
            continue;
        const QString version = QString::fromUtf8(doc.document_element().attribute("version").value());
        // A page at version 5.0 or later is skipped here and keeps its bytes.
        if (CompareVersionText(version, CurrentPageVersion) >= 0)
            continue;
        try {
            // Only the map's value changes; the key stays, so MergePatch still finds the entry
            // under its announced name.
            it.value() = DocumentUpgrade::UpgradePageStream(bytes, it.key()).Xml;
        } catch (const std::exception& error) {
            TVellLogger::Submit(QStringLiteral("TZIPManager.Meger"), QStringLiteral("Upgrade Patch error : ") + QString::fromUtf8(error.what()));
            // One page that cannot be upgraded stops the whole merge, while the new archive has
            // not even been started.
            FailMerge(QStringLiteral("The page %1 cannot be brought to the current format").arg(it.key().left(80)));
        }
    }
}

// The merged archive must open and hold the project index before it may replace the project.
void CheckMerged(const QString& fileName)
{
    TZipFileEx zip;
    zip.Open(fileName, TZipMode::zmRead);
    if (zip.IndexOf(TVellDocument::IndexEntryName) < 0)
        FailMerge(QStringLiteral("The merged project has no index"));
    // An index the project reader would refuse for its depth must not
    // replace a project that opens.
    const QByteArray index = zip.Read(TVellDocument::IndexEntryName);
    zip.Close();
    pugi::xml_document doc;
    if (doc.load_buffer(index.constData(), size_t(index.size())))
        CheckXmlNesting(doc, QStringLiteral("The merged project index"));
}

} // namespace

// Digests every entry that is not a folder, in archive order. The identity is filled in passing
// when the index entry turns up, which saves a second reading; without such an entry it keeps what
// the caller put in.
TCloudEntries TCloudEntryIndex::Build(const QString& fileName, TProjectIdentity* identity)
{
    try {
        TZipFileEx zip;
        zip.Open(fileName, TZipMode::zmRead);
        TCloudEntries entries;
        for (int i = 0; i < zip.FileCount(); ++i) {
            const QString name = zip.GetFileName(i);
            if (IsFolderEntry(name))
                continue;
            const QByteArray bytes = zip.Read(i);
            if (identity && name == TVellDocument::IndexEntryName) {
                pugi::xml_document doc;
                const pugi::xml_node root = IndexRoot(doc, bytes);
                identity->Name = QString::fromUtf8(root.attribute("name").value());
                identity->ID = QString::fromUtf8(root.attribute("ID").value());
            }
            entries << TCloudEntry{name, Md5(bytes)};
        }
        zip.Close();
        return entries;
    } catch (const std::exception& error) {
        // The log gets the cause, while the caller gets one general message for whatever went
        // wrong.
        TVellLogger::Submit(QStringLiteral("TZIPManager.RetrievalMD5"), QStringLiteral("Get MD5 error : ") + QString::fromUtf8(error.what()));
        throw ECloudSyncError(MessageText(TVellMessageID::msgCloudFileIndexError));
    }
}

std::unique_ptr<QTemporaryFile> TCloudEntryIndex::BuildPatch(const QString& fileName, const QStringList& names)
{
    auto patch = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tmpXXXXXX.zip"));
    try {
        if (!patch->open())
            throw EPlainError(patch->errorString());
        TZipFileEx source;
        source.Open(fileName, TZipMode::zmRead);
        TZipFileEx target;
        target.Open(patch.get(), TZipMode::zmWrite);
        for (const QString& name : names) {
            const int index = source.IndexOf(name);
            // IndexOf folds letter case; a patch carries exactly the names asked for.
            if (index >= 0 && source.GetFileName(index) == name)
                target.Add(source.Read(index), name, zcDeflate);
        }
        // Closing completes the archive and the flush then hands it to the system. Both must
        // precede the return, because DoPush passes the patch on by file name, not by this object.
        target.Close();
        source.Close();
        patch->flush();
        return patch;
    } catch (const std::exception&) {
        throw ECloudSyncError(MessageText(TVellMessageID::msgCloudExtractPatchError));
    }
}

void TCloudEntryIndex::MergePatch(const QString& fileName, const QByteArray& patch, const TCloudDiff& pull)
{
    if (pull.Removed.contains(TVellDocument::IndexEntryName))
        FailMerge(QStringLiteral("The patch would remove the project index"));
    // Both name checks look at the announcement alone, so a bad one is refused without opening the
    // patch.
    RefuseRepeatedNames(pull);
    QHash<QString, QByteArray> entries;
    try {
        entries = ReadCheckedPatch(patch, pull);
        UpgradeOlderPages(entries);
    } catch (const ECloudSyncError&) {
        // Raised by FailMerge and already logged and worded; the handler below would wrap it a
        // second time.
        throw;
    } catch (const std::exception& error) {
        FailMerge(QStringLiteral("Meger patch to ZIP error : ") + QString::fromUtf8(error.what()));
    }
    // The merged archive is built in a separate file, so the project can be read as the source
    // while its successor is written. Leaving by an exception skips the commit.
    Rtl::TSafeFile merged(fileName);
    if (!merged.Open())
        FailMerge(QStringLiteral("Replace file error : ") + merged.ErrorString());
    try {
        TZipFileEx source;
        source.Open(fileName, TZipMode::zmRead);
        TZipFileEx target;
        target.Open(&merged.Device(), TZipMode::zmWrite);
        QSet<QString> written; // name keys, as the archive compares names
        // Announced entries go in first and their keys then block the old copies. With a.vbx,
        // b.png and c.png in the project, a pull that updates a.vbx and removes c.png writes the
        // new a.vbx and copies only b.png.
        for (const TCloudEntry& entry : pull.Changed()) {
            target.Add(entries.value(entry.Name), entry.Name, zcDeflate);
            written.insert(TZipFileEx::NameKey(entry.Name));
        }
        // A removal writes nothing: marking the name as written is what makes the copy loop pass
        // it over.
        for (const QString& name : pull.Removed)
            written.insert(TZipFileEx::NameKey(name));
        // Everything else the project holds, pictures included, is carried
        // over unchanged, each name once.
        for (int i = 0; i < source.FileCount(); ++i) {
            const QString name = source.GetFileName(i);
            const QString key = TZipFileEx::NameKey(name);
            if (!written.contains(key) && !IsFolderEntry(name)) {
                target.CopyEntry(source, i);
                written.insert(key);
            }
        }
        target.Close();
        source.Close();
        // CheckMerged opens the temporary file by its name, so the bytes must have reached the
        // file by then.
        if (!merged.Sync())
            throw EPlainError(merged.ErrorString());
        CheckMerged(merged.TempFileName());
    } catch (const ECloudSyncError&) {
        throw;
    } catch (const std::exception& error) {
        FailMerge(QStringLiteral("Meger old source to ZIP error : ") + QString::fromUtf8(error.what()));
    }
    if (!merged.Commit())
        FailMerge(QStringLiteral("Replace file error : ") + merged.ErrorString());
}

// An archive that cannot be read counts as 0 pages, as does an index without a "pages" element, so
// a caller cannot tell these from an empty project.
int TCloudEntryIndex::PageCount(const QString& fileName)
{
    try {
        TZipFileEx zip;
        zip.Open(fileName, TZipMode::zmRead);
        pugi::xml_document doc;
        const pugi::xml_node root = IndexRoot(doc, zip.Read(TVellDocument::IndexEntryName));
        return CountPages(root.child("pages"));
    } catch (const std::exception&) {
        return 0;
    }
}
