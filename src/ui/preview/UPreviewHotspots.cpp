/*
 * Flashes the page's link areas when a press finds nothing to activate. PressAt checks the option,
 * the page's mode and what lies under the point, then starts a fade whose values SetOpacity passes
 * to the root group of the attached page. Attach has to name the page first; without one nothing
 * flashes.
 */
#include "ui/preview/UPreviewHotspots.h"

#include "base/options/UOptionSectionsEditor.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellRootGroup.h"
#include "platform/fmx/TAnimation.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellWorkerParams.h"

TPreviewHotspots::TPreviewHotspots(const TPreviewData& options) : FOptions(options) {}

TPreviewHotspots::~TPreviewHotspots() = default;

bool TPreviewHotspots::IsFlashing() const
{
    return FFade && FFade->Running();
}

void TPreviewHotspots::PressAt(const QPointF& absolute)
{
    if (!FOptions.IsHintLinksWhenClick) {
        Stop();
        return;
    }
    // FWorker is tested first because the later checks use it. A press during a flash does not
    // restart it.
    if (!FWorker || !FWorker->GetIsPreview() || FWorker->WorkerParams().IsDisplayLinkArea() ||
        HitsSomethingActive(absolute) || IsFlashing())
        return;
    // Built once and reused for later pages, as the setter asks for the current worker on each
    // step.
    if (!FFade) {
        FFade = std::make_unique<Fmx::TFloatAnimation>();
        FFade->SetDuration(FlashSeconds);
        FFade->SetStartValue(FlashOpacity);
        FFade->SetStopValue(0);
        FFade->Setter = [this](double value) { SetOpacity(value); };
    }
    FFade->Start();
}

// An inner part of a component stands for the component; a press beside
// every component hits nothing active.
bool TPreviewHotspots::HitsSomethingActive(const QPointF& absolute) const
{
    TVellPageWorkerContent* content = FWorker->Content();
    if (!content)
        return false;
    TVellComponent* com = FWorker->GetTopMostCom(content->AbsoluteToLocal(absolute), false, true, true);
    if (!com || com == FWorker->RootGroup())
        return false;
    return com->HasPageLinkOrComInteraction(com->FillTrigger(com->AbsoluteToLocal(absolute))) ||
           !com->ExternalURL().isEmpty();
}

void TPreviewHotspots::Stop()
{
    if (!IsFlashing())
        return;
    FFade->StopAtCurrent();
    // Stopping midway would leave the areas partly visible, so they are set to zero here.
    SetOpacity(0);
}

// The root group hands its opacity to every component of the page.
void TPreviewHotspots::SetOpacity(double value)
{
    if (TVellRootGroup* root = FWorker ? FWorker->RootGroup() : nullptr)
        root->SetLinkAreaOpacity(float(value));
}
