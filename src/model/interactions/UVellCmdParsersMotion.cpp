/*
 * Turns move, resize, scale, rotate and scroll commands into property changes of their target.
 * Apart from scrolling, each parser records the initial values, works out a start and an end, and
 * then either adds float animations to the list or stores a DirectProc that sets the end values. A
 * normal run also saves its start and end swapped through SetRecovery; a run with IsDoRecovery
 * reads those in place of the parameters and so goes back. Scrolling sets its position during the
 * parsing itself. The target must exist when parsing begins, while a DirectProc looks it up again
 * when it runs.
 */
#include "model/interactions/UVellCmdParsersMotion.h"

#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellRunTimeTargetsIntf.h"

#include <QPointF>
#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace {

const QString KX = QStringLiteral("X");
const QString KY = QStringLiteral("Y");

// The anchor of a box as fractions of its width and height.
struct TAnchor {
    double H = 0.5;
    double V = 0.5;
};

// Resize anchors 0..8; anything else acts as the centre.
TAnchor ResizeAnchor(int direction)
{
    // A fraction of 0 is the left or top edge, 1 the right or bottom. Number 0 is the top left
    // corner here but the centre in ScaleAnchor, so the two tables cannot stand in for each other.
    static const TAnchor anchors[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5, 0.5}, {0, 0.5}, {1, 0.5}, {0.5, 0}, {0.5, 1}};
    return direction >= 0 && direction < 9 ? anchors[direction] : TAnchor();
}

// Scale anchors 0..8; the custom anchor (9) and unknown values act as the
// centre.
TAnchor ScaleAnchor(int direction)
{
    static const TAnchor anchors[] = {{0.5, 0.5}, {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0.5}, {1, 0.5}, {0.5, 0}, {0.5, 1}};
    return direction >= 0 && direction < 9 ? anchors[direction] : TAnchor();
}

// Mode 4 gives the centre through the default, and so does mode 9, whose values the rotate parser
// then replaces with the custom centre.
TAnchor RotationCentre(int mode)
{
    switch (mode) {
    case 0: return {0, 0};
    case 1: return {1, 0};
    case 2: return {0, 1};
    case 3: return {1, 1};
    case 5: return {0, 0.5};
    case 6: return {1, 0.5};
    case 7: return {0.5, 0};
    case 8: return {0.5, 1};
    default: return {};
    }
}

// Names, start and end values of the properties that change.
struct TAniPlan {
    QStringList Names;
    QList<double> From;
    QList<double> To;

    void AddIfChanged(const QString& name, double from, double to)
    {
        // Compared at float precision: 100 and 100.000001 count as equal, and no animation is made
        // for such a difference.
        if (float(from) != float(to))
            Add(name, from, to);
    }
    void Add(const QString& name, double from, double to)
    {
        Names << name;
        From << from;
        To << to;
    }
};

double ClampSize(double value, double minimum)
{
    // A negative minimum counts as 0. The minimum must not exceed MaxSize, because std::clamp
    // needs its bounds in order.
    return std::clamp(value, std::max(0.0, minimum), TVellInteractiveCmdParser::MaxSize);
}

// A relative scale multiplies the current one, which earlier runs may have
// raised to the limit already.
double ClampScale(double value)
{
    const double limit = TVellInteractiveCmdParser::MaxScaleFactor;
    // The limit holds for both signs, so a negative factor keeps its sign: with a limit of L, the
    // result lies between -L and L.
    return std::clamp(value, -limit, limit);
}

// A centre given in pixels of a component only a fraction of a pixel wide.
double ClampFraction(double value)
{
    const double limit = TVellInteractiveCmdParser::MaxCoordinate;
    return std::clamp(value, -limit, limit);
}

} // namespace

void TParser_CmdMove::doParseCommand(TVellFloatAniList& list)
{
    TVellComponent& com = *TargetCom();
    // Recorded before anything is changed, so that the values are those the component had when the
    // command began.
    RecordInitialPropValues(com, {KX, KY});
    QPointF start;
    QPointF end;
    if (IsDoRecovery) {
        start = QPointF(RecoveryNumber("FromX"), RecoveryNumber("FromY"));
        end = QPointF(RecoveryNumber("ToX"), RecoveryNumber("ToY"));
    } else {
        const QPointF current(com.X(), com.Y());
        start = FlagIsTrue("ValueFromCurrent") ? current : QPointF(Coordinate("FromX"), Coordinate("FromY"));
        switch (TCommandMoveMode(Int("MoveMode"))) {
        case TCommandMoveMode::mmMoveBy:
            // The offset counts from the chosen start, not necessarily from where the component
            // is: from (10, 20) by (5, -5) ends at (15, 15).
            end = start + QPointF(Coordinate("ByX"), Coordinate("ByY"));
            break;
        case TCommandMoveMode::mmMoveTo:
            end = QPointF(Coordinate("ToX"), Coordinate("ToY"));
            break;
        case TCommandMoveMode::mmMovePlaceHori:
            // Moves by exactly one width of the component from its present place, whatever the
            // start is: at x = 100 and 40 wide it ends at 60 or 140. The vertical case below does
            // the same with the height.
            end = QPointF(Int("MovePlaceHori") == 0 ? com.X() - com.Width() : com.X() + com.Width(), com.Y());
            break;
        default:
            end = QPointF(com.X(), Int("MovePlaceVert") == 2 ? com.Y() - com.Height() : com.Y() + com.Height());
            break;
        }
        // Stored the wrong way round on purpose: a move from 10 to 110 is saved as from 110 to 10,
        // so the recovery run can use the code below unchanged.
        SetRecovery({{"FromX", end.x()}, {"FromY", end.y()}, {"ToX", start.x()}, {"ToY", start.y()}});
    }
    if (IsNeedAniWork()) {
        CreateFloatAnis(list, {KX, KY}, {start.x(), start.y()}, {end.x(), end.y()});
        return;
    }
    // The end point is copied into the function, but the target is asked for again when it runs,
    // since it may be gone by then.
    DirectProc = [this, end] {
        if (TVellComponent* target = TargetCom())
            target->SetPoisition(float(end.x()), float(end.y()));
    };
}

void TParser_CmdResizeState::doParseCommand(TVellFloatAniList& list)
{
    TVellComponent& com = *TargetCom();
    RecordInitialPropValues(com, {KX, KY, QStringLiteral("Width"), QStringLiteral("Height")});
    const int direction = Int("ResizeDirection");
    QPointF startPos;
    QPointF endPos;
    QSizeF startSize;
    QSizeF endSize;
    if (IsDoRecovery) {
        startPos = QPointF(RecoveryNumber("FromX"), RecoveryNumber("FromY"));
        endPos = QPointF(RecoveryNumber("ToX"), RecoveryNumber("ToY"));
        startSize = QSizeF(RecoveryNumber("FromWidth"), RecoveryNumber("FromHeight"));
        endSize = QSizeF(RecoveryNumber("ToWidth"), RecoveryNumber("ToHeight"));
    } else {
        const QSizeF minimum = com.ComMinSize();
        // A start size from the parameters is brought into the allowed range, while the present
        // size is taken as it is.
        startSize = FlagIsTrue("ValueFromCurrent") ? QSizeF(com.Width(), com.Height())
                                                   : QSizeF(ClampSize(Number("FromWidth"), minimum.width()),
                                                            ClampSize(Number("FromHeight"), minimum.height()));
        const QSizeF to(Number("ToWidth"), Number("ToHeight"));
        // In mode 1 the parameters are the final size, otherwise they are added to the start: 100
        // and -30 give 70. The limits are applied after the sum, so a large negative change stops
        // at the minimum size.
        endSize = Int("ValueMode") == 1 ? to : startSize + to;
        endSize = QSizeF(ClampSize(endSize.width(), minimum.width()), ClampSize(endSize.height(), minimum.height()));
        const TAnchor anchor = ResizeAnchor(direction);
        // The anchor point of the present box stays in place, and both positions are worked out
        // back from it. With x = 100, a width of 50 and the right edge as anchor, the point is
        // 150; a final width of 80 then puts x at 70.
        const QPointF fixed(com.X() + anchor.H * com.Width(), com.Y() + anchor.V * com.Height());
        startPos = fixed - QPointF(anchor.H * startSize.width(), anchor.V * startSize.height());
        endPos = fixed - QPointF(anchor.H * endSize.width(), anchor.V * endSize.height());
        SetRecovery({{"FromX", endPos.x()},
                     {"FromY", endPos.y()},
                     {"ToX", startPos.x()},
                     {"ToY", startPos.y()},
                     {"FromWidth", endSize.width()},
                     {"FromHeight", endSize.height()},
                     {"ToWidth", startSize.width()},
                     {"ToHeight", startSize.height()}});
    }
    // With the top left corner as anchor the position does not change, so X and Y are left out and
    // this command does not write them. Recovery uses the same direction and leaves them out too.
    const bool moves = direction != int(TCommandResizeDirection::rdTopLeft);
    if (IsNeedAniWork()) {
        TAniPlan plan;
        if (moves) {
            plan.AddIfChanged(KX, startPos.x(), endPos.x());
            plan.AddIfChanged(KY, startPos.y(), endPos.y());
        }
        // Only values that differ get an animation, so the plan may hold a single name or none at
        // all.
        plan.AddIfChanged(QStringLiteral("Width"), startSize.width(), endSize.width());
        plan.AddIfChanged(QStringLiteral("Height"), startSize.height(), endSize.height());
        CreateFloatAnis(list, plan.Names, plan.From, plan.To);
        return;
    }
    DirectProc = [this, moves, endPos, endSize] {
        TVellComponent* target = TargetCom();
        if (!target)
            return;
        if (moves)
            target->SetPoisition(float(endPos.x()), float(endPos.y()));
        target->SetWidth(endSize.width());
        target->SetHeight(endSize.height());
    };
}

void TParser_CmdScaleState::doParseCommand(TVellFloatAniList& list)
{
    TVellComponent& com = *TargetCom();
    RecordInitialPropValues(com, {KX, KY, QStringLiteral("ScaleX"), QStringLiteral("ScaleY")});
    const int direction = Int("ScaleDirection");
    QPointF startPos;
    QPointF endPos;
    QPointF startScale;
    QPointF endScale;
    if (IsDoRecovery) {
        startPos = QPointF(RecoveryNumber("FromX"), RecoveryNumber("FromY"));
        endPos = QPointF(RecoveryNumber("ToX"), RecoveryNumber("ToY"));
        startScale = QPointF(RecoveryNumber("FromScaleX"), RecoveryNumber("FromScaleY"));
        endScale = QPointF(RecoveryNumber("ToScaleX"), RecoveryNumber("ToScaleY"));
    } else {
        const QPointF current(com.X(), com.Y());
        const QPointF scale(com.ScaleX(), com.ScaleY());
        startScale = FlagIsFalse("ValueFromCurrent") ? QPointF(ScaleFactor("FromScaleX"), ScaleFactor("FromScaleY")) : scale;
        const QPointF to(ScaleFactor("ToScaleX"), ScaleFactor("ToScaleY"));
        // Outside mode 1 the factors multiply the start scale: 1.5 with a factor of 2 gives 3. The
        // product is limited afterwards, because two allowed factors can exceed the limit
        // together.
        endScale = Int("ValueMode") == 1 ? to : QPointF(startScale.x() * to.x(), startScale.y() * to.y());
        endScale = QPointF(ClampScale(endScale.x()), ClampScale(endScale.y()));
        const TAnchor anchor = ScaleAnchor(direction);
        // The position that keeps the anchor in place when the present scale is replaced by
        // another. At x = 200, 100 wide and centred, going from scale 1 to 2 moves x to 150: the
        // box then spans 150 to 350 instead of 200 to 300, and its middle stays at 250.
        auto shifted = [&](const QPointF& other) {
            return current + QPointF(anchor.H * (scale.x() - other.x()) * com.Width(),
                                     anchor.V * (scale.y() - other.y()) * com.Height());
        };
        // From the present values, the component starts where it is and the end is shifted. With a
        // given start scale the present position is the end, and the start is shifted instead.
        if (FlagIsTrue("ValueFromCurrent")) {
            startPos = current;
            endPos = shifted(endScale);
        } else {
            endPos = current;
            startPos = shifted(startScale);
        }
        SetRecovery({{"FromX", endPos.x()},
                     {"FromY", endPos.y()},
                     {"ToX", startPos.x()},
                     {"ToY", startPos.y()},
                     {"FromScaleX", endScale.x()},
                     {"FromScaleY", endScale.y()},
                     {"ToScaleX", startScale.x()},
                     {"ToScaleY", startScale.y()}});
    }
    // Scaling from the top left corner shifts nothing, so the position is not written, as in
    // resizing.
    const bool moves = direction != int(TCommandScaleDirection::smTopLeft);
    if (IsNeedAniWork()) {
        TAniPlan plan;
        if (moves) {
            plan.AddIfChanged(KX, startPos.x(), endPos.x());
            plan.AddIfChanged(KY, startPos.y(), endPos.y());
        }
        plan.AddIfChanged(QStringLiteral("ScaleX"), startScale.x(), endScale.x());
        plan.AddIfChanged(QStringLiteral("ScaleY"), startScale.y(), endScale.y());
        CreateFloatAnis(list, plan.Names, plan.From, plan.To);
        return;
    }
    DirectProc = [this, moves, endPos, endScale] {
        TVellComponent* target = TargetCom();
        if (!target)
            return;
        if (moves)
            target->SetPoisition(float(endPos.x()), float(endPos.y()));
        target->SetScaleX(float(endScale.x()));
        target->SetScaleY(float(endScale.y()));
    };
}

void TParser_CmdRotateState::doParseCommand(TVellFloatAniList& list)
{
    TVellComponent& com = *TargetCom();
    // The centre is recorded along with the angle because this command changes both, though only
    // the angle is animated.
    RecordInitialPropValues(com, {QStringLiteral("RotateAngle"), QStringLiteral("RotationCenter")});
    double from = 0;
    double to = 0;
    if (IsDoRecovery) {
        from = RecoveryNumber("FromAngle");
        to = RecoveryNumber("ToAngle");
    } else {
        from = FlagIsFalse("ValueFromCurrent") ? Angle("FromAngle") : com.RotateAngle();
        // The start angle is applied during parsing, before the centre changes and before an
        // animation or DirectProc runs.
        com.SetRotateAngle(float(from));
        const bool absolute = Int("ValueMode") != 0;
        switch (Int("RotateDirection")) {
        case int(TCommandRotateDirection::rmClockwise):
            // In absolute mode both directions end at the given angle. Otherwise clockwise adds
            // and counterclockwise subtracts: from 30 by 45 gives 75 or -15. The sum is not
            // wrapped, so 350 and 20 give 370 and the turn goes on past the full circle.
            to = absolute ? Angle("ToAngle") : from + Angle("ToAngle");
            break;
        case int(TCommandRotateDirection::rmCounterClockwise):
            to = absolute ? Angle("ToAngle") : from - Angle("ToAngle");
            break;
        default:
            break;
        }
        const int centreMode = Int("CenterMode");
        TAnchor centre = RotationCentre(centreMode);
        if (centreMode == 9) {
            // Pixels become a fraction of the size: 50 in a width of 200 is 0.25. A component
            // without width or height uses the middle, which avoids a division by zero.
            centre.H = com.Width() > 0 ? ClampFraction(Coordinate("RotateCenterX") / com.Width()) : 0.5;
            centre.V = com.Height() > 0 ? ClampFraction(Coordinate("RotateCenterY") / com.Height()) : 0.5;
        }
        // Set only in a normal run; recovery turns back about the centre that this run left.
        com.SetRotationCenter(QPointF(centre.H, centre.V));
        SetRecovery({{"FromAngle", to}, {"ToAngle", from}});
    }
    if (IsNeedAniWork()) {
        CreateFloatAnis(list, {QStringLiteral("RotateAngle")}, {from}, {to});
        return;
    }
    DirectProc = [this, to] {
        if (TVellComponent* target = TargetCom())
            target->SetRotateAngle(float(to));
    };
}

void TParser_CmdScroll::doParseCommand(TVellFloatAniList&)
{
    // A null target also fails the cast and raises the error.
    auto* view = dynamic_cast<IVellVertScrollable*>(TargetCom());
    if (!view)
        throw EInteractiveCmdError(QStringLiteral("This command's target component must be a TVellScrollView type."));
    // Returns before anything is recorded, so a view that cannot scroll gets no recovery values.
    if (!view->CanVertScroll())
        return;
    RecordInitialPropValues(*TargetCom(), {QStringLiteral("VertPosition")});
    double position = 0;
    if (IsDoRecovery) {
        position = RecoveryNumber("ToValue");
    } else {
        // The position is saved before it changes, and only this one value is needed, since there
        // is no animation that would need a start.
        SetRecovery({{"ToValue", double(view->VertPosition())}});
        // The furthest position still shows a full viewport: a content height of 1000 in a
        // viewport of 300 gives 700, and the centre is then 350. Any other value of ScrollTo
        // leaves the position at 0, the top.
        const double bottom = double(view->VertMaxValue()) - double(view->VertViewportHeight());
        switch (TScrollPosition(Int("ScrollTo"))) {
        case TScrollPosition::spCenter:
            position = std::nearbyint(bottom / 2); // halves go to the even neighbour
            break;
        case TScrollPosition::spBottom:
            position = bottom;
            break;
        default:
            break;
        }
    }
    view->SetVertPosition(float(position));
}
