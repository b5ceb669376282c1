// The page worker's side of the curve adjuster: one per worker, laid over
// the visible page while exactly one connector is selected.
#include "model/components/kinds/shapes/UVellComExtsConnectors.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/UVellCurveAdjuster.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"

// Made on the first request as a child of the content; later calls return the same object. The
// menus come from the stored fields, so they may be set before an adjuster exists.
TCurvedLineAdujster* TVellPageWorker::CurveAdjuster()
{
    if (!FCurveAdjuster) {
        FCurveAdjuster = &FContent->Add<TCurvedLineAdujster>();
        FCurveAdjuster->SetPageWorker(this);
        FCurveAdjuster->SetComPopupMenu(FAdjusterComMenu);
        FCurveAdjuster->SetPagePopupMenu(FAdjusterPageMenu);
    }
    return FCurveAdjuster;
}

void TVellPageWorker::SetCurveAdjusterMenus(const TVellMenuModelPtr& comMenu, const TVellMenuModelPtr& pageMenu)
{
    // Stored even when there is no adjuster yet, because CurveAdjuster() reads them when it makes
    // one; an existing adjuster gets them at once.
    FAdjusterComMenu = comMenu;
    FAdjusterPageMenu = pageMenu;
    if (FCurveAdjuster) {
        FCurveAdjuster->SetComPopupMenu(comMenu);
        FCurveAdjuster->SetPagePopupMenu(pageMenu);
    }
}

void TVellPageWorker::AttachCurveAdjuster(TVellComponent* line)
{
    auto* connector = dynamic_cast<IVellCurveAdjustable*>(line);
    TCurvedLineAdujster* adjuster = CurveAdjuster();
    // Closed before the checks, so a null line, a component that is no connector, or preview mode
    // leaves no adjuster open on the line it had before.
    adjuster->CloseSelf();
    if (!connector || FWorkerStatus == TPageWorkerStatus::WsPreview)
        return;
    adjuster->SetArrow(line);
    adjuster->ShowSelf();
    connector->SetCurveAdjuster(adjuster);
    adjuster->SetControlPointVisible(!connector->IsCurved());
    if (auto* arrow = dynamic_cast<TVellArrowBase*>(line))
        arrow->WHVisibleOnInspector();
}

void TVellPageWorker::CloseCurvedLineAdjuster()
{
    if (FCurveAdjuster)
        FCurveAdjuster->CloseSelf();
}

void TVellPageWorker::SyncCurveAdjuster()
{
    // Closing comes first, so each early exit below leaves the adjuster closed. One selected
    // connector opens it again; two selected connectors do not.
    CloseCurvedLineAdjuster();
    if (!FSelection.ActiveGroup() || FWorkerStatus != TPageWorkerStatus::WsNormal)
        return;
    const QList<TVellComponent*>& selection = FSelection.ActiveGroup()->SelItems();
    if (selection.size() == 1 && dynamic_cast<IVellCurveAdjustable*>(selection.first()))
        AttachCurveAdjuster(selection.first());
}
