/*
 * Keeps painted page pictures as files in one folder, with an index of their queries in memory. A
 * lookup compares the query first with that index, then with an entry rebuilt from the page's
 * description file, and may turn to the adapter when either comparison fails. Storing a picture
 * writes it and its description at once, while the index file is rewritten only by Save. The disk
 * lock guards the files and not the index in memory, so the size check on the pool thread has to
 * keep to the folder alone.
 */
#include "ui/editor/UVellPageSnapshotCache.h"

#include "base/core/Logger.h"
#include "base/options/UAppFolders.h"
#include "model/document/UVellAbstractNode.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <sstream>
#include <system_error>

namespace {

const QString IndexFileName = QStringLiteral("Index.xml");
const QString OldestReadVersion = QStringLiteral("1.4");

void LogError(const QString& operation, const QString& text)
{
    TLogger::GetInstance()->Error(operation + QStringLiteral(": ") + text);
}

QByteArray XmlBytes(const pugi::xml_document& document)
{
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

// Takes no lock itself; both callers hold FDiskLock around it. A link, a file that cannot be
// opened and malformed XML all give false.
bool ParseXmlFile(const QString& fileName, pugi::xml_document& document)
{
    QFile file(fileName);
    if (QFileInfo(fileName).isSymLink() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return bool(document.load_buffer(bytes.constData(), size_t(bytes.size())));
}

// The size of the regular files below the folder; links are not followed.
qint64 FolderBytes(const QString& folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// Deletes what lies in the folder, the folder staying: a link is removed as
// a link, its target untouched.
void RemoveContent(const QString& folder)
{
    const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // The link test comes first because isDir follows links: a link to a folder would
        // otherwise be walked and its target emptied.
        if (entry.isSymLink() || !entry.isDir()) {
            QFile::remove(entry.absoluteFilePath());
            continue;
        }
        RemoveContent(entry.absoluteFilePath());
        // rmdir takes only an empty folder, so the recursion has to run before it.
        QDir().rmdir(entry.absoluteFilePath());
    }
}

} // namespace

// The check is started before the index is read, and whichever takes FDiskLock first goes first.
// If Load wins and the folder is then emptied, the index in memory names files that are gone;
// FindPageCache tests the rebuilt entry again for that case.
TVellCacheManager::TVellCacheManager(const QString& folder, bool startSizeCheck) : FFolder(folder)
{
    // One thread, so several started checks run one after another.
    FPool.setMaxThreadCount(1);
    if (startSizeCheck)
        StartSizeCheck();
    Load();
}

TVellCacheManager::~TVellCacheManager()
{
    // The pool task uses this object, so it must end before the members go. Nothing is saved here:
    // index changes since the last Save are not written.
    WaitForSizeCheck();
    Clear();
}

void TVellCacheManager::Clear()
{
    FDictImage.clear();
}

void TVellCacheManager::Load()
{
    Clear();
    // Remains the reported version when the index is absent or cannot be read.
    FVersion = IndexVersion;
    std::lock_guard lock(FDiskLock);
    const QString indexFile = FFolder + QLatin1Char('/') + IndexFileName;
    if (!QFileInfo(indexFile).isFile())
        return;
    pugi::xml_document document;
    if (!ParseXmlFile(indexFile, document)) {
        LogError(QStringLiteral("TVellPageCache.Load"), QStringLiteral("the index cannot be read"));
        return;
    }
    const pugi::xml_node root = document.document_element();
    FVersion = QString::fromUtf8(root.attribute("version").as_string("1.0"));
    // Versions are compared as text. A missing attribute reads as "1.0", which sorts before "1.4",
    // so the folder is emptied; "1.4" itself is still read, and the next Save writes "1.5".
    if (FVersion < OldestReadVersion) {
        DeleteFolderContent();
        return;
    }
    for (pugi::xml_node element = root.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element)
            continue;
        const QString id = QString::fromUtf8(element.attribute("ID").as_string());
        // Of two elements with the same ID the first wins.
        if (id.isEmpty() || FDictImage.count(id))
            continue;
        auto query = std::make_unique<TVellPageCacheQueryParameter>(id);
        query->LoadFromXml(element);
        FDictImage.emplace(id, std::move(query));
    }
}

void TVellCacheManager::Save()
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Plotvane");
    root.append_attribute("version") = IndexVersion.toUtf8().constData();
    for (const auto& [id, query] : FDictImage)
        query->SaveToXml(root.append_child("page"));
    std::lock_guard lock(FDiskLock);
    if (!WriteFileAtomically(FFolder + QLatin1Char('/') + IndexFileName, XmlBytes(document)))
        LogError(QStringLiteral("TVellPageCache.Save"), QStringLiteral("the index cannot be written"));
}

// The new content goes to a temporary file beside the old one and is renamed
// over it, so a reader never meets half a file. Unlike a user's file it is
// not forced to the disk first: every cached picture can be painted again,
// and waiting for the disk for a page's picture and its description, on top
// of the exported file itself, made a picture export mostly a wait.
bool TVellCacheManager::WriteFileAtomically(const QString& fileName, const QByteArray& bytes)
{
    // The folder is made on the first write. Callers already hold FDiskLock, which is not
    // recursive, so it must not be taken again here.
    if (!QDir().mkpath(FFolder) || QFileInfo(fileName).isSymLink())
        return false;
    QTemporaryFile file(fileName + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(file.fileName()).toStdString()),
                            std::filesystem::path(QFile::encodeName(fileName).toStdString()), error);
    if (error)
        return false;
    // A return before this point lets QTemporaryFile delete its own file. After the rename nothing
    // is left under the temporary name, so that removal is switched off.
    file.setAutoRemove(false);
    return true;
}

std::unique_ptr<TVellPageCache> TVellCacheManager::NewPageEntry(const QString& pageID) const
{
    // A registered function may also return null; the plain class then stands in.
    std::unique_ptr<TVellPageCache> entry = FPageCacheClass ? FPageCacheClass(FFolder, pageID) : nullptr;
    if (!entry)
        entry = std::make_unique<TVellPageCache>(FFolder, pageID);
    return entry;
}

std::unique_ptr<TVellPageCache> TVellCacheManager::CreatePageCache(const TVellAbstractNode& page) const
{
    std::unique_ptr<TVellPageCache> entry = NewPageEntry(page.ID());
    // FindPageCache fills a query without a key from the same source, so the stored key and the
    // asked one can be matched.
    entry->Key = page.RandomCode();
    return entry;
}

bool TVellCacheManager::AddCache(TVellPageCache& entry)
{
    // The ID becomes part of the file names, so a malformed one is refused before anything is
    // encoded or written.
    if (!TVellPageCacheQueryParameter::IsValidFileID(entry.PageID) || !entry.HasLoadedBitmap())
        return false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!entry.Bitmap().save(&buffer, "PNG"))
        return false;
    entry.SetEncodedBitmap(png);
    entry.Encrypt = false;
    pugi::xml_document document;
    entry.SaveToXml(document.append_child("page"));
    {
        std::lock_guard lock(FDiskLock);
        if (!WriteFileAtomically(entry.ImageFileName(), png))
            return false;
        // The picture is written first; if its description then fails, the picture is removed so
        // that it does not stay behind undescribed.
        if (!WriteFileAtomically(entry.PageFileName(), XmlBytes(document))) {
            QFile::remove(entry.ImageFileName());
            return false;
        }
    }
    // The index keeps its own query object, so the entry stays with the caller. It is replaced
    // only after both files are written.
    auto query = std::make_unique<TVellPageCacheQueryParameter>(entry.PageID);
    query->Key = entry.Key;
    query->Assign(entry);
    FDictImage[entry.PageID] = std::move(query);
    return true;
}

std::unique_ptr<TVellPageCache> TVellCacheManager::FindPageCache(TVellPageCacheQueryParameter& query,
                                                                 bool isSnapBitmap)
{
    // The key is written back into the caller's query, which the adapter also receives below.
    // Without an adapter or a page there is nothing to match against, and the answer is null.
    if (query.Key.isEmpty()) {
        const TVellAbstractNode* page = FCacheAdapter ? FCacheAdapter->GetPage(query.PageID) : nullptr;
        if (!page)
            return nullptr;
        query.Key = page->RandomCode();
    }
    const auto found = FDictImage.find(query.PageID);
    // An enciphered picture is never read: it is painted anew, plainly.
    if (found != FDictImage.end() && !found->second->Encrypt && found->second->IsEqualQuery(query)) {
        std::unique_ptr<TVellPageCache> entry = NewPageEntry(query.PageID);
        entry->Key = found->second->Key;
        entry->Assign(*found->second);
        pugi::xml_document document;
        bool described = false;
        {
            std::lock_guard lock(FDiskLock);
            described = ParseXmlFile(entry->PageFileName(), document);
        }
        if (described)
            entry->LoadFromXml(document.document_element());
        // The picture may have gone with the size check since.
        if (entry->IsEqualQuery(query))
            return entry;
    }
    if (isSnapBitmap && FCacheAdapter)
        return FCacheAdapter->SnapPageBitmap(query);
    return nullptr;
}

void TVellCacheManager::Remove(const QString& pageID)
{
    // Only the index in memory changes here; Index.xml lists the page until the next Save.
    FDictImage.erase(pageID);
    // Only a well-formed ID names files of the folder.
    if (!TVellPageCacheQueryParameter::IsValidFileID(pageID))
        return;
    const std::unique_ptr<TVellPageCache> entry = NewPageEntry(pageID);
    std::lock_guard lock(FDiskLock);
    QFile::remove(entry->ImageFileName());
    QFile::remove(entry->PageFileName());
}

void TVellCacheManager::DeleteFolderContent()
{
    // The caller must hold FDiskLock, as Load and CheckDiskSizeAndClean do.
    const QFileInfo folder(FFolder);
    if (!folder.isDir() || folder.isSymLink())
        return;
    RemoveContent(FFolder);
}

void TVellCacheManager::CheckDiskSizeAndClean(qint64 limit)
{
    // An exception leaving a pool task would end the program, so it is logged instead.
    try {
        std::lock_guard lock(FDiskLock);
        const QFileInfo folder(FFolder);
        if (!folder.isDir() || folder.isSymLink())
            return;
        // The default limit 0x12C00000 is 314572800 bytes, or 300 MiB. A folder of exactly that
        // size is kept; one byte more empties it, Index.xml included.
        if (FolderBytes(FFolder) > limit)
            DeleteFolderContent();
    } catch (const std::exception& error) {
        LogError(QStringLiteral("TVellPageCache.CheckDiskSizeAndClean"), QString::fromUtf8(error.what()));
    }
}

void TVellCacheManager::StartSizeCheck(qint64 limit)
{
    FPool.start([this, limit] { CheckDiskSizeAndClean(limit); });
}

void TVellCacheManager::WaitForSizeCheck()
{
    // Must not be called with FDiskLock held: the check waits for that lock, and neither side
    // would go on.
    FPool.waitForDone();
}

TVellCacheManager& GetCacheManager()
{
    // Built by the first call, which also starts the size check and reads the index; the
    // destructor at program exit waits for a check still running.
    static TVellCacheManager manager(GetImageCacheFolder());
    return manager;
}
