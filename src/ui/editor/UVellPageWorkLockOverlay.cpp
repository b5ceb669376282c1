#include "ui/editor/UVellPageWorkLockOverlay.h"

#include "base/utils/UGlobalTypes.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellLockLayer.h"
#include "model/components/core/UVellTypes.h"
#include "ui/editor/UMain.h"
#include "ui/editor/UVellPageWorker.h"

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
