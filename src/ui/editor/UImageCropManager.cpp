/*
 * Runs the crop and split tool for one image: StartCrop or StartBreak picks the image, DoStart
 * shows the layer, and the callbacks wired in the constructor bring back what the user does there.
 * Confirming or giving up leads to page work or a plain reselection, and then to Stop. That order
 * matters, because Stop forgets the image that both of them need. Positions arrive in layer pixels
 * and are turned into image units before they reach FWork. The crop frame is remembered in image
 * units in FCropInImage, from which RealignCropLayer rebuilds it after scrolling or resizing.
 */
#include "ui/editor/UImageCropManager.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/UCropFrame.h"
#include "ui/editor/UCropToolbars.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr int CropBarMargin = 10;

QString CropTypeName(UImageCropGeometry::TCropType type)
{
    return type == UImageCropGeometry::TCropType::ctCrop ? QStringLiteral("ctCrop") : QStringLiteral("ctBreak");
}

} // namespace

TImageCropManager::TImageCropManager(QWidget* form) : FForm(form), FCropLayer(std::make_unique<TCropFrame>(form))
{
    FCropBar = new TFrmCropToolbar(FCropLayer.get());
    FBreakBar = new TFrmBreakToolBar(FCropLayer.get());
    FCropLayer->OnEndCrop = [this](const QRectF& rect, bool confirmed) { EndCrop(rect, confirmed); };
    FCropLayer->OnBreak = [this](const QPointF& point, TBreakMode mode, bool confirmed) {
        Break(point, mode, confirmed);
    };
    FCropLayer->OnWheel = [this](QWheelEvent* event) { Wheel(event); };
    FCropLayer->OnCropRectChanged = [this] { RememberCropRect(); };
    FCropLayer->OnPan = [this](const QPointF& by) { Pan(by); };
    // The size last dragged is the size the next crop starts with.
    FCropLayer->OnCropMouseUp = [this] {
        // Dividing by the zoom stores the size in image units, so a frame 300 pixels wide at zoom
        // 2 is remembered as 150.
        const QSizeF size = FCropLayer->CropRect().size() / Zoom();
        if (AppOption())
            AppOption()->CropSize = QSize(int(std::floor(size.width() + 0.5)), int(std::floor(size.height() + 0.5)));
    };
    FCropBar->OnCropModeChanged = [this](TCropMode mode) { CropModeChosen(mode); };
    FBreakBar->OnBreakModeChanged = [this](TBreakMode mode) {
        if (mode == TBreakMode::BmCancel)
            Stop();
        else
            FCropLayer->SetBreakMode(mode);
    };
}

TImageCropManager::~TImageCropManager()
{
    // Cleared first, so that the Stop below cannot call back into an owner that may itself be
    // going away.
    OnFinish = nullptr;
    Stop();
}

void TImageCropManager::SetPageWorker(TVellPageWorker* worker)
{
    // Must come before the change: the running image belongs to the old worker, and FWork keeps a
    // reference to that worker. With a null worker FWork stays empty and both start methods refuse
    // to run.
    Stop();
    FWorker = worker;
    FWork = worker ? std::make_unique<TImageCropWork>(*worker) : nullptr;
}

// ---- Starting and stopping.

void TImageCropManager::StartCrop(TVellComponent* com)
{
    // The cast also gives null for a null component, so that case takes the same way out as a
    // wrong kind.
    auto* image = dynamic_cast<TVellImage*>(com);
    if (!image || !image->SourceBitmap() || !FWorker) {
        Stop();
        return;
    }
    FMaster = image;
    // The image can be deleted while the tool is open. The weak token lets IsMasterAlive notice
    // this without touching the raw pointer.
    FMasterLife = image->LifeToken();
    DoStart(TCropType::ctCrop);
}

void TImageCropManager::StartBreak(TVellComponent* com)
{
    auto* image = dynamic_cast<TVellImage*>(com);
    if (!image || !image->SourceBitmap() || !FWorker) {
        Stop();
        return;
    }
    FMaster = image;
    FMasterLife = image->LifeToken();
    DoStart(TCropType::ctBreak);
}

// Expects FMaster to be set already. An exception ends in Stop, which calls OnFinish only if
// FIsRuning had been set by then.
void TImageCropManager::DoStart(TCropType type)
{
    TLogger::GetInstance()->Info(QStringLiteral("TImageCropManager.DoStart") + CropTypeName(type));
    try {
        FCropBar->setVisible(type == TCropType::ctCrop);
        FBreakBar->setVisible(type == TCropType::ctBreak);
        // Splitting always starts with four pieces, whatever was used last.
        if (type == TCropType::ctBreak) {
            FCropLayer->SetBreakMode(TBreakMode::BmVH);
            FBreakBar->SetBreakMode(TBreakMode::BmVH);
        }
        FCropLayer->setGeometry(FForm->rect());
        FCropLayer->show();
        FCropLayer->raise();
        FCropLayer->setFocus(Qt::OtherFocusReason);
        // Has to come before RealignCropLayer, which asks the layer for its type and sets up a
        // crop frame only for ctCrop.
        FCropLayer->SetCropType(type);
        FIsRuning = true;
        if (TVellGroup* group = dynamic_cast<TVellGroup*>(FMaster->ParentGroup()))
            group->SelNone(true);
        RealignCropLayer(true);
        FCropLayer->SetIsSuspended(false);
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("TImageCropManager.DoStart error ") + QString::fromUtf8(e.what()));
        Stop();
    }
}

// May be called at any time, also when nothing runs; OnFinish is then not called.
void TImageCropManager::Stop()
{
    FCropLayer->unsetCursor();
    FCropLayer->hide();
    FMaster = nullptr;
    FMasterLife.reset();
    const bool wasRunning = FIsRuning;
    FIsRuning = false;
    FCropLayer->SetIsSuspended(false);
    // Called last, when the state is already reset, so a callback sees IsRuning() as false and may
    // start the tool again.
    if (wasRunning && OnFinish)
        OnFinish();
}

bool TImageCropManager::IsMasterAlive() const
{
    return FMaster && !FMasterLife.expired();
}

void TImageCropManager::SelectMasterAlone()
{
    if (!IsMasterAlive() || !FWorker || !FWorker->ActiveGroup())
        return;
    TVellGroup* group = FWorker->ActiveGroup();
    group->SelNone(false);
    // The active group may have changed since the start. If the image is not in it, the selection
    // is simply left empty.
    if (group->Items().contains(FMaster))
        group->AddComToSelItems(FMaster);
    FWorker->UpdateSelection();
}

// ---- Layout.

float TImageCropManager::Zoom() const
{
    const float zoom = FWorker ? FWorker->GetScaleValue() : 1;
    // Never zero or negative, because callers divide layer sizes by it.
    return zoom > 0 ? zoom : 1;
}

// Goes by way of the screen: the layer's global origin is added to the point and the image maps
// the result to its own units. FMaster is used unchecked, so callers test IsMasterAlive first.
QPointF TImageCropManager::LayerToImage(const QPointF& point) const
{
    return FMaster->ScreenToLocal(QPointF(FCropLayer->mapToGlobal(QPoint(0, 0))) + point);
}

QPointF TImageCropManager::ImageToLayer(const QPointF& point) const
{
    return FMaster->LocalToScreen(point) - QPointF(FCropLayer->mapToGlobal(QPoint(0, 0)));
}

// Fits the layer to where the image now lies on screen. With initial set, the crop frame starts
// from the stored size; otherwise it is rebuilt from FCropInImage.
void TImageCropManager::RealignCropLayer(bool initial)
{
    if (!IsMasterAlive())
        return;
    // FWorker needs no check: an image is accepted only while there is a worker, and SetPageWorker
    // stops the tool before changing it.
    auto* area = dynamic_cast<TVellPageWorkScrollArea*>(FWorker->ScrollView());
    const float zoom = Zoom();
    QRectF activity = FCropLayer->rect();
    if (area)
        activity = QRectF(area->viewport()->mapTo(FForm, QPoint(0, 0)), area->viewport()->size());
    const QRectF image(ImageToLayer(QPointF(0, 0)), ImageToLayer(QPointF(FMaster->Width(), FMaster->Height())));
    FCropLayer->SetScaleValue(zoom);
    // Normalized so that width and height stay positive even if the far corner maps to the left of
    // or above the near one.
    FCropLayer->SetBitmapRect(image.normalized());
    FCropLayer->SetActivityRect(activity);
    // Only the bar in use is visible; it goes to the top right of the viewport. With a right edge
    // at 810 and a bar 200 wide, it lands at x = 600.
    for (QWidget* bar : {static_cast<QWidget*>(FCropBar), static_cast<QWidget*>(FBreakBar)})
        if (bar->isVisible())
            bar->move(int(activity.right() - bar->width() - CropBarMargin), int(activity.top() + CropBarMargin));
    if (FCropLayer->CropType() != TCropType::ctCrop)
        return;
    if (initial) {
        const QSize stored = AppOption() ? AppOption()->CropSize : QSize(100, 100);
        // Each side is at least 1 and at most the image's own: a stored 300 x 0 on an image of 120
        // x 80 gives 120 x 1.
        const QSizeF size(std::min<qreal>(std::max(stored.width(), 1), FMaster->Width()),
                          std::min<qreal>(std::max(stored.height(), 1), FMaster->Height()));
        FCropInImage = QRectF(QPointF(0, 0), size);
    }
    FCropLayer->SetCropRect(QRectF(ImageToLayer(FCropInImage.topLeft()), FCropInImage.size() * zoom));
    FCropLayer->ClampCropRect();
}

void TImageCropManager::Relayout()
{
    if (!FIsRuning || !IsMasterAlive())
        return;
    FCropLayer->setGeometry(FForm->rect());
    // Passing false keeps FCropInImage, so the frame is not reset to the stored size.
    RealignCropLayer(false);
    if (FCropLayer->CropType() == TCropType::ctBreak)
        FCropLayer->SetBreakPoint(FCropLayer->BreakPoint());
}

// The reverse of what RealignCropLayer does with the frame: 200 x 100 pixels at zoom 2 are kept as
// 100 x 50.
void TImageCropManager::RememberCropRect()
{
    if (!IsMasterAlive())
        return;
    const QRectF rect = FCropLayer->CropRect();
    FCropInImage = QRectF(LayerToImage(rect.topLeft()), rect.size() / Zoom());
}

void TImageCropManager::Wheel(QWheelEvent* event)
{
    auto* area = FWorker ? dynamic_cast<TVellPageWorkScrollArea*>(FWorker->ScrollView()) : nullptr;
    if (!area || event->modifiers().testFlag(Qt::ControlModifier))
        return;
    const bool sideways = event->modifiers().testFlag(Qt::ShiftModifier);
    // Falls back to the horizontal angle for events that carry no vertical one.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    QScrollBar* bar = sideways ? area->horizontalScrollBar() : area->verticalScrollBar();
    // A usual wheel notch of 120 scrolls by 60; the scroll bar itself keeps the value within its
    // range.
    bar->setValue(bar->value() - delta / 2);
    // The page has moved under the layer, so picture and frame must be placed again.
    RealignCropLayer(false);
}

// The page follows the pointer, as the editor's own hand panning does.
void TImageCropManager::Pan(const QPointF& by)
{
    auto* area = FWorker ? dynamic_cast<TVellPageWorkScrollArea*>(FWorker->ScrollView()) : nullptr;
    if (!area)
        return;
    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    // Subtracted because a lower scroll value moves the page right: dragging by 10 lowers the bar
    // by 10.
    across->setValue(across->value() - int(std::lround(by.x())));
    down->setValue(down->value() - int(std::lround(by.y())));
    RealignCropLayer(false);
}

// ---- What the user chose.

void TImageCropManager::EndCrop(const QRectF& rect, bool confirmed)
{
    if (confirmed)
        DoCrop(rect, TCropMode::cmCrop);
    else
        SelectMasterAlone();
    Stop();
}

void TImageCropManager::CropModeChosen(TCropMode mode)
{
    // The bar reports only a mode, so the rectangle is read from the layer, before Stop.
    if (mode != TCropMode::cmCancel)
        DoCrop(FCropLayer->CropRect(), mode);
    else
        SelectMasterAlone();
    Stop();
}

void TImageCropManager::Break(const QPointF& point, TBreakMode mode, bool confirmed)
{
    if (confirmed)
        DoBreak(point, mode);
    else
        SelectMasterAlone();
    Stop();
}

void TImageCropManager::DoCrop(const QRectF& rect, TCropMode mode)
{
    if (!IsMasterAlive() || !FWork)
        return;
    // Only the corner goes through the screen mapping; the size just needs the zoom taken out.
    const QRectF local(LayerToImage(rect.topLeft()), rect.size() / Zoom());
    try {
        FWork->Crop(*FMaster, local, mode);
    } catch (const std::exception& e) {
        // DoStart emptied the selection, so a failed crop has to select the image again.
        SelectMasterAlone();
        Fail(MessageText(TVellMessageID::msgImageCropFailed),
             QStringLiteral("TImageCropManager.OnCropModeChanged error") + QString::fromUtf8(e.what()));
    }
}

// Does not reselect the image on failure, since Split does so when making a piece fails. FMaster
// must not be used after a successful Split, which deletes the image from its group.
void TImageCropManager::DoBreak(const QPointF& point, TBreakMode mode)
{
    if (!IsMasterAlive() || !FWork)
        return;
    try {
        FWork->Split(*FMaster, LayerToImage(point), mode);
    } catch (const std::exception& e) {
        Fail(MessageText(TVellMessageID::msgImageSliceFailed), QString::fromUtf8(e.what()));
    }
    FWorker->UpdateSelection();
}

// The detail goes to the log only; the user is shown the general message.
void TImageCropManager::Fail(const QString& what, const QString& detail)
{
    TLogger::GetInstance()->Error(detail);
    if (OnError)
        OnError(what);
}
