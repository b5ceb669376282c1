/*
 * Holds one open project at a time: its file name, the file's bytes in memory, the document parsed
 * from them, a backup manager and the display panels. Opening clears the previous project, reads
 * and validates the file, parses it into a new document, builds the panels, and only then restarts
 * the notifications that NewDocument suspended. Creating a project takes the same path with an
 * added home page in place of a file. When either fails midway, the half-built state is cleared
 * before the error is shown. Once a project is open, SetPageItemModifiedChange keeps the modified
 * flags of the module roots in step with their nodes.
 */
#include "model/document/UProjectManager.h"
#include "base/core/NestingLimits.h"

#include "base/web/UVellLoggers.h"
#include "base/core/Logger.h"
#include "base/core/TextCoding.h"
#include "base/utils/UGlobalTypes.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/document/UBackupManager.h"
#include "model/document/UCarriedProject.h"
#include "model/document/UFileRangeDevice.h"
#include "model/document/UHistoryProjectManager.h"
#include "model/document/UProjectDocumentNotify.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UZipFileEx.h"
#include "model/document/UClosedDocuments.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <unistd.h>

namespace {

// Takes the place of a team service when none is set, so that FTeamService can be called without a
// null check.
class TNullTeamService : public IProjectTeamService {
public:
    QString MakeFilePath(const QString&, const QString&, const QString&) override { return {}; }
    // Drops only the last suffix: "plan.v2.vd" gives "plan.v2".
    QString GetFileTitleName(const QString& fileName) override { return QFileInfo(fileName).completeBaseName(); }
    void ConvertToTeamFile(const QString&) override {}
};

// The entry that makes an archive a project: the plain format check looks for nothing else, and
// the enterprise check parses it as XML.
const QString IndexEntry = QStringLiteral("Main.vdk");

// The "read-only attribute" of a file: no write permission for its owner.
// Permission bits rather than access(), which says yes to root.
bool IsReadOnlyFile(const QString& fileName)
{
    // The answer means something only for an existing file, so both callers test that as well.
    return !(QFileInfo(fileName).permissions() & QFileDevice::WriteOwner);
}

// The user's own file with its write permission off gets it back, so that
// the project opens and saves as usual. Another user's file is left as its
// owner set it, even where the system would let us change it.
void MakeOwnFileWritable(const QString& fileName)
{
    // The effective user is compared, so a process running as root leaves the files of other users
    // alone.
    const QFileInfo info(fileName);
    if (!info.exists() || !IsReadOnlyFile(fileName) || info.ownerId() != ::geteuid())
        return;
    // The bit is added to those already set, so mode 0444 becomes 0644. A failure is only logged:
    // loading goes on, and the file then counts as write-protected.
    if (!QFile::setPermissions(fileName, info.permissions() | QFileDevice::WriteOwner))
        TLogger::GetInstance()->Warn("Cannot make the project file writable: " + fileName);
}

void LogInfo(const QString& text)
{
    TLogger::GetInstance()->Info(text);
}

void LogError(const QString& text)
{
    TLogger::GetInstance()->Error(text);
}

} // namespace

// The backup factory is only stored here and runs when a project is opened or created, so
// SetBackupManagerFactory can still replace it before that.
TProjectManager::TProjectManager(std::shared_ptr<IProjectPanelFactory> panelFactory)
    : FBackupManagerFactory([](TProjectManager& manager) { return TBackupFactory::CreateBackupManager(manager); }),
      FPanelFactory(std::move(panelFactory)),
      FPromptAlert(TProjectManagerFactory::CurrentFactory().CreateProjectAlert()),
      FEventsAdapter(std::make_unique<TProjectEventAdapter>(this)),
      FTeamService(std::make_shared<TNullTeamService>())
{
    // The factory may supply no alert; the open and create paths call FPromptAlert without
    // checking it.
    if (!FPromptAlert)
        FPromptAlert = std::make_shared<TProjectDefaultAlert>();
}

TProjectManager::~TProjectManager()
{
    // Goes first, while the document and the panels still exist.
    NotifyFreeing();
    SetBackupTimerEnabled(false);
    ClearProject();
}

// ---- State.

QString TProjectManager::Name() const
{
    return FDocument ? FDocument->ProjectParam().Title : GetDefaultProjectName();
}

// An unsaved project has no file name and gets the default one. Otherwise only the last suffix
// goes: "My.plan.vd" gives "My.plan".
QString TProjectManager::FileNameWithoutExtension() const
{
    if (FFileName.isEmpty())
        return GetDefaultProjectName();
    return QFileInfo(FFileName.trimmed()).completeBaseName();
}

QString TProjectManager::ID() const
{
    return FDocument ? FDocument->ProjectParam().ID : QString();
}

// One busy status cannot replace another: during psOpening a request for a different busy status
// is dropped without notice, and only psNormal ends it. Whoever sets a busy status must therefore
// set psNormal again on failure too, as DoOpenProject does.
void TProjectManager::SetWorkerStatus(TWorkerStatus value)
{
    if (value == TWorkerStatus::psNormal || FWorkerStatus == TWorkerStatus::psNormal)
        FWorkerStatus = value;
}

TVellAbstractDocument* TProjectManager::Document() const
{
    return FDocument.get();
}

bool TProjectManager::IsTeamProject() const
{
    return FDocument && FDocument->ProjectParam().ProjectType == TVellProjectType::ptTeamProject;
}

// Takes effect at the next open or create; a backup manager that already exists stays.
void TProjectManager::SetBackupManagerFactory(
    std::function<std::unique_ptr<IProjectBackupManager>(TProjectManager&)> factory)
{
    FBackupManagerFactory = std::move(factory);
}

void TProjectManager::SetTeamService(std::shared_ptr<IProjectTeamService> service)
{
    // Null brings the do-nothing service back, so the pointer stays valid.
    FTeamService = service ? std::move(service) : std::make_shared<TNullTeamService>();
}

void TProjectManager::ForceConvertBackup(const QString& fileName)
{
    if (FBackupManager)
        FBackupManager->ForceBackup(fileName);
}

// Switching on has no effect while FIsUseBackup is off; switching off passes through regardless.
// Without a backup manager, as with a carried project, nothing happens.
void TProjectManager::SetBackupTimerEnabled(bool enabled)
{
    if (FBackupManager)
        FBackupManager->SetTimerEnabled(enabled && FIsUseBackup);
}

bool TProjectManager::CanSave() const
{
    return !FDocument || FDocument->IsModified();
}

// True for a project that has no file yet and for one whose file has gone from the disk.
bool TProjectManager::CanSaveAs() const
{
    return FFileName.isEmpty() || !QFileInfo::exists(FFileName);
}

// Both tests are needed: the permission bits catch a read-only file that root could still write,
// and isWritable() catches one whose owner may write it but the current user may not. An unnamed
// project or a missing file is not protected.
bool TProjectManager::IsFileWriteProtected() const
{
    const QFileInfo info(FFileName);
    return !FFileName.isEmpty() && info.exists() && (IsReadOnlyFile(FFileName) || !info.isWritable());
}

// False during an open, because the status is psOpening then, and false when no display panel was
// built.
bool TProjectManager::CanWork() const
{
    if (FWorkerStatus != TWorkerStatus::psNormal || !Display())
        return false;
    const TProjectStatus status = Display()->GetProjectStatus();
    return status == TProjectStatus::psNormal || status == TProjectStatus::psReadonly;
}

QString TProjectManager::GetDefaultProjectName()
{
    return MessageText(TVellMessageID::msgProject);
}

QString TProjectManager::GetDefaultHomePageName()
{
    return MessageText(TVellMessageID::msgHome);
}

bool TProjectManager::IsDemoProject(const QString& fileName) const
{
    return fileName.trimmed() == DemoProjectFileName();
}

// ---- Validation.

bool TProjectManager::ValidateFileFormat(TZipFileEx& zip)
{
    // An archive whose entries cannot be read counts as no project instead of raising an error;
    // the other format checks also answer false on failure.
    try {
        return zip.IndexOf(IndexEntry) != -1;
    } catch (...) {
        return false;
    }
}

namespace {

// Opens the archive in the stream for reading and asks the check; a stream
// that holds no archive fails it.
template <class TCheck>
bool CheckArchiveStream(QIODevice* stream, TCheck check)
{
    if (!stream)
        return false;
    try {
        // The stream must already be open for reading; only its position is reset, so the caller
        // may have read from it before.
        stream->seek(0);
        TZipFileEx zip;
        zip.Open(stream, TZipMode::zmRead);
        return check(zip);
    } catch (...) {
        return false;
    }
}

} // namespace

bool TProjectManager::ValidateFileFormat(QIODevice* stream)
{
    // The lambda passes a TZipFileEx, which selects the archive overload, so this does not call
    // itself.
    return CheckArchiveStream(stream, [](TZipFileEx& zip) { return ValidateFileFormat(zip); });
}

bool TProjectManager::ValidateFileFormat(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return false;
    try {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw EPlainError(file.errorString());
        // A file that opens but holds no project gives false without a log line, because the
        // stream overload swallows its own errors.
        return ValidateFileFormat(&file);
    } catch (const std::exception& e) {
        LogError("ValidateFileFormat " + QString::fromUtf8(e.what()));
        return false;
    }
}

// True when the root element of the index has a direct child "enterprise". The index must also
// parse as XML and stay within MaxXmlNesting; an archive that fails any of this answers false.
bool TProjectManager::ValidateEnterpriseFileFormat(TZipFileEx& zip)
{
    try {
        if (!ValidateFileFormat(zip))
            return false;
        const QByteArray index = zip.Read(IndexEntry);
        pugi::xml_document xml;
        if (!xml.load_buffer(index.constData(), size_t(index.size())) || XmlNestingDepth(xml) > MaxXmlNesting)
            return false;
        return bool(xml.document_element().child("enterprise"));
    } catch (...) {
        return false;
    }
}

bool TProjectManager::ValidateEnterpriseFileFormat(QIODevice* stream)
{
    return CheckArchiveStream(stream, [](TZipFileEx& zip) { return ValidateEnterpriseFileFormat(zip); });
}

// ---- Loading and making documents.

void TProjectManager::LoadFileToMemory(const QString& fileName)
{
    // The old bytes go first. The new bytes and the file name are stored only at the end, once the
    // file has been read in full and found to be a project.
    FMemoryStream.reset();
    // Nothing that can be read is refused: a file that stays write-protected
    // opens all the same, and its changes are saved elsewhere.
    if (!FReadonly && !IsDemoProject(fileName))
        MakeOwnFileWritable(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // Missing permission gets its own exception type, which ReportOpenError shows and logs but
        // does not post as a report, unlike the error below.
        if (file.error() == QFileDevice::PermissionsError)
            throw EIngoreInfoError(MessageText(TVellMessageID::msgProjectReadErrorByPermission));
        throw EKarvexError(MessageText(TVellMessageID::msgProjectReadFileError) + "\r\n" + file.errorString());
    }
    auto bytes = std::make_unique<QByteArray>(file.readAll());
    // readAll() has no error result and simply returns what it got, so without this check a read
    // that broke off would pass for a shorter file.
    if (file.error() != QFileDevice::NoError)
        throw EKarvexError(MessageText(TVellMessageID::msgProjectReadFileError) + "\r\n" + file.errorString());
    // The buffer points at the QByteArray itself. Moving the unique_ptr below hands over that same
    // object, so the pointer stays valid until the buffer ends.
    QBuffer buffer(bytes.get());
    buffer.open(QIODevice::ReadOnly);
    if (!ValidateFileFormat(&buffer))
        throw EPlainError(MessageText(TVellMessageID::msgProjectFileFormatInvalid));
    FMemoryStream = std::move(bytes);
    FFileName = fileName;
}

void TProjectManager::NewDocument()
{
    FRootsMarkedByChildren.clear();
    // The document goes before its notify objects, since it was given their raw pointers and must
    // not outlive them here.
    FDocument.reset();
    FDocumentNotify.reset();
    FDocumentUpdateNotify.reset();
    FDocument = std::make_unique<TVellDocument>();
    ++FDocumentSerial;
    FDocument->ProjectParam().ID = NewGUIDText();
    FDocument->MainModule()->SetTitle(GetDefaultProjectName());
    FDocument->ProjectParam().Title = GetDefaultProjectName();
    FDocument->TrashModule()->SetTitle(MessageText(TVellMessageID::msgProjectPageTrash));
    FDocument->ProjectParam().ProjectType = CurrentProjectType();
    FDocumentUpdateNotify = std::make_unique<TDocumentUpdateNotify>(this);
    FDocumentNotify = std::make_unique<TDocumentNotify>(this);
    FDocument->RegisterUpdateNotify(FDocumentUpdateNotify.get());
    FDocument->RegisterDocumentNotify(FDocumentNotify.get());
    // Filling the document and building the panels happen with notifications suspended. Whoever
    // calls NewDocument must see to RestartNotification afterwards, as DoOpenProject and CreateNew
    // do.
    FDocument->SuspendNotification();
}

void TProjectManager::BuildPanels(QObject* parent, QObject* masterParent)
{
    if (!FPanelFactory)
        return;
    // Without a panel factory this point is not reached and Display() stays null, which is why its
    // users check it first.
    FPanelParent = parent;
    FMasterPanelParent = masterParent;
    FProjectDisplay = FPanelFactory->CreateProjectDisplay(*this, parent);
    // The control is also kept in a QPointer, which turns null if its Qt parent deletes it first;
    // DropPanels relies on that.
    FProjectDisplayControl = FProjectDisplay.Control;
    if (FProjectDisplay.Intf)
        FProjectDisplay.Intf->LoadProject(true);
    // A null parent means no trash panel, and a null masterParent below means no master panel; the
    // project display is requested in either case.
    FTrashDisplay = parent ? FPanelFactory->CreateTrashDisplay(*this, parent) : TProjectPanel<ITrashDisplay>{};
    FTrashDisplayControl = FTrashDisplay.Control;
    FMasterDisplay =
        masterParent ? FPanelFactory->CreateMasterDisplay(*this, masterParent) : TProjectPanel<IMasterDisplay>{};
    FMasterDisplayControl = FMasterDisplay.Control;
    if (FMasterDisplay.Intf)
        FMasterDisplay.Intf->RefreshMasters();
}

void TProjectManager::DropPanels()
{
    // The panel's references are released before its control is deleted. If Qt has already deleted
    // the control, the QPointer is null and the delete does nothing.
    const auto drop = [](auto& panel, QPointer<QObject>& control) {
        panel = {};
        delete control.data();
        control.clear();
    };
    drop(FProjectDisplay, FProjectDisplayControl);
    drop(FMasterDisplay, FMasterDisplayControl);
    drop(FTrashDisplay, FTrashDisplayControl);
}

// Works with nothing open and can run twice in a row. The order matters: the timer stops and the
// panels go while the document still exists, then the document is detached from its notify
// objects, and only then are those destroyed. FFileName is kept; CreateNew empties it itself.
void TProjectManager::ClearProject()
{
    FOpenedWriteProtected = false;
    SetBackupTimerEnabled(false);
    DropPanels();
    FRootsMarkedByChildren.clear();
    SetAsideClosedDocument();
    FDocumentNotify.reset();
    FDocumentUpdateNotify.reset();
    FMemoryStream.reset();
    FBackupManager.reset();
    FCloseProc = nullptr;
}

void TProjectManager::SetAsideClosedDocument()
{
    if (!FDocument)
        return;
    // The closed document must not call into notify objects that die now.
    FDocument->RegisterUpdateNotify(nullptr);
    FDocument->RegisterDocumentNotify(nullptr);
    // The bytes go along with the document that was read from them. With no document open this is
    // not reached, and ClearProject drops the bytes instead.
    TClosedDocuments::Instance().SetAside(std::move(FDocument), std::move(FMemoryStream));
}

// ---- Open.

void TProjectManager::StampCurrentVersions()
{
    // Changes the document in memory only; the file shows these versions after the next save.
    FDocument->PageParam().Version = QStringLiteral("5.0");
    FDocument->ProjectParam().Version = QStringLiteral("2.9");
}

// The file's bytes into a new document, upgraded and saved at once when the
// file is of an older version.
void TProjectManager::ReadProjectFile(const QString& fileName)
{
    if (const std::optional<TCarriedProject> carried = CarriedProjectAt(fileName)) {
        ReadCarriedProject(*carried);
        return;
    }
    // Loading comes before NewDocument, so a file that cannot be read or is no project fails
    // before a document is made for it.
    LoadFileToMemory(fileName);
    NewDocument();
    FBackupManager = FBackupManagerFactory(*this);
    // The timer stays off until DoOpenProject turns it on, after the document and panels are
    // complete.
    SetBackupTimerEnabled(false);
    FDocument->SetOpenPlatform(TDocumentOpenPlatform::opDesktop);
    {
        // The buffer works on the manager's own bytes, not on a copy. The block ends it before the
        // same bytes are passed on below.
        QBuffer buffer(FMemoryStream.get());
        buffer.open(QIODevice::ReadWrite);
        FDocument->Open(buffer, TDocumentOpenMode::omReadWrite, QFileInfo(fileName.trimmed()).completeBaseName());
    }
    FDocument->KeepStoredArchive(*FMemoryStream);
    FBackupManager->LoadBackups();
    // A write-protected file keeps its old version on disk; the upgraded
    // project goes wherever the user saves it.
    if ((FDocument->IsNeedUpgradePageData() || FDocument->IsNeedUpdateIndexData()) && !IsFileWriteProtected()) {
        // The content is current now; the file written must say so, or
        // every later open would upgrade it again.
        StampCurrentVersions();
        // A failed upgrade save fails the whole open: the cause goes to the log, the user gets a
        // general message, and DoOpenProject clears the project.
        try {
            SaveProjectToFile(FFileName, TProjectSaveStorageType::sstProjectUpgrade);
        } catch (const std::exception& e) {
            LogError("Upgrade save failed: " + QString::fromUtf8(e.what()));
            throw EKarvexError(MessageText(TVellMessageID::msgProjectOpenErrorBySaveAs));
        }
        SetBackupTimerEnabled(false);
    }
    // Needed for files that skipped the upgrade save too: a write-protected old project saved
    // elsewhere must carry the current versions with its upgraded content.
    StampCurrentVersions();
}

// A carried project is read where it stands and never written: no copy in
// memory for later saves, no backups, no upgrade (the program that carries
// it wrote it, so it is of this version).
void TProjectManager::ReadCarriedProject(const TCarriedProject& carried)
{
    FMemoryStream.reset();
    // Offset and Size limit the device to the project's part of the container, so validation and
    // parsing see that part as a file of its own.
    TFileRangeDevice range(carried.Container, carried.Offset, carried.Size);
    if (!range.open(QIODevice::ReadOnly))
        throw EKarvexError(MessageText(TVellMessageID::msgProjectReadFileError) + "\r\n" + range.errorString());
    if (!ValidateFileFormat(&range))
        throw EPlainError(MessageText(TVellMessageID::msgProjectFileFormatInvalid));
    FFileName = carried.FileName;
    // Makes DoOpenProject show the project as read-only, leave it out of the history and skip the
    // removal of stale save files.
    FReadonly = true;
    NewDocument();
    FBackupManager.reset();
    FDocument->SetOpenPlatform(TDocumentOpenPlatform::opDesktop);
    FDocument->Open(range, TDocumentOpenMode::omRead, QFileInfo(carried.FileName).completeBaseName());
    // Whether an upgrade is needed is asked only after Open has read the content. The exception
    // makes DoOpenProject clear the document just opened.
    if (FDocument->IsNeedUpgradePageData() || FDocument->IsNeedUpdateIndexData())
        throw EKarvexError(QStringLiteral("The carried project was made by an older version and cannot be "
                                          "converted where it stands; it was not opened."));
}

void TProjectManager::DoOpenProject(QObject* parent, QObject* masterParent, bool isAddHistory, const QString& fileName)
{
    // Sent before ClearProject, while the current page still exists.
    FEventsAdapter->DoProjectClearCurrentPageEvent();
    ClearProject();
    if (FPromptAlert->IsOpenProjectShowPrompt(fileName))
        FPromptAlert->ShowOpenPropInfo(MessageText(TVellMessageID::msgProjectLoadingProjectAlert));
    SetWorkerStatus(TWorkerStatus::psOpening);
    try {
        ReadProjectFile(fileName);
        BuildPanels(parent, masterParent);
        if (Display() && (FReadonly || fileName.toLower() == DemoProjectFileName().toLower()))
            Display()->SetProjectStatus(TProjectStatus::psReadonly);
        // Only names with these endings enter the history, so a fragment opened from a ".vx" file
        // is not listed.
        if (isAddHistory && !FReadonly && (fileName.endsWith(QLatin1String("vd")) || fileName.endsWith(QLatin1String("vdt"))))
            HistoryProjectManager().AddProject(FFileName);
        // Comes after the panels are built, so that reading the file does not notify a display
        // that is only half set up.
        FDocument->RestartNotification();
        SetBackupTimerEnabled(true);
        if (!FReadonly)
            RemoveStaleSaveFiles(FFileName);
    } catch (...) {
        // Undoes what was begun, in whatever state the failure left it: the loading prompt, the
        // busy status and the partly built project. The exception then goes on to OpenProject,
        // which reports it.
        FPromptAlert->HideOpenPropInfo();
        SetWorkerStatus(TWorkerStatus::psNormal);
        ClearProject();
        throw;
    }
    FPromptAlert->HideOpenPropInfo();
    SetWorkerStatus(TWorkerStatus::psNormal);
    // Once, after the project shows: what opened in part, and what is kept.
    if (FDocument && !FDocument->OpenNotices().isEmpty())
        FPromptAlert->Alert(FDocument->OpenNotices().join(QStringLiteral("\n\n")));
    // ClearProject reset this flag at the start. A file still protected here is one that
    // MakeOwnFileWritable left alone or could not change.
    FOpenedWriteProtected = !FReadonly && !IsDemoProject(FFileName) && IsFileWriteProtected();
    if (FOpenedWriteProtected)
        FPromptAlert->Alert(MessageText(TVellMessageID::msgProjectOpenedWriteProtected));
}

bool TProjectManager::OpenProject(QObject* parent, QObject* masterParent, const QString& fileName, bool isAddHistory)
{
    LogInfo("Open project. Filename: " + fileName);
    try {
        DoOpenProject(parent, masterParent, isAddHistory, fileName);
        return true;
    } catch (...) {
        ReportOpenError(fileName);
        return false;
    }
}

void TProjectManager::ReportOpenError(const QString& fileName)
{
    const QString module = QStringLiteral("TProjectManager.OpenProject");
    try {
        // Rethrows the exception being handled so that it can be sorted by type, so this method
        // may be called only from inside a catch block; with no active exception the program would
        // terminate. An exception of a type not listed below passes on to the caller.
        throw;
    } catch (const EIngoreInfoError& e) {
        LogError("Open project error. msg: " + e.Message() + " Filename: " + fileName);
        FPromptAlert->Alert(e.Message());
    } catch (const EKarvexError& e) {
        LogError("Open project error. msg: " + e.Message() + " Filename: " + fileName);
        TVellLogger::PostReport(e.Message(), module, fileName);
        FPromptAlert->Alert(e.Message());
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        LogError("Open project error. msg: " + text + " Filename: " + fileName);
        TVellLogger::PostReport(text, module, fileName);
        // The exception's own text goes to the log and the report; the user sees a general message
        // instead.
        FPromptAlert->Alert(MessageText(TVellMessageID::msgProjectFileFormatInvalid));
    }
}

// ---- Create.

bool TProjectManager::CreateNew(QObject* parent, QObject* masterParent, const TVellProjectParams& params)
{
    try {
        FEventsAdapter->DoProjectCloseEvent();
        ClearProject();
        // The inner try clears a half-made project and rethrows; the outer one turns the error
        // into a message and a false result.
        try {
            FFileName.clear();
            NewDocument();
            AssignProjectParams(FDocument->ProjectParam().Params, params);
            TVellPage* home = FDocument->AddPage(FDocument->MainModule(), GetDefaultHomePageName());
            // The project type was set by NewDocument from CurrentProjectType(). A personal
            // project skips this block and keeps the default titles, so the title in params is
            // used for team projects alone.
            if (home && FDocument->ProjectParam().ProjectType == TVellProjectType::ptTeamProject) {
                home->SetLockInfoIsMine();
                TVellEnterpriseParam& team = FDocument->EnterpriseParams();
                team.SetAuthor(TVellNodeEnvironment::CurrentUser().ID.toInt());
                // An empty sync ID, version 0 and the modified flag mark the project as one that
                // has not been synchronised yet.
                team.SetSyncID({});
                team.SetSyncVersion(0);
                team.SetIsModified(true);
                team.SetCreateTime(QDateTime::currentDateTime());
                FDocument->ProjectParam().Title = params.FProjectTitle;
                FDocument->MainModule()->SetTitle(params.FProjectTitle);
            }
            FBackupManager = FBackupManagerFactory(*this);
            SetBackupTimerEnabled(false);
            BuildPanels(parent, masterParent);
            FDocument->RestartNotification();
            SetBackupTimerEnabled(true);
        } catch (...) {
            ClearProject();
            throw;
        }
        return true;
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        LogError("Create project error. msg: " + text);
        FPromptAlert->Alert(MessageText(TVellMessageID::msgProjectCreateError));
        TVellLogger::PostReport(text, QStringLiteral("TProjectManager.CreateNew"), QString());
        return false;
    }
}

// ---- Close.

TProjectCloseStatus TProjectManager::CloseProject()
{
    // Closes nothing itself but tells the caller what it may do. Both flags mean that nothing
    // needed saving or the save succeeded; pcsCloseOK alone means the user chose not to save; an
    // empty result, after a cancel or a failed save, means the project stays open.
    TProjectCloseStatus result;
    if (Display()) {
        const TProjectStatus status = Display()->GetProjectStatus();
        if (status == TProjectStatus::psNormal || status == TProjectStatus::psReadonly) {
            result = {TProjectCloseFlag::pcsCloseOK, TProjectCloseFlag::pcsCloseSave};
            if (CanSave()) {
                const int answer = TAlert::YesNoCanel(MessageText(TVellMessageID::msgMainSaveProjectQuery),
                                                      MessageText(TVellMessageID::msgSave));
                if (answer == mrYes) {
                    if (!DoSave(TProjectSaveStorageType::sstCloseProject))
                        result = {};
                } else if (answer == mrNo) {
                    result = {TProjectCloseFlag::pcsCloseOK};
                } else {
                    result = {};
                }
            }
            if (Display())
                Display()->UpdateLastOpenPage();
        }
    }
    if (result.Contains(TProjectCloseFlag::pcsCloseOK))
        LogInfo("close project. Filename: " + FFileName);
    return result;
}

// ---- Modified flags, caption, sizes.

void TProjectManager::SetPageItemModifiedChange(TVellAbstractNode* node)
{
    if (!node)
        return;
    if (FIsReceivingModifyChange && FDocument)
        PropagateModified(node);
    // The project is unsaved while any root is: a page moved to the trash
    // marks the trash alone, and the window must hear of it too.
    if (FDocument && (node == FDocument->MainModule() || node == FDocument->TrashModule() ||
                      node == FDocument->MasterModule()))
        FEventsAdapter->DoProjectModifiedChangeEvent();
    if (IsTeamProject()) {
        TVellEnterpriseParam& team = FDocument->EnterpriseParams();
        if (node->IsModified())
            team.SetIsModified(true);
        // Raised again at each call while the team project is modified, even when this node has
        // just become unmodified.
        if (team.IsModified() && FOnSyncStateChange)
            FOnSyncStateChange(TEnterpriseProjectSyncState::psNeedSync);
    }
}

// A root is modified when one of its nodes is, or for a change of its own.
// A root marked only because a node was is clear again once no node of it
// is modified (an undo back to the saved step), so that the project counts
// as unsaved exactly while something is.
void TProjectManager::PropagateModified(TVellAbstractNode* node)
{
    if (Display())
        Display()->UpdatePageModified(node);
    // Setting a root's flag below can lead back into SetPageItemModifiedChange. Without this guard
    // the root would arrive there as a changed node, take the node == root branch and lose its
    // entry in FRootsMarkedByChildren.
    FIsReceivingModifyChange = false;
    try {
        TVellAbstractNode* root = node->RootNode();
        const bool isMain = root == FDocument->MainModule();
        if (!isMain && root != FDocument->MasterModule() && root != FDocument->TrashModule())
            throw EPlainError(QStringLiteral("UnKnown Error."));
        // Example: the root is clean and page A changes, so the root is recorded and marked. Page
        // B changes too, and the record stays. Undoing A leaves the root marked because B is still
        // modified; undoing B clears it. If the root itself is changed in between, its record
        // goes, and undoing the pages no longer clears it.
        if (node == root) {
            FRootsMarkedByChildren.remove(root);
        } else if (node->IsModified()) {
            // A root that is already modified is not recorded here, because it may be marked for a
            // change of its own, which no undo of a page may clear.
            if (!root->IsModified())
                FRootsMarkedByChildren.insert(root);
            root->SetIsModified(true);
        } else if (FRootsMarkedByChildren.contains(root) && !HasModifiedNode(*root)) {
            FRootsMarkedByChildren.remove(root);
            root->SetIsModified(false);
        }
        if (isMain && Display())
            Display()->UpdatePageModified(root);
    } catch (...) {
        // Must be restored before the error passes on, or later changes would no longer reach the
        // roots.
        FIsReceivingModifyChange = true;
        throw;
    }
    FIsReceivingModifyChange = true;
}

// Leaves out the root's own flag, so the caller learns whether the nodes alone still justify it.
// Stops at the first modified node.
bool TProjectManager::HasModifiedNode(const TVellAbstractNode& root)
{
    for (const TVellAbstractNode* child : root.AllNodeItems())
        if (child->IsModified() || HasModifiedNode(*child))
            return true;
    return false;
}

// A team project titled "Plan" shows as "{ Plan }"; a personal one shows its file name without the
// suffix.
QString TProjectManager::GetProjectCaption() const
{
    if (CurrentProjectType() == TVellProjectType::ptTeamProject)
        return FDocument ? "{ " + FDocument->ProjectParam().Title + " }" : QString();
    return FileNameWithoutExtension();
}

void TProjectManager::SetFileName(const QString& fileName, bool isTeamProject)
{
    // For a team project the name only goes to the team service; FFileName and the modified flag
    // are not touched here.
    if (isTeamProject) {
        FTeamService->ConvertToTeamFile(fileName);
        return;
    }
    FFileName = fileName;
    if (FDocument)
        FDocument->SetIsModified(true);
}

// Cuts the open project's ties to its file and identity while keeping its content: no file name, a
// new ID, and no team data.
void TProjectManager::BecomeNewProject()
{
    FFileName.clear();
    if (!FDocument)
        return;
    FDocument->ProjectParam().ID = NewGUIDText();
    if (FDocument->IsTeamProject()) {
        FDocument->ProjectParam().ProjectType = TVellProjectType::ptPersonalProject;
        FDocument->EnterpriseParams() = TVellEnterpriseParam();
        // The current type is kept apart from the document's own and must change with it;
        // otherwise GetProjectCaption would go on showing the team form.
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
    }
    FDocument->SetIsModified(true);
    FDocument->NoteProjectChange();
}

