#include "editor/UVellPageWorkLockOverlay.h"

#include "Libs/QxLib/UGlobalTypes.h"
#include "PCommon/Pages/UVellPage.h"
#include "components/UVellLockLayer.h"
#include "components/UVellTypes.h"
#include "editor/UMain.h"
#include "editor/UVellPageWorker.h"

TVellPageWorkLockOverlay::TVellPageWorkLockOverlay(QWidget* parent) : Fmx::TControlHost(parent)
{
    setObjectName(QStringLiteral("PageWorkLockOverlay"));
    FLayer = &static_cast<TVellPageWorkerLockLayer&>(SetRoot(std::make_unique<TVellPageWorkerLockLayer>()));
    // The layer fills the host, which the scroll area keeps over the view.
    FLayer->SetAlign(Fmx::TAlignLayout::Client);
    FLayer->SetIsLocked(false);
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

bool TVellPageWorkLockOverlay::IsLocked() const
{
    return FLayer->IsLocked();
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
