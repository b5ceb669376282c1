#include "ui/editor/UVellPageWorkLockOverlay.h"

#include "base/utils/UGlobalTypes.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellLockLayer.h"
#include "model/components/core/UVellTypes.h"
#include "ui/editor/UMain.h"
#include "ui/editor/UPageLockHint.h"
#include "ui/editor/UVellPageWorker.h"

TVellPageWorkLockOverlay::TVellPageWorkLockOverlay(QWidget* parent) : Fmx::TControlHost(parent)
{
    setObjectName(QStringLiteral("PageWorkLockOverlay"));
    FLayer = &static_cast<TVellPageWorkerLockLayer&>(SetRoot(std::make_unique<TVellPageWorkerLockLayer>()));
    // The layer fills the host, which the scroll area keeps over the view.
    FLayer->SetAlign(Fmx::TAlignLayout::Client);
    FLayer->SetIsLocked(false);
    // A page another member holds names the member, as its lock mark does.
    FLayer->WhyLocked = [this] {
        const TVellPage* page = FWorker ? FWorker->CurrentPage() : nullptr;
        return page ? PageLockRefusalHint(page->LockEidtorInfo()) : QString();
    };
    FLayer->OnChangeLock = [this](Fmx::TControl*) {
        if (OnChangeLock)
            OnChangeLock();
        else
            GetMain().ProjectAction().LockEditorCurrentPage();
    };
    hide();
    FSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TVellPageLockedMessage>(
        [this](const TVellPageLockedMessage& message) { ApplyPageLocked(message.IsCanEdit()); });
}

TVellPageWorkLockOverlay::~TVellPageWorkLockOverlay()
{
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FSubscription);
}

void TVellPageWorkLockOverlay::SetWorker(TVellPageWorker* worker)
{
    FWorker = worker;
    FPageLoaded = worker ? worker->Events().PageLoaded.Subscribe([this](TVellPage*) { FollowCurrentPage(); })
                         : TEvent<TVellPage*>::TSubscription();
    // A page closed without another one (the project closed) lifts it too.
    FRefusalChanged = worker ? worker->Events().EditRefusalChanged.Subscribe([this](TEditRefusal) { FollowCurrentPage(); })
                             : TEvent<TEditRefusal>::TSubscription();
    FollowCurrentPage();
}

// A page of a personal project, or one the user holds, is editable: the
// page answers for its own project, whatever project came before.
void TVellPageWorkLockOverlay::FollowCurrentPage()
{
    const TVellPage* page = FWorker ? FWorker->CurrentPage() : nullptr;
    ApplyPageLocked(!page || page->IsLockedEditor());
}

bool TVellPageWorkLockOverlay::CurrentPageIsFree() const
{
    TVellPage* page = FWorker ? FWorker->CurrentPage() : nullptr;
    return page && page->LockEidtorInfo().UserID == 0;
}

void TVellPageWorkLockOverlay::ApplyPageLocked(bool isCanEdit)
{
    const bool locked = CurrentProjectType() == TVellProjectType::ptTeamProject && !isCanEdit;
    if (locked)
        FLayer->SetIsCanUnLock(CurrentPageIsFree());
    else
        FLayer->Hide();
    FLayer->SetIsLocked(locked);
    setVisible(locked);
    if (locked)
        raise();
}
