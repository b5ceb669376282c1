#pragma once
// A small vector shape that composite kinds place inside themselves as
// decoration (the drop-down arrow of a combo box): one of the built-in
// outlines stretched to the control's bounds, with a fill, an optional
// border and, for the star and the triangle, a quarter-turn rotation.
#include "platform/fmx/TPath.h"
#include "model/components/core/UVellComGraphics.h"

class TBaseShape : public Fmx::TPath {
public:
    TBaseShape();

    TShapeType ShapeType() const { return FShapeType; }
    void SetShapeType(TShapeType value);
    TRotationAngle Rotation() const { return FRotation; }
    void SetRotation(TRotationAngle value);
    float Radius() const { return FRadius; }
    void SetRadius(float value);

    Fmx::TAlphaColor Color() const { return FColor; }
    void SetColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(Fmx::TAlphaColor value);
    bool BorderVisible() const { return FBorderVisible; }
    void SetBorderVisible(bool value);
    Fmx::TStrokeDash BorderMode() const { return FBorderMode; }
    void SetBorderMode(Fmx::TStrokeDash value);
    float BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(float value);

    // The outline text of a shape and rotation; empty for a rounded
    // rectangle, which is built from the bounds instead.
    static QString ShapePathText(TShapeType type, TRotationAngle rotation, float radius);

protected:
    void Resize() override;

private:
    void RebuildPath();

    TShapeType FShapeType = TShapeType::SbRectangle;
    Fmx::TAlphaColor FBorderColor = 0xFF000000;
    bool FBorderVisible = true;
    float FRadius = 0;
    Fmx::TAlphaColor FColor = 0xFFE0E0E0;
    Fmx::TStrokeDash FBorderMode = Fmx::TStrokeDash::Solid;
    float FBorderWidth = 1;
    TRotationAngle FRotation = TRotationAngle::TdZero;
};

// The small downward triangle of a combo box, owned by owner: no border,
// black fill. The caller sizes and places it.
TBaseShape* CreateDropDownArrowShape(Fmx::TControl& owner);
