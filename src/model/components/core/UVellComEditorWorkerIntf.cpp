/*
 * Chooses between the component and page menus for a point on the curve adjuster and has the
 * worker show it.
 */
#include "model/components/core/UVellComEditorWorkerIntf.h"

#include "platform/fmx/TControl.h"
#include "model/components/core/UVellComponent.h"

void IVellCurveAdjuster::ShowPopupMenu(const QPointF& pos)
{
    IVellComEditorWorker* worker = EditorWorker();
    if (!worker)
        return;
    Fmx::TControl& control = AdjusterControl();
    const TVellComponent* arrow = Arrow();
    // The connector tests points in its own coordinates, reached from the adjuster's through
    // absolute ones.
    const bool onArrow =
        arrow && arrow->ContainSelectionPoints(arrow->AbsoluteToLocal(control.LocalToAbsolute(pos)));
    const TVellMenuModelPtr menu = onArrow ? ComPopupMenu() : PagePopupMenu();
    if (menu)
        worker->ShowPopupMenu(menu, control.LocalToScreen(pos));
}
