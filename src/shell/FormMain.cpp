/*
 * Runs the main window: menu commands become calls on one project manager and one page canvas, and
 * the menus, caption and work area are kept in step with both. A project opens by way of
 * CloseProject, CreateProjectTree, the manager's create or open call, StartProjectCanvas and
 * UpdateCaption, in that order. The window registers for the manager's events, and these load,
 * write back or clear the page on the canvas. The canvas writes into the project's pages, so
 * ReleaseProjectManager destroys it before the manager. With no project open, FProjectManager and
 * FPageWorker are both null.
 */
#include "shell/FormMain.h"

#include "shell/UAccountMenu.h"
#include "libraries/icons/UIconManager.h"
#include "libraries/icons/panel/FrameIconPanel.h"
#include "Karvex/Logger.h"

#include "Libs/QxLib/UFileDialogService.h"
#include "Libs/QxLib/UGlobalTypes.h"
#include "PCommon/Consts/UAppRuntimeOptions.h"
#include "PCommon/Consts/UPlotvaneOptions.h"
#include "PCommon/Consts/UVellColorsManager.h"
#include "PCommon/Language/UAlert.h"
#include "PCommon/Language/UMessageID.h"
#include "PCommon/Pages/UHistoryProjectManager.h"
#include "PCommon/Pages/UVellAbstractDocument.h"
#include "PCommon/Pages/UVellPage.h"
#include "editor/UVellPageWorkContainer.h"
#include "editor/UVellPageWorkScrollArea.h"
#include "editor/UVellPageWorker.h"
#include "shell/UColorsManagerLink.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Kept without a dot: the open dialog's filter adds its own, giving "*.vd", and the extension
// error message takes the bare letters.
const QString ProjectExtensionLetters = QStringLiteral("vd");
const QString TemplateExtensionLetters = QStringLiteral("vdt");

QString Text(TVellMessageID id)
{
    return MessageText(id);
}

// The letters alone are compared, so "projectvd" passes as the program
// always accepted it.
bool HasProjectExtension(const QString& fileName)
{
    // Both tests are needed: "plan.vdt" does not end in "vd". Case is ignored, so "PLAN.VD" passes
    // too.
    return fileName.endsWith(ProjectExtensionLetters, Qt::CaseInsensitive) ||
           fileName.endsWith(TemplateExtensionLetters, Qt::CaseInsensitive);
}

// Restores an action's enabled state however the command ends.
class TActionDisabler {
public:
    explicit TActionDisabler(QAction* action) : FAction(action) { FAction->setEnabled(false); }
    // Leaves the action enabled whatever it was before, so the guard belongs in commands that have
    // already found a project open.
    ~TActionDisabler() { FAction->setEnabled(true); }
    // A copy would enable the action when the first of the two went, while the command was still
    // running.
    TActionDisabler(const TActionDisabler&) = delete;
    TActionDisabler& operator=(const TActionDisabler&) = delete;

private:
    QAction* FAction;
};

} // namespace

// The order of the steps matters. Menus take the action pointers, the layout sets check marks on
// the canvas actions, the icon panel is built into Pnl_Icons from the layout, and the last two
// steps write to actions, menus and the name label.
TFrm_Main::TFrm_Main(std::shared_ptr<IProjectPanelFactory> panelFactory, QWidget* parent)
    : QMainWindow(parent), FPanelFactory(std::move(panelFactory))
{
    setObjectName(QStringLiteral("Frm_Main"));
    resize(1200, 700);
    CreateColorsManager();
    CreateActions();
    CreateMenus();
    CreateLayout();
    CreateIconPanel();
    ApplyLanguageTexts();
    UpdateCaption();
}

TFrm_Main::~TFrm_Main()
{
    // Must run in the destructor's body: closing the canvas still uses Stk_Work and
    // Lay_WorkContainer, child widgets that QWidget's own destructor deletes later.
    ReleaseProjectManager();
    // Frees the panel and writes the recent-icon lists.
    FreeIconManager();
    TVellColorsManager* colors = GetColorsManager();
    // The callback captures this window, so it is cut before anything else is asked of the
    // manager.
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
    // UpdateEditActions turns undo and redo off while a colour popup is open, so both must be
    // worked out again whenever one opens or closes. It is set after Load because those actions do
    // not exist yet.
    colors->OnPopupChanged = [this] { UpdateEditActions(); };
    FColorsLink = std::make_shared<TColorsManagerLink>();
    SetColorsManager(FColorsLink);
}

// Missing or unreadable packages leave the panel empty; the program runs on.
void TFrm_Main::CreateIconPanel()
{
    RegisterIconPanelFactory();
    TIconManager* icons = GetIconManager();
    // A failure is logged and goes no further, so the two panel calls below run whether or not the
    // libraries were loaded.
    try {
        icons->LoadLibrary();
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("The icon libraries cannot be loaded: %1").arg(QString::fromUtf8(e.what())));
    }
    icons->CreateLibPanel(Pnl_Icons);
    icons->BuildLibrary();
}

void TFrm_Main::CreateActions()
{
    // The window owns the action and is also the connection's context, so no handler runs after
    // the window is gone. An empty key sequence means the command has no shortcut.
    auto make = [this](const char* name, const QKeySequence& keys, auto handler) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    Act_ProjectNew = make("Act_ProjectNew", QKeySequence::New, [this] { CreateNewProject(); });
    Act_ProjectOpen = make("Act_ProjectOpen", QKeySequence::Open, [this] { OpenProjectFromFile(); });
    Act_ProjectSave = make("Act_ProjectSave", QKeySequence::Save, [this] { SaveProject(); });
    Act_ProjectSaveAs = make("Act_ProjectSaveAs", QKeySequence::SaveAs, [this] { SaveProjectAs(); });
    Act_ProjectReload = make("Act_ProjectReload", QKeySequence(), [this] { ReloadProject(); });
    Act_ProjectClose = make("Act_ProjectClose", QKeySequence(), [this] { CloseProject(true); });
    Act_CleanRecent = make("Act_CleanRecent", QKeySequence(), [] { HistoryProjectManager().CleanAll(); });
    Act_Undo = make("Act_Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { UndoStep(true); });
    Act_Redo = make("Act_Redo", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { UndoStep(false); });
    // No canvas has a page yet; from here on UpdateEditActions decides both states.
    Act_Undo->setEnabled(false);
    Act_Redo->setEnabled(false);
    CreatePageActions();
    CreateCanvasActions();
}

// Zoom steps and the ruler and guide-line switches; the switches are kept
// in the editor options.
void TFrm_Main::CreateCanvasActions()
{
    auto make = [this](const char* name, const QKeySequence& keys, auto handler) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // Sc_Work and Lay_WorkContainer are set later, by CreateLayout. The handlers capture this and
    // read the members when they run, so creating the actions first does no harm.
    Act_ZoomIn = make("Act_ZoomIn", QKeySequence::ZoomIn, [this] { Sc_Work->ZoomIn(); });
    Act_ZoomOut = make("Act_ZoomOut", QKeySequence::ZoomOut, [this] { Sc_Work->ZoomOut(); });
    Act_ZoomNone = make("Act_ZoomNone", QKeySequence(Qt::CTRL | Qt::Key_0), [this] { Sc_Work->ZoomNone(); });
    Act_ShowRuler = make("Act_ShowRuler", QKeySequence(), [this](bool on) {
        Lay_WorkContainer->SetIsShowRuler(on);
        AppOption()->Worker()->IsShowRuler = on;
    });
    Act_ShowRuler->setCheckable(true);
    // Unlike the ruler switch, this one does not store the option itself; that is left to the
    // OnIsShowGuideLineChanged callback set in ApplyCanvasOptions.
    Act_ShowGuideLines = make("Act_ShowGuideLines", QKeySequence(), [this](bool on) {
        Lay_WorkContainer->SetIsShowGuideLines(on);
    });
    Act_ShowGuideLines->setCheckable(true);
    // Copied into both ruler handlers, since a reference to this local would dangle once the
    // function returns.
    auto mode = [this](UPlotvaneOptionsTypes::TVellRulerMode value) {
        Lay_WorkContainer->SetRulerMode(value);
        AppOption()->Worker()->RulerMode = value;
    };
    Act_RulerPixel = make("Act_RulerPixel", QKeySequence(), [mode] { mode(UPlotvaneOptionsTypes::TVellRulerMode::rmPixel); });
    Act_RulerPercent =
        make("Act_RulerPercent", QKeySequence(), [mode] { mode(UPlotvaneOptionsTypes::TVellRulerMode::rmPercent); });
    // An action group is exclusive by default, so checking one ruler mode unchecks the other.
    auto* modes = new QActionGroup(this);
    for (QAction* action : {Act_RulerPixel, Act_RulerPercent}) {
        action->setCheckable(true);
        modes->addAction(action);
    }
    Act_DeleteAllGuideLines =
        make("Act_DeleteAllGuideLines", QKeySequence(), [this] { Lay_WorkContainer->DeleteAllGuideLines(); });
}

// Needs the actions and the work container to exist, which is why CreateLayout calls it only after
// making the container.
void TFrm_Main::ApplyCanvasOptions()
{
    const TWorkerData& options = *AppOption()->Worker();
    Lay_WorkContainer->SetIsShowRuler(options.IsShowRuler);
    Lay_WorkContainer->SetRulerMode(options.RulerMode);
    Lay_WorkContainer->SetGuideLineColor(options.GuideLineColor);
    Lay_WorkContainer->SetIsShowGuideLines(options.IsShowGuideLines);
    // Set after the stored values have been applied, so that applying them does not write back
    // into the same options object they are read from.
    Lay_WorkContainer->OnIsShowGuideLineChanged = [this](bool on) {
        AppOption()->Worker()->IsShowGuideLines = on;
        // Keeps the menu's check mark right when the change did not come from the menu action.
        Act_ShowGuideLines->setChecked(on);
    };
    // setChecked does not emit triggered, so marking the actions here does not run their handlers
    // and store the options again.
    Act_ShowRuler->setChecked(options.IsShowRuler);
    Act_ShowGuideLines->setChecked(options.IsShowGuideLines);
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
        // The kind is kept on the action as an int so that UpdatePageActions can read it back and
        // ask the tree about it.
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

// The one list behind the Page menu, the tree's own actions and the enabling in UpdatePageActions;
// a page action missing here would be missing from all three.
QList<QAction*> TFrm_Main::PageActions() const
{
    return {Act_NewPage, Act_NewChildPage, Act_NewModule, Act_RenamePage, Act_DeletePage};
}

// The tree decides for each action; without a project or a tree they are all disabled.
void TFrm_Main::UpdatePageActions()
{
    IProjectDisplay* tree = FProjectManager ? FProjectManager->Display() : nullptr;
    for (QAction* action : PageActions())
        action->setEnabled(tree && tree->CanExecuteAction(TProjectAction(action->property("projectAction").toInt())));
}

// Called after each create, open or reload, because the tree's widget is new each time. After a
// failed open the manager is already gone and nothing is attached; a tree control that is not a
// QWidget gets nothing either.
void TFrm_Main::AttachPageActionsToTree()
{
    IProjectDisplay* tree = FProjectManager ? FProjectManager->Display() : nullptr;
    if (auto* control = qobject_cast<QWidget*>(tree ? tree->GetControl() : nullptr))
        control->addActions(PageActions());
}

// Asks the tree again before acting, because the enabled state dates from the last menu opening or
// caption update and the tree may have changed since.
void TFrm_Main::ExecuteProjectAction(TProjectAction action)
{
    IProjectDisplay* tree = FProjectManager ? FProjectManager->Display() : nullptr;
    if (tree && tree->CanExecuteAction(action))
        tree->ExecuteAction(action);
    UpdateCaption();
}

// True steps back, false steps forward. Nothing happens without a canvas, without a page on it, or
// when the history has no step in that direction.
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
    // A step can change the modified state, which the title and the name label show.
    UpdateCaption();
}

// Without a page on the canvas the history of the last one is still
// current in the manager, yet there is nothing to apply it to.
void TFrm_Main::UpdateEditActions()
{
    // An open colour drop-down is still editing: its change is not a step yet.
    const bool hasPage = FPageWorker && FPageWorker->CurrentPage() && !GetColorsManager()->IsPopup();
    // hasPage is tested first because it also covers a null FPageWorker; the history is reached
    // only when it holds.
    Act_Undo->setEnabled(hasPage && FPageWorker->UndoManager()->CanUndo());
    Act_Redo->setEnabled(hasPage && FPageWorker->UndoManager()->CanRedo());
}

void TFrm_Main::CreateMenus()
{
    // Menus are made with empty titles, which ApplyLanguageTexts fills in once they and the
    // actions all exist.
    Mu_File = menuBar()->addMenu(QString());
    Mu_File->setObjectName(QStringLiteral("Mu_File"));
    Mu_File->addAction(Act_ProjectNew);
    Mu_File->addAction(Act_ProjectOpen);
    Mu_OpenRecent_Hot = Mu_File->addMenu(QString());
    Mu_OpenRecent_Hot->setObjectName(QStringLiteral("Mu_OpenRecent_Hot"));
    // The list is shared with other instances, so it is read when shown.
    connect(Mu_OpenRecent_Hot, &QMenu::aboutToShow, this, [this] { BuildRecentProjectMenu(); });
    Mu_File->addSeparator();
    Mu_File->addAction(Act_ProjectSave);
    Mu_File->addAction(Act_ProjectSaveAs);
    Mu_File->addAction(Act_ProjectReload);
    Mu_File->addSeparator();
    Mu_File->addAction(Act_ProjectClose);
    // A first fill, so the submenu has its entries before it is ever shown; aboutToShow rebuilds
    // it each time after that.
    BuildRecentProjectMenu();
    Mu_Edit = menuBar()->addMenu(QString());
    Mu_Edit->setObjectName(QStringLiteral("Mu_Edit"));
    Mu_Edit->addAction(Act_Undo);
    Mu_Edit->addAction(Act_Redo);
    Mu_Page = menuBar()->addMenu(QString());
    Mu_Page->setObjectName(QStringLiteral("Mu_Page"));
    Mu_Page->addActions(PageActions());
    // What the tree allows may have changed since the last update, so the states are worked out
    // again just before the menu appears.
    connect(Mu_Page, &QMenu::aboutToShow, this, [this] { UpdatePageActions(); });
    AccountMenu = new TAccountMenu(menuBar());
    Mu_Zoom = menuBar()->addMenu(QString());
    Mu_Zoom->setObjectName(QStringLiteral("Mu_Zoom"));
    Mu_Zoom->addActions({Act_ZoomIn, Act_ZoomOut, Act_ZoomNone});
    Mu_GuideLines = menuBar()->addMenu(QString());
    Mu_GuideLines->setObjectName(QStringLiteral("Mu_GuideLines"));
    Mu_GuideLines->addActions({Act_ShowRuler, Act_ShowGuideLines});
    Mu_GuideLines->addSeparator();
    Mu_GuideLines->addActions({Act_RulerPixel, Act_RulerPercent});
    Mu_GuideLines->addSeparator();
    Mu_GuideLines->addAction(Act_DeleteAllGuideLines);
    CreateSnapshotActions();
}

// The project tree and masters panels are built into Lay_Tree and Pnl_Master
// by the project manager; the work area beside them names the open project.
void TFrm_Main::CreateLayout()
{
    // Three columns: the project panels, the work stack and the icons. The outer two have fixed
    // widths and only the stack stretches, so at the starting width of 1200 it gets 1200 - 240 -
    // 260 = 700.
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* left = new QWidget(central);
    left->setObjectName(QStringLiteral("Pnl_Left"));
    left->setFixedWidth(240);
    left->setAutoFillBackground(true);
    // The #Pnl_Left selector ties the background and border to this one widget; without it the
    // child panels would take them over as well. It must match the object name set above.
    left->setStyleSheet(QStringLiteral("#Pnl_Left { background: #F4F4F4; border-right: 1px solid #DDDDDD; }"));
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    Lay_Tree = new QWidget(left);
    Lay_Tree->setObjectName(QStringLiteral("Lay_Tree"));
    Pnl_Master = new QWidget(left);
    Pnl_Master->setObjectName(QStringLiteral("Pnl_Master"));
    // Stretch factors 3 and 1 share the free height, so the tree gets three times as much as the
    // masters panel.
    column->addWidget(Lay_Tree, 3);
    column->addWidget(Pnl_Master, 1);

    auto* work = new QWidget(central);
    work->setObjectName(QStringLiteral("Lay_WorkArea"));
    auto* workColumn = new QVBoxLayout(work);
    Lbl_ProjectName = new QLabel(work);
    Lbl_ProjectName->setAlignment(Qt::AlignCenter);
    QFont nameFont = Lbl_ProjectName->font();
    // Doubles whatever size the system font has: 9 points become 18.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 2);
    nameFont.setBold(true);
    Lbl_ProjectName->setFont(nameFont);
    workColumn->addStretch();
    workColumn->addWidget(Lbl_ProjectName);
    workColumn->addStretch();

    row->addWidget(left);
    Stk_Work = new QStackedWidget(central);
    Stk_Work->setObjectName(QStringLiteral("Stk_Work"));
    // The order of adding counts: this name page becomes index 0 and the work container index 1,
    // the numbers ShowWorkArea uses.
    Stk_Work->addWidget(work);
    Lay_WorkContainer = new TVellPageWorkContainer(Stk_Work);
    Sc_Work = Lay_WorkContainer->ScrollArea();
    Stk_Work->addWidget(Lay_WorkContainer);
    // Comes after the container is made, since it sets the container's ruler and guide lines from
    // the options.
    ApplyCanvasOptions();
    row->addWidget(Stk_Work, 1);
    Pnl_Icons = new QWidget(central);
    Pnl_Icons->setObjectName(QStringLiteral("Pnl_Icons"));
    Pnl_Icons->setFixedWidth(260);
    auto* iconColumn = new QVBoxLayout(Pnl_Icons);
    iconColumn->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Pnl_Icons);
    setCentralWidget(central);
    statusBar();
}

// One canvas for each open project: its histories belong to that project's
// pages and go with it, so no step of one project can replay on another's
// content. The canvas takes the work area while a page is open; the
// project's name stands there otherwise.
void TFrm_Main::CreatePageWorker(const TVellProjectParams& params)
{
    // The old canvas goes first, so that its last write and its detaching are over before a new
    // worker is tied to the same container.
    ClosePageWorker();
    FPageWorker = std::make_unique<TVellPageWorker>(params);
    FPageWorker->OnError = [this](TVellPageWorker*, const QString&) {
        Alert(Text(TVellMessageID::msgLoadPageError));
    };
    FPageWorker->OnContentChanged = [this](TVellPageWorker*, TPageContentChangedType kind) {
        OnPageWorkerContentChanged(kind);
    };
    FPageWorker->UndoManager()->OnHistoryChanged = [this](TUndoManager*) { UpdateEditActions(); };
    // The options are read in before the container gets the worker, so it never shows one with
    // unset parameters.
    FPageWorker->WorkerParams().LoadFromOptions();
    Lay_WorkContainer->SetWorker(FPageWorker.get());
    AttachPictureCache();
    // The new worker has no page yet, so the project's name stays up until LoadPageInWorker puts
    // one on the canvas.
    ShowWorkArea(false);
}

// The worker writes its page back as it goes, while the project's pages
// still live; it tells the window nothing more on its way out.
void TFrm_Main::ClosePageWorker()
{
    if (FPageWorker) {
        DetachPictureCache();
        // The container holds a plain pointer to the worker and must let go of it before reset
        // frees the worker.
        Lay_WorkContainer->SetWorker(nullptr);
        // With the callbacks gone, what the worker does while it is destroyed cannot mark a page
        // modified or open one in the tree through OnPageWorkerContentChanged.
        FPageWorker->OnError = nullptr;
        FPageWorker->OnContentChanged = nullptr;
        FPageWorker->UndoManager()->OnHistoryChanged = nullptr;
        FPageWorker.reset();
    }
    // Stands outside the test so that the name page also shows when there was no worker.
    // FPageWorker is null by now, so this turns undo and redo off as well.
    ShowWorkArea(false);
}

// Every change of the canvas content, undo and redo included, marks the
// page modified while the canvas is editing normally; an undo that reaches
// the saved step clears the mark again afterwards (the history does that).
void TFrm_Main::OnPageWorkerContentChanged(TPageContentChangedType kind)
{
    Q_UNUSED(kind);
    TVellPage* page = FPageWorker ? FPageWorker->CurrentPage() : nullptr;
    if (!page)
        return;
    // When the canvas shows another page than the tree has open, the tree is told to follow,
    // except while the canvas is being cleared. Should that come back as a PmNone event,
    // LoadPageInWorker drops it, because the page is already current.
    IProjectDisplay* display = FProjectManager ? FProjectManager->Display() : nullptr;
    if (display && display->GetCurrentOpenPage() != page &&
        FPageWorker->Status() != TPageWorkerStatus::WsClearingPage)
        display->OpenPage(page);
    // All three conditions must hold for a change to count as an edit: normal status, no preview,
    // and the frozen-worker option off. Otherwise the canvas is only repainted.
    if (FPageWorker->Status() == TPageWorkerStatus::WsNormal && !FPageWorker->GetIsPreview() &&
        !TAppRuntimeOptions::IsTrue(RuntimeOptionFreezedWorker))
        page->SetIsModified(true);
    FPageWorker->Repaint();
}

// Called only once the manager reports a save, so that undoing back to this step can clear the
// modified mark.
void TFrm_Main::MarkSavedStateInHistories()
{
    if (FPageWorker)
        FPageWorker->UndoManager()->SetProjectSaveState();
}

// The two pages of the stack and the undo actions both depend on whether a page is open, so they
// are switched together here.
void TFrm_Main::ShowWorkArea(bool hasPage)
{
    Stk_Work->setCurrentIndex(hasPage ? 1 : 0);
    UpdateEditActions();
}

// Pages opened while the project is being built wait for its canvas.
void TFrm_Main::LoadPageInWorker(TVellPage* page)
{
    // A page already on the canvas is not loaded again. A null page is let through on purpose of
    // the test: it empties the canvas and brings the project's name back.
    if (!FPageWorker || (page && page == FPageWorker->CurrentPage()))
        return;
    // The worker got its parameters when it was made, so they are taken from the document again
    // before each page.
    if (page && FProjectManager && FProjectManager->Document())
        FPageWorker->ResetProjectParams(FProjectManager->Document()->ProjectParam().Params);
    FPageWorker->LoadPage(page, false, true);
    // The worker's current page decides, not the argument, so the name page shows if no page ended
    // up on the canvas.
    ShowWorkArea(FPageWorker->CurrentPage());
}

// Puts the canvas content into its page, so that a save which follows finds the edits there.
// Without a canvas there is nothing to write.
void TFrm_Main::SaveWorkerPage()
{
    if (FPageWorker)
        FPageWorker->SavePageComsData(true);
}

// The canvas of a project just created or opened, showing the page the
// project opened.
void TFrm_Main::StartProjectCanvas()
{
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (!document)
        return;
    // The worker is built from the document's parameters, so the manager must have created or
    // opened the project first.
    CreatePageWorker(document->ProjectParam().Params);
    IProjectDisplay* display = FProjectManager->Display();
    // The tree may have opened this page while no worker existed, when LoadPageInWorker ignored
    // it; here it reaches the canvas.
    LoadPageInWorker(display ? display->GetCurrentOpenPage() : nullptr);
}

void TFrm_Main::ApplyLanguageTexts()
{
    // Actions and menus carry no text of their own, so this runs after both have been created.
    Mu_File->setTitle(Text(TVellMessageID::msgFile));
    Act_ProjectNew->setText(Text(TVellMessageID::msgMainNewProject));
    // The added dots follow the usual menu convention for commands that ask for more before they
    // act.
    Act_ProjectOpen->setText(Text(TVellMessageID::msgMainOpenProject) + QStringLiteral("..."));
    Act_ProjectSave->setText(Text(TVellMessageID::msgSave));
    Act_ProjectSaveAs->setText(Text(TVellMessageID::msgSaveAs) + QStringLiteral("..."));
    Act_ProjectReload->setText(Text(TVellMessageID::msgRefresh));
    Act_ProjectClose->setText(Text(TVellMessageID::msgMainCloseProject));
    Act_CleanRecent->setText(Text(TVellMessageID::msgCleanAll));
    Mu_OpenRecent_Hot->setTitle(Text(TVellMessageID::msgMainRecentProject));
    // The language files hold the menu word "Edit" under the options page key.
    Mu_Edit->setTitle(Text(TVellMessageID::msgEdit));
    Act_Undo->setText(Text(TVellMessageID::msgUndo));
    Act_Redo->setText(Text(TVellMessageID::msgRedo));
    Mu_Zoom->setTitle(Text(TVellMessageID::msgScale));
    Act_ZoomIn->setText(Text(TVellMessageID::msgFlowChartScaleZoomIn));
    Act_ZoomOut->setText(Text(TVellMessageID::msgFlowChartScaleZoomOut));
    Act_ZoomNone->setText(Text(TVellMessageID::msgActualSize));
    Mu_GuideLines->setTitle(Text(TVellMessageID::msgMainGuideLines));
    Act_ShowRuler->setText(Text(TVellMessageID::msgMainDisplayRuler));
    Act_ShowGuideLines->setText(Text(TVellMessageID::msgMainDisplayGuideLines));
    Act_RulerPixel->setText(Text(TVellMessageID::msgMainRulerModePixel));
    Act_RulerPercent->setText(Text(TVellMessageID::msgMainRulerModePercent));
    Act_DeleteAllGuideLines->setText(Text(TVellMessageID::msgMainDeleteAllGuideLine));
    Mu_Page->setTitle(Text(TVellMessageID::msgPage));
    Act_NewPage->setText(Text(TVellMessageID::msgProjectNewPage));
    Act_NewChildPage->setText(Text(TVellMessageID::msgProjectNewChildPage));
    Act_NewModule->setText(Text(TVellMessageID::msgProjectNewModule));
    Act_RenamePage->setText(Text(TVellMessageID::msgRename));
    Act_DeletePage->setText(Text(TVellMessageID::msgDelete));
    ApplySnapshotTexts();
}

void TFrm_Main::BuildRecentProjectMenu()
{
    // clear deletes the file entries, which the menu owns, but not Act_CleanRecent, which belongs
    // to the window and can be added again below.
    Mu_OpenRecent_Hot->clear();
    const QStringList files = HistoryProjectManager().HistoryList();
    for (const QString& file : files) {
        QAction* item = Mu_OpenRecent_Hot->addAction(file);
        // The path is captured by value because the list it comes from is gone by the time the
        // entry is chosen.
        connect(item, &QAction::triggered, this, [this, file] { DoOpenProjectFromFile(file, true); });
    }
    if (!files.isEmpty())
        Mu_OpenRecent_Hot->addSeparator();
    // The clean command is there even for an empty list, but disabled. Two recent files give four
    // entries: both files, a separator and this one; no files give this one alone.
    Mu_OpenRecent_Hot->addAction(Act_CleanRecent);
    Act_CleanRecent->setEnabled(!files.isEmpty());
}

// ---- Project commands.

void TFrm_Main::CreateNewProject()
{
    TVellProjectParams params;
    params.FBackgroundColor = 0xFFFFFFFF;
    DoCreateNewProject(params, true, TVellProjectType::ptPersonalProject);
}

void TFrm_Main::DoCreateNewProject(const TVellProjectParams& params, bool ask, TVellProjectType projectType)
{
    // Nothing has changed up to here, so a user who refuses to close keeps the current project as
    // it was.
    if (!CloseProject(ask))
        return;
    SetCurrentProjectType(projectType);
    CreateProjectTree();
    FProjectManager->CreateNew(Lay_Tree, Pnl_Master, params);
    // Needs the document that CreateNew made; without one it returns and no canvas is built.
    StartProjectCanvas();
    AttachPageActionsToTree();
    UpdateCaption();
}

void TFrm_Main::OpenProjectFromFile()
{
    const QString file =
        FileDialogService().GetOpenFileName(QStringLiteral("Plotvane Project (*.%1)").arg(ProjectExtensionLetters));
    // An empty name, as from a cancelled dialog, leaves everything as it is.
    if (!file.isEmpty())
        DoOpenProjectFromFile(file, true);
}

void TFrm_Main::OpenProjectFromFile(const QString& fileName, bool alert)
{
    // isFile is false for a folder as well as for a missing path. The alert flag governs only the
    // not-found message, which names the file without its folder: "a.vd" for "/work/a.vd".
    // DoOpenProjectFromFile shows its own messages regardless.
    if (QFileInfo(fileName).isFile())
        DoOpenProjectFromFile(fileName, true);
    else if (alert)
        Alert(QString(Text(TVellMessageID::msgProjectFileNotFound)).replace("%s", QFileInfo(fileName).fileName()));
}

void TFrm_Main::DoOpenProjectFromFile(const QString& fileName, bool addToRecent)
{
    // The extension and the already-open test come before CloseProject, so a file that will not be
    // opened costs the user nothing of the current project.
    if (!HasProjectExtension(fileName)) {
        Alert(QString(Text(TVellMessageID::msgProjectExtensionError)).replace("%s", ProjectExtensionLetters));
        return;
    }
    if (FProjectManager && FProjectManager->FileName() == fileName)
        return;
    if (!CloseProject(true))
        return;
    // The old project is closed by now, so a failed open leaves the window without any project
    // rather than going back to it.
    CreateProjectTree();
    // The manager has told the user why the open failed.
    if (!FProjectManager->OpenProject(Lay_Tree, Pnl_Master, fileName, addToRecent))
        ReleaseProjectManager();
    else
        StartProjectCanvas();
    AttachPageActionsToTree();
    UpdateCaption();
}

// Returns whether the window is free for another project, which is also the case when none was
// open. With ask false the manager is not consulted and the project is dropped as it stands.
bool TFrm_Main::CloseProject(bool ask)
{
    if (!FProjectManager)
        return true;
    if (ask) {
        const TProjectCloseStatus status = FProjectManager->CloseProject();
        // The two flags are tested apart: a save is recorded in the histories even when the close
        // is then refused and the project stays open.
        if (status.Contains(TProjectCloseFlag::pcsCloseSave))
            MarkSavedStateInHistories();
        if (!status.Contains(TProjectCloseFlag::pcsCloseOK))
            return false;
    }
    ReleaseProjectManager();
    AfterCloseProject();
    return true;
}

void TFrm_Main::SaveProject()
{
    if (!FProjectManager)
        return;
    // Keeps the same command from starting again while the save runs, for instance from the event
    // loop of a dialog it opens.
    TActionDisabler busy(Act_ProjectSave);
    // Only a successful save moves the saved step; after a failed or cancelled one the earlier
    // step stays the saved one.
    if (FProjectManager->Save())
        MarkSavedStateInHistories();
    UpdateCaption();
}

void TFrm_Main::SaveProjectAs()
{
    if (!FProjectManager)
        return;
    TActionDisabler busy(Act_ProjectSaveAs);
    if (FProjectManager->SaveAs())
        MarkSavedStateInHistories();
    UpdateCaption();
}

void TFrm_Main::ReloadProject()
{
    if (!FProjectManager)
        return;
    // The canvas is replaced during this call, through DoProjectReloadEvent.
    FProjectManager->ReloadProject();
    UpdateCaption();
}

void TFrm_Main::CreateProjectTree()
{
    ReleaseProjectManager();
    FProjectManager = std::make_unique<TProjectManager>(FPanelFactory);
    // An optional hook, run before the window registers for events and before any project is
    // created or opened in the manager.
    if (FManagerSetup)
        FManagerSetup(*FProjectManager);
    // Registered before the project is built, so events already arrive during the build. The
    // canvas does not exist then, and the handlers skip it.
    FProjectManager->Events()->RegisterEvents(this);
}

void TFrm_Main::ReleaseProjectManager()
{
    if (!FProjectManager)
        return;
    // Events are cut first, so that nothing the canvas does to the pages while closing comes back
    // to this window as a project event.
    FProjectManager->Events()->RemoveEvents(this);
    // The canvas goes first, while the pages it writes back into live.
    ClosePageWorker();
    HistoryProjectManager().SetCurrentProjectFileName(QString());
    // Last of all, since the manager's pages had to outlive the canvas.
    FProjectManager.reset();
}

void TFrm_Main::AfterCloseProject()
{
    // The manager is gone by now, so this shows the plain program name and disables the project
    // commands.
    UpdateCaption();
}

// The caption carries Qt's modified mark, which the window system shows as
// it shows it for every program.
void TFrm_Main::UpdateCaption()
{
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    const bool isModified = document && document->IsModified();
    if (document) {
        const QString caption = FProjectManager->GetProjectCaption();
        // Qt replaces [*] with the mark only while the window is modified. For a caption "Demo"
        // the title is set to "Demo[*]", and the label, which has no such placeholder, gets "Demo
        // *".
        setWindowTitle(caption + QStringLiteral("[*]"));
        Lbl_ProjectName->setText(isModified ? caption + QStringLiteral(" *") : caption);
        statusBar()->showMessage(FProjectManager->FileName());
    } else {
        setWindowTitle(QStringLiteral("Plotvane"));
        Lbl_ProjectName->setText(QStringLiteral("Plotvane"));
        statusBar()->clearMessage();
    }
    // Can be true only when there is a document, whose title has the [*] that Qt needs for the
    // mark.
    setWindowModified(isModified);
    // Refreshing the caption also refreshes the commands, so callers that change the project's
    // state need only UpdateCaption.
    UpdateActions();
}

void TFrm_Main::UpdateActions()
{
    // A manager without a document counts as no project, as it does between CreateProjectTree and
    // the create or open call.
    const bool hasProject = FProjectManager && FProjectManager->Document();
    Act_ProjectSave->setEnabled(hasProject);
    Act_ProjectSaveAs->setEnabled(hasProject);
    Act_ProjectReload->setEnabled(hasProject && !FProjectManager->CanSaveAs());
    Act_ProjectClose->setEnabled(hasProject);
    UpdatePageActions();
}

void TFrm_Main::Alert(const QString& text)
{
    TAlert::Ok(text);
}

void TFrm_Main::closeEvent(QCloseEvent* event)
{
    // Asks as the close command does; if the user refuses, the event is ignored and the window
    // stays open with its project.
    if (CloseProject(true))
        event->accept();
    else
        event->ignore();
}

// ---- Project events: the canvas follows the open page; the caption follows
// every change.

void TFrm_Main::DoProjectPageChangeEvent(TVellAbstractPage* page, TPageChangeMode mode)
{
    // Gives null for a page of another kind. PmNone then empties the canvas, while PmRemove does
    // nothing.
    auto* vellPage = dynamic_cast<TVellPage*>(page);
    switch (mode) {
    case TPageChangeMode::PmNone:
        LoadPageInWorker(vellPage);
        break;
    case TPageChangeMode::PmOnlySave:
        SaveWorkerPage();
        break;
    case TPageChangeMode::PmReload:
        // Without a page on the canvas there is nothing to read again.
        if (FPageWorker && FPageWorker->CurrentPage())
            FPageWorker->Reload();
        break;
    case TPageChangeMode::PmRemove:
        // The page left the tree: what the canvas holds must not reach it.
        if (FPageWorker && vellPage && vellPage == FPageWorker->CurrentPage()) {
            FPageWorker->LoadPage(nullptr, false, false);
            ShowWorkArea(false);
        }
        break;
    case TPageChangeMode::PmRename:
        break;
    }
}

bool TFrm_Main::DoProjectBeforeSaveAs(const QString&)
{
    // Places no condition on the new file name, so the save goes on.
    return true;
}

void TFrm_Main::DoProjectAfterSaveAs(const QString&)
{
    // The file name has changed, and with it the status bar text.
    UpdateCaption();
}

void TFrm_Main::DoProjectMasterMouseEvent(QObject*, TMasterMouseEvent) {}

void TFrm_Main::DoProjectCreateMasterEvent(TVellMasterPage*) {}

void TFrm_Main::DoProjectPageEvent(TVellAbstractNode*, TVellPageEvent) {}

void TFrm_Main::DoProjectSaveEvent(TProjectSaveEvent saveEvent, TProjectSaveStorageType)
{
    // The canvas content must be in its page before the manager writes the file, or the latest
    // edits would be left out. Events other than these two are ignored.
    if (saveEvent == TProjectSaveEvent::evtBeforeSave)
        SaveWorkerPage();
    if (saveEvent == TProjectSaveEvent::evtAfterSave)
        UpdateCaption();
}

void TFrm_Main::DoProjectBuildPageThumbEvent() {}

void TFrm_Main::DoProjectModifiedChangeEvent()
{
    // The title mark and the label's star are both read from the document again.
    UpdateCaption();
}

void TFrm_Main::DoProjectCloseEvent()
{
    // Only empties the canvas; the worker itself lives on until ReleaseProjectManager or the next
    // project frees it.
    DoProjectClearCurrentPageEvent();
}

void TFrm_Main::DoProjectReloadEvent(TProjectReloadEvent reloadEvent)
{
    // The page was written back just before. The content is read again from
    // the file, so the histories of what the canvas held go with the old
    // canvas; the reopened tree opens the page in a new one.
    if (reloadEvent == TProjectReloadEvent::evtBeforeReload && FPageWorker) {
        // Copied out first, because CreatePageWorker destroys the old worker, and these parameters
        // with it, before it builds the new one from them.
        const TVellProjectParams params = FPageWorker->ProjectParams();
        CreatePageWorker(params);
    }
    // The reopened tree is a new panel: it gets the page actions again.
    if (reloadEvent == TProjectReloadEvent::evtAfterReload) {
        AttachPageActionsToTree();
        UpdateCaption();
    }
}

void TFrm_Main::DoProjectClearCurrentPageEvent()
{
    if (!FPageWorker)
        return;
    // Takes the page off but keeps the worker, so the project's next page can be loaded into the
    // same canvas.
    FPageWorker->LoadPage(nullptr, false, false);
    ShowWorkArea(false);
}

void TFrm_Main::DoProjectCreateImagePageEvent(TVellAbstractPage*, const QString&) {}

void TFrm_Main::DoPageSelectedChange(const TVellNodeList&) {}
