// The enabled state of every action in one pass over the action table. The
// pass runs when what it reads changes: the project, the page on the canvas,
// its selection and history, the page lock and the application status.
#include "app/FormMain.h"
#include "ui/editor/UPageAssist.h"
#include "ui/editor/UCanvasClipboard.h"

#include "ui/panels/FrameProjectPanel.h"

#include "base/options/UAppStatus.h"
#include "base/options/UVellColorsManager.h"
#include "base/texts/UMessageID.h"
#include "model/document/UHistoryProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellInvisualInteractiveCom.h"
#include "model/components/core/UVellMaster.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellImageConversion.h"
#include "ui/editor/UVellPageWorker.h"
#include "app/UMainActionTable.h"
#include "app/UMainEditingTools.h"
#include "app/UMainPhonePreview.h"
#include "app/UMainTextAutoFill.h"
#include "app/UModalActionHold.h"
#include "model/team/UTeamManager.h"

#include <QAction>

#include <algorithm>

namespace {

// What the rules read, gathered once per pass.
struct TActionSituation {
    bool Project = false;
    bool Team = false;
    bool TeamRefused = false; // the service said the user is no member any more
    bool Page = false;
    bool Edit = false;
    bool CanUndo = false;
    bool CanRedo = false;
    bool StyleSource = false;
    bool RecentEntries = false;
    bool Phone = false;
    QList<TVellComponent*> Items;
    QList<TVellComponent*> Selection;
    int SelectedIndex = -1;
};

const TActionSituation* CurrentActionSituation = nullptr;

// Crop and Slice work on the picture an image component shows; a picture in
// a repeater's cell is shared by every cell and is not cut.
bool IsCroppableImage(const TVellComponent* com)
{
    const auto* image = dynamic_cast<const TVellImage*>(com);
    return image && image->IsLoadImage() && image->RepeatID().isEmpty();
}

// Entries that only mean something for a selection are left out of the menus
// without one, rather than shown greyed. "Set as master" and "Break away
// from master" take one place: one selected master instance can only be
// broken away, anything else can only become a master. Without a selection
// both stay in the Edit menu, greyed, so that the user finds them there.
void ShowSelectionEntries(const TActionSituation& s, QAction& copyImage, QAction& saveImage, QAction& master,
                          QAction& unMaster)
{
    const bool selected = s.Page && !s.Selection.isEmpty();
    copyImage.setVisible(selected);
    saveImage.setVisible(selected);
    const bool instance = selected && s.Selection.size() == 1 && dynamic_cast<const TVellMaster*>(s.Selection.first());
    unMaster.setVisible(!selected || instance);
    master.setVisible(!selected || !instance);
}

} // namespace

bool TFrm_Main::ActionRuleHolds(int rule) const
{
    const TActionSituation& s = *CurrentActionSituation;
    const bool selected = s.Page && !s.Selection.isEmpty();
    const bool editSelected = s.Edit && !s.Selection.isEmpty();
    const bool single = s.Selection.size() == 1;
    switch (TActionRule(rule)) {
    case TActionRule::Always:
        return true;
    case TActionRule::Project:
        return s.Project;
    case TActionRule::TeamlessProject:
        return s.Project && !s.Team;
    case TActionRule::TeamProject: return s.Project && s.Team;
    case TActionRule::UploadedTeamProject: return s.Team && !FProjectManager->Document()->EnterpriseParams().SyncID().isEmpty() && !s.TeamRefused;
    case TActionRule::TeamMember: return s.Project && s.Team && !s.TeamRefused;
    case TActionRule::Page:
        return s.Page;
    case TActionRule::Edit:
        return s.Edit;
    case TActionRule::Selection:
        return selected;
    case TActionRule::EditSelection:
        return editSelected;
    case TActionRule::EditSeveral:
        return s.Edit && s.Selection.size() > 1;
    case TActionRule::ZOrderUp:
        return editSelected && !(single && s.SelectedIndex == s.Items.size() - 1);
    case TActionRule::ZOrderDown:
        return editSelected && !(single && s.SelectedIndex == 0);
    case TActionRule::SelectAll:
        return s.Edit && !s.Items.isEmpty();
    case TActionRule::Undo:
        return s.CanUndo;
    case TActionRule::Redo:
        return s.CanRedo;
    case TActionRule::PasteStyle:
        return s.Edit && s.StyleSource;
    case TActionRule::RecentList:
        return s.RecentEntries;
    case TActionRule::FormatPainter:
        return s.Edit && single && !dynamic_cast<ITable*>(s.Selection.first());
    case TActionRule::TextSize:
        return s.Edit && FPageWorker->Assist().CanStepTextSize();
    case TActionRule::Repeatable:
        return editSelected && ComFactory().CanTranstlateToRepeater(s.Selection);
    case TActionRule::PhoneProject:
        return s.Phone;
    case TActionRule::EditSingle: return s.Edit && single;
    case TActionRule::SelectionPicture:
        // A timer, a pop-up or another invisible interaction alone has no
        // picture to copy: the canvas shows only its editing mark, and run
        // mode and the exports show nothing of it.
        return selected && !(single && dynamic_cast<const TVellInvisualInteractiveCom*>(s.Selection.first()));
    case TActionRule::MasterCandidates:
        // A timer, a repeater or an instance of a master cannot become one.
        return editSelected && std::all_of(s.Selection.begin(), s.Selection.end(),
                                           [](TVellComponent* com) { return ComFactory().CanTranstlateToMaster(com); });
    case TActionRule::CropImage:
        return s.Edit && single && IsCroppableImage(s.Selection.first()) &&
               !(FEditingTools && FEditingTools->IsCropToolRunning());
    case TActionRule::Group:
    case TActionRule::EditGroup:
        return false;
    }
    return false;
}

void TFrm_Main::ActionListUpdate()
{
    if (FActions.isEmpty() || !Lay_WorkContainer)
        return;
    // The menus behind a modal dialog keep their state until it closes.
    if (FModalHold && FModalHold->Holds())
        return;
    TActionSituation s;
    s.Project = FProjectManager && FProjectManager->Document();
    s.Team = s.Project && FProjectManager->IsTeamProject();
    s.TeamRefused = s.Team && TTeamManager::Instance().IsMembershipRefused(FProjectManager->Document()->EnterpriseParams().SyncID());
    s.Page = FPageWorker && FPageWorker->CurrentPage() && FPageWorker->ActiveGroup();
    s.Edit = s.Page && !FPageWorker->IsEditLocked();
    // An open colour drop-down is still editing: its change is not a step
    // yet; the format painter holds Undo and Redo until it closes.
    const bool history = s.Edit && !GetColorsManager()->IsPopup() &&
                         !(FEditingTools && (FEditingTools->IsFormatPainterOpen() || FEditingTools->IsCropToolRunning()));
    s.CanUndo = history && FPageWorker->UndoManager()->CanUndo();
    s.CanRedo = history && FPageWorker->UndoManager()->CanRedo();
    if (s.Page) {
        s.Items = FPageWorker->ActiveGroup()->Items();
        s.Selection = FPageWorker->ActiveGroup()->SelItems();
        s.SelectedIndex = s.Selection.size() == 1 ? int(s.Items.indexOf(s.Selection.first())) : -1;
        s.StyleSource = FPageWorker->Clipboard().CurrentSourceStyleCom();
    }
    s.RecentEntries = !HistoryProjectManager().HistoryList().isEmpty();
    s.Phone = s.Project && FPageWorker && TMainPhonePreview::IsPhonePlatform(FPageWorker->ProjectParams().VellPlatform);
    // Exports, previews, dialogs and project loads hold the whole list still.
    const bool suspended = AppStatusManager()->AppStatus() != TVellAppStatus::asNormal;
    CurrentActionSituation = &s;
    for (const TMainActionInfo& info : MainActionTable())
        if (QAction* action = Action(info.Name))
            action->setEnabled(!suspended && ActionRuleHolds(int(info.Rule)));
    UpdateGroupActions();
    if (suspended) {
        Act_Group->setEnabled(false);
        Act_EditGroup->setEnabled(false);
    }
    CurrentActionSituation = nullptr;
    FActionGuards.removeIf([](const TActionGuard& guard) { return !guard.Owner; });
    for (const TActionGuard& guard : FActionGuards)
        if (QAction* action = Action(guard.Name); action && action->isEnabled() && !guard.Allowed())
            action->setEnabled(false);
    ShowSelectionEntries(s, *Act_CopyImage, *Action(QStringLiteral("Act_SaveAsComsToImage")), *Act_SetMaster,
                         *Act_UnMaster);
    Action(QStringLiteral("Act_TransToImg"))
            ->setVisible(s.Selection.size() == 1 && TVellImageConversion::IsOffered(*s.Selection.first()));
    if (FTextAutoFill)
        FTextAutoFill->Update(s.Selection);
    // Its button is Btn_ExportFlowChart, which follows the action.
    Action(QStringLiteral("Act_ShowFlowChart"))->setVisible(s.Phone);
    Act_ProjectReload->setEnabled(!suspended && s.Project && !FProjectManager->CanSaveAs());
    UpdatePageActions();
    UpdateAutoFitAction();
    if (FPhonePreview)
        FPhonePreview->UpdateButton();
    // The project panel's own buttons follow the same moment.
    if (FProjectPanel)
        FProjectPanel->SetButtonEnabledState();
    UpdateActionVisibility(s.Selection, s.Team);
}

// Group turns into Ungroup for one selected group, and Edit group into End
// editing while a group is being edited.
void TFrm_Main::UpdateGroupActions()
{
    const TActionSituation& s = *CurrentActionSituation;
    bool canGroup = false;
    int groupTag = Act_Group->property("tag").toInt();
    const bool anyMaster = std::any_of(s.Selection.begin(), s.Selection.end(),
                                       [](TVellComponent* com) { return dynamic_cast<TVellMaster*>(com); });
    if (s.Edit && !s.Selection.isEmpty() && !anyMaster) {
        TVellGroup* active = FPageWorker->ActiveGroup();
        if (s.Selection.size() == 1) {
            groupTag = 1;
            canGroup = dynamic_cast<TVellGroup*>(s.Selection.first()) &&
                       !dynamic_cast<ICompositeCom*>(s.Selection.first());
        } else {
            groupTag = 0;
            canGroup = active == FPageWorker->RootGroup() || active->IsAllowEmpty() ||
                       s.Selection.size() < s.Items.size();
        }
    }
    Act_Group->setProperty("tag", groupTag);
    Act_Group->setEnabled(canGroup);
    Act_Group->setText(MessageText(groupTag == 1 ? TVellMessageID::msgUnGroup : TVellMessageID::msgCombineGroup));

    bool canEdit = false;
    int editTag = Act_EditGroup->property("tag").toInt();
    if (s.Edit) {
        auto* selectedGroup = s.Selection.size() == 1 ? dynamic_cast<TVellGroup*>(s.Selection.first()) : nullptr;
        if (selectedGroup && !dynamic_cast<TVellMaster*>(selectedGroup)) {
            editTag = 0;
            canEdit = true;
        } else if (FPageWorker->Selection().IsInsideGroup()) {
            editTag = 1;
            canEdit = true;
        }
    }
    Act_EditGroup->setProperty("tag", editTag);
    Act_EditGroup->setEnabled(canEdit);
    Act_EditGroup->setText(MessageText(editTag == 1 ? TVellMessageID::msgEndEditGroup : TVellMessageID::msgEditGroup));
}

// Leaving the normal status switches the component shortcuts off and holds
// the actions; returning brings both back.
void TFrm_Main::OnAppStatusChange()
{
    if (AppStatusManager()->AppStatus() == TVellAppStatus::asNormal)
        ActiveComActionShortCuts();
    else
        DeactiveAllComActionShortCuts();
    ActionListUpdate();
}
