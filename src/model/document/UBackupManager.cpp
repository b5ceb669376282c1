/*
 * Makes, lists and restores backup archives of projects. A backup of the open project passes
 * through DoCreateBackupEntry: the archive is built in memory, checked, written, and its entry put
 * at the front of FBackupList. A listing reads the folder on a pool thread and returns through the
 * scheduler to FinishLoading, which merges it with backups made meanwhile. FBackupList owns the
 * entries; FAllBackupList only points to them and is rebuilt when they change. A restore into the
 * open project ends in a reload that frees this object, so it works from copies.
 */
#include "model/document/UBackupManager.h"

#include "base/core/FileUtils.h"
#include "base/core/WholeFile.h"
#include "base/web/UVellLoggers.h"
#include "base/core/Logger.h"
#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"
#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/document/UPersonalArchive.h"
#include "model/document/UVellAbstractPageDocument.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UZipFileEx.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThreadPool>

#include <algorithm>
#include <pugixml.hpp>

namespace {

// The archive entry parsed as XML by ReadIndex; its root element carries the project's ID and
// name.
const QString BackupIndexEntry = QStringLiteral("Main.vdk");

void LogBackupInfo(const QString& text)
{
    TLogger::GetInstance()->Info(text);
}

void LogBackupError(const QString& text)
{
    TLogger::GetInstance()->Error(text);
}

// A failed read becomes an EPlainError whose text is the reason followed by the file name, so
// callers need no check of the result.
QByteArray ReadFileBytes(const QString& fileName)
{
    return ReadWholeFile(fileName, [](const QString& name, const QString& reason) { throw EPlainError(reason + " " + name); });
}

// Taken by value because QBuffer needs a non-const array; Qt shares the data, so reading makes no
// deep copy.
bool IsProjectArchive(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return TProjectManager::ValidateFileFormat(&buffer);
}

// Runs change on the archive held in bytes, opened for writing.
template <class TChange>
void ChangeArchive(QByteArray& bytes, TChange change)
{
    // The zip works through the buffer directly on the caller's bytes, so the result is there once
    // the zip is closed. The zip is declared after the buffer and is therefore destroyed before
    // it, also when change throws.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmReadWrite);
    change(zip);
    zip.Close();
}

// Replaces an entry of the same name instead of adding a second one, since a zip may hold two
// entries with equal names. A file that already carries a property entry thus ends up with just
// the new one.
void PutEntry(TZipFileEx& zip, const QString& name, const QByteArray& content)
{
    if (zip.IndexOf(name) >= 0)
        zip.Delete(name);
    zip.Add(content, name, zcDeflate);
}

// An archive without the entry is left as it is; that is no error.
void RemoveEntry(QByteArray& bytes, const QString& name)
{
    ChangeArchive(bytes, [&name](TZipFileEx& zip) {
        if (zip.IndexOf(name) >= 0)
            zip.Delete(name);
    });
}

// Never returns null: an index that cannot be parsed or has no root element raises, so callers may
// use document_element() at once.
std::unique_ptr<pugi::xml_document> ReadIndex(TZipFileEx& zip)
{
    auto index = TVellAbstractPageDocument::ParseDocument(zip.Read(BackupIndexEntry), BackupIndexEntry);
    if (!index || !index->document_element())
        throw EPlainError(QStringLiteral("The project index is damaged."));
    return index;
}

// The project's own ID and title, from the index of its archive.
QPair<QString, QString> ArchiveIdentity(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    const auto index = ReadIndex(zip);
    const pugi::xml_node root = index->document_element();
    // The ID is trimmed because it becomes part of the file name and is compared exactly when
    // listing; the title is kept as written.
    return {GetXmlAttrText(root, QStringLiteral("ID"), QString()).trimmed(),
            GetXmlAttrText(root, QStringLiteral("name"), QString())};
}

// Only our own files are ever deleted by pruning.
void DeleteBackupFile(const QString& fileName)
{
    if (fileName.endsWith(TBackupEntry::FileExtension, Qt::CaseInsensitive))
        DeleteFileSafe(fileName, false);
}

// A restore target named by a backup or by the caller: a full path that
// does not climb out of its folders.
void CheckTargetPath(const QString& path)
{
    // Only a whole path part ".." is refused: "C:/a/../b" fails, while a folder called "a..b"
    // passes. Native separators are converted first so that backslashes on Windows split as well.
    // An empty or relative path raises too.
    if (path.trimmed().isEmpty() || !QDir::isAbsolutePath(path) ||
        QDir::fromNativeSeparators(path).split(QLatin1Char('/')).contains(QStringLiteral("..")))
        throw EPlainError("Invalid project path: " + path);
}

// Each argument takes the first "%s" still in the text, so the arguments must stand in the order
// of the placeholders. Arguments left over once no placeholder remains are ignored.
QString FormatText(QString text, const QStringList& args)
{
    for (const QString& arg : args) {
        const int at = text.indexOf(QLatin1String("%s"));
        if (at < 0)
            break;
        text.replace(at, 2, arg);
    }
    return text;
}

// Orders the list as BackupList promises: newest first, with the backups of one project side by
// side. RebuildAllBackupList depends on that grouping.
void SortAndGroup(TBackupEntryList& list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a->BackupTime() > b->BackupTime();
    });
    // A project's rank is the place of its newest backup among the projects. With A 12:00, B 11:00
    // and A 10:00, A gets 0 and B gets 1, which gives A 12:00, A 10:00, B 11:00. The second sort
    // must be stable, or the time order within a project would be lost.
    QHash<QString, int> rank;
    for (const auto& entry : list)
        if (!rank.contains(entry->ProjectID()))
            rank.insert(entry->ProjectID(), int(rank.size()));
    std::stable_sort(list.begin(), list.end(), [&rank](const auto& a, const auto& b) {
        return rank.value(a->ProjectID()) < rank.value(b->ProjectID());
    });
}

} // namespace

// ---- Timer.

TBackupTimer::TBackupTimer(std::function<void()> onTimer) : FOnTimer(std::move(onTimer)) {}

TBackupTimer::~TBackupTimer()
{
    // The pending call holds this timer's pointer, so it is withdrawn before the object goes.
    Rtl::TScheduler::Instance().Cancel(FCall);
}

void TBackupTimer::SetEnabled(bool value)
{
    // Without this check, switching on twice would schedule a second call and lose the ID of the
    // first, which could then no longer be cancelled.
    if (value == FEnabled)
        return;
    FEnabled = value;
    if (value)
        Schedule();
    else
        Rtl::TScheduler::Instance().Cancel(FCall);
}

void TBackupTimer::SetInterval(int ms)
{
    FInterval = ms;
    if (!FEnabled)
        return;
    // The old call is cancelled before a new one replaces its ID in FCall; otherwise both would
    // fire.
    Rtl::TScheduler::Instance().Cancel(FCall);
    Schedule();
}

void TBackupTimer::Schedule()
{
    FCall = Rtl::TScheduler::Instance().CallLater(FInterval, [this] { Fire(); }, &FLifeOwner);
}

void TBackupTimer::Fire()
{
    if (!FEnabled)
        return;
    // The next call is scheduled before the callback runs. OnTimer switches the timer off and on
    // again, which cancels this call and starts a fresh interval; scheduling afterwards would add
    // a second call beside that one, and the timer would run twice from then on.
    Schedule();
    FOnTimer();
}

// ---- Manager.

struct TBackupManager::TRestoreRequest {
    QString BackupFile;
    QString ProjectName;
    // Used as the target only for a team backup; any other backup goes over the open project's own
    // file.
    QString ProjectPath;
    TVellProjectType ProjectType;
};

TBackupManager::TBackupManager(TProjectManager* manager) : FManager(manager)
{
    // Without a project there is no timer, and the methods that use it test the pointer. Where
    // FBackupTimer exists, FManager is therefore not null.
    if (!manager)
        return;
    FBackupTimer = std::make_unique<TBackupTimer>([this] { OnTimer(); });
    SetBackupInterval(AppOption()->Project()->AutoBackupInternal);
}

TBackupManager::~TBackupManager()
{
    // The timer's callback uses this object, so the timer goes first, while the other members
    // still exist.
    FBackupTimer.reset();
}

bool TBackupManager::BackupEnable() const
{
    return FBackupTimer && FBackupTimer->Enabled();
}

void TBackupManager::SetBackupEnable(bool value)
{
    // Switching on is a request only: with IsUseBackup() false the timer ends up off, also when a
    // caller merely puts back an earlier state.
    if (FBackupTimer)
        FBackupTimer->SetEnabled(value && FManager->IsUseBackup());
}

void TBackupManager::SetBackupInterval(int minutes)
{
    // For example, 15 gives 900000 ms, while 3 or 90 falls back to 600000 ms.
    if (FBackupTimer)
        FBackupTimer->SetInterval(minutes >= 5 && minutes <= 60 ? minutes * 60000 : 600000);
}

// The pointers stay owned by FBackupList. They are good until the list changes: a new backup may
// prune entries, and a finished listing replaces them.
QList<TBackupEntry*> TBackupManager::BackupList() const
{
    QList<TBackupEntry*> list;
    for (const auto& entry : FBackupList)
        list << entry.get();
    return list;
}

QDateTime TBackupManager::Now() const
{
    return FNow ? FNow() : QDateTime::currentDateTime();
}

// ---- Making backups.

void TBackupManager::OnTimer()
{
    // A tick that meets other work is skipped; Fire has already scheduled the next one.
    if (!FManager || FManager->WorkerStatus() != TWorkerStatus::psNormal)
        return;
    // The timer is off while the backup is made, so the next interval counts from its end and not
    // from its start.
    SetBackupEnable(false);
    DoCreateBackupEntry(false, TBackupMode::bmNormal);
    SetBackupEnable(true);
}

TBackupEntry* TBackupManager::ForceBackup(TBackupMode mode)
{
    // The timer goes back to how it was: a forced backup must not switch on
    // backups that are off, as they are while a project opens.
    const bool wasEnabled = BackupEnable();
    SetBackupEnable(false);
    TBackupEntry* entry = nullptr;
    try {
        // Failures while building or writing are reported inside and come back as null. A missing
        // backup procedure raises, and for that the timer state has to be restored in the handler
        // too.
        entry = DoCreateBackupEntry(true, mode);
    } catch (...) {
        SetBackupEnable(wasEnabled);
        throw;
    }
    SetBackupEnable(wasEnabled);
    return entry;
}

bool TBackupManager::BackupNow()
{
    TBackupEntry* entry = ForceBackup(TBackupMode::bmSynchronize);
    // The file name is kept, not the entry: a listing may replace the entry object before
    // RestoreProject() looks for it.
    if (entry)
        FSafetyBackupFile = entry->BackupFilename();
    return entry != nullptr;
}

QString TBackupManager::MainModuleRandomCode() const
{
    return FManager->VellDocument()->MainModule()->RandomCode();
}

// The main module's code serves as a change mark: if it equals the one stored at the last
// successful backup, there is nothing new to save. Asked only for backups that are not forced.
bool TBackupManager::IsUnchangedOrBusy() const
{
    return FManager->WorkerStatus() != TWorkerStatus::psNormal ||
           MainModuleRandomCode() == FLastBackupMainModuleRandomCode;
}

// Makes one backup of the open project. A backup that is not forced is skipped when the project is
// busy or unchanged, and marks the manager as psBackuping meanwhile; a forced one ignores and
// leaves the worker status. Returns null when skipped or failed.
TBackupEntry* TBackupManager::DoCreateBackupEntry(bool forced, TBackupMode mode)
{
    if (!FBackupCallback)
        throw EAssertionFailed(QStringLiteral("TBackupManager: no backup procedure."));
    if (!FManager || !FManager->VellDocument() || (!forced && IsUnchangedOrBusy()))
        return nullptr;
    // Read before the project is written, so that a change arriving during the backup still
    // differs from the stored code and is caught by the next tick.
    const QString code = MainModuleRandomCode();
    if (!forced)
        FManager->SetWorkerStatus(TWorkerStatus::psBackuping);
    TBackupEntry* made = nullptr;
    try {
        const bool isTeam = FManager->IsTeamProject();
        auto entry = NewEntry(FManager->ID(), FManager->Name(), mode);
        // A team project has no file of its own to go back to.
        entry->SetProjectPath(isTeam ? QString() : FManager->FileName());
        entry->SetProjectType(FManager->VellDocument()->ProjectParam().ProjectType);
        // The pages the image must hold, as the project has them now: a
        // backup that lacks one would restore the project with that page
        // emptied.
        const QStringList pages = FManager->VellDocument()->ContentEntryNames();
        const QByteArray bytes = BuildProjectBackup(*entry);
        WriteBackupFile(entry->BackupFilename(), bytes, pages);
        made = InsertEntry(std::move(entry));
        // Stored only after the file is written and listed; after a failure the old code remains,
        // and the next tick tries again.
        FLastBackupMainModuleRandomCode = code;
        LogBackupInfo("project name: " + made->ProjectName() + " backup success. BackupMode=" + BackupModeName(mode));
    } catch (...) {
        ReportBackupError(std::current_exception());
    }
    // Only the status set above is taken back; if it has become something else meanwhile, it is
    // left alone.
    if (!forced && FManager->WorkerStatus() == TWorkerStatus::psBackuping)
        FManager->SetWorkerStatus(TWorkerStatus::psNormal);
    return made;
}

std::unique_ptr<TBackupEntry> TBackupManager::NewEntry(const QString& id, const QString& name, TBackupMode mode)
{
    // One reading of the clock serves both the entry and its file name, so the two cannot
    // disagree.
    const QDateTime now = Now();
    const QString path = GetBackupFolder() + "/" + TBackupEntry::MakeFileName(id, name, now);
    auto entry = std::make_unique<TBackupEntry>(this, id, name, now, path);
    entry->SetBackupMode(mode);
    return entry;
}

// Builds the archive in three steps on the same bytes: the project itself, the property entry,
// then the after-callback, which for a team project strips team data.
QByteArray TBackupManager::BuildProjectBackup(TBackupEntry& entry)
{
    QByteArray bytes;
    {
        // The inner block ends the buffer's life before ChangeArchive opens another one on the
        // same bytes.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        FBackupCallback(buffer);
    }
    ChangeArchive(bytes, [&entry](TZipFileEx& zip) {
        PutEntry(zip, TBackupEntry::PropertyEntryName, entry.PropertyText());
    });
    if (FBackupSuccessCallback) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        FBackupSuccessCallback(buffer);
    }
    // Checked last, so that the check covers what the property entry and the after-callback did to
    // the archive. Nothing has reached the disk yet.
    if (!IsProjectArchive(bytes))
        throw EKarvexError("Check the backup file is abnormal. Filename: " + entry.BackupFilename());
    return bytes;
}

void TBackupManager::WriteBackupFile(const QString& path, const QByteArray& bytes, const QStringList& contentEntries)
{
    // QFileInfo compares the files the paths lead to, not just their spelling, so another way of
    // writing the project's path is caught as well.
    if (FManager && !FManager->FileName().isEmpty() && QFileInfo(path) == QFileInfo(FManager->FileName()))
        throw EPlainError("A backup may not replace the project file: " + path);
    ForceFileDirectory(path);
    TProjectManager::WriteFileSafely(path, bytes, {}, contentEntries);
}

// Puts the entry at the front, drops outdated ones and deletes files beyond MaxBackupCount. The
// returned pointer is never pruned, because removal takes place at the back and the limit is above
// one.
TBackupEntry* TBackupManager::InsertEntry(std::unique_ptr<TBackupEntry> entry)
{
    const QString fileName = entry->BackupFilename();
    // Names carry the time to the second, so two backups of a project within one second share a
    // file. The later one has replaced it, and the older entry would describe the same file twice.
    std::erase_if(FBackupList, [&fileName](const auto& e) { return e->BackupFilename() == fileName; });
    FBackupList.insert(FBackupList.begin(), std::move(entry));
    TBackupEntry* made = FBackupList.front().get();
    // The worker may have read the folder before this file existed; FinishLoading uses the name to
    // keep the entry.
    if (FIsLoading)
        FMadeWhileLoading.insert(fileName);
    // Entries whose file is gone are dropped before counting, so that they don't take up places
    // and push existing backups out.
    std::erase_if(FBackupList, [made](const auto& e) { return e.get() != made && !e->Validate(); });
    // With 60 entries present, the new one makes 61, and the last in the list loses its file and
    // its entry.
    while (int(FBackupList.size()) > MaxBackupCount) {
        DeleteBackupFile(FBackupList.back()->BackupFilename());
        FBackupList.pop_back();
    }
    RebuildAllBackupList();
    return made;
}

// Rethrows the stored exception to sort it by type. Everything is reported and logged, but a
// dialog appears only for a full disk or lack of memory, the two cases that get a message; the
// rest leave it empty.
void TBackupManager::ReportBackupError(const std::exception_ptr& error)
{
    QString errorText;
    TLastErrorType errorType = TLastErrorType::ertOther;
    try {
        std::rethrow_exception(error);
    } catch (const EProjectFileError& e) {
        errorText = e.Message();
        errorType = GetLastErrorType(e.SystemError());
    } catch (const std::bad_alloc&) {
        errorText = QStringLiteral("out of memory");
        errorType = TLastErrorType::ertOutOfMemory;
    } catch (const std::exception& e) {
        errorText = QString::fromUtf8(e.what());
    } catch (...) {
        errorText = QStringLiteral("UnKnown Error.");
    }
    QString message;
    if (errorType == TLastErrorType::ertNotEnoughDiskSpace)
        message = MessageText(TVellMessageID::msgBackupErrorByNotEnoughDiskSpace);
    else if (errorType == TLastErrorType::ertOutOfMemory)
        message = MessageText(TVellMessageID::msgBackupErrorByOutOfMemory);
    TVellLogger::PostReport(message.trimmed() + " " + errorText, QStringLiteral("TBackupManager.DoCreateBackupEntry"),
                            FManager ? FManager->FileName() : QString());
    LogBackupError("project backup error. info: " + errorText);
    if (!message.isEmpty())
        TAlert::Ok(message);
}

void TBackupManager::ForceBackup(const QString& fileName)
{
    const bool wasEnabled = BackupEnable();
    SetBackupEnable(false);
    try {
        QByteArray bytes = ReadFileBytes(fileName);
        // The file is the truth here: the project may be half read.
        const auto [id, title] = ArchiveIdentity(bytes);
        const bool isTeam = FManager && FManager->IsTeamProject();
        auto entry = NewEntry(id, title.isEmpty() ? QFileInfo(fileName).completeBaseName() : title,
                              TBackupMode::bmProjectCovert);
        // For a personal project the path is stored so that the backup knows which file it came
        // from; a team project gets an empty path.
        entry->SetProjectPath(isTeam ? QString() : fileName);
        entry->SetProjectType(isTeam ? TVellProjectType::ptTeamProject : TVellProjectType::ptPersonalProject);
        const QString path = entry->BackupFilename();
        // Only the copy in memory gets the property entry; the project file itself stays
        // untouched.
        ChangeArchive(bytes, [&entry](TZipFileEx& zip) {
            PutEntry(zip, TBackupEntry::PropertyEntryName, entry->PropertyText());
        });
        if (!IsProjectArchive(bytes))
            throw EKarvexError("Check the backup file is abnormal. Filename: " + path);
        try {
            WriteBackupFile(path, bytes);
        } catch (const std::exception& e) {
            // The path is added to the text here because the caller sees just the exception.
            throw EKarvexError(QString::fromUtf8(e.what()) + " " + path);
        }
        InsertEntry(std::move(entry));
    } catch (...) {
        SetBackupEnable(wasEnabled);
        throw;
    }
    SetBackupEnable(wasEnabled);
}

// ---- Listing.

void TBackupManager::LoadBackups()
{
    FIsLoading = true;
    const QString folder = GetBackupFolder();
    const QString projectID = FManager ? FManager->ID() : QString();
    // With no folder, or a project that has no ID yet, there is nothing to read. The load-complete
    // procedure then runs before this call returns.
    if (!QFileInfo(folder).isDir() || (FManager && projectID.isEmpty())) {
        FinishLoading({});
        return;
    }
    // Only the worker's own copies cross threads; the lists stay on this
    // thread and change when the finished listing arrives here.
    Rtl::TScheduler& scheduler = Rtl::TScheduler::Instance();
    // The shared number has two uses: the weak pointer tells whether the manager still lives, and
    // the value tells which listing is the latest. If two listings start as 1 and 2, the result of
    // 1 finds 2 stored and is dropped.
    const std::weak_ptr<int> life = FLife;
    const int generation = ++*FLife;
    // The global pool, not a detached thread: the application waits for it
    // before it ends.
    QThreadPool::globalInstance()->start([&scheduler, life, generation, folder, projectID, mode = FLoadMode,
                                          owner = this] {
        // Held by a shared pointer because the list itself can only be moved, while a queued
        // closure may have to be copied.
        auto listed = std::make_shared<TBackupEntryList>(ReadBackupFolder(folder, projectID, mode, owner));
        scheduler.Queue([life, generation, owner, listed] {
            const std::shared_ptr<int> alive = life.lock();
            // A later listing supersedes this one.
            if (alive && *alive == generation)
                owner->FinishLoading(std::move(*listed));
        });
    });
}

TBackupEntryList TBackupManager::ReadBackupFolder(const QString& folder, const QString& projectID,
                                                  TBackupLoadMode mode, TBackupManager* owner)
{
    TBackupEntryList list;
    try {
        const QStringList files = GetFilesByExtension(folder, TBackupEntry::FileExtension);
        // Read from the end; the stable sort keeps this order among equal times, which BlSimple
        // yields for all backups of one day.
        for (auto file = files.crbegin(); file != files.crend(); ++file) {
            // A quick test that avoids opening archives of other projects. The ID may also occur
            // elsewhere in a name, so the entry's own ID is compared exactly below.
            if (!projectID.isEmpty() && !QFileInfo(*file).fileName().contains(projectID))
                continue;
            std::unique_ptr<TBackupEntry> entry = mode == TBackupLoadMode::BlNormal
                                                      ? TBackupEntry::ReadFromArchive(*file, owner)
                                                      : TBackupEntry::ReadFromFileName(*file, owner);
            if (entry && (projectID.isEmpty() || entry->ProjectID() == projectID))
                list.push_back(std::move(entry));
        }
    } catch (...) {
        // Any failure gives an empty list, not a partial one; the exception must not escape into
        // the thread pool.
        list.clear();
    }
    SortAndGroup(list);
    return list;
}

void TBackupManager::FinishLoading(TBackupEntryList listed)
{
    // Rescues entries made during the listing, unless the worker has found their file too. Moving
    // leaves null pointers in FBackupList, so it must not be read again until it is replaced
    // below.
    for (auto& entry : FBackupList) {
        const QString fileName = entry->BackupFilename();
        if (FMadeWhileLoading.contains(fileName) &&
            std::none_of(listed.begin(), listed.end(), [&](const auto& e) { return e->BackupFilename() == fileName; }))
            listed.push_back(std::move(entry));
    }
    FMadeWhileLoading.clear();
    // Files may have been pruned or deleted since the worker saw them.
    std::erase_if(listed, [](const auto& e) { return !e->Validate(); });
    SortAndGroup(listed);
    // Cleared before the old entries are freed, since it points to them.
    FAllBackupList.clear();
    FBackupList = std::move(listed);
    RebuildAllBackupList();
    // Reset before the callback, so that the callback sees the listing as finished.
    FIsLoading = false;
    if (FLoadCompleteCallback)
        FLoadCompleteCallback();
}

void TBackupManager::RebuildAllBackupList()
{
    FAllBackupList.clear();
    if (FManager)
        return;
    for (const auto& entry : FBackupList) {
        // A new group starts whenever the project ID changes from the previous entry: A, A, B
        // gives two groups. An ungrouped A, B, A would list A twice.
        if (FAllBackupList.isEmpty() || FAllBackupList.last().first()->ProjectID() != entry->ProjectID())
            FAllBackupList.append(QList<TBackupEntry*>());
        FAllBackupList.last() << entry.get();
    }
}

// ---- Restoring.

bool TBackupManager::RestoreProject()
{
    const auto found = std::find_if(FBackupList.begin(), FBackupList.end(),
                                    [this](const auto& e) { return e->BackupFilename() == FSafetyBackupFile; });
    if (FSafetyBackupFile.isEmpty() || found == FBackupList.end())
        return false;
    // The reload inside may free this object, so nothing but a constant is returned afterwards.
    // True means that a backup was found and handed on; a failure is shown by the called overload.
    RestoreProject(found->get());
    return true;
}

void TBackupManager::RestoreProject(TBackupEntry* entry)
{
    if (!entry || !FManager)
        return;
    if (FManager->CanSaveAs()) {
        TAlert::Ok(MessageText(TVellMessageID::msgBackupRestoreProjectBeforeSave));
        return;
    }
    // Copies: the reopen at the end frees this manager and its entries.
    const TRestoreRequest request{entry->BackupFilename(), entry->ProjectName(), entry->ProjectPath(),
                                  entry->ProjectType()};
    try {
        DoRestoreProject(request);
    } catch (...) {
        // This function is static and gets the copied request, so it also works when the reload
        // throws after this object has gone.
        ReportRestoreFailure(std::current_exception(), request);
    }
}

void TBackupManager::DoRestoreProject(const TRestoreRequest& request)
{
    if (!QFileInfo(request.BackupFile).isFile())
        throw EFileNotFoundError(request.BackupFile);
    // Read first: the backup of the current state below may prune this one.
    const QByteArray backup = ReadFileBytes(request.BackupFile);
    if (!IsProjectArchive(backup))
        throw EKarvexError(MessageText(TVellMessageID::msgBackupFileHasBeenDamaged));
    // Keeps the current state before it is overwritten; not forced, so an unchanged project gets
    // no further copy.
    DoCreateBackupEntry(false, TBackupMode::bmNormal);
    // Copied to a local because the reload may free this object while the call is still running.
    TProjectManager* manager = FManager;
    if (manager->WorkerStatus() != TWorkerStatus::psNormal)
        return;
    WriteRestoredProject(request, backup);
    // Nothing of this object may be used from here on.
    manager->ReloadProjectThrowException(false);
}

void TBackupManager::WriteRestoredProject(const TRestoreRequest& request, QByteArray bytes)
{
    // On failure both the status and the timer go back to how they were. On success only the
    // status does, since the caller then reopens the project.
    const bool wasEnabled = BackupEnable();
    SetBackupEnable(false);
    FManager->SetWorkerStatus(TWorkerStatus::psRestore);
    try {
        // What the backup says about itself is no part of the project.
        RemoveEntry(bytes, TBackupEntry::PropertyEntryName);
        QString target = FManager->FileName();
        // A team backup is turned into a personal project and written to the path in the request;
        // any other replaces the open project's file.
        if (request.ProjectType == TVellProjectType::ptTeamProject) {
            TPersonalArchive::ExportAsPersonalProject(bytes);
            target = request.ProjectPath;
            CheckTargetPath(target);
            ForceFileDirectory(target);
        }
        TProjectManager::WriteFileSafely(target, bytes);
    } catch (...) {
        FManager->SetWorkerStatus(TWorkerStatus::psNormal);
        SetBackupEnable(wasEnabled);
        throw;
    }
    FManager->SetWorkerStatus(TWorkerStatus::psNormal);
}

// The handlers are tried in order, so the special cases stand before std::exception. A missing
// file gets a message with project and file name, an EKarvexError shows its own text, and anything
// else the general failure message.
void TBackupManager::ReportRestoreFailure(const std::exception_ptr& error, const TRestoreRequest& request)
{
    const QString module = QStringLiteral("TVellProjectTree.RestoreProject");
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const EFileNotFoundError& e) {
        TVellLogger::PostReport(e.Message(), module, request.BackupFile);
        text = FormatText(MessageText(TVellMessageID::msgBackupRestoreFailureByFileNotFound),
                          {request.ProjectName, request.BackupFile});
    } catch (const EKarvexError& e) {
        TVellLogger::PostReport(e.Message(), module, request.BackupFile);
        text = e.Message();
    } catch (const std::exception& e) {
        TVellLogger::PostReport(QString::fromUtf8(e.what()), module, request.BackupFile);
        text = MessageText(TVellMessageID::msgBackupRestoreFailure);
    } catch (...) {
        TVellLogger::PostReport(QStringLiteral("UnKnown Error."), module, request.BackupFile);
        text = MessageText(TVellMessageID::msgBackupRestoreFailure);
    }
    LogBackupError("Restore project error. " + text);
    TAlert::Ok(text);
}

void TBackupManager::RestoreProjectByGlobal(TBackupEntry* entry, const TRestoreProc& proc)
{
    try {
        if (!entry || !entry->Validate())
            throw EPlainError(QStringLiteral("file not found."));
        QByteArray bytes = ReadFileBytes(entry->BackupFilename());
        const QString target = entry->ProjectPath();
        // The path is checked before the folder is made, so a refused target leaves nothing on
        // disk.
        CheckTargetPath(target);
        ForceFileDirectory(target);
        RemoveEntry(bytes, TBackupEntry::PropertyEntryName);
        TPersonalArchive::ExportAsPersonalProject(bytes);
        TProjectManager::WriteFileSafely(target, bytes);
        if (entry->ProjectType() == TVellProjectType::ptTeamProject) {
            // The file is already written at this point; the answer only decides whether proc
            // receives its path.
            const int answer = TAlert::YesNo(MessageText(TVellMessageID::msgBackupExportCompleteAlert));
            if ((answer == mrOk || answer == mrYes) && proc)
                proc(target);
        } else if (proc) {
            proc(target);
        }
    } catch (const std::exception& e) {
        TVellLogger::PostReport(QString::fromUtf8(e.what()), QStringLiteral("RestoreProjectByGlobal"), QString());
        LogBackupError("RestoreProjectByGlobal error. " + QString::fromUtf8(e.what()));
        TAlert::Ok(MessageText(TVellMessageID::msgBackupRestoreFailure));
    }
}

// ---- Cleaning.

qint64 TBackupManager::GetBackupDiskSize()
{
    // Only measures: deleting is the clean-up's work, which the user asks for.
    const QString folder = GetBackupFolder();
    if (!QFileInfo(folder).isDir())
        return 0;
    qint64 size = 0;
    const QDir dir(folder);
    // Hidden and system files count as well, subfolders do not. Links are skipped because
    // QFileInfo would give the size of the file they lead to.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!info.isSymLink() && info.fileName().endsWith(TBackupEntry::FileExtension, Qt::CaseInsensitive))
            size += info.size();
    }
    return size;
}

// ---- Factory.

std::unique_ptr<TBackupManager> TBackupFactory::CreateBackupManager(TProjectManager& manager)
{
    auto backups = std::make_unique<TBackupManager>(&manager);
    // Both callbacks hold the project manager by reference, so it must outlive the backup manager.
    backups->SetBackupCallback([&manager](QIODevice& stream) {
        TVellDocument* document = manager.VellDocument();
        // Raised within DoCreateBackupEntry's try block, so it ends as a reported failure and a
        // null entry.
        if (!document)
            throw EPlainError(QStringLiteral("No project is open."));
        stream.seek(0);
        document->Write(stream, true, false);
    });
    backups->SetBackupAfterCallback([&manager](QIODevice& stream) {
        if (manager.IsTeamProject())
            TPersonalArchive::StripTeamProjectInfo(stream);
    });
    backups->SetLoadCompleteCallback([] {});
    return backups;
}
