// The entries of what services send and what is shared between accounts:
// replies, the update offer, team lists and syncs, the template catalogue,
// library packages and library syncs, and cloud merges.
#include "FuzzEntries.h"

#include "FuzzSupport.h"

#include "base/core/TextCoding.h"
#include "base/update/UUpdateEntity.h"
#include "base/web/TJsonReply.h"
#include "base/web/UNoticeData.h"
#include "model/cloud/UCloudDiff.h"
#include "model/cloud/UCloudEntryIndex.h"
#include "model/cloud/UCloudProjectList.h"
#include "model/cloud/UCloudRevisionList.h"
#include "model/document/UZipFileEx.h"
#include "model/team/UEnterpriseFileManager.h"
#include "model/team/UTeamArchive.h"
#include "model/team/UTeamManager.h"
#include "model/team/UTeamProjectInfo.h"
#include "model/team/UTeamSyncLists.h"
#include "model/templates/UTemplateFileManager.h"
#include "model/templates/UTemplateReplies.h"
#include "model/userlibs/UUserLibCloudPatch.h"
#include "model/userlibs/UUserLibFormat.h"
#include "model/userlibs/UUserLibPackage.h"
#include "model/userlibs/UVellUserLib.h"
#include "model/userlibs/UVellUserLibComAsset.h"
#include "model/userlibs/UVellUserLibGroup.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <pugixml.hpp>

#include <utility>
#include <vector>

namespace FuzzEntries {

namespace {

bool WriteFile(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Every value of a reply read the ways readers read them, without recursion.
void ReadEveryValue(const TJsonReply& root)
{
    std::vector<TJsonReply> open{root};
    while (!open.empty()) {
        const TJsonReply value = open.back();
        open.pop_back();
        value.AsInteger();
        value.AsBool();
        value.AsString();
        for (int i = 0; i < value.Count(); ++i)
            open.push_back(value.At(i));
    }
}

// The GUIDs a sync reply names, as the local project would hold them.
QSet<QString> NamedIDs(const QByteArray& text)
{
    QSet<QString> ids;
    for (const QByteArray& part : text.split('"'))
        if (part.size() == 36)
            ids.insert(QString::fromLatin1(part));
    return ids;
}

// A project archive of one page, written by the archive writer.
QByteArray SmallProject()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmWrite);
    zip.Add(QByteArray("<project name=\"P\"><pages><page ID=\"P1\" name=\"Home\"/></pages></project>"), QStringLiteral("Main.vdk"));
    zip.Add(QByteArray("<page version=\"5.0\"><controls/></page>"), QStringLiteral("pages/P1.vbx"));
    zip.Close();
    return bytes;
}

// A team project as the team folder keeps it: two pages (one with a
// thumbnail and a picture), a master, a page in the trash and one waiting in
// "deletes".
QByteArray SmallTeamProject()
{
    const QByteArray index =
        "<project><pages><page ID=\"00000000-0000-4000-8000-000000000001\" name=\"Home\"><images>"
        "<image key=\"0123456789abcdef0123456789abcdef.png\"/></images></page>"
        "<page ID=\"00000000-0000-4000-8000-000000000002\" name=\"Cart\" syncversion=\"2\"/></pages>"
        "<masters><master ID=\"00000000-0000-4000-8000-000000000009\" name=\"Top\"/></masters>"
        "<trash><page ID=\"00000000-0000-4000-8000-000000000003\" name=\"Old\"/></trash>"
        "<deletes><pages><page ID=\"00000000-0000-4000-8000-000000000005\" name=\"Gone\"/></pages></deletes></project>";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmWrite);
    zip.Add(index, TTeamArchive::IndexEntryName);
    for (const char* id : {"00000000-0000-4000-8000-000000000001", "00000000-0000-4000-8000-000000000002",
                           "00000000-0000-4000-8000-000000000003"})
        zip.Add(QByteArray("<page version=\"5.0\"><controls/></page>"), TTeamArchive::PageEntry(QLatin1String(id)));
    zip.Add(QByteArray("<page version=\"5.0\"><controls/></page>"),
            TTeamArchive::MasterEntry(QStringLiteral("00000000-0000-4000-8000-000000000009")));
    zip.Add(QByteArray("png"), TTeamArchive::ThumbEntry(QStringLiteral("00000000-0000-4000-8000-000000000001")));
    zip.Add(QByteArray("png"), QStringLiteral("0EDCD3EB-42DB-412B-9411-E5DD751EB4BA/0123456789abcdef0123456789abcdef.png"));
    zip.Close();
    return bytes;
}

// The pages and masters of a merged index's lists, each ID once: walked
// without recursion, whatever the depth the index reached.
void ExpectEachNodeOnce(const QByteArray& index)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(index.constData(), size_t(index.size())))
        return;
    QSet<QString> ids;
    std::vector<pugi::xml_node> open;
    for (const char* list : {"pages", "masters"})
        open.push_back(doc.document_element().child(list));
    while (!open.empty()) {
        const pugi::xml_node node = open.back();
        open.pop_back();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            const QString name = QString::fromUtf8(child.name());
            const QString id = QString::fromUtf8(child.attribute("ID").value()).toLower();
            if ((name == QLatin1String("page") || name == QLatin1String("master")) && !id.isEmpty()) {
                Expect(!ids.contains(id), "a merged team index lists each page once");
                ids.insert(id);
            }
            open.push_back(child);
        }
    }
}

// What a team merge must leave: an archive that opens, holds each entry
// once however its name is spelt, and whose index the next sync can cut
// pages out of again.
void ExpectSoundTeamArchive(const QByteArray& merged)
{
    QByteArray copy = merged;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    QSet<QString> keys;
    QStringList ids;
    for (const QString& name : zip.FileNames()) {
        const QString key = TZipFileEx::NameKey(name);
        Expect(!keys.contains(key), "a merged team project holds each entry once");
        keys.insert(key);
        if (name.startsWith(QLatin1String("VBX/")) && name.endsWith(QLatin1String(".vbx")) && name.size() > 8)
            ids << name.mid(4, name.size() - 8);
    }
    const QByteArray index = zip.Read(TTeamArchive::IndexEntryName);
    zip.Close();
    Expect(keys.contains(TZipFileEx::NameKey(TTeamArchive::IndexEntryName)), "a merged team project keeps its index");
    ExpectEachNodeOnce(index);
    Quietly([&] { TTeamArchive::ExtractPages(merged, ids, ids); });
    TTeamArchive::UploadIndex(merged);
}

} // namespace

void ReplyEntry(const uint8_t* data, size_t size)
{
    Quietly([&] {
        const TJsonReply reply = TJsonReply::Parse(Bytes(data, size));
        ReadEveryValue(reply);
        TCustomNotice notice;
        notice.ParseFromJSON(reply);
        std::vector<TCloudProjectInfo> projects;
        QString error;
        TCloudProjectList::Parse(reply, projects, error);
        std::vector<TCloudRevision> revisions;
        TCloudRevisionList::Parse(reply, revisions, error);
    });
}

void UpdateEntry(const uint8_t* data, size_t size)
{
    const QString json = QString::fromUtf8(Bytes(data, size));
    Quietly([&] {
        // Signed or not: what follows the signature check is what is fuzzed.
        TUpdateEntity offer;
        QString error;
        QString message;
        if (offer.ParseWebSource(json, error, &message, [](const QString&) { return true; }))
            offer.IsNewerThan(QStringLiteral("1.0.0"));
        TUpdateEntity::SignatureHolds(json);
    });
}

void TeamListEntry(const uint8_t* data, size_t size)
{
    static QTemporaryDir teamFolder;
    Quietly([&] {
        const TJsonReply reply = TJsonReply::Parse(Bytes(data, size));
        TTeamReplies::Members(reply);
        TTeamReplies::Revisions(reply);
        const auto projects = TTeamReplies::Projects(reply);
        if (!projects)
            return;
        const TEnterpriseFileManager files(teamFolder.path());
        QSet<QUuid> listed;
        for (const TProjectInfo& project : projects->Items) {
            // Another spelling of the same GUID would give one project two files.
            const QUuid id = QUuid::fromString(project.ID);
            Expect(!listed.contains(id), "a team list holds each project once");
            listed.insert(id);
            // The ID becomes part of the project's file name.
            const QString path = files.MakeFilePath(TTeamManager::SafeFileTitle(project.Title), QString(), project.ID, false);
            const QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
            Expect(QFileInfo(cleaned).path() == QDir::cleanPath(QFileInfo(teamFolder.path()).absoluteFilePath()),
                   "a team project's file lies in the team folder");
        }
    });
}

void TeamSyncEntry(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Bytes(data, size);
    Quietly([&] {
        const TJsonReply payload = TJsonReply::Parse(bytes);
        QString error;
        const auto check = TTeamSyncLists::ReadCheck(payload, NamedIDs(bytes), error);
        if (!check)
            return;
        for (const bool keepMine : {true, false})
            TTeamSyncLists::DiffJson(TTeamSyncLists::Build(*check, keepMine));
    });
}

void TemplatesEntry(const uint8_t* data, size_t size)
{
    Quietly([&] {
        const TJsonReply reply = TJsonReply::Parse(Bytes(data, size));
        const QTemporaryDir folder;
        TTemplateFileManager manager(folder.path());
        for (const TTemplateCategory kind : {TTemplateCategory::tcTemplate, TTemplateCategory::tcSample, TTemplateCategory::tcPage})
            manager.SetCategories(kind, TTemplateReplies::Categories(reply, kind));
        for (const TVellTemplateType type : {TVellTemplateType::ttSampleTemplate, TVellTemplateType::ttProjectTemplate}) {
            // Twice: the second merge compares against the first.
            manager.SetTemplateList(type, TTemplateReplies::Templates(reply, type));
            manager.SetTemplateList(type, TTemplateReplies::Templates(reply, type));
        }
        int total = 0;
        TTemplateReplies::Pages(reply, total);
        qint64 downloadSize = 0;
        TTemplateReplies::DownloadURL(reply, downloadSize);
    });
}

// A ".vkl" imported as the library panel imports it, each component taken
// out as dragging it onto a page does, and exported again.
void LibraryEntry(const uint8_t* data, size_t size)
{
    Quietly([&] {
        const QTemporaryDir folder;
        const QString package = folder.filePath(QStringLiteral("in.vkl"));
        if (!WriteFile(package, Bytes(data, size)))
            return;
        TVellUserLibGroup group;
        group.SetPath(folder.filePath(QStringLiteral("group")));
        group.SetOwner({QStringLiteral("U1"), QStringLiteral("fuzz@example.com"), QStringLiteral("Fuzz")});
        group.Load();
        QString error;
        TVellUserLib* lib = group.ImportLib(package, error);
        if (!lib)
            return;
        // Saved again on import: the text must not grow with the square of
        // the index's depth.
        Expect(QFileInfo(lib->GetIndexPath()).size() <= 32 * qint64(size) + 4096, "an imported library's index keeps its size");
        int left = 8;
        for (const auto& asset : lib->AssetList()) {
            if (left-- == 0)
                break;
            Quietly([&] { asset->Data(); });
        }
        Expect(group.ExportLib(lib->Info.ID, folder.filePath(QStringLiteral("out.vkl"))), "an imported library exports again");
    });
}

// The service's new index of a library, a NUL byte, and the patch archive.
void LibrarySyncEntry(const uint8_t* data, size_t size)
{
    const std::pair<QByteArray, QByteArray> parts = SplitAtNul(Bytes(data, size));
    const QByteArray& index = parts.first;
    const QByteArray& patch = parts.second;
    Quietly([&] {
        bool indexOk = false;
        const QSet<QString> live = TUserLibCloudPatch::LiveIds(index, &indexOk);
        TUserLibCloudPatch::AllIds(index);
        Expect(!indexOk || live.size() <= TVellUserLib::MaxComponents, "a synced library holds no more components than a library may");
        QMap<QString, QByteArray> files;
        QString error;
        if (TUserLibCloudPatch::Read(patch, live, files, error))
            Expect(files.size() <= TUserLibPackage::MaxEntries, "a library patch carries no more entries than a package may");
        pugi::xml_document doc;
        if (!indexOk || !TUserLibFormat::LoadXmlText(index, doc))
            return;
        // Saved as the sync saves it: the text must not grow with the square
        // of the index's depth.
        const QByteArray saved = TUserLibFormat::XmlBytes(doc);
        Expect(saved.size() <= 32 * qsizetype(size) + 4096, "a library index saves to a text of its own size");
    });
}

// The pull side of a cloud sync's reply ({"index":{…}}), a NUL byte, and the
// patch archive, merged into a small project.
void CloudMergeEntry(const uint8_t* data, size_t size)
{
    const std::pair<QByteArray, QByteArray> parts = SplitAtNul(Bytes(data, size));
    const QByteArray& side = parts.first;
    const QByteArray& patch = parts.second;
    Quietly([&] {
        const TCloudDiff pull = TCloudDiff::Parse(TJsonReply::Parse(side));
        const QTemporaryDir folder;
        const QString project = folder.filePath(QStringLiteral("merged.vd"));
        if (!WriteFile(project, SmallProject()))
            return;
        Quietly([&] { TCloudEntryIndex::MergePatch(project, patch, pull); });
        TCloudEntryIndex::PageCount(project);
        QSet<QString> names;
        for (const TCloudEntry& entry : TCloudEntryIndex::Build(project)) {
            const QString key = TZipFileEx::NameKey(entry.Name);
            Expect(!names.contains(key), "a merged project holds each entry once");
            names.insert(key);
        }
    });
}

// The team service's index (its own form, with "deletes"), a NUL byte, and
// the archive a merge or a pull answers with, applied to a small team project
// as a sync applies them: the archive with the index as its listing, then the
// index alone, which also removes the nodes it deletes.
void TeamArchiveEntry(const uint8_t* data, size_t size)
{
    const std::pair<QByteArray, QByteArray> parts = SplitAtNul(Bytes(data, size));
    const QByteArray& index = parts.first;
    const QByteArray& patch = parts.second;
    static const QByteArray project = SmallTeamProject();
    Quietly([&] { TTeamArchive::ExtractDeleteData(index); });
    Quietly([&] { TTeamArchive::MergeLocalTrash(TTeamArchive::UploadIndex(project), index); });
    TTeamArchive::MergeDeletesIntoIndex(index);
    TTeamArchive::DeclaredEntries(index);
    // A page and a master removed on one side, and a page in the local trash.
    const QStringList removed{QStringLiteral("00000000-0000-4000-8000-000000000002"), QStringLiteral("00000000-0000-4000-8000-000000000009"),
                              QStringLiteral("00000000-0000-4000-8000-000000000003")};
    Quietly([&] {
        QByteArray merged = project;
        if (!patch.isEmpty())
            merged = TTeamArchive::ApplyUpdate(merged, patch, false, {}, index);
        ExpectSoundTeamArchive(merged);
        merged = TTeamArchive::ApplyUpdate(merged, index, true, removed);
        ExpectSoundTeamArchive(merged);
    });
}

} // namespace FuzzEntries
