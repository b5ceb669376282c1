/*
 * A single shared object hands user commands on to a page worker and a project manager, both held
 * as plain pointers that may be null. The two setters copy those pointers into the edit, export
 * and project action objects, so a command in an action object reads its own copy and does nothing
 * until the setter has run. Arranging goes to the page worker's active group, grouping to the page
 * worker itself, and page tree commands to the project manager's display as an action value with
 * optional data.
 */
#include "ui/editor/UMain.h"
#include "ui/editor/UPageKeyEdits.h"

#include "base/web/HttpHooks.h"
#include "base/web/UURLHelper.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellDocumentParams.h"
#include "model/document/UVellPage.h"
#include "platform/rtl/TUrlOpener.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"

#include <QVariant>

// The four action objects are created here and kept until destruction, so the accessors can
// dereference them without a test. Their target pointers start out null.
TMain::TMain()
    : FEditAction(std::make_unique<TEditAction>()),
      FHelpAction(std::make_unique<THelpAction>()),
      FExportAction(std::make_unique<TExportAction>()),
      FProjectAction(std::make_unique<TProject>())
{
}

// Frees the four action objects but not the page worker or the project manager, which are raw
// pointers set from outside.
TMain::~TMain() = default;

TMain& GetMain()
{
    // A function-local static is built once, on the first call, even if several threads arrive
    // together.
    static TMain main;
    return main;
}

void TMain::SetPageWorker(TVellPageWorker* value)
{
    // The pointer is stored in four places that must agree, so change it only through this setter.
    // Passing null detaches the edit, export and project actions as well.
    FPageWorker = value;
    FEditAction->PageWorker = value;
    FExportAction->PageWorker = value;
    FProjectAction->PageWorker = value;
}

void TMain::SetProjectManager(TProjectManager* value)
{
    FProjectManager = value;
    FEditAction->ProjectManager = value;
    FExportAction->ProjectManager = value;
    FProjectAction->ProjectManager = value;
}

// ---- Arranging.

namespace {

TVellGroup* ArrangeTarget(TVellPageWorker* worker)
{
    return worker ? worker->ActiveGroup() : nullptr;
}

} // namespace

// The call argument is pasted behind group->, so each use becomes a whole TMain method. Commas
// inside the call's own parentheses do not split the macro argument, which lets ChangeComsSize
// take two values.
#define PLV_ARRANGE(name, call)                                                                                        \
    void TMain::name()                                                                                                 \
    {                                                                                                                  \
        if (TVellGroup* group = ArrangeTarget(FPageWorker))                                                           \
            group->call;                                                                                               \
    }

PLV_ARRANGE(Edit_Com_AlignLeft, ChangeComsAlignment(TComsAlignment::CaLeft))
PLV_ARRANGE(Edit_Com_AlignHoriCenter, ChangeComsAlignment(TComsAlignment::CaCenter))
PLV_ARRANGE(Edit_Com_AlignRight, ChangeComsAlignment(TComsAlignment::CaRight))
PLV_ARRANGE(Edit_Com_AlignTop, ChangeComsAlignment(TComsAlignment::CaTop))
PLV_ARRANGE(Edit_Com_AlignVertMiddle, ChangeComsAlignment(TComsAlignment::CaMiddle))
PLV_ARRANGE(Edit_Com_AlignBottom, ChangeComsAlignment(TComsAlignment::CaBottom))
PLV_ARRANGE(Edit_Com_EqualSpaceHori, ChangeComsAlignment(TComsAlignment::CaEqualSpaceHori))
PLV_ARRANGE(Edit_Com_EqualSpaceVert, ChangeComsAlignment(TComsAlignment::CaEqualSpaceVert))
PLV_ARRANGE(Edit_Com_HoriShrink, ChangeComsSize(TComsSizeMode::CsShrikToSmallestHori, -1))
PLV_ARRANGE(Edit_Com_HoriGrow, ChangeComsSize(TComsSizeMode::CsGrowToLargestHori, -1))
PLV_ARRANGE(Edit_Com_VertShrink, ChangeComsSize(TComsSizeMode::CsShrikToSmallestVert, -1))
PLV_ARRANGE(Edit_Com_VertGrow, ChangeComsSize(TComsSizeMode::CsGrowToLargestVert, -1))
PLV_ARRANGE(Edit_Com_BringtoFront, ChangeComsZOrder(TComsZOrderMode::CzBringToFront))
PLV_ARRANGE(Edit_Com_SendToBack, ChangeComsZOrder(TComsZOrderMode::CzSendToBack))
PLV_ARRANGE(Edit_Com_BringForward, ChangeComsZOrder(TComsZOrderMode::CzBringForward))
PLV_ARRANGE(Edit_Com_SendBackward, ChangeComsZOrder(TComsZOrderMode::CzBringBackward))

#undef PLV_ARRANGE

// ---- Edit commands.

void TMain::TEditAction::Group()
{
    if (!PageWorker || !PageWorker->CurrentPage())
        return;
    // With 3 children, selecting all 3 stops here while selecting 2 goes on to Group. The root
    // group is exempt, so everything on a page may be grouped.
    TVellGroup* active = PageWorker->ActiveGroup();
    // Taking every child out of an edited group would leave it empty.
    if (active != PageWorker->RootGroup() && !active->IsAllowEmpty() &&
        active->SelItems().size() == active->Items().size())
        return;
    PageWorker->Group(true, QString());
}

void TMain::TEditAction::UnGroup()
{
    if (PageWorker && PageWorker->CurrentPage())
        PageWorker->UnGroup(true, true, nullptr);
}

void TMain::THelpAction::OpenHelp()
{
    Rtl::UrlOpener().OpenUrl(TURLHelper::HelpURL);
}

// ---- Project commands.

namespace {

void ExecuteTreeAction(TProjectManager* manager, TProjectAction action, const QVariant& data = {})
{
    // The display is tested as well as the manager, because a manager can exist without one.
    // Commands that pass no data send an invalid QVariant.
    if (!manager || !manager->Display())
        return;
    manager->Display()->ExecuteAction(action, data);
}

} // namespace

void TMain::TProject::NewPage() { ExecuteTreeAction(ProjectManager, TProjectAction::paNewPage); }
void TMain::TProject::NewModule() { ExecuteTreeAction(ProjectManager, TProjectAction::paNewModule); }
void TMain::TProject::MoveNext() { ExecuteTreeAction(ProjectManager, TProjectAction::paMoveNext); }
void TMain::TProject::MovePrevious() { ExecuteTreeAction(ProjectManager, TProjectAction::paMovePrivious); }

void TMain::TProject::LockEditorCurrentPage()
{
    if (!ProjectManager)
        return;
    TVellAbstractDocument* document = ProjectManager->Document();
    if (!document)
        return;
    // This test comes before the display is looked at, so the hint appears even when no page is
    // open.
    if (document->EnterpriseParams().SyncID().isEmpty()) {
        ShowToast(MessageText(TVellMessageID::msgEnterpriseProjectTreeCannotLockBySyncHint));
        return;
    }
    // Without a display the page stays null and ExecuteTreeAction then returns early. With a
    // display but no open page, the lock action is still sent, carrying an empty ID.
    TVellPage* page = ProjectManager->Display() ? ProjectManager->Display()->GetCurrentOpenPage() : nullptr;
    ExecuteTreeAction(ProjectManager, TProjectAction::paLockPage, page ? page->ID() : QString());
}

void TMain::TProject::ShowNode(bool isShow) { ExecuteTreeAction(ProjectManager, TProjectAction::paShowNode, isShow); }

