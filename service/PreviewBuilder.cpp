/*
 * Turns project archives into player packages by running the export tool, and reads the platform
 * and format versions from a project's index entry. Build checks that the tool is there and queues
 * Make, which runs on the queue's thread. Make exports into a work folder, moves the finished
 * package to its own name, records it with the publication and only then removes the preview it
 * replaces. The publication store decides what is kept: a folder it does not name counts as left
 * over.
 */
#include "PreviewBuilder.h"

#include "ChildProcess.h"
#include "FolderBound.h"
#include "PasswordHash.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

namespace PlvService {

namespace {

const char* const KPreviewIndexEntry = "Main.vdk";

bool PreviewWriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The tool's last words, for the reply: one line, short, printable.
QString PreviewToolMessage(const QString& outputFile)
{
    QFile file(outputFile);
    QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    // Keeps the last three lines. Their line breaks become blanks below, and the cut to 300
    // characters takes from the front, so the end of the message stays.
    text = text.section(QLatin1Char('\n'), -3);
    for (QChar& c : text)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return text.right(300);
}

} // namespace

// The queue's bound is read from FLimits and not from the parameter, which has been moved from by
// then; this needs FLimits declared ahead of FQueue. The stores and the sync handler are held by
// reference and must outlive the builder.
TPreviewBuilder::TPreviewBuilder(TSyncStore& sync, TSyncHandler& syncHandler, TPublishStore& publications,
                                 QString previewsFolder, TPreviewLimits limits)
    : FSync(sync), FSyncHandler(syncHandler), FPublications(publications), FFolder(std::move(previewsFolder)),
      FLimits(std::move(limits)), FQueue(FLimits.MaxPerOwner)
{
    QDir().mkpath(FFolder);
}

// Meant for the start, before any Build: the work folder of a running export is named by no
// publication either and would be removed under it.
void TPreviewBuilder::RemoveLeftOvers()
{
    // Work folders of exports cut short, and previews that a crash kept
    // from being put in place or discarded: no publication names them.
    const QSet<QString> named = FPublications.PreviewFolders();
    QDir folder(FFolder);
    // Work folders start with a point, so they are listed only with QDir::Hidden.
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!named.contains(name))
            QDir(FolderPath(name)).removeRecursively();
}

QString TPreviewBuilder::FolderPath(const QString& folder) const
{
    return FFolder + QLatin1Char('/') + folder;
}

// Takes a plain folder name only. An empty one would resolve to the previews folder itself and
// "..", to its parent, and both would be removed with all they hold.
void TPreviewBuilder::Discard(const QString& folder)
{
    if (!folder.isEmpty() && !folder.contains(QLatin1Char('/')) && !folder.startsWith(QLatin1Char('.')))
        QDir(FolderPath(folder)).removeRecursively();
}

QString TPreviewBuilder::PlatformOf(const TSyncProject& project)
{
    // The index of a version maps entry names to digests, and the digest leads to the stored
    // content. Without the entry the lookup goes on with nothing and ends at the default.
    const QString digest = FSync.IndexAt(project.Row, project.Version).value(QLatin1String(KPreviewIndexEntry));
    return PlatformOfIndex(digest.isEmpty() ? std::nullopt : FSync.Blob(project.Row, digest));
}

QString TPreviewBuilder::PlatformOfIndex(const std::optional<std::string>& xml)
{
    pugi::xml_document document;
    if (!xml || !document.load_buffer(xml->data(), xml->size()))
        return QStringLiteral("MtWeb");
    const QString platform = QString::fromUtf8(
            document.document_element().child("params").child("projectParam").attribute("platform").as_string());
    static const QStringList known{QStringLiteral("MtMobile"), QStringLiteral("MtPad"), QStringLiteral("MtWeb"),
                                   QStringLiteral("MtDesktop"), QStringLiteral("MtBlank"), QStringLiteral("MtCustom")};
    // A missing attribute reads as an empty text, which is not in the list either, so it ends at
    // "MtWeb" like an unknown name.
    return known.contains(platform) ? platform : QStringLiteral("MtWeb");
}

std::pair<QString, QString> TPreviewBuilder::VersionsOf(const TSyncProject& project)
{
    const QString digest = FSync.IndexAt(project.Row, project.Version).value(QLatin1String(KPreviewIndexEntry));
    return VersionsOfIndex(digest.isEmpty() ? std::nullopt : FSync.Blob(project.Row, digest));
}

std::pair<QString, QString> TPreviewBuilder::VersionsOfIndex(const std::optional<std::string>& xml)
{
    pugi::xml_document document;
    if (!xml || !document.load_buffer(xml->data(), xml->size()))
        return {};
    const pugi::xml_node params = document.document_element().child("params");
    // "2.9" is returned as it is, a missing version gives "1.0", and "2.9b" gives an empty text.
    const auto version = [&](const char* part) {
        const QString text = QString::fromUtf8(params.child(part).attribute("version").as_string()).trimmed();
        // A version is a short text of digits and points; anything else is not passed on.
        static const QRegularExpression shape(QStringLiteral("^[0-9]{1,4}(\\.[0-9]{1,4}){0,3}$"));
        return text.isEmpty() ? QStringLiteral("1.0") : (shape.match(text).hasMatch() ? text : QString());
    };
    return {version("projectParam"), version("pageParam")};
}

// Returns the error, or nothing with packageFolder set. The files written here lie below work, and
// so does the package, so the caller must move it out before removing that folder.
std::optional<QString> TPreviewBuilder::Export(const TPreviewSource& source, const QString& work, QString& packageFolder)
{
    const std::optional<std::string> archive = source.Archive ? source.Archive() : std::nullopt;
    if (!archive)
        return QStringLiteral("A stored entry of the project is missing.");
    const QString projectFile = work + QStringLiteral("/preview.vd");
    const QString output = work + QStringLiteral("/out");
    QStringList arguments{projectFile, output};
    if (!PreviewWriteAll(projectFile, QByteArray::fromStdString(*archive)))
        return QStringLiteral("The project could not be written for the export.");
    // The options file is a positional argument after the output folder, left out when there are
    // no options, so it has to be added before the first "--" argument.
    if (!source.Config.trimmed().isEmpty()) {
        arguments << work + QStringLiteral("/config.json");
        if (!PreviewWriteAll(arguments.last(), source.Config.toUtf8()))
            return QStringLiteral("The preview options could not be written for the export.");
    }
    arguments << QStringLiteral("--folder");
    if (!FLimits.LogFolder.isEmpty()) {
        TFolderBound::Trim(FLimits.LogFolder, FLimits.LogFolderBytes);
        arguments << QStringLiteral("--log-folder") << FLimits.LogFolder;
    }
    const QString log = work + QStringLiteral("/export.log");
    // The export's own temporary files go with the work folder: an export
    // stopped by its limits or by the service leaves none behind in the
    // system's temporary folder.
    const QString temp = work + QStringLiteral("/tmp");
    if (!QDir().mkpath(temp))
        return QStringLiteral("The temporary folder of the export could not be made.");
    // The queue's stop flag goes along so that the service need not sit out a long export when it
    // shuts down.
    const TChildResult result = TChildProcess::Run(FLimits.ToolPath, arguments, FLimits.TimeoutMs, FLimits.MemoryBytes, log,
                                                   &FQueue.Stopping(), temp);
    if (!result.Started)
        return QStringLiteral("The HTML export tool could not be started.");
    if (result.TimedOut)
        return QStringLiteral("The HTML export took longer than %1 seconds and was stopped.").arg(FLimits.TimeoutMs / 1000);
    // Reached by a tool that reported an error as well as by one that did not exit by itself; the
    // end of its log is the only explanation passed on.
    if (!result.Exited || result.ExitCode != 0)
        return QStringLiteral("The HTML export failed: %1").arg(PreviewToolMessage(log));
    // The tool picks the name of the package folder, so it is found by looking: exactly one
    // folder, with an index.html inside, counts as a result.
    const QStringList made = QDir(output).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (made.size() != 1 || !QFileInfo::exists(output + QLatin1Char('/') + made.first() + QStringLiteral("/index.html")))
        return QStringLiteral("The HTML export made no player package.");
    packageFolder = output + QLatin1Char('/') + made.first();
    return std::nullopt;
}

std::optional<QString> TPreviewBuilder::Build(const TSyncProject& project)
{
    TPreviewSource source;
    source.Row = project.Row;
    source.Version = project.Version;
    source.Config = project.Config;
    // The project is captured by value, as the job runs after this call may have returned. The
    // archive is put together only when the job's turn comes, yet for the version asked for here.
    source.Archive = [this, project]() -> std::optional<std::string> {
        const std::shared_ptr<const std::string> archive = FSyncHandler.StateArchive(project, project.Version);
        return archive ? std::optional<std::string>(*archive) : std::nullopt;
    };
    // The prefix keeps account 7, "account:7", apart from other kinds of owners that share the
    // queue.
    source.Owner = QStringLiteral("account:%1").arg(project.Account);
    return Build(source);
}

std::optional<QString> TPreviewBuilder::ToolProblem() const
{
    const QFileInfo tool(FLimits.ToolPath);
    if (tool.isFile() && tool.isExecutable())
        return std::nullopt;
    return QStringLiteral("The HTML export tool %1 is missing or cannot be run, so no preview can be made; it is built with the "
                          "program (the build target plotvane-export-html).").arg(FLimits.ToolPath);
}

// Returning nothing means either that the preview was made or that it is still on its way, when
// the wait was off or ran out. An error that comes after that reaches the owner through
// SetPreviewError only.
std::optional<QString> TPreviewBuilder::Build(const TPreviewSource& source, bool wait)
{
    // Told at once: a publication answered "being made" would never be.
    if (std::optional<QString> problem = ToolProblem())
        return problem;
    // The row is the queue's key, so a second request for the same publication replaces the one
    // still waiting.
    const std::shared_ptr<const TPreviewQueue::TTicket> ticket = FQueue.Add(source.Row, source.Owner, [this, source] { return Make(source); });
    if (!ticket)
        return QStringLiteral("Too many previews of this account are being made; please try again when they are done.");
    if (wait && FLimits.WaitMs > 0 && FQueue.Wait(ticket, FLimits.WaitMs))
        return ticket->Error;
    return std::nullopt;
}

// Runs on the queue's thread, so the publication can change at any moment meanwhile; it is read at
// the start and again after the export.
std::optional<QString> TPreviewBuilder::Make(const TPreviewSource& source)
{
    // Unpublished while it waited: nothing to make.
    const std::optional<TPublication> asked = FPublications.Of(source.Row);
    if (!asked || !asked->Published)
        return std::nullopt;
    const QString work = FolderPath(QStringLiteral(".work-") + QString::fromLatin1(TPasswordHash::RandomBytes(8).toHex()));
    QDir().mkpath(work);
    QString package;
    std::optional<QString> error = Export(source, work, package);
    // Row 12 at version 5 gives "12-5-" and 16 random digits. The random part lets a rebuild of
    // the same version, after changed options for instance, stand beside the folder still being
    // shown.
    const QString name = QStringLiteral("%1-%2-%3").arg(source.Row).arg(source.Version)
                                 .arg(QString::fromLatin1(TPasswordHash::RandomBytes(8).toHex()));
    // The work folder lies in the previews folder too, so the package is moved as a whole and not
    // copied file by file.
    if (!error && !QDir().rename(package, FolderPath(name)))
        error = QStringLiteral("The preview could not be put in place.");
    QDir(work).removeRecursively();
    // An export can take minutes, in which the owner may have unpublished the project.
    const std::optional<TPublication> before = FPublications.Of(source.Row);
    if (error) {
        // A first publication without a preview is no publication.
        if (before && before->Published && before->PreviewFolder.isEmpty())
            FPublications.Unpublish(source.Row);
        FPublications.SetPreviewError(source.Row, *error);
        return error;
    }
    if (!before || !before->Published) {
        // Unpublished during the export: no publication will name the new folder, so it goes at
        // once.
        Discard(name);
        return std::nullopt;
    }
    // The new folder is recorded before the old one is removed, so the publication does not point
    // at a folder already gone.
    FPublications.SetPreview(source.Row, name, source.Version);
    Discard(before->PreviewFolder);
    return std::nullopt;
}

} // namespace PlvService
