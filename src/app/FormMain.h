#pragma once
// The main window: holds at most one open project and offers the project
// commands (new, open, save, save as, reload, close, recent projects). It
// listens to its project manager's events to keep the caption current.
#include "base/core/TEvent.h"
#include "base/core/Types.h"
#include "model/document/UProjectEvents.h"
#include "model/document/UProjectManager.h"
#include "model/components/core/UVellColorsManagerIntf.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "base/utils/UGlobalTypes.h"
#include "ui/accounts/UUserTypes.h"
#include "platform/rtl/TFreeNotifier.h"
#include "ui/editor/UVellCacheAdapter.h"
#include "app/UMainCanvasHost.h"
#include "app/UMainCommandHost.h"
#include "app/UMainDialogHost.h"
#include "app/UMainDocumentHost.h"
#include "app/UMainPanelHost.h"
#include "app/UMainProjectHost.h"
#include "app/UMainSideLayout.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QToolButton;
class QDialog;
class QMimeData;
class QKeyEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class TVellMenuModel;
class TVellComponent;
class QSplitter;
class TFrameStartPage;
class TFrame_LibButtonBar;
class TFrame_ProjectPanel;
class TMainManager;
class TMainIdleTimer;
class TMainTextAutoFill;
class TModalActionHold;
class QCloseEvent;
class QLabel;
class QMenu;
class QStackedWidget;
class IUserInfoChange;
class TAccountMenu;
class TVellPage;
class TVellBaseIconAsset;
class TOutlineTreeView;
class TVellPageWorker;
class TVellPropPanelContainer;
class TVellPageWorkScrollArea;
class TVellPageWorkContainer;
class TVellComponent;
class QListWidget;
class QImage;
class TLayoutPanel;
class TPercentComboEdit;
class TUserAvatarButton;
class TCustomNotices;
class TFrame_Help;
class TMainEditingTools;
class TMainExportCommands;
class TLanguageManager;
class QToolButton;
class TVellLinkDragManager;
class TVellProjectTreeLinkDrag;
class TVellOutlineLinkDrag;
class TInteractiveEntry;
class TVellGroup;
class TMainPageMaps;
class TMainLinkDrag;
class TMainRunMode;
class TMainPhonePreview;
class TMainComponentFollower;
class TMainComLibrary;
class TMainViewToggles;
class TMainLinkCommands;

// Which function panel the right panel shows.
enum class TFuncPanelType { fpProject, fpHelp };

class TFrm_Main : public QMainWindow,
                  public IProjectEvents,
                  public IMainDocumentHost,
                  public IMainCanvasHost,
                  public IMainDialogHost,
                  public IMainCommandHost,
                  public IMainPanelHost,
                  public IMainProjectHost {
    // Tests reach the window's parts (its helpers and panels) through it.
    friend class TMainWindowProbe;

public:
    // Runs a modal dialog and returns its result; tests answer in place of the user.
    using TDialogRunner = std::function<int(QDialog&)>;

    // panelFactory builds the project tree, masters and trash panels of each
    // new project; without one the window shows no panels.
    explicit TFrm_Main(std::shared_ptr<IProjectPanelFactory> panelFactory = {}, QWidget* parent = nullptr);
    ~TFrm_Main() override;

    // ---- The open document and the current page, as the helpers see them.
    TProjectManager* ProjectManager() const override { return FProjectManager.get(); }
    // A template or example opens as a project of its own without a file.
    void OpenTemplateAsNewProject(const QString& fileName) override;
    void UpdateCaption() override;
    // The one editing canvas and the scroll area it is shown in.
    TVellPageWorker* PageWorker() const override { return FPageWorker.get(); }
    TVellPageWorkScrollArea* WorkScrollArea() const override { return Sc_Work; }
    TVellPageWorkContainer* WorkContainer() const override { return Lay_WorkContainer; }
    int RunDialog(QDialog& dialog) override;
    // The table's action of that name; null for an unknown name.
    QAction* Action(const QString& name) const override { return FActions.value(name); }
    // One pass over every action's enabled and visible state, run whenever
    // the state it reads changes (project, page, selection, history, locks,
    // application status).
    void ActionListUpdate() override;

    // ---- Set-up by the program and by tests.
    // Run on every new project manager before it opens or creates anything.
    void SetManagerSetup(TManagerSetup setup) override { FManagerSetup = std::move(setup); }
    void SetDialogRunner(TDialogRunner runner) { FDialogRunner = std::move(runner); }
    // Tests look at an open pop-up menu instead of running its loop.
    using TPopupRunner = std::function<void(QMenu&, const QPoint&)>;
    void SetPopupRunner(TPopupRunner runner) { FPopupRunner = std::move(runner); }
    // The languages offered and switched come from this manager; tests give
    // their own. Null gives back the program's one.
    void SetLanguageManager(TLanguageManager* manager);
    // Counts this window in the shared record and takes the paths that other
    // instances hand over.
    void AttachInstanceService();
    // Shows the window, opens the stand-alone player's project or the file
    // named on the command line, then checks the login once the window shows.
    void StartUp(const QString& commandLineFile);
    // The user manager's events reach the window from here on.
    void ConnectUserManager();
    // A verified update the user agreed to install: the window closes as
    // its close does (asking to save first; Cancel keeps the window and
    // drops the install) and then starts the update.
    void OnUpdateInstallNotify(const QString& filePath);
    // The language's captions of actions and menus.
    void ApplyActionTexts();

    // ---- Project commands.
    void DoCreateNewProject(const TVellProjectParams& params, bool ask, TVellProjectType projectType);
    // The open dialog, then DoOpenProjectFromFile.
    void OpenProjectFromFile();
    void OpenProjectFromFile(const QString& fileName, bool alert) override;
    void DoOpenProjectFromFile(const QString& fileName, bool addToRecent) override;
    // True when no project remains open.
    bool CloseProject(bool ask) override;
    void SaveProject();
    void SaveProjectAs();
    void ReloadProject() override;
    void BuildRecentProjectMenu();
    // The dialog, then the project it chose (or the template it downloaded).
    void ShowNewProjectDialog(TVellProjectType projectType) override;
    // The open project's backups, or every project's without one.
    void ShowProjectBackups();
    // Replacing a text in text components; the find-only form is the same
    // dialog, which always offers replacing.
    void ShowSearchReplace(bool replace);
    void ShowHelpPanel();

    // ---- Panels (FormMainPanels.cpp, FormMainSidePanels.cpp).
    void SwitchLibPanel(TLibType type);
    void SwitchFuncPanel(TFuncPanelType type);
    struct TPanelLayoutRecord {
        bool LeftVisible = true;
        bool RightVisible = true;
    };
    // The narrowest left panel a show gives back.
    static constexpr int LeftPanelMinWidth = TMainSideLayout::LeftMinWidth;
    void CollapseLeftPanel(bool collapse);
    void CollapseRightPanel(bool collapse);
    // The page tree's pop-up menu: enables and shows its entries for the
    // project as it stands.
    void Pop_ProjectsPopup();

    // ---- Inserting components (FormMainInsert.cpp). Points are in the
    // active group's coordinates unless named otherwise; each insertion is
    // one undo step and leaves the new component selected alone.
    // The library's double click and the single-letter keys: at the default
    // place (24 units into the part in view), or at point.
    TVellComponent* AddComponentFromLibrary(const QString& typeID, bool atDefaultPlace, const QPointF& point = {});
    // A single-letter key pressed with the mouse at contentPoint (page
    // content coordinates); the caller has mapped the letter to a kind.
    TVellComponent* InsertComAtContentPoint(const QString& typeID, const QPointF& contentPoint);
    // A library item dropped on the editing area at a point of the work
    // container; null when nothing was made.
    TVellComponent* DropLibraryItem(const QString& typeID, const QPointF& containerPoint);
    // An icon chosen in the icon search: given to the selection when all of
    // it carries icons (null returned), else a new icon component. An icon
    // dropped on the page (containerPoint, the work container's coordinates)
    // always becomes a new icon component there.
    TVellComponent* InsertLibraryIcon(TVellBaseIconAsset* asset, std::optional<QPointF> containerPoint = {});
    // An instance of the master at point of the root group, as one step.
    TVellComponent* InsertMasterAt(const QString& masterID, const QPointF& point);

    // ---- Image files and the clipboard (FormMainPaste.cpp).
    // Files dropped on the window: a project opens, anything else that
    // cannot become part of the page is refused with a message.
    bool CanDropFiles(const QMimeData& data) const;
    // True when the files may be dropped on the page: a page is open for
    // editing and one of them is a JPEG, GIF or PNG file.
    bool CanDropFiles(const QStringList& files) const;
    // One dropped picture as an image component at point; null with the
    // reason in message when it cannot be.
    TVellComponent* ImportDroppedImageFile(const QString& path, const QPointF& point, QString& message);
    // Files dropped on the window at contentPoint: the pictures among them
    // become image components, 12 units apart; the first refusal is told.
    // Returns how many were inserted.
    int InsertImageFiles(const QStringList& files, const QPointF& contentPoint);
    // The paste command: picture files, a picture, text, or copied
    // components from the system clipboard. point (content coordinates)
    // null: at the mouse, or where copied components belong.
    void PasteAt(const QPointF& point = {});

    // Makes the source's entry target the component with the event and
    // command chosen in the settings dialog, one undo step. False, changing
    // nothing, when the dialog is cancelled or the target refuses.
    bool CompleteInteractiveTarget(TVellComponent* source, TInteractiveEntry* entry, const QString& targetID,
                                   const QString& paramName, const QVariant& value);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // ---- What the helpers ask of the window through their hosts.
    // The personal cloud's sync at open and close hangs here.
    void SetCloudSyncHook(std::function<void(bool opened)> hook) override { CloudSyncHook = std::move(hook); }
    // A team synchronisation before a close hangs here.
    void SetTeamCloseHook(std::function<bool()> hook) override { TeamCloseHook = std::move(hook); }
    void StopPhonePreview() override;
    void AddActionGuard(const QString& name, QObject* owner, std::function<bool()> allowed) override
    {
        FActionGuards.append({name, owner, std::move(allowed)});
    }
    // The window's menus by their object names.
    QMenu* Menu(const QString& name) const override;
    // Keyboard shortcuts of the selection's and the page's commands, off
    // while text is typed elsewhere (FormMainKeys.cpp).
    void ActiveComActionShortCuts() override;
    void DeactiveAllComActionShortCuts() override;
    // ---- Property area (FormMainProps.cpp).
    TVellPropPanelContainer* PropWindow() const override { return FPropWindow; }
    void EnsurePropWindow() override;
    // Shows the selected components' properties, or the page's without a selection.
    void LoadPropWindow() override;
    // Shows the property area (the project side panel holding it).
    void ShowPropWindow() override;
    // Enables the layout panel's buttons for the selection of the page being edited.
    void UpdateLayoutPanel() override;
    QLabel* SelectionLabel() const override { return Tx_SelComName; }
    QLabel* PageStatusLabel() const override { return Lab_PageWokeStatus; }
    TFrame_LibButtonBar* LibsButtonBar() const { return FLibsButtonBar; }
    // The badge counts the unread notices; an unread notice of level 2 or 3
    // makes the button blink.
    void OnNoticesChanged(const TCustomNotices& notices);

    // ---- Parts and steps the window keeps to itself; tests reach the
    // parts through TMainWindowProbe.
    // Link dragging from the selected component's link points
    // (FormMainLinkDrag.cpp); made with the first canvas.
    TVellLinkDragManager* LinkDragManager() const;
    void CreatePropWindow(QWidget* host);
    // The canvas changed the named properties of the selection.
    // The page property frame's Apply: the current page, or every page and the project's defaults.
    void ApplyPageProperties(const TPageProperties& properties, TPageProps props, bool isApplyToAll, bool& isSuccess);

    // ---- Project commands.
    void CreateNewProject();
    // A sample opens as a new, modified project without a file name.
    void OpenProjectFromExample(const QString& fileName, bool alert);
    // The file this window holds in the record shared with other instances.
    const QString& ClaimedFile() const { return FClaimedFile; }
    void DoRuningAdditionTaskWhenFormShow();
    void DisconnectUserManager();
    const QString& AppInstallPath() const { return FAppInstallPath; }

    // ---- Start page and new-project dialog (FormMainStartPage.cpp).
    // The start page shows exactly while no project is open.
    void UpdateStartPageVisible();
    TFrameStartPage* StartPage() const { return FStartupFrame; }
    bool IsStartPageShown() const;
    void ShowAbout();
    const QHash<QString, QAction*>& Actions() const { return FActions; }
    void DeactiveSelectedComActionShortCuts();
    void DropFiles(const QStringList& files, const QPointF& pagePoint);
    // True when the key inserted a component.
    bool InsertComByLetterKey(const QKeyEvent& event);
    // The context menus of the canvas: for the selection, and for the page
    // where nothing is selected. screenPoint is where the menu opens.
    void ShowComPopupMenu(const QPoint& screenPoint);
    void ShowPagePopupMenu(const QPoint& screenPoint);
    QMenu* Pop_coms = nullptr;
    QMenu* Pop_WorkPageContent = nullptr;
    // A canvas context menu as a menu model, for the canvas's editors that
    // take their menus as data (the curve adjuster): the menu's actions in
    // order, submenus inline; their states are read when it is shown, and an
    // item runs its action only while the action is enabled.
    std::shared_ptr<TVellMenuModel> CanvasMenuModel(QMenu& menu);
    // ---- Options, backups, replace, feedback and help (FormMainDialogs.cpp).
    void ShowSettingsDialog();
    void ShowCleanBackup();
    // Once after the window shows: offers the clean-up when the backup
    // folder has grown past the size the user set.
    void CheckBackupDiskSize();
    // After a login check.
    void ShowFeedbackDialog();
    void CreateHelpPanel(QWidget* parent);
    TFrame_Help* HelpFrame() const { return FHelpFrame; }
    TLibType CurrentLibType() const { return FCurrentLibType; }
    TFuncPanelType CurrentFuncPanelType() const { return FCurrentFuncPanelType; }
    void ApplyLibsExpandState(TLibsExpandState state);
    void ApplyOutlineExpandState(TLibsExpandState state);
    // Shows or hides what only makes sense with an open project.
    void SetWorkingUIVisible(bool shown);
    // The frame around the page tree (toolbar, quick search, back and
    // forward); its commands are public for the window's actions.
    TFrame_ProjectPanel* ProjectPanel() const { return FProjectPanel; }
    // The mind map and the export-tree dialog.
    TMainPageMaps* PageMaps() const { return FPageMaps.get(); }
    void CreateProjectPanel(QWidget* parent);
    TMainManager* MainManager() const { return FMainManager.get(); }
    TMainIdleTimer* IdleTimer() const { return FIdleTimer; }

    QWidget* Rect_LeftPanel = nullptr;
    QSplitter* QXSplitter_Project = nullptr;
    QWidget* Lay_Libs = nullptr;
    QWidget* Pnl_Coms = nullptr;
    QWidget* Pnl_MyLibs = nullptr;
    QWidget* Lay_RightPanel = nullptr;
    QSplitter* Splitter_Outline = nullptr;
    QWidget* Pnl_Right = nullptr;
    QWidget* Pnl_Help = nullptr;
    QWidget* Lay_Outline = nullptr;
    QLabel* Tx_SelComName = nullptr;
    QLabel* Lab_PageWokeStatus = nullptr;
    QLabel* Lab_GroupChain = nullptr;
    QAction* Act_About = nullptr;
    QMenu* Mu_Help = nullptr;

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
    QAction* Act_ShowHelpPanel = nullptr;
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
    // Grouping on the canvas, through the command facade.
    // Group and Edit group change their command with what is selected.
    QAction* Act_Group = nullptr;
    QAction* Act_EditGroup = nullptr;
    QMenu* Mu_Edit = nullptr;
    QMenu* Mu_Arrange = nullptr;
    QMenu* Mu_Export = nullptr;
    QMenu* Mu_CloudProject_Hot = nullptr;
    // Clipboard, format painter and masters of the canvas selection
    // (FormMainClipboard.cpp).
    QAction* Act_Cut = nullptr;
    QAction* Act_Copy = nullptr;
    QAction* Act_Paste = nullptr;
    QAction* Act_CopyImage = nullptr;
    QAction* Act_PasteStyle = nullptr;
    QAction* Act_SetMaster = nullptr;
    QAction* Act_UnMaster = nullptr;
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

    // The insertion under the public ones, at point of the active group
    // (FormMainInsert.cpp). Null without a page, on a locked page, or when
    // the group refuses the kind.
    TVellComponent* CreateComponentAt(const QString& typeID, const QPointF& point, bool recordUndo);

    // ---- Layout tool panel and zoom box (FormMainArrange.cpp).
    TLayoutPanel* LayoutPanel() const { return FLayoutPanel; }
    TPercentComboEdit* ZoomBox() const { return FZoomBox; }

    // ---- Editing tools over the canvas: the in-place text editor, the
    // format painter and the scrolling band of phone pages (UMainEditingTools).
    // Null until the first page worker is made.
    TMainEditingTools* EditingTools() const { return FEditingTools.get(); }

    // ---- The account in the tool bar (FormMainAccount.cpp).
    TUserAvatarButton* Btn_UserAvatar = nullptr;
    // After login, logout and a new avatar.
    void UpdateUserAvatar();
    void OnUserAvatarClick();

    // ---- The File menu's recent projects and languages (FormMainFileMenus.cpp).
    QMenu* Mu_Language = nullptr;
    // One entry per language; offered only while no project is open.
    void InitLanguageMenu();

    // ---- Hover hints of the window's buttons (FormMainHints.cpp).
    void InitHints();
    // The hints that name their action's keys.
    void RefreshShortCutHints();
    QToolButton* Btn_Undo = nullptr;
    QToolButton* Btn_Redo = nullptr;
    QToolButton* Btn_Run = nullptr;
    QToolButton* Btn_FullScreen = nullptr;
    // The panels' visibility, remembered before run mode.
    void StorePanelLayout();
    const TPanelLayoutRecord& PanelLayout() const { return FPanelLayRec; }
    void UpdateLayExpandHint();
    // The side-bar button: hides both panels while one shows, else shows both.
    void OnLayBtnMouseUp();
    // A click on a side splitter's grip: toggles its panel.
    void ToggleSidePanelBySplitter(bool left);
    // A side splitter moved: the left panel's width is kept.
    void OnSplitterChange();
    // A press on a library list: the other lists let go of their selection.
    void LstLibraryComsMouseDown(QListWidget* list);
    void LstLibraryComsMouseUp(QListWidget* list);
    TMainSideLayout* Lay_MainPanels = nullptr;
    QToolButton* Btn_LayExpand = nullptr;

    // ---- The page tree's pop-up menu (FormMainTreeMenu.cpp).
    QMenu* Pop_Projects = nullptr;
    // ---- The selection as a PNG file the user names (FormMainMasters.cpp).
    void SaveSelectionAsImage();
    // ---- Auto-fill and component fragments (FormMainAutoFit.cpp).
    QToolButton* Btn_AutoFit = nullptr;
    void ToggleAutoFitPanel();

    void CreateActions();
    void CreateActionTable();
    void OnAction(const char* name, std::function<void()> handler);
    void OnCanvasAction(const char* name, std::function<void(TVellPageWorker&)> command);
    void OnCanvasEdit(const char* name, std::function<void(TVellPageWorker&)> command);
    void BindProjectActions();
    void BindComActions();
    void BindArrangeActions();
    void BindPageWorkerActions();
    void BindMainActions();
    void BindLinkActions();
    void BindDialogActions();
    void UpdateGroupActions();
    void UpdateZOrderActions();
    bool ActionRuleHolds(int rule) const;
    void UpdateActionVisibility(const QList<TVellComponent*>& selection, bool teamProject);
    void ToggleFullScreen();
    void CycleLibPanel();
    void CreateContextMenus();
    void CreateArrangeMenu();
    void CreateViewMenus();
    void ExecPopupMenu(QMenu& menu, const QPoint& screenPoint);
    void ShowModelPopupMenu(const std::shared_ptr<TVellMenuModel>& model, const QPointF& screenPoint);
    void FormFocusChanged(QWidget* now);
    void SetShortCutSet(int set, bool on);
    void DoEscapeKey();
    bool IsTextEditFocused() const;
    void OnAppStatusChange();
    void CreatePageActions();
    void CreateAutoFitTools();
    void UpdateAutoFitAction();
    void ApplyCanvasOptions();
    void UpdateRulerCaptions();
    void UndoStep(bool undo);
    // Runs a canvas command when a page is on the canvas; a failure is told.
    void RunCanvasCommand(const std::function<void(TVellPageWorker&)>& command);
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
    // The canvas's requests for a side library and the icon panel's picks
    // (FormMainIcons.cpp).
    void ConnectIconLibrary();
    void ShowLibrary(TLibType libType);
    void ApplyLibraryIcon(TVellBaseIconAsset* asset);
    void ApplyLanguageTexts();
    void CreateProjectTree();
    void ReleaseProjectManager();
    void AfterCloseProject();
    void UpdateActions();
    void Alert(const QString& text);
    // keepPhonePreview: the same project is read again, and a running phone
    // preview goes on with it.
    void CreatePageWorker(const TVellProjectParams& params, bool keepPhonePreview = false);
    void ClosePageWorker(bool keepPhonePreview = false);
    void StartProjectCanvas();
    void OnPageWorkerContentChanged(TPageContentChangedType kind);
    // After every successful save: undoing or redoing back to this state
    // counts as saved again, on every page.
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

    void CreateStartupFrame();
    void ConnectLibraryInsertion();
    void InitUserAvatar();
    // Page links made from the canvas (UMainLinkCommands), made on first use.
    TMainLinkCommands& LinkCommands();
    std::unique_ptr<TMainLinkCommands> FLinkCommands;
    void CreateLayoutPanel(QWidget* parent);
    void CreateZoomBox(QWidget* statusBar);
    TLayoutPanel* FLayoutPanel = nullptr;
    TPercentComboEdit* FZoomBox = nullptr;
    bool PastePictureFiles(const QStringList& files, QPointF at);
    void PastePicture(QImage picture, const QPointF& at);
    void PasteText(const QString& text, const QPointF& at);
    void InitiaLeftPanel(QWidget* parent);
    void InitiaRightPanel(QWidget* parent);
    // The component outline (FormMainOutline.cpp): built into its place of
    // the right panel, and given the page worker whenever one is made or
    // closed (null).
    void CreateOutlinePanel(QWidget* parent);
    void AttachOutline();
    void InitComLibrary();
    // "/": the search box of the library shown.
    bool FocusLibSearch();
    QWidget* CreateWorkArea(QWidget* parent);
    std::unique_ptr<TMainComLibrary> FComLibrary;
    std::unique_ptr<TMainViewToggles> FViewToggles;

    std::shared_ptr<IProjectPanelFactory> FPanelFactory;
    std::unique_ptr<TMainManager> FMainManager;
    TDialogRunner FDialogRunner;
    TFrame_Help* FHelpFrame = nullptr;
    TMainIdleTimer* FIdleTimer = nullptr;
    QStackedWidget* Stk_Main = nullptr;
    QWidget* Lay_StartHost = nullptr;
    TFrameStartPage* FStartupFrame = nullptr;
    TFrame_LibButtonBar* FLibsButtonBar = nullptr;
    TFrame_ProjectPanel* FProjectPanel = nullptr;
    QStackedWidget* Stk_Libs = nullptr;
    TLibType FCurrentLibType = TLibType::LtCom;
    TFuncPanelType FCurrentFuncPanelType = TFuncPanelType::fpProject;
    TLibsExpandState FOutlineExpandState = TLibsExpandState::esNormal;
    bool FIsRuningSwitchLeftPanel = false;
    std::unique_ptr<TProjectManager> FProjectManager;
    TManagerSetup FManagerSetup;
    std::function<void(bool opened)> CloudSyncHook;
    std::function<bool()> TeamCloseHook;
    struct TActionGuard {
        QString Name;
        QPointer<QObject> Owner;
        std::function<bool()> Allowed;
    };
    QList<TActionGuard> FActionGuards;
    QWidget* Lay_Tree = nullptr;
    QWidget* Pnl_Master = nullptr;
    QLabel* Lbl_ProjectName = nullptr;
    QStackedWidget* Stk_Work = nullptr;
    TVellPageWorkScrollArea* Sc_Work = nullptr;
    TVellPageWorkContainer* Lay_WorkContainer = nullptr;
    QWidget* Pnl_Icons = nullptr;
    std::unique_ptr<TVellPageWorker> FPageWorker;
    TEvent<TPageContentChangedType>::TSubscription FContentChanged;
    // Link dragging (UMainLinkDrag.h), made with the first canvas and
    // pointed at each new one (FormMainLinkDrag.cpp).
    void AttachLinkDrag();
    std::unique_ptr<TMainLinkDrag> FLinkDrag;
    // The project follows the canvas's components (UMainComponentFollower).
    std::unique_ptr<TMainComponentFollower> FComFollower;
    TVellPropPanelContainer* FPropWindow = nullptr;
    QWidget* FPropHost = nullptr;
    bool FIconPanelCreated = false;
    TOutlineTreeView* FOutline = nullptr;
    // Project commands and closing (FormMainProject.cpp, FormMainClose.cpp).
    bool DeferWhileBusy(const QString& fileName);
    bool OfferSavedProjectAtClose();
    void DoNormalCloseProject(const QString& fileName);
    void ReleaseClaim(const QString& fileName);
    void StoreOpenProjectFilename(const QString& fileName);
    void StartTheUpdate();
    void DoLoginStateChange(TLoginStatus status);
    void DoBeforeLogout(bool& canLogout);
    QString FClaimedFile;
    // A file claimed for a save under a new name, until the save ends.
    QString FSaveAsClaim;
    QString FAppInstallPath;
    bool FQuitStatusTaken = false;
    bool FUserManagerConnected = false;
    std::unique_ptr<IUserInfoChange> FUserInfoReload;
    // Deferred calls of the window die with it.
    Rtl::TFreeNotifier FLifeToken;
    QMenu* Mu_Insert = nullptr;
    QList<QAction*> FPopupActions;
    QAction* Act_ExportPagePicture = nullptr;
    std::unique_ptr<TVellCacheAdapter> FPictureCacheAdapter;
    // Registered with the component model while the window lives.
    std::shared_ptr<IVellColorsManager> FColorsLink;
    QHash<QString, QAction*> FActions;
    QMetaObject::Connection FFocusConnection;
    TPopupRunner FPopupRunner;
    // Where the last context menu opened, and the locked component there.
    QPointF FComPopupMenuMousePos;
    TVellComponent* FLockComInCurrentPos = nullptr;
    std::unique_ptr<TMainEditingTools> FEditingTools;
    // A child of the window; the update pass tells it the selection.
    TMainTextAutoFill* FTextAutoFill = nullptr;
    // A child of the window: holds the update pass under a modal dialog.
    TModalActionHold* FModalHold = nullptr;
    std::unique_ptr<TMainExportCommands> FExportCommands;
    std::unique_ptr<TMainPageMaps> FPageMaps;
    // The File menu's lists, the hints, the side panels and the tree menu
    // (their own units).
    void CreateFileMenuParts();
    void CreateStatusButtons(QWidget* statusBar);
    void ConnectSidePanels();
    void ConnectLibraryLists();
    void CreateProjectTreeMenu();
    void ApplyTreeMenuTexts();
    void AttachTreeMenu();
    void OnLanguageMenuItemClick(const QString& key);
    TLanguageManager* FLanguageManager = nullptr;
    std::unique_ptr<IObserver> FLanguageObserver;
    TPanelLayoutRecord FPanelLayRec;
    QList<QAction*> FTreeMenuItems;
    // The canvas menus handed to the curve adjuster, and the one it asked
    // for at the last right press, which that press's context-menu event
    // opens.
    std::shared_ptr<TVellMenuModel> FAdjusterComMenu;
    std::shared_ptr<TVellMenuModel> FAdjusterPageMenu;
    std::shared_ptr<TVellMenuModel> FAskedCanvasMenu;
    // Run mode (FormMainRunMode.cpp); declared last so that it ends its run
    // before the page worker goes.
    void CreateRunMode();
    std::unique_ptr<TMainRunMode> FRunMode;

    // The phone preview of phone and tablet projects (UMainPhonePreview).
    std::unique_ptr<TMainPhonePreview> FPhonePreview;
    TMainRunMode* RunMode() const { return FRunMode.get(); }
    TMainPhonePreview* PhonePreview() const { return FPhonePreview.get(); }
};
