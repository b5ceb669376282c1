#pragma once
// Project events: how the main window (and whoever else listens) learns what
// the project manager does, and what the event and notification objects need
// of the manager.
#include "model/document/UProjectDisplayIntf.h"

#include <QString>

#include <vector>

class QObject;
class TVellAbstractDocument;
class TVellAbstractPage;
class TVellMasterPage;
class IProjectAlert;
class TProjectEventAdapter;

enum class TPageChangeMode {
    PmNone,
    PmOnlySave, // write the page being edited into the document
    PmRemove,
    PmRename,
    PmReload // load the page into the editor again
};

enum class TVellPageEvent { evtAddPage, evtRemovePage, evtMoveToTrash };
enum class TMasterMouseEvent { evtMouseDown, evtMouseUp };
enum class TProjectSaveEvent { evtBeforeSave, evtAfterSave };
enum class TProjectReloadEvent { evtBeforeReload, evtAfterReload };
// Why a save runs.
enum class TProjectSaveStorageType { sstNormal, sstCloseProject, sstProjectUpgrade };

// The least a listener hears: requests about the page in the editor.
class IProjectSimpleEvents {
public:
    virtual ~IProjectSimpleEvents() = default;
    virtual void DoProjectPageChangeEvent(TVellAbstractPage* page, TPageChangeMode mode) = 0;
};

// Everything else; a listener that only implements IProjectSimpleEvents hears
// nothing of this, and then no Save As is ever allowed.
class IProjectEvents : public IProjectSimpleEvents {
public:
    // True lets the Save As proceed.
    virtual bool DoProjectBeforeSaveAs(const QString& fileName) = 0;
    virtual void DoProjectAfterSaveAs(const QString& oldFileName) = 0;
    virtual void DoProjectMasterMouseEvent(QObject* sender, TMasterMouseEvent mouseEvent) = 0;
    virtual void DoProjectCreateMasterEvent(TVellMasterPage* masterPage) = 0;
    virtual void DoProjectPageEvent(TVellAbstractNode* node, TVellPageEvent pageEvent) = 0;
    virtual void DoProjectSaveEvent(TProjectSaveEvent saveEvent, TProjectSaveStorageType storageType) = 0;
    virtual void DoProjectBuildPageThumbEvent() = 0;
    virtual void DoProjectModifiedChangeEvent() = 0;
    virtual void DoProjectCloseEvent() = 0;
    virtual void DoProjectReloadEvent(TProjectReloadEvent reloadEvent) = 0;
    virtual void DoProjectClearCurrentPageEvent() = 0;
    virtual void DoProjectCreateImagePageEvent(TVellAbstractPage* page, const QString& fileName) = 0;
    virtual void DoPageSelectedChange(const TVellNodeList& pages) = 0;
};

// What the event adapter and the document notifications need of the project
// manager. TProjectManager implements it; tests give a fake with fake panels.
// Every pointer may be null (no project open, panel not built).
class IProjectEventHost {
public:
    virtual ~IProjectEventHost() = default;
    virtual IProjectDisplay* Display() const = 0;
    virtual IMasterDisplay* Masters() const = 0;
    virtual ITrashDisplay* TrashDisplay() const = 0;
    virtual TVellAbstractDocument* Document() const = 0;
    // The manager's event adapter; never null while the manager lives.
    virtual TProjectEventAdapter* Events() const = 0;
    virtual void SetPageItemModifiedChange(TVellAbstractNode* node) = 0;
    // Used while an older document is upgraded during an open.
    virtual bool IsUseBackup() const = 0;
    virtual QString FileName() const = 0;
    // Backs up the project file as it is on disk, before an upgrade changes it.
    virtual void ForceConvertBackup(const QString& fileName) = 0;
    virtual void SetBackupTimerEnabled(bool enabled) = 0;
    virtual IProjectAlert* PromptAlert() const = 0;
};

// The manager's one way to its listeners. The main window registers itself
// with RegisterEvents; further listeners may join with AddEvents. Listeners
// are not owned and must leave (RemoveEvents) before they die; leaving while
// an event is being delivered is safe, and a listener that left is not called
// again, not even for the event in progress.
class TProjectEventAdapter final : public IProjectEvents {
public:
    explicit TProjectEventAdapter(IProjectEventHost* projectManager);
    TProjectEventAdapter(const TProjectEventAdapter&) = delete;
    TProjectEventAdapter& operator=(const TProjectEventAdapter&) = delete;

    // Replaces every listener by this one (null: none).
    void RegisterEvents(IProjectSimpleEvents* events);
    void AddEvents(IProjectSimpleEvents* events);
    void RemoveEvents(IProjectSimpleEvents* events);

    // A null page stands for the page open in the tree (which may be null too).
    void DoProjectPageChangeEvent(TVellAbstractPage* page, TPageChangeMode mode) override;
    // False unless at least one listener takes IProjectEvents and none of
    // those refuses.
    bool DoProjectBeforeSaveAs(const QString& fileName) override;
    void DoProjectAfterSaveAs(const QString& oldFileName) override;
    void DoProjectMasterMouseEvent(QObject* sender, TMasterMouseEvent mouseEvent) override;
    // Only for an assigned master.
    void DoProjectCreateMasterEvent(TVellMasterPage* masterPage) override;
    // Keeps the document's master and link references in step, then tells the
    // listeners; nothing for a null node.
    void DoProjectPageEvent(TVellAbstractNode* node, TVellPageEvent pageEvent) override;
    void DoProjectSaveEvent(TProjectSaveEvent saveEvent, TProjectSaveStorageType storageType) override;
    void DoProjectBuildPageThumbEvent() override;
    void DoProjectModifiedChangeEvent() override;
    void DoProjectCloseEvent() override;
    void DoProjectReloadEvent(TProjectReloadEvent reloadEvent) override;
    void DoProjectClearCurrentPageEvent() override;
    // Only for an assigned page whose file exists.
    void DoProjectCreateImagePageEvent(TVellAbstractPage* page, const QString& fileName) override;
    void DoPageSelectedChange(const TVellNodeList& pages) override;

private:
    template <class TCall>
    void ForEachSimple(TCall call);
    template <class TCall>
    void ForEachFull(TCall call);
    bool IsListening(IProjectSimpleEvents* events) const;
    void UpdateDocumentReferences(TVellAbstractNode* node, TVellPageEvent pageEvent);

    IProjectEventHost* FProjectManager;
    std::vector<IProjectSimpleEvents*> FProjectEvent;
};
