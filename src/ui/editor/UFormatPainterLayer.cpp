/*
 * Runs the format painter as a layer that catches mouse, wheel and keys above the window and turns
 * them into style copies on the page worker's clipboard. Opening lays the layer over the form and
 * takes over the work area's scroll bars; closing drops any band and hands the scroll positions
 * back. A press fixes the source component and either copies at once or starts a band, which moves
 * then highlight and the release turns into a copy. The source and the band's anchor therefore
 * hold from press to release, and a page worker must be set before presses have any effect.
 */
#include "ui/editor/UFormatPainterLayer.h"
#include "ui/editor/UCanvasClipboard.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellTopLayer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

TFormatPainterLayer::TFormatPainterLayer(QWidget* form) : QWidget(form), FForm(form)
{
    setObjectName(QStringLiteral("FormatPainterLayer"));
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    // Without a focus policy the layer could not be given the keys by a click, and Escape would go
    // elsewhere.
    setFocusPolicy(Qt::StrongFocus);
    FHScrollBar = new QScrollBar(Qt::Horizontal, this);
    FVScrollBar = new QScrollBar(Qt::Vertical, this);
    // Child widgets inherit the cursor of their parent, so the bars would otherwise show the cross
    // set in Open.
    FHScrollBar->setCursor(Qt::ArrowCursor);
    FVScrollBar->setCursor(Qt::ArrowCursor);
    hide();
}

void TFormatPainterLayer::SetIsOpen(bool value)
{
    // A repeated request does nothing, so OnClose is raised once for each real closing.
    if (value == FIsOpen)
        return;
    if (value)
        Open();
    else
        Close();
}

TVellPageWorkScrollArea* TFormatPainterLayer::WorkArea() const
{
    return FPageWorker ? dynamic_cast<TVellPageWorkScrollArea*>(FPageWorker->ScrollView()) : nullptr;
}

QRectF TFormatPainterLayer::ScrollAreaRect() const
{
    TVellPageWorkScrollArea* area = WorkArea();
    // The empty rectangle contains no point, so with no visible work area a press anywhere closes
    // the painter.
    if (!area || !area->isVisible())
        return {};
    return QRectF(area->mapTo(FForm, QPoint(0, 0)), area->size());
}

void TFormatPainterLayer::MirrorBar(QScrollBar& own, QScrollBar& twin, QMetaObject::Connection& link)
{
    // The old link goes first; otherwise setting the range and value below could scroll the page,
    // and each opening would add another connection.
    disconnect(link);
    const QPoint at = twin.mapTo(FForm, QPoint(0, 0));
    own.setGeometry(QRect(at, twin.size()));
    // The range has to come before the value, because a scroll bar clamps to its present range:
    // with the default maximum of 99, a value of 500 would become 99.
    own.setRange(twin.minimum(), twin.maximum());
    own.setPageStep(twin.pageStep());
    own.setSingleStep(twin.singleStep());
    own.setValue(twin.value());
    own.setVisible(twin.isVisible());
    QScrollBar* target = &twin;
    // The link runs one way, from the layer's bar to the page's, so the wheel handler only has to
    // move the layer's bar.
    link = connect(&own, &QScrollBar::valueChanged, this, [target](int value) { target->setValue(value); });
}

void TFormatPainterLayer::Open()
{
    FIsOpen = true;
    // The layer takes the form's whole rectangle, so layer and form coordinates are the same,
    // which ScrollAreaRect and MirrorBar depend on.
    setGeometry(FForm->rect());
    if (TVellPageWorkScrollArea* area = WorkArea()) {
        MirrorBar(*FHScrollBar, *area->horizontalScrollBar(), FHLink);
        MirrorBar(*FVScrollBar, *area->verticalScrollBar(), FVLink);
    } else {
        FHScrollBar->hide();
        FVScrollBar->hide();
    }
    setCursor(Qt::CrossCursor);
    raise();
    show();
    setFocus(Qt::OtherFocusReason);
}

void TFormatPainterLayer::Close()
{
    // Cleared before OnClose runs, so a handler that asks to close again returns at once from
    // SetIsOpen.
    FIsOpen = false;
    // A band still under way is given up without copying; only its highlights have to be taken
    // off.
    if (FIsSelecting) {
        FIsSelecting = false;
        ClearHighlights();
    }
    if (TVellPageWorkScrollArea* area = WorkArea()) {
        disconnect(FHLink);
        disconnect(FVLink);
        area->horizontalScrollBar()->setValue(FHScrollBar->value());
        area->verticalScrollBar()->setValue(FVScrollBar->value());
    }
    if (OnClose)
        OnClose(this);
    unsetCursor();
    hide();
}

void TFormatPainterLayer::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    FMousePt = point;
    if (!FPageWorker)
        return;
    // Another button, a point outside the work area and a missing page all close the painter, and
    // the press does nothing else.
    if (event->button() != Qt::LeftButton || !ScrollAreaRect().contains(point) || !FPageWorker->CurrentPage()) {
        SetIsOpen(false);
        return;
    }
    // Only the layer's origin is mapped to the screen and the point is added afterwards, which
    // keeps the fraction of a pixel that mapping a QPoint would lose.
    const QPointF contentPoint = FPageWorker->Content()->ScreenToLocal(QPointF(mapToGlobal(QPoint(0, 0))) + point);
    TVellGroup* active = FPageWorker->ActiveGroup();
    // The source is whatever is selected alone at this very press.
    FCurrentSourceCom = active ? active->GetSelOneItem() : nullptr;
    TVellComponent* target = FPageWorker->GetTopMostCom(contentPoint, true, true, true);
    // The root group counts as an empty spot, since it lies behind the page's components and is no
    // target itself.
    if (!target || target == FPageWorker->RootGroup()) {
        FSelAnchorPoint = point;
        FSelRect = QRectF(point, QSizeF(0, 0));
        FIsSelecting = true;
        update();
        return;
    }
    if (target == FCurrentSourceCom)
        return;
    FPageWorker->Clipboard().CopyComStyle(FCurrentSourceCom, QList<TVellComponent*>{target}, false);
}

void TFormatPainterLayer::mouseMoveEvent(QMouseEvent* event)
{
    if (FIsSelecting)
        UpdateRubberBand(event->position(), event->modifiers().testFlag(Qt::AltModifier));
    FMousePt = event->position();
}

QRectF TFormatPainterLayer::BandInGroup() const
{
    TVellGroup* group = FPageWorker->ActiveGroup();
    const QRectF band = FSelRect.normalized();
    const QPointF topLeft = group->ScreenToLocal(QPointF(mapToGlobal(QPoint(0, 0))) + band.topLeft());
    const float scale = FPageWorker->GetScaleValue();
    // The band is measured in screen units while components are in page units: 100 by 60 at a zoom
    // of 2 covers 50 by 30 in the group. A zoom that is not positive is taken as 1 to keep the
    // division valid.
    return QRectF(topLeft, band.size() / (scale > 0 ? scale : 1));
}

QList<TVellComponent*> TFormatPainterLayer::ComsInBand(bool alt) const
{
    QList<TVellComponent*> hit;
    const QRectF band = BandInGroup();
    for (TVellComponent* com : FPageWorker->ActiveGroup()->Items())
        if (TVellTopLayer::IsInRubberBand(*com, band, alt))
            hit.append(com);
    return hit;
}

void TFormatPainterLayer::UpdateRubberBand(const QPointF& point, bool alt)
{
    // Dragging may go any way from the anchor: from (80, 50) to (20, 90) gives a band from (20,
    // 50) to (80, 90).
    FSelRect = QRectF(QPointF(std::min(FSelAnchorPoint.x(), point.x()), std::min(FSelAnchorPoint.y(), point.y())),
                      QPointF(std::max(FSelAnchorPoint.x(), point.x()), std::max(FSelAnchorPoint.y(), point.y())));
    // Tested before the band is shrunk for drawing below, so the half pixel does not affect which
    // components are taken.
    const QList<TVellComponent*> hit = ComsInBand(alt);
    for (TVellComponent* com : FPageWorker->ActiveGroup()->Items()) {
        const bool taken = hit.contains(com);
        // Only components whose state changes are repainted, as this runs on every mouse move.
        if (com->IsInMultiSelectScope() != taken) {
            com->SetIsInMultiSelectScope(taken);
            com->Repaint();
        }
    }
    // Drawn inside the pixels it covers.
    FSelRect.adjust(0.5, 0.5, -0.5, -0.5);
    update();
}

void TFormatPainterLayer::ClearHighlights()
{
    if (!FPageWorker || !FPageWorker->ActiveGroup())
        return;
    for (TVellComponent* com : FPageWorker->ActiveGroup()->Items()) {
        com->SetIsInMultiSelectScope(false);
        com->Repaint();
    }
}

void TFormatPainterLayer::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that copied onto a single component started no band, so its release ends here.
    if (!FIsSelecting || !FPageWorker)
        return;
    FIsSelecting = false;
    ClearHighlights();
    // With nothing selected alone at the press there is no style to copy, and the band simply
    // disappears.
    if (FCurrentSourceCom) {
        // The band ends where the button came up, not where it last moved.
        FSelRect = QRectF(FSelAnchorPoint, event->position()).normalized();
        QList<TVellComponent*> targets = ComsInBand(event->modifiers().testFlag(Qt::AltModifier));
        // The source may lie inside the band itself and is taken out of the targets.
        targets.removeAll(FCurrentSourceCom);
        FPageWorker->Clipboard().CopyComStyle(FCurrentSourceCom, targets, false);
    }
    FSelRect = QRectF();
    update();
}

void TFormatPainterLayer::wheelEvent(QWheelEvent* event)
{
    TVellPageWorkScrollArea* area = WorkArea();
    if (!area)
        return;
    const bool sideways = event->modifiers().testFlag(Qt::ShiftModifier);
    // Some devices report a sideways turn in x only, so x is used when y is zero. A usual notch of
    // 120 moves the bar by 60, and a positive delta lowers the value, which scrolls up or left.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    QScrollBar* bar = sideways ? FHScrollBar : FVScrollBar;
    if (sideways ? area->HasHoriScroll() : area->HasVertScroll())
        bar->setValue(bar->value() - delta / 2);
    event->accept();
}

void TFormatPainterLayer::keyPressEvent(QKeyEvent* event)
{
    // The window's own key commands rest while the painter is open.
    if (event->key() == Qt::Key_Escape)
        SetIsOpen(false);
    event->accept();
}

void TFormatPainterLayer::paintEvent(QPaintEvent*)
{
    if (!FIsSelecting)
        return;
    QPainter painter(this);
    QColor color = QColor::fromRgba(SelColor);
    QColor fill = color;
    // A tenth of full opacity keeps the components under the band readable.
    fill.setAlphaF(0.1f);
    painter.fillRect(FSelRect, fill);
    painter.setPen(QPen(color, 1));
    painter.drawRect(FSelRect);
}
