/*
 * Lays an overlay over a source control and lets two child handles set a band on it. The band is
 * not stored anywhere: the handles' positions are the state, and the rectangles for painting,
 * clamping and handle visibility are worked out from them, the source's size and the project's
 * screen size on demand. A press activates the overlay, moves repaint it, and the release
 * deactivates it, which raises OnChange. The source control and the screen size must be set before
 * the derived values mean anything.
 */
#include "ui/editor/UClipScrollWorker.h"

#include "base/texts/UMessageID.h"
#include "base/core/Error.h"
#include "base/utils/UGeometryUtils.h"
#include "platform/fmx/TCanvas.h"
#include "ui/editor/UClipScrollControlPoint.h"

#include <algorithm>
#include <cmath>

TClipScrollWorker::TClipScrollWorker()
{
    // The overlay itself takes no pointer input; only its handles do.
    SetHitTest(false);
    FTopCtrlPoint = &Add<TClipScrollControlPoint>(this);
    FBottomCtrlPoint = &Add<TClipScrollControlPoint>(this);
    for (TClipScrollControlPoint* point : {FTopCtrlPoint, FBottomCtrlPoint}) {
        // The overlay comes to the front among its siblings first, then the pressed handle among
        // the overlay's children, so it lies above the other handle where the two overlap.
        point->OnPressDown = [this](TClipScrollControlPoint* p) {
            SetActived(true);
            p->BringToFront();
            if (OnCtrlPointPressDown)
                OnCtrlPointPressDown(this);
        };
        point->OnPressMove = [this](TClipScrollControlPoint*) { Repaint(); };
        // Deactivating comes first, so OnChange is raised before OnCtrlPointPressUp.
        point->OnPressUp = [this](TClipScrollControlPoint*) {
            SetActived(false);
            if (OnCtrlPointPressUp)
                OnCtrlPointPressUp(this);
        };
    }
}

void TClipScrollWorker::SetSourceControl(Fmx::TControl* control)
{
    // Without this the old control, when freed later, would clear the pointer to the new one.
    if (FSourceControl && FSourceNotify)
        FSourceControl->RemoveFreeNotify(FSourceNotify);
    FSourceControl = control;
    FSourceNotify = 0;
    if (control)
        FSourceNotify = control->AddFreeNotify([this](Rtl::TFreeNotifier*) {
            // The source is not owned and may go first. With the pointer cleared, AvailableRect is
            // empty and ChangeLayout does nothing.
            FSourceControl = nullptr;
            FSourceNotify = 0;
        });
    ResetLayout(true);
    SetVisible(true);
}

void TClipScrollWorker::SetActived(bool value, bool notify)
{
    // Setting the same state again neither reorders the overlay nor raises OnChange.
    if (FActived == value)
        return;
    FActived = value;
    if (value) {
        BringToFront();
    } else {
        if (notify && OnChange)
            OnChange(this);
        SendToBack();
    }
    Repaint();
}

QRectF TClipScrollWorker::AvailableRect() const
{
    if (!FSourceControl)
        return {};
    // A source of 400 by 1000 with position offset (10, 20) and size offset (-20, -40) gives (10,
    // 20) with size 380 by 960.
    QRectF rect = FSourceControl->LocalRect();
    rect.translate(FPosOffset.width(), FPosOffset.height());
    rect.setSize(rect.size() + FSizeOffset);
    return rect;
}

qreal TClipScrollWorker::TopValue() const
{
    return FTopCtrlPoint->Value();
}

qreal TClipScrollWorker::BottomValue() const
{
    return FBottomCtrlPoint->Value();
}

qreal TClipScrollWorker::ViewportHeight() const
{
    // With a screen of 360 by 640, a page 360 wide gets 640, and a page of any other width, such
    // as 640, gets 360.
    return AvailableRect().width() == FProjectDefaultSize.width() ? FProjectDefaultSize.height()
                                                                   : FProjectDefaultSize.width();
}

QRectF TClipScrollWorker::ClipAreaRect() const
{
    return QRectF(QPointF(0, std::nearbyint(TopValue())),
                  QPointF(Width() - HandleStrip, std::nearbyint(BottomValue())));
}

void TClipScrollWorker::SetClipAreaRect(const QRectF& value)
{
    // A rectangle counts as empty when either its width or its height is zero or less, so one with
    // a height but no width also selects the whole page.
    if (value.isEmpty()) {
        FTopCtrlPoint->SetValue(0);
        FBottomCtrlPoint->SetValue(Height());
    } else {
        FTopCtrlPoint->SetValue(value.top());
        FBottomCtrlPoint->SetValue(value.bottom());
    }
    UpdateCtrlPointsVisible();
    Repaint();
}

QRectF TClipScrollWorker::ScrollViewRect() const
{
    const QRectF r = AvailableRect();
    const qreal top = TopValue();
    const qreal bottom = BottomValue();
    // The fixed parts take their share of the screen and the band gets the rest. On a page 1000
    // high with a screen of 640 and handles at 100 and 900, that is 640 - (100 + 100) = 440, out
    // of a band of 800.
    const QRectF view(r.left(), r.top() + top, r.width(), ViewportHeight() - (top + (r.height() - bottom)));
    if (view.width() > 0 && view.height() > 0 && view.height() < ClipAreaRect().height())
        return view;
    return {};
}

qreal TClipScrollWorker::LabelScale() const
{
    const qreal covered = AvailableRect().width();
    if (covered <= 0)
        return 1;
    // The bitmap's width goes before the control's: a bitmap 720 wide over 360 covered units gives
    // 2.
    const qreal source = !FSourceBitmap.isNull() ? FSourceBitmap.width() : (FSourceControl ? FSourceControl->Width() : covered);
    return source / covered;
}

void TClipScrollWorker::ResetLayout(bool isInitCtrlPointValue)
{
    if (isInitCtrlPointValue)
        ChangeLayout(true, 0, Height());
    else
        ChangeLayout(false, 0, 0);
}

void TClipScrollWorker::ChangeLayout(bool changeValue, qreal topPointValue, qreal bottomPointValue)
{
    if (!FSourceControl)
        return;
    const QRectF r = AvailableRect();
    QPointF at = FSourceControl->LocalToAbsolute(r.topLeft());
    // The overlay may have another parent than the source, so the corner goes through absolute
    // coordinates into those of its own parent.
    if (Parent())
        at = Parent()->AbsoluteToLocal(at);
    SetBounds(at.x(), at.y(), r.width() + HandleStrip, r.height());
    // Both handles stand at the left edge of the strip; only x changes here, so a layout without
    // new values keeps the band.
    for (TClipScrollControlPoint* point : {FTopCtrlPoint, FBottomCtrlPoint})
        point->SetPosition(QPointF(r.width(), point->Position().y()));
    if (changeValue) {
        FTopCtrlPoint->SetValue(topPointValue);
        FBottomCtrlPoint->SetValue(topPointValue == 0 && bottomPointValue == 0 ? r.height() : bottomPointValue);
    }
    SetVisible(true);
    // Comes after the bounds and the values, since the band it tests is read from both.
    UpdateCtrlPointsVisible();
    Repaint();
}

// Handles only where there is something to scroll: a band, on a page taller
// than the screen.
void TClipScrollWorker::UpdateCtrlPointsVisible()
{
    const bool shown =
        FIsCtrlPointVisible && !ClipAreaRect().isEmpty() && AvailableRect().height() > ViewportHeight();
    FTopCtrlPoint->SetVisible(shown);
    FBottomCtrlPoint->SetVisible(shown);
}

void TClipScrollWorker::CheckProjectDefaultSize() const
{
    if (FProjectDefaultSize.width() == 0 && FProjectDefaultSize.height() == 0)
        throw EKarvexError(QStringLiteral("ProjectDefaultSize missed."));
}

qreal TClipScrollWorker::ClampCtrlPointTop(const TClipScrollControlPoint* point, qreal wantedTop) const
{
    // The band must stay at least as high as the part of the page that exceeds the screen, so the
    // fixed parts together never need more than the screen. With a page of 1000, a screen of 640
    // and the bottom handle's top at 894, the top handle's top may go down to 894 - 360 = 534.
    const qreal exceed = AvailableRect().height() - ViewportHeight();
    const qreal half = point->Height() / 2;
    qreal lower = 0;
    qreal upper = 0;
    if (point == FTopCtrlPoint) {
        // Half a handle above the page's edge puts the handle's centre, its value, at 0.
        lower = -half;
        upper = FBottomCtrlPoint->Position().y() - exceed;
    } else {
        lower = FTopCtrlPoint->Position().y() + exceed;
        upper = Height() - half;
    }
    // The upper limit wins where the two cross.
    return std::min(std::max(wantedTop, lower), upper);
}

void TClipScrollWorker::Paint(Fmx::TCanvas& canvas)
{
    if (!FActived || !FIsAreaVisible)
        return;
    const QRectF clip = ClipAreaRect();
    canvas.FillRect(SnapRectInner(clip), 0, 0, Fmx::AllCorners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, ClipAreaColor));
    Fmx::TStrokeBrush line(Fmx::TBrushKind::Solid, ClipLineColor);
    line.SetThickness(1);
    const QRectF view = ScrollViewRect();
    if (!view.isEmpty()) {
        if (!FIsShowClipAreaOnly)
            canvas.FillRect(view, 0, 0, Fmx::AllCorners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, ScrollViewColor));
        canvas.DrawRect(view, 0, 0, Fmx::AllCorners, 1, line);
        // A lower area has no room for the 14-unit text, so it is left without one.
        if (view.height() > 20)
            PaintCentredText(canvas, view, MessageText(TVellMessageID::msgClipAreaForScrolling), 0xFF000000);
    }
    // No line where the band ends at the page's own end.
    if (std::nearbyint(Height()) > std::nearbyint(clip.bottom()))
        canvas.DrawLine(QPointF(clip.left(), clip.bottom()), QPointF(clip.right(), clip.bottom()), 1, line);
    // A handle at the page's edge gives an area of no height, which PaintFixedArea skips.
    PaintFixedArea(canvas, QRectF(QPointF(clip.left(), 0), QPointF(clip.right(), clip.top())));
    PaintFixedArea(canvas, QRectF(QPointF(clip.left(), clip.bottom()), QPointF(clip.right(), Height())));
}

void TClipScrollWorker::PaintFixedArea(Fmx::TCanvas& canvas, const QRectF& area)
{
    if (area.height() <= 0)
        return;
    canvas.FillRect(area, 0, 0, Fmx::AllCorners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, FixedAreaColor));
    if (area.height() > 20)
        PaintCentredText(canvas, area, MessageText(TVellMessageID::msgClipAreaFixed), 0xFFFFFFFF);
}

void TClipScrollWorker::PaintCentredText(Fmx::TCanvas& canvas, const QRectF& area, const QString& text,
                                         Fmx::TAlphaColor color)
{
    // Keeps the font and fill set here from reaching whatever is painted next.
    const int state = canvas.SaveState();
    canvas.Font().Size = 14;
    canvas.Fill().SetKind(Fmx::TBrushKind::Solid);
    canvas.Fill().SetColor(color);
    canvas.FillText(area, text, false, 1, {}, Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
    canvas.RestoreState(state);
}
