#pragma once
// The main window: holds at most one open project and offers the project
// commands (new, open, save, save as, reload, close, recent projects). It
// listens to its project manager's events to keep the caption current.
#include "PCommon/Pages/UProjectEvents.h"
#include "PCommon/Pages/UProjectManager.h"
#include "components/UVellColorsManagerIntf.h"
#include "components/UVellGroupWorkerIntf.h"
#include "editor/UVellCacheAdapter.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QStackedWidget;
class TAccountMenu;
class TVellPage;
class TVellPageWorker;
class TVellPageWorkScrollArea;
class TVellPageWorkContainer;

class TFrm_Main : public QMainWindow, public IProjectEvents {
public:
    using TManagerSetup = std::function<void(TProjectManager&)>;

    // panelFactory builds the project tree, masters and trash panels of each
    // new project; without one the window shows no panels.
    explicit TFrm_Main(std::shared_ptr<IProjectPanelFactory> panelFactory = {}, QWidget* parent = nullptr);
    ~TFrm_Main() override;

    // Run on every new project manager before it opens or creates anything.
    void SetManagerSetup(TManagerSetup setup) { FManagerSetup = std::move(setup); }
    TProjectManager* ProjectManager() const { return FProjectManager.get(); }
    // The one editing canvas and the scroll area it is shown in.
    TVellPageWorker* PageWorker() const { return FPageWorker.get(); }
    TVellPageWorkScrollArea* WorkScrollArea() const { return Sc_Work; }
    TVellPageWorkContainer* WorkContainer() const { return Lay_WorkContainer; }

    // ---- Project commands.
    void CreateNewProject();
    void DoCreateNewProject(const TVellProjectParams& params, bool ask, TVellProjectType projectType);
    // The open dialog, then DoOpenProjectFromFile.
    void OpenProjectFromFile();
    void OpenProjectFromFile(const QString& fileName, bool alert);
    void DoOpenProjectFromFile(const QString& fileName, bool addToRecent);
    // True when no project remains open.
    bool CloseProject(bool ask);
    void SaveProject();
    void SaveProjectAs();
    void ReloadProject();
    void UpdateCaption();
    void BuildRecentProjectMenu();

    // ---- Project events.
    void DoProjectPageChangeEvent(TVellAbstractPage* page, TPageChangeMode mode) override;
    bool DoProjectBeforeSaveAs(const QString& fileName) override;
    void DoProjectAfterSaveAs(const QString& oldFileName) override;
    void DoProjectMasterMouseEvent(QObject* sender, TMasterMouseEvent mouseEvent) override;
    void DoProjectCreateMasterEvent(TVellMasterPage* masterPage) override;
    void DoProjectPageEvent(TVellAbstractNode* node, TVellPageEvent pageEvent) override;
    void DoProjectSaveEvent(TProjectSaveEvent saveEvent, TProjectSaveStorageType storageType) override;
    void DoProjectBuildPageThumbEvent() override;
    void DoProjectModifiedChangeEvent() override;
    void DoProjectCloseEvent() override;
    void DoProjectReloadEvent(TProjectReloadEvent reloadEvent) override;
    void DoProjectClearCurrentPageEvent() override;
    void DoProjectCreateImagePageEvent(TVellAbstractPage* page, const QString& fileName) override;
    void DoPageSelectedChange(const TVellNodeList& pages) override;

    QAction* Act_ProjectNew = nullptr;
    QAction* Act_ProjectOpen = nullptr;
    QAction* Act_ProjectSave = nullptr;
    QAction* Act_ProjectSaveAs = nullptr;
    QAction* Act_ProjectReload = nullptr;
    QAction* Act_ProjectClose = nullptr;
    QAction* Act_CleanRecent = nullptr;
    QMenu* Mu_File = nullptr;
    QMenu* Mu_OpenRecent_Hot = nullptr;
    // The page tree's commands: the Page menu and the tree's pop-up menu.
    QAction* Act_NewPage = nullptr;
    QAction* Act_NewChildPage = nullptr;
    QAction* Act_NewModule = nullptr;
    QAction* Act_RenamePage = nullptr;
    QAction* Act_DeletePage = nullptr;
    QMenu* Mu_Page = nullptr;
    // Undo and redo of the page on the canvas.
    QAction* Act_Undo = nullptr;
    QAction* Act_Redo = nullptr;
    QMenu* Mu_Edit = nullptr;
    // Log in, register, user information and logout.
    TAccountMenu* AccountMenu = nullptr;
    // Zoom, rulers and guide lines of the canvas.
    QAction* Act_ZoomIn = nullptr;
    QAction* Act_ZoomOut = nullptr;
    QAction* Act_ZoomNone = nullptr;
    QAction* Act_ShowRuler = nullptr;
    QAction* Act_ShowGuideLines = nullptr;
    QAction* Act_RulerPixel = nullptr;
    QAction* Act_RulerPercent = nullptr;
    QAction* Act_DeleteAllGuideLines = nullptr;
    QMenu* Mu_Zoom = nullptr;
    QMenu* Mu_GuideLines = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreatePageActions();
    void CreateCanvasActions();
    void ApplyCanvasOptions();
    void UndoStep(bool undo);
    void UpdateEditActions();
    void CreateColorsManager();
    QList<QAction*> PageActions() const;
    void UpdatePageActions();
    void AttachPageActionsToTree();
    void ExecuteProjectAction(TProjectAction action);
    void CreateMenus();
    void CreateLayout();
    // The icon libraries and their side panel, at the window's right edge.
    void CreateIconPanel();
    void ApplyLanguageTexts();
    void CreateProjectTree();
    void ReleaseProjectManager();
    void AfterCloseProject();
    void UpdateActions();
    void Alert(const QString& text);
    void CreatePageWorker(const TVellProjectParams& params);
    void ClosePageWorker();
    void StartProjectCanvas();
    void OnPageWorkerContentChanged(TPageContentChangedType kind);
    // After every successful save: undoing or redoing back to this state
    // counts as saved again, on every page.
    void MarkSavedStateInHistories();
    // Shows the page in the canvas, or empties it for a null page; the page
    // being edited is written back first.
    void LoadPageInWorker(TVellPage* page);
    void SaveWorkerPage();
    void ShowWorkArea(bool hasPage);
    // Pop-up containers and page pictures (FormMainSnapshots.cpp): the Insert
    // menu's containers, the page menu's picture export, and the page
    // picture cache painting on this window's canvas.
    void CreateSnapshotActions();
    void ApplySnapshotTexts();
    void InsertPopupContainer(const QString& typeID);
    void ExportPagePicture();
    void AttachPictureCache();
    void DetachPictureCache();

    std::shared_ptr<IProjectPanelFactory> FPanelFactory;
    std::unique_ptr<TProjectManager> FProjectManager;
    TManagerSetup FManagerSetup;
    QWidget* Lay_Tree = nullptr;
    QWidget* Pnl_Master = nullptr;
    QLabel* Lbl_ProjectName = nullptr;
    QStackedWidget* Stk_Work = nullptr;
    TVellPageWorkScrollArea* Sc_Work = nullptr;
    TVellPageWorkContainer* Lay_WorkContainer = nullptr;
    QWidget* Pnl_Icons = nullptr;
    std::unique_ptr<TVellPageWorker> FPageWorker;
    QMenu* Mu_Insert = nullptr;
    QList<QAction*> FPopupActions;
    QAction* Act_ExportPagePicture = nullptr;
    std::unique_ptr<TVellCacheAdapter> FPictureCacheAdapter;
    // Registered with the component model while the window lives.
    std::shared_ptr<IVellColorsManager> FColorsLink;
};
