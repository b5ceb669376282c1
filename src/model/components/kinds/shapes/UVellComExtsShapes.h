#pragma once
// The filled and outlined geometric kinds: the general shape (rectangle with
// rounded corners and per-side borders, ellipse, diamond, star,
// parallelogram, triangle) with centred text, the circle, and the
// stand-alone triangle without text.
#include "model/components/core/UVellComGraphics.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/core/UWorkerTypes.h"

#include <QPainterPath>
#include <QPolygonF>

#include <optional>

namespace UVellComExtsShapes {
Q_NAMESPACE
// The sides of a rectangle that get a border, stored by these names
// ("[bmLeft,bmTop,bmRight,bmBottom]").
enum class TShapeBorderSide { bmLeft = 1, bmTop = 2, bmRight = 4, bmBottom = 8 };
Q_DECLARE_FLAGS(TShapeBorderSides, TShapeBorderSide)
Q_FLAG_NS(TShapeBorderSides)
} // namespace UVellComExtsShapes
Q_DECLARE_OPERATORS_FOR_FLAGS(UVellComExtsShapes::TShapeBorderSides)

using UVellComExtsShapes::TShapeBorderSide;
using UVellComExtsShapes::TShapeBorderSides;

inline constexpr TShapeBorderSides AllBorderSides{0xF};
// "[bmLeft,bmTop]", in declaration order; "[]" for none.
QString BorderSidesToText(TShapeBorderSides sides);
// False for a name that is no side.
bool BorderSidesFromText(const QString& text, TShapeBorderSides& sides);

// The shape type as the property panel's row of pictures.
class TShapeTypeEnum : public TIconEnum {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellComGraphics::TShapeType ShapeType READ ShapeType WRITE SetShapeType)
public:
    TShapeTypeEnum();
    TShapeType ShapeType() const { return FShapeType; }
    void SetShapeType(TShapeType value) { FShapeType = value; }

private:
    TShapeType FShapeType = TShapeType::SbRectangle;
};

// The stroke of the sides of a rectangle that have a border, counter-clockwise
// from the left side; a side after a missing side starts a new figure.
QPainterPath ShapeBorderPath(const QRectF& rect, TShapeBorderSides sides, float radius);

class TVellShapeBase : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TShapeTypeEnum* ShapeTypeEnum READ ShapeTypeEnum WRITE SetShapeTypeEnum DESIGNABLE false)
    PLV_TRAITS(ShapeTypeEnum, "StyleCopy")
    Q_PROPERTY(UVellComExtsShapes::TShapeBorderSides BorderMode READ BorderMode WRITE SetBorderMode DESIGNABLE false)
    PLV_TRAITS(BorderMode, "StyleCopy Repaints")
    Q_PROPERTY(UVellComGraphics::TRotationAngle TriangleDirection READ TriangleDirection WRITE SetTriangleDirection
               DESIGNABLE false)
    PLV_TRAITS(TriangleDirection, "PerState StyleCopy")
    PLV_RANGE_FIELD(Thickness, 1, 1, 16, 1)
    PLV_TRAITS(Thickness, "PerState StyleCopy Repaints")
public:
    TRange* ThicknessRange() const override { return Thickness(); }
    void SetThicknessRange(TRange* value) override { SetThickness(value); }

private:
    PLV_PROPERTY(UVellTypes::TVellStrokeDash, DashMode, TVellStrokeDash::SdSolid)
    PLV_TRAITS(DashMode, "PerState StyleCopy Repaints")
    // Published by the shape kind alone.
    PLV_FIELD(UVellComExtsShapes::TShapeBorderSides, BorderMode, AllBorderSides)

public:
    TVellShapeBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TShapeType ShapeType() const { return FShapeType; }
    TShapeTypeEnum* ShapeTypeEnum() const { return &FShapeTypeEnum; }
    void SetShapeTypeEnum(TShapeTypeEnum* value);
    void SetShapeType(TShapeType value);
    TRotationAngle TriangleDirection() const { return FTriangleDirection; }
    // Taken only while the shape is a triangle.
    void SetTriangleDirection(TRotationAngle value);
    TRange* Radius() const override { return FRadiusObject.Radius(); }
    void SetRadius(TRange* value) override;
    bool RadiusIsPercent() const override { return FRadiusObject.IsPercent(); }
    void SetRadiusIsPercent(bool value) override;
    const TRadiusObject& RadiusObject() const { return FRadiusObject; }
    // The outline rectangle: the bounds less half the border.
    QRectF OutlineRect() const;
    // The text's rectangle: the bounds less the border and the own bars.
    QRectF TextRect() const;

protected:
    void Resize() override;
    void DoBorderVisibleChanged(bool value) override;
    QRectF GetSnapAlignInnerRect() const override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    // Only rectangles show their own scroll bars.
    void DrawOwnScrollBars(Fmx::TCanvas& canvas) override;
    void RefreshInspectorPropStates() override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
    void DoTextWordWrapChanged() override { RepaintCom(); }
    void DoTextItemsChanged(const QString& value) override;
    void ResetTextToTypeID() override { FText.clear(); }

private:
    // The rectangle's border with its sides and corners, for the outline
    // rectangle and radius it was made for.
    struct TBorderPath {
        QRectF Rect;
        TShapeBorderSides Sides;
        float Radius = 0;
        QPainterPath Path;
    };

    void DrawRectangle(Fmx::TCanvas& canvas, const Fmx::TStrokeBrush& stroke);
    const QPainterPath& BorderPath(float radius);

    TRadiusObject FRadiusObject{this};
    // Kept between paints: a path drawn again keeps what the paint engine
    // made of it, and most repaints leave the border as it was.
    std::optional<TBorderPath> FBorderPath;
    mutable TShapeTypeEnum FShapeTypeEnum;
    TShapeType FShapeType = TShapeType::SbRectangle;
    TRotationAngle FTriangleDirection = TRotationAngle::TdZero;
};

class TVellShape : public TVellShapeBase {
    Q_GADGET
    PLV_PUBLISHED

public:
    using TVellShapeBase::TVellShapeBase;
};

// The shape created as an ellipse.
class TVellCircle : public TVellShapeBase {
public:
    TVellCircle(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
};

// A triangle without text: right-angled, isosceles or equilateral.
class TVellTriangle : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellComGraphics::TRotationAngle TriangleDirection READ TriangleDirection WRITE SetTriangleDirection)
    PLV_TRAITS(TriangleDirection, "PerState StyleCopy")
    PLV_PROPERTY(UVellTypes::TVellStrokeDash, DashMode, TVellStrokeDash::SdSolid)
    PLV_TRAITS(DashMode, "PerState StyleCopy Repaints")
    Q_PROPERTY(UVellTypes::TTriangleType TriangleType READ TriangleType WRITE SetTriangleType)
    PLV_TRAITS(TriangleType, "StyleCopy")

public:
    TVellTriangle(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TRotationAngle TriangleDirection() const { return FDirection; }
    void SetTriangleDirection(TRotationAngle value);
    TRange* Thickness() const { return &FThickness; }
    // Takes only the value.
    void SetThickness(TRange* value);
    TRange* ThicknessRange() const override { return Thickness(); }
    void SetThicknessRange(TRange* value) override { SetThickness(value); }
    TTriangleType TriangleType() const { return FTriangleType; }
    void SetTriangleType(TTriangleType value);

    static QPolygonF TrianglePolygon(const QRectF& rect, TTriangleType type, TRotationAngle direction);

protected:
    qreal UpdateRectMargin() const override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void FitEquilateral();

    mutable TRange FThickness{1, 1, 16, 1};
    TRotationAngle FDirection = TRotationAngle::TdZero;
    TTriangleType FTriangleType = TTriangleType::ttRightAngle;
};

class TVellComKindRegistry;
void RegisterShapeKinds(TVellComKindRegistry& registry);
