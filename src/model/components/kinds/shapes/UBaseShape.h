#pragma once
// A small vector shape that composite kinds place inside themselves as
// decoration (the drop-down arrow of a combo box): one of the built-in
// outlines stretched to the control's bounds, with a fill, an optional
// black border and, for the star and the triangle, a quarter-turn rotation.
#include "platform/fmx/TPath.h"
#include "model/components/core/UVellComGraphics.h"

class TBaseShape : public Fmx::TPath {
public:
    TBaseShape();

    TShapeType ShapeType() const { return FShapeType; }
    void SetShapeType(TShapeType value);
    TRotationAngle Rotation() const { return FRotation; }
    void SetRotation(TRotationAngle value);

    Fmx::TAlphaColor Color() const { return FColor; }
    void SetColor(Fmx::TAlphaColor value);
    bool BorderVisible() const { return FBorderVisible; }
    void SetBorderVisible(bool value);

    // The outline text of a shape and rotation, stretched to the bounds.
    static QString ShapePathText(TShapeType type, TRotationAngle rotation);

private:
    void RebuildPath();

    TShapeType FShapeType = TShapeType::SbRectangle;
    bool FBorderVisible = true;
    Fmx::TAlphaColor FColor = 0xFFE0E0E0;
    TRotationAngle FRotation = TRotationAngle::TdZero;
};

// The small downward triangle of a combo box, owned by owner: no border,
// black fill. The caller sizes and places it.
TBaseShape* CreateDropDownArrowShape(Fmx::TControl& owner);
