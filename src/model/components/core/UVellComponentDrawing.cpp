// How every component paints itself: the kind picture, the kind's content,
// its own scroll bars, the hidden-state marker, the editor's frames and link
// flags, the run-mode link areas and the remark marker.
#include "model/components/core/UVellComponent.h"

#include "base/utils/UAppRes.h"
#include "platform/fmx/TCanvas.h"
#include "platform/fmx/TImage.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellPageWorkerLayer.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

constexpr Fmx::TAlphaColor SelectionColor = 0xFF41C7D6;
constexpr Fmx::TAlphaColor SizeLockedFrameColor = 0xFFFF0000;
constexpr Fmx::TAlphaColor AutoSizeFrameColor = 0xFF0000FF;
// Colours are written alpha first: 0xFF is opaque, while 0x30 is 48 of 255, about 19 percent, so
// whatever lies under the hidden marker still shows through.
constexpr Fmx::TAlphaColor HiddenMarkerFill = 0x30FFFF00;
constexpr Fmx::TAlphaColor HiddenMarkerStroke = 0x30000000;
constexpr Fmx::TAlphaColor PreviewPageLinkFill = 0xFFFF461F;
constexpr Fmx::TAlphaColor PreviewEntryFill = 0xFF0000FF;
constexpr float HoveredAreaOpacity = 0.3f;
constexpr qreal OwnScrollBarSize = 14;
constexpr qreal LinkFlagSize = 16;
constexpr qreal FlagInset = 2;

// A stroke is centred on its path, so a one-pixel line along the outer edge would be half cut off
// and blurred. Pulling each side in by half a pixel turns (0, 0)-(100, 50) into (0.5, 0.5)-(99.5,
// 49.5), and the line then covers whole pixels at a scale of 1.
QRectF FrameRect(const QRectF& local)
{
    return local.adjusted(0.5, 0.5, -0.5, -0.5);
}

} // namespace

// ---------------------------------------------------------------- paint

void TVellComponent::Paint(Fmx::TCanvas& canvas)
{
    if (!CanDraw())
        return;
    // A hidden component gets only its marker. Its content is not drawn, so painting does not
    // refresh its link areas either. A shown component without a model skips the skin but still
    // draws its content.
    if (FIsShowInParent) {
        if (FModel)
            DrawComSkin(canvas);
        FillBackground(canvas);
    } else {
        DrawHiddenMarker(canvas);
    }
}

void TVellComponent::AfterPaint(Fmx::TCanvas& canvas)
{
    // The marks below come after the base class has painted, so they lie on top. In preview only
    // the link areas are drawn and the editor's frames and flags are left out.
    TVellDispatcherControl::AfterPaint(canvas);
    if (!CanDraw() || !PageWorker())
        return;
    if (FIsPreview) {
        if (FIsShowInParent)
            DrawLinkAreasInPreview(canvas);
        return;
    }
    // A picture of the page leaves out how the user is editing it.
    if (!FIsMakingSnapShot)
        DrawSelectionState(canvas);
    // Links not made yet hold only the default link, which has nothing to
    // show and whose entry already shares its area.
    const int count = HasLinks() ? Links()->Count() : 0;
    for (int i = 0; i < count; ++i) {
        // DrawLinkFlag places the entry picture by the entry's area, so the area is synchronised
        // first.
        SyncEntryLinkArea(i);
        DrawLinkFlag(canvas, i);
    }
}

void TVellComponent::DrawComSkin(Fmx::TCanvas& canvas)
{
    // The choice between picture and plain skin is made only here. Once DrawModelSkin is chosen,
    // it may still draw nothing, and there is no fallback to the plain skin.
    if (!FModel->AssetBmp().isNull() && FIsAutoDrawlSkin)
        DrawModelSkin(canvas);
    else
        DrawPlainSkin(canvas);
}

// Relies on the caller having checked FModel. A picture with corners is cut into eight parts:
// corners keep their size, edges stretch along one axis, and the centre is not drawn.
void TVellComponent::DrawModelSkin(Fmx::TCanvas& canvas)
{
    if (!FCanDrawModelSkin)
        return;
    const QImage& picture = FModel->AssetBmp();
    const QRectF d = LocalRect();
    const QMarginsF pad = FModel->GetPadding();
    // A zero-width top left corner means the picture is not sliced: all of it is stretched over
    // the padded rectangle. This comes before the border check, so hiding the border affects
    // sliced pictures only.
    if (FModel->LT().width() == 0) {
        canvas.DrawBitmap(picture, QRectF(QPointF(0, 0), picture.size()), d.marginsRemoved(pad), 1);
        return;
    }
    if (!FIsActualBorderVisible)
        return;
    // The amounts by which the component exceeds the picture; negative when it is smaller. Right
    // and bottom parts move by them, edges grow by them less the padding. With component height
    // 100, picture height 40 and padding 5, dh is 60; a left edge at y 10, height 20, grows by 50
    // to run from 15 to 85. The bottom corner, from y 30 in the picture, lands at 30 - 5 + 60 =
    // 85, so the two meet without a gap.
    const qreal dh = d.height() - picture.height();
    const qreal dw = d.width() - picture.width();
    const QRectF left = FModel->L().adjusted(0, 0, 0, dh - (pad.top() + pad.bottom())).translated(pad.left(), pad.top());
    const QRectF top = FModel->T().adjusted(0, 0, dw - (pad.left() + pad.right()), 0).translated(pad.left(), pad.top());
    QRectF right = FModel->R().translated(dw - pad.right(), pad.top());
    // Opposite edges share one length, so the right edge takes its height from the left one and
    // the bottom edge its width from the top one.
    right.setHeight(left.height());
    QRectF bottom = FModel->B().translated(pad.left(), dh - pad.bottom());
    bottom.setWidth(top.width());
    const struct {
        QRectF Source;
        QRectF Target;
    } parts[] = {
        {FModel->LT(), FModel->LT().translated(pad.left(), pad.top())},
        {FModel->LB(), FModel->LB().translated(pad.left(), -pad.bottom() + dh)},
        {FModel->RT(), FModel->RT().translated(-pad.right() + dw, pad.top())},
        {FModel->RB(), FModel->RB().translated(-pad.right() + dw, -pad.bottom() + dh)},
        {FModel->L(), left},
        {FModel->R(), right},
        {FModel->T(), top},
        {FModel->B(), bottom},
    };
    const float opacity = float(AbsoluteOpacity());
    for (const auto& part : parts)
        canvas.DrawBitmap(picture, part.Source, part.Target, opacity, true);
}

// More than drawing: it also updates the link areas, which is why RefreshLinkArea can call it on a
// canvas that is thrown away. The bars come after the content so that they cover it.
void TVellComponent::FillBackground(Fmx::TCanvas& canvas)
{
    BeforeDrawContent(canvas);
    // Kinds start drawing with solid fill and stroke, whatever the canvas was left with by earlier
    // steps.
    canvas.Fill().SetKind(Fmx::TBrushKind::Solid);
    canvas.Stroke().SetKind(Fmx::TBrushKind::Solid);
    DrawContent(canvas);
    if (FIsShowHorizontalBar || FIsShowVerticalbar)
        DrawOwnScrollBars(canvas);
    if (FParentGroup)
        SyncDefaultLinkArea(canvas);
}

// Kinds lay out their link areas while they draw (item lists store each
// item's rectangle), so the areas are refreshed by drawing into a scratch
// picture that nobody sees.
void TVellComponent::RefreshLinkArea()
{
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    Fmx::TCanvas canvas(painter);
    FillBackground(canvas);
}

// ---------------------------------------------------------------- own scroll bars

QRectF TVellComponent::OwnVScrollBarRect() const
{
    // The visibility flag comes first: a rectangle set from outside does not bring back a bar that
    // is switched off.
    if (!FIsShowVerticalbar)
        return {};
    if (!FOwnVScrollBarRect.isEmpty())
        return FOwnVScrollBarRect;
    // The bar stays inside the border and leaves the corner free when both bars show. For a 200 by
    // 100 component at the origin with a border and both bars, it starts at x 200 - 14 - 1 = 185,
    // y 1, and is 100 - 2 - 14 = 84 high.
    const qreal b = FBorderVisible ? 1 : 0;
    const QRectF r = LocalRect();
    const qreal height = r.height() - 2 * b - (FIsShowHorizontalBar ? OwnScrollBarSize : 0);
    return QRectF(r.right() - OwnScrollBarSize - b, r.top() + b, OwnScrollBarSize, height);
}

QRectF TVellComponent::OwnHScrollBarRect() const
{
    if (!FIsShowHorizontalBar)
        return {};
    if (!FOwnHScrollBarRect.isEmpty())
        return FOwnHScrollBarRect;
    // Mirrors the vertical bar: the same 200 by 100 component gives x 1, y 85 and width 200 - 2 -
    // 14 = 184.
    const qreal b = FBorderVisible ? 1 : 0;
    const QRectF r = LocalRect();
    const qreal width = r.width() - 2 * b - (FIsShowVerticalbar ? OwnScrollBarSize : 0);
    return QRectF(r.left() + b, r.bottom() - OwnScrollBarSize - b, width, OwnScrollBarSize);
}

// A non-empty rectangle replaces the computed place of its bar; an empty one returns that bar to
// the computed place.
void TVellComponent::SetOwnScrollBarRects(const QRectF& vertical, const QRectF& horizontal)
{
    FOwnVScrollBarRect = vertical;
    FOwnHScrollBarRect = horizontal;
    RepaintCom();
}

// A plain track with a thumb placed by the progress (0..100).
void TVellComponent::DrawOwnScrollBars(Fmx::TCanvas& canvas)
{
    const float opacity = float(AbsoluteOpacity());
    const Fmx::TBrush track(Fmx::TBrushKind::Solid, 0xFFF0F0F0);
    const Fmx::TBrush thumb(Fmx::TBrushKind::Solid, 0xFFC1C1C1);
    if (const QRectF v = OwnVScrollBarRect(); !v.isEmpty()) {
        canvas.FillRect(v, 0, 0, Fmx::AllCorners, opacity, track);
        // The thumb is always a third of the track, whatever the content's length, and travels
        // over the remaining two thirds. On a track 90 high the thumb is 30, and progress 50 puts
        // it 60 * 50 / 100 = 30 below the top; at 100 it ends flush with the track.
        const qreal length = v.height() / 3;
        const qreal top = v.top() + (v.height() - length) * FVerticalProgress.Value() / 100;
        canvas.FillRect(QRectF(v.left() + 3, top, v.width() - 6, length), 3, 3, Fmx::AllCorners, opacity, thumb);
    }
    if (const QRectF h = OwnHScrollBarRect(); !h.isEmpty()) {
        canvas.FillRect(h, 0, 0, Fmx::AllCorners, opacity, track);
        const qreal length = h.width() / 3;
        const qreal left = h.left() + (h.width() - length) * FHorizontalProgress.Value() / 100;
        canvas.FillRect(QRectF(left, h.top() + 3, length, h.height() - 6), 3, 3, Fmx::AllCorners, opacity, thumb);
    }
}

// ---------------------------------------------------------------- editor marks

void TVellComponent::SyncDefaultLinkArea(Fmx::TCanvas& canvas)
{
    // Painting makes no links: the area waits for them to be made, and the
    // default link has no flag to draw.
    if (!HasLinks()) {
        // The padded rectangle is kept only while links are still waiting to be made.
        if (FLinksPending)
            FUnmadeDefaultArea = GetPaddedRect();
        return;
    }
    IVellComLinks* links = Links();
    if (!links || links->Count() == 0)
        return;
    const QRectF padded = GetPaddedRect();
    // Index 0 is the default link, and its area follows the component's padded rectangle on each
    // draw. The entry with the same index gets the same area, before its flag is placed by it.
    links->SetAreaRect(0, padded);
    IVellInteractiveEntries* entries = InteractiveEntries();
    if (entries && entries->Count() > 0) {
        entries->SetAreaRect(0, padded);
        DrawLinkFlag(canvas, 0);
    }
}

void TVellComponent::DrawSelectionState(Fmx::TCanvas& canvas)
{
    // The first match wins, so at most one frame is drawn. A selected component whose
    // FIsFillSelectedBackground is off falls through to the hover test.
    if (FIsInMultiSelectScope)
        DrawHoverFrame(canvas);
    else if (FIsSelected && !FIsMakingSnapShot && FIsFillSelectedBackground)
        DrawSelectedFrame(canvas);
    else if (FIsHovered)
        DrawHoverFrame(canvas);
}

// The frame is one screen pixel wide at every zoom, so that it stays crisp
// and never covers the content of a zoomed-out page.
void TVellComponent::DrawFrame(Fmx::TCanvas& canvas, Fmx::TAlphaColor plainColour, Fmx::TStrokeDash dash)
{
    // A locked size outranks automatic size, and the caller's colour is used only when neither
    // applies.
    const Fmx::TAlphaColor color = FSizeLocked ? SizeLockedFrameColor
                                 : FIsAutoSize ? AutoSizeFrameColor
                                               : plainColour;
    // Without a page layer, or with a scale of zero or less, the zoom counts as 1, which also
    // keeps the divisions below valid.
    const float zoom = FPageLayer && FPageLayer->GetScaleValue() > 0 ? FPageLayer->GetScaleValue() : 1;
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, color);
    stroke.SetDash(dash);
    // A component with its own selection path is framed along it, with its own thickness; an empty
    // path means the plain rectangle.
    const QPainterPath outline = GetSelectionPath();
    if (!outline.isEmpty()) {
        stroke.SetThickness(GetSelectionStrokeThickness() / zoom);
        canvas.DrawPath(outline, 1, stroke);
        return;
    }
    stroke.SetThickness(1 / zoom);
    // Half the line's thickness, so the stroke stays within the component. At zoom 2 the line is
    // 0.5 thick and inset by 0.25, which is one pixel and half a pixel on screen.
    const qreal inset = 0.5 / zoom;
    canvas.DrawRect(LocalRect().adjusted(inset, inset, -inset, -inset), 0, 0, Fmx::AllCorners, 1, stroke);
}

void TVellComponent::DrawHoverFrame(Fmx::TCanvas& canvas)
{
    DrawFrame(canvas, SelectionColor, Fmx::TStrokeDash::Solid);
}

void TVellComponent::DrawSelectedFrame(Fmx::TCanvas& canvas)
{
    DrawFrame(canvas, SelectionColor, Fmx::TStrokeDash::Solid);
}

void TVellComponent::DrawHiddenMarker(Fmx::TCanvas& canvas)
{
    if (IsLayerPreview())
        return;
    const QRectF rect = FrameRect(LocalRect());
    canvas.FillRect(rect, 0, 0, Fmx::AllCorners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, HiddenMarkerFill));
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, HiddenMarkerStroke);
    stroke.SetThickness(1);
    stroke.SetDash(Fmx::TStrokeDash::Dash);
    canvas.DrawRect(rect, 0, 0, Fmx::AllCorners, 1, stroke);
}

// The square in the bottom right corner: an area ending at (100, 50) gives (84, 34), 16 by 16.
QRectF TVellComponent::GetLinkFlagRect(const QRectF& area)
{
    return QRectF(area.right() - LinkFlagSize, area.bottom() - LinkFlagSize, LinkFlagSize, LinkFlagSize);
}

// Flags keep their size on screen: the picture is scaled down by the zoom.
void TVellComponent::DrawFlagPicture(Fmx::TCanvas& canvas, const QString& name, const QRectF& area, bool atRight,
                                     bool atBottom)
{
    const QImage* picture = GetResourceManager().GetPicRes(name);
    if (!picture || picture->isNull())
        return;
    const float scale = FPageLayer && FPageLayer->GetScaleValue() > 0 ? FPageLayer->GetScaleValue() : 1;
    // At zoom 2 a 16 by 16 picture becomes 8 by 8. In the bottom right of an area ending at (100,
    // 50) it starts at (100 - 2 - 8, 50 - 2 - 8) = (90, 40).
    const QSizeF size(std::round(picture->width() / scale), std::round(picture->height() / scale));
    const qreal x = atRight ? area.right() - FlagInset - size.width() : area.left() + FlagInset;
    const qreal y = atBottom ? area.bottom() - FlagInset - size.height() : area.top() + FlagInset;
    const QRectF target(QPointF(x, y), size);
    // A flag that would stick out of the component is left out altogether, not clipped, so a small
    // or zoomed-out component may show none.
    if (!LocalRect().contains(target))
        return;
    canvas.DrawBitmap(*picture, QRectF(QPointF(0, 0), picture->size()), target, 1);
}

void TVellComponent::DrawLinkFlag(Fmx::TCanvas& canvas, int index)
{
    // The default link and entry, before they are made, have no target and
    // no events: no flag.
    IVellComLinks* links = HasLinks() ? Links() : nullptr;
    if (!links || index < 0 || index >= links->Count() || FIsPreview)
        return;
    const QRectF linkArea = links->AreaRect(index);
    const QString target = links->TargetPageID(index);
    // The link's picture sits bottom right and the entry's top right, so one index can show both.
    // Going back has a picture of its own.
    if (!linkArea.isEmpty() && FLinkFlagVisible && !target.isEmpty())
        DrawFlagPicture(canvas, target == QLatin1String("command:back") ? QStringLiteral("linkedSource")
                                                                         : QStringLiteral("linkFlag"),
                        linkArea, true, true);
    IVellInteractiveEntries* entries = InteractiveEntries();
    // Entries are counted separately from links, so an index valid for the links may have no
    // entry.
    if (!entries || index >= entries->Count())
        return;
    const QRectF entryArea = entries->AreaRect(index);
    if (!entryArea.isEmpty() && FInteractiveFlagVisible && !IsInvisibleInteractiveKind() && entries->HasEvents(index))
        DrawFlagPicture(canvas, QStringLiteral("entryFlag"), entryArea, true, false);
}

void TVellComponent::DrawLinkAreasInPreview(Fmx::TCanvas& canvas)
{
    // Links not made yet lead nowhere: nothing to show.
    IVellComLinks* links = HasLinks() ? Links() : nullptr;
    if (FIsCommentCom || !links)
        return;
    IVellInteractiveEntries* entries = InteractiveEntries();
    for (int i = 0; i < links->Count(); ++i) {
        const QRectF area = links->AreaRect(i);
        // Opacity is settled per area: with FLinkAreaOpacity 0.1 and area 2 hovered, area 2 gets
        // 0.3 and the others 0.1. If FIsShow is off, all get 0, hovered or not.
        float opacity = FIsShow ? FLinkAreaOpacity : 0;
        if (FIsShowLinkAreaWhenHover && i == FLinkAreaHoverIndex && FIsShow)
            opacity = HoveredAreaOpacity;
        // A valid page link takes precedence over an entry at the same index, so an area is filled
        // once and in one colour.
        if (links->IsValidPageLink(i))
            canvas.FillRect(area, 0, 0, Fmx::AllCorners, opacity,
                            Fmx::TBrush(Fmx::TBrushKind::Solid, PreviewPageLinkFill));
        else if (!IsInvisibleInteractiveKind() && entries && i < entries->Count() && entries->IsValid(i))
            canvas.FillRect(area, 0, 0, Fmx::AllCorners, opacity, Fmx::TBrush(Fmx::TBrushKind::Solid, PreviewEntryFill));
    }
}

// ---------------------------------------------------------------- flags

void TVellComponent::SetIsHovered(bool value)
{
    // The value is not compared with the old one, so even a call that changes nothing asks for a
    // repaint.
    FIsHovered = value;
    RepaintCom();
}

// Only pictures drawn while it is set read it: the screen has nothing to
// draw again, before or after.
void TVellComponent::SetIsMakingSnapShot(bool value)
{
    FIsMakingSnapShot = value;
}

void TVellComponent::SetLinkFlagVisible(bool value)
{
    FLinkFlagVisible = value;
    RepaintCom();
}

void TVellComponent::SetInteractiveFlagVisible(bool value)
{
    FInteractiveFlagVisible = value;
    RepaintCom();
}

void TVellComponent::SetLinkAreaOpacity(float value)
{
    FLinkAreaOpacity = value;
    // Called once the new value is stored and before the repaint is requested, so a handler reads
    // the new opacity.
    DoLinkAreaOpacityChanged();
    RepaintCom();
}

// ---------------------------------------------------------------- remark marker

void TVellComponent::SetRemarkTextFlagVisible(bool value)
{
    FRemarkTextFlagVisible = value;
    RefreshRemarkFlag();
}

// Brings the marker in line with the flag and the text. It is created on first need and afterwards
// only hidden or shown, so calls may be repeated without adding a second one. Empty text hides it
// even when the flag is on.
void TVellComponent::RefreshRemarkFlag()
{
    if (!FRemarkTextFlagVisible || FRemarkText.isEmpty()) {
        if (FRemarkTextFlag)
            FRemarkTextFlag->SetVisible(false);
        return;
    }
    if (!FRemarkTextFlag) {
        auto& flag = Add<Fmx::TImage>();
        // Picture, size and position are set only at creation; later calls update just visibility,
        // cursor and hint. If the resource is not found, the control is still created, without a
        // picture.
        if (const QImage* picture = GetResourceManager().GetPicRes(QStringLiteral("remarkFlag"))) {
            flag.SetBitmap(*picture);
            flag.SetSize(picture->size());
        }
        const QRectF content = CalcContentRect();
        flag.SetPosition(content.topLeft());
        flag.SetHitTest(false);
        flag.OnMouseDown = [this](Fmx::TControl*, Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x,
                                  qreal y) { RemarkFlagMouseDown(button, shift, x, y); };
        FRemarkTextFlag = &flag;
        FRemarkTextShowed = false;
    }
    FRemarkTextFlag->SetVisible(true);
    FRemarkTextFlag->SetCursor(IsLayerPreview() ? Fmx::TCursor::HandPoint : Fmx::TCursor::Arrow);
    FRemarkTextFlag->SetHint(FRemarkText);
}

void TVellComponent::RemarkFlagMouseDown(Fmx::TMouseButton button, Fmx::TShiftState, qreal, qreal)
{
    // The state flips before the callback, so a handler already sees the new one: after creation
    // the first press gives true, the second false. The callback is optional.
    FRemarkTextShowed = !FRemarkTextShowed;
    if (OnRemarkMouseDownDispatch)
        OnRemarkMouseDownDispatch(this, button);
}
