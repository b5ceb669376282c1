/*
 * Turns a shape type and a rotation into path text and lets the path control stretch it to its
 * bounds. Changes to the outline go through RebuildPath, while colour and border only touch the
 * brushes. The helper at the end sets up such a shape as a black triangle pointing down.
 */
#include "model/components/kinds/shapes/UBaseShape.h"

TBaseShape::TBaseShape()
{
    // Stretching lets each outline use its own units: the rectangle is 1 wide, the diamond 2 and
    // the star 100, yet each fills the bounds.
    SetWrapMode(Fmx::TPathWrapMode::Stretch);
    Fill() = Fmx::TBrush(Fmx::TBrushKind::Solid, FColor);
    Stroke().SetColor(0xFF000000);
    RebuildPath();
}

QString TBaseShape::ShapePathText(TShapeType type, TRotationAngle rotation)
{
    switch (type) {
    case TShapeType::SbEllipse:
        return QStringLiteral(
            "M0.5,0.5 M0.5,50 C0.5,22.6619052886963 22.6619052886963,0.5 50,0.5 C77.3380966186523,0.5 "
            "99.5,22.6619052886963 99.5,50 C99.5,77.3380966186523 77.3380966186523,99.5 50,99.5 "
            "C22.6619052886963,99.5 0.5,77.3380966186523 0.5,50 Z");
    case TShapeType::SbRectangle:
        return QStringLiteral("M0,0 L1,0 L1,1 L0,1Z");
    case TShapeType::SbDiamond:
        return QStringLiteral("M1,0 L2,1 L1,2 L0,1Z");
    case TShapeType::SbParallelogram:
        return QStringLiteral("M1,0 L4,0 L3,2 L0,2Z");
    case TShapeType::SbStar:
        // A rotation is a separate outline, not a turn of the control, so the bounds stay as they
        // are. The top point moves clockwise: up, right, down, left.
        switch (rotation) {
        case TRotationAngle::TdZero:
            return QStringLiteral("M50,0 L66,33 L100,38 L75,63 L80,100 L50,86 L20,100 L25,63 L0,38 L34,33 L50,0Z");
        case TRotationAngle::TdNinety:
            return QStringLiteral("M100,50 L67,66 L62,100 L37,75 L0,80 L14,50 L0,20 L37,25 L62,0 L66,33Z");
        case TRotationAngle::TdOneHundredEighty:
            // One pair is separated by a blank; the path syntax allows it.
            return QStringLiteral("M20,0 L50,14 L80,0 L75,37 L100,62 L66,67 L50,100 L34 67 L0,62 L25,37Z");
        case TRotationAngle::TdTwoHundredSeventy:
            return QStringLiteral("M0,50 L33,34 L38,0 L63,25 L100,20 L86,50 L100,80 L63,75 L38,100 L33,66Z");
        }
        break;
    case TShapeType::SbTriangle:
        // The tip follows the same clockwise order as the star's: (1,0) is up, (2,1) right, (1,2)
        // down and (0,1) left.
        switch (rotation) {
        case TRotationAngle::TdZero:
            return QStringLiteral("M1,0 L2,2 L0,2Z");
        case TRotationAngle::TdNinety:
            return QStringLiteral("M0,0 L2,1 L0,2Z");
        case TRotationAngle::TdOneHundredEighty:
            return QStringLiteral("M0,0 L2,0 L1,2Z");
        case TRotationAngle::TdTwoHundredSeventy:
            return QStringLiteral("M0,1 L2,0 L2,2Z");
        }
        break;
    }
    // Reached only by a value outside the listed enumerators; the empty text then leaves no
    // outline to draw.
    return {};
}

void TBaseShape::RebuildPath()
{
    Data().Clear();
    SetDataText(ShapePathText(FShapeType, FRotation));
    Repaint();
}

void TBaseShape::SetShapeType(TShapeType value)
{
    FShapeType = value;
    RebuildPath();
}

void TBaseShape::SetRotation(TRotationAngle value)
{
    // The rotation is stored for every type, even where it has no effect. A rectangle set to
    // ninety degrees and later made a triangle therefore points right, because SetShapeType
    // rebuilds with the stored value.
    FRotation = value;
    if (FShapeType == TShapeType::SbStar || FShapeType == TShapeType::SbTriangle)
        RebuildPath();
}

void TBaseShape::SetColor(Fmx::TAlphaColor value)
{
    FColor = value;
    Fill().SetColor(value);
}

void TBaseShape::SetBorderVisible(bool value)
{
    FBorderVisible = value;
    Stroke().SetKind(value ? Fmx::TBrushKind::Solid : Fmx::TBrushKind::None);
}

TBaseShape* CreateDropDownArrowShape(Fmx::TControl& owner)
{
    // The owner holds the new child, so the returned pointer is only borrowed and must not be
    // deleted by the caller.
    TBaseShape* shape = &owner.Add<TBaseShape>();
    shape->SetShapeType(TShapeType::SbTriangle);
    shape->SetRotation(TRotationAngle::TdOneHundredEighty);
    shape->SetBorderVisible(false);
    shape->SetColor(0xFF000000);
    return shape;
}
