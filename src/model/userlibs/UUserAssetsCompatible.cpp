/*
 * Brings user collections from two older folder layouts into the current library group.
 * ExecUpdateAsset first copies the oldest collections beside the middle ones, then turns each
 * unmarked middle collection into a library that the group adopts. A marker file inside the source
 * collection records that it is done, and it is written only after the copy or adoption has
 * worked, so interrupted work is picked up on the next run. The source files themselves are
 * neither changed nor deleted.
 */
#include "model/userlibs/UUserAssetsCompatible.h"

#include "base/core/Logger.h"
#include "base/core/TextCoding.h"
#include "model/userlibs/UUserLibFormat.h"
#include "model/userlibs/UVellUserLibGroup.h"
#include "platform/rtl/TSafeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

const QStringList Kinds = {QStringLiteral("coms"), QStringLiteral("templates"), QStringLiteral("images")};

// Lists the direct subfolders of one kind, sorted by name so that runs go in a steady order. A
// missing folder gives an empty list, so callers need no test of their own.
QFileInfoList Collections(const QString& libs, const QString& kind)
{
    return QDir(QDir(libs).filePath(kind)).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

bool IsDone(const QFileInfo& collection)
{
    // Only the presence of the marker counts; its content is not read.
    return QFileInfo::exists(QDir(collection.filePath()).filePath(QString::fromLatin1(TUserAssetsCompatible::Marker)));
}

// Copies a folder tree file by file and checks each copy's size.
bool CopyTree(const QString& from, const QString& to)
{
    // Only files are listed, hidden ones included, and folders are created as their files need
    // them, so empty folders are not carried over. The first failure stops the copy and leaves the
    // finished part for the caller to remove.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The path relative to the source root is rebuilt below the target: "images/a.png" under
        // from lands at "images/a.png" under to.
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        QFile in(source);
        if (!QDir().mkpath(QFileInfo(target).path()) || !in.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = in.readAll();
        if (!Rtl::WriteFileSafely(target, bytes) || QFileInfo(target).size() != bytes.size())
            return false;
    }
    return true;
}

bool WriteMarker(const QString& collection, const QString& name)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("lib");
    TUserLibFormat::SetAttr(root, "id", NewGUIDText());
    TUserLibFormat::SetEncodedAttr(root, "name", name);
    TUserLibFormat::SetAttr(root, "description", QString());
    TUserLibFormat::SetAttr(root, "version", QStringLiteral("1"));
    return TUserLibFormat::SaveXml(doc, QDir(collection).filePath(QString::fromLatin1(TUserAssetsCompatible::Marker)));
}

// A template file as a component sheet: its "vellup" child's version and
// platform, and the controls of its "controls" child.
bool TemplateAsSheet(const pugi::xml_document& source, pugi::xml_document& sheet)
{
    // Without a "vellup" child the sheet is left empty and the result is false, which makes the
    // caller save the source document as it is. A missing version or platform attribute reads as
    // an empty text and does not fail.
    pugi::xml_node vellup = source.document_element().child("vellup");
    if (!vellup)
        return false;
    pugi::xml_node root = sheet.append_child("ComponentLib");
    root.append_attribute("version").set_value(vellup.attribute("version").value());
    root.append_attribute("minAllowVersion").set_value("4.3");
    root.append_attribute("platform").set_value(vellup.attribute("platform").value());
    root.append_attribute("pageID").set_value(NewGUIDText().toUtf8().constData());
    root.append_attribute("projectID").set_value(NewGUIDText().toUtf8().constData());
    // The controls are copied with everything below them, because the sheet is a document of its
    // own and must not depend on the source's nodes.
    for (pugi::xml_node control : vellup.child("controls").children())
        root.append_copy(control);
    return true;
}

} // namespace

TUserAssetsCompatible::TUserAssetsCompatible(QString oldestLibs, QString middleLibs, TVellUserLibGroup& group)
    : FOldest(std::move(oldestLibs)), FMiddle(std::move(middleLibs)), FGroup(group)
{
}

int TUserAssetsCompatible::PendingCount(const QString& libs) const
{
    int pending = 0;
    for (const QString& kind : Kinds)
        for (const QFileInfo& collection : Collections(libs, kind))
            pending += IsDone(collection) ? 0 : 1;
    return pending;
}

// Changes nothing on disk, so it can be asked before offering the upgrade.
bool TUserAssetsCompatible::CanUpdateAsset() const
{
    return PendingCount(FOldest) > 0 || PendingCount(FMiddle) > 0;
}

// The oldest collections go beside the newer ones under "<name> Merge",
// numbered when that name is taken.
void TUserAssetsCompatible::MergeOldest()
{
    for (const QString& kind : Kinds)
        for (const QFileInfo& collection : Collections(FOldest, kind)) {
            if (IsDone(collection))
                continue;
            const QString base = QDir(QDir(FMiddle).filePath(kind)).filePath(collection.completeBaseName() + QStringLiteral(" Merge"));
            // For a collection "Icons" the names tried are "Icons Merge", then "Icons Merge1",
            // "Icons Merge2" and so on until one is free. The target is therefore always new,
            // which is why a failed copy can be removed whole without touching anything older.
            QString target = base;
            for (int n = 1; QFileInfo::exists(target); ++n)
                target = base + QString::number(n);
            // The source is marked after the copy, so the copy has no marker and still counts as
            // pending in the middle folder, where the same run converts it. A failed copy leaves
            // the source unmarked for another try.
            if (CopyTree(collection.filePath(), target))
                WriteMarker(collection.filePath(), collection.fileName());
            else
                QDir(target).removeRecursively();
        }
}

bool TUserAssetsCompatible::BuildLibraryFolder(const QString& folder, const QString& built, const QString& name,
                                               bool isTemplate)
{
    // The index is gathered in memory while the files are carried over and is saved near the end.
    // From here on ok collects failures: once false it stays false and the later writes are
    // skipped.
    pugi::xml_document index;
    pugi::xml_node root = index.append_child("lib");
    TUserLibFormat::SetAttr(root, "id", QString());
    TUserLibFormat::SetEncodedAttr(root, "name", name);
    TUserLibFormat::SetAttr(root, "description", QString());
    TUserLibFormat::SetAttr(root, "version", QStringLiteral("1"));
    bool ok = QDir().mkpath(QDir(built).filePath(QStringLiteral("thumbs"))) &&
              QDir().mkpath(QDir(built).filePath(QStringLiteral("images")));
    // Only files whose names the library format knows are carried over.
    for (const QString& sub : {QStringLiteral("thumbs"), QStringLiteral("images")})
        for (const QFileInfo& file : QDir(QDir(folder).filePath(sub)).entryInfoList(QDir::Files))
            if (TUserLibFormat::IsSafeImageRef(QStringLiteral("images/") + file.fileName()))
                ok = ok && QFile::copy(file.filePath(), QDir(built).filePath(sub + QLatin1Char('/') + file.fileName()));
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        const QString id = file.completeBaseName();
        pugi::xml_document doc;
        // The name filter above ignores case, so the suffix is tested again and "a.XML" is passed
        // over. The old index.xml is left out because a new one is built here. A file with an
        // unusable id or unreadable XML is skipped and does not fail the whole library.
        if (file.suffix() != QLatin1String("xml") || file.fileName() == QLatin1String("index.xml") ||
            !TUserLibFormat::IsSafeId(id) || !TUserLibFormat::LoadXml(file.filePath(), doc))
            continue;
        pugi::xml_document sheet;
        // False also for a template that has no "vellup" child; such a file is saved unchanged.
        const bool asTemplate = isTemplate && TemplateAsSheet(doc, sheet);
        ok = ok && TUserLibFormat::SaveXml(asTemplate ? sheet : doc, QDir(built).filePath(file.fileName()));
        pugi::xml_node entry = root.append_child("component");
        TUserLibFormat::SetAttr(entry, "id", id);
        // Name and creation date come from the source document even when the sheet is what gets
        // saved, since the sheet does not carry them. A source without a date gets the current
        // time.
        TUserLibFormat::SetEncodedAttr(entry, "name", TUserLibFormat::Attr(doc.document_element(), "name"));
        TUserLibFormat::SetAttr(entry, "isdeleted", QStringLiteral("False"));
        const QString created = TUserLibFormat::Attr(doc.document_element(), "createDate");
        TUserLibFormat::SetAttr(entry, "createtime",
                                created.isEmpty() ? TUserLibFormat::TimeText(QDateTime::currentDateTime()) : created);
    }
    ok = ok && TUserLibFormat::SaveXml(index, QDir(built).filePath(QStringLiteral("index.xml"))) &&
         Rtl::WriteFileSafely(QDir(built).filePath(QStringLiteral("thumb.png")),
                              TUserLibFormat::PngBytes(TVellUserLibGroup::DefaultThumb()));
    // A half-built folder is removed, so a true result means that files, index and thumbnail were
    // all written.
    if (!ok)
        QDir(built).removeRecursively();
    return ok;
}

// The collection's files are copied into a new library folder beside the
// group, indexed and checked there; the original only gets its marker.
bool TUserAssetsCompatible::ConvertCollection(const QString& folder, bool isTemplate)
{
    const QString name = QFileInfo(folder).fileName();
    // Built inside the group's own folder under a fresh id, so two conversions never meet in one
    // folder, even for collections of the same name.
    const QString built = QDir(FGroup.GetPath()).filePath(QStringLiteral(".upgrade-") + NewGUIDText());
    if (!BuildLibraryFolder(folder, built, name, isTemplate))
        return false;
    TVellUserLib* lib = FGroup.AdoptLibFolder(built, name, QString());
    // When the group refuses the folder no marker is written, and the collection stays pending.
    return lib && WriteMarker(folder, name);
}

int TUserAssetsCompatible::ExecUpdateAsset()
{
    int converted = 0;
    try {
        // Has to come before the loop below, which would otherwise miss the collections merged
        // into the middle folder until the next run. It also runs when the group has no path, in
        // which case the result is 0.
        MergeOldest();
        if (FGroup.GetPath().isEmpty())
            return 0;
        QDir().mkpath(FGroup.GetPath());
        for (const QString& kind : {QStringLiteral("coms"), QStringLiteral("images"), QStringLiteral("templates")})
            for (const QFileInfo& collection : Collections(FMiddle, kind))
                if (!IsDone(collection) && ConvertCollection(collection.filePath(), kind == QLatin1String("templates")))
                    ++converted;
    } catch (const std::exception& e) {
        // An exception ends the run, but the count so far is still returned; collections already
        // marked stay done and the rest remain pending.
        TLogger::GetInstance()->Error(QStringLiteral("Upgrading old libraries: %1").arg(QString::fromUtf8(e.what())));
    }
    return converted;
}
