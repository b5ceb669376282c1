#pragma once
// The owner of the one open project: the file's path and its byte image, the
// document, the three panels that show it, the prompt object and the event
// adapter. It opens, creates, closes, saves and reloads; it never reads the
// archive itself but hands the bytes to the document.
//
// A save never touches the user's file until the whole new archive sits
// beside it in a temporary file that reads back entry by entry with correct
// checksums; only then is it renamed over the old one.
#include "base/core/Error.h"
#include "base/core/Types.h"
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UProjectEvents.h"
#include "model/document/UProjectManagerFactory.h"
#include "platform/rtl/TFreeNotifier.h"
#include "model/components/core/UVellTypes.h"

#include <QByteArray>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;
class TZipFileEx;
class TArchiveOverlayStrategy;
class TVellDocument;
class TDocumentNotify;
class TDocumentUpdateNotify;
class TProjectFragment;
struct TCarriedProject;

// What the manager is busy with. A busy value is taken only from psNormal;
// psNormal is always taken, so the first finisher frees it.
enum class TWorkerStatus { psNormal, psOpening, psSaving, psBackuping, psRestore, psWorking };

enum class TProjectCloseFlag { pcsCloseOK, pcsCloseSave };
using TProjectCloseStatus = TEnumSet<TProjectCloseFlag>;

// Team projects: whether the open one must be synchronised.
enum class TEnterpriseProjectSyncState { psNone, psNeedSync };

// The points of a save at which a test may make it fail.
enum class TProjectSaveStage {
    ssArchiveImageWritten, // the new archive image is complete in memory
    ssTempFileWritten,     // the image is written beside the target (flushed before the rename)
    ssTempFileVerified,    // the temporary file holds the checked image
    ssRenaming,            // the temporary file is about to replace the target
    ssReplaced,            // Save As: the target holds the project, which is about to be bound to it
    ssEntriesCopied        // a save in place: the unchanged entries are in the new image, the changed ones not yet
};

// Backups of the open project. The manager needs only these calls; the
// program's backup manager implements them, the default does nothing.
class IProjectBackupManager {
public:
    virtual ~IProjectBackupManager() = default;
    // Automatic backups run only while the timer is on and backups are wanted.
    virtual void SetTimerEnabled(bool enabled) = 0;
    // Starts listing the project's backups (in the background).
    virtual void LoadBackups() = 0;
    // The safety backup of the open project before a reload, made now;
    // false when none was made.
    virtual bool BackupNow() = 0;
    // The backup before page properties change every page.
    virtual bool BackupBeforeAdjustment() { return BackupNow(); }
    // A backup kept before an upgrade rewrites the file.
    virtual void ForceBackup(const QString& fileName) = 0;
    // Brings back the backup BackupNow made and reopens the project; false
    // when there was nothing to restore.
    virtual bool RestoreProject() = 0;
};

// Team projects: where their files live and the service calls the manager
// makes around save and reload. The default knows no team folder, so team
// files are neither renamed nor moved.
class IProjectTeamService {
public:
    virtual ~IProjectTeamService() = default;
    // The team file for the title, project ID and sync ID; empty when unknown.
    virtual QString MakeFilePath(const QString& title, const QString& id, const QString& syncID) = 0;
    // The title part of a team file name.
    virtual QString GetFileTitleName(const QString& fileName) = 0;
    // Makes the open personal project a team project stored at fileName.
    virtual void ConvertToTeamFile(const QString& fileName) = 0;
};

// Makes the panels inside the given parents. Each panel is returned with its
// control, a widget that the manager frees when it drops the panel. Parents
// and controls are widgets; this layer only hands them on, as objects.
template <class TIntf>
struct TProjectPanel {
    TIntf* Intf = nullptr;
    QObject* Control = nullptr;
};

class TProjectManager;

class IProjectPanelFactory {
public:
    virtual ~IProjectPanelFactory() = default;
    virtual TProjectPanel<IProjectDisplay> CreateProjectDisplay(TProjectManager& manager, QObject* parent) = 0;
    virtual TProjectPanel<IMasterDisplay> CreateMasterDisplay(TProjectManager& manager, QObject* parent) = 0;
    virtual TProjectPanel<ITrashDisplay> CreateTrashDisplay(TProjectManager& manager, QObject* parent) = 0;
};

// A file that could not be written or read; carries the system's error number.
class EProjectFileError : public EPlainError {
public:
    EProjectFileError(const QString& message, int systemError) : EPlainError(message), FSystemError(systemError) {}
    int SystemError() const { return FSystemError; }

private:
    int FSystemError;
};

// Its death can be watched (Rtl::TFreeNotifier): what outlives it, such as
// the team synchronisation's requests, lets go of it first.
class TProjectManager : public IProjectEventHost, public Rtl::TFreeNotifier {
public:
    using TSyncStateChangeEvent = std::function<void(TEnterpriseProjectSyncState)>;
    using TCloseProc = std::function<void()>;
    using TSaveStageHook = std::function<void(TProjectSaveStage)>;

    // panelFactory may be null: no panels are made then (and nothing can be
    // saved, since saving needs the page tree).
    explicit TProjectManager(std::shared_ptr<IProjectPanelFactory> panelFactory = {});
    ~TProjectManager() override;
    TProjectManager(const TProjectManager&) = delete;
    TProjectManager& operator=(const TProjectManager&) = delete;

    // ---- State.
    QString Name() const;
    QString FileName() const override { return FFileName; }
    QString FileNameWithoutExtension() const;
    QString ID() const;
    TWorkerStatus WorkerStatus() const { return FWorkerStatus; }
    void SetWorkerStatus(TWorkerStatus value);
    TVellAbstractDocument* Document() const override;
    TVellDocument* VellDocument() const { return FDocument.get(); }
    // A number of its own for each document the manager makes: an answer
    // asked for about one document is stale once the project was closed,
    // read again or replaced, however alike the next document looks.
    quint64 DocumentSerial() const { return FDocumentSerial; }
    bool IsUseBackup() const override { return FIsUseBackup; }
    void SetIsUseBackup(bool value) { FIsUseBackup = value; }
    bool IsReadOnly() const { return FReadonly; }
    void SetIsReadOnly(bool value) { FReadonly = value; }
    // The project's file is there but the user may not write it (its write
    // permission is off and could not be given back, or the system refuses
    // writing): saving goes to another file.
    bool IsFileWriteProtected() const;
    IProjectBackupManager* BackupManager() const { return FBackupManager.get(); }
    IProjectDisplay* Display() const override { return FProjectDisplay.Intf; }
    IMasterDisplay* Masters() const override { return FMasterDisplay.Intf; }
    ITrashDisplay* TrashDisplay() const override { return FTrashDisplay.Intf; }
    TProjectEventAdapter* Events() const override { return FEventsAdapter.get(); }
    IProjectAlert* PromptAlert() const override { return FPromptAlert.get(); }
    // Page fragments and page properties work on several pages at once; both
    // are made on first use and live as long as the manager.
    TProjectFragment& Fragment();
    void ForceConvertBackup(const QString& fileName) override;
    void SetBackupTimerEnabled(bool enabled) override;
    bool IsTeamProject() const;
    TSyncStateChangeEvent OnSyncStateChange() const { return FOnSyncStateChange; }
    void SetOnSyncStateChange(TSyncStateChangeEvent value) { FOnSyncStateChange = std::move(value); }
    TCloseProc CloseProc() const { return FCloseProc; }
    void SetCloseProc(TCloseProc value) { FCloseProc = std::move(value); }
    // The byte image of the file as last read or written; empty when none.
    QByteArray MemoryImage() const { return FMemoryStream ? *FMemoryStream : QByteArray(); }

    // ---- Replaceable collaborators (the program's or a test's).
    void SetBackupManagerFactory(std::function<std::unique_ptr<IProjectBackupManager>(TProjectManager&)> factory);
    void SetTeamService(std::shared_ptr<IProjectTeamService> service);
    void SetSaveStageHook(TSaveStageHook hook) { FSaveStageHook = std::move(hook); }

    // ---- Open, create, close.
    bool OpenProject(QObject* parent, QObject* masterParent, const QString& fileName, bool isAddHistory);
    bool CreateNew(QObject* parent, QObject* masterParent, const TVellProjectParams& params);
    TProjectCloseStatus CloseProject();

    bool CanSave() const;
    bool CanSaveAs() const;
    bool CanWork() const;
    bool CanSaveNow() const { return CanWork() && CanSave(); }

    static bool ValidateFileFormat(TZipFileEx& zip);
    static bool ValidateFileFormat(QIODevice* stream);
    static bool ValidateFileFormat(const QString& fileName);
    static bool ValidateEnterpriseFileFormat(QIODevice* stream);
    static bool ValidateEnterpriseFileFormat(TZipFileEx& zip);

    QString GetProjectCaption() const;
    void SetFileName(const QString& fileName, bool isTeamProject);
    // The open project becomes a new personal project made from its file (a
    // sample or a template): no file name yet, so that the first save asks
    // for one, and a project ID of its own with no tie to a team project, so
    // that the cloud and the backups never take it for the file's project.
    // Modified.
    void BecomeNewProject();
    void SetPageItemModifiedChange(TVellAbstractNode* node) override;
    static QString GetDefaultProjectName();
    static QString GetDefaultHomePageName();

    // ---- Save, save as, reload.
    bool Save();
    bool SaveAs();
    bool DoSave(TProjectSaveStorageType storageType);
    bool DoSaveAs(TProjectSaveStorageType storageType);
    // The full save: errors pass to the caller.
    void SaveProjectToFile(const QString& target, TProjectSaveStorageType storageType);
    bool ReloadProject();
    void ReloadProjectThrowException(bool forceBackup);

    // Replaces the file with the bytes through a checked temporary file
    // beside it; the old file is untouched on any failure.
    // contentEntries: the project's page entries, each of which the image
    // must hold as an open takes it (WrittenProjectCheck).
    static void WriteFileSafely(const QString& target, const QByteArray& bytes, const TSaveStageHook& hook = {},
                                const QStringList& contentEntries = {});
    // Removes the hidden temporary files that saves of target left behind
    // when they were cut short; returns how many.
    static int RemoveStaleSaveFiles(const QString& target);

private:
    // Open, create, close (UProjectManager.cpp).
    void DoOpenProject(QObject* parent, QObject* masterParent, bool isAddHistory, const QString& fileName);
    void LoadFileToMemory(const QString& fileName);
    void ReadProjectFile(const QString& fileName);
    void ReadCarriedProject(const TCarriedProject& carried);
    void NewDocument();
    void StampCurrentVersions();
    void BuildPanels(QObject* parent, QObject* masterParent);
    void ClearProject();
    void DropPanels();
    void ReportOpenError(const QString& fileName);
    void PropagateModified(TVellAbstractNode* node);
    static bool HasModifiedNode(const TVellAbstractNode& root);
    bool IsDemoProject(const QString& fileName) const;

    // Save, save as, reload (UProjectManagerSave.cpp).
    void SaveInPlace(TProjectSaveStorageType storageType);
    QByteArray WriteDocumentImage(bool incremental);
    // The document into a new image and the image safely into the file; the
    // document's flags come back when the file cannot be written.
    void WriteDocumentToFile(const QString& target, bool incremental);
    struct TUnsavedState;
    // The changes merged into a new image and written beside the target, the
    // unchanged entries copied as stored from the last image; false when the last
    // image cannot be updated that way (none, or written by another tool).
    bool WriteChangesStreamed(const QString& target, const TUnsavedState& unsaved);
    QByteArray StreamMerged(const QString& target, const TArchiveOverlayStrategy& changes, QIODevice& last) const;
    void BindToWrittenFile(const QString& target, const TUnsavedState& unsaved);
    QString AskSaveAsTarget();
    bool ConfirmReplace(const QString& target);
    void MoveTeamFileIfRenamed();
    // Writes bytes as the project's file at the new name, then drops the old file.
    void MoveFileTo(const QString& newFileName, const QByteArray& bytes);
    void DropOutdatedProject();
    void DoReopenProject();
    void ReportSaveError(const std::exception_ptr& error, const QString& module);
    void StageReached(TProjectSaveStage stage) const;
    void RestoreUnsaved(const TUnsavedState& unsaved);

    // Hands the closed document to TClosedDocuments, cut off from this
    // manager's notify objects.
    void SetAsideClosedDocument();

    QString FFileName;
    std::unique_ptr<QByteArray> FMemoryStream;
    TWorkerStatus FWorkerStatus = TWorkerStatus::psNormal;
    // The notify objects outlive the document that points at them.
    std::unique_ptr<TDocumentNotify> FDocumentNotify;
    std::unique_ptr<TDocumentUpdateNotify> FDocumentUpdateNotify;
    std::unique_ptr<TVellDocument> FDocument;
    quint64 FDocumentSerial = 0;
    std::unique_ptr<IProjectBackupManager> FBackupManager;
    std::function<std::unique_ptr<IProjectBackupManager>(TProjectManager&)> FBackupManagerFactory;
    std::shared_ptr<IProjectPanelFactory> FPanelFactory;
    TProjectPanel<IProjectDisplay> FProjectDisplay;
    TProjectPanel<IMasterDisplay> FMasterDisplay;
    TProjectPanel<ITrashDisplay> FTrashDisplay;
    QPointer<QObject> FProjectDisplayControl;
    QPointer<QObject> FMasterDisplayControl;
    QPointer<QObject> FTrashDisplayControl;
    std::shared_ptr<IProjectAlert> FPromptAlert;
    bool FIsReceivingModifyChange = true;
    // Roots whose modified mark came only from their nodes.
    QSet<const TVellAbstractNode*> FRootsMarkedByChildren;
    bool FIsUseBackup = true;
    std::unique_ptr<TProjectEventAdapter> FEventsAdapter;
    bool FReadonly = false;
    // The file could not be written when it was opened: Save asks for
    // another file (a file made read-only later reports the refusal).
    bool FOpenedWriteProtected = false;
    std::shared_ptr<IProjectTeamService> FTeamService;
    TSyncStateChangeEvent FOnSyncStateChange;
    TCloseProc FCloseProc;
    TSaveStageHook FSaveStageHook;
    // Where the panels were built: a reopen after a failed one, which left no
    // panels, builds them there again.
    QPointer<QObject> FPanelParent;
    QPointer<QObject> FMasterPanelParent;
    // A shared pointer so that this header needs only its declaration.
    std::shared_ptr<TProjectFragment> FFragment;
};
