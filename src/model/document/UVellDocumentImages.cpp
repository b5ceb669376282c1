// The images and thumbnails of TVellDocument: keys in the archive, file paths
// in the cache folder while pages are edited.
#include "model/document/UVellDocument.h"

#include "model/document/UStoredArchive.h"

#include "base/core/Error.h"
#include "base/core/FileUtils.h"
#include "base/web/UVellLoggers.h"
#include "base/core/Logger.h"
#include "base/options/UAppFolders.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellImagesWrapper.h"
#include "model/document/UVellAbstractPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UZipFileEx.h"
#include "platform/rtl/TSafeFile.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

const qint64 StaleCacheSeconds = 3 * 24 * 60 * 60;

QString EntryOfKey(const QString& key)
{
    return TVellDocument::ImageFolder + "/" + key;
}

// Linux keeps no settable creation time; the modification time stands in,
// both when the age is read and when a fresh extraction is stamped.
QDateTime CacheFileTime(const QFileInfo& info)
{
    return info.lastModified();
}

void DropStaleCacheFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return;
    const qint64 age = qAbs(CacheFileTime(info).secsTo(QDateTime::currentDateTime()));
    if (age > StaleCacheSeconds)
        QFile::remove(path);
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString& error)
{
    return Rtl::WriteFileSafely(path, bytes, &error);
}

void TouchCacheFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime))
        TLogger::GetInstance()->Error("set file create time error. path = " + path);
}

QString CanonicalCacheFolder()
{
    return QFileInfo(TVellDocument::ImageCacheFolder()).canonicalFilePath();
}

// Only files in the image cache become archive entries: a path to anywhere
// else on disk (from a pasted or crafted page) must not pull that file in.
bool IsCachedImageFile(const QString& text, const QString& cacheFolder)
{
    if (text.isEmpty() || cacheFolder.isEmpty())
        return false;
    const QFileInfo info(text);
    if (!info.isFile())
        return false;
    return info.canonicalFilePath().startsWith(cacheFolder + "/");
}

char16_t CodeOf(char c) { return char16_t(uchar(c)); }
char16_t CodeOf(QChar c) { return c.unicode(); }

bool IsHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsLetterOrDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// 32 hexadecimal digits, then nothing or a dot and 1 to 8 letters or digits.
// Checked by hand on the stored text: every picture reference of every page
// read goes through here, and a pattern match cost a tenth of reading a page.
template <typename TChar>
bool IsKeyText(const TChar* text, qsizetype size)
{
    constexpr qsizetype digits = 32;
    if (size < digits || size == digits + 1 || size > digits + 9)
        return false;
    for (qsizetype i = 0; i < digits; ++i)
        if (!IsHexDigit(CodeOf(text[i])))
            return false;
    if (size == digits)
        return true;
    if (CodeOf(text[digits]) != '.')
        return false;
    for (qsizetype i = digits + 1; i < size; ++i)
        if (!IsLetterOrDigit(CodeOf(text[i])))
            return false;
    return true;
}

// The key a path in the cache names when it is the file of a picture the
// document lists: cached files are named by their key, and the list's paths
// were written or checked by this document. Empty for any other path.
QString ListedKeyOfPath(const TDocumentImageList& list, const QString& path)
{
    const QString key = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (!IsKeyText(key.constData(), key.size()))
        return {};
    const TImageCacheEntityPtr entity = list.GetItems(key);
    return entity && !entity->CachePath.isEmpty() && entity->CachePath == path ? key : QString();
}

} // namespace

// ---- Keys and the cache folder.

QString TVellDocument::ImageCacheFolder()
{
    const QString folder = GetTempFolder() + "/" + ImageFolder;
    QDir().mkpath(folder);
    return folder;
}

bool TVellDocument::IsValidImageKey(const QString& key)
{
    return IsKeyText(key.constData(), key.size());
}

QString TVellDocument::ImageCachePath(const QString& key)
{
    return IsValidImageKey(key) ? ImageCacheFolder() + "/" + key : QString();
}

QString TVellDocument::ImageKeyOfFile(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    return FileMD5(fileName) + (suffix.isEmpty() ? QString() : "." + suffix);
}

// ---- Open.

void TVellDocument::ReadImagesIndex()
{
    TVellImagesWrapper(FImageList.get(), FXmlDocument->document_element()).ReadParams();
    QStringList dropped;
    QStringList unread;
    for (const QString& key : FImageList->Keys()) {
        if (!IsValidImageKey(key)) {
            TLogger::GetInstance()->Warn("ReadImagesIndex: refused image key " + key);
            dropped << key;
            continue;
        }
        if (!FDocumentStrategy->IsExist(EntryOfKey(key))) {
            dropped << key;
            continue;
        }
        const QString path = ImageCachePath(key);
        DropStaleCacheFile(path);
        try {
            if (!QFile::exists(path))
                ExtractImageToCache(key, path);
        } catch (const EZipException& damaged) {
            // Pages still name the picture: its stored bytes go back into
            // every archive written from this document, as they are.
            TLogger::GetInstance()->Warn("ReadImagesIndex: " + key + ": " + damaged.Message());
            KeepUnreadImage(key);
            unread << key;
            continue;
        }
        FImageList->GetItems(key)->CachePath = path;
    }
    for (const QString& key : FImageList->Keys())
        if (!dropped.contains(key) && !unread.contains(key) && !QFile::exists(FImageList->GetItems(key)->CachePath))
            dropped << key;
    for (const QString& key : dropped)
        FImageList->Remove(key);
    if (!unread.isEmpty())
        FOpenNotices << UnreadImagesText(unread);
}

void TVellDocument::KeepUnreadImage(const QString& key)
{
    const TImageCacheEntityPtr entity = FImageList->GetItems(key);
    entity->CachePath.clear();
    entity->Unread = std::make_shared<const TZipRawEntry>(FDocumentStrategy->LoadRawResource(EntryOfKey(key)));
}

QString TVellDocument::UnreadImagesText(const QStringList& keys)
{
    return MessageFormat(TVellMessageID::msgUnreadPicturesKeptAsStored,
                         {QString::number(keys.size()), keys.join(QStringLiteral(", "))});
}

void TVellDocument::ExtractImageToCache(const QString& key, const QString& cachePath)
{
    const QByteArray bytes = FDocumentStrategy->LoadResource(EntryOfKey(key));
    QString error;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (QFile::exists(cachePath) || WriteWholeFile(cachePath, bytes, error)) {
            TouchCacheFile(cachePath);
            return;
        }
        TLogger::GetInstance()->Error("ReadImagesIndex " + error);
    }
    throw EKarvexError(MessageText(TVellMessageID::msgProjectOpenErrorByExtractImage) + error);
}

void TVellDocument::AttachImageToNode(const QString& key, TVellAbstractPage* node)
{
    if (!node || !FImageList->Contain(key) || node->ImageList().Contain(key))
        return;
    node->ImageList().Add(key, FImageList->GetItems(key));
}

void TVellDocument::RestorePageImagePaths(TVellAbstractPage* page)
{
    TVellAbstractPageDocument* content = page ? page->LoadedContent() : nullptr;
    if (!content || !content->ControlsData())
        return;
    ForEachXmlElement(content->ControlsData(), "URL", [this](pugi::xml_node element) {
        const char* text = element.text().get();
        // Only keys are resolved: a file path or a web address stays as it is.
        if (!IsKeyText(text, qsizetype(std::strlen(text))))
            return;
        const QString path = CachedPathOfKey(QString::fromLatin1(text));
        if (!path.isEmpty())
            element.text().set(path.toUtf8().constData());
    });
}

QString TVellDocument::CachedPathOfKey(const QString& key) const
{
    // The open extracted every listed picture and dropped those whose file
    // it could not make, and a save writes the file before listing it: a
    // listed path needs no look at the disk, which cost two file-system
    // calls per reference on every page read.
    const TImageCacheEntityPtr entity = FImageList->GetItems(key);
    if (entity && !entity->CachePath.isEmpty())
        return entity->CachePath;
    // An unread picture or a key the list does not know: only a file that
    // is there (another project may have left it in the cache) is named,
    // and never in place of a file the text itself names.
    if (QFileInfo(key).isFile())
        return {};
    const QString path = ImageCachePath(key);
    return QFile::exists(path) ? path : QString();
}

// ---- Save.

void TVellDocument::SavePageImages(TVellAbstractPage* page, bool IsAlwaySave)
{
    if (page->IsLoaded() || !IsAlwaySave) {
        RebuildPageImages(page);
        return;
    }
    for (const QString& key : page->ImageList().Keys())
        if (const TImageCacheEntityPtr entity = page->ImageList().GetItems(key))
            SaveImageEntityToZip(*entity);
}

void TVellDocument::RebuildPageImages(TVellAbstractPage* page)
{
    TVellAbstractPageDocument* content = page->AbstractPageDocument();
    if (!content || !content->ControlsData())
        return;
    const bool toArchive = FDocumentStatus == TDocumentStatus::dsSaving
        || (FDocumentStatus == TDocumentStatus::dsOpening && FOpenMode == TDocumentOpenMode::omReadWrite);
    QString cacheFolder; // looked up once a reference needs it
    TDocumentImageList& pageImages = page->ImageList();
    pageImages.Clear();
    ForEachXmlElement(content->ControlsData(), "URL", [&](pugi::xml_node element) {
        const QString text = QString::fromUtf8(element.text().get());
        const QString key = ListImageOfReference(text, cacheFolder);
        if (key.isEmpty())
            return;
        if (key != text)
            element.text().set(key.toUtf8().constData());
        const TImageCacheEntityPtr entity = FImageList->GetItems(key);
        if (toArchive)
            SaveImageEntityToZip(*entity);
        if (!pageImages.Contain(key))
            pageImages.Add(key, entity);
    });
}

QString TVellDocument::ListImageOfReference(const QString& text, QString& cacheFolder)
{
    // The path this document gave the reference: its key is known, and
    // hashing the file on every save would only find it again.
    if (const QString listed = ListedKeyOfPath(*FImageList, text); !listed.isEmpty())
        return listed;
    if (cacheFolder.isEmpty())
        cacheFolder = CanonicalCacheFolder();
    if (IsCachedImageFile(text, cacheFolder)) {
        const QString key = ImageKeyOfFile(text);
        if (!FImageList->Contain(key))
            FImageList->Add(key, CreateImageEntity(key, text));
        return key;
    }
    if (const QString key = StoredKeyOfCachePath(text); !key.isEmpty()) {
        if (!FImageList->Contain(key)) {
            auto entity = std::make_shared<TImageCacheEntity>();
            entity->Key = key;
            entity->CachePath = text;
            FImageList->Add(key, entity);
        }
        return key;
    }
    // A key whose cache file was missing at load still names an image the
    // archive must keep.
    return IsValidImageKey(text) && FImageList->Contain(text) ? text : QString();
}

// A page read from the stored archive names its pictures by their cache
// files; when such a file went away (the cache folder is a temporary one)
// the picture is still the stored archive's entry. Only the exact cache path
// of a key counts, and nothing is read from the disk.
QString TVellDocument::StoredKeyOfCachePath(const QString& text) const
{
    const QString key = text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
    if (!FStoredArchive || !IsValidImageKey(key) || text != ImageCachePath(key) || QFileInfo::exists(text))
        return {};
    return FStoredArchive->Holds(EntryOfKey(key)) ? key : QString();
}

TImageCacheEntityPtr TVellDocument::CreateImageEntity(const QString& key, const QString& fileName)
{
    const QString target = ImageCachePath(key);
    if (QFileInfo(fileName).canonicalFilePath() != QFileInfo(target).canonicalFilePath()) {
        QFile source(fileName);
        QString error;
        if (!source.open(QIODevice::ReadOnly) || !WriteWholeFile(target, source.readAll(), error))
            throw EKarvexError(QStringLiteral("Cannot copy the image %1 into the image cache: %2")
                                   .arg(fileName, error.isEmpty() ? source.errorString() : error));
    }
    auto entity = std::make_shared<TImageCacheEntity>();
    entity->Key = key;
    entity->CachePath = target;
    return entity;
}

void TVellDocument::SaveImageEntityToZip(const TImageCacheEntity& entity)
{
    const QString name = EntryOfKey(entity.Key);
    if (FDocumentStrategy->IsExist(name))
        return;
    if (entity.Unread) {
        FDocumentStrategy->AddRawResource(name, *entity.Unread);
        return;
    }
    QFile file(entity.CachePath);
    if (!entity.CachePath.isEmpty() && file.open(QIODevice::ReadOnly)) {
        FDocumentStrategy->AddResource(name, file);
        return;
    }
    // The cache folder is a temporary one: its file may have gone while the
    // project was open. The archive still holds the picture.
    TZipRawEntry stored;
    if (FStoredArchive && FStoredArchive->ReadRaw(name, stored)) {
        FDocumentStrategy->AddRawResource(name, stored);
        return;
    }
    TLogger::GetInstance()->Error("save image file not exist, path = " + entity.CachePath);
    TVellLogger::PostReport("file not exist, path = " + entity.CachePath, QStringLiteral("SaveImageEntityToZip"), QString());
}

void TVellDocument::KeepStoredArchive(const QByteArray& image)
{
    FStoredArchive = std::make_shared<TStoredArchive>(image);
}

void TVellDocument::CleanupUnusedImages()
{
    FImageList->ResetImageReferenceCount();
    // Every save counts every page: the keys are walked where they are, not
    // copied into a list a page.
    ForEachContentNode([this](TVellAbstractPage* page) {
        for (const QString& key : page->ImageList())
            if (const TImageCacheEntityPtr entity = FImageList->GetItems(key))
                ++entity->UseCount;
    });
    FImageList->ClearImagesByReferenceCount([this](const QString& key) {
        FDocumentStrategy->RemoveResource(EntryOfKey(key));
    });
}

// A thumbnail only pictures its page: one that cannot be read is left out
// of the archive, never carried on damaged, and made again from the page
// when the canvas or the project tree next draws it.
void TVellDocument::DropThumb(const QString& path)
{
    FDocumentDataStore->RemoveResource(path);
    FDocumentStrategy->RemoveResource(path);
}

void TVellDocument::SavePageThumb(TVellAbstractPage* page)
{
    const QString path = page->GetThumbPath();
    if (!page->IsLoadedThumb()) {
        if (!FDocumentDataStore->IsExist(path))
            return;
        try {
            FDocumentStrategy->AddResource(path, FDocumentDataStore->LoadResource(path));
        } catch (const EZipException& damaged) {
            TLogger::GetInstance()->Warn("Thumbnail dropped: " + path + ": " + damaged.Message());
            page->SetThumbUnreadable();
            DropThumb(path);
        }
        return;
    }
    const QImage thumb = page->Thumb();
    if (thumb.isNull() || thumb.width() <= 0 || thumb.height() <= 0) {
        if (page->IsThumbUnreadable())
            DropThumb(path);
        return;
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    thumb.save(&png, "PNG");
    FDocumentStrategy->AddResource(path, png.data());
}
