/*
 * Keeps the user libraries of one group: a folder with an index.xml of "lib" entries, one
 * subfolder per library, and the matching objects in FLibs. Load fills FLibs from the index. The
 * methods that change an entry do so through EditEntry or by loading and saving the index
 * themselves. FLibs and each library's Info are a copy of that index in memory, so most changes
 * are saved to disk first and copied into Info only once the save succeeded. New, imported and
 * downloaded libraries are built in a folder beside the final one and renamed into place, with the
 * steps undone on failure. The cloud methods only record state in the entries; they transfer
 * nothing themselves.
 */
#include "model/userlibs/UVellUserLibGroup.h"

#include "base/core/Logger.h"
#include "base/core/TextCoding.h"
#include "base/texts/UMessageID.h"
#include "model/userlibs/UUserAssetsCompatible.h"
#include "model/userlibs/UUserLibFormat.h"
#include "model/userlibs/UUserLibPackage.h"
#include "platform/rtl/TSafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace {

// On the group index's root: the libraries stand in the order the user gave
// them, not by name.
const char* const UserOrderAttr = "userorder";

// Writes each attribute that ReadEntry looks for, so a new entry depends on no reading defaults.
// Name, description and owner name go through SetEncodedAttr because ReadEntry decodes these
// three; the others are stored plain. The two sides must be changed together.
void WriteNewEntry(pugi::xml_node node, const QString& guid, const QString& name, const QString& description,
                   const TUserLibOwner& owner)
{
    TUserLibFormat::SetAttr(node, "id", guid);
    TUserLibFormat::SetEncodedAttr(node, "name", name);
    TUserLibFormat::SetEncodedAttr(node, "description", description);
    TUserLibFormat::SetAttr(node, "libid", QString());
    TUserLibFormat::SetAttr(node, "version", QStringLiteral("1"));
    TUserLibFormat::SetAttr(node, "ownerid", owner.ID);
    TUserLibFormat::SetAttr(node, "owneremail", owner.Email);
    TUserLibFormat::SetEncodedAttr(node, "ownername", owner.Name);
    TUserLibFormat::SetAttr(node, "share", QStringLiteral("False"));
    TUserLibFormat::SetAttr(node, "sharecount", QStringLiteral("0"));
    // A new library counts as modified until RecordCloudState notes a cloud version for it.
    TUserLibFormat::SetAttr(node, "ismotified", QStringLiteral("True"));
    TUserLibFormat::SetAttr(node, "show", QStringLiteral("True"));
    for (const char* flag : {"isdeleted", "isneeddownload", "isclouddeleted", "ispubliclib", "isaddpubliclib"})
        TUserLibFormat::SetAttr(node, flag, QStringLiteral("False"));
    TUserLibFormat::SetAttr(node, "previewurl", QString());
    TUserLibFormat::SetAttr(node, "isthumbmotified", QStringLiteral("False"));
}

} // namespace

QString TVellUserLibGroup::IndexPath() const
{
    // An empty path means that no group folder is set. EnsureIndex tests FPath itself before it
    // uses the result.
    return FPath.isEmpty() ? QString() : QDir(FPath).filePath(QStringLiteral("index.xml"));
}

// Our own picture of a library: a tray holding three cards.
QImage TVellUserLibGroup::DefaultThumb()
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is painted on it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 3));
    painter.setBrush(QColor(0xF3, 0xF3, 0xF1));
    painter.drawRoundedRect(QRectF(10, 22, 80, 64), 8, 8);
    painter.setBrush(QColor(0xFA, 0xCF, 0x4E));
    // The cards start at x = 20, 42 and 64 and are 16 wide, so the last ends at 80. That leaves 10
    // on both sides of the tray, which spans 10 to 90.
    for (int i = 0; i < 3; ++i)
        painter.drawRect(QRectF(20 + i * 22, 38, 16, 32));
    return image;
}

// Makes the group folder and an empty "libs" index when they are missing. An index that exists is
// left alone, even an unreadable one, which is for Load to handle. False means there is no place
// to keep libraries.
bool TVellUserLibGroup::EnsureIndex()
{
    if (FPath.isEmpty() || !QDir().mkpath(FPath))
        return false;
    if (QFileInfo::exists(IndexPath()))
        return true;
    pugi::xml_document doc;
    doc.append_child("libs");
    return TUserLibFormat::SaveXml(doc, IndexPath());
}

// Destroys the library objects, so every pointer handed out earlier by FindLib or ShowUserLibList
// becomes invalid. The folder path and the owner stay set.
void TVellUserLibGroup::Clear()
{
    FLibs.clear();
    FUserOrder = false;
}

// Rebuilds FLibs from the index and invalidates earlier library pointers. The result is true even
// when there is no usable folder or the index had to be replaced; the group is then simply empty.
bool TVellUserLibGroup::Load()
{
    Clear();
    if (!EnsureIndex())
        return true;
    pugi::xml_document doc;
    // A file that parses but has another root than "libs" is treated like an unreadable one, since
    // entries appended under a foreign root would not belong to a group index.
    if (!TUserLibFormat::LoadXml(IndexPath(), doc) || QLatin1String(doc.document_element().name()) != QLatin1String("libs")) {
        // Kept beside, so that nothing the user had is lost; the library
        // folders stay on disk.
        const QString backup = QDir(FPath).filePath(
            QStringLiteral("Index_%1.xml").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"))));
        QFile::copy(IndexPath(), backup);
        QFile::remove(IndexPath());
        // A fresh index is needed at once: AdoptFolder and EditEntry load the file and fail
        // without it.
        EnsureIndex();
        TLogger::GetInstance()->Warn(QStringLiteral("User library index unreadable; kept as %1").arg(backup));
        return true;
    }
    FUserOrder = TUserLibFormat::ParseBool(doc.document_element().attribute(UserOrderAttr));
    for (pugi::xml_node node : doc.document_element().children("lib")) {
        // The id also names the library's folder, so it is checked before an object is made from
        // it. When an id is already in the list, the earlier entry wins and the later one is
        // skipped.
        const QString id = TUserLibFormat::Attr(node, "id");
        if (!TUserLibFormat::IsSafeId(id) || FindLib(id))
            continue;
        auto lib = std::make_unique<TVellUserLib>(id, *this);
        // Skipped entries are not removed from the index. The file can therefore hold more entries
        // than FLibs, and a position in one is not a position in the other; MoveLib has to allow
        // for this.
        if (lib->Info.IsDeleted || !lib->CheckUserLib())
            continue;
        // A hidden library is listed with its Info but its content is not loaded; ShowLib does
        // that when it is first shown.
        if (lib->Info.IsShow)
            lib->Load();
        FLibs.push_back(std::move(lib));
    }
    PlaceInOrder();
    return true;
}

// Once the user moved a library with the manager's arrows, the index's
// order is the one chosen and stays: a new library goes at its end and a
// renamed one keeps its place. Until then the libraries go by name.
void TVellUserLibGroup::PlaceInOrder()
{
    if (!FUserOrder)
        SortByName();
}

// The panel and the manager list libraries by name, compared code unit by
// code unit as stored: "B" before "a" before "b", the same on every machine
// whatever its language. Equal names keep the index's order.
void TVellUserLibGroup::SortByName()
{
    std::stable_sort(FLibs.begin(), FLibs.end(),
                     [](const auto& a, const auto& b) { return QString::compare(a->Info.Name, b->Info.Name, Qt::CaseSensitive) < 0; });
}

// Looks up the entry by info.ID, which the caller must have set, and fills in the other fields.
// When the index cannot be read or has no such entry, info keeps the values it came with. Each
// call parses the index again, so it sees what was last saved.
void TVellUserLibGroup::ReadEntry(TVellUserLibInfo& info) const
{
    pugi::xml_document doc;
    if (!TUserLibFormat::LoadXml(IndexPath(), doc))
        return;
    for (pugi::xml_node node : doc.document_element().children("lib")) {
        if (TUserLibFormat::Attr(node, "id") != info.ID)
            continue;
        using F = TUserLibFormat;
        info.Name = F::DecodedAttr(node, "name");
        info.Description = F::DecodedAttr(node, "description");
        info.OwnerName = F::DecodedAttr(node, "ownername");
        info.LibID = F::Attr(node, "libid");
        info.Version = F::Attr(node, "version");
        info.OwnerID = F::Attr(node, "ownerid");
        info.OwnerEmail = F::Attr(node, "owneremail");
        info.PreviewURL = F::Attr(node, "previewurl");
        info.ShareCount = node.attribute("sharecount").as_int(0);
        info.IsShared = F::ParseBool(node.attribute("share"));
        info.IsMotified = F::ParseBool(node.attribute("ismotified"));
        info.IsShow = F::ParseBool(node.attribute("show"));
        info.IsDeleted = F::ParseBool(node.attribute("isdeleted"));
        info.IsNeedDownlaod = F::ParseBool(node.attribute("isneeddownload"));
        info.IsCloudDeleted = F::ParseBool(node.attribute("isclouddeleted"));
        info.IsPublicLib = F::ParseBool(node.attribute("ispubliclib"));
        info.IsAddPublicLib = F::ParseBool(node.attribute("isaddpubliclib"));
        info.IsThumbMotified = F::ParseBool(node.attribute("isthumbmotified"));
        return;
    }
}

// The library's files are written into a hidden folder first; the caller
// renames it into place.
QString TVellUserLibGroup::BuildLibFolder(const QString& guid, const QString& name, const QString& description,
                                          const QImage& thumb)
{
    // The folder lies directly in the group folder, so the later rename to its final name is a
    // move within one directory and copies no files.
    const QString folder = QDir(FPath).filePath(QStringLiteral(".new-") + guid);
    pugi::xml_document index;
    pugi::xml_node root = index.append_child("lib");
    TUserLibFormat::SetAttr(root, "id", guid);
    TUserLibFormat::SetEncodedAttr(root, "name", name);
    TUserLibFormat::SetEncodedAttr(root, "description", description);
    TUserLibFormat::SetAttr(root, "version", QStringLiteral("1"));
    // The chain stops at the first step that fails, and whatever was made up to then is removed
    // below. An empty result tells the caller that nothing is left on disk.
    const bool built = QDir().mkpath(QDir(folder).filePath(QStringLiteral("thumbs"))) &&
                       QDir().mkpath(QDir(folder).filePath(QStringLiteral("images"))) &&
                       Rtl::WriteFileSafely(QDir(folder).filePath(QStringLiteral("thumb.png")), TUserLibFormat::PngBytes(thumb)) &&
                       TUserLibFormat::SaveXml(index, QDir(folder).filePath(QStringLiteral("index.xml")));
    if (!built) {
        QDir(folder).removeRecursively();
        return QString();
    }
    return folder;
}

// Takes over builtFolder in every case: it ends up as the library's folder or is deleted. On
// success the new library is in the index and in FLibs, and the returned pointer belongs to the
// group.
TVellUserLib* TVellUserLibGroup::AdoptFolder(const QString& builtFolder, const QString& guid, const QString& name,
                                             const QString& description)
{
    const QString target = QDir(FPath).filePath(guid);
    pugi::xml_document doc;
    // The rename stands last in the condition, so the folder is moved only once the index is known
    // to be readable and able to take an entry.
    if (!TUserLibFormat::LoadXml(IndexPath(), doc) || !doc.document_element() ||
        !QDir().rename(builtFolder, target)) {
        QDir(builtFolder).removeRecursively();
        return nullptr;
    }
    WriteNewEntry(doc.document_element().append_child("lib"), guid, name, description, FOwner);
    if (!TUserLibFormat::SaveXml(doc, IndexPath())) {
        QDir(target).removeRecursively(); // ours alone: made a moment ago
        return nullptr;
    }
    // The object is made only after the entry is saved, so a failed save leaves nothing in FLibs
    // that the index does not know.
    auto lib = std::make_unique<TVellUserLib>(guid, *this);
    lib->Load();
    // The plain pointer is taken before ownership moves into FLibs. It stays valid through
    // PlaceInOrder, because sorting moves the unique_ptrs and not the libraries they own.
    TVellUserLib* adopted = lib.get();
    FLibs.push_back(std::move(lib));
    PlaceInOrder();
    return adopted;
}

// Gives a finished folder a new id and makes it a library of this group. Like AdoptFolder it
// consumes builtFolder, deleting it on failure.
TVellUserLib* TVellUserLibGroup::AdoptLibFolder(const QString& builtFolder, const QString& name,
                                               const QString& description)
{
    if (!EnsureIndex()) {
        QDir(builtFolder).removeRecursively();
        return nullptr;
    }
    const QString guid = NewGUIDText();
    pugi::xml_document index;
    const QString indexPath = QDir(builtFolder).filePath(QStringLiteral("index.xml"));
    if (TUserLibFormat::LoadXml(indexPath, index)) {
        // The folder's own index must carry the same id as the group entry, so the id it was built
        // or packed with is overwritten.
        TUserLibFormat::SetAttr(index.document_element(), "id", guid);
        TUserLibFormat::SaveXml(index, indexPath);
    }
    return AdoptFolder(builtFolder, guid, name, description);
}

// Moves the libraries of another group folder into this one and returns the names of those that
// were moved. Libraries that TakeLib refuses stay where they are.
QStringList TVellUserLibGroup::TakeLibsOf(const QString& otherGroupFolder)
{
    TVellUserLibGroup other;
    other.SetPath(otherGroupFolder);
    QStringList taken;
    // The order of the tests matters. Load creates a missing index, so the existence of the other
    // index is tested first; otherwise just asking would leave files in a folder that holds no
    // group. Taking from the group's own folder is ruled out as well.
    if (FPath.isEmpty() || QDir(otherGroupFolder) == QDir(FPath) || !QFileInfo::exists(other.IndexPath()) ||
        !other.Load() || !EnsureIndex())
        return taken;
    // TakeLib removes the entry from the other group's file but does not touch other.FLibs, so the
    // loop and the name read after the move stay valid.
    for (const auto& lib : other.FLibs)
        if (TakeLib(other, *lib))
            taken << lib->Info.Name;
    return taken;
}

// The folder keeps its name (a GUID, unique across groups); the entry is
// written anew for this account. Each step that fails undoes the one
// before, so the library is always in exactly one of the two groups.
TVellUserLib* TVellUserLibGroup::TakeLib(TVellUserLibGroup& other, const TVellUserLib& lib)
{
    const TVellUserLibInfo& info = lib.Info;
    const QString target = QDir(FPath).filePath(info.ID);
    pugi::xml_document doc;
    // Libraries still to be downloaded are not taken, and neither is one whose id or folder
    // already exists here. The rename comes last, so a refusal by any earlier test changes nothing
    // on disk.
    if (info.IsNeedDownlaod || FindLib(info.ID) || QFileInfo::exists(target) || !TUserLibFormat::LoadXml(IndexPath(), doc) ||
        !doc.document_element() || !QDir().rename(lib.GetPath(), target))
        return nullptr;
    pugi::xml_node node = doc.document_element().append_child("lib");
    // The new entry has an empty libid and version 1, so the library arrives as a local one
    // without its former cloud link. Only the show state is carried over, by the line that
    // follows.
    WriteNewEntry(node, info.ID, info.Name, info.Description, FOwner);
    TUserLibFormat::SetAttr(node, "show", TUserLibFormat::BoolText(info.IsShow));
    if (!TUserLibFormat::SaveXml(doc, IndexPath())) {
        QDir().rename(target, lib.GetPath());
        return nullptr;
    }
    // The old entry goes only after this group's index is saved; before that point the move can
    // still be undone by renaming the folder back.
    other.DropEntry(info.ID);
    auto taken = std::make_unique<TVellUserLib>(info.ID, *this);
    if (taken->Info.IsShow)
        taken->Load();
    TVellUserLib* result = taken.get();
    FLibs.push_back(std::move(taken));
    PlaceInOrder();
    return result;
}

// Takes the entry out of the index altogether, unlike RemoveLib, which keeps it marked as deleted.
// FLibs is not changed.
bool TVellUserLibGroup::DropEntry(const QString& libGuid)
{
    pugi::xml_document doc;
    if (!TUserLibFormat::LoadXml(IndexPath(), doc))
        return false;
    for (pugi::xml_node node : doc.document_element().children("lib"))
        if (TUserLibFormat::Attr(node, "id") == libGuid) {
            // The method returns right after the removal because the loop must not step on from a
            // node that no longer exists.
            doc.document_element().remove_child(node);
            return TUserLibFormat::SaveXml(doc, IndexPath());
        }
    return false;
}

TVellUserLib* TVellUserLibGroup::CreateLib(const QString& name, const QString& description, const QString& thumbPath)
{
    if (!EnsureIndex())
        return nullptr;
    QImage thumb = thumbPath.isEmpty() ? DefaultThumb() : QImage(thumbPath);
    // A picture file that cannot be read does not stop the creation; the default picture takes its
    // place.
    if (thumb.isNull())
        thumb = DefaultThumb();
    const QString guid = NewGUIDText();
    const QString folder = BuildLibFolder(guid, name, description, thumb);
    return folder.isEmpty() ? nullptr : AdoptFolder(folder, guid, name, description);
}

// Returns null for an unknown id. The pointer is owned by the group and ends with RemoveLib, Clear
// or Load. Deleted entries are not found, as they are not kept in FLibs.
TVellUserLib* TVellUserLibGroup::FindLib(const QString& libGuid) const
{
    for (const auto& lib : FLibs)
        if (lib->Info.ID == libGuid)
            return lib.get();
    return nullptr;
}

std::vector<TVellUserLib*> TVellUserLibGroup::ShowUserLibList() const
{
    std::vector<TVellUserLib*> shown;
    // A library still to be downloaded has no components yet, so it is left out even when its show
    // flag is set.
    for (const auto& lib : FLibs)
        if (lib->Info.IsShow && !lib->Info.IsNeedDownlaod)
            shown.push_back(lib.get());
    return shown;
}

QStringList TVellUserLibGroup::Notices() const
{
    QStringList notices;
    for (const auto& lib : FLibs)
        if (!lib->Notes().isEmpty())
            notices << lib->Info.Name;
    return notices;
}

// The common way to change one entry: loads the whole index, lets edit alter the matching node and
// saves it. False means that the index was unreadable, the entry was missing or the save failed.
// Info is not touched here; callers update it after a true result or call ReLoad.
bool TVellUserLibGroup::EditEntry(const QString& libGuid, const std::function<void(pugi::xml_node)>& edit)
{
    pugi::xml_document doc;
    if (!TUserLibFormat::LoadXml(IndexPath(), doc))
        return false;
    for (pugi::xml_node node : doc.document_element().children("lib"))
        if (TUserLibFormat::Attr(node, "id") == libGuid) {
            edit(node);
            return TUserLibFormat::SaveXml(doc, IndexPath());
        }
    return false;
}

// Destroys the library, so the caller's pointer must not be used after a true result. A pointer
// that is not in FLibs, null included, gives false and changes nothing.
bool TVellUserLibGroup::RemoveLib(TVellUserLib* lib)
{
    const auto it = std::find_if(FLibs.begin(), FLibs.end(), [lib](const auto& l) { return l.get() == lib; });
    if (it == FLibs.end())
        return false;
    // The entry is marked before the folder is deleted. If the save fails, the library keeps its
    // files and its place in the list. The entry remains in the index, and Load passes over it.
    if (!EditEntry(lib->Info.ID, [](pugi::xml_node node) {
            TUserLibFormat::SetAttr(node, "show", QStringLiteral("False"));
            TUserLibFormat::SetAttr(node, "isdeleted", QStringLiteral("True"));
        }))
        return false;
    // The delete is recursive, so it is done only for an id that passes the check.
    if (TUserLibFormat::IsSafeId(lib->Info.ID))
        QDir(lib->GetPath()).removeRecursively();
    FLibs.erase(it);
    return true;
}

bool TVellUserLibGroup::ShowLib(const QString& libGuid, bool isShow)
{
    TVellUserLib* lib = FindLib(libGuid);
    if (!lib || !EditEntry(libGuid, [isShow](pugi::xml_node node) {
            TUserLibFormat::SetAttr(node, "show", TUserLibFormat::BoolText(isShow));
        }))
        return false;
    lib->Info.IsShow = isShow;
    // This loads a library that Load listed as hidden. Hiding one again does not unload it, so
    // showing it a second time reads nothing.
    if (isShow && !lib->IsLoad())
        lib->Load();
    return true;
}

bool TVellUserLibGroup::EditLibInfo(const QString& libGuid, const QString& name, const QString& description,
                                    bool isThumbMotified)
{
    TVellUserLib* lib = FindLib(libGuid);
    if (!lib)
        return false;
    // Name and description are kept in two places: EditInfo is called on the library, and the
    // group entry is changed after it.
    lib->EditInfo(name, description);
    if (!EditEntry(libGuid, [&](pugi::xml_node node) {
            TUserLibFormat::SetEncodedAttr(node, "name", name);
            TUserLibFormat::SetEncodedAttr(node, "description", description);
            TUserLibFormat::SetAttr(node, "ismotified", QStringLiteral("True"));
            if (isThumbMotified)
                TUserLibFormat::SetAttr(node, "isthumbmotified", QStringLiteral("True"));
        }))
        return false;
    lib->Info.Name = name;
    lib->Info.Description = description;
    lib->Info.IsMotified = true;
    // This must follow the change of Info.Name, which the sorting compares. When the user has
    // chosen an order, the renamed library stays where it is.
    PlaceInOrder();
    // The flag is only ever raised here. An edit of the name alone does not cancel an earlier
    // picture change that is still noted; RecordCloudState clears it.
    lib->Info.IsThumbMotified = lib->Info.IsThumbMotified || isThumbMotified;
    return true;
}

bool TVellUserLibGroup::MarkModified(const QString& libGuid)
{
    TVellUserLib* lib = FindLib(libGuid);
    if (!lib || !EditEntry(libGuid, [](pugi::xml_node node) {
            TUserLibFormat::SetAttr(node, "ismotified", QStringLiteral("True"));
        }))
        return false;
    lib->Info.IsMotified = true;
    return true;
}

// Notes that the local library and the given cloud version agree: both modified flags are cleared
// and the library counts as shared. MarkModified is the opposite step after a local change.
bool TVellUserLibGroup::RecordCloudState(const QString& libGuid, const QString& libId, qint64 version)
{
    TVellUserLib* lib = FindLib(libGuid);
    if (!lib || !EditEntry(libGuid, [&](pugi::xml_node node) {
            TUserLibFormat::SetAttr(node, "libid", libId);
            TUserLibFormat::SetAttr(node, "version", QString::number(version));
            TUserLibFormat::SetAttr(node, "share", QStringLiteral("True"));
            TUserLibFormat::SetAttr(node, "ismotified", QStringLiteral("False"));
            TUserLibFormat::SetAttr(node, "isthumbmotified", QStringLiteral("False"));
        }))
        return false;
    lib->Info.LibID = libId;
    lib->Info.Version = QString::number(version);
    lib->Info.IsShared = true;
    lib->Info.IsMotified = false;
    lib->Info.IsThumbMotified = false;
    return true;
}

bool TVellUserLibGroup::RecordOwner(const QString& libGuid, const QString& ownerEmail)
{
    TVellUserLib* lib = FindLib(libGuid);
    // An address longer than 254 characters, or one holding a control character, a slash or a
    // backslash, is refused. An empty one passes.
    const bool plain = ownerEmail.size() <= 254 && std::none_of(ownerEmail.cbegin(), ownerEmail.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control || c == QLatin1Char('/') || c == QLatin1Char('\\');
    });
    // Covers three outcomes at once: an unknown library or a refused address gives false, while an
    // address already recorded gives true without writing the index.
    if (!lib || !plain || ownerEmail == lib->Info.OwnerEmail)
        return lib && plain;
    if (!EditEntry(libGuid, [&](pugi::xml_node node) {
            TUserLibFormat::SetAttr(node, "owneremail", ownerEmail);
            // The stored id and name belong to the previous owner and would be wrong beside the
            // new address, so both are emptied.
            TUserLibFormat::SetAttr(node, "ownerid", QString());
            TUserLibFormat::SetAttr(node, "ownername", QString());
        }))
        return false;
    lib->Info.OwnerEmail = ownerEmail;
    lib->Info.OwnerID.clear();
    lib->Info.OwnerName.clear();
    return true;
}

// Records a subscription to a public library. The owner's name is written encoded, as ReadEntry
// expects; RecordOwner empties that name when the address changes, so it must run before this
// method if both are used.
bool TVellUserLibGroup::RecordPublic(const QString& libGuid, const QString& ownerName, const QString& previewURL)
{
    TVellUserLib* lib = FindLib(libGuid);
    if (!lib || !EditEntry(libGuid, [&](pugi::xml_node node) {
            TUserLibFormat::SetAttr(node, "ispubliclib", QStringLiteral("True"));
            TUserLibFormat::SetAttr(node, "isaddpubliclib", QStringLiteral("True"));
            TUserLibFormat::SetAttr(node, "share", QStringLiteral("True"));
            TUserLibFormat::SetEncodedAttr(node, "ownername", ownerName);
            TUserLibFormat::SetAttr(node, "previewurl", previewURL);
        }))
        return false;
    lib->Info.IsPublicLib = true;
    lib->Info.IsAddPublicLib = true;
    lib->Info.IsShared = true;
    lib->Info.OwnerName = ownerName;
    lib->Info.PreviewURL = previewURL;
    return true;
}

bool TVellUserLibGroup::RecordShareCount(const QString& libGuid, int count)
{
    TVellUserLib* lib = FindLib(libGuid);
    if (!lib || count < 0)
        return false;
    // An unchanged count is a success without rewriting the index.
    if (lib->Info.ShareCount == count)
        return true;
    if (!EditEntry(libGuid, [count](pugi::xml_node node) {
            TUserLibFormat::SetAttr(node, "sharecount", QString::number(count));
        }))
        return false;
    lib->Info.ShareCount = count;
    return true;
}

// Records that the library is gone from the cloud: it is hidden and no longer shared. Its folder
// and its LibID stay, so the user's copy is not lost.
bool TVellUserLibGroup::MarkCloudDeleted(const QString& libGuid)
{
    TVellUserLib* lib = FindLib(libGuid);
    // Read before the edit because the lambda and the update of Info below must make the same
    // choice. The null test is needed as lib is checked only afterwards.
    const bool isPublic = lib && lib->Info.IsPublicLib;
    if (!lib || !EditEntry(libGuid, [isPublic](pugi::xml_node node) {
            TUserLibFormat::SetAttr(node, "share", QStringLiteral("False"));
            TUserLibFormat::SetAttr(node, "sharecount", QStringLiteral("0"));
            TUserLibFormat::SetAttr(node, "show", QStringLiteral("False"));
            if (isPublic)
                TUserLibFormat::SetAttr(node, "isaddpubliclib", QStringLiteral("False"));
            TUserLibFormat::SetAttr(node, "isclouddeleted", QStringLiteral("True"));
        }))
        return false;
    lib->Info.IsShared = false;
    lib->Info.IsShow = false;
    lib->Info.ShareCount = 0;
    if (isPublic)
        lib->Info.IsAddPublicLib = false;
    lib->Info.IsCloudDeleted = true;
    return true;
}

// Compares the shared libraries with the ids the cloud still lists. One with content on disk is
// marked as deleted in the cloud, while one never downloaded is removed, having nothing to keep.
// Only the marked ones are returned. For example, with local cloud ids A, B and C, only A listed
// and C not yet downloaded, B is marked and C removed.
QStringList TVellUserLibGroup::MarkUnlisted(const QSet<QString>& cloudIds)
{
    QStringList marked;
    std::vector<TVellUserLib*> neverFilled;
    for (const auto& lib : FLibs) {
        const TVellUserLibInfo& info = lib->Info;
        if (!info.IsShared || info.IsCloudDeleted || info.LibID.isEmpty() || cloudIds.contains(info.LibID))
            continue;
        if (info.IsNeedDownlaod)
            neverFilled.push_back(lib.get());
        else if (MarkCloudDeleted(info.ID))
            marked << info.ID;
    }
    // Removal waits until the loop above has ended, because RemoveLib erases from FLibs and would
    // invalidate its iterators.
    for (TVellUserLib* lib : neverFilled)
        RemoveLib(lib);
    return marked;
}

QStringList TVellUserLibGroup::RecordCloudLibs(const QList<TUserLibCloudEntry>& listed)
{
    QSet<QString> here;
    // Libraries marked as deleted in the cloud do not count as present. If such an id is listed
    // again, a new library is added and the old copy stays untouched.
    for (const auto& lib : FLibs)
        if (!lib->Info.IsDeleted && !lib->Info.IsCloudDeleted && !lib->Info.LibID.isEmpty())
            here.insert(lib->Info.LibID);
    QStringList failed;
    for (const TUserLibCloudEntry& cloud : listed) {
        if (here.contains(cloud.ID)) {
            Resubscribe(cloud.ID);
            continue;
        }
        // The id is noted before the attempt, so an id listed twice is added at most once, even
        // when the first attempt fails and is reported.
        here.insert(cloud.ID);
        if (!AddCloudLib(cloud))
            failed << (cloud.Name.isEmpty() ? cloud.ID : cloud.Name);
    }
    return failed;
}

// Listed again while unsubscribed here: subscribed on another installation.
// It stays to be downloaded; its row then offers Sync and the cancellation.
void TVellUserLibGroup::Resubscribe(const QString& cloudId)
{
    for (const auto& lib : FLibs) {
        if (lib->Info.LibID != cloudId || !IsUnsubscribedPublic(lib->Info))
            continue;
        if (EditEntry(lib->Info.ID, [](pugi::xml_node node) {
                TUserLibFormat::SetAttr(node, "isaddpubliclib", QStringLiteral("True"));
                TUserLibFormat::SetAttr(node, "share", QStringLiteral("True"));
            })) {
            lib->Info.IsAddPublicLib = true;
            lib->Info.IsShared = true;
        }
        return;
    }
}

// The listed texts come from the service: a name a library may not carry
// becomes a plain one, and the description is bounded.
bool TVellUserLibGroup::AddCloudLib(const TUserLibCloudEntry& cloud)
{
    if (!TUserLibFormat::IsSafeId(cloud.ID))
        return false;
    const QString name = TUserLibFormat::IsValidLibName(cloud.Name.trimmed()) ? cloud.Name.trimmed() : QStringLiteral("Library");
    TVellUserLib* lib = CreateLib(name, cloud.Description.left(1000));
    if (!lib)
        return false;
    // An entry without an owner address counts as the account's own.
    const bool own = cloud.OwnerEmail.isEmpty() || cloud.OwnerEmail == FOwner.Email;
    const bool recorded =
        RecordOwner(lib->Info.ID, own ? FOwner.Email : cloud.OwnerEmail) && EditEntry(lib->Info.ID, [&](pugi::xml_node node) {
            TUserLibFormat::SetAttr(node, "libid", cloud.ID);
            TUserLibFormat::SetAttr(node, "version", QString::number(cloud.Version));
            TUserLibFormat::SetAttr(node, "share", QStringLiteral("True"));
            TUserLibFormat::SetAttr(node, "ismotified", QStringLiteral("False"));
            TUserLibFormat::SetAttr(node, "isneeddownload", QStringLiteral("True"));
            // The count is kept only for own libraries: a SharedCount of 5 is stored as 5 for an
            // own library and as 0 for another owner's.
            TUserLibFormat::SetAttr(node, "sharecount", QString::number(own ? cloud.SharedCount : 0));
            TUserLibFormat::SetAttr(node, "ispubliclib", TUserLibFormat::BoolText(cloud.IsPublic));
            // The list names another owner's public library only once this
            // account subscribed to it.
            TUserLibFormat::SetAttr(node, "isaddpubliclib", TUserLibFormat::BoolText(cloud.IsPublic && !own));
        });
    if (!recorded) {
        // Without its cloud id the library would be an empty local one, so it is taken back.
        RemoveLib(lib);
        return false;
    }
    // The edit above changed only the index, so the object has to be read again to carry the cloud
    // state.
    lib->ReLoad();
    return true;
}

// Puts downloaded content into a library that is waiting for it. The built folder is used up in
// every case: moved into place or deleted. Its index must be readable, since id and version are
// written there before the folder is exchanged.
bool TVellUserLibGroup::FillDownloadedLib(const QString& libGuid, const QString& builtFolder, const QString& name,
                                          const QString& description, qint64 version)
{
    TVellUserLib* lib = FindLib(libGuid);
    pugi::xml_document index;
    const QString indexPath = QDir(builtFolder).filePath(QStringLiteral("index.xml"));
    if (!lib || !lib->Info.IsNeedDownlaod || !TUserLibFormat::LoadXml(indexPath, index)) {
        QDir(builtFolder).removeRecursively();
        return false;
    }
    // The library keeps its own id whatever the archive's index says.
    TUserLibFormat::SetAttr(index.document_element(), "id", libGuid);
    TUserLibFormat::SetAttr(index.document_element(), "version", QString::number(version));
    if (!TUserLibFormat::SaveXml(index, indexPath)) {
        QDir(builtFolder).removeRecursively();
        return false;
    }
    const bool isPublic = lib->Info.IsPublicLib;
    const bool replaced = ReplaceFolder(*lib, builtFolder, [&](pugi::xml_node node) {
        TUserLibFormat::SetEncodedAttr(node, "name", name);
        TUserLibFormat::SetEncodedAttr(node, "description", description);
        TUserLibFormat::SetAttr(node, "version", QString::number(version));
        TUserLibFormat::SetAttr(node, "share", QStringLiteral("True"));
        TUserLibFormat::SetAttr(node, "ismotified", QStringLiteral("False"));
        TUserLibFormat::SetAttr(node, "isthumbmotified", QStringLiteral("False"));
        TUserLibFormat::SetAttr(node, "isneeddownload", QStringLiteral("False"));
        // RecordUnsubscribed hides a public library, so a new download has to show it again. Other
        // libraries keep the show state they had.
        if (isPublic)
            TUserLibFormat::SetAttr(node, "show", QStringLiteral("True"));
    });
    if (replaced)
        lib->ReLoad();
    return replaced;
}

// The built folder takes the library folder's place and the entry is
// edited; a failure at any step leaves the folder and the entry as they
// were, and the built folder removed.
bool TVellUserLibGroup::ReplaceFolder(TVellUserLib& lib, const QString& builtFolder,
                                      const std::function<void(pugi::xml_node)>& edit)
{
    const QString target = lib.GetPath();
    const QString aside = QDir(FPath).filePath(QStringLiteral(".old-") + lib.Info.ID);
    // A folder left from an earlier exchange would make the rename below fail, so it is cleared
    // first.
    QDir(aside).removeRecursively();
    if (!QDir().rename(target, aside)) {
        QDir(builtFolder).removeRecursively();
        return false;
    }
    if (!QDir().rename(builtFolder, target)) {
        // The old folder is still complete under its other name, so renaming it back restores the
        // library.
        QDir().rename(aside, target);
        QDir(builtFolder).removeRecursively();
        return false;
    }
    if (!EditEntry(lib.Info.ID, edit)) {
        // By now the built folder stands at the target path; it is deleted there to make room for
        // the old one.
        QDir(target).removeRecursively();
        QDir().rename(aside, target);
        return false;
    }
    QDir(aside).removeRecursively();
    return true;
}

// Ends the subscription to a public library: its content is replaced by an empty folder and it is
// marked as needing a download. Entry and LibID stay, so that Resubscribe can find it when the
// cloud lists it again.
bool TVellUserLibGroup::RecordUnsubscribed(const QString& libGuid)
{
    TVellUserLib* lib = FindLib(libGuid);
    if (!lib || !lib->Info.IsPublicLib)
        return false;
    // The picture is loaded into memory before the folder is exchanged, so that the empty library
    // keeps its look.
    QImage thumb(lib->GetThumbFile());
    if (thumb.isNull())
        thumb = DefaultThumb();
    const QString empty = BuildLibFolder(libGuid, lib->Info.Name, lib->Info.Description, thumb);
    if (empty.isEmpty() || !ReplaceFolder(*lib, empty, [](pugi::xml_node node) {
            TUserLibFormat::SetAttr(node, "show", QStringLiteral("False"));
            TUserLibFormat::SetAttr(node, "share", QStringLiteral("False"));
            TUserLibFormat::SetAttr(node, "isaddpubliclib", QStringLiteral("False"));
            TUserLibFormat::SetAttr(node, "isneeddownload", QStringLiteral("True"));
            TUserLibFormat::SetAttr(node, "ismotified", QStringLiteral("False"));
            TUserLibFormat::SetAttr(node, "isthumbmotified", QStringLiteral("False"));
        }))
        return false;
    lib->ReLoad();
    return true;
}

// Tells a public library that was unsubscribed from one that is merely waiting for its download.
// The owner test is needed because AddCloudLib also stores an own public library as not added and
// needing a download; without it, DropUnlistedPublic could remove the user's own library.
bool TVellUserLibGroup::IsUnsubscribedPublic(const TVellUserLibInfo& info) const
{
    return info.IsPublicLib && !info.IsAddPublicLib && info.IsNeedDownlaod && !info.IsCloudDeleted && info.OwnerEmail != FOwner.Email;
}

void TVellUserLibGroup::DropUnlistedPublic(const QSet<QString>& publicIds)
{
    // The libraries are collected first because RemoveLib changes FLibs, which the loop is
    // walking.
    std::vector<TVellUserLib*> gone;
    for (const auto& lib : FLibs)
        if (IsUnsubscribedPublic(lib->Info) && !publicIds.contains(lib->Info.LibID))
            gone.push_back(lib.get());
    for (TVellUserLib* lib : gone)
        RemoveLib(lib);
}

// Cuts the link to the cloud and leaves the content alone. With an empty LibID the library is
// passed over by MarkUnlisted and RecordCloudLibs, so a later cloud list no longer affects it.
bool TVellUserLibGroup::RecordUnpublished(const QString& libGuid)
{
    TVellUserLib* lib = FindLib(libGuid);
    if (!lib || !EditEntry(libGuid, [](pugi::xml_node node) {
            TUserLibFormat::SetAttr(node, "libid", QString());
            TUserLibFormat::SetAttr(node, "version", QStringLiteral("1"));
            TUserLibFormat::SetAttr(node, "ismotified", QStringLiteral("False"));
            TUserLibFormat::SetAttr(node, "share", QStringLiteral("False"));
            TUserLibFormat::SetAttr(node, "sharecount", QStringLiteral("0"));
        }))
        return false;
    lib->Info.LibID.clear();
    lib->Info.Version = QStringLiteral("1");
    lib->Info.IsMotified = false;
    lib->Info.IsShared = false;
    lib->Info.ShareCount = 0;
    return true;
}

// Moves a library to newIndex, its position in FLibs after the move, and makes the order the
// user's own from then on. An unknown id or an index outside the list gives false.
bool TVellUserLibGroup::MoveLib(const QString& libGuid, int newIndex)
{
    const auto it = std::find_if(FLibs.begin(), FLibs.end(), [&](const auto& l) { return l->Info.ID == libGuid; });
    if (it == FLibs.end() || newIndex < 0 || newIndex >= int(FLibs.size()))
        return false;
    pugi::xml_document doc;
    if (!TUserLibFormat::LoadXml(IndexPath(), doc))
        return false;
    pugi::xml_node root = doc.document_element();
    pugi::xml_node moving;
    for (pugi::xml_node node : root.children("lib"))
        if (TUserLibFormat::Attr(node, "id") == libGuid)
            moving = node;
    if (!moving)
        return false;
    std::vector<std::unique_ptr<TVellUserLib>> order;
    // Ownership is taken out before the slot is erased, so the library itself survives and
    // pointers to it stay valid. After the erase the list is one shorter: of three libraries,
    // newIndex 2 is the end of the remaining two, where an insert is still allowed.
    auto lib = std::move(*it);
    FLibs.erase(it);
    FLibs.insert(FLibs.begin() + newIndex, std::move(lib));
    // The entry goes in front of the entry of the library that now follows.
    if (newIndex + 1 < int(FLibs.size())) {
        // The place is found through the neighbour's id, not by counting, as the index may hold
        // entries that FLibs leaves out. Moving A to 1 in A, B, C gives B, A, C, so A's entry goes
        // before C's. Moving it to 2 leaves no follower, and the entry goes to the end.
        for (pugi::xml_node node : root.children("lib"))
            if (TUserLibFormat::Attr(node, "id") == FLibs[size_t(newIndex) + 1]->Info.ID) {
                root.insert_move_before(moving, node);
                break;
            }
    } else {
        root.append_move(moving);
    }
    // With this mark saved, the next Load keeps the index's order instead of sorting by name.
    TUserLibFormat::SetAttr(root, UserOrderAttr, TUserLibFormat::BoolText(true));
    if (!TUserLibFormat::SaveXml(doc, IndexPath()))
        return false;
    FUserOrder = true;
    return true;
}

bool TVellUserLibGroup::ExportLib(const QString& libGuid, const QString& fileName) const
{
    const TVellUserLib* lib = FindLib(libGuid);
    return lib && lib->CheckUserLib() && TUserLibPackage::Export(lib->GetPath(), fileName);
}

// Unpacks a package inside the group folder and adopts the result as a new library. On failure it
// returns null and sets error to a text; on success error is not written.
TVellUserLib* TVellUserLibGroup::ImportLib(const QString& fileName, QString& error)
{
    // The group folder must exist before unpacking, because the package is unpacked into it.
    if (!EnsureIndex()) {
        error = MessageText(TVellMessageID::msgImportFail);
        return nullptr;
    }
    if (TUserLibPackage::IsOldPackageName(fileName))
        return ImportOldLib(fileName, error);
    TUserLibPackage::TUnpacked unpacked = TUserLibPackage::Unpack(fileName, FPath);
    if (!unpacked.Error.isEmpty()) {
        error = unpacked.Error;
        TLogger::GetInstance()->Warn(QStringLiteral("Library import of %1 refused: %2").arg(fileName, error));
        return nullptr;
    }
    // The library gets its own id: importing one file twice gives two
    // libraries, never one overwriting the other.
    TVellUserLib* lib = AdoptLibFolder(unpacked.Folder, unpacked.Name, unpacked.Description);
    if (!lib)
        error = MessageText(TVellMessageID::msgImportFail);
    return lib;
}

// An older package is unpacked aside, converted into a second folder beside
// it, and only that folder becomes a library; the first always goes.
TVellUserLib* TVellUserLibGroup::ImportOldLib(const QString& fileName, QString& error)
{
    const TUserLibPackage::TOldUnpacked unpacked = TUserLibPackage::UnpackOld(fileName, FPath);
    if (!unpacked.Error.isEmpty()) {
        error = unpacked.Error;
        TLogger::GetInstance()->Warn(QStringLiteral("Library import of %1 refused: %2").arg(fileName, error));
        return nullptr;
    }
    const QString name = LibNameOfFile(fileName);
    const QString built = QDir(FPath).filePath(QStringLiteral(".import-") + NewGUIDText());
    // An older package gives no description, so the library is adopted with an empty one, and its
    // name comes from the file name.
    const bool ok = TUserAssetsCompatible::BuildLibraryFolder(unpacked.Folder, built, name, unpacked.IsTemplate);
    QDir(unpacked.Folder).removeRecursively();
    TVellUserLib* lib = ok ? AdoptLibFolder(built, name, QString()) : nullptr;
    if (!lib)
        error = MessageText(TVellMessageID::msgImportFail);
    return lib;
}

// Makes a library name from a file name by dropping the last suffix and replacing what a name may
// not hold: "My.icons.zip" gives "My.icons", and "a..b.zip" gives "a_b". The name is cut to
// MaxNameLength, and one that is still not valid becomes "Library".
QString TVellUserLibGroup::LibNameOfFile(const QString& fileName)
{
    QString name = QFileInfo(fileName).completeBaseName();
    name.replace(QRegularExpression(QStringLiteral("[\\x00-\\x1F\\x7F/\\\\]")), QStringLiteral("_"));
    name.replace(QLatin1String(".."), QLatin1String("_"));
    name = name.trimmed().left(TUserLibFormat::MaxNameLength);
    return TUserLibFormat::IsValidLibName(name) ? name : QStringLiteral("Library");
}
