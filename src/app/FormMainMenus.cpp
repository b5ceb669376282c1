// The main window's menus and context menus. Every entry is an action of the
// action table, so a menu shows the same state and shortcut as the key does.
#include "app/FormMain.h"

#include "ui/panels/ULayoutPanel.h"

#include "ui/controls/QxAction.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellMenuModel.h"
#include "model/components/core/UVellPageWorkerCopyHelper.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "app/UAccountMenu.h"
#include "app/UMainActionTable.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>


namespace {

// The title starts empty, as captions are set apart from the building of the menus. The object
// name is what Menu() searches for, and the menu bar owns the menu.
QMenu* AddNamedMenu(QMenuBar* bar, const char* name)
{
    QMenu* menu = bar->addMenu(QString());
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

} // namespace

// Menus come onto the bar in the order they are made here, so moving a block or one of the Create
// calls moves its menu for the user. The refresh loop near the end has to stay behind all the
// bar's menus, and ApplyActionTexts can only run after this method, since it uses the menus
// without checking them.
void TFrm_Main::CreateMenus()
{
    auto act = [this](const char* name) { return Action(QString::fromLatin1(name)); };
    Mu_File = AddNamedMenu(menuBar(), "Mu_File");
    Mu_File->addActions({Act_ProjectNew, Act_ProjectOpen});
    Mu_OpenRecent_Hot = Mu_File->addMenu(QString());
    Mu_OpenRecent_Hot->setObjectName(QStringLiteral("Mu_OpenRecent_Hot"));
    // The list is shared with other instances, so it is read when shown.
    connect(Mu_OpenRecent_Hot, &QMenu::aboutToShow, this, [this] { BuildRecentProjectMenu(); });
    Mu_File->addSeparator();
    Mu_File->addActions({Act_ProjectSave, Act_ProjectSaveAs, Act_ProjectReload, act("Act_ProjectHistory")});
    Mu_File->addSeparator();
    Mu_Export = Mu_File->addMenu(QString());
    Mu_Export->setObjectName(QStringLiteral("Mu_Export"));
    Mu_Export->addActions({act("Act_ExportImages"), act("Act_ExportHtml"), act("Act_ExportApp"),
                           act("Act_ExportTree"), act("Act_EnterpriseExportVD")});
    Mu_File->addActions({act("Act_PrintCurrentPage"), act("Act_Display_Setting")});
    Mu_File->addSeparator();
    Mu_File->addActions({act("Act_ProjectTemplateUpload"), act("Act_ProjectExampleUpload")});
    Mu_File->addSeparator();
    Mu_File->addActions({Act_ProjectClose, act("Act_Exit")});
    // A first fill while building; the handler above fills the list again at each opening.
    BuildRecentProjectMenu();

    Mu_Edit = AddNamedMenu(menuBar(), "Mu_Edit");
    Mu_Edit->addActions({Act_Undo, Act_Redo});
    Mu_Edit->addSeparator();
    Mu_Edit->addActions({Act_Cut, Act_Copy, Act_Paste, Act_PasteStyle, act("Act_CloneCom"), act("Act_DeleteCom"),
                         act("Act_SelAllCom")});
    Mu_Edit->addSeparator();
    Mu_Edit->addActions({Act_CopyImage, act("Act_SaveAsComsToImage"), act("Act_Replace")});
    Mu_Edit->addSeparator();
    Mu_Edit->addActions({Act_Group, Act_EditGroup, act("Act_LockCom"), act("Act_UnlockAllComs"),
                         act("Act_LockComSizeSwitch"), act("Act_Remark")});
    Mu_Edit->addSeparator();
    Mu_Edit->addActions({Act_SetMaster, Act_UnMaster, act("Act_TransToImg"), act("Act_TranstoPopupPanel"),
                         act("Act_TranstoRepeater")});
    Mu_Page = AddNamedMenu(menuBar(), "Mu_Page");
    Mu_Page->addActions(PageActions());
    // Page gets this handler besides the general one connected further down. Qt calls slots in the
    // order they were connected, so UpdatePageActions runs before ActionListUpdate when the menu
    // opens.
    connect(Mu_Page, &QMenu::aboutToShow, this, [this] { UpdatePageActions(); });
    AccountMenu = new TAccountMenu(menuBar());
    CreateViewMenus();
    CreateSnapshotActions();
    CreateArrangeMenu();
    Mu_CloudProject_Hot = AddNamedMenu(menuBar(), "Mu_CloudProject_Hot");
    for (const char* name : {"Act_CloudProjectSync", "Act_CloudProjectShare", "Act_CloudProjectManage",
                             "Act_CloudProjectVersion", "Act_CloudProjectHelp"})
        Mu_CloudProject_Hot->addAction(act(name));
    Mu_CloudProject_Hot->addSeparator();
    for (const char* name : {"Act_EnterpriseNew", "Act_EnterpriseProjects", "Act_EnterpriseSync",
                             "Act_EnterpriseShare", "Act_EnterpriseRevision", "Act_EnterpriseContributors",
                             "Act_EnterpriseUpdateToTeamFile", "Act_EnterpriseTeam", "Act_EnterpriseHelp"})
        Mu_CloudProject_Hot->addAction(act(name));
    Mu_Help = AddNamedMenu(menuBar(), "Mu_Help");
    // The help pane in the right panel: search and links to the tutorials.
    Act_ShowHelpPanel = new QAction(this);
    // This action is made on the spot and not looked up by name like its neighbours, so
    // ApplyActionTexts sets its caption in a line of its own.
    Act_ShowHelpPanel->setObjectName(QStringLiteral("Act_ShowHelpPanel"));
    connect(Act_ShowHelpPanel, &QAction::triggered, this, [this] { ShowHelpPanel(); });
    Mu_Help->addActions({Act_ShowHelpPanel, act("Act_Tutorial"), act("Act_shortCuts")});
    Mu_Help->addSeparator();
    Mu_Help->addActions({act("Act_HomePage"), act("Act_Blog"), act("Act_Support"), act("Act_ImportSketch"),
                         act("Act_Facebook"), act("Act_Slack")});
    Mu_Help->addSeparator();
    Mu_Help->addActions({act("Act_Login"), act("Act_CheckForUpdate"), act("Act_UserFeedback"), Act_About});
    AccountMenu->FollowLoginWith(act("Act_Login"));
    // Offered only where they have a service: the chat account.
    act("Act_VellWechat")->setVisible(false);
    // findChildren goes down through all levels, so submenus such as Mu_Export are refreshed on
    // opening too. A menu added to the bar after this loop would open with whatever state its
    // actions last had.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, [this] { ActionListUpdate(); });
    // The context menus belong to the window and not to the bar, so the loop above would not reach
    // them in any case. ShowComPopupMenu and ShowPagePopupMenu refresh the actions themselves
    // before showing one.
    CreateContextMenus();
}

// Runs between the making of Page and Arrange, which puts Zoom and the guide lines menu between
// those two on the bar.
void TFrm_Main::CreateViewMenus()
{
    Mu_Zoom = AddNamedMenu(menuBar(), "Mu_Zoom");
    Mu_Zoom->addActions({Act_ZoomIn, Act_ZoomOut, Act_ZoomNone});
    Mu_Zoom->addSeparator();
    Mu_Zoom->addAction(Action(QStringLiteral("Act_FullScreen")));
    Mu_GuideLines = AddNamedMenu(menuBar(), "Mu_GuideLines");
    Mu_GuideLines->addActions({Act_ShowRuler, Act_ShowGuideLines});
    Mu_GuideLines->addSeparator();
    Mu_GuideLines->addActions({Act_RulerPixel, Act_RulerPercent});
    Mu_GuideLines->addSeparator();
    Mu_GuideLines->addAction(Act_DeleteAllGuideLines);
}

// The four layer actions here are the same objects that the component menu holds in its two
// submenus, so a change of text or enabled state shows in both places.
void TFrm_Main::CreateArrangeMenu()
{
    Mu_Arrange = AddNamedMenu(menuBar(), "Mu_Arrange");
    for (const char* name : {"Act_BringToFront", "Act_MoveUpLayer", "Act_MoveDownLayer", "Act_SendToBack"})
        Mu_Arrange->addAction(Action(QString::fromLatin1(name)));
    Mu_Arrange->addSeparator();
    for (const char* name : {"Act_ComLeftAlign", "Act_ComHoriCenterAlign", "Act_ComRightAlign", "Act_ComTopAlign",
                             "Act_ComVertCenterAlign", "Act_ComBottomAlign"})
        Mu_Arrange->addAction(Action(QString::fromLatin1(name)));
}

// Both menus are built once and reused for each right click; what differs from click to click is
// set by the Show methods just before the menu opens. With the window as parent they can also be
// found through Menu().
void TFrm_Main::CreateContextMenus()
{
    auto act = [this](const char* name) { return Action(QString::fromLatin1(name)); };
    Pop_coms = new QMenu(this);
    Pop_coms->setObjectName(QStringLiteral("Pop_coms"));
    Pop_coms->addActions({Act_Cut, Act_Copy, Act_Paste, Act_PasteStyle, act("Act_CloneCom"), act("Act_DeleteCom")});
    Pop_coms->addSeparator();
    Pop_coms->addActions({Act_Group, Act_EditGroup});
    QMenu* up = Pop_coms->addMenu(QString());
    // ApplyActionTexts finds this submenu and Mu_DownLayer by these names and uses the result
    // unchecked, so a name must be changed in both places together.
    up->setObjectName(QStringLiteral("Mu_UpLayer"));
    up->addActions({act("Act_BringToFront"), act("Act_MoveUpLayer")});
    QMenu* down = Pop_coms->addMenu(QString());
    down->setObjectName(QStringLiteral("Mu_DownLayer"));
    down->addActions({act("Act_SendToBack"), act("Act_MoveDownLayer")});
    Pop_coms->addSeparator();
    Pop_coms->addActions({act("Act_LockCom"), act("Act_LockComSizeSwitch")});
    Pop_coms->addSeparator();
    Pop_coms->addActions({Act_SetMaster, Act_UnMaster, Act_CopyImage, act("Act_SaveAsComsToImage"),
                          act("Act_TransToImg"), act("Act_TranstoPopupPanel"), act("Act_TranstoRepeater")});
    Pop_coms->addSeparator();
    Pop_coms->addActions({act("Act_AddComToUserlib"), act("Act_ExportControlFragment"), act("Act_Remark")});

    Pop_WorkPageContent = new QMenu(this);
    Pop_WorkPageContent->setObjectName(QStringLiteral("Pop_WorkPageContent"));
    Pop_WorkPageContent->addActions({act("Act_PasteComFromMousePoint"), act("Act_SelAllCom"), act("Act_UnLockCom"),
                                     act("Act_UnlockAllComs")});
    Pop_WorkPageContent->addSeparator();
    Pop_WorkPageContent->addAction(act("Act_ImportControlFragment"));
    Pop_WorkPageContent->addSeparator();
    Pop_WorkPageContent->addActions({Act_ShowRuler, Act_ShowGuideLines});
}

// Callers rely on this not returning before the menu is finished with: ShowComPopupMenu restores
// an action's visibility right afterwards, and ShowModelPopupMenu passes a menu that lives on its
// own stack. A runner set in FPopupRunner takes the place of exec and has to keep to the same
// rule.
void TFrm_Main::ExecPopupMenu(QMenu& menu, const QPoint& screenPoint)
{
    if (FPopupRunner)
        FPopupRunner(menu, screenPoint);
    else
        menu.exec(screenPoint);
}

void TFrm_Main::ShowComPopupMenu(const QPoint& screenPoint)
{
    ActionListUpdate();
    // Stored before the menu runs, because a chosen action fires while ExecPopupMenu is still
    // running.
    FComPopupMenuMousePos = screenPoint;
    const TVellGroup* group = FPageWorker ? FPageWorker->ActiveGroup() : nullptr;
    const QList<TVellComponent*> selected = group ? group->SelItems() : QList<TVellComponent*>();
    // Hidden only while this menu shows: a hidden action loses its key and
    // its entry in the Edit menu.
    QAction* remark = Action(QStringLiteral("Act_Remark"));
    // A remark needs exactly one component: with none or two selected the entry is hidden. A
    // missing worker or group gives an empty list and so hides it as well.
    remark->setVisible(selected.size() == 1);
    ExecPopupMenu(*Pop_coms, screenPoint);
    remark->setVisible(true);
}

// Unlock is offered for the locked component under the point, and paste
// only while the clipboard holds something the page can take.
void TFrm_Main::ShowPagePopupMenu(const QPoint& screenPoint)
{
    ActionListUpdate();
    FComPopupMenuMousePos = screenPoint;
    // Cleared first, so that a component found by an earlier click is not kept when there is no
    // page or group now.
    FLockComInCurrentPos = nullptr;
    if (FPageWorker && FPageWorker->CurrentPage() && FPageWorker->ActiveGroup()) {
        TVellGroup* group = FPageWorker->ActiveGroup();
        // The search is made in the active group and in that group's own coordinates, hence the
        // conversion from the screen point. While a group is being edited, it is that group which
        // is searched and not the whole page.
        FLockComInCurrentPos = group->FindLockedComByPoint(group->ScreenToLocal(QPointF(screenPoint)));
    }
    Action(QStringLiteral("Act_UnLockCom"))->setVisible(FLockComInCurrentPos);
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    // Component data is asked for first; failing that, a picture or a list of URLs will do, so
    // files copied in a file manager also bring up the entry. The clipboard may return no data
    // object at all, which is why clip is tested.
    const bool canPaste = !CopyHelper().GetClipboartValidXML().isEmpty() ||
                          (clip && (clip->hasImage() || clip->hasUrls()));
    Action(QStringLiteral("Act_PasteComFromMousePoint"))->setVisible(canPaste);
    ExecPopupMenu(*Pop_WorkPageContent, screenPoint);
}

// Menus that the canvas's component editors describe as data (a curve's
// own menu) become a real menu for the moment they are shown.
void TFrm_Main::ShowModelPopupMenu(const TVellMenuModelPtr& model, const QPointF& screenPoint)
{
    if (!model)
        return;
    // Has to come before the loop, as it may change the captions and states that the loop copies.
    // For a model from CanvasMenuModel this is the step that brings the items up to date.
    if (model->OnPopup)
        model->OnPopup(*model);
    // The menu and its entries last only for this call, so nothing may hold on to them after
    // ExecPopupMenu returns.
    QMenu menu(this);
    for (int i = 0; i < model->Count(); ++i) {
        const TVellMenuItem& item = model->Item(i);
        if (!item.Visible)
            continue;
        if (item.IsSeparator) {
            // QMenu by default folds neighbouring separators into one and drops those at the ends,
            // so separators left around hidden items do not show as extra lines.
            menu.addSeparator();
            continue;
        }
        QAction* entry = menu.addAction(item.Caption);
        entry->setObjectName(item.Name);
        entry->setEnabled(item.Enabled);
        entry->setCheckable(item.Checkable);
        entry->setChecked(item.Checked);
        // The model may go with the page while the menu is open.
        std::function<void()> run = item.OnExecute;
        connect(entry, &QAction::triggered, this, [run] {
            if (run)
                run();
        });
    }
    // toPoint rounds to the nearest whole pixel, so 10.6 becomes 11.
    ExecPopupMenu(menu, screenPoint.toPoint());
}

// The opposite of ShowModelPopupMenu: a real menu is described as data. The entries are listed
// once, here, while their texts and states are read again from the actions each time OnPopup runs.
// Actions added to the menu later are not in the model.
TVellMenuModelPtr TFrm_Main::CanvasMenuModel(QMenu& menu)
{
    auto model = std::make_shared<TVellMenuModel>();
    QList<QPointer<QAction>> actions;
    // A std::function and not auto, because it calls itself for submenus. It captures locals by
    // reference, which holds only because it is not used after this method returns.
    const std::function<void(QMenu&)> add = [&](QMenu& from) {
        for (QAction* action : from.actions()) {
            if (action->isSeparator()) {
                model->AddSeparator();
            } else if (action->menu()) {
                // A submenu is laid out flat between two separators and its title is lost. From
                // Pop_coms, the entries of Mu_UpLayer follow Act_EditGroup directly, set off by a
                // line.
                model->AddSeparator();
                add(*action->menu());
                model->AddSeparator();
            } else {
                // The model can outlive the action, so the item keeps a guarded pointer that turns
                // null when the action is deleted; choosing the item then does nothing.
                const QPointer<QAction> guarded(action);
                model->AddItem(action->objectName(), action->text(), [guarded] {
                    // Asked again at the moment of choosing, since the action may have been
                    // disabled after the item was filled in.
                    if (guarded && guarded->isEnabled())
                        guarded->trigger();
                });
                actions << guarded;
            }
        }
    };
    add(menu);
    // The window's one update pass decides what the actions offer now.
    model->OnPopup = [window = QPointer<TFrm_Main>(this), actions](TVellMenuModel& shown) {
        if (window)
            window->ActionListUpdate();
        for (const QPointer<QAction>& action : actions) {
            // Items are matched to actions by object name, so each action in the menu needs a name
            // of its own. An action that has been deleted is passed over, and its item keeps the
            // last state it had.
            TVellMenuItem* item = action ? shown.FindItem(action->objectName()) : nullptr;
            if (!item)
                continue;
            item->Caption = action->text();
            item->Visible = action->isVisible();
            item->Enabled = action->isEnabled();
            item->Checkable = action->isCheckable();
            item->Checked = action->isChecked();
        }
    };
    return model;
}

// Sets captions from the action table and the message texts, and can be run again whenever they
// change. Table entries without a caption are left as they are, and each entry with one must name
// an existing action.
void TFrm_Main::ApplyActionTexts()
{
    for (const TMainActionInfo& info : MainActionTable())
        if (info.Caption)
            Action(info.Name)->setText(info.CaptionText());
    // The words depend on whether the window is full screen now, so this comes after the loop,
    // where a caption from the table cannot replace it.
    Action(QStringLiteral("Act_FullScreen"))
            ->setText(MessageText(isFullScreen() ? TVellMessageID::msgExitFullscreen : TVellMessageID::msgFullscreen));
    Mu_Export->setTitle(MessageText(TVellMessageID::msgExport));
    Act_ShowHelpPanel->setText(MessageText(TVellMessageID::msgHelp));
    Mu_Arrange->setTitle(MessageText(TVellMessageID::msgLayout));
    Mu_CloudProject_Hot->setTitle(MessageText(TVellMessageID::msgStartupOpenCloudProject));
    // The search starts at Pop_coms, so only the component menu's own submenus are looked through.
    Pop_coms->findChild<QMenu*>(QStringLiteral("Mu_UpLayer"))->setTitle(MessageText(TVellMessageID::msgBringUp));
    Pop_coms->findChild<QMenu*>(QStringLiteral("Mu_DownLayer"))->setTitle(MessageText(TVellMessageID::msgSendBack));
    // The layout panel's hints name the actions' shortcuts.
    if (FLayoutPanel)
        FLayoutPanel->RefreshHints();
    // Group and Edit group take their words from what is selected.
    ActionListUpdate();
}

// Looks through all the window's descendants, so bar menus, submenus and context menus can be had
// by name. An unknown name gives null.
QMenu* TFrm_Main::Menu(const QString& name) const
{
    return findChild<QMenu*>(name);
}
