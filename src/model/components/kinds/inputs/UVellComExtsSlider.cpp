/*
 * Turns mouse points into a progress of 0 to 100 and draws that progress as a thumb on a track,
 * for a horizontal and a vertical slider. The base class holds the drag, the painting and the XML;
 * the two derived classes supply the geometry, that is, where the thumb lies for a progress and
 * which progress a point gives. A left press in run mode sets the progress and marks the slider as
 * pressed, moves then follow the pointer, and a release ends the drag. A drag, SetProgress and the
 * XML reader all end in SetProgressValue, which clamps and repaints.
 */
#include "model/components/kinds/inputs/UVellComExtsSlider.h"

#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComKindRegistry.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr Fmx::TAlphaColor DisabledColor = 0xFFCCCCCC;

// Gives the bounding square for both shapes: the square is filled as it is, while DrawContent
// fills the ellipse inside its bounding rectangle for the circle.
QPolygonF SquareOrCircleBox(qreal left, qreal top, qreal side)
{
    return QPolygonF(QRectF(left, top, side, side));
}

} // namespace

TVellSliderExBase::TVellSliderExBase(IVellGroup* AParentGroup, const QString& AComTypeID,
                                     IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    // Dragged in a run wherever it lies, also inside a plain group.
    IsForceHitTestInPreview = true;
}

void TVellSliderExBase::SetProgressValue(float value)
{
    // A file or a drag past either end never leaves the track.
    FProgress.SetValue(std::clamp(value, 0.0f, 100.0f));
    RepaintCom();
}

void TVellSliderExBase::SetProgress(TRange* value)
{
    // The copy may bring in a value outside the track, so it is passed through the clamp once
    // more, which also repaints.
    FProgress.CopyFrom(value);
    SetProgressValue(FProgress.Value());
}

void TVellSliderExBase::SetStatus(TVellComStatus2 value)
{
    // An unchanged status costs no repaint; a changed one needs it, because DrawContent picks its
    // colours by the status.
    if (Status() == value)
        return;
    TVellComponent::SetStatus(value);
    RepaintCom();
}

void TVellSliderExBase::SliderMouseDown(qreal x, qreal y)
{
    // A disabled slider is refused here only: without a press FPressed stays false, and the moves
    // that follow do nothing.
    if (!LocalRect().contains(QPointF(x, y)) || Status() == TVellComStatus2::MsDisabled)
        return;
    // The thumb jumps to the pressed point at once, so a plain click without a move also sets the
    // progress.
    SetProgressValue(ProgressAtDown(x, y));
    FPressed = true;
    HoldPageScroll(true);
}

void TVellSliderExBase::SliderMouseMove(qreal x, qreal y)
{
    if (!FPressed)
        return;
    SetProgressValue(ProgressAtMove(x, y));
}

void TVellSliderExBase::SliderMouseUp()
{
    // The exchange clears the flag and tests its old value in one step, so each hold on the page
    // scroll is released once, and a release without a press leaves the scroll alone.
    if (std::exchange(FPressed, false))
        HoldPageScroll(false);
}

void TVellSliderExBase::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TVellComponent::MouseDown(button, shift, x, y);
    if (IsPreview() && button == Fmx::TMouseButton::Left)
        SliderMouseDown(x, y);
}

void TVellSliderExBase::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    TVellComponent::MouseMove(shift, x, y);
    if (IsPreview())
        SliderMouseMove(x, y);
}

void TVellSliderExBase::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TVellComponent::MouseUp(button, shift, x, y);
    // Neither the mode nor the button is checked, so a drag that began in run mode still lets go
    // of the page scroll if the mode has changed meanwhile.
    SliderMouseUp();
}

void TVellSliderExBase::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    const bool disabled = Status() == TVellComStatus2::MsDisabled;
    Fmx::TStrokeBrush track(Fmx::TBrushKind::Solid, disabled ? DisabledColor : FTrackColor);
    track.SetThickness(2);
    // The track goes first so that the thumb covers it.
    DrawTrack(canvas, track);
    const Fmx::TBrush thumb(Fmx::TBrushKind::Solid, disabled ? DisabledColor : FSliderColor);
    const QPolygonF polygon = ThumbPolygon();
    if (FSliderShapeType == TSliderShapeType::SCircle)
        canvas.FillEllipse(polygon.boundingRect(), 1, thumb);
    else
        canvas.FillPolygon(polygon, 1, thumb);
}

void TVellSliderExBase::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("progress", FProgress.Value());
    WriteXmlPropInt("sliderColor", qint64(FSliderColor));
    WriteXmlPropInt("trackColor", qint64(FTrackColor));
    WriteXmlPropString("sliderShapeType", EnumToText(FSliderShapeType));
    WriteXmlPropString("state", EnumToText(Status()));
}

void TVellSliderExBase::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    SetProgressValue(ReadXmlPropFloat("progress"));
    // The mask keeps the low 32 bits, so a colour stored as a signed number reads back too: -1
    // becomes 0xFFFFFFFF.
    SetSliderColor(Fmx::TAlphaColor(quint64(ReadXmlPropInt64("sliderColor")) & 0xFFFFFFFFu));
    SetTrackColor(Fmx::TAlphaColor(quint64(ReadXmlPropInt64("trackColor")) & 0xFFFFFFFFu));
    TVellComStatus2 status = TVellComStatus2::MsEnabled;
    EnumFromText(ReadXmlPropString("state"), status);
    SetStatus(status);
    TSliderShapeType shape = TSliderShapeType::SCircle;
    EnumFromText(ReadXmlPropString("sliderShapeType"), shape);
    FSliderShapeType = shape;
}

// ---------------------------------------------------------------- horizontal

TVellHSliderEx::TVellHSliderEx(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellSliderExBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSizeModes({TComSizeMode::SmHori});
    SetComMinSize(QSizeF(50, 14));
    SetSize(QSizeF(200, 14));
}

QPolygonF TVellHSliderEx::ThumbPolygon() const
{
    const QRectF r = LocalRect();
    const qreal p = FProgress.Value();
    if (SliderShapeType() == TSliderShapeType::SIncisive) {
        // The pointed thumb is 8 wide and x is its middle, so it travels the width less 8. With a
        // width of 200 and a progress of 30, x is 4 + 192 * 0.3 = 61.6, rounded to 62, and the
        // thumb spans 58 to 66.
        const qreal x = std::nearbyint(r.left() + 4 + (r.width() - 8) * p / 100);
        const qreal T = r.top(), B = r.bottom();
        return QPolygonF({{x, T + 1}, {x + 4, T + 4}, {x + 4, B - 1}, {x - 4, B - 1}, {x - 4, T + 4}, {x, T + 1}});
    }
    // The box is as wide as the slider is high, so its left edge travels the width less the
    // height: 186 * 0.3 = 55.8 for a slider of 200 by 14 at 30.
    const qreal x = r.left() + (r.width() - r.height()) * p / 100;
    return SquareOrCircleBox(x, r.top(), r.height());
}

float TVellHSliderEx::ProgressAtDown(qreal x, qreal) const
{
    const qreal W = Width(), H = Height(), R = W;
    // At a width of 200, a press at x = 98 gives 98 / 196 * 100 = 50, and a press beyond 196 gives
    // 100.
    if (SliderShapeType() == TSliderShapeType::SIncisive)
        return x <= R - 4 ? float(x / (W - 4) * 100) : 100;
    return x <= R - H ? float(x / (W - H) * 100) : 100;
}

float TVellHSliderEx::ProgressAtMove(qreal x, qreal) const
{
    const qreal W = Width(), H = Height(), R = W;
    // The first 4 units count as 0 and the last 8 as 100. Between them a width of 200 gives 50 at
    // x = 96, from 96 / 192.
    if (SliderShapeType() == TSliderShapeType::SIncisive) {
        if (x < 4)
            return 0;
        return x <= R - 8 ? float(x / (W - 8) * 100) : 100;
    }
    if (x < H / 2)
        return 0;
    return x <= R - H / 2 ? float(x / (W - 8) * 100) : 100;
}

void TVellHSliderEx::DrawTrack(Fmx::TCanvas& canvas, const Fmx::TStrokeBrush& stroke)
{
    const QRectF r = LocalRect();
    // Rounded to a whole coordinate, with the ends kept 2 inside the edges.
    const qreal y = std::nearbyint(r.center().y());
    canvas.DrawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y), 1, stroke);
}

// ---------------------------------------------------------------- vertical

TVellVSliderEx::TVellVSliderEx(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellSliderExBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSizeModes({TComSizeMode::SmVert});
    SetComMinSize(QSizeF(14, 50));
    SetSize(QSizeF(14, 200));
}

QPolygonF TVellVSliderEx::ThumbPolygon() const
{
    const QRectF r = LocalRect();
    const qreal p = FProgress.Value();
    if (SliderShapeType() == TSliderShapeType::SIncisive) {
        // Here y is the thumb's upper edge, and progress grows downwards: 0 puts it at the top and
        // 100 at 8 above the bottom. For a height of 200 at 30 it is 192 - 192 * 0.7 = 57.6,
        // rounded to 58.
        const qreal y = std::nearbyint(r.bottom() - 8 - (r.height() - 8) * (100 - p) / 100);
        const qreal L = r.left(), R = r.right();
        return QPolygonF({{R - 1, y + 4}, {R - 4, y + 8}, {L + 1, y + 8}, {L + 1, y}, {R - 4, y}, {R - 1, y + 4}});
    }
    const qreal y = r.bottom() - r.width() - (r.height() - r.width()) * (100 - p) / 100;
    return SquareOrCircleBox(r.left(), y, r.width());
}

float TVellVSliderEx::ProgressAtDown(qreal, qreal y) const
{
    const qreal W = Width(), H = Height();
    // The distance from the bottom is taken away from 100, so the value grows downwards like the
    // thumb: at a height of 200, y = 102 gives 100 - 98 / 196 * 100 = 50.
    if (SliderShapeType() == TSliderShapeType::SIncisive)
        return y < 4 ? 0 : float(100 - (H - y) / (H - 4) * 100);
    return y < W ? 0 : float(100 - (H - y) / (H - 8) * 100);
}

float TVellVSliderEx::ProgressAtMove(qreal, qreal y) const
{
    const qreal W = Width(), H = Height(), B = H;
    if (SliderShapeType() == TSliderShapeType::SIncisive) {
        if (y < 8)
            return 0;
        return y <= B - 4 ? float(100 - (H - y) / (H - 8) * 100) : 100;
    }
    if (y < W)
        return 0;
    // Starts at 0 where y equals the width, so the value does not jump there. For 14 by 200, y =
    // 107 gives 100 - 93 / 186 * 100 = 50.
    return y <= B - W / 2 ? float(100 - (H - y) / (H - W) * 100) : 100;
}

void TVellVSliderEx::DrawTrack(Fmx::TCanvas& canvas, const Fmx::TStrokeBrush& stroke)
{
    const QRectF r = LocalRect();
    const qreal x = std::nearbyint(r.center().x());
    canvas.DrawLine(QPointF(x, r.top() + 2), QPointF(x, r.bottom() - 2), 1, stroke);
}

void RegisterSliderKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "HSlider", TVellHSliderEx, "Status");
    // These defaults repeat the values the members start with, so a change to one needs the same
    // change to the other.
    PLV_COM_DEFAULTS(registry, "HSlider", {"sliderColor", "0xFF666666"}, {"trackColor", "0xFF666666"},
                     {"progress", "30"}, {"sliderShapeType", "SIncisive"}, {"state", "MsEnabled"});
    PLV_COM_KIND(registry, "VSlider", TVellVSliderEx, "Status");
    PLV_COM_DEFAULTS(registry, "VSlider", {"sliderColor", "0xFF666666"}, {"trackColor", "0xFF666666"},
                     {"progress", "30"}, {"sliderShapeType", "SIncisive"}, {"state", "MsEnabled"});
}
