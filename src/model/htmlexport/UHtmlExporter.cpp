/*
 * Builds the HTML package from a template, a project archive and the player's options. Export
 * resets the results and turns exceptions from Build into a return value, a message or the
 * cancelled flag. Build copies the archive's entries while it collects the start page's data
 * blocks, then paints the pages, and writes the configuration and the start page last, since these
 * are complete only then. The archive stays open throughout, because pictures and unexpanded pages
 * are still read from it during painting.
 */
#include "model/htmlexport/UHtmlExporter.h"

#include "model/components/core/UVellTypes.h"
#include "model/htmlexport/UHtmlArchivePictures.h"
#include "model/htmlexport/UHtmlArchiveProject.h"
#include "model/htmlexport/UHtmlPackageText.h"
#include "model/htmlexport/UHtmlPackageWriter.h"
#include "model/htmlexport/UHtmlPageRenderer.h"
#include "base/core/Error.h"
#include "base/core/WholeFile.h"
#include "base/utils/UXmlHelpers.h"
#include "model/document/UZipFileEx.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <exception>
#include <pugixml.hpp>
#include <utility>
#include <memory>

namespace {

// These names are compared with the template's entry names as they stand, so case and "/" matter.
const QString ConfigEntry = QStringLiteral("js/config.js");
const QString StartPageEntry = QStringLiteral("index.html");
const QString IconEntry = QStringLiteral("assets/logo.png");
const QString ConfigMarker = QStringLiteral("<!-- CONFIG -->");
const QString DataMarker = QStringLiteral("<!-- DATA -->");
const QString IndexEntry = QStringLiteral("Main.vdk");
const QString XmlType = QStringLiteral("application/xml");

// Stops the export from inside the steps; not an error.
struct TExportCancelled {};

// The text is placed in the middle of the start page, where a byte order mark would stand as a
// stray character before the XML.
QString Utf8Text(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// The name of an entry in the package: pages and masters are XML there.
QString PackageName(const QString& entry)
{
    if (entry.endsWith(QLatin1String(".vbx"))) {
        // QString::replace changes the string in place, hence the copy. "pages/a.vbx" becomes
        // "app/pages/a.xml".
        QString name = entry;
        return QStringLiteral("app/") + name.replace(QLatin1String(".vbx"), QLatin1String(".xml"));
    }
    if (entry == IndexEntry)
        return QStringLiteral("app/Main.xml");
    return QStringLiteral("app/") + entry;
}

// The part of the entry name after the last "/" or "\" and before the last ".".
QString BaseName(const QString& entry)
{
    // Without any separator both searches give -1, and mid(0) below takes the whole name.
    // "pages/{A1}.vbx" gives "{A1}".
    const qsizetype slash = std::max(entry.lastIndexOf(QLatin1Char('/')), entry.lastIndexOf(QLatin1Char('\\')));
    const QString file = entry.mid(slash + 1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? file : file.left(dot);
}

// The page size and platform the index gives pages that name none.
std::pair<QSize, TVellPlatform> ProjectPageDefaults(const QByteArray& index)
{
    // These values stand when the index is empty, cannot be parsed or holds no usable size.
    QSize size(1100, 800);
    TVellPlatform platform = TVellPlatform::MtWeb;
    pugi::xml_document document;
    if (!document.load_buffer(index.constData(), size_t(index.size())))
        return {size, platform};
    const pugi::xml_node param = document.document_element().child("params").child("projectParam");
    EnumFromText(GetXmlAttrText(param, QStringLiteral("platform"), QString()), platform);
    const QString text = GetXmlAttrText(param, QStringLiteral("pageSize"), QString()).trimmed();
    // "(1280, 720)" is cut to "1280, 720", split at the comma and trimmed, which gives 1280 by
    // 720. "(1280)" or "(1280,0)" fails the checks below and leaves 1100 by 800.
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) {
        const QStringList parts = text.mid(1, text.size() - 2).split(QLatin1Char(','));
        bool okW = false, okH = false;
        const int w = parts.size() == 2 ? parts[0].trimmed().toInt(&okW) : 0;
        const int h = parts.size() == 2 ? parts[1].trimmed().toInt(&okH) : 0;
        if (okW && okH && w > 0 && h > 0)
            size = QSize(w, h);
    }
    return {size, platform};
}

// The index of the page or master entry of that ID.
int SourceEntryOf(TZipFileEx& source, const QString& id)
{
    // A linear search in archive order; the first matching entry is taken. It runs only for pages
    // and masters that are painted from their stored XML.
    for (int i = 0; i < source.FileCount(); ++i) {
        const QString name = source.GetFileName(i);
        if (name.endsWith(QLatin1String(".vbx")) && BaseName(name) == id)
            return i;
    }
    throw EKarvexError(QStringLiteral("The page %1 is missing.").arg(id));
}

} // namespace

std::map<QString, QByteArray> THtmlExporter::BuiltInTemplate()
{
    std::map<QString, QByteArray> files;
    const QString root = QStringLiteral(":/html-player");
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A resource that cannot be opened is left out here; Build checks for the two entries it
        // cannot do without.
        if (file.open(QIODevice::ReadOnly))
            files[path.mid(root.size() + 1)] = file.readAll();
    }
    return files;
}

QString THtmlExporter::PackageFileName(const QString& projectName)
{
    return THtmlPackageText::SafeFileName(projectName, QStringLiteral("Prototype"));
}

QByteArray THtmlExporter::BuiltInIcon()
{
    QFile file(QStringLiteral(":/html-player/") + IconEntry);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives the same kind of map from either source, so Build need not know where the template came
// from.
std::map<QString, QByteArray> THtmlExporter::LoadTemplate() const
{
    if (FTemplatePath.isEmpty())
        return BuiltInTemplate();
    if (!QFileInfo::exists(FTemplatePath))
        throw EKarvexError(QStringLiteral("Template file cannot be found. Please reinstall Plotvane and try again."));
    TZipFileEx zip;
    zip.Open(FTemplatePath, TZipMode::zmRead);
    std::map<QString, QByteArray> files;
    for (int i = 0; i < zip.FileCount(); ++i) {
        const QString name = zip.GetFileName(i);
        // Folder entries carry no bytes; the writer makes folders as files need them.
        if (!name.endsWith(QLatin1Char('/')))
            files[name] = zip.Read(i);
    }
    return files;
}

bool THtmlExporter::Export(const QString& sourceArchive, const QString& projectName, const QString& folder,
                           const THtmlExportOptions& options, const TProgress& progress, QString* error)
{
    // The results of an earlier run are cleared first, so that the accessors speak of this run
    // alone.
    FOutputPath.clear();
    FCancelled = false;
    FUnpainted.clear();
    try {
        Build(sourceArchive, projectName, folder, options, progress);
        // TExportCancelled is no std::exception and has its own handler, which leaves *error
        // untouched: a caller tells a stop from a failure by WasCancelled.
        return true;
    } catch (const TExportCancelled&) {
        FCancelled = true;
    } catch (const EPlainError& e) {
        if (error)
            *error = e.Message();
    } catch (const std::exception& e) {
        if (error)
            *error = QStringLiteral("Export failed: %1").arg(QString::fromUtf8(e.what()));
    }
    // Both failure and cancellation end here, so a path is left only when Export returned true.
    FOutputPath.clear();
    return false;
}

// Does the whole export and reports trouble by throwing. The writer is a local object, so an
// exception on the way destroys it before Finish, and its destructor drops the unfinished package.
void THtmlExporter::Build(const QString& sourceArchive, const QString& projectName, const QString& folder,
                          const THtmlExportOptions& options, const TProgress& progress)
{
    // The options and the template are checked before the target folder is created or the writer
    // opened, so a refusal here leaves nothing on the disk.
    if (folder.isEmpty())
        throw EKarvexError(QStringLiteral("No target folder was chosen."));
    const QJsonDocument config = QJsonDocument::fromJson(options.ConfigJson.toUtf8());
    if (!config.isObject())
        throw EKarvexError(QStringLiteral("The player configuration is no JSON object."));

    std::map<QString, QByteArray> files = LoadTemplate();
    if (!files.count(ConfigEntry) || !files.count(StartPageEntry))
        throw EKarvexError(QStringLiteral("The player template lacks %1 or %2.").arg(ConfigEntry, StartPageEntry));
    const QString startPage = QString::fromUtf8(files[StartPageEntry]);
    const qsizetype marker = startPage.indexOf(DataMarker);
    if (marker < 0)
        throw EKarvexError(QStringLiteral("The player template's start page has no data marker."));
    // The start page is cut in two at the marker, which itself is dropped. Data blocks are
    // appended to the first part, and the tail follows once the last block is in.
    QString page = startPage.left(marker);
    const QString tail = startPage.mid(marker + DataMarker.size());
    // The configuration is written as it came, so that its members keep
    // their order; it was checked to be a JSON object above.
    QString configText = QString::fromUtf8(files[ConfigEntry]);
    configText.replace(ConfigMarker, QStringLiteral("window.config=") + options.ConfigJson.trimmed());

    TZipFileEx source;
    source.Open(sourceArchive, TZipMode::zmRead);
    if (!QDir().mkpath(folder))
        throw EKarvexError(QStringLiteral("The folder %1 cannot be created.").arg(folder));
    // The same project name gives "Shop.zip" or a folder "Shop", depending on the option.
    // InsideFolder then makes sure the result lies below the chosen folder.
    const QString name = PackageFileName(projectName);
    const QString target = THtmlPackageWriter::InsideFolder(
            folder, options.IsCompressZip ? name + QStringLiteral(".zip") : name);
    // Pictures go into the package as they are painted: holding them all
    // until the end made every page's painting slower as the heap grew.
    THtmlPackageWriter writer(target, options.IsCompressZip);
    // Template files are only kept for now: a file added later under the same name takes their
    // place. The two entries that are still being put together are held back.
    for (const auto& [entry, bytes] : files)
        if (entry != ConfigEntry && entry != StartPageEntry)
            writer.Keep(entry, bytes);

    const int entryCount = source.FileCount();
    const int index = source.IndexOf(IndexEntry);
    // An archive without an index still exports: the page defaults apply and no ID is known as a
    // master.
    const QByteArray indexXml = index >= 0 ? source.Read(index) : QByteArray();
    const auto [pageSize, platform] = ProjectPageDefaults(indexXml);
    THtmlArchiveProject project(indexXml);
    // The pages are painted from the archive, not from an open project: the
    // pictures they name are unpacked for the painting only.
    QTemporaryDir pictureFolder;
    // The folder is removed when Build ends, so the paths put into the pages hold only while
    // painting goes on.
    if (!pictureFolder.isValid())
        throw EKarvexError(QStringLiteral("No temporary folder could be made for the pictures."));
    THtmlArchivePictures pictures(source, pictureFolder.path());
    QStringList painted;
    // Pages count twice, once for copying and once for painting. With 10 entries, 4 of them pages,
    // steps is 14; the total reported is 15, the last step being the finished package.
    int steps = entryCount;
    for (int i = 0; i < entryCount; ++i)
        if (source.GetFileName(i).endsWith(QLatin1String(".vbx")))
            ++steps;
    int step = 0;
    for (int i = 0; i < entryCount; ++i) {
        const QString entry = source.GetFileName(i);
        if (entry.endsWith(QLatin1Char('/')))
            continue;
        // One such name stops the whole export; the entry is not skipped, so no package is made
        // that silently lacks a part of the project.
        if (!THtmlPackageText::IsSafeEntryName(entry))
            throw EKarvexError(QStringLiteral("The project holds an entry with an unsafe name: %1").arg(entry));
        const bool isPage = entry.endsWith(QLatin1String(".vbx"));
        // A zip package copies the other entries as they are stored; only
        // the texts the start page carries are read.
        const QByteArray bytes =
                !options.IsCompressZip || isPage || entry == IndexEntry ? source.Read(i) : QByteArray();
        // A folder package writes the bytes, a zip package takes entry i straight from the source
        // and does not look at them.
        writer.AddCopy(PackageName(entry), bytes, source, i);
        if (entry == IndexEntry) {
            page += THtmlPackageText::ScriptElement(QStringLiteral("main"), XmlType,
                                                    THtmlPackageText::EscapeScriptText(Utf8Text(bytes)));
        } else if (isPage) {
            const QString id = BaseName(entry);
            // An entry whose ID fails this check is still copied into the package, but gets no
            // data block and is not painted.
            if (THtmlPackageText::IsValidScriptID(id)) {
                page += THtmlPackageText::ScriptElement(id, XmlType, THtmlPackageText::EscapeScriptText(Utf8Text(bytes)));
                // Only the copy meant for painting has its picture keys replaced. The data block
                // above carries the page as stored, since the temporary paths mean nothing in a
                // browser.
                project.AddContent(id, pictures.WithPicturePaths(bytes));
                painted.append(id);
            }
        }
        if (progress && !progress(++step, steps + 1))
            throw TExportCancelled();
    }

    // Pages are painted as run mode shows them, with their master instances
    // and included pages filled in; a master is painted as it is stored.
    const THtmlPageRenderer renderer(pageSize, platform);
    QJsonObject manifests;
    // A second loop, because expanding a page may need masters and other pages from anywhere in
    // the archive; all of them must have been added first.
    for (const QString& id : painted) {
        try {
            const std::unique_ptr<pugi::xml_document> expanded = project.ExpandedPage(id);
            // Without an expanded document the stored XML is read again from the archive. This is
            // the way for masters and for pages that could not be expanded. The picture keys are
            // replaced here too; paths already worked out are taken from memory.
            const THtmlPagePictures result = expanded ? renderer.Render(expanded->document_element(), id)
                                                      : renderer.Render(pictures.WithPicturePaths(source.Read(SourceEntryOf(source, id))), id);
            for (const THtmlPictureFile& file : result.Files)
                writer.Add(file.Path, file.Png);
            // The manifest is keyed by the same ID as the page's data block.
            manifests[id] = result.Manifest;
        } catch (const EPlainError&) {
            FUnpainted.append(id);
        }
        if (progress && !progress(++step, steps + 1))
            throw TExportCancelled();
    }

    const QByteArray manifest = QJsonDocument(manifests).toJson(QJsonDocument::Compact);
    // No page can take this ID, as IsValidScriptID refuses everything that starts with "plv-".
    page += THtmlPackageText::ScriptElement(QStringLiteral("plv-pictures"), QStringLiteral("application/json"),
                                            QString::fromUtf8(THtmlPackageText::ScriptSafeJson(manifest)));
    page += tail;
    writer.Keep(ConfigEntry, configText.toUtf8());
    writer.Keep(StartPageEntry, page.toUtf8());
    // Keeping the picture under the icon's name replaces the template's icon, which is still
    // waiting unwritten in the writer.
    if (!options.BrowserIcon.isEmpty())
        writer.Keep(IconEntry, ReadWholeFile(options.BrowserIcon));
    // Writes what was kept and puts the package in place; until this returns, the output path
    // stays empty.
    writer.Finish();
    FOutputPath = target;
    source.Close();
    // The package is in place: a stop asked now comes too late to matter.
    if (progress)
        progress(steps + 1, steps + 1);
}
