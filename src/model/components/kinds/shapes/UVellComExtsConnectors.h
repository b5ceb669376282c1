#pragma once
// Arrows and lines: a quadratic curve from a start point through a control
// point to an end point, with optional heads at either end and an optional
// label on a framed box. A connector's position and size always follow from
// its three points; on the canvas the points are dragged with the curve
// adjuster, which reports each step to the connector it was opened for.
#include "model/components/core/UVellComEditorWorkerIntf.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellTextComponent.h"

#include <QImage>

#include <memory>

namespace UVellComExtsConnectors {
Q_NAMESPACE
enum class TVellArrowPointShowMode { maStartArrow = 1, maEndArrow = 2 };
Q_DECLARE_FLAGS(TVellArrowPointShowModes, TVellArrowPointShowMode)
Q_FLAG_NS(TVellArrowPointShowModes)
} // namespace UVellComExtsConnectors
Q_DECLARE_OPERATORS_FOR_FLAGS(UVellComExtsConnectors::TVellArrowPointShowModes)

using UVellComExtsConnectors::TVellArrowPointShowMode;
using UVellComExtsConnectors::TVellArrowPointShowModes;

class TVellArrowBase : public TVellTextComponent, public IVellCurveAdjustable {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(UVellTypes::TVellStrokeDash, DashMode, TVellStrokeDash::SdSolid)
    PLV_TRAITS(DashMode, "PerState StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, TextBackgroundColor, 0xFFFFFFFF)
    PLV_TRAITS(TextBackgroundColor, "StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, TextBorderColor, 0xFF666666)
    PLV_TRAITS(TextBorderColor, "StyleCopy Repaints")
    Q_PROPERTY(QString CoordinateContent READ CoordinateContent WRITE SetCoordinateContent)
    Q_PROPERTY(bool IsCurved READ IsCurved WRITE SetIsCurved)
    PLV_TRAITS(IsCurved, "StyleCopy")
    // clang-format off
    Q_PROPERTY(UVellComExtsConnectors::TVellArrowPointShowModes ArrowPointShowModes READ ArrowPointShowModes WRITE SetArrowPointShowModes)
    PLV_TRAITS(ArrowPointShowModes, "StyleCopy")
    // clang-format on
    PLV_PROPERTY(bool, IsTextPosCenter, true)
    PLV_TRAITS(IsTextPosCenter, "StyleCopy Repaints")

public:
    // The number of curve samples.
    static constexpr int SampleCount = 300;

    TVellArrowBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    ~TVellArrowBase() override;

protected:
    // For kinds whose heads differ from an arrow's: the component is laid out
    // once, with its own heads, rather than as an arrow and then again.
    TVellArrowBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder,
                   TVellArrowPointShowModes initialModes);

public:

    TRange* Thickness() const { return &FThickness; }
    void SetThickness(TRange* value);
    TRange* ThicknessRange() const override { return Thickness(); }
    void SetThicknessRange(TRange* value) override { SetThickness(value); }
    void SetColor(Fmx::TAlphaColor value) override;
    // "(cx,cy)|(sx,sy)|(ex,ey)|(x,y)": control, start and end point and the
    // position. Undo, states and the repeater move a connector through it.
    QString CoordinateContent() const;
    void SetCoordinateContent(const QString& value);
    // True means straight: the control point stays at the middle of the ends.
    bool IsCurved() const override { return FIsCurved; }
    void SetIsCurved(bool value);
    TVellArrowPointShowModes ArrowPointShowModes() const { return FArrowPointShowModes; }
    void SetArrowPointShowModes(TVellArrowPointShowModes value);

    // The points, in the component's coordinates. Each setter lays the
    // connector out again, with or without an adjuster.
    QPointF ControlPoint() const { return FControlPoint; }
    QPointF StartPoint() const { return FStartPoint; }
    QPointF EndPoint() const { return FEndPoint; }
    void SetControlPoint(const QPointF& value);
    void SetStartPoint(const QPointF& value);
    void SetEndPoint(const QPointF& value);

    // IVellCurveAdjustable. The adjuster is used only while it edits this
    // connector.
    IVellCurveAdjuster* CurveAdjuster() const override;
    void SetCurveAdjuster(IVellCurveAdjuster* adjuster) override;
    bool IsChanging() const { return FIsChanging; }

    // Geometry for tests and the editor.
    const QList<QPointF>& CurvePoints() const;
    QPointF CurveCenterPoint() const { return FCurveCenterPoint; }
    QRectF CurveRect() const { return FCurveRect; }
    float StartRotationAngle() const { return FStartRotationAngle; }
    float EndRotationAngle() const { return FEndRotationAngle; }
    QRectF HeadRect(const QPointF& point) const;
    // The label box; empty when no label is drawn.
    QRectF TextBoxRect() const;
    bool HasLabel() const;

    // Only a straight vertical line may be sized in height, only a straight
    // horizontal one in width; the property panel follows.
    void WHVisibleOnInspector();
    void SetWidth(qreal value) override;
    void SetHeight(qreal value) override;
    void SetBounds(qreal x, qreal y, qreal width, qreal height) override;

    QRectF GetValidBound() const override;
    bool IntersectsWith(const QRectF& rect) const override;
    QPainterPath GetSelectionPath() const override;
    float GetSelectionStrokeThickness() const override { return FThickness.Value(); }

protected:
    void ResetTextToTypeID() override { FText.clear(); }
    void DoTextItemsChanged(const QString& value) override;
    QPointF GetTextInputPos() const override { return TextBoxRect().topLeft(); }
    bool DoContainSelectionPoint(const QPointF& localPoint) const override;
    void DrawSelectionState(Fmx::TCanvas& canvas) override {}
    void DoSetSizeLocked(bool) override {}
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    bool IsEditedBy(const IVellCurveAdjuster* adjuster) const;
    IVellCurveAdjuster* EditingAdjuster() const;
    void CopyPointsToAdjuster();
    void CopyPointsFromAdjuster();
    void AdjusterChanging();
    void AdjusterChanged();
    void ReLayout();
    // The curve's bounds and centre, from the samples; the samples themselves
    // are kept only once hit testing asks for them.
    void ComputeSamples();
    void SampleCurve();
    struct TCurveLayout;
    QPointF Sample(int index) const;
    void ComputeHeadAngles();
    void DropHeadBitmaps();
    QImage HeadBitmap(bool atStart);
    void CenterControlPoint();
    void RecordCoordinateStep(const QString& before);
    QString DefaultKindText() const;
    bool IsDefaultText(const QString& text) const;

    mutable TRange FThickness{1, 1, 5, 1};
    bool FIsCurved = false;
    IVellCurveAdjuster* FCurveAdjuster = nullptr;
    std::weak_ptr<const void> FAdjusterLife;
    QPointF FCurveCenterPoint;
    mutable QList<QPointF> FCurvePoints;
    mutable bool FCurvePointsStale = true;
    QRectF FCurveRect;
    QPointF FOldPos;
    QPointF FMoveOffset;
    QPointF FControlPoint, FStartPoint, FEndPoint;
    bool FIsChanging = false;
    // The coordinate text when the current handle drag started.
    QString FDragStartContent;
    QImage FStartHeadBmp, FEndHeadBmp;
    float FStartRotationAngle = 0;
    float FEndRotationAngle = 0;
    QRectF FStartArrowRect, FEndArrowRect;
    TVellArrowPointShowModes FArrowPointShowModes{TVellArrowPointShowMode::maStartArrow,
                                                  TVellArrowPointShowMode::maEndArrow};
    // Set while the connector sets its own bounds, or reads its element.
    bool FIsLayingOut = false;
    bool FIsReading = false;
};

// An arrow: heads at both ends, and a comment component.
class TVellArrow : public TVellArrowBase, public ICommentCom {
public:
    using TVellArrowBase::TVellArrowBase;
};

// A line: no heads, straight when it comes from the library.
class TVellLine : public TVellArrowBase {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellLine(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
};

// Sample index of count along the quadratic curve from start through
// control to end, at t = index / count.
QPointF QuadCurveSample(const QPointF& start, const QPointF& control, const QPointF& end, int index, int count);
// The least and the greatest coordinate on one axis among the samples 0 ..
// count - 1, the same values a comparison of every sample finds: on a curved
// axis only the samples next to the turning point and the ends are looked at.
struct TCurveSampleRange {
    qreal Min = 0, Max = 0;
};
TCurveSampleRange QuadCurveSampleRange(const QPointF& start, const QPointF& control, const QPointF& end,
                                       Qt::Orientation axis, int count);

// A point as stored: "(x,y)" with whole numbers.
QString ConnectorPointToText(const QPointF& point);
// Two numbers between "(", "," and ")"; (0, 0) for anything else.
QPointF ConnectorPointFromText(const QString& text);

class TVellComKindRegistry;
void RegisterConnectorKinds(TVellComKindRegistry& registry);
