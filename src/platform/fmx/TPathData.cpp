/*
 * Turns path-data text or drawing calls into a flat point list, and builds a QPainterPath from
 * that list on demand. TPathReader scans the text once and calls the same public building methods
 * that other code uses. Quadratic curves and arcs are stored as cubics, each taking three
 * consecutive CurveTo entries, and a Close entry carries the start of its figure so that LastPoint
 * stays right after it. Edits end in Changed, which drops the cached path before notifying the
 * owner.
 */
#include "platform/fmx/TPathData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Fmx {

namespace {

constexpr double Pi = std::numbers::pi;

QPointF Rotate(QPointF v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {c * v.x() - s * v.y(), s * v.x() + c * v.y()};
}

// Signed angle from u to v in radians, from their cross and dot products, so the vectors need not
// have unit length. From (1, 0) to (0, 1) it is +Pi / 2.
double VectorAngle(QPointF u, QPointF v)
{
    return std::atan2(u.x() * v.y() - u.y() * v.x(), u.x() * v.x() + u.y() * v.y());
}

// ---- path-data text reader ----

class TPathReader {
public:
    explicit TPathReader(const QString& text) : FText(text) {}

    bool Read(TPathData& path, QString& error);

private:
    void SkipSeparators()
    {
        while (FPos < FText.size() && (FText[FPos].isSpace() || FText[FPos] == QLatin1Char(',')))
            ++FPos;
    }
    bool AtEnd()
    {
        SkipSeparators();
        return FPos >= FText.size();
    }
    // Only looks ahead: a sign or a dot is enough here, and Number decides whether a real number
    // follows.
    bool AtNumber()
    {
        SkipSeparators();
        if (FPos >= FText.size())
            return false;
        const QChar c = FText[FPos];
        return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.');
    }
    std::optional<double> Number();
    std::optional<bool> Flag();
    std::optional<QPointF> Point()
    {
        const auto x = Number();
        if (!x)
            return std::nullopt;
        // When y is missing, x stays consumed; the callers abandon the whole read in that case.
        const auto y = Number();
        if (!y)
            return std::nullopt;
        return QPointF(*x, *y);
    }
    // Returns false so that callers can report and leave in one statement.
    bool Fail(QString& error, const QString& what)
    {
        error = QStringLiteral("Invalid path data at position %1: %2").arg(FPos).arg(what);
        return false;
    }
    bool ReadCommand(QChar command, TPathData& path, QString& error);

    // Held by reference, so the string must outlive the reader.
    const QString& FText;
    qsizetype FPos = 0;
    // The control point of the preceding Q or T in absolute coordinates, empty after other
    // commands.
    std::optional<QPointF> FLastQuadControl;
};

std::optional<double> TPathReader::Number()
{
    SkipSeparators();
    const qsizetype start = FPos;
    auto digits = [&] {
        const qsizetype from = FPos;
        while (FPos < FText.size() && FText[FPos].isDigit() && FText[FPos].unicode() < 128)
            ++FPos;
        return FPos - from;
    };
    if (FPos < FText.size() && (FText[FPos] == QLatin1Char('-') || FText[FPos] == QLatin1Char('+')))
        ++FPos;
    // Digits on both sides of the dot are counted together, so "5." and ".5" are numbers while "-"
    // and "." are not. Scanning stops at a second dot or a sign, so "1.5.5" reads as 1.5 and .5,
    // and "10-5" as 10 and -5.
    qsizetype count = digits();
    if (FPos < FText.size() && FText[FPos] == QLatin1Char('.')) {
        ++FPos;
        count += digits();
    }
    if (count == 0) {
        FPos = start;
        return std::nullopt;
    }
    if (FPos < FText.size() && (FText[FPos] == QLatin1Char('e') || FText[FPos] == QLatin1Char('E'))) {
        const qsizetype mark = FPos++;
        if (FPos < FText.size() && (FText[FPos] == QLatin1Char('-') || FText[FPos] == QLatin1Char('+')))
            ++FPos;
        if (digits() == 0)
            FPos = mark; // "2e" is the number 2 followed by junk
    }
    bool ok = false;
    const double value = FText.mid(start, FPos - start).toDouble(&ok);
    // An exponent too large for a double, such as 1e999, ends here and counts as a missing number
    // rather than being clamped.
    if (!ok || !std::isfinite(value)) {
        FPos = start;
        return std::nullopt;
    }
    // Far beyond any drawing, and small enough that the arc arithmetic on it
    // stays finite.
    constexpr double MaxCoordinate = 1e9;
    if (std::abs(value) > MaxCoordinate)
        return std::copysign(MaxCoordinate, value);
    return value;
}

// Arc flags are single digits that need no separator ("a5 5 0 105 5").
std::optional<bool> TPathReader::Flag()
{
    SkipSeparators();
    // Only one character is taken, so in "105 5" the flags are 1 and 0 and the end point is (5,
    // 5).
    if (FPos < FText.size() && (FText[FPos] == QLatin1Char('0') || FText[FPos] == QLatin1Char('1')))
        return FText[FPos++] == QLatin1Char('1');
    return std::nullopt;
}

bool TPathReader::Read(TPathData& path, QString& error)
{
    // Kept across passes, so further numbers without a letter repeat the last command: "M0 0 10 0
    // 10 10" is a move and two lines.
    QChar command;
    bool first = true;
    while (!AtEnd()) {
        const QChar c = FText[FPos];
        if (c.isLetter()) {
            command = c;
            ++FPos;
        } else if (command.isNull() || command == QLatin1Char('z') || command == QLatin1Char('Z')) {
            // Z takes no numbers, so repeating it implicitly would consume nothing and the loop
            // would never end.
            return Fail(error, QStringLiteral("a command letter is expected"));
        } else if (command == QLatin1Char('M')) {
            command = QLatin1Char('L'); // extra pairs after a move are lines
        } else if (command == QLatin1Char('m')) {
            command = QLatin1Char('l');
        }
        if (first && command != QLatin1Char('M') && command != QLatin1Char('m'))
            return Fail(error, QStringLiteral("path data must start with a move"));
        first = false;
        // On failure the path keeps what was read so far; Parse discards it.
        if (!ReadCommand(command, path, error))
            return false;
    }
    return true;
}

bool TPathReader::ReadCommand(QChar command, TPathData& path, QString& error)
{
    const bool relative = command.isLower();
    // Zero for absolute commands, so the cases below can add origin either way. After a close,
    // LastPoint is the start of the closed figure, where relative drawing resumes.
    const QPointF origin = relative && !path.IsEmpty() ? path.LastPoint() : QPointF();
    const QChar upper = command.toUpper();
    std::optional<QPointF> quadControl;
    auto missing = [&] { return Fail(error, QStringLiteral("numbers missing after '%1'").arg(command)); };
    switch (upper.unicode()) {
    case 'Z':
        path.ClosePath();
        break;
    case 'M': {
        const auto p = Point();
        if (!p)
            return missing();
        path.MoveTo(origin + *p);
        break;
    }
    case 'L': {
        const auto p = Point();
        if (!p)
            return missing();
        path.LineTo(origin + *p);
        break;
    }
    case 'H': {
        const auto x = Number();
        if (!x)
            return missing();
        path.HLineTo(relative ? origin.x() + *x : *x);
        break;
    }
    case 'V': {
        const auto y = Number();
        if (!y)
            return missing();
        path.VLineTo(relative ? origin.y() + *y : *y);
        break;
    }
    case 'C': {
        // Each point is read only if the one before it succeeded, so testing the last one covers
        // all three.
        const auto c1 = Point(), c2 = c1 ? Point() : std::nullopt, end = c2 ? Point() : std::nullopt;
        if (!end)
            return missing();
        path.CurveTo(origin + *c1, origin + *c2, origin + *end);
        break;
    }
    case 'S': {
        const auto c2 = Point(), end = c2 ? Point() : std::nullopt;
        if (!end)
            return missing();
        path.SmoothCurveTo(origin + *c2, origin + *end);
        break;
    }
    case 'Q': {
        const auto c = Point(), end = c ? Point() : std::nullopt;
        if (!end)
            return missing();
        quadControl = origin + *c;
        path.QuadCurveTo(*quadControl, origin + *end);
        break;
    }
    case 'T': {
        const auto end = Point();
        if (!end)
            return missing();
        const QPointF current = path.LastPoint();
        // Mirrors the previous control point about the current point: control (5, 5) and current
        // point (10, 0) give (15, -5). Without a preceding Q or T the curve becomes a straight
        // line.
        quadControl = FLastQuadControl ? 2 * current - *FLastQuadControl : current;
        path.QuadCurveTo(*quadControl, origin + *end);
        break;
    }
    case 'A': {
        const auto radius = Point();
        const auto rotation = radius ? Number() : std::nullopt;
        const auto large = rotation ? Flag() : std::nullopt;
        const auto sweep = large ? Flag() : std::nullopt;
        const auto end = sweep ? Point() : std::nullopt;
        if (!end)
            return missing();
        // The building method takes an absolute end point, while the radii and the rotation are
        // the same for a and A.
        path.ArcTo(*radius, *rotation, *large, *sweep, origin + *end);
        break;
    }
    default:
        // Steps back onto the letter so that the reported position points at it.
        --FPos;
        return Fail(error, QStringLiteral("unknown command '%1'").arg(command));
    }
    // Only Q and T fill quadControl, so any other command ends the chain of reflected curves.
    FLastQuadControl = quadControl;
    // Reports a stray character at its own position instead of as missing numbers on the next
    // pass. Z is left out because Read itself demands a letter after it.
    if (upper != QLatin1Char('Z') && !AtEnd() && !AtNumber() && !FText[FPos].isLetter())
        return Fail(error, QStringLiteral("unexpected character '%1'").arg(FText[FPos]));
    return true;
}

} // namespace

// ---- construction and parsing ----

TPathData::TPathData(const TPathData& other) : FPoints(other.FPoints), FLastControl(other.FLastControl) {}

// Takes over the outline but keeps this object's own OnChanged and calls it, so a control stays
// connected to its data. Self-assignment changes nothing and does not notify.
TPathData& TPathData::operator=(const TPathData& other)
{
    if (&other != this) {
        FPoints = other.FPoints;
        FLastControl = other.FLastControl;
        FParseError.clear();
        Changed();
    }
    return *this;
}

std::optional<TPathData> TPathData::Parse(const QString& data, QString* error)
{
    // Built in a local object without a listener, so callers see neither intermediate changes nor
    // a half-read outline.
    TPathData path;
    QString message;
    TPathReader reader(data);
    if (!reader.Read(path, message)) {
        if (error)
            *error = message;
        return std::nullopt;
    }
    return path;
}

bool TPathData::SetData(const QString& data)
{
    QString error;
    std::optional<TPathData> parsed = Parse(data, &error);
    // Invalid text empties the outline instead of keeping the old one, and the listener hears of
    // it either way.
    FPoints = parsed ? parsed->FPoints : QList<TPathPoint>();
    // A smooth curve added after this starts from the current point, even if the text ended in a
    // cubic.
    FLastControl.reset();
    FParseError = error;
    Changed();
    return parsed.has_value();
}

// ---- building ----

void TPathData::Changed()
{
    // Dropped before the callback, because a listener may ask for Path at once.
    FCachedPath.reset();
    if (OnChanged)
        OnChanged();
}

void TPathData::Add(TPathPointKind kind, QPointF point)
{
    FPoints.append({kind, point});
    FLastControl.reset();
    Changed();
}

QPointF TPathData::FigureStart() const
{
    for (qsizetype i = FPoints.size() - 1; i >= 0; --i)
        if (FPoints[i].Kind == TPathPointKind::MoveTo)
            return FPoints[i].Point;
    return {};
}

// Drawing after a close (or on an empty outline) starts a new figure at the
// current point, as in path-data text.
void TPathData::EnsureFigure()
{
    // Appends without calling Changed; the callers do so once their own points are in.
    if (FPoints.isEmpty() || FPoints.back().Kind == TPathPointKind::Close)
        FPoints.append({TPathPointKind::MoveTo, LastPoint()});
}

QPointF TPathData::LastPoint() const
{
    return FPoints.isEmpty() ? QPointF() : FPoints.back().Point;
}

void TPathData::Clear()
{
    FPoints.clear();
    FLastControl.reset();
    Changed();
}

void TPathData::MoveTo(QPointF point)
{
    Add(TPathPointKind::MoveTo, point);
}

void TPathData::LineTo(QPointF point)
{
    EnsureFigure();
    Add(TPathPointKind::LineTo, point);
}

void TPathData::HLineTo(qreal x)
{
    LineTo({x, LastPoint().y()});
}

void TPathData::VLineTo(qreal y)
{
    LineTo({LastPoint().x(), y});
}

void TPathData::CurveTo(QPointF control1, QPointF control2, QPointF end)
{
    EnsureFigure();
    // All three entries carry the CurveTo kind, and Path relies on finding them together in this
    // order.
    FPoints.append({TPathPointKind::CurveTo, control1});
    FPoints.append({TPathPointKind::CurveTo, control2});
    FPoints.append({TPathPointKind::CurveTo, end});
    Changed();
    FLastControl = control2;
}

void TPathData::SmoothCurveTo(QPointF control2, QPointF end)
{
    const QPointF current = LastPoint();
    // Reflects the second control point of the preceding cubic; after any other segment the
    // current point serves instead.
    const QPointF control1 = FLastControl ? 2 * current - *FLastControl : current;
    CurveTo(control1, control2, end);
}

void TPathData::QuadCurveTo(QPointF control, QPointF end)
{
    const QPointF start = LastPoint();
    // Exact conversion to a cubic: each control point lies two thirds of the way from an end to
    // the quadratic one. Start (0, 0), control (3, 3) and end (6, 0) give (2, 2) and (4, 2).
    CurveTo(start + (control - start) * (2.0 / 3), end + (control - end) * (2.0 / 3), end);
    // CurveTo has just stored a control point; clearing it keeps a following smooth cubic from
    // reflecting a quadratic.
    FLastControl.reset();
}

void TPathData::ArcTo(QPointF radius, float xAxisRotation, bool largeArc, bool sweep, QPointF end)
{
    const QPointF start = LastPoint();
    if (start == end && !FPoints.isEmpty())
        return;
    double rx = std::abs(radius.x());
    double ry = std::abs(radius.y());
    if (rx == 0 || ry == 0) {
        LineTo(end);
        return;
    }
    // Endpoint to centre parameterisation of an SVG arc.
    const double phi = xAxisRotation * Pi / 180;
    const QPointF p1 = Rotate((start - end) / 2, -phi);
    const double lambda = p1.x() * p1.x() / (rx * rx) + p1.y() * p1.y() / (ry * ry);
    // Radii too small to span the two points grow evenly until they just do. From (0, 0) to (10,
    // 0) with radii of 2, lambda is 6.25, so both become 5 and the arc is a half circle.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double numerator = rx * rx * ry * ry - rx * rx * p1.y() * p1.y() - ry * ry * p1.x() * p1.x();
    const double denominator = rx * rx * p1.y() * p1.y() + ry * ry * p1.x() * p1.x();
    // After such scaling the numerator is zero in theory, and rounding may push it slightly below;
    // the clamp keeps the root real.
    double coefficient = denominator > 0 ? std::sqrt(std::max(0.0, numerator / denominator)) : 0;
    // Two ellipses of this size pass through both points; the sign picks the centre that matches
    // the flags.
    if (largeArc == sweep)
        coefficient = -coefficient;
    const QPointF c1(coefficient * rx * p1.y() / ry, -coefficient * ry * p1.x() / rx);
    const QPointF center = Rotate(c1, phi) + (start + end) / 2;
    // Directions from the centre to the start and the end, with the radii divided out so that they
    // lie on a unit circle.
    const QPointF u((p1.x() - c1.x()) / rx, (p1.y() - c1.y()) / ry);
    const QPointF v((-p1.x() - c1.x()) / rx, (-p1.y() - c1.y()) / ry);
    const double theta = VectorAngle({1, 0}, u);
    double delta = std::fmod(VectorAngle(u, v), 2 * Pi);
    // The angle found is the shorter way round; a full turn is added or taken off when the sweep
    // flag asks for the other direction, so -90 degrees becomes 270.
    if (!sweep && delta > 0)
        delta -= 2 * Pi;
    else if (sweep && delta < 0)
        delta += 2 * Pi;

    if (!std::isfinite(delta) || !std::isfinite(theta) || !std::isfinite(center.x()) || !std::isfinite(center.y())) {
        // Extreme radii or points leave no arc to follow.
        LineTo(end);
        return;
    }
    EnsureFigure();
    // One cubic per quarter turn at most. The small allowance keeps a quarter turn that rounding
    // made a little too large from being split in two.
    const int segments = std::max(1, int(std::ceil(std::abs(delta) / (Pi / 2) - 1e-9)));
    const double step = delta / segments;
    // Handle length relative to the tangent, about 0.5523 for a quarter turn. It takes the sign of
    // step, so arcs running backwards get their handles turned round.
    const double k = 4.0 / 3 * std::tan(step / 4);
    auto pointAt = [&](double angle) { return center + Rotate({rx * std::cos(angle), ry * std::sin(angle)}, phi); };
    auto tangentAt = [&](double angle) { return Rotate({-rx * std::sin(angle), ry * std::cos(angle)}, phi); };
    for (int i = 0; i < segments; ++i) {
        const double a0 = theta + i * step;
        const double a1 = a0 + step;
        // The last piece ends on the requested point itself, so rounding does not shift whatever
        // is drawn next.
        const QPointF to = i + 1 == segments ? end : pointAt(a1);
        FPoints.append({TPathPointKind::CurveTo, pointAt(a0) + k * tangentAt(a0)});
        FPoints.append({TPathPointKind::CurveTo, to - k * tangentAt(a1)});
        FPoints.append({TPathPointKind::CurveTo, to});
    }
    FLastControl.reset();
    Changed();
}

void TPathData::ClosePath()
{
    // A second close in a row, or one on an empty outline, adds nothing.
    if (FPoints.isEmpty() || FPoints.back().Kind == TPathPointKind::Close)
        return;
    Add(TPathPointKind::Close, FigureStart());
}

void TPathData::AddEllipse(const QRectF& rect)
{
    const QPointF c = rect.center();
    const QPointF r(rect.width() / 2, rect.height() / 2);
    // This is the point where AddArc begins at angle 0, so no joining line is added. The listener
    // is called three times for one ellipse.
    MoveTo({c.x() + r.x(), c.y()});
    AddArc(c, r, 0, 360);
    ClosePath();
}

// Continues the current figure with a line to the arc's start (or starts a
// figure there), then follows the arc in quarter-turn cubic pieces.
void TPathData::AddArc(QPointF center, QPointF radius, float startAngle, float sweepAngle)
{
    // Degrees are reduced to one turn before conversion, so 450 acts as 90; an infinite or NaN
    // start counts as 0.
    const double a0 = std::isfinite(startAngle) ? std::fmod(double(startAngle), 360.0) * Pi / 180 : 0;
    // More than a full turn draws nothing more; a NaN sweep draws nothing.
    const double sweep = std::isfinite(sweepAngle) ? std::clamp(double(sweepAngle), -360.0, 360.0) * Pi / 180 : 0;
    auto pointAt = [&](double angle) {
        return center + QPointF(radius.x() * std::cos(angle), radius.y() * std::sin(angle));
    };
    auto tangentAt = [&](double angle) { return QPointF(-radius.x() * std::sin(angle), radius.y() * std::cos(angle)); };
    const QPointF first = pointAt(a0);
    if (FPoints.isEmpty() || FPoints.back().Kind == TPathPointKind::Close)
        FPoints.append({TPathPointKind::MoveTo, first});
    else if (LastPoint() != first)
        FPoints.append({TPathPointKind::LineTo, first});
    const int segments = std::max(1, int(std::ceil(std::abs(sweep) / (Pi / 2) - 1e-9)));
    const double step = sweep / segments;
    const double k = 4.0 / 3 * std::tan(step / 4);
    // With no sweep the figure still gains its starting point or joining line, but no curve.
    for (int i = 0; i < segments && sweep != 0; ++i) {
        const double from = a0 + i * step;
        const double to = from + step;
        FPoints.append({TPathPointKind::CurveTo, pointAt(from) + k * tangentAt(from)});
        FPoints.append({TPathPointKind::CurveTo, pointAt(to) - k * tangentAt(to)});
        FPoints.append({TPathPointKind::CurveTo, pointAt(to)});
    }
    FLastControl.reset();
    Changed();
}

// ---- reading ----

const QPainterPath& TPathData::Path() const
{
    // Built on first use and kept until the next change. The returned reference points into this
    // cache, so a caller that edits the outline meanwhile needs its own copy.
    if (!FCachedPath) {
        QPainterPath path;
        // Path-data text is written for the non-zero rule.
        path.setFillRule(Qt::WindingFill);
        for (qsizetype i = 0; i < FPoints.size(); ++i) {
            const TPathPoint& p = FPoints[i];
            switch (p.Kind) {
            case TPathPointKind::MoveTo:
                path.moveTo(p.Point);
                break;
            case TPathPointKind::LineTo:
                path.lineTo(p.Point);
                break;
            case TPathPointKind::CurveTo:
                if (i + 2 < FPoints.size())
                    path.cubicTo(p.Point, FPoints[i + 1].Point, FPoints[i + 2].Point);
                // Together with the loop's own increment this passes the whole triple; an
                // incomplete one at the end is skipped.
                i += 2;
                break;
            case TPathPointKind::Close:
                // Qt resets its current point to (0, 0) here, so drawing after a close depends on
                // the MoveTo entry that EnsureFigure or AddArc inserts.
                path.closeSubpath();
                break;
            }
        }
        FCachedPath = path;
    }
    return *FCachedPath;
}

QRectF TPathData::GetBounds() const
{
    if (FPoints.isEmpty())
        return {};
    // Encloses the curve itself rather than its control points, so handles lying outside do not
    // enlarge the result.
    return Path().boundingRect();
}

} // namespace Fmx
