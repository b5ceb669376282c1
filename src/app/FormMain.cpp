#include "app/FormMain.h"
#include "ui/editor/UPageLinkBars.h"
#include "app/UMainUserLibs.h"
#include "app/UStandalonePlayer.h"
#include "app/UMainLinkDrag.h"
#include "app/UMainComponentFollower.h"
#include "app/UMainComLibrary.h"
#include "app/UMainViewToggles.h"
#include "app/UMainLinkCommands.h"
#include "app/UMainRunMode.h"
#include "app/UMainEditingTools.h"
#include "app/UMainExportCommands.h"
#include "app/UMainPageMaps.h"
#include "app/UMainPageCommands.h"
#include "app/UMainAttentionMenu.h"
#include "app/UMainNewWindow.h"
#include "app/UMainTextAutoFill.h"
#include "app/UMainKeyboardReturn.h"
#include "ui/editor/UVellLinkDragManager.h"
#include "ui/panels/UVellOutlineLinkDrag.h"
#include "ui/panels/UVellProjectTreeLinkDrag.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "app/UAccountMenu.h"
#include "model/icons/UIconManager.h"
#include "ui/iconpanel/FrameIconPanel.h"
#include "base/core/Logger.h"

#include "base/utils/UFileDialogService.h"
#include "base/utils/UGlobalTypes.h"
#include "base/utils/UUserInfoChange.h"
#include "base/options/UAppRuntimeOptions.h"
#include "base/options/UAppStatus.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/options/UVellColorsManager.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "model/document/UHistoryProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "ui/controls/UFormUIFeeder.h"
#include "ui/controls/UWindowEventTap.h"
#include "ui/editor/UAutoFitManager.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/editor/UMain.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/UVellOutlineView.h"
#include "app/UColorsManagerLink.h"
#include "app/UMainIdleTimer.h"
#include "app/UMainManager.h"
#include "app/UMainNotices.h"
#include "app/UMainPhonePreview.h"
#include "app/UMainStartupServices.h"
#include "app/UMainUpdates.h"
#include "app/UModalActionHold.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString ProjectExtensionLetters = QStringLiteral("vd");

} // namespace

TFrm_Main::TFrm_Main(std::shared_ptr<IProjectPanelFactory> panelFactory, QWidget* parent)
    : QMainWindow(parent), FPanelFactory(std::move(panelFactory)), FMainManager(std::make_unique<TMainManager>(*this, *this, *this, *this))
{
    setObjectName(QStringLiteral("Frm_Main"));
    // Proxy, busy indicator, error reports and toasts before any request.
    new TMainStartupServices(*this);
    resize(1200, 700);
    CreateColorsManager();
    CreateActions();
    FModalHold = new TModalActionHold(*this, [this] { ActionListUpdate(); });
    CreateMenus();
    CreateFileMenuParts();
    CreateProjectTreeMenu();
    InitUserAvatar();
    CreateLayout();
    ConnectSidePanels();
    ConnectLibraryLists();
    CreateAutoFitTools();
    FTextAutoFill = new TMainTextAutoFill(*this, *this, *this);
    // The help menu's update check and the logged-in user's notices are
    // concerns of their own.
    (new TMainUpdates(*this, *this, *this))->OnInstallNotify = [this](const QString& package) {
        OnUpdateInstallNotify(package);
    };
    new TMainNotices(*this, [this](const TCustomNotices& notices) { OnNoticesChanged(notices); });
    new TMainPageCommands(*this, *this, *this, *this);
    new TMainAttentionMenu(*this, *this);
    new TMainNewWindow(*this, *this);
    new TMainKeyboardReturn(*this);
    // The window's mouse and wheel reach the program-wide fan-out before its
    // widgets: run mode's scroll layers scroll by them.
    new TWindowEventTap(this, [](QEvent* event) { return TFormUIFeeder::Feed(GetRootUI().Manager(), event); });
    ApplyLanguageTexts();
    FIdleTimer = new TMainIdleTimer(*this, *this);
    new TMainUserLibs(*this, *Pnl_MyLibs, *this, *this, *this, *this);
    setAcceptDrops(true);
    Sc_Work->viewport()->installEventFilter(this);
    FFocusConnection = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget*, QWidget* now) { FormFocusChanged(now); });
    AppStatusManager()->SetOnChange([this](TVellAppStatusManager*) { OnAppStatusChange(); });
    UpdateCaption();
}

TFrm_Main::~TFrm_Main()
{
    // The window's last events must not reach a half-destroyed window.
    removeEventFilter(FIdleTimer);
    disconnect(FFocusConnection);
    Sc_Work->viewport()->removeEventFilter(this);
    AppStatusManager()->SetOnChange(nullptr);
    SetPlayerRunModeEntry({});
    DisconnectUserManager();
    if (FLanguageManager && FLanguageObserver)
        FLanguageManager->Observable().UnRegObserver(FLanguageObserver.get());
    // The quit status belongs to this window's close; nothing outlives it.
    if (FQuitStatusTaken)
        AppStatusManager()->RestoreAppStatus(TVellAppStatus::asQuitApp);
    ReleaseProjectManager();
    // Frees the panel and writes the recent-icon lists.
    FreeIconManager();
    TVellColorsManager* colors = GetColorsManager();
    colors->OnPopupChanged = nullptr;
    colors->Save();
    SetColorsManager({});
    FreeColorsManager();
}

// The recent and favourite colours of every picker, kept for the next start.
void TFrm_Main::CreateColorsManager()
{
    TVellColorsManager* colors = GetColorsManager();
    colors->Load();
    colors->OnPopupChanged = [this] { UpdateEditActions(); };
    FColorsLink = std::make_shared<TColorsManagerLink>();
    SetColorsManager(FColorsLink);
}

// Missing or unreadable packages leave their group empty; the program runs
// on, and showing the icons tries the group again and tells the user.
// Reading the packages is a good part of a start, and only a project's pages
// and the library panel beside them need them: they are read once, after the
// window first shows or before the first project opens, whichever is first.
void TFrm_Main::CreateIconPanel()
{
    if (FIconPanelCreated)
        return;
    FIconPanelCreated = true;
    RegisterIconPanelFactory();
    TIconManager* icons = GetIconManager();
    icons->LoadLibraryLogging();
    icons->CreateLibPanel(Pnl_Icons);
    icons->BuildLibrary();
}

void TFrm_Main::ApplyCanvasOptions()
{
    const TWorkerData& options = *AppOption()->Worker();
    Lay_WorkContainer->SetIsShowRuler(options.IsShowRuler);
    Lay_WorkContainer->SetRulerMode(options.RulerMode);
    Lay_WorkContainer->SetGuideLineColor(options.GuideLineColor);
    Lay_WorkContainer->SetIsShowGuideLines(options.IsShowGuideLines);
    Lay_WorkContainer->SetIsLastShowGuideLines(options.IsLastShowGuideLines);
    Lay_WorkContainer->OnIsShowGuideLineChanged = [this](bool on) {
        AppOption()->Worker()->IsShowGuideLines = on;
        AppOption()->Worker()->IsLastShowGuideLines = Lay_WorkContainer->IsLastShowGuideLines();
        UpdateRulerCaptions();
    };
    Lay_WorkContainer->OnIsShowRulerChanged = [this](bool on) {
        AppOption()->Worker()->IsShowRuler = on;
        UpdateRulerCaptions();
    };
    UpdateRulerCaptions();
    (options.RulerMode == UPlotvaneOptionsTypes::TVellRulerMode::rmPercent ? Act_RulerPercent : Act_RulerPixel)
        ->setChecked(true);
}

// The tree's own keys (Ctrl+Enter, F2, Delete) act while it has the focus;
// these actions carry no shortcut so that they do not take those keys away.
void TFrm_Main::CreatePageActions()
{
    auto make = [this](const char* name, TProjectAction kind) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setProperty("projectAction", int(kind));
        connect(action, &QAction::triggered, this, [this, kind] { ExecuteProjectAction(kind); });
        return action;
    };
    Act_NewPage = make("Act_NewPage", TProjectAction::paNewPage);
    Act_NewChildPage = make("Act_NewChildPage", TProjectAction::paNewChildPage);
    Act_NewModule = make("Act_NewModule", TProjectAction::paNewModule);
    Act_RenamePage = make("Act_RenamePage", TProjectAction::paRename);
    Act_DeletePage = make("Act_DeletePage", TProjectAction::paDelete);
}

QList<QAction*> TFrm_Main::PageActions() const
{
    return {Act_NewPage, Act_NewChildPage, Act_NewModule, Act_RenamePage, Act_DeletePage};
}

void TFrm_Main::UpdatePageActions()
{
    IProjectDisplay* tree = FProjectManager ? FProjectManager->Display() : nullptr;
    for (QAction* action : PageActions())
        action->setEnabled(tree && tree->CanExecuteAction(TProjectAction(action->property("projectAction").toInt())));
}

void TFrm_Main::AttachPageActionsToTree()
{
    AttachTreeMenu();
}

void TFrm_Main::ExecuteProjectAction(TProjectAction action)
{
    IProjectDisplay* tree = FProjectManager ? FProjectManager->Display() : nullptr;
    if (tree && tree->CanExecuteAction(action))
        tree->ExecuteAction(action);
    UpdateCaption();
}

void TFrm_Main::UndoStep(bool undo)
{
    if (!FPageWorker)
        return;
    TUndoManager* history = FPageWorker->UndoManager();
    if (!FPageWorker->CurrentPage() || !(undo ? history->CanUndo() : history->CanRedo()))
        return;
    if (undo)
        history->Undo();
    else
        history->Redo();
    UpdateCaption();
}

// The history's state feeds the one update pass.
void TFrm_Main::UpdateEditActions()
{
    ActionListUpdate();
}

// The start page while no project is open; otherwise the left panel (project
// tree above the libraries), the work area and the right panel. The project
// manager builds its tree into Lay_Tree and its masters into Pnl_Master.
void TFrm_Main::CreateLayout()
{
    Stk_Main = new QStackedWidget(this);
    Stk_Main->setObjectName(QStringLiteral("Stk_Main"));
    CreateStartupFrame();

    auto* central = new QWidget(Stk_Main);
    central->setObjectName(QStringLiteral("Lay_MainLayout"));
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The side panels beside the work area, each with its splitter.
    Lay_MainPanels = new TMainSideLayout(central);
    Lay_MainPanels->setObjectName(QStringLiteral("Lay_MainPanels"));
    // A style sheet on the row, as on the splitter the row replaced: the
    // widgets below it are drawn by the style-sheet style, which gives the
    // canvas's page its lighter ground around the page.
    Lay_MainPanels->setStyleSheet(QStringLiteral("#Lay_MainPanels { }"));
    row->addWidget(Lay_MainPanels);
    InitiaLeftPanel(Lay_MainPanels);
    QWidget* work = CreateWorkArea(Lay_MainPanels);
    InitiaRightPanel(Lay_MainPanels);
    Lay_MainPanels->SetPanels(*Rect_LeftPanel, *work, *Lay_RightPanel);
    ConnectLibraryInsertion();
    Stk_Main->addWidget(central);
    setCentralWidget(Stk_Main);
    ApplyCanvasOptions();
}

// The canvas (or the open project's name while no page is open) above the
// status bar with the page's place and size.
QWidget* TFrm_Main::CreateWorkArea(QWidget* parent)
{
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("Lay_WorkMain"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* work = new QWidget(area);
    work->setObjectName(QStringLiteral("Lay_WorkArea"));
    auto* workColumn = new QVBoxLayout(work);
    Lbl_ProjectName = new QLabel(work);
    Lbl_ProjectName->setAlignment(Qt::AlignCenter);
    Lbl_ProjectName->setStyleSheet(QStringLiteral("color: #888888;"));
    QFont nameFont = Lbl_ProjectName->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 2);
    nameFont.setBold(true);
    Lbl_ProjectName->setFont(nameFont);
    workColumn->addStretch();
    workColumn->addWidget(Lbl_ProjectName);
    workColumn->addStretch();
    Stk_Work = new QStackedWidget(area);
    Stk_Work->setObjectName(QStringLiteral("Stk_Work"));
    Stk_Work->addWidget(work);
    Lay_WorkContainer = new TVellPageWorkContainer(Stk_Work);
    Sc_Work = Lay_WorkContainer->ScrollArea();
    Stk_Work->addWidget(Lay_WorkContainer);
    column->addWidget(Stk_Work, 1);

    auto* status = new QWidget(area);
    status->setObjectName(QStringLiteral("Rect_StatusBar"));
    status->setFixedHeight(26);
    status->setAttribute(Qt::WA_StyledBackground);
    status->setStyleSheet(QStringLiteral("#Rect_StatusBar { background: #F0F0F0; border-top: 1px solid #D6D6D6; }"
                                         "QLabel { color: #555555; }"));
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(10, 0, 10, 0);
    Lab_PageWokeStatus = new QLabel(status);
    Lab_PageWokeStatus->setObjectName(QStringLiteral("Lab_PageWokeStatus"));
    statusRow->addWidget(Lab_PageWokeStatus, 1);
    Lab_GroupChain = new QLabel(QStringLiteral(" "), status);
    Lab_GroupChain->setObjectName(QStringLiteral("Lab_GroupChain"));
    statusRow->addWidget(Lab_GroupChain);
    CreateStatusButtons(status);
    CreateZoomBox(status);
    column->addWidget(status);
    return area;
}

// One canvas for each open project: its histories belong to that project's
// pages and go with it, so no step of one project can replay on another's
// content. The canvas takes the work area while a page is open; the
// project's name stands there otherwise.
void TFrm_Main::CreatePageWorker(const TVellProjectParams& params, bool keepPhonePreview)
{
    ClosePageWorker(keepPhonePreview);
    FPageWorker = std::make_unique<TVellPageWorker>(params);
    if (FComLibrary)
        FComLibrary->SetPlatform(params.VellPlatform);
    if (FViewToggles)
        FViewToggles->AttachWorker(*FPageWorker);
    FMainManager->AttachWorker(*FPageWorker);
    FContentChanged = FPageWorker->Events().ContentChanged.Subscribe(
        [this](TPageContentChangedType kind) { OnPageWorkerContentChanged(kind); });
    FPageWorker->UndoManager()->OnHistoryChanged = [this](TUndoManager*) { UpdateEditActions(); };
    // The curve adjuster asks for the canvas menus while it takes the right
    // press; the press's context-menu event then opens the window's own
    // menu, so the press ends before a menu runs and one press opens one menu.
    if (!FAdjusterComMenu) {
        FAdjusterComMenu = CanvasMenuModel(*Pop_coms);
        FAdjusterPageMenu = CanvasMenuModel(*Pop_WorkPageContent);
    }
    FPageWorker->SetCurveAdjusterMenus(FAdjusterComMenu, FAdjusterPageMenu);
    FPageWorker->OnShowPopupMenu = [this](const TVellMenuModelPtr& menu, const QPointF& screenPoint) {
        if (menu == FAdjusterComMenu || menu == FAdjusterPageMenu)
            FAskedCanvasMenu = menu;
        else
            ShowModelPopupMenu(menu, screenPoint);
    };
    // A Ctrl- or Shift-press on a link flag opens the link's page.
    FPageWorker->OnSkipToTargetPage = [this](TVellPageWorker*, const QString& comID, const QString& targetPageID) {
        LinkCommands().SkipToLinkTargetPage(comID, targetPageID);
    };
    FPageWorker->OnRotateScreen = [this](Fmx::TControl*) { Action(QStringLiteral("Act_ChangeScreenOrint"))->trigger(); };
    FPageWorker->WorkerParams().LoadFromOptions();
    AttachLinkDrag();
    if (!FComFollower)
        FComFollower = std::make_unique<TMainComponentFollower>(*this, *this);
    FComFollower->AttachWorker(FPageWorker.get());
    ConnectIconLibrary();
    Lay_WorkContainer->SetWorker(FPageWorker.get());
    AttachOutline();
    GetMain().SetPageWorker(FPageWorker.get());
    AttachPictureCache();
    if (!FEditingTools)
        FEditingTools = std::make_unique<TMainEditingTools>(*this, *this, *this, *this);
    FEditingTools->AttachWorker(FPageWorker.get());
    if (!FExportCommands)
        FExportCommands = std::make_unique<TMainExportCommands>(*this, [this](const QString& n) { return Action(n); });
    FExportCommands->AttachProject(FProjectManager.get(), FPageWorker.get());
    ShowWorkArea(false);
}

// The worker writes its page back as it goes, while the project's pages
// still live; it tells the window nothing more on its way out.
void TFrm_Main::ClosePageWorker(bool keepPhonePreview)
{
    if (FRunMode)
        FRunMode->StopPreview();
    if (FPhonePreview && !keepPhonePreview)
        FPhonePreview->Stop();
    if (FPageWorker) {
        if (FPropWindow)
            FPropWindow->SetPageWorker(nullptr);
        if (FOutline)
            FOutline->SetPageWorker(nullptr);
        if (FEditingTools)
            FEditingTools->AttachWorker(nullptr);
        if (FExportCommands)
            FExportCommands->AttachProject(nullptr, nullptr);
        GetMain().SetPageWorker(nullptr);
        DetachPictureCache();
        Lay_WorkContainer->SetWorker(nullptr);
        FMainManager->DetachWorker(*FPageWorker);
        if (FComFollower)
            FComFollower->AttachWorker(nullptr);
        FContentChanged.Reset();
        FPageWorker->UndoManager()->OnHistoryChanged = nullptr;
        FPageWorker->OnShowPopupMenu = nullptr;
        FAskedCanvasMenu = nullptr;
        FPageWorker->OnSkipToTargetPage = nullptr;
        FPageWorker->LinkBars().OnLinkDragButtonbarsCreated = nullptr;
        FLockComInCurrentPos = nullptr;
        FPageWorker.reset();
    }
    ShowWorkArea(false);
}

// The page's mark was already brought in line by the edit entry or the
// history; here the window only follows the change.
void TFrm_Main::OnPageWorkerContentChanged(TPageContentChangedType kind)
{
    Q_UNUSED(kind);
    TVellPage* page = FPageWorker ? FPageWorker->CurrentPage() : nullptr;
    if (!page)
        return;
    IProjectDisplay* display = FProjectManager ? FProjectManager->Display() : nullptr;
    if (display && display->GetCurrentOpenPage() != page &&
        FPageWorker->Status() != TPageWorkerStatus::WsClearingPage)
        display->OpenPage(page);
    FPageWorker->Repaint();
    ActionListUpdate();
}

void TFrm_Main::ShowWorkArea(bool hasPage)
{
    Stk_Work->setCurrentIndex(hasPage ? 1 : 0);
    UpdateEditActions();
}

// Pages opened while the project is being built wait for its canvas.
void TFrm_Main::LoadPageInWorker(TVellPage* page)
{
    if (!FPageWorker || (page && page == FPageWorker->CurrentPage()))
        return;
    if (page && FProjectManager && FProjectManager->Document())
        FPageWorker->ResetProjectParams(FProjectManager->Document()->ProjectParam().Params);
    // The page left keeps a picture of what it holds now, for the tree and
    // the next save.
    DoProjectBuildPageThumbEvent();
    FPageWorker->Session().LoadPage(page, false, true);
    ShowWorkArea(FPageWorker->CurrentPage());
}

void TFrm_Main::SaveWorkerPage()
{
    if (FPageWorker)
        FPageWorker->Session().SavePageComsData(true);
}

// The canvas of a project just created or opened, showing the page the
// project opened.
void TFrm_Main::StartProjectCanvas()
{
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (!document)
        return;
    CreatePageWorker(document->ProjectParam().Params);
    IProjectDisplay* display = FProjectManager->Display();
    LoadPageInWorker(display ? display->GetCurrentOpenPage() : nullptr);
    // The keys belong to the page just opened, not to the first control of
    // the window (the account button), which took them while none was open.
    Sc_Work->Host()->setFocus(Qt::OtherFocusReason);
}

void TFrm_Main::ApplyLanguageTexts()
{
    Mu_File->setTitle(MessageText(TVellMessageID::msgFile));
    Act_ProjectReload->setText(MessageText(TVellMessageID::msgRefresh));
    Mu_OpenRecent_Hot->setTitle(MessageText(TVellMessageID::msgMainRecentProject));
    // The language files hold the menu word "Edit" under the options page key.
    Mu_Edit->setTitle(MessageText(TVellMessageID::msgEdit));
    if (FOutline)
        FOutline->ResetStringResource();
    Mu_Zoom->setTitle(MessageText(TVellMessageID::msgScale));
    Mu_GuideLines->setTitle(MessageText(TVellMessageID::msgMainGuideLines));
    Mu_Page->setTitle(MessageText(TVellMessageID::msgPage));
    Act_NewPage->setText(MessageText(TVellMessageID::msgProjectNewPage));
    Act_NewChildPage->setText(MessageText(TVellMessageID::msgProjectNewChildPage));
    Act_NewModule->setText(MessageText(TVellMessageID::msgProjectNewModule));
    Act_RenamePage->setText(MessageText(TVellMessageID::msgRename));
    Act_DeletePage->setText(MessageText(TVellMessageID::msgDelete));
    Mu_Help->setTitle(MessageText(TVellMessageID::msgHelp));
    ApplySnapshotTexts();
    ApplyActionTexts();
    UpdateRulerCaptions();
    Mu_Language->setTitle(MessageText(TVellMessageID::msgLanguage));
    InitLanguageMenu();
    ApplyTreeMenuTexts();
    UpdateLayExpandHint();
    InitHints();
}

// ---- Project commands.

void TFrm_Main::CreateNewProject()
{
    ShowNewProjectDialog(TVellProjectType::ptPersonalProject);
}

void TFrm_Main::DoCreateNewProject(const TVellProjectParams& params, bool ask, TVellProjectType projectType)
{
    if (!CloseProject(ask))
        return;
    SetCurrentProjectType(projectType);
    CreateProjectTree();
    FProjectManager->CreateNew(Lay_Tree, Pnl_Master, params);
    StartProjectCanvas();
    AttachPageActionsToTree();
    UpdateCaption();
}

void TFrm_Main::OpenProjectFromFile()
{
    const QString file =
        FileDialogService().GetOpenFileName(MessageText(TVellMessageID::msgFileFilterProject) +
                                          QStringLiteral(" (*.%1)").arg(ProjectExtensionLetters));
    if (!file.isEmpty())
        DoOpenProjectFromFile(file, true);
}

void TFrm_Main::CreateProjectTree()
{
    CreateIconPanel();
    ReleaseProjectManager();
    FProjectManager = std::make_unique<TProjectManager>(FPanelFactory);
    if (FManagerSetup)
        FManagerSetup(*FProjectManager);
    FProjectManager->Events()->RegisterEvents(this);
    GetMain().SetProjectManager(FProjectManager.get());
}

void TFrm_Main::ReleaseProjectManager()
{
    if (!FProjectManager)
        return;
    FProjectManager->Events()->RemoveEvents(this);
    // The canvas goes first, while the pages it writes back into live.
    ClosePageWorker();
    if (FLinkDrag)
        FLinkDrag->DetachProject();
    HistoryProjectManager().SetCurrentProjectFileName(QString());
    GetMain().SetProjectManager(nullptr);
    // The property area's page chooser must not keep the closed project.
    if (FPropWindow)
        FPropWindow->SetProjectManager(nullptr);
    FProjectManager.reset();
}

void TFrm_Main::AfterCloseProject()
{
    UpdateCaption();
    TAutoFitManager::I().Hide();
}

// The caption carries Qt's modified mark, which the window system shows as
// it shows it for every program.
void TFrm_Main::UpdateCaption()
{
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    const bool isModified = document && document->IsModified();
    if (document) {
        const QString caption = FProjectManager->GetProjectCaption();
        setWindowTitle(caption + QStringLiteral("[*]"));
        Lbl_ProjectName->setText(isModified ? caption + QStringLiteral(" *") : caption);
        if (!FPageWorker || !FPageWorker->CurrentPage())
            Lab_PageWokeStatus->setText(FProjectManager->FileName());
    } else {
        setWindowTitle(QStringLiteral("Plotvane"));
        Lbl_ProjectName->setText(QStringLiteral("Plotvane"));
        Lab_PageWokeStatus->clear();
    }
    setWindowModified(isModified);
    // Languages are chosen only while no project is open.
    InitLanguageMenu();
    UpdateActions();
    UpdateStartPageVisible();
}

void TFrm_Main::UpdateActions()
{
    ActionListUpdate();
}

TMainLinkCommands& TFrm_Main::LinkCommands()
{
    if (!FLinkCommands)
        FLinkCommands = std::make_unique<TMainLinkCommands>(*this, *this, *this, this);
    return *FLinkCommands;
}

void TFrm_Main::Alert(const QString& text)
{
    TAlert::Ok(text);
}
