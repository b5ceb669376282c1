// The main window's actions, built from the one action table, and what each
// does. Most commands forward to the page on the canvas or the command
// facade; the enable rules live in FormMainActionUpdate.cpp.
#include "app/FormMain.h"
#include "ui/editor/UPageComponentEdits.h"
#include "ui/editor/UPageAssist.h"
#include "ui/editor/UPageKeyEdits.h"
#include "ui/editor/UCanvasClipboard.h"
#include "app/UMainTemplateCommands.h"
#include "app/UMainFlowChart.h"
#include "app/UMainEditingTools.h"

#include "base/web/UURLHelper.h"
#include "ui/controls/QxAction.h"
#include "base/utils/UDialogTypes.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/document/UHistoryProjectManager.h"
#include "platform/rtl/TUrlOpener.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTextComponent.h"
#include "ui/editor/UCustomCursor.h"
#include "ui/editor/UMain.h"
#include "ui/editor/UTableEditor.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellImageConversion.h"
#include "ui/editor/UVellSelectFrame.h"
#include "ui/editor/UVellSelectionTransforms.h"
#include "ui/editor/UVellTextInputer.h"
#include "app/UAccountMenu.h"
#include "app/UMainActionTable.h"

#include "app/UMainPageMaps.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

// Creates the window's actions once, at start-up, and connects them by name to their handlers.
// CreateActionTable has to run first, because the binding steps look actions up by name and use
// the cached Act_ pointers. OnAction calls a handler directly, OnCanvasAction hands it the page
// worker through RunCanvasCommand, and OnCanvasEdit also lets the worker refuse the edit on a
// locked page. The "tag" property of Act_Group and Act_EditGroup is shared state:
// UpdateGroupActions writes it, and the handlers read it when triggered to choose between two
// opposite commands.
void TFrm_Main::CreateActions()
{
    // The hand-panning picture lives on this window.
    TCustomCursor::SetHostWindow(this);
    // Fills FActions and the Act_ pointers. Run any later, the assertion in OnAction would fail on
    // the first name bound.
    CreateActionTable();
    BindProjectActions();
    BindComActions();
    BindArrangeActions();
    BindPageWorkerActions();
    BindMainActions();
    BindLinkActions();
    BindDialogActions();
    CreatePageActions();
    // The flow chart is a concern of its own, a child of this window.
    new TMainFlowChart(*this, *this, *this, *this);
    // The services are lambdas, so the project manager is asked for at each use and not fixed at
    // the moment the window builds its actions.
    FPageMaps = std::make_unique<TMainPageMaps>(
        *this, TMainPageMaps::TServices{[this] { return ProjectManager(); },
                                        [this](QDialog& dialog) { return RunDialog(dialog); }});
    FPageMaps->Bind(Action(QStringLiteral("Act_MindMap")), Action(QStringLiteral("Act_ExportTree")));
    CreateRunMode();
}

// Each table entry becomes one action owned by the window and stored under its table name. That
// name is the only link between the table, the handlers and the update pass, so a rename in the
// table must be repeated wherever the string is used.
void TFrm_Main::CreateActionTable()
{
    for (const TMainActionInfo& info : MainActionTable()) {
        QAction* action = nullptr;
        if (info.IsPlain) {
            action = new QAction(this);
        } else {
            // Only a non-plain entry gets its shortcut here; a plain one is a bare QAction and the
            // ShortCut of its row is not read.
            auto* across = new TAcrossAction(this);
            across->SetWinShortCut(info.ShortCut);
            action = across;
        }
        action->setObjectName(info.Name);
        // Stored as a plain int, so a reader of the property takes it with toInt() and casts it
        // back to the category type.
        action->setProperty("category", int(info.Category));
        // Shortcuts act wherever the focus is in this window.
        action->setShortcutContext(Qt::WindowShortcut);
        // Qt serves a shortcut only for an action that belongs to a widget. Adding it to the
        // window itself keeps the key working even when no menu or tool bar holds the action.
        addAction(action);
        FActions.insert(info.Name, action);
    }
    // Shortcuts to actions that other methods use directly. ActionListUpdate and
    // UpdateGroupActions dereference several of them without a null test, so the names must exist
    // in the table. Member and table name can differ: Act_Cut is "Act_CutCom", Act_SetMaster is
    // "Act_Master", Act_CopyImage is "Act_CopyComToBitmap".
    Act_ProjectNew = Action(QStringLiteral("Act_ProjectNew"));
    Act_ProjectOpen = Action(QStringLiteral("Act_ProjectOpen"));
    Act_ProjectSave = Action(QStringLiteral("Act_ProjectSave"));
    Act_ProjectSaveAs = Action(QStringLiteral("Act_ProjectSaveAs"));
    Act_ProjectClose = Action(QStringLiteral("Act_ProjectClose"));
    Act_CleanRecent = Action(QStringLiteral("Act_CleanRecent"));
    Act_Undo = Action(QStringLiteral("Act_Undo"));
    Act_Redo = Action(QStringLiteral("Act_Redo"));
    Act_Group = Action(QStringLiteral("Act_Group"));
    Act_EditGroup = Action(QStringLiteral("Act_EditGroup"));
    Act_Cut = Action(QStringLiteral("Act_CutCom"));
    Act_Copy = Action(QStringLiteral("Act_CopyCom"));
    Act_Paste = Action(QStringLiteral("Act_PasteCom"));
    Act_CopyImage = Action(QStringLiteral("Act_CopyComToBitmap"));
    Act_PasteStyle = Action(QStringLiteral("Act_PasteStyle"));
    Act_SetMaster = Action(QStringLiteral("Act_Master"));
    Act_UnMaster = Action(QStringLiteral("Act_UnMaster"));
    Act_ZoomIn = Action(QStringLiteral("Act_ZoomIn"));
    Act_ZoomOut = Action(QStringLiteral("Act_ZoomOut"));
    Act_ZoomNone = Action(QStringLiteral("Act_ZoomNone"));
    Act_ShowRuler = Action(QStringLiteral("Act_ShowRuler"));
    Act_ShowGuideLines = Action(QStringLiteral("Act_ShowGuideLines"));
    Act_RulerPixel = Action(QStringLiteral("Act_RulerModePixel"));
    Act_RulerPercent = Action(QStringLiteral("Act_RulerModePercent"));
    Act_DeleteAllGuideLines = Action(QStringLiteral("Act_DeleteAllGuidelines"));
    Act_About = Action(QStringLiteral("Act_About"));
}

// Connects one handler to the table action of that name. The window is the connection's context,
// so the handler, which often captures this, is disconnected when the window is destroyed.
void TFrm_Main::OnAction(const char* name, std::function<void()> handler)
{
    QAction* action = Action(QString::fromLatin1(name));
    // A misspelt name, or one missing from the table, stops a debug build here at start-up and not
    // at the first click.
    Q_ASSERT(action);
    // The checked flag that triggered() carries is dropped. A handler that toggles something has
    // to read the current state from its real owner, as the grid and ruler commands do.
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
}

// The command receives its page worker as an argument at each trigger. Nothing captures a worker
// while the actions are being bound, so the binding does not depend on which page is open.
void TFrm_Main::OnCanvasAction(const char* name, std::function<void(TVellPageWorker&)> command)
{
    OnAction(name, [this, command = std::move(command)] { RunCanvasCommand(command); });
}

// An edit asks the canvas first: a command whose state has not caught up
// yet (run mode or an export just began) must not change a page that the
// edit entry would then refuse to record.
void TFrm_Main::OnCanvasEdit(const char* name, std::function<void(TVellPageWorker&)> command)
{
    OnAction(name, [this, command = std::move(command)] {
        // The inner lambda borrows command by reference, which holds only while this handler runs:
        // RunCanvasCommand has to call it before returning and must not keep it for later.
        RunCanvasCommand([&command](TVellPageWorker& worker) {
            // True means the worker has refused the edit, and the command is then skipped
            // altogether.
            if (!worker.RefuseLockedPageEdit())
                command(worker);
        });
    });
}

void TFrm_Main::BindProjectActions()
{
    OnAction("Act_ProjectNew", [this] { CreateNewProject(); });
    OnAction("Act_ProjectOpen", [this] { OpenProjectFromFile(); });
    OnAction("Act_ProjectSave", [this] { SaveProject(); });
    OnAction("Act_ProjectSaveAs", [this] { SaveProjectAs(); });
    OnAction("Act_ProjectClose", [this] { CloseProject(true); });
    // The command object is a temporary made for each trigger and gone once UploadProject returns.
    // The two upload actions differ only in the template type they pass.
    OnAction("Act_ProjectTemplateUpload", [this] { TMainTemplateCommands(*this, *this, *this).UploadProject(TVellTemplateType::ttProjectTemplate); });
    OnAction("Act_ProjectExampleUpload", [this] { TMainTemplateCommands(*this, *this, *this).UploadProject(TVellTemplateType::ttSampleTemplate); });
    // Reloading has no place in the table; the File menu offers it.
    Act_ProjectReload = new QAction(this);
    // This action is not in FActions, so OnAction could not find it and the connection is made by
    // hand. For the same reason the table loop in ActionListUpdate passes it by, and its enabled
    // state is set there in a line of its own.
    Act_ProjectReload->setObjectName(QStringLiteral("Act_ProjectReload"));
    connect(Act_ProjectReload, &QAction::triggered, this, [this] { ReloadProject(); });
    OnAction("Act_CleanRecent", [] { HistoryProjectManager().CleanAll(); });
}

// A text field's own Ctrl+V pastes text: the components stay on the
// clipboard for the page.
bool TFrm_Main::IsTextEditFocused() const
{
    // focusWidget() is null when no widget of the application has the focus; the casts then give
    // null and the answer is false. Subclasses of the three editors count as text fields too.
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
           qobject_cast<QPlainTextEdit*>(focus);
}

// Copying and selecting are bound with OnCanvasAction because they leave the page's content alone,
// while cut, paste and delete go through OnCanvasEdit and its lock test. Choose between the two in
// the same way when adding a command that changes components.
void TFrm_Main::BindComActions()
{
    OnCanvasAction("Act_CopyCom", [](TVellPageWorker& w) { w.Clipboard().CopyComToClipboard(); });
    OnCanvasEdit("Act_CutCom", [](TVellPageWorker& w) { w.Clipboard().CutComToClipboard(); });
    // Pictures, picture files and text on the clipboard are taken too.
    OnCanvasEdit("Act_PasteCom", [this](TVellPageWorker&) {
        if (!IsTextEditFocused())
            PasteAt();
    });
    // The page menu's paste lands where the menu was opened.
    OnCanvasEdit("Act_PasteComFromMousePoint", [this](TVellPageWorker& w) {
        // The stored point is in screen coordinates and is converted through the root group, not
        // the active one. This handler makes no focus test, since the command comes from the
        // page's menu and not from a key meant for a text field.
        PasteAt(w.RootGroup()->ScreenToLocal(FComPopupMenuMousePos));
    });
    OnCanvasEdit("Act_PasteStyle", [](TVellPageWorker& w) { w.Clipboard().PasteComStyleFromCurrent(); });
    OnAction("Act_FormatPainter", [this] {
        // The editing tools may not exist, in which case this and the two cutting commands below
        // do nothing.
        if (FEditingTools)
            FEditingTools->OpenFormatPainter();
    });
    OnAction("Act_CropImage", [this] {
        // One tool serves both picture commands: false starts it for Act_CropImage, true for
        // Act_BreakImage.
        if (FEditingTools)
            FEditingTools->StartCropTool(false);
    });
    OnAction("Act_BreakImage", [this] {
        if (FEditingTools)
            FEditingTools->StartCropTool(true);
    });
    OnCanvasEdit("Act_CloneCom", [](TVellPageWorker& w) { w.ActiveGroup()->CloneCom(QPointF(6, 6)); });
    OnCanvasEdit("Act_DeleteCom", [](TVellPageWorker& w) {
        // A table with selected cells loses their text first; the table
        // itself goes on the next press.
        TTableEditor* table = w.SelectionFrame() ? w.SelectionFrame()->TableEditor() : nullptr;
        // The tests run from left to right, so ClearSelectedCells is called only for a visible
        // table editor. If it returns true the press ends there; if it returns false, or there is
        // no selection frame or editor, the selected components are deleted.
        if (!table || !table->Visible() || !table->ClearSelectedCells())
            w.ActiveGroup()->DeleteSelComs(true);
    });
    OnCanvasAction("Act_SelAllCom", [](TVellPageWorker& w) { w.ActiveGroup()->SelAll(); });
    OnCanvasAction("Act_UnSelAllCom", [](TVellPageWorker& w) { w.ActiveGroup()->SelNone(true); });
    OnCanvasEdit("Act_LockCom", [](TVellPageWorker& w) { w.ActiveGroup()->LockComs(); });
    OnCanvasEdit("Act_UnLockCom", [this](TVellPageWorker& w) {
        // The remembered component may have been deleted, or may lie in another group by now. The
        // pointer is only compared with the active group's items here and is not followed until it
        // has been found among them.
        if (!FLockComInCurrentPos || !w.ActiveGroup()->Items().contains(FLockComInCurrentPos))
            return;
        w.ActiveGroup()->UnLockCom(FLockComInCurrentPos, true);
        // Forgotten after use, so a second trigger does nothing until a component has been
        // remembered again.
        FLockComInCurrentPos = nullptr;
    });
    const struct {
        const char* Name;
        TFontStyle Style;
    } textStyles[] = {
            {"Act_TextComBold", TFontStyle::fsBold},
            {"Act_TextComItalic", TFontStyle::fsItalic},
            {"Act_TextComUnderline", TFontStyle::fsUnderline},
    };
    for (const auto& textStyle : textStyles) {
        // The handler outlives this local array, so it captures a copy of the style and not a
        // reference to the row.
        const TFontStyle style = textStyle.Style;
        OnCanvasAction(textStyle.Name, [style](TVellPageWorker& w) { w.ComEdits().SetSelectedTextComponentFontStyle(style); });
    }
    OnCanvasEdit("Act_SetComSizeLarge", [](TVellPageWorker& w) { w.Assist().SetComPropSizeIncrease(); });
    OnCanvasEdit("Act_SetComSizeSmall", [](TVellPageWorker& w) { w.Assist().SetComPropSizeDecrease(); });
    OnCanvasEdit("Act_UnlockAllComs", [](TVellPageWorker& w) { w.RootGroup()->UnLockAllComs(); });
    OnCanvasEdit("Act_LockComSizeSwitch", [](TVellPageWorker& w) { w.ActiveGroup()->LockComsSizeSwitch(); });
    OnCanvasAction("Act_CopyComToBitmap", [](TVellPageWorker& w) { w.Clipboard().CopyComBitmapToClipoard(false); });
    OnAction("Act_SaveAsComsToImage", [this] { SaveSelectionAsImage(); });
    OnCanvasEdit("Act_Master", [](TVellPageWorker& w) {
        if (!w.IsEditLocked())
            w.Master(true, QString());
    });
    OnCanvasEdit("Act_UnMaster", [](TVellPageWorker& w) {
        if (!w.IsEditLocked())
            w.UnMaster(true, true, nullptr);
    });
    OnCanvasEdit("Act_TranstoPopupPanel", [](TVellPageWorker& w) { TVellSelectionTransforms::PopupPanelCommand(w); });
    OnCanvasEdit("Act_TransToImg", [](TVellPageWorker& w) { TVellImageConversion::Command(w); });
    OnCanvasEdit("Act_TranstoRepeater", [](TVellPageWorker& w) {
        if (w.IsEditLocked())
            return;
        // The object must live until its LastError has been read below, so it is a named local and
        // not a temporary like the command objects elsewhere.
        TVellSelectionTransforms transforms(w);
        // A message appears only when the change failed, a reason is given and the worker has an
        // error handler. A failure with an empty LastError stays silent.
        if (!transforms.TransSelectionToRepeater() && !transforms.LastError().isEmpty() && w.OnError)
            w.OnError(&w, transforms.LastError());
    });
    // One action groups or ungroups, one enters or leaves a group: the
    // update pass sets the mode from the selection.
    OnCanvasEdit("Act_Group", [this](TVellPageWorker&) {
        // UpdateGroupActions sets the tag to 1 for a single selected component and to 0 for
        // several. With three components selected the tag is 0 and Group() runs; with one group
        // selected it is 1 and UnGroup() runs. A tag that was never set reads as 0.
        if (Act_Group->property("tag").toInt() == 1)
            GetMain().EditAction().UnGroup();
        else
            GetMain().EditAction().Group();
    });
    OnCanvasEdit("Act_EditGroup", [this](TVellPageWorker&) {
        // Tag 1 means leave the group. A selected group wins over being inside one: with a nested
        // group selected during group editing the tag is 0, and the command goes one level deeper.
        if (Act_EditGroup->property("tag").toInt() == 1)
            GetMain().Edit_LeaveGroup();
        else
            GetMain().Edit_EnterGroup();
    });
}

void TFrm_Main::BindArrangeActions()
{
    OnCanvasEdit("Act_BringToFront", [](TVellPageWorker&) { GetMain().Edit_Com_BringtoFront(); });
    OnCanvasEdit("Act_SendToBack", [](TVellPageWorker&) { GetMain().Edit_Com_SendToBack(); });
    OnCanvasEdit("Act_MoveUpLayer", [](TVellPageWorker&) { GetMain().Edit_Com_BringForward(); });
    OnCanvasEdit("Act_MoveDownLayer", [](TVellPageWorker&) { GetMain().Edit_Com_SendBackward(); });
    // One row per direction, giving the three actions that share it. The row for up, for example,
    // binds Act_MoveComSnapGridUp to MoveCom(DtUp, true) and Act_MoveComUp to MoveCom(DtUp,
    // false).
    const struct {
        const char* Move;
        const char* Snap;
        const char* Size;
        TPosDirection Direction;
    } steps[] = {
            {"Act_MoveComLeft", "Act_MoveComSnapGridLeft", "Act_SizeComByOnePixelLeft", TPosDirection::DtLeft},
            {"Act_MoveComRight", "Act_MoveComSnapGridRight", "Act_SizeComByOnePixelRight", TPosDirection::DtRight},
            {"Act_MoveComUp", "Act_MoveComSnapGridUp", "Act_SizeComByOnePixelUp", TPosDirection::DtUp},
            {"Act_MoveComDown", "Act_MoveComSnapGridDown", "Act_SizeComByOnePixelDown", TPosDirection::DtDown},
    };
    for (const auto& step : steps) {
        const TPosDirection direction = step.Direction;
        OnCanvasAction(step.Move, [direction](TVellPageWorker& w) { w.KeyEdits().MoveCom(direction, false); });
        OnCanvasAction(step.Snap, [direction](TVellPageWorker& w) { w.KeyEdits().MoveCom(direction, true); });
        OnCanvasAction(step.Size, [direction](TVellPageWorker& w) { w.KeyEdits().SizeComByOnePixel(direction); });
    }
    // Each row pairs an action with a member function of TMain. A further command needs only a row
    // here, as long as its method takes no arguments and returns nothing.
    const struct {
        const char* Name;
        void (TMain::*Command)();
    } alignments[] = {
            {"Act_ComLeftAlign", &TMain::Edit_Com_AlignLeft},
            {"Act_ComHoriCenterAlign", &TMain::Edit_Com_AlignHoriCenter},
            {"Act_ComRightAlign", &TMain::Edit_Com_AlignRight},
            {"Act_ComTopAlign", &TMain::Edit_Com_AlignTop},
            {"Act_ComVertCenterAlign", &TMain::Edit_Com_AlignVertMiddle},
            {"Act_ComBottomAlign", &TMain::Edit_Com_AlignBottom},
            {"Act_ComSpaceHori", &TMain::Edit_Com_EqualSpaceHori},
            {"Act_ComSpaceVert", &TMain::Edit_Com_EqualSpaceVert},
    };
    for (const auto& alignment : alignments) {
        auto command = alignment.Command;
        // The object comes from GetMain() at each trigger; only the member pointer is captured.
        // The inner parentheses are required, because a call binds tighter than the .* operator.
        OnCanvasAction(alignment.Name, [command](TVellPageWorker&) { (GetMain().*command)(); });
    }
}

void TFrm_Main::BindPageWorkerActions()
{
    // Undo and redo share UndoStep, with true for undo and false for redo. They are bound with
    // OnAction, so UndoStep gets no page worker passed in.
    OnAction("Act_Undo", [this] { UndoStep(true); });
    OnAction("Act_Redo", [this] { UndoStep(false); });
    OnCanvasAction("Act_ZoomIn", [this](TVellPageWorker&) { Sc_Work->ZoomIn(); });
    OnCanvasAction("Act_ZoomOut", [this](TVellPageWorker&) { Sc_Work->ZoomOut(); });
    OnCanvasAction("Act_ZoomNone", [this](TVellPageWorker&) { Sc_Work->ZoomNone(); });
    OnCanvasAction("Act_DisplayGrid", [](TVellPageWorker& w) {
        // The new value is the opposite of what the worker holds now, and it is written to the
        // worker and to the application options so that the two agree. The snap command below
        // follows the same pattern.
        const bool on = !w.WorkerParams().IsShowGrid();
        w.WorkerParams().SetIsShowGrid(on);
        AppOption()->Worker()->IsShowGrid = on;
        // The grid is part of what the canvas draws, so the switch shows only after a repaint.
        w.Repaint();
    });
    OnCanvasAction("Act_AlignGrid", [](TVellPageWorker& w) {
        const bool on = !w.WorkerParams().IsSnapToGrid();
        w.WorkerParams().SetIsSnapToGrid(on);
        AppOption()->Worker()->IsSnapToGrid = on;
    });
    OnCanvasAction("Act_DisplayTextinputer", [](TVellPageWorker& w) { w.KeyEdits().ShowTextInputer(); });
    OnAction("Act_ShowRuler", [this] {
        // Text still being typed is committed before the ruler is switched. Without a page worker
        // that step is skipped, and the ruler is switched all the same.
        if (PageWorker())
            PageWorker()->KeyEdits().HideTextInputer(TVellTextInputer::CommitResult);
        Lay_WorkContainer->ShowRulerCommand(!Lay_WorkContainer->IsShowRuler());
    });
    OnAction("Act_ShowGuideLines",
             [this] { Lay_WorkContainer->ShowGuideLinesCommand(!Lay_WorkContainer->IsShowGuideLines()); });
    // Sets the container and the stored option together. The two handlers below each keep their
    // own copy of this lambda, since the local one ends with this method.
    auto mode = [this](UPlotvaneOptionsTypes::TVellRulerMode value) {
        Lay_WorkContainer->SetRulerMode(value);
        AppOption()->Worker()->RulerMode = value;
    };
    OnAction("Act_RulerModePixel", [mode] { mode(UPlotvaneOptionsTypes::TVellRulerMode::rmPixel); });
    OnAction("Act_RulerModePercent", [mode] { mode(UPlotvaneOptionsTypes::TVellRulerMode::rmPercent); });
    // An action group is exclusive by default, so checking one ruler mode unchecks the other. No
    // mode is checked here; the initial state has to be set elsewhere.
    auto* modes = new QActionGroup(this);
    for (QAction* action : {Act_RulerPixel, Act_RulerPercent}) {
        action->setCheckable(true);
        modes->addAction(action);
    }
    // The guide line whose menu is open is the container's to know.
    auto guideLineCommand = [this](const char* name) {
        // Triggering the container's own action lets its handler work on the guide line it knows.
        // Names are matched by exact case: the table has Act_DeleteGuideline, while the menu's
        // action is Act_DeleteGuideLine. If none is found, nothing happens.
        if (QAction* command = Lay_WorkContainer->GuideLinePopupMenu()->findChild<QAction*>(QString::fromLatin1(name)))
            command->trigger();
    };
    OnAction("Act_DeleteGuideline", [guideLineCommand] { guideLineCommand("Act_DeleteGuideLine"); });
    OnAction("Act_LockGuideLine", [guideLineCommand] { guideLineCommand("Act_LockGuideLine"); });
    OnAction("Act_DeleteAllGuidelines", [this] {
        // Any answer other than mrYes leaves the guide lines as they are.
        if (TAlert::YesNo(MessageText(TVellMessageID::msgMainDeleteAllGuideLinePrompt),
                          MessageText(TVellMessageID::msgConfirm)) == mrYes)
            Lay_WorkContainer->DeleteAllGuideLines();
    });
}

void TFrm_Main::ToggleFullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
    // The state is read again after the switch, so the caption names the next step: once the
    // window is full screen it reads msgExitFullscreen.
    Action(QStringLiteral("Act_FullScreen"))
            ->setText(MessageText(isFullScreen() ? TVellMessageID::msgExitFullscreen : TVellMessageID::msgFullscreen));
    InitHints();
}

// Components, icons, my libraries, masters, and round again.
void TFrm_Main::CycleLibPanel()
{
    // The next panel depends only on FCurrentLibType, which this method does not write itself. The
    // round moves on because the value changes between calls; a new library type needs a case
    // here, or the cycle stops at it.
    switch (FCurrentLibType) {
    case TLibType::LtCom:
        SwitchLibPanel(TLibType::LtIcon);
        break;
    case TLibType::LtIcon:
        SwitchLibPanel(TLibType::LtUserLibs);
        break;
    case TLibType::LtUserLibs:
        SwitchLibPanel(TLibType::LtMaster);
        break;
    case TLibType::LtMaster:
        SwitchLibPanel(TLibType::LtCom);
        break;
    }
}

void TFrm_Main::BindMainActions()
{
    // close() goes through the window's close event, so leaving by this command takes the same
    // path as the window's close button.
    OnAction("Act_Exit", [this] { close(); });
    OnAction("Act_Display_ProjectPanel", [this] { SwitchFuncPanel(TFuncPanelType::fpProject); });
    OnAction("Act_FullScreen", [this] { ToggleFullScreen(); });
    OnAction("Act_RightSwitchLib", [this] { CycleLibPanel(); });
    OnAction("Act_About", [this] { ShowAbout(); });
    OnAction("Act_Login", [this] {
        // Login is passed on to the account menu's own action, so both entries run the same code.
        // Until the menu and its action exist, the command does nothing.
        if (AccountMenu && AccountMenu->Act_Login)
            AccountMenu->Act_Login->trigger();
    });
}

void TFrm_Main::BindLinkActions()
{
    // The rows hold the addresses of the URL strings, not copies. Each address is read when the
    // user clicks, so a string changed after start-up is still followed.
    const struct {
        const char* Name;
        const QString* Url;
    } links[] = {
            {"Act_Facebook", &TURLHelper::SocialPage1URL},   {"Act_LinkedIn", &TURLHelper::SocialPage2URL},
            {"Act_Slack", &TURLHelper::JoinChatWorkspaceURL}, {"Act_ImportSketch", &TURLHelper::ImportDesignHelpURL},
            {"Act_Support", &TURLHelper::SupportURL},         {"Act_Blog", &TURLHelper::BlogURL},
            {"Act_HomePage", &TURLHelper::SiteURL},           {"Act_CloudProjectHelp", &TURLHelper::CloudSyncHelpURL},
            {"Act_EnterpriseHelp", &TURLHelper::TeamHelpCategoryURL},
    };
    for (const auto& link : links) {
        // Copies the pointer out of the row, because the array is gone by the time the handler
        // runs.
        const QString* url = link.Url;
        OnAction(link.Name, [url] { Rtl::UrlOpener().OpenUrl(*url); });
    }
    OnAction("Act_Tutorial", [] { GetMain().HelpAction().OpenHelp(); });
}

// Commands whose dialogs and panels live in units of their own.
void TFrm_Main::BindDialogActions()
{
    OnAction("Act_ProjectHistory", [this] {
        // The selection is dropped before the backups are shown. With no active group there is
        // nothing to drop, and the backups are shown anyway.
        if (FPageWorker && FPageWorker->ActiveGroup())
            FPageWorker->ActiveGroup()->SelNone(true);
        ShowProjectBackups();
    });
    OnAction("Act_Display_Setting", [this] { ShowSettingsDialog(); });
    OnAction("Act_Replace", [this] { ShowSearchReplace(true); });
    OnAction("Act_UserFeedback", [this] { ShowFeedbackDialog(); });
    OnAction("Act_ShowPropWindow", [this] { ShowPropWindow(); });
}

// The two commands say what they will do: show or hide.
void TFrm_Main::UpdateRulerCaptions()
{
    // The captions come from the container's present state, so this has to run after a switch and
    // not before it: a visible ruler gives msgMainHideRuler. The work container must already
    // exist.
    Act_ShowRuler->setText(MessageText(Lay_WorkContainer->IsShowRuler() ? TVellMessageID::msgMainHideRuler
                                                                         : TVellMessageID::msgMainDisplayRuler));
    Act_ShowGuideLines->setText(MessageText(Lay_WorkContainer->IsShowGuideLines()
                                                ? TVellMessageID::msgMainHideAllGuideLine
                                                : TVellMessageID::msgMainDisplayGuideLines));
}
