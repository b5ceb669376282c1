/*
 * Ties one clip overlay to the current page worker and passes its changes on to the window.
 * SetPageWorker lets go of the former overlay, adds a new one to the worker, connects its events
 * and ends in Reset, which fits it to the page. From then on a change in the overlay runs through
 * OverlayChanged to OnClipAreaRectChanged. The overlay pointer is only borrowed, so a free
 * notification clears it when the worker destroys the overlay.
 */
#include "ui/editor/UScrollClipManager.h"

#include "ui/editor/UClipScrollControlPoint.h"
#include "ui/editor/UClipScrollWorker.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellShellFrame.h"

// The overlay can outlive the manager inside the worker, and its handlers capture this, so they
// must be taken off first.
TScrollClipManager::~TScrollClipManager()
{
    Detach();
}

// Only disconnects: the overlay stays with its worker. The pointer and the notification id are
// cleared last because the calls above need them.
void TScrollClipManager::Detach()
{
    if (FClipScrollWorker && FOverlayNotify)
        FClipScrollWorker->RemoveFreeNotify(FOverlayNotify);
    if (FClipScrollWorker) {
        FClipScrollWorker->OnChange = nullptr;
        FClipScrollWorker->OnCtrlPointPressDown = nullptr;
        FClipScrollWorker->OnCtrlPointPressUp = nullptr;
    }
    FClipScrollWorker = nullptr;
    FOverlayNotify = 0;
}

void TScrollClipManager::SetPageWorker(TVellPageWorker* worker)
{
    Detach();
    FPageWorker = worker;
    if (!worker)
        return;
    FClipScrollWorker = &worker->Add<TClipScrollWorker>();
    FOverlayNotify = FClipScrollWorker->AddFreeNotify([this](Rtl::TFreeNotifier*) {
        // The worker took its overlay with it.
        FClipScrollWorker = nullptr;
        FOverlayNotify = 0;
        FPageWorker = nullptr;
    });
    FClipScrollWorker->SetIsAreaVisible(true);
    FClipScrollWorker->OnCtrlPointPressDown = [this](TClipScrollWorker*) {
        if (OnCtrlPointPressDown)
            OnCtrlPointPressDown(this);
        // Comes after the outside handler, so the shell ends up at the back whatever stacking that
        // handler leaves.
        SendShellBack();
    };
    FClipScrollWorker->OnCtrlPointPressUp = [this](TClipScrollWorker*) { SendShellBack(); };
    Reset();
}

// The device shell stays behind the overlay so that the handles in the strip
// beside the page can be reached over it.
void TScrollClipManager::SendShellBack()
{
    if (FPageWorker && FPageWorker->ShellFrame())
        FPageWorker->ShellFrame()->SendToBack();
}

// Does nothing in preview, and SetIsPreview does not make up for it: a page loaded during preview
// needs another Reset afterwards.
void TScrollClipManager::Reset()
{
    if (FIsPreview || !FClipScrollWorker || !FPageWorker)
        return;
    FClipScrollWorker->SetVisible(true);
    FClipScrollWorker->SetActived(false, false);
    FClipScrollWorker->SendToBack();
    // Must follow the overlay's own SendToBack, otherwise the shell would lie above it.
    SendShellBack();
    FClipScrollWorker->SetProjectDefaultSize(ProjectDefaultPageSize(FPageWorker->ProjectParams()));
    FClipScrollWorker->SetSourceControl(FPageWorker->Content());
    FClipScrollWorker->SetClipAreaRect(QRectF());
    // Read back because the overlay turns the empty rectangle into a real band, which the next
    // report needs as its old value.
    FOldClipAreaRectValue = FClipScrollWorker->ClipAreaRect();
    // Set last, so that the first Reset of a new overlay cannot report its own setup as a user
    // change.
    FClipScrollWorker->OnChange = [this](TClipScrollWorker*) { OverlayChanged(); };
}

void TScrollClipManager::ChangeLayout(bool changeValue, qreal topValue, qreal bottomValue)
{
    Q_UNUSED(changeValue);
    if (FIsPreview || !FClipScrollWorker)
        return;
    FClipScrollWorker->ChangeLayout(true, topValue, bottomValue);
    // Taken over silently, so the next report starts from this layout and not from the band before
    // it.
    FOldClipAreaRectValue = FClipScrollWorker->ClipAreaRect();
}

void TScrollClipManager::OverlayChanged()
{
    const QRectF now = FClipScrollWorker->ClipAreaRect();
    if (OnClipAreaRectChanged)
        OnClipAreaRectChanged(this, FOldClipAreaRectValue, now);
    // Updated after the event, which still needs the former band. With moves from 0..600 to
    // 50..600 and then to 50..550, the second report carries 50..600 as its old value.
    FOldClipAreaRectValue = now;
}

void TScrollClipManager::SetIsPreview(bool value)
{
    FIsPreview = value;
    if (FClipScrollWorker)
        FClipScrollWorker->SetVisible(!value);
}

qreal TScrollClipManager::TopValue() const
{
    return FClipScrollWorker ? FClipScrollWorker->TopValue() : 0;
}

qreal TScrollClipManager::BottomValue() const
{
    return FClipScrollWorker ? FClipScrollWorker->BottomValue() : 0;
}

QRectF TScrollClipManager::ClipAreaRect() const
{
    if (!FClipScrollWorker || !FClipScrollWorker->TopCtrlPoint()->Visible())
        return {};
    return FClipScrollWorker->ClipAreaRect();
}
