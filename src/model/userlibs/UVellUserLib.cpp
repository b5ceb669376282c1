/*
 * Keeps one library's folder and its in-memory component list in step. Load reads index.xml into
 * FAssets, leaving out deleted entries and those whose data file can't be read, and makes the
 * index again when it is unusable. Add and Rename write the new component's files before its index
 * entry, while Remove marks the entry before deleting files, so an interruption tends to leave
 * stray files rather than an entry without data. These three change the index on disk first, then
 * FAssets, and then report to the group through MarkModified.
 */
#include "model/userlibs/UVellUserLib.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/core/TextCoding.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UPinyinSpelling.h"
#include "base/utils/USysUtils.h"
#include "model/userlibs/UUserLibFormat.h"
#include "model/userlibs/UVellUserLibGroup.h"
#include "platform/rtl/TSafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A component's caption is the text of its "caption" child, encoded as the
// page writes it; an attribute of that name is what older files held.
void SetCaption(pugi::xml_node control, const QString& name)
{
    // Drops the older form, so that the previous name doesn't linger beside the new one.
    control.remove_attribute("caption");
    pugi::xml_node caption = control.child("caption") ? control.child("caption") : control.prepend_child("caption");
    caption.text().set(URLEncodeSafe(name).toUtf8().constData());
}

// A caption child that is present wins even when its text is empty; the attribute counts only when
// there is no child.
QString CaptionOf(const pugi::xml_node& control)
{
    if (const pugi::xml_node caption = control.child("caption"))
        return URLDecodeSafe(QString::fromUtf8(caption.text().get()));
    return TUserLibFormat::DecodedAttr(control, "caption");
}

// A library keeps pictures of a few megabytes; anything bigger is no
// component's picture.
constexpr qint64 MaxPictureBytes = 32 * 1024 * 1024;

// An empty result stands for a missing file, a folder, a file over the limit or one that can't be
// opened, and PictureFormat then refuses it. The size is tested before reading, so a huge file is
// never brought into memory; exactly 32 MB still passes.
QByteArray PictureBytes(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > MaxPictureBytes || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The picture format the bytes are in ("png", "jpg", ...), judged by their
// content and checked by decoding the size; empty for anything else.
QString PictureFormat(const QByteArray& bytes)
{
    static const QSet<QByteArray> known{"png", "jpeg", "jpg", "gif", "bmp", "webp", "svg", "ico"};
    if (bytes.isEmpty())
        return QString();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (!known.contains(format) || !reader.size().isValid())
        return QString();
    // StorePictures uses the result as the file extension, so both spellings end up as "jpg".
    return format == "jpeg" ? QStringLiteral("jpg") : QString::fromLatin1(format);
}


// Walks depth first and visits elements below the node named exactly "URL" that have text; the
// node itself is not tested. The walk continues from the visited element, so visit may change its
// text but must not remove it.
template <typename F>
void ForEachUrl(pugi::xml_node node, const F& visit)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (QLatin1String(child.name()) == QLatin1String("URL") && *child.text().get())
            visit(child);
        ForEachUrl(child, visit);
    }
}

// References in a sheet are written with backslashes: "images\a.png" in folder "L" gives
// "L/images/a.png". QDir::filePath returns an absolute path unchanged, so a reference read from a
// stored sheet has to pass IsSafeImageRef before the path is used.
QString RefPath(const QString& folder, const QString& ref)
{
    return QDir(folder).filePath(QString(ref).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

} // namespace

TVellUserLib::TVellUserLib(const QString& libID, TVellUserLibGroup& group) : FGroup(group)
{
    // The id is also the folder name, see GetPath, and is set first because ReadEntry is handed
    // nothing but Info. No component is read until Load.
    Info.ID = libID.isEmpty() ? NewGUIDText() : libID;
    FGroup.ReadEntry(Info);
}

QString TVellUserLib::GetPath() const
{
    return QDir(FGroup.GetPath()).filePath(Info.ID);
}

QString TVellUserLib::GetIndexPath() const
{
    return QDir(GetPath()).filePath(QStringLiteral("index.xml"));
}

QString TVellUserLib::GetThumbFile() const
{
    return QDir(GetPath()).filePath(QStringLiteral("thumb.png"));
}

// The id becomes part of a path, so its form is tested before the disk is looked at. Add, Remove
// and Rename ask this before they change anything.
bool TVellUserLib::CheckUserLib() const
{
    return TUserLibFormat::IsSafeId(Info.ID) && QFileInfo(GetPath()).isDir();
}

// Destroys the components, so pointers obtained earlier from Add, Search or FindComAsset are no
// longer valid. The notes stay until the next Load.
void TVellUserLib::Clear()
{
    FAssets.clear();
    FIsLoaded = false;
}

// True means that a reading took place, not that everything was readable; what was skipped is in
// FNotes.
bool TVellUserLib::Load()
{
    if (FIsLoaded)
        return false;
    FAssets.clear();
    FNotes.clear();
    ReadIndex();
    Sort(TUserLibSortType::stSortByLibTime);
    FIsLoaded = true;
    for (const QString& note : FNotes)
        TLogger::GetInstance()->Warn(QStringLiteral("User library %1 (%2): %3").arg(Info.Name, Info.ID, note));
    return true;
}

bool TVellUserLib::ReLoad()
{
    Clear();
    // Info is refreshed before Load, which uses its name in the log and, if the index must be
    // rebuilt, writes its name and description there.
    FGroup.ReadEntry(Info);
    return Load();
}

// An index lost or broken by hand is made again from the data files in the
// folder, so that the components stay reachable; their names come from
// their first component's caption.
void TVellUserLib::RebuildIndex()
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("lib");
    TUserLibFormat::SetAttr(root, "id", Info.ID);
    TUserLibFormat::SetEncodedAttr(root, "name", Info.Name);
    TUserLibFormat::SetEncodedAttr(root, "description", Info.Description);
    TUserLibFormat::SetAttr(root, "version", QStringLiteral("1"));
    // Subfolders are not searched. The filter also matches index.xml, which is passed over below;
    // a saved "index.xml.broken" doesn't match.
    const QFileInfoList files = QDir(GetPath()).entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        pugi::xml_document data;
        const QString id = file.completeBaseName();
        if (!TUserLibFormat::IsSafeId(id) || file.fileName() == QLatin1String("index.xml") ||
            !TUserLibFormat::LoadXml(file.filePath(), data))
            continue;
        // A data file holds its control either directly under the root or inside ComponentLib;
        // Rename looks in the same two places. A file with neither is still listed.
        pugi::xml_node control = data.document_element().child("control");
        if (!control)
            control = data.document_element().child("ComponentLib").child("control");
        pugi::xml_node node = root.append_child("component");
        TUserLibFormat::SetAttr(node, "id", id);
        TUserLibFormat::SetAttr(node, "name", URLEncodeSafe(CaptionOf(control)));
        TUserLibFormat::SetAttr(node, "isdeleted", QStringLiteral("False"));
        // The creation time was kept in the lost index, so the file's modification time stands in
        // for it.
        TUserLibFormat::SetAttr(node, "createtime", TUserLibFormat::TimeText(file.lastModified()));
    }
    TUserLibFormat::SaveXml(doc, GetIndexPath());
}

void TVellUserLib::ReadIndex()
{
    pugi::xml_document doc;
    if (!TUserLibFormat::LoadXml(GetIndexPath(), doc) || !doc.document_element()) {
        FNotes << QStringLiteral("the library index was missing or broken and was made again from its files");
        // RebuildIndex writes over the index, so the unreadable one is set aside first.
        // QFile::copy doesn't overwrite, so a copy from an earlier occasion is kept.
        if (QFileInfo::exists(GetIndexPath()))
            QFile::copy(GetIndexPath(), GetIndexPath() + QStringLiteral(".broken"));
        RebuildIndex();
        if (!TUserLibFormat::LoadXml(GetIndexPath(), doc))
            return;
    }
    for (pugi::xml_node node : doc.document_element().children("component")) {
        if (TUserLibFormat::ParseBool(node.attribute("isdeleted")))
            continue;
        auto asset = std::make_unique<TVellUserLibComAsset>(*this);
        const QString id = TUserLibFormat::Attr(node, "id");
        // Parsed just to prove that the file can be read; the document is then dropped.
        pugi::xml_document data;
        if (!asset->Load(id) || !TUserLibFormat::LoadXml(asset->DataFile(), data)) {
            // The id comes from the file and may be of any length, so the note takes at most 64
            // characters of it.
            FNotes << QStringLiteral("component %1 skipped: its data file is missing or broken").arg(id.left(64));
            continue;
        }
        // Name and time are taken from the index, and set after the asset's own Load so that the
        // index has the last word.
        asset->Info.Name = TUserLibFormat::DecodedAttr(node, "name");
        asset->Info.CreateTime = TUserLibFormat::ParseTime(TUserLibFormat::Attr(node, "createtime"));
        FAssets.push_back(std::move(asset));
    }
}

// Copies every picture the sheet names into "images" under a new name and
// points the sheet at it. A file is taken only when its bytes are a picture
// (its name and extension count for nothing): a sheet from a received
// project may name any file, and what is copied here travels with every
// export and upload of the library. Returns the first reference that was
// refused.
QString TVellUserLib::StorePictures(pugi::xml_node node, QStringList& stored)
{
    QString failed;
    QDir().mkpath(QDir(GetPath()).filePath(QStringLiteral("images")));
    ForEachUrl(node, [&](pugi::xml_node url) {
        // After the first refusal the remaining references are left alone. The sheet is then
        // partly rewritten, but only in memory, and the caller must not save it.
        if (!failed.isEmpty())
            return;
        const QString source = QString::fromUtf8(url.text().get());
        const QByteArray bytes = PictureBytes(source);
        const QString suffix = PictureFormat(bytes);
        // The extension follows the content: a JPEG named "C:/pics/a.png" becomes "images\<new
        // id>.jpg". A picture named twice gives two files, so components never share one and
        // Remove can delete a component's pictures freely.
        const QString ref = QStringLiteral("images\\") + NewGUIDText() + QLatin1Char('.') + suffix;
        if (suffix.isEmpty() || !Rtl::WriteFileSafely(RefPath(GetPath(), ref), bytes)) {
            failed = source;
            return;
        }
        // Listed only once written, so that the caller's undo knows exactly which pictures to take
        // back.
        stored << RefPath(GetPath(), ref);
        url.text().set(ref.toUtf8().constData());
    });
    // The page sends its pictures a second time inline, for a paste into
    // another project; the library's own copies make those redundant.
    pugi::xml_node sheet = node;
    // Add passes the whole document, in which the carried images lie one level down, under the
    // root element.
    for (pugi::xml_node child : node.children())
        if (node.type() == pugi::node_document && child.type() == pugi::node_element)
            sheet = child;
    for (pugi::xml_node carried = sheet.child("carriedImage"); failed.isEmpty() && carried;) {
        // The next one is fetched first, because remove_child destroys the node the loop stands
        // on.
        const pugi::xml_node next = carried.next_sibling("carriedImage");
        sheet.remove_child(carried);
        carried = next;
    }
    return failed;
}

// Works on the index as it is on disk rather than writing it out from FAssets, which lacks the
// deleted and the skipped entries; those would otherwise be lost.
bool TVellUserLib::AppendIndexEntry(const QString& id, const QString& name, const QDateTime& time)
{
    pugi::xml_document doc;
    if (!TUserLibFormat::LoadXml(GetIndexPath(), doc) || !doc.document_element())
        return false;
    pugi::xml_node node = doc.document_element().append_child("component");
    TUserLibFormat::SetAttr(node, "id", id);
    TUserLibFormat::SetEncodedAttr(node, "name", name);
    TUserLibFormat::SetAttr(node, "isdeleted", QStringLiteral("False"));
    TUserLibFormat::SetAttr(node, "createtime", TUserLibFormat::TimeText(time));
    return TUserLibFormat::SaveXml(doc, GetIndexPath());
}

// The entry stays in the index with its flag set, and ReadIndex passes over it. An id that isn't
// found gives false, which stops Remove before it touches a file.
bool TVellUserLib::MarkIndexDeleted(const QString& id)
{
    pugi::xml_document doc;
    if (!TUserLibFormat::LoadXml(GetIndexPath(), doc))
        return false;
    for (pugi::xml_node node : doc.document_element().children("component"))
        if (TUserLibFormat::Attr(node, "id") == id) {
            TUserLibFormat::SetAttr(node, "isdeleted", QStringLiteral("True"));
            return TUserLibFormat::SaveXml(doc, GetIndexPath());
        }
    return false;
}

// Returns null when the library folder is not usable and throws for a bad sheet, picture or write.
// The returned component belongs to the library.
TVellUserLibComAsset* TVellUserLib::Add(const TUserLibComEntry& entry)
{
    if (!CheckUserLib())
        return nullptr;
    const auto failure = [] { return EKarvexError(MessageText(TVellMessageID::msgAssetAddFavError)); };
    pugi::xml_document doc;
    if (entry.Source.trimmed().isEmpty() || !TUserLibFormat::LoadXmlText(entry.Source.toUtf8(), doc) ||
        !doc.document_element())
        throw failure();
    auto asset = std::make_unique<TVellUserLibComAsset>(*this);
    asset->Info.ID = NewGUIDText();
    // Whatever was written before a failure goes again, so that the library
    // is as it was.
    QStringList written;
    const auto undo = [&] {
        for (const QString& file : written)
            QFile::remove(file);
    };
    // Must run before the sheet is saved, since it replaces the source paths in the document with
    // the library's own references.
    const QString missing = StorePictures(doc, written);
    if (!missing.isEmpty()) {
        undo();
        throw EFileNotFoundError(missing);
    }
    QDir().mkpath(QDir(GetPath()).filePath(QStringLiteral("thumbs")));
    const QDateTime now = QDateTime::currentDateTime();
    // Both are listed before they are written, so that undo also covers a failure between the two;
    // removing a file that isn't there does no harm.
    written << asset->ThumbFile() << asset->DataFile();
    // The index entry comes last, so it can't name files that were not written.
    if (!Rtl::WriteFileSafely(asset->ThumbFile(), TUserLibFormat::PngBytes(entry.Thumb)) ||
        !TUserLibFormat::SaveXml(doc, asset->DataFile()) || !AppendIndexEntry(asset->Info.ID, entry.Name, now)) {
        undo();
        throw failure();
    }
    if (!asset->Load(asset->Info.ID))
        throw failure();
    asset->Info.Name = entry.Name;
    asset->Info.CreateTime = now;
    // Taken before the move. Sorting moves the owning pointers, not the components, so this one
    // stays valid.
    TVellUserLibComAsset* added = asset.get();
    FAssets.push_back(std::move(asset));
    Sort(TUserLibSortType::stSortByLibTime);
    FGroup.MarkModified(Info.ID);
    return added;
}

// The component is looked up by address, so null or one of another library gives false without
// being dereferenced. On success it is destroyed, and the caller's pointer with it.
bool TVellUserLib::Remove(TVellUserLibComAsset* asset)
{
    const auto it = std::find_if(FAssets.begin(), FAssets.end(), [asset](const auto& a) { return a.get() == asset; });
    if (it == FAssets.end() || !CheckUserLib() || !MarkIndexDeleted(asset->Info.ID))
        return false;
    // The sheet is the only record of which pictures belong to the component, so it is read before
    // its file goes.
    pugi::xml_document doc;
    if (TUserLibFormat::LoadXml(asset->DataFile(), doc))
        ForEachUrl(doc, [this](pugi::xml_node url) {
            // Only references of the safe form are followed, so a sheet naming a path elsewhere
            // can't cause a file outside the library to be deleted.
            const QString ref = QString::fromUtf8(url.text().get());
            if (TUserLibFormat::IsSafeImageRef(ref))
                QFile::remove(RefPath(GetPath(), ref));
        });
    QFile::remove(asset->ThumbFile());
    QFile::remove(asset->DataFile());
    FAssets.erase(it);
    return FGroup.MarkModified(Info.ID);
}

// On success the old component is destroyed and replaced in the list by a new object, so the
// caller must drop its pointer. On false the list in memory is unchanged.
bool TVellUserLib::Rename(TVellUserLibComAsset* asset, const QString& name)
{
    const auto it = std::find_if(FAssets.begin(), FAssets.end(), [asset](const auto& a) { return a.get() == asset; });
    pugi::xml_document doc;
    if (it == FAssets.end() || !CheckUserLib() || !TUserLibFormat::LoadXml(asset->DataFile(), doc))
        return false;
    // Pictures get new names too, so that the cloud sees a clean addition;
    // the old files stay until the new component is in the index.
    QStringList oldPictures;
    bool copied = true;
    ForEachUrl(doc, [&](pugi::xml_node url) {
        // A reference that is unsafe or can't be opened stays in the sheet as it is and doesn't
        // stop the rename; a copy that can't be written does.
        const QString ref = QString::fromUtf8(url.text().get());
        QFile source(RefPath(GetPath(), ref));
        if (!TUserLibFormat::IsSafeImageRef(ref) || !source.open(QIODevice::ReadOnly))
            return;
        const QString fresh = QStringLiteral("images\\") + NewGUIDText() + QLatin1Char('.') + QFileInfo(ref).suffix();
        copied = copied && Rtl::WriteFileSafely(RefPath(GetPath(), fresh), source.readAll());
        // Only noted here; the old files are deleted after the new component has been entered in
        // the index.
        oldPictures << ref;
        url.text().set(fresh.toUtf8().constData());
    });
    pugi::xml_node root = doc.document_element();
    pugi::xml_node control = root.child("control") ? root.child("control") : root.child("ComponentLib").child("control");
    if (control)
        SetCaption(control, name);
    auto renamed = std::make_unique<TVellUserLibComAsset>(*this);
    renamed->Info.ID = NewGUIDText();
    const QDateTime now = QDateTime::currentDateTime();
    pugi::xml_document check;
    // A component without a thumbnail can still be renamed, but one that exists must be copied.
    const bool written = copied && TUserLibFormat::SaveXml(doc, renamed->DataFile()) &&
                         TUserLibFormat::LoadXml(renamed->DataFile(), check) &&
                         (!QFileInfo::exists(asset->ThumbFile()) || QFile::copy(asset->ThumbFile(), renamed->ThumbFile()));
    if (!written || !AppendIndexEntry(renamed->Info.ID, name, now)) {
        QFile::remove(renamed->DataFile());
        QFile::remove(renamed->ThumbFile());
        return false;
    }
    // The new entry is already in place, so an interruption here would show the component twice
    // rather than lose it.
    MarkIndexDeleted(asset->Info.ID);
    for (const QString& ref : oldPictures)
        QFile::remove(RefPath(GetPath(), ref));
    QFile::remove(asset->ThumbFile());
    QFile::remove(asset->DataFile());
    renamed->Load(renamed->Info.ID);
    renamed->Info.Name = name;
    renamed->Info.CreateTime = now;
    *it = std::move(renamed);
    Sort(TUserLibSortType::stSortByLibTime);
    return FGroup.MarkModified(Info.ID);
}

// Orders the list in memory only; the index keeps its own order. Names run from A to Z ignoring
// case, times from newest to oldest, and equal ones keep their previous order.
void TVellUserLib::Sort(TUserLibSortType sortType)
{
    if (sortType == TUserLibSortType::stSortByLibName)
        std::stable_sort(FAssets.begin(), FAssets.end(), [](const auto& a, const auto& b) {
            return a->Info.Name.compare(b->Info.Name, Qt::CaseInsensitive) < 0;
        });
    else
        std::stable_sort(FAssets.begin(), FAssets.end(),
                         [](const auto& a, const auto& b) { return a->Info.CreateTime > b->Info.CreateTime; });
}

// Changes the index file alone; Info keeps its old values and the group is not told, so both are
// left to the caller.
bool TVellUserLib::EditInfo(const QString& name, const QString& description)
{
    pugi::xml_document doc;
    if (!TUserLibFormat::LoadXml(GetIndexPath(), doc) || !doc.document_element())
        return false;
    TUserLibFormat::SetEncodedAttr(doc.document_element(), "name", name);
    TUserLibFormat::SetEncodedAttr(doc.document_element(), "description", description);
    return TUserLibFormat::SaveXml(doc, GetIndexPath());
}

TVellUserLibComAsset* TVellUserLib::FindComAsset(const QString& id) const
{
    for (const auto& asset : FAssets)
        if (asset->Info.ID == id)
            return asset.get();
    return nullptr;
}

// Results keep the order of the list. An empty text matches every component, as each name contains
// it.
std::vector<TVellUserLibComAsset*> TVellUserLib::Search(const QString& text, bool withSpelling) const
{
    std::vector<TVellUserLibComAsset*> found;
    for (const auto& asset : FAssets) {
        const QString& name = asset->Info.Name;
        // A name without Chinese characters is its own initials and spelling.
        const bool spelled = withSpelling && std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() >= 0x80; });
        if (name.contains(text, Qt::CaseInsensitive) ||
            (spelled && (TextToPinyinInitials(name).contains(text, Qt::CaseInsensitive) ||
                         PinyinSpellingContains(name, text))))
            found.push_back(asset.get());
    }
    return found;
}

// The limit on files is tested before anything is handed over: 100 files are accepted, 101 are
// refused. An exception from add ends the import and passes to the caller.
TVellUserLib::TPictureImport TVellUserLib::ImportPictures(const QStringList& files,
                                                          const std::function<void(const QString&)>& add,
                                                          const std::function<void(int, int)>& progress)
{
    TPictureImport result;
    if (files.size() > MaxPicturesPerImport) {
        result.TooMany = true;
        return result;
    }
    for (int i = 0; i < files.size(); ++i) {
        // Called before the file is tried, with positions starting at 1, so it also reports the
        // file at which a full library stops the loop.
        if (progress)
            progress(i + 1, int(files.size()));
        // Counted afresh for each file, since add makes the library grow. With 498 components and
        // five files that all store well, two are handed over and the third stops the loop, giving
        // Handed 2 and LimitReached.
        if (GetAvailableComCount() >= MaxComponents) {
            result.LimitReached = true;
            break;
        }
        // Counts files passed to add, whether or not add managed to store them.
        ++result.Handed;
        add(files[i]);
    }
    return result;
}
