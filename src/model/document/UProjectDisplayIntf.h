#pragma once
// What the project manager needs of the three panels that show the open
// project: the page tree, the masters list and the trash. The panels are
// widgets that implement these interfaces; the manager owns each panel
// through its control (GetControl / GetParent) and never through the
// interface, so dropping an interface pointer frees nothing.
#include "model/document/UVellAbstractNode.h"

#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QObject;
class TVellPage;

// The state of the page tree; the manager works only while it is psNormal or
// psReadonly, and psReadonly (the demo project) never changes back.
enum class TProjectStatus {
    psNormal,
    psSaving,
    psNewing,
    psClassifing,
    psCloning,
    psDeleting,
    psPasting,
    psMoving,
    psRestoring,
    psOpening,
    psSuspended,
    psReadonly
};

// The one way in which menus, the command facade and the project panel drive
// the page tree. Ordinal order matters to the shortcut table.
enum class TProjectAction {
    paNewPage,
    paInsertPage,
    paNewChildPage,
    paNewModule,
    paNewChildModule,
    paNewPageFromTemplate,
    paMoveNext,
    paMovePrivious,
    paCloneSingle,
    paCopySingle,
    paNewClassfiyModule,
    paDelete,
    paClone,
    paRename,
    paCopy,
    paPaste,
    paCut,
    paAddTemplate,
    paCopyTo,
    paMoveTo,
    paChangePageStatus,
    paImportFragment,
    paLockPage,
    paUnLockPage,
    paUnlockAllPages,
    paCreateSpecialPage,
    paImportTemplate,
    paShowNode
};

// The page tree of the open project.
class IProjectDisplay {
public:
    virtual ~IProjectDisplay() = default;

    virtual bool CanExecuteAction(TProjectAction action) = 0;
    // data carries what an action needs (a template's file path for
    // paImportTemplate, a Boolean for paShowNode); the result is the action's
    // object, invalid for most.
    virtual QVariant ExecuteAction(TProjectAction action, const QVariant& data = {}) = 0;
    virtual void DisplayThumbInZoomer(TVellAbstractNode* page, const QRectF& denyRect) = 0;
    virtual void CloseZoomer() = 0;
    virtual void OpenPage(TVellPage* page) = 0;
    virtual void OpenPage(const QString& pageID) = 0;
    virtual void EnsurePageVisualArea(TVellPage* page) = 0;
    virtual int GetSelectedPageCount() = 0;
    virtual int GetSelectedModuleWithoutChildCount() = 0;
    virtual void UpdatePageModified(TVellAbstractNode* pageItem) = 0;
    virtual void LoadProject(bool isShowAllNode) = 0;
    // Null when no page is open.
    virtual TVellPage* GetCurrentOpenPage() = 0;
    virtual void UpdatePageItemIndex() = 0;
    virtual void UpdatePageIndexTile() = 0;
    virtual QObject* GetParent() = 0;
    virtual QObject* GetControl() = 0;
    virtual TProjectStatus GetProjectStatus() = 0;
    virtual void SetProjectStatus(TProjectStatus projectStatus) = 0;
    virtual void BeforeSave() = 0;
    virtual void AfterSave() = 0;
    virtual void BeforeImportFragment() = 0;
    virtual void AfterImportFragment(TVellAbstractNode* parentItem, const TVellNodeList& sourceList) = 0;
    virtual void RefreshSelectedPages() = 0;
    virtual TVellNodeList GetSelectedPages() = 0;
    virtual void UpdatePageItemTitle(TVellAbstractNode* pageItem) = 0;
    virtual void UpdateItemLockInfo(TVellAbstractNode* item) = 0;
    virtual void UpdateLastOpenPage() = 0;
    virtual void UpdatePageItem(TVellAbstractNode* pageItem, bool forceUpdate) = 0;
};

// The masters panel.
class IMasterDisplay {
public:
    virtual ~IMasterDisplay() = default;
    virtual void RefreshMasters() = 0;
    virtual void SetSearchFocus() = 0;
    virtual QObject* GetParent() = 0;
};

// What the trash panel keeps of its state across a rebuild; made by the
// panel, owned by whoever asked for it.
class TTrashDisplayMemento {
public:
    virtual ~TTrashDisplayMemento() = default;
};

// The trash panel.
class ITrashDisplay {
public:
    virtual ~ITrashDisplay() = default;
    virtual void RefreshTrash() = 0;
    virtual QObject* GetParent() = 0;
    virtual void DisplayTrash() = 0;
    virtual void HideTrash() = 0;
    virtual bool IsDisplayTrash() = 0;
    virtual void RemoveSelectItems() = 0;
    virtual void EnableDragAndRemoveSelectedItems() = 0;
    virtual void RegisterCloseCallback(std::function<void()> closeCallback) = 0;
    virtual std::unique_ptr<TTrashDisplayMemento> SaveStateToMemento() = 0;
    virtual void RestoreStateByMemento(const TTrashDisplayMemento* memento) = 0;
};
