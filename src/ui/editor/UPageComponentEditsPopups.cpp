// Pop-up containers on the canvas: placing a new one on the page and opening
// one for editing its content.
#include "ui/editor/UPageComponentEdits.h"

#include "ui/editor/UVellPageWorker.h"

#include "model/components/core/UVellComFactory.h"
#include "model/components/kinds/containers/UVellPopupPanels.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkerContent.h"

#include "base/utils/UAlertService.h"

#include <cmath>

namespace {

// Where a new container goes: a little inside the visible part of the page.
constexpr float PlaceInset = 20;

void TellUser(const QString& text)
{
    TAlertMessageRequest request;
    request.Buttons = TDialogButtonTypes{TDialogButtonType::BtOk};
    request.Text = text;
    AlertService().ShowMessage(request);
}

} // namespace

TVellComponent* TPageComponentEdits::PlacePopupContainer(const QString& typeID)
{
    if (!FW.FCurrentPage || !FW.FRootGroup || FW.RefuseLockedPageEdit())
        return nullptr;
    if (!ComFactory().IsInvisualInteractiveCom(typeID))
        return nullptr;
    const TVellPlatform platform = FW.GetPageDocumentPlatform();
    // Checked before the container exists: a drawer slides over a phone or
    // a tablet screen only.
    if (typeID == QLatin1String("SlidingDrawer") && platform != TVellPlatform::MtMobile &&
        platform != TVellPlatform::MtPad) {
        TellUser(QStringLiteral("Can not a create slidingDrawer in this project."));
        return nullptr;
    }
    // Containers live at page level only.
    FW.EndEditAllGroup();
    const QRectF visible = FW.GetActualVisualWorkContentRect().intersected(FW.FContent->LocalRect());
    const QPointF at = visible.isEmpty() ? QPointF(PlaceInset, PlaceInset)
                                         : visible.topLeft() + QPointF(PlaceInset, PlaceInset);
    TVellComponent* com = nullptr;
    try {
        com = FW.FRootGroup->CreateNewCom(typeID, QPointF(std::round(at.x()), std::round(at.y())), true, QString());
    } catch (const EPlainError& error) {
        TellUser(error.Message());
        return nullptr;
    }
    if (!com)
        return nullptr;
    FW.FRootGroup->SelOneItem(com);
    return com;
}

