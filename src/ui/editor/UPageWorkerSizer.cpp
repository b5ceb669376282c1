/*
 * Turns a press on the edge of the device shell into a live page resize. MouseDown picks one grip,
 * notes the grab offset, opens the resize on the worker and takes capture and focus; moves then go
 * through ApplyPoint into the inherited DragGrips. SetControlSize passes each new size on to the
 * worker. Near the bottom of the view a chain of one-shot timer calls takes over, each tick
 * advancing the remembered pointer point and scheduling the next. The drag ends in MouseUp,
 * through EndPageResize, or in Cancel, through CancelPageResize; both stop the timer first and
 * leave through Finish.
 */
#include "ui/editor/UPageWorkerSizer.h"

#include "platform/fmx/TCanvas.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellShellFrame.h"

#include <cmath>

namespace {

// The hint box's size on screen.
constexpr qreal HintWidth = 140;
constexpr qreal HintHeight = 50;
// How near the view's bottom the pointer starts the page growing.
constexpr qreal GrowZone = 20;

bool SizedByWindow(TVellPlatform platform)
{
    return platform == TVellPlatform::MtWeb || platform == TVellPlatform::MtDesktop;
}

} // namespace

TPageWorkerSizer::TPageWorkerSizer(TVellPageWorker& worker) : FPageWorker(worker)
{
    SetName(QStringLiteral("PageWorkerSizer"));
    FMinSize = QSizeF(200, 200);
    FRestrictSize = false;
    FRestrictSizeWithParentControl = false;
    SetAutoCapture(true);
}

TPageWorkerSizer::~TPageWorkerSizer()
{
    // A pending tick captures this object, so it must be cancelled before the object goes.
    StopGrowing();
}

float TPageWorkerSizer::GetGripSize2() const
{
    // Divided by the zoom, so a grip keeps its size on screen: at scale 2 it covers half as many
    // page units.
    return FGripSize / FPageWorker.GetScaleValue();
}

qreal TPageWorkerSizer::UpdateRectMargin() const
{
    return (FGripSize + 4) / FPageWorker.GetScaleValue();
}

TPageWorkerSizer::TGripRects TPageWorkerSizer::GripRects() const
{
    const TVellShellFrame& shell = *FPageWorker.ShellFrame();
    const QRectF l = LocalRect();
    const qreal pw = shell.RightMargin();
    const qreal ph = shell.BottomMargin();
    const qreal g = GetGripSize2();
    TGripRects grips;
    const bool window = SizedByWindow(FPageWorker.GetPageDocumentPlatform());
    if (window) {
        // The corner starts one grip size further left than the point where the bottom band ends,
        // so the two overlap there even before they are grown.
        grips.Corner = QRectF(QPointF(l.right() - 2 * pw - g, l.bottom() - 2 * ph), l.bottomRight());
        grips.Right = QRectF(QPointF(l.right() - pw, l.top() + shell.TopMargin()),
                             QPointF(l.right(), l.bottom() - 2 * ph));
        grips.Bottom = QRectF(QPointF(l.left() + shell.LeftMargin(), l.bottom() - ph),
                              QPointF(l.right() - 2 * pw, l.bottom()));
    } else {
        // Phones and tablets: the band below the screen, in either
        // orientation the shell's own bottom band.
        grips.Bottom = QRectF(QPointF(l.left() + shell.LeftMargin(), l.bottom() - ph), l.bottomRight());
    }
    if (window) {
        UpdateGripSize(grips.Corner);
        UpdateGripSize(grips.Right);
    }
    UpdateGripSize(grips.Bottom);
    return grips;
}

// Works on FMouseDownPos, which must be set before the call. At most one flag is set, and the
// corner is tested first so that it wins where the grown rectangles overlap. While a group inside
// the page is edited no grip answers.
bool TPageWorkerSizer::HitTestGrips()
{
    DisableAllGrips();
    if (FPageWorker.Selection().IsInsideGroup())
        return false;
    const TGripRects grips = GripRects();
    if (grips.Corner.contains(FMouseDownPos))
        FCanSize_RB = true;
    else if (grips.Right.contains(FMouseDownPos))
        FCanSize_R = true;
    else if (grips.Bottom.contains(FMouseDownPos))
        FCanSize_B = true;
    return CanSizeAny();
}

void TPageWorkerSizer::UpdateHotGrips(const QPointF& point)
{
    FPageWorker.UpdatePageSizeHotSpots(LocalToAbsolute(point) - FPageWorker.LocalToAbsolute(QPointF(0, 0)));
}

void TPageWorkerSizer::SetControlSize(const QPointF& size)
{
    TSizeMoveControl::SetControlSize(size);
    // The page follows the pointer as it moves.
    FPageWorker.RefreshSize(QSizeF(size.x(), size.y()));
}

void TPageWorkerSizer::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TControl::MouseDown(button, shift, x, y);
    FMouseDownPos = FOldMouseDownPos = FMouseMovePos = QPointF(x, y);
    FIsMouseDown = button == Fmx::TMouseButton::Left && HitTestGrips();
    if (!FIsMouseDown)
        return;
    // The axis that is not dragged gets no offset. With a width of 400, a press on the right grip
    // at x 395 gives 5, so moving the pointer to 450 asks for a width of 455.
    FGrabOffset = QPointF(FCanSize_B ? 0 : Width() - x, FCanSize_R ? 0 : Height() - y);
    FPageWorker.BeginPageResize();
    Capture();
    if (Fmx::IControlHost* host = Host()) {
        FFocusBefore = host->FocusControl();
        FFocusBeforeLife = FFocusBefore ? FFocusBefore->LifeToken() : std::weak_ptr<const void>();
        host->SetFocusControl(this);
    }
    Repaint();
}

void TPageWorkerSizer::Finish()
{
    ReleaseCapture();
    // Focus is handed back only if the sizer still has it. The earlier control may have been
    // destroyed during the drag, so its life token is checked before the pointer is used.
    if (Fmx::IControlHost* host = Host(); host && host->FocusControl() == this)
        host->SetFocusControl(FFocusBeforeLife.expired() ? nullptr : FFocusBefore);
    FFocusBefore = nullptr;
    FFocusBeforeLife.reset();
    SetVisible(false);
    Repaint();
}

// Escape: the page goes back to its size at the press and nothing is recorded.
void TPageWorkerSizer::Cancel()
{
    StopGrowing();
    FIsMouseDown = false;
    FSizing = false;
    DisableAllGrips();
    FPageWorker.CancelPageResize();
    Finish();
}

// A target at or past MaxPageExtent on either axis is dropped whole, not clamped: the page keeps
// the last size that was applied.
void TPageWorkerSizer::ApplyPoint(const QPointF& local)
{
    const QPointF target = local + FGrabOffset;
    if (target.x() < MaxPageExtent && target.y() < MaxPageExtent)
        DragGrips(target, false);
}

bool TPageWorkerSizer::ShouldGrow(const QPointF& local) const
{
    const TVellPlatform platform = FPageWorker.GetPageDocumentPlatform();
    if (platform == TVellPlatform::MtWeb || platform == TVellPlatform::MtBlank ||
        platform == TVellPlatform::MtCustom || !FPageWorker.ScrollView())
        return false;
    // The visible rectangle is in the worker's coordinates, so the local point is shifted by
    // Position() first. The zone is 20 units on screen: at scale 0.5 it is 40 page units. A page
    // shorter than the view does not start growing.
    const QRectF view = FPageWorker.VisibleWorkerRect();
    const QPointF inWorker = Position() + local;
    return FPageWorker.Height() >= view.height() &&
           inWorker.y() >= view.bottom() - GrowZone / FPageWorker.GetScaleValue();
}

void TPageWorkerSizer::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TControl::MouseMove(shift, x, y);
    const QPointF p(x, y);
    if (!(shift & Fmx::TShiftStateFlag::Left)) {
        UpdateHotGrips(p);
    } else if (FIsMouseDown) {
        if (!IsGrowing()) {
            // The page reaches the pointer first, then grows on from there.
            ApplyPoint(p);
            if (ShouldGrow(p)) {
                FCtrlPress = shift.testFlag(Fmx::TShiftStateFlag::Ctrl);
                StartGrowing();
            }
        } else if (y < FMouseMovePos.y()) {
            // FMouseMovePos still holds the previous move or the last tick's point here, which is
            // why it is updated only after this test. Moving up ends the growth; moving sideways
            // or down lets it run.
            StopGrowing();
        }
    }
    FMouseMovePos = p;
    Repaint();
}

void TPageWorkerSizer::StartGrowing()
{
    // Keeps at most one call pending, since only one id is remembered for cancelling.
    StopGrowing();
    FGrowCall = Rtl::TScheduler::Instance().CallLater(GrowIntervalMs, [this] { GrowTick(); }, this);
}

void TPageWorkerSizer::StopGrowing()
{
    if (FGrowCall)
        Rtl::TScheduler::Instance().Cancel(FGrowCall);
    FGrowCall = 0;
}

void TPageWorkerSizer::GrowTick()
{
    // This call has fired, so its id is dropped first; returning at the limit then leaves
    // IsGrowing false. With Position at 0, a pointer y of 4985 and an offset of 5, the next step
    // would reach 5000 and growth ends.
    FGrowCall = 0;
    if (Position().y() + FMouseMovePos.y() + FGrabOffset.y() + GrowStep >= MaxPageExtent)
        return;
    FMouseMovePos.ry() += GrowStep;
    ApplyPoint(FMouseMovePos);
    // The view scrolls down with the growing page, faster with Ctrl.
    if (IPageWorkScrollView* view = FPageWorker.ScrollView()) {
        view->WorkerLayoutChanged();
        // At scale 2 this gives 5 per tick, or 15 with Ctrl.
        const qreal step = (FCtrlPress ? 30 : 10) / FPageWorker.GetScaleValue();
        view->SetScrollValue(view->ScrollValue() + QPointF(0, step));
    }
    FGrowCall = Rtl::TScheduler::Instance().CallLater(GrowIntervalMs, [this] { GrowTick(); }, this);
}

void TPageWorkerSizer::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TControl::MouseUp(button, shift, x, y);
    // Stopped before anything else, so no tick can resize the page after the release.
    StopGrowing();
    if (FIsMouseDown || CanSizeAny()) {
        FIsMouseDown = false;
        DisableAllGrips();
    }
    if (FSizing) {
        FSizing = false;
        if (IPageWorkScrollView* view = FPageWorker.ScrollView())
            view->WorkerLayoutChanged();
        FPageWorker.RefreshSize(Size());
    }
    FPageWorker.EndPageResize();
    Finish();
}

void TPageWorkerSizer::KeyDown(int& key, QChar& keyChar, Fmx::TShiftState shift)
{
    // Kept up to date during the drag, so pressing or releasing Ctrl changes the scroll speed from
    // the next tick on.
    FCtrlPress = shift.testFlag(Fmx::TShiftStateFlag::Ctrl);
    if (key == Qt::Key_Escape && FIsMouseDown) {
        Cancel();
        // A zero key marks Escape as used up; the inherited handler is not called for it.
        key = 0;
        return;
    }
    Fmx::TControl::KeyDown(key, keyChar, shift);
}

void TPageWorkerSizer::KeyUp(int& key, QChar& keyChar, Fmx::TShiftState shift)
{
    // Releasing Ctrl itself counts as not pressed, whatever the shift state still says.
    FCtrlPress = key == Qt::Key_Control ? false : shift.testFlag(Fmx::TShiftStateFlag::Ctrl);
    Fmx::TControl::KeyUp(key, keyChar, shift);
}

// ---- The size box.

QRectF TPageWorkerSizer::HintRect() const
{
    if (!FIsMouseDown && !FSizing)
        return QRectF();
    const qreal scale = FPageWorker.GetScaleValue();
    // The centre of the view is moved from the worker's coordinates into the sizer's own. Dividing
    // by the scale keeps the box the same size on screen: at scale 2 it is 70 by 25 units.
    const QPointF centre = FPageWorker.VisibleWorkerRect().center() - Position();
    const QSizeF size(HintWidth / scale, HintHeight / scale);
    return QRectF(std::round(centre.x() - size.width() / 2), std::round(centre.y() - size.height() / 2),
                  std::round(size.width()), std::round(size.height()));
}

QString TPageWorkerSizer::HintText() const
{
    const QSizeF size = FPageWorker.GetContentSize();
    return QStringLiteral("%1 * %2").arg(std::lround(size.width())).arg(std::lround(size.height()));
}

void TPageWorkerSizer::Paint(Fmx::TCanvas& canvas)
{
    const QRectF box = HintRect();
    if (box.isEmpty())
        return;
    canvas.FillRect(box, 0, 0, Fmx::AllCorners, 0.2f, Fmx::TBrush(Fmx::TBrushKind::Solid, 0xFF000000));
    // The font size and fill colour set below are undone by RestoreState, so they do not carry
    // over into later painting.
    const int state = canvas.SaveState();
    canvas.Font().Size = 16 / FPageWorker.GetScaleValue();
    canvas.Fill().SetColor(0xFFF95555);
    canvas.FillText(box, HintText(), false, 1, {}, Fmx::TTextAlign::Center);
    canvas.RestoreState(state);
}
