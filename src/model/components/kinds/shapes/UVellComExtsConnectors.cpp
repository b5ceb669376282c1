/*
 * Lays out, draws, hit-tests and stores connectors: a quadratic curve with optional heads at both
 * ends and a text box. The three points are local to the component, so a change of a point goes
 * through ReLayout, which measures the curve, moves the component's bounds onto it and shifts the
 * points back by the same amount. A curve adjuster holds the same points in absolute coordinates;
 * they are copied out when the connector changes and copied in while the user drags. Sample lists
 * and head pictures are caches, dropped when their inputs change.
 */
#include "model/components/kinds/shapes/UVellComExtsConnectors.h"

#include "base/utils/UGraphicUtils.h"
#include "base/texts/UVellLanguage.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellComModelsPictures.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "model/components/core/UVellPageWorkerLayer.h"


#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

// Replaces the line's colour while it is hovered or selected; the heads keep Color(), because
// HeadBitmap recolours with that.
constexpr Fmx::TAlphaColor AccentColor = 0xFF41C7D6;
// Side of a head's square in local units; layout, drawing and hit tests share it through HeadRect.
constexpr qreal HeadSide = 12;

// Under the default rounding mode ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
qreal Round(qreal value)
{
    return std::nearbyint(value);
}

QPointF RoundPoint(const QPointF& p)
{
    return QPointF(Round(p.x()), Round(p.y()));
}

// Measures up from the smaller value, so swapping the two ends gives exactly the same point: 10
// and 4 give 4 + 6 / 2 = 7.
QPointF Midpoint(const QPointF& a, const QPointF& b)
{
    const auto mid = [](qreal u, qreal v) { return std::min(u, v) + (std::max(u, v) - std::min(u, v)) / 2; };
    return QPointF(mid(a.x(), b.x()), mid(a.y(), b.y()));
}

// Seven significant digits of the value as a float: 12.3456789 becomes 12.34568. Values of eight
// digits before the point come out with an exponent, which PointNumber reads through its general
// parser.
QString NumberText(qreal value)
{
    return QString::number(double(float(value)), 'g', 7);
}

// The head's rotation at point p of a curve with control point c, in
// degrees: a picture whose tip lies in its upper-left corner, turned
// clockwise by it, points away from c along the curve's end.
float HeadAngle(QPointF p, QPointF c)
{
    qreal x = p.x();
    // A vertical end would divide by zero, so x is moved by one. For p (0, 100) and c (0, 50) this
    // gives about 268.9 instead of 270 degrees, a small tilt.
    if (x == c.x())
        x += 1;
    // The direction from c to p, with 0 pointing left and growing clockwise on the screen. The
    // left branch covers -90 to 90 and the right one 90 to 270.
    qreal a;
    if (x > c.x())
        a = 180 - std::atan((p.y() - c.y()) / (c.x() - x)) * 180 / std::numbers::pi;
    else
        a = std::atan((p.y() - c.y()) / (x - c.x())) * 180 / std::numbers::pi;
    // The unturned picture already points to the upper left, which is 45 on this scale. For p (0,
    // 0) and c (96, 24) the direction is about 14, so the head turns by -31.
    return float(a - 45);
}

// A whole number as points are written: an optional minus sign and at most
// 15 digits, which a double holds exactly. False for anything else.
bool WholePointNumber(QStringView text, double& value)
{
    // A plus sign, a decimal point or an exponent makes this function return false, and value is
    // then left untouched for the caller's second attempt.
    const bool negative = !text.isEmpty() && text.front() == u'-';
    const QStringView digits = negative ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 15)
        return false;
    qint64 number = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + (c.unicode() - u'0');
    }
    // The minus is applied after the conversion to double, so "-0" keeps its sign as a negative
    // zero.
    value = negative ? -double(number) : double(number);
    return true;
}

// One coordinate of a stored point, finite; every connector read passes six
// through here, nearly all of them whole numbers, which are read without
// the general number parser. Any other form is left to it.
bool PointNumber(QStringView part, double& value)
{
    // Blanks around a number are accepted, as in "( 3, 4 )".
    const QStringView text = part.trimmed();
    if (WholePointNumber(text, value))
        return true;
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

// Every connector writes three: formatted in a buffer, without the
// placeholder texts of QString::arg.
QString ConnectorPointToText(const QPointF& point)
{
    // Two 64-bit integers take at most 20 characters each, and the brackets and comma add three:
    // 43 characters fit in the 48.
    char text[48];
    char* out = text;
    *out++ = '(';
    // Fractions are lost here: (2.5, -3.5) is written as "(2,-4)". CoordinateContent uses
    // NumberText instead, so undo steps keep them.
    out = std::to_chars(out, text + sizeof(text), qint64(Round(point.x()))).ptr;
    *out++ = ',';
    out = std::to_chars(out, text + sizeof(text), qint64(Round(point.y()))).ptr;
    *out++ = ')';
    return QString::fromLatin1(text, out - text);
}

// Yields (0, 0) for empty text, a missing or third number, or a part that is no finite number;
// callers can't tell this from a stored origin.
QPointF ConnectorPointFromText(const QString& text)
{
    // The non-empty runs between "(", "," and ")", taken without a
    // pattern: every connector read passes three points through here.
    QStringView parts[2];
    int count = 0;
    qsizetype start = 0;
    // Runs one past the last character so that a number at the very end, without a closing
    // bracket, is taken too. In "(3,4)" the comma at index 2 ends "3" and the bracket at index 4
    // ends "4".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] != u',' && text[i] != u'(' && text[i] != u')')
            continue;
        // Neighbouring separators leave an empty run, which is skipped and not counted: "(,5)" has
        // one part and is rejected below.
        if (i > start) {
            if (count == 2)
                return {};
            parts[count++] = QStringView(text).sliced(start, i - start);
        }
        start = i + 1;
    }
    if (count != 2)
        return {};
    double x = 0, y = 0;
    if (!PointNumber(parts[0], x) || !PointNumber(parts[1], y))
        return {};
    return QPointF(x, y);
}

// The parameter is index / count, so index 0 is the start itself, while the last index in use,
// count - 1, falls just short of the end.
QPointF QuadCurveSample(const QPointF& start, const QPointF& control, const QPointF& end, int index, int count)
{
    const qreal t = qreal(index) / count, u = 1 - t;
    return u * u * start + 2 * t * u * control + t * t * end;
}

// On one axis the curve is c(t) = a t^2 + b t + s. Where a is far from 0 the
// samples fall away from the turning point by at least a / count^2 each step,
// and a straight axis (a = 0) moves by b / count each step: both far beyond
// the rounding of a sample, so the samples nearest the turning point and the
// ends hold the extremes. A flat axis, or one too close to flat, is sampled
// whole.
TCurveSampleRange QuadCurveSampleRange(const QPointF& start, const QPointF& control, const QPointF& end,
                                       Qt::Orientation axis, int count)
{
    const auto coordinate = [axis](const QPointF& p) { return axis == Qt::Horizontal ? p.x() : p.y(); };
    TCurveSampleRange range;
    range.Min = range.Max = coordinate(QuadCurveSample(start, control, end, 0, count));
    const auto take = [&](int index) {
        // Clamping the index lets callers ask for neighbours beyond either end, such as -1 or
        // count, without leaving the sampled part of the curve.
        const qreal value = coordinate(QuadCurveSample(start, control, end, std::clamp(index, 0, count - 1), count));
        range.Min = std::min(range.Min, value);
        range.Max = std::max(range.Max, value);
    };
    const qreal s = coordinate(start), c = coordinate(control), e = coordinate(end);
    const qreal a = s - 2 * c + e, b = 2 * (c - s);
    const qreal step = qreal(1) / count;
    // Grows with the size of the coordinates, as rounding errors do; the added 1 keeps it above
    // zero when all three are 0.
    const qreal tolerance = 1e-9 * (std::abs(s) + std::abs(c) + std::abs(e) + 1);
    if (std::abs(a) * step * step > tolerance) {
        // The derivative 2at + b is zero at the turning point. With s = 0, c = 100, e = 0 and
        // count = 100, a is -200 and b is 200, so the turn is at sample 50 and samples 49 to 51
        // are tested. A turn outside the curve is clamped to the nearer end.
        const qreal turn = std::clamp(-b / (2 * a) * count, qreal(0), qreal(count - 1));
        for (int i = int(std::floor(turn)) - 1; i <= int(std::ceil(turn)) + 1; ++i)
            take(i);
        // Sample 0 was taken at the start, so with this one both ends are covered wherever the
        // turn lies.
        take(count - 1);
    } else if (a == 0 && std::abs(b) * step > tolerance) {
        // On a straight axis the extremes lie at the two ends; sample 0 is already in the range.
        take(1);
        take(count - 2);
        take(count - 1);
    } else {
        for (int i = 1; i < count; ++i)
            take(i);
    }
    return range;
}

// ---------------------------------------------------------------- construction

TVellArrowBase::TVellArrowBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellArrowBase(AParentGroup, AComTypeID, APageLayer, AZOrder,
                     {TVellArrowPointShowMode::maStartArrow, TVellArrowPointShowMode::maEndArrow})
{
}

// The modes are stored before the first layout, because the heads widen the bounds. The closing
// ReLayout needs size, points, thickness and FOldPos to be set already, so new initial values
// belong before it.
TVellArrowBase::TVellArrowBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder, TVellArrowPointShowModes initialModes)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FArrowPointShowModes = initialModes;
    // Without items there is no selection: the index reads back as -1, so
    // it starts there and a saved component reads back unchanged.
    SetSelectedIndex(SelectedIndex());
    FIsAutoDrawlSkin = false;
    SetSizeModes({});
    SetComMinSize(QSizeF(1, 1));
    const bool sketch = Model() && Model()->SkinType() == TVellComponentSkinType::McSketch;
    FThickness.CopyFromNewDatas(sketch ? 2 : 1, 1, 5, 1);
    SetColor(0xFF666666);
    FIsSupportSetAsSource = false;
    FIsSupportSetAsTarget = false;
    FIsFillSelectedBackground = false;
    SetTextHAlign(THoriAlign::HaCenter);
    FText.clear();
    // Catalogue size: 120 x 120.
    SetSize(QSizeF(120, 120));
    const qreal W = Width(), H = Height();
    FStartPoint = QPointF(0, 0);
    FEndPoint = QPointF(W, H);
    // For 120 x 120 this is (96, 24), above the diagonal, so a new connector starts bent.
    FControlPoint = QPointF(0.8 * H * H / W, 0.2 * H);
    FOldPos = Position();
    ReLayout();
}

TVellArrowBase::~TVellArrowBase() = default;

// Passing no modes gives a line without heads; in everything else shown here it behaves like the
// base.
TVellLine::TVellLine(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellArrowBase(AParentGroup, AComTypeID, APageLayer, AZOrder, {})
{
}

// ---------------------------------------------------------------- simple properties

void TVellArrowBase::SetThickness(TRange* value)
{
    // Half the thickness is part of the measured bounds, so a new thickness needs a layout and not
    // just a repaint.
    FThickness.CopyFrom(value);
    ReLayout();
    RepaintCom();
}

void TVellArrowBase::SetColor(Fmx::TAlphaColor value)
{
    TVellTextComponent::SetColor(value);
    // The cached heads are painted in the old colour and have to be made again.
    DropHeadBitmaps();
    RepaintCom();
}

void TVellArrowBase::SetArrowPointShowModes(TVellArrowPointShowModes value)
{
    FArrowPointShowModes = value;
    ReLayout();
    RepaintCom();
}

QString TVellArrowBase::DefaultKindText() const
{
    if (LanguageManager().CurrentLocale() == TVellLanguageLocale::mslChinese && Model())
        return Model()->GetDisplayName();
    return TypeID();
}

bool TVellArrowBase::IsDefaultText(const QString& text) const
{
    // Upper and lower case are not told apart, so a text that differs from the kind's name in case
    // alone counts as no label.
    return text.compare(DefaultKindText(), Qt::CaseInsensitive) == 0;
}

// A connector has no label unless the user types one.
void TVellArrowBase::DoTextItemsChanged(const QString& value)
{
    TVellTextComponent::DoTextItemsChanged(value);
    if (FText.isEmpty() || IsDefaultText(FText))
        FText.clear();
}

// ---------------------------------------------------------------- points

void TVellArrowBase::SetControlPoint(const QPointF& value)
{
    // Takes the point as given even while FIsCurved is set; the next SetStartPoint or SetEndPoint
    // then puts it back on the midpoint.
    FControlPoint = value;
    CopyPointsToAdjuster();
    ReLayout();
}

void TVellArrowBase::SetStartPoint(const QPointF& value)
{
    FStartPoint = value;
    // While FIsCurved is true the connector is drawn straight: a control point in the middle of
    // the ends makes the quadratic curve a straight segment.
    if (FIsCurved)
        FControlPoint = Midpoint(FStartPoint, FEndPoint);
    CopyPointsToAdjuster();
    ReLayout();
}

void TVellArrowBase::SetEndPoint(const QPointF& value)
{
    FEndPoint = value;
    if (FIsCurved)
        FControlPoint = Midpoint(FStartPoint, FEndPoint);
    CopyPointsToAdjuster();
    ReLayout();
}

void TVellArrowBase::CenterControlPoint()
{
    SetControlPoint(Midpoint(FStartPoint, FEndPoint));
}

// True straightens the connector and hides the adjuster's control point; false shows that point
// again and leaves the coordinates alone, so the line stays straight until the control point is
// moved.
void TVellArrowBase::SetIsCurved(bool value)
{
    // Taken before the control point moves, since this text is what undo writes back.
    const QString before = CoordinateContent();
    FIsCurved = value;
    if (value)
        CenterControlPoint();
    if (IVellCurveAdjuster* adjuster = EditingAdjuster())
        adjuster->SetControlPointVisible(!value);
    // Only the user's own change is a step; a line made straight as it
    // comes from the library, or by states and undo, adds none.
    IVellPageWorker* worker = PageWorker();
    if (worker && worker->IsValueFromInspector())
        RecordCoordinateStep(before);
    WHVisibleOnInspector();
    RepaintCom();
}

// Control, start, end and position, in the order SetCoordinateContent reads them. The position
// belongs to it because the points are local: restored without it, the curve would land elsewhere
// on the page.
QString TVellArrowBase::CoordinateContent() const
{
    QStringList parts;
    for (const QPointF& p : {FControlPoint, FStartPoint, FEndPoint, Position()})
        parts << QStringLiteral("(%1,%2)").arg(NumberText(p.x()), NumberText(p.y()));
    return parts.join(QLatin1Char('|'));
}

void TVellArrowBase::SetCoordinateContent(const QString& value)
{
    const QStringList parts = value.split(QLatin1Char('|'));
    // Text with another number of parts changes nothing; a single unreadable part among four
    // becomes (0, 0).
    if (parts.size() != 4)
        return;
    FControlPoint = ConnectorPointFromText(parts[0]);
    FStartPoint = ConnectorPointFromText(parts[1]);
    FEndPoint = ConnectorPointFromText(parts[2]);
    const QPointF position = ConnectorPointFromText(parts[3]);
    // With the flag up, a SetBounds call made by the move leaves FMoveOffset alone, so a restored
    // position doesn't count as a user's move. FOldPos is brought up to date by hand below.
    FIsLayingOut = true;
    SetPosition(position);
    FIsLayingOut = false;
    FOldPos = position;
    CopyPointsToAdjuster();
    ReLayout();
}

void TVellArrowBase::RecordCoordinateStep(const QString& before)
{
    const QString after = CoordinateContent();
    // A click or drag that ends where it began adds no undo step.
    if (before == after)
        return;
    auto* worker = dynamic_cast<IVellGroupPageWorker*>(PageWorker());
    if (!worker)
        return;
    TGroupUndoCommand record;
    record.Kind = TGroupUndoCommand::TKind::Property;
    record.Props.append({ID(), QStringLiteral("CoordinateContent"), before, after});
    worker->AddUndoCommand(record);
}

// ---------------------------------------------------------------- adjuster

bool TVellArrowBase::IsEditedBy(const IVellCurveAdjuster* adjuster) const
{
    return adjuster && adjuster->Arrow() == this;
}

IVellCurveAdjuster* TVellArrowBase::EditingAdjuster() const
{
    // The adjuster is not owned and may be gone, so its life token has to be tested before
    // IsEditedBy follows the pointer.
    if (!FCurveAdjuster || FAdjusterLife.expired())
        return nullptr;
    return IsEditedBy(FCurveAdjuster) ? FCurveAdjuster : nullptr;
}

IVellCurveAdjuster* TVellArrowBase::CurveAdjuster() const
{
    return EditingAdjuster();
}

// The adjuster works in absolute coordinates, so this must run after each change of the points or
// of the component's position; without an adjuster on this connector it does nothing.
void TVellArrowBase::CopyPointsToAdjuster()
{
    IVellCurveAdjuster* adjuster = EditingAdjuster();
    if (!adjuster)
        return;
    adjuster->SetStartAbsolutePoint(LocalToAbsolute(FStartPoint));
    adjuster->SetEndAbsolutePoint(LocalToAbsolute(FEndPoint));
    adjuster->SetControlAbsolutePoint(LocalToAbsolute(FControlPoint));
    adjuster->SetArrowRect(BoundsRect());
}

void TVellArrowBase::CopyPointsFromAdjuster()
{
    IVellCurveAdjuster* adjuster = EditingAdjuster();
    if (!adjuster)
        return;
    FStartPoint = AbsoluteToLocal(adjuster->StartAbsolutePoint());
    FEndPoint = AbsoluteToLocal(adjuster->EndAbsolutePoint());
    FControlPoint = AbsoluteToLocal(adjuster->ControlAbsolutePoint());
}

void TVellArrowBase::SetCurveAdjuster(IVellCurveAdjuster* adjuster)
{
    // Null ends the editing: EditingAdjuster then finds nothing and a repaint is all that follows.
    FCurveAdjuster = adjuster;
    FAdjusterLife = adjuster ? adjuster->AdjusterControl().LifeToken() : std::weak_ptr<const void>();
    if (!EditingAdjuster()) {
        RepaintCom();
        return;
    }
    CopyPointsToAdjuster();
    // The handlers test that the adjuster still edits this connector: a
    // stale adjuster, since opened for another one, changes nothing here.
    std::weak_ptr<const void> life = LifeToken();
    // The handler holds a bare this pointer, so the life token is tested first; the adjuster may
    // outlive the connector.
    adjuster->SetOnChanging([this, life](IVellCurveAdjuster* sender) {
        if (!life.expired() && IsEditedBy(sender) && sender == EditingAdjuster())
            AdjusterChanging();
    });
    adjuster->SetOnChanged([this, life](IVellCurveAdjuster* sender) {
        if (!life.expired() && IsEditedBy(sender) && sender == EditingAdjuster())
            AdjusterChanged();
    });
    adjuster->SetControlPointVisible(!FIsCurved);
    FOldPos = Position();
    adjuster->AdjusterControl().Repaint();
    RepaintCom();
}

// Runs for each step of a drag. It renews samples and heads but leaves the bounds still: ReLayout
// waits for AdjusterChanged, so the local origin does not shift under the pointer.
void TVellArrowBase::AdjusterChanging()
{
    // The first step alone saves the content, so a whole drag becomes one undo step.
    if (!FIsChanging)
        FDragStartContent = CoordinateContent();
    FIsChanging = true;
    if (auto* editor = dynamic_cast<IVellComEditorWorker*>(PageWorker()))
        if (Fmx::TControl* frame = editor->SelectFrame())
            frame->SetVisible(false);
    CopyPointsFromAdjuster();
    ComputeSamples();
    ComputeHeadAngles();
    DropHeadBitmaps();
    RepaintCom();
}

void TVellArrowBase::AdjusterChanged()
{
    // A change that arrives without drag steps has no saved content; the present one still holds
    // the old points, as they are copied in just below.
    const QString before = FIsChanging ? FDragStartContent : CoordinateContent();
    FIsChanging = false;
    // Must come before ReLayout, which copies the connector's points to the adjuster and would
    // overwrite the dragged ones.
    CopyPointsFromAdjuster();
    ReLayout();
    WHVisibleOnInspector();
    DispatchEvent(std::make_unique<TVellArrowPointChangedMessage>(FStartPoint, FEndPoint, FControlPoint));
    // Recorded after the layout, so that the new text holds the shifted points together with the
    // new position.
    RecordCoordinateStep(before);
    if (auto* editor = dynamic_cast<IVellComEditorWorker*>(PageWorker()))
        if (Fmx::TControl* frame = editor->SelectFrame())
            frame->SetVisible(true);
    RepaintCom();
}

// ---------------------------------------------------------------- layout

QRectF TVellArrowBase::HeadRect(const QPointF& point) const
{
    // About 2.83, so the square starts 9 - 2.83 = 6.17 left of and above the point: for (100, 100)
    // it runs from 93.83 to 105.83, almost centred on it.
    const qreal offset = 4 * std::cos(std::numbers::pi / 4);
    return QRectF(point.x() - 0.75 * HeadSide + offset, point.y() - 0.75 * HeadSide + offset, HeadSide, HeadSide);
}

QPointF TVellArrowBase::Sample(int index) const
{
    return QuadCurveSample(FStartPoint, FControlPoint, FEndPoint, index, SampleCount);
}

// Laid out on every read and every step of a drag, but hit-tested only
// when the pointer comes near: the list of samples waits for that.
const QList<QPointF>& TVellArrowBase::CurvePoints() const
{
    if (FCurvePointsStale) {
        FCurvePoints.clear();
        FCurvePoints.reserve(SampleCount);
        for (int i = 0; i < SampleCount; ++i)
            FCurvePoints << Sample(i);
        FCurvePointsStale = false;
    }
    return FCurvePoints;
}

// Every new connector of a kind starts with the same points, so its first
// layouts are the ones the last new connector had: they are kept, per
// thread, instead of sampling the curve again for each.
struct TVellArrowBase::TCurveLayout {
    QPointF Start, Control, End;
    // No thickness is negative in normal use, so an entry not yet filled matches no input.
    qreal Thickness = -1;
    TVellArrowPointShowModes Modes;
    QPointF Center;
    QRectF Rect;
    // These are all the inputs SampleCurve reads; a new one has to be added here too, or new
    // connectors would take over a wrong layout. The position is absent because the points are
    // local.
    bool SameInput(const TCurveLayout& other) const
    {
        return Start == other.Start && Control == other.Control && End == other.End && Thickness == other.Thickness
            && Modes == other.Modes;
    }
};

void TVellArrowBase::ComputeSamples()
{
    // Set before the early returns, since the points may have changed even when centre and bounds
    // come from a kept layout.
    FCurvePointsStale = true;
    if (!IsCreateRuning()) {
        SampleCurve();
        return;
    }
    // Two entries, because one ReLayout may measure twice: before and after the points are
    // shifted.
    static thread_local TCurveLayout newLayouts[2];
    const TCurveLayout input{FStartPoint, FControlPoint, FEndPoint, FThickness.Value(), FArrowPointShowModes, {}, {}};
    for (const TCurveLayout& known : newLayouts) {
        if (known.SameInput(input)) {
            FCurveCenterPoint = known.Center;
            FCurveRect = known.Rect;
            return;
        }
    }
    SampleCurve();
    // Moves the newer entry to the second place; the older one lands in the first and is
    // overwritten.
    std::swap(newLayouts[0], newLayouts[1]);
    newLayouts[0] = input;
    newLayouts[0].Center = FCurveCenterPoint;
    newLayouts[0].Rect = FCurveRect;
}

void TVellArrowBase::SampleCurve()
{
    // The samples' extremes widened by half the thickness, as widening each
    // sample would give them: adding the same number keeps their order.
    const qreal half = FThickness.Value() / 2;
    const TCurveSampleRange xs = QuadCurveSampleRange(FStartPoint, FControlPoint, FEndPoint, Qt::Horizontal, SampleCount);
    const TCurveSampleRange ys = QuadCurveSampleRange(FStartPoint, FControlPoint, FEndPoint, Qt::Vertical, SampleCount);
    // The ends are added by themselves because the samples stop short of the end point.
    const qreal minX = std::min(std::min(FStartPoint.x(), FEndPoint.x()), xs.Min - half);
    const qreal maxX = std::max(std::max(FStartPoint.x(), FEndPoint.x()), xs.Max + half);
    const qreal minY = std::min(std::min(FStartPoint.y(), FEndPoint.y()), ys.Min - half);
    const qreal maxY = std::max(std::max(FStartPoint.y(), FEndPoint.y()), ys.Max + half);
    FCurveCenterPoint = Sample(SampleCount / 2 - 1);
    QRectF bounds(QPointF(minX, minY), QPointF(maxX, maxY));
    if (FArrowPointShowModes.testFlag(TVellArrowPointShowMode::maStartArrow))
        bounds |= HeadRect(FStartPoint);
    if (FArrowPointShowModes.testFlag(TVellArrowPointShowMode::maEndArrow))
        bounds |= HeadRect(FEndPoint);
    // The top-left is rounded since it becomes the component's origin; the bottom-right stays
    // exact until ReLayout rounds the size.
    FCurveRect = QRectF(QPointF(Round(bounds.left()), Round(bounds.top())), bounds.bottomRight());
    const qreal thickness = FThickness.Value();
    // Rounding the corner can eat up a thin side. A horizontal line at y = 0 with thickness 1
    // spans -0.5 to 0.5; its top rounds to 0, leaving 0.5, which ReLayout would round to a height
    // of 0.
    if (FCurveRect.width() < thickness)
        FCurveRect.setWidth(thickness);
    else if (FCurveRect.height() < thickness)
        FCurveRect.setHeight(thickness);
}

// The bounds follow the curve: the component moves so that its origin is
// the curve's top-left, and the points move the other way, so the curve
// stays where it was on the page.
void TVellArrowBase::ReLayout()
{
    ComputeSamples();
    const QPointF oldPos = Position();
    // For a new arrow at (0, 0) with both heads, the start head reaches -6.17, rounded to -6. The
    // component moves to (-6, -6), delta is (6, 6), and the start becomes (6, 6): the same place
    // on the page.
    const QPointF newPos = RoundPoint(oldPos + FCurveRect.topLeft());
    const QPointF delta = RoundPoint(oldPos - newPos);
    FIsLayingOut = true;
    // Calls the base version directly, so the override below does not take the layout's own move
    // for one by the user.
    TVellTextComponent::SetBounds(newPos.x(), newPos.y(), Round(FCurveRect.width()), Round(FCurveRect.height()));
    FIsLayingOut = false;
    FOldPos = Position();
    FControlPoint += delta;
    FStartPoint += delta;
    FEndPoint += delta;
    FCurveCenterPoint += delta;
    // Unmoved points give the same samples again; most layouts move none.
    if (!delta.isNull())
        ComputeSamples();
    if (Parent())
        NotifyComPropsChanged(*this, {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Width"),
                                      QStringLiteral("Height")});
    if (auto* worker = dynamic_cast<IVellGroupPageWorker*>(PageWorker()))
        worker->RefreshSelectFrame();
    if (IVellCurveAdjuster* adjuster = EditingAdjuster()) {
        // The points were shifted and the component moved, so the adjuster needs fresh values
        // before it is shown.
        CopyPointsToAdjuster();
        adjuster->ShowSelf();
    }
    ComputeHeadAngles();
    DropHeadBitmaps();
}

// At either end the tangent of a quadratic curve runs through the control point, so one control
// point serves both heads.
void TVellArrowBase::ComputeHeadAngles()
{
    FStartRotationAngle = HeadAngle(FStartPoint, FControlPoint);
    FEndRotationAngle = HeadAngle(FEndPoint, FControlPoint);
}

void TVellArrowBase::DropHeadBitmaps()
{
    FStartHeadBmp = QImage();
    FEndHeadBmp = QImage();
}

// Recoloured and turned on first use, then kept until DropHeadBitmaps. A picture that can't be
// loaded is not remembered, so the next call tries again and returns a null image meanwhile.
QImage TVellArrowBase::HeadBitmap(bool atStart)
{
    QImage& cached = atStart ? FStartHeadBmp : FEndHeadBmp;
    if (!cached.isNull())
        return cached;
    // Skins whose catalogue entry lists no picture take the wireframe one.
    const QImage picture = Model() && !Model()->ImageAssetData().empty()
                               ? Model()->ImageAssetData().front()->GetResourceBitmap()
                               : TryLoadComPicture(ComPicturesFolder(TVellComponentSkinType::McWireframe) +
                                                   QStringLiteral("/arrowpoint"));
    if (picture.isNull())
        return {};
    QImage head = RecolorBitmap(picture, Color());
    RotateBitmap(head, atStart ? FStartRotationAngle : FEndRotationAngle);
    cached = head;
    return cached;
}

void TVellArrowBase::SetBounds(qreal x, qreal y, qreal width, qreal height)
{
    const QRectF before = BoundsRect();
    TVellTextComponent::SetBounds(x, y, width, height);
    if (FIsLayingOut || BoundsRect() == before)
        return;
    // How far this move went: from (10, 10) to (15, 10) gives (5, 0). The local points move along
    // with the component, so the adjuster alone needs new values.
    FMoveOffset = Position() - FOldPos;
    FOldPos = Position();
    CopyPointsToAdjuster();
}

void TVellArrowBase::SetWidth(qreal value)
{
    // During layout, reading and creation the points are set separately, so the width is stored
    // without moving an end.
    if (FIsLayingOut || FIsReading || IsCreateRuning() || value == Width()) {
        TVellTextComponent::SetWidth(value);
        return;
    }
    // The end farther right follows the new width.
    if (FEndPoint.x() >= FStartPoint.x())
        SetEndPoint(QPointF(value, FEndPoint.y()));
    else
        SetStartPoint(QPointF(value, FStartPoint.y()));
}

// Works as SetWidth does, with the lower end following; ends at the same height move the end
// point. The final height is what ReLayout then measures.
void TVellArrowBase::SetHeight(qreal value)
{
    if (FIsLayingOut || FIsReading || IsCreateRuning() || value == Height()) {
        TVellTextComponent::SetHeight(value);
        return;
    }
    if (FEndPoint.y() >= FStartPoint.y())
        SetEndPoint(QPointF(FEndPoint.x(), value));
    else
        SetStartPoint(QPointF(FStartPoint.x(), value));
}

void TVellArrowBase::WHVisibleOnInspector()
{
    if (!FIsCurved)
        return;
    // Exact comparison: an end off by a fraction counts as slanted, and then both sizes are
    // disabled. If the two ends coincide, the line counts as vertical.
    const bool vertical = FStartPoint.x() == FEndPoint.x();
    const bool horizontal = FStartPoint.y() == FEndPoint.y();
    if (vertical)
        SetSizeModes({TComSizeMode::SmVert});
    else if (horizontal)
        SetSizeModes({TComSizeMode::SmHori});
    else
        SetSizeModes({});
    EnablePropInInspector(QStringLiteral("Height"), vertical);
    EnablePropInInspector(QStringLiteral("Width"), horizontal && !vertical);
}

// ---------------------------------------------------------------- label

bool TVellArrowBase::HasLabel() const
{
    // False during a drag, so the label is neither drawn nor hit until AdjusterChanged clears
    // FIsChanging.
    return !FText.isEmpty() && !IsDefaultText(FText) && !FIsChanging;
}

QRectF TVellArrowBase::TextBoxRect() const
{
    if (FText.isEmpty())
        return {};
    const Fmx::TFont font = TextFont();
    // Leaves 6 on each side and 3 above and below. A text of 40 x 15 gives 52 x 21; around (66,
    // 66) its corner is (40, 55.5), rounded to (40, 56).
    const QSizeF size(std::ceil(Fmx::TCanvas::TextWidth(font, FText)) + 12,
                      std::ceil(Fmx::TCanvas::TextHeight(font, FText)) + 6);
    const QPointF centre = FIsTextPosCenter ? FCurveCenterPoint : FStartPoint;
    return QRectF(RoundPoint(centre - QPointF(size.width() / 2, size.height() / 2)), size);
}

QRectF TVellArrowBase::GetValidBound() const
{
    QRectF bound = TVellTextComponent::GetValidBound();
    // A long label can stick out of the curve's bounds, so it is added, moved by Position() into
    // the coordinates the base rectangle uses.
    if (HasLabel())
        bound |= TextBoxRect().translated(Position());
    return bound;
}

// ---------------------------------------------------------------- hit testing

bool TVellArrowBase::DoContainSelectionPoint(const QPointF& p) const
{
    // Each sample is the middle of a square reaching this far each way: 7 at thickness 1, 3 at
    // thickness 5. From 8 on the samples are passed over, and label and heads still count.
    const qreal half = 8 - FThickness.Value();
    if (half > 0)
        for (const QPointF& s : CurvePoints())
            if (std::abs(p.x() - s.x()) <= half && std::abs(p.y() - s.y()) <= half)
                return true;
    if (HasLabel() && TextBoxRect().contains(p))
        return true;
    if (FArrowPointShowModes.testFlag(TVellArrowPointShowMode::maStartArrow) && HeadRect(FStartPoint).contains(p))
        return true;
    return FArrowPointShowModes.testFlag(TVellArrowPointShowMode::maEndArrow) && HeadRect(FEndPoint).contains(p);
}

// Same zones as DoContainSelectionPoint, but rect is in the parent's coordinates, so each zone is
// moved by the position first. Keep the two in step.
bool TVellArrowBase::IntersectsWith(const QRectF& rect) const
{
    const QPointF origin = Position();
    const qreal half = 8 - FThickness.Value();
    if (half > 0)
        for (const QPointF& s : CurvePoints())
            if (QRectF(s + origin - QPointF(half, half), QSizeF(2 * half, 2 * half)).intersects(rect))
                return true;
    if (HasLabel() && TextBoxRect().translated(origin).intersects(rect))
        return true;
    if (FArrowPointShowModes.testFlag(TVellArrowPointShowMode::maStartArrow) &&
        HeadRect(FStartPoint).translated(origin).intersects(rect))
        return true;
    return FArrowPointShowModes.testFlag(TVellArrowPointShowMode::maEndArrow) &&
           HeadRect(FEndPoint).translated(origin).intersects(rect);
}

QPainterPath TVellArrowBase::GetSelectionPath() const
{
    QPainterPath path(FStartPoint);
    path.quadTo(FControlPoint, FEndPoint);
    return path;
}

// ---------------------------------------------------------------- drawing

void TVellArrowBase::DrawContent(Fmx::TCanvas& canvas)
{
    const bool adjusterShown = EditingAdjuster() && EditingAdjuster()->AdjusterControl().Visible();
    // A selected connector keeps its own colour while its adjuster is visible, unless the pointer
    // is over it; a preview is not accented.
    const bool accent = !IsPreview() && PageWorker() && (IsHovered() || (IsSelected() && !adjusterShown));
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, accent ? AccentColor : Color());
    stroke.SetThickness(FThickness.Value());
    stroke.SetDash(StrokeDashToFmx(FDashMode));
    stroke.SetCap(Fmx::TStrokeCap::Flat);
    QPointF start = FStartPoint, control = FControlPoint, end = FEndPoint;
    // A straight line of odd thickness lies on pixel centres.
    if (FIsCurved && int(FThickness.Value()) % 2 == 1) {
        // Turns (10.7, 20.2) into (10.5, 19.5). Just the local copies are changed; the stored
        // points stay exact.
        const auto crisp = [](QPointF p) { return QPointF(std::trunc(p.x()) + 0.5, std::trunc(p.y()) - 0.5); };
        start = crisp(start);
        control = crisp(control);
        end = crisp(end);
    }
    QPainterPath path(start);
    path.quadTo(control, end);
    canvas.DrawPath(path, 1, stroke);

    // Cleared on each drawing, so a head that has been switched off leaves an empty rectangle.
    FStartArrowRect = FEndArrowRect = QRectF();
    if (FArrowPointShowModes.testFlag(TVellArrowPointShowMode::maStartArrow)) {
        FStartArrowRect = HeadRect(FStartPoint);
        const QImage head = HeadBitmap(true);
        canvas.DrawBitmap(head, QRectF(QPointF(), head.size()), FStartArrowRect, 1);
    }
    if (FArrowPointShowModes.testFlag(TVellArrowPointShowMode::maEndArrow)) {
        FEndArrowRect = HeadRect(FEndPoint);
        const QImage head = HeadBitmap(false);
        canvas.DrawBitmap(head, QRectF(QPointF(), head.size()), FEndArrowRect, 1);
    }
    if (!HasLabel())
        return;
    // Drawn last, so that the box covers the line running beneath it.
    const QRectF box = TextBoxRect();
    const qreal inset = FThickness.Value() / 2;
    canvas.FillRect(box.adjusted(inset, inset, -inset, -inset), 5, 5, Fmx::AllCorners, 1,
                    Fmx::TBrush(Fmx::TBrushKind::Solid, FTextBackgroundColor));
    Fmx::TStrokeBrush frame(Fmx::TBrushKind::Solid, FTextBorderColor);
    frame.SetThickness(1);
    canvas.DrawRect(box.adjusted(inset, inset, -inset, -inset), 5, 5, Fmx::AllCorners, 1, frame);
    ApplyCanvasFont(canvas);
    canvas.FillText(box.adjusted(6, 0, -6, 0), FText, false, 1, {}, HoriAlignToTextAlign(TextHAlign()),
                    Fmx::TTextAlign::Center);
}

// ---------------------------------------------------------------- XML

void TVellArrowBase::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropString("controlPoint", ConnectorPointToText(FControlPoint));
    WriteXmlPropString("startPoint", ConnectorPointToText(FStartPoint));
    WriteXmlPropString("endPoint", ConnectorPointToText(FEndPoint));
    WriteXmlPropFloat("thickness", FThickness.Value());
    WriteXmlPropString("dashMode", EnumToText(FDashMode));
    WriteXmlPropInt("textBackgroundColor", qint64(FTextBackgroundColor));
    WriteXmlPropInt("textBorderColor", qint64(FTextBorderColor));
    const auto flag = [this](TVellArrowPointShowMode mode) {
        return FArrowPointShowModes.testFlag(mode) ? QStringLiteral("1") : QStringLiteral("0");
    };
    WriteXmlPropString("showStartArrow", flag(TVellArrowPointShowMode::maStartArrow));
    WriteXmlPropString("showEndArrow", flag(TVellArrowPointShowMode::maEndArrow));
    WriteXmlPropBool("isCurved", FIsCurved);
    WriteXmlPropBool("isTextPosCenter", FIsTextPosCenter);
}

void TVellArrowBase::XMLToProperty(pugi::xml_node comNode)
{
    // Keeps SetWidth and SetHeight from moving the ends while the base reads the stored size. It
    // must be cleared on an exception too, or later size changes would no longer move them.
    FIsReading = true;
    try {
        TVellTextComponent::XMLToProperty(comNode);
    } catch (...) {
        FIsReading = false;
        throw;
    }
    FIsReading = false;
    // Written straight to the fields rather than through the setters, so one ReLayout at the end
    // does for everything read here.
    FControlPoint = ConnectorPointFromText(ReadXmlPropString("controlPoint"));
    FStartPoint = ConnectorPointFromText(ReadXmlPropString("startPoint"));
    FEndPoint = ConnectorPointFromText(ReadXmlPropString("endPoint"));
    // Stored thicknesses outside the range are brought back into it.
    const float thickness = std::clamp(ReadXmlPropFloat("thickness"), FThickness.Min(),
                                       FThickness.Max());
    // NaN passes through std::clamp unchanged, because its comparisons are false; it becomes the
    // minimum here.
    FThickness.SetValue(std::isfinite(thickness) ? thickness : FThickness.Min());
    TVellStrokeDash dash = TVellStrokeDash::SdSolid;
    EnumFromText(ReadXmlPropString("dashMode"), dash);
    FDashMode = dash;
    SetTextBackgroundColor(Fmx::TAlphaColor(quint64(ReadXmlPropInt64("textBackgroundColor"))));
    SetTextBorderColor(Fmx::TAlphaColor(quint64(ReadXmlPropInt64("textBorderColor"))));
    TVellArrowPointShowModes modes;
    if (ReadXmlPropString("showStartArrow") == QLatin1String("1"))
        modes |= TVellArrowPointShowMode::maStartArrow;
    if (ReadXmlPropString("showEndArrow") == QLatin1String("1"))
        modes |= TVellArrowPointShowMode::maEndArrow;
    FArrowPointShowModes = modes;
    FIsCurved = ReadXmlPropBool("isCurved");
    // Points are stored as whole numbers, so a stored midpoint may be off the line: between (0, 0)
    // and (5, 4) it is (2.5, 2), written as "(2,2)". Computing it again keeps the line straight.
    if (FIsCurved)
        FControlPoint = Midpoint(FStartPoint, FEndPoint);
    SetIsTextPosCenter(ReadXmlPropBool("isTextPosCenter"));
    CopyPointsToAdjuster();
    ReLayout();
}

// The two kinds differ in their defaults: "Arrow" carries isCommentCom, while "Line" has isCurved
// set to "True", which means straight here. An empty point text parses as (0, 0).
void RegisterConnectorKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Arrow", TVellArrow, "Color", "TextHAlignEnum", "MultilineText", "Thickness");
    PLV_COM_DEFAULTS(registry, "Arrow", {"color", "0xFF666666"}, {"isCommentCom", "True"}, {"textAlign", "HaCenter"},
                     {"textVAlign", "VaTop"}, {"controlPoint", ""}, {"startPoint", ""}, {"endPoint", ""},
                     {"thickness", "1"}, {"dashMode", "SdSolid"}, {"textBackgroundColor", "0xFFFFFFFF"},
                     {"textBorderColor", "0xFF666666"}, {"showStartArrow", "0"}, {"showEndArrow", "0"},
                     {"isCurved", "False"}, {"isTextPosCenter", "True"});
    PLV_COM_KIND(registry, "Line", TVellLine, "Color", "TextHAlignEnum", "MultilineText", "Thickness");
    PLV_COM_DEFAULTS(registry, "Line", {"color", "0xFF666666"}, {"textAlign", "HaCenter"}, {"textVAlign", "VaTop"},
                     {"controlPoint", ""}, {"startPoint", ""}, {"endPoint", ""}, {"thickness", "1"},
                     {"dashMode", "SdSolid"}, {"textBackgroundColor", "0xFFFFFFFF"},
                     {"textBorderColor", "0xFF666666"}, {"showStartArrow", "0"}, {"showEndArrow", "0"},
                     {"isCurved", "True"}, {"isTextPosCenter", "True"});
}
