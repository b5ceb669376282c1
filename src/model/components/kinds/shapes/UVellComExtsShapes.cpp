/*
 * Draws, edits and stores shapes that carry text, and a plain triangle component built on its own
 * base. In a shape the type value steers nearly everything: a rectangle gets separate border
 * sides, rounded corners, clipping and scroll bars, while the other types are filled and stroked
 * along one path. Setters store a value, bring what depends on it up to date and ask for a
 * repaint. Reading from XML sets most fields directly instead, so whatever a setter derives has to
 * be derived there again. The names used for writing, reading and the registered defaults have to
 * agree.
 */
#include "model/components/kinds/shapes/UVellComExtsShapes.h"

#include "base/utils/UAppRes.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "model/components/core/UVellTypes.h"

#include <QMetaEnum>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The box of the full circle a corner arc belongs to, since arcTo takes a box rather than a centre
// and a radius. Centre (10,10) with r 4 gives a box from (6,6), 8 wide and 8 high.
QRectF CornerRect(QPointF centre, qreal r)
{
    return QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
}

} // namespace

namespace {

// Lists the set sides in the order the enum declares them; an empty set gives "[]". The enumerator
// names are the stored text, so renaming one changes what is written and what can be read back. A
// bit without a name leaves no trace in the text.
QString ComposeBorderSidesText(TShapeBorderSides sides)
{
    const QMetaEnum meta = QMetaEnum::fromType<TShapeBorderSides>();
    QStringList names;
    for (int i = 0; i < meta.keyCount(); ++i)
        if (sides.testFlag(TShapeBorderSide(meta.value(i))))
            names << QString::fromLatin1(meta.key(i));
    return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

namespace {

// The text of each of the sixteen sets, by its bits.
const std::array<QString, 16>& BorderSidesTexts()
{
    // Filled on the first call and kept for the life of the program, so references to its strings
    // stay valid.
    static const std::array<QString, 16> texts = [] {
        std::array<QString, 16> made;
        // The index is the flag value itself: entry 5 is the text for the sides with the values 1
        // and 4. Both directions of the conversion rely on this.
        for (int bits = 0; bits < int(made.size()); ++bits)
            made[size_t(bits)] = ComposeBorderSidesText(TShapeBorderSides::fromInt(bits));
        return made;
    }();
    return texts;
}

} // namespace

// Every shape writes its sides: the text of each of the sixteen sets is made
// once, not looked up by name for every shape written.
QString BorderSidesToText(TShapeBorderSides sides)
{
    const std::array<QString, 16>& texts = BorderSidesTexts();
    const int bits = sides.toInt();
    // A value outside 0 to 15 has no entry and would index past the array, so it is composed by
    // name.
    return bits >= 0 && bits < int(texts.size()) ? texts[size_t(bits)] : ComposeBorderSidesText(sides);
}

// Read for every shape: a text as written is one of the sixteen, most often
// the set of all sides; any other form is taken apart by names, as views of
// the text, without a list of parts or a Latin-1 copy of each.
bool BorderSidesFromText(const QString& text, TShapeBorderSides& sides)
{
    const std::array<QString, 16>& texts = BorderSidesTexts();
    // Counting down compares entry 15, with all four bits set, first. The match is exact, so
    // another order of names or added blanks goes on to the parsing below.
    for (int bits = int(texts.size()) - 1; bits >= 0; --bits) {
        if (text == texts[size_t(bits)]) {
            sides = TShapeBorderSides::fromInt(bits);
            return true;
        }
    }
    static const TEnumNameTable names(QMetaEnum::fromType<TShapeBorderSides>());
    QStringView body = QStringView(text).trimmed();
    if (body.startsWith(u'[') && body.endsWith(u']'))
        body = body.mid(1, body.size() - 2);
    // Collected apart from the output: a wrong name part way through returns false and leaves the
    // caller's value untouched. Empty or blank text never enters the loop, so it succeeds with no
    // sides.
    TShapeBorderSides result;
    while (!body.isEmpty()) {
        const qsizetype comma = body.indexOf(u',');
        const QStringView part = comma < 0 ? body : body.first(comma);
        // Taking the part off before it is checked keeps the loop moving even when the part is
        // skipped. "[bmTop,,bmLeft]" yields "bmTop", an empty part and "bmLeft", so two sides are
        // set; a comma at the end does no harm either.
        body = comma < 0 ? QStringView() : body.sliced(comma + 1);
        // Empty parts are skipped; a part of blanks alone is a name that is none.
        if (part.isEmpty())
            continue;
        int value = 0;
        if (!names.ValueOf(part, value))
            return false;
        result |= TShapeBorderSide(value);
    }
    sides = result;
    return true;
}

namespace {

const char* const ShapeTypeIconNames[] = {"ellipse", "rectangle_d", "diamound", "star", "parallelogram", "triangle"};

} // namespace

TShapeTypeEnum::TShapeTypeEnum() : TIconEnum(ShapeTypeIconNames) {}

// Walks left side down, bottom to the right, right side up, top to the left. A rounded corner
// needs both of its sides and is drawn by the later one, whose arc begins where the earlier side
// stopped. A side that has no arc to continue from starts a new subpath, which leaves a gap where
// a side is missing. With radius 0 each side is a subpath of its own.
QPainterPath ShapeBorderPath(const QRectF& rect, TShapeBorderSides sides, float radius)
{
    // At most half the shorter edge, so that two arcs on one edge cannot overlap: a 100 by 20 box
    // with radius 30 uses 10.
    const qreal r = std::min<qreal>(radius, std::min(rect.width(), rect.height()) / 2);
    const qreal L = rect.left(), T = rect.top(), Rt = rect.right(), B = rect.bottom();
    const bool left = sides.testFlag(TShapeBorderSide::bmLeft), top = sides.testFlag(TShapeBorderSide::bmTop);
    const bool right = sides.testFlag(TShapeBorderSide::bmRight), bottom = sides.testFlag(TShapeBorderSide::bmBottom);
    const bool round = r > 0;
    QPainterPath path;
    if (left) {
        path.moveTo(L, top && round ? T + r : T);
        path.lineTo(L, bottom && round ? B - r : B);
    }
    if (bottom) {
        // Qt counts arc angles counterclockwise from three o'clock. 180 is the circle's leftmost
        // point, where the left side ended, and a sweep of 90 leads to its lowest point, where the
        // bottom line begins.
        if (left && round)
            path.arcTo(CornerRect({L + r, B - r}, r), 180, 90);
        else
            path.moveTo(L, B);
        path.lineTo(right && round ? Rt - r : Rt, B);
    }
    if (right) {
        if (bottom && round)
            path.arcTo(CornerRect({Rt - r, B - r}, r), 270, 90);
        else
            path.moveTo(Rt, B);
        path.lineTo(Rt, top && round ? T + r : T);
    }
    if (top) {
        if (right && round)
            path.arcTo(CornerRect({Rt - r, T + r}, r), 0, 90);
        else
            path.moveTo(Rt, T);
        path.lineTo(left && round ? L + r : L, T);
        // This corner comes last because the path began below it: the arc ends at (L, T + r), the
        // point where the left side started.
        if (left && round)
            path.arcTo(CornerRect({L + r, T + r}, r), 90, 90);
    }
    return path;
}

// ---------------------------------------------------------------- shape base

TVellShapeBase::TVellShapeBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Without items there is no selection: the index reads back as -1, so
    // it starts there and a saved component reads back unchanged.
    SetSelectedIndex(SelectedIndex());
    SetBorderColor(0xFF666666);
    SetTextHAlign(THoriAlign::HaCenter);
    SetTextVAlign(TVertAlign::VaMiddle);
    FText.clear();
    // This and the clipping below are the settings SetShapeType makes for a rectangle; a class
    // with another type has to change them.
    FIsSnapAlignInnerRect = true;
    SetSize(QSizeF(120, 120));
    SetClipChildren(true);
}

// Takes over the chosen type only and does not keep the object; null is ignored.
void TVellShapeBase::SetShapeTypeEnum(TShapeTypeEnum* value)
{
    if (value)
        SetShapeType(value->ShapeType());
}

// There is no early return for an unchanged type, so a call always brings the dependent settings
// in line. The type must be stored before RefreshInspectorPropStates runs, because that reads it.
void TVellShapeBase::SetShapeType(TShapeType value)
{
    FShapeType = value;
    FShapeTypeEnum.SetShapeType(value);
    const bool rectangle = value == TShapeType::SbRectangle;
    FIsSnapAlignInnerRect = rectangle;
    RefreshInspectorPropStates();
    SetClipChildren(rectangle);
    ApplyShadow();
    RepaintCom();
}

// Ignored unless the shape is a triangle now, so the type has to be set before the direction.
void TVellShapeBase::SetTriangleDirection(TRotationAngle value)
{
    if (FShapeType != TShapeType::SbTriangle || FTriangleDirection == value)
        return;
    FTriangleDirection = value;
    RepaintCom();
}

void TVellShapeBase::SetRadius(TRange* value)
{
    FRadiusObject.SetRadius(value);
    RepaintCom();
}

void TVellShapeBase::SetRadiusIsPercent(bool value)
{
    FRadiusObject.SetIsPercent(value);
    RepaintCom();
}

// The base handles the new size first; the radius is verified after that.
void TVellShapeBase::Resize()
{
    TVellTextComponent::Resize();
    FRadiusObject.VerifyRadius();
}

void TVellShapeBase::DoBorderVisibleChanged(bool value)
{
    TVellTextComponent::DoBorderVisibleChanged(value);
    RepaintCom();
}

// Moves the base's rectangle inwards by the page's snap margin: with a margin of 10, 120 by 120
// becomes 100 by 100. Without a page worker the margin is 0.
QRectF TVellShapeBase::GetSnapAlignInnerRect() const
{
    const QRectF inner = TVellTextComponent::GetSnapAlignInnerRect();
    IVellPageWorker* worker = PageWorker();
    const qreal margin = worker ? worker->SnapAlignMargin() : 0;
    return inner.adjusted(margin, margin, -margin, -margin);
}

// A scroll position is offered only when the shape is a rectangle and the matching bar is shown,
// so both conditions are checked again on each refresh.
void TVellShapeBase::RefreshInspectorPropStates()
{
    TVellTextComponent::RefreshInspectorPropStates();
    const bool rectangle = FShapeType == TShapeType::SbRectangle;
    EnablePropInInspector(QStringLiteral("TriangleDirection"), FShapeType == TShapeType::SbTriangle);
    for (const char* name : {"BorderMode", "ShowHorizontalScrollBar", "ShowVerticalScrollBar", "RadiusIsPercent",
                             "Radius"})
        EnablePropInInspector(QLatin1String(name), rectangle);
    EnablePropInInspector(QStringLiteral("HScrollProgress"), rectangle && ShowHorizontalScrollBar());
    EnablePropInInspector(QStringLiteral("VScrollProgress"), rectangle && ShowVerticalScrollBar());
}

// A stroke lies half on either side of its path. Moving the path in by half the thickness keeps
// the border inside the component: at width 120 and thickness 4 the path runs from 2 to 118 and
// the stroke covers 0 to 120.
QRectF TVellShapeBase::OutlineRect() const
{
    const qreal half = BorderVisible() ? FThickness.Value() / 2 : 0;
    return LocalRect().adjusted(half, half, -half, -half);
}

// Text stays clear of the whole border, not half of it, and of a strip of 14 for each bar shown.
// At width 120 and thickness 2 with a vertical bar it runs from 2 to 104. The type is tested
// because DrawOwnScrollBars draws bars for rectangles only.
QRectF TVellShapeBase::TextRect() const
{
    const qreal edge = BorderVisible() ? FThickness.Value() : 0;
    QRectF rect = LocalRect().adjusted(edge, edge, -edge, -edge);
    if (FShapeType == TShapeType::SbRectangle) {
        if (ShowVerticalScrollBar())
            rect.setRight(rect.right() - 14);
        if (ShowHorizontalScrollBar())
            rect.setBottom(rect.bottom() - 14);
    }
    return rect;
}

void TVellShapeBase::DrawRectangle(Fmx::TCanvas& canvas, const Fmx::TStrokeBrush& stroke)
{
    // A side without border squares both of its corners.
    Fmx::TCorners corners = Fmx::AllCorners;
    if (!FBorderMode.testFlag(TShapeBorderSide::bmLeft))
        corners &= ~Fmx::TCorners(Fmx::TCorner::TopLeft | Fmx::TCorner::BottomLeft);
    if (!FBorderMode.testFlag(TShapeBorderSide::bmTop))
        corners &= ~Fmx::TCorners(Fmx::TCorner::TopLeft | Fmx::TCorner::TopRight);
    if (!FBorderMode.testFlag(TShapeBorderSide::bmRight))
        corners &= ~Fmx::TCorners(Fmx::TCorner::TopRight | Fmx::TCorner::BottomRight);
    if (!FBorderMode.testFlag(TShapeBorderSide::bmBottom))
        corners &= ~Fmx::TCorners(Fmx::TCorner::BottomLeft | Fmx::TCorner::BottomRight);
    const float r = FRadiusObject.UsedRadiusValue();
    const QRectF local = LocalRect();
    // The fill reaches under the stroke's outer half, so its corners are a
    // little wider than the stroke's.
    const float fillRadius =
        r > 0 ? std::min<float>(r + 2 * FThickness.Value(), float(std::min(local.width(), local.height()) / 2)) : r;
    // With radius 10 and thickness 2 the fill radius is 14, but in a box 20 high it is held at 10.
    // Radius 0 stays 0, so square corners remain square. The fill goes first so that the border
    // lies on top.
    canvas.FillRect(local, fillRadius, fillRadius, corners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, Color()));
    if (!BorderVisible())
        return;
    // The caller's brush is const, so the cap is set on a copy. A flat cap ends exactly at the end
    // of the path, so a side without a neighbour does not stick out.
    Fmx::TStrokeBrush flat(stroke);
    flat.SetCap(Fmx::TStrokeCap::Flat);
    canvas.DrawPath(BorderPath(r), 1, flat);
}

// Keeps the last path and builds it again only when an input of ShapeBorderPath differs. The
// thickness needs no entry of its own since OutlineRect already includes it. Any further input to
// the path has to join the comparison, or a stale border is drawn. The reference holds until the
// next rebuild.
const QPainterPath& TVellShapeBase::BorderPath(float radius)
{
    const QRectF rect = OutlineRect();
    if (!FBorderPath || FBorderPath->Rect != rect || FBorderPath->Sides != FBorderMode || FBorderPath->Radius != radius)
        FBorderPath = TBorderPath{rect, FBorderMode, radius, ShapeBorderPath(rect, FBorderMode, radius)};
    return FBorderPath->Path;
}

void TVellShapeBase::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, BorderColor());
    stroke.SetThickness(FThickness.Value());
    stroke.SetDash(StrokeDashToFmx(FDashMode));
    stroke.SetJoin(Fmx::TStrokeJoin::Miter);
    if (FShapeType == TShapeType::SbRectangle) {
        DrawRectangle(canvas, stroke);
    } else {
        Fmx::TPathData path;
        // Fill and border share this one path, already moved in by half the thickness, unlike the
        // rectangle, whose fill covers the whole component.
        BuildShapePath(FShapeType, OutlineRect(), FTriangleDirection, path, FRadiusObject.UsedRadiusValue());
        canvas.FillPath(path, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, Color()));
        if (BorderVisible())
            canvas.DrawPath(path, 1, stroke);
    }
    // Drawn last, or the fill would cover the text.
    FillComText(canvas, TextRect(), FText);
}

void TVellShapeBase::DrawOwnScrollBars(Fmx::TCanvas& canvas)
{
    if (FShapeType == TShapeType::SbRectangle)
        TVellTextComponent::DrawOwnScrollBars(canvas);
}

// FText is what DrawContent paints, so the new text has to be copied there before the repaint.
void TVellShapeBase::DoTextItemsChanged(const QString& value)
{
    TVellTextComponent::DoTextItemsChanged(value);
    FText = value;
    RepaintCom();
}

void TVellShapeBase::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropString("shapeBorderType", EnumToText(FShapeType));
    // Here "triangleType" holds the direction. TVellTriangle stores its type under that name and
    // its direction under "triangleDirection", so the two must not be mixed up.
    WriteXmlPropString("triangleType", EnumToText(FTriangleDirection));
    WriteXmlPropString("dashMode", EnumToText(FDashMode));
    WriteXmlPropString("borderMode", BorderSidesToText(FBorderMode));
    WriteXmlPropFloat("radius", FRadiusObject.Radius()->Value());
    WriteXmlPropBool("radiusIsPercent", FRadiusObject.IsPercent());
    WriteXmlPropFloat("thickness", FThickness.Value());
}

void TVellShapeBase::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    FThickness.SetValue(ReadXmlPropFloat("thickness"));
    FRadiusObject.InitValue(ReadXmlPropBool("radiusIsPercent"),
                            ReadXmlPropFloat("radius"));
    TVellStrokeDash dash = TVellStrokeDash::SdSolid;
    EnumFromText(ReadXmlPropString("dashMode"), dash);
    FDashMode = dash;
    TShapeType type = TShapeType::SbEllipse;
    EnumFromText(ReadXmlPropString("shapeBorderType"), type);
    FShapeType = type;
    // From here on the work of SetShapeType is repeated by hand: the enum object, the snap flag
    // and, further down, the clipping follow the type just read. A new setting that depends on the
    // type belongs in both places.
    FShapeTypeEnum.SetShapeType(type);
    FIsSnapAlignInnerRect = type == TShapeType::SbRectangle;
    TRotationAngle direction = TRotationAngle::TdZero;
    EnumFromText(ReadXmlPropString("triangleType"), direction);
    // Set directly, since SetTriangleDirection would drop the value for any type but a triangle
    // and the stored direction would be lost.
    FTriangleDirection = direction;
    // A side name that is no side keeps every border rather than failing the
    // whole page.
    TShapeBorderSides sides = AllBorderSides;
    if (!BorderSidesFromText(ReadXmlPropString("borderMode"), sides))
        sides = AllBorderSides;
    FBorderMode = sides;
    SetClipChildren(type == TShapeType::SbRectangle);
    RepaintCom();
}

TVellCircle::TVellCircle(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                         int AZOrder)
    : TVellShapeBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Goes through the setter rather than the field, because the base constructor left clipping
    // and inner snapping on and the setter turns both off for an ellipse.
    SetShapeType(TShapeType::SbEllipse);
}

// ---------------------------------------------------------------- triangle

TVellTriangle::TVellTriangle(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSize(QSizeF(40, 40));
}

// Returns the three corners without repeating the first. Each further direction is a quarter turn
// counterclockwise: the right angle moves from bottom left to bottom right, top right and top
// left. In a 40 by 40 box at TdZero it lies at (0,40), between (0,0) and (40,40).
QPolygonF TVellTriangle::TrianglePolygon(const QRectF& r, TTriangleType type, TRotationAngle direction)
{
    const qreal L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
    const qreal cx = L + r.width() / 2, cy = T + r.height() / 2;
    if (type == TTriangleType::ttRightAngle) {
        switch (direction) {
        case TRotationAngle::TdZero: return QPolygonF({{L, T}, {L, B}, {R, B}});
        case TRotationAngle::TdNinety: return QPolygonF({{L, B}, {R, B}, {R, T}});
        case TRotationAngle::TdOneHundredEighty: return QPolygonF({{R, B}, {R, T}, {L, T}});
        case TRotationAngle::TdTwoHundredSeventy: return QPolygonF({{R, T}, {L, T}, {L, B}});
        }
    }
    // Every type but ttRightAngle ends here, with the tip at the top, left, bottom or right. An
    // equilateral triangle gets no corners of its own; its shape comes from the size
    // FitEquilateral sets.
    switch (direction) {
    case TRotationAngle::TdZero: return QPolygonF({{cx, T}, {R, B}, {L, B}});
    case TRotationAngle::TdNinety: return QPolygonF({{L, cy}, {R, B}, {R, T}});
    case TRotationAngle::TdOneHundredEighty: return QPolygonF({{cx, B}, {L, T}, {R, T}});
    case TRotationAngle::TdTwoHundredSeventy: return QPolygonF({{R, cy}, {L, T}, {L, B}});
    }
    return {};
}

void TVellTriangle::SetTriangleDirection(TRotationAngle value)
{
    FDirection = value;
    // The direction decides which dimension counts as the side, so an equilateral triangle has to
    // be fitted again after a turn.
    if (FTriangleType == TTriangleType::ttEquilateral)
        FitEquilateral();
    RepaintCom();
}

// Copies the number and leaves the object with the caller; null or an equal value changes nothing.
void TVellTriangle::SetThickness(TRange* value)
{
    if (!value || value->Value() == FThickness.Value())
        return;
    FThickness.SetValue(value->Value());
    RepaintCom();
}

void TVellTriangle::SetTriangleType(TTriangleType value)
{
    FTriangleType = value;
    FIsProportionAlways = value == TTriangleType::ttEquilateral;
    if (FIsProportionAlways)
        FitEquilateral();
    RepaintCom();
}

// The edge opposite the tip is the side: the width when the tip points up or down, otherwise the
// height. The other dimension is the triangle's height by Pythagoras, rounded to a whole number:
// side 60 gives the root of 3600 - 900, about 51.96, so 52.
void TVellTriangle::FitEquilateral()
{
    const bool upright = FDirection == TRotationAngle::TdZero || FDirection == TRotationAngle::TdOneHundredEighty;
    const double side = upright ? Width() : Height();
    const float other = float(std::nearbyint(std::sqrt(side * side - (side / 2) * (side / 2))));
    if (upright)
        SetHeight(other);
    else
        SetWidth(other);
    NotifyComPropsChanged(*this, {QStringLiteral("Width"), QStringLiteral("Height")});
}

// A visible border asks for at least 4.5 times its thickness, so 9 for thickness 2, unless the
// base margin is already larger.
qreal TVellTriangle::UpdateRectMargin() const
{
    const qreal base = TVellComponent::UpdateRectMargin();
    return BorderVisible() ? std::max(base, 4.5 * FThickness.Value()) : base;
}

void TVellTriangle::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    canvas.FillPolygon(TrianglePolygon(LocalRect(), FTriangleType, FDirection), 1,
                       Fmx::TBrush(Fmx::TBrushKind::Solid, Color()));
    if (!BorderVisible())
        return;
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, BorderColor());
    stroke.SetThickness(FThickness.Value());
    stroke.SetDash(StrokeDashToFmx(FDashMode));
    // Only the outline moves in by half the thickness, to keep the stroke's straight edges within
    // the box; the fill above uses the full box.
    const qreal half = FThickness.Value() / 2;
    QPolygonF outline = TrianglePolygon(LocalRect().adjusted(half, half, -half, -half), FTriangleType, FDirection);
    // Repeats the first corner so that the outline also has the edge from the last corner back to
    // the start.
    outline << outline.first();
    canvas.DrawPolygon(outline, 1, stroke);
}

void TVellTriangle::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropString("triangleType", EnumToText(FTriangleType));
    WriteXmlPropString("triangleDirection", EnumToText(FDirection));
    WriteXmlPropFloat("thickness", FThickness.Value());
    WriteXmlPropString("dashMode", EnumToText(FDashMode));
}

// Sets the fields directly, because the setters would run FitEquilateral and resize the component
// while it is being read.
void TVellTriangle::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    TRotationAngle direction = TRotationAngle::TdZero;
    EnumFromText(ReadXmlPropString("triangleDirection"), direction);
    FDirection = direction;
    TTriangleType type = TTriangleType::ttNormal;
    EnumFromText(ReadXmlPropString("triangleType"), type);
    FTriangleType = type;
    FThickness.SetValue(ReadXmlPropFloat("thickness"));
    TVellStrokeDash dash = TVellStrokeDash::SdSolid;
    EnumFromText(ReadXmlPropString("dashMode"), dash);
    FDashMode = dash;
    // Follows from the type and is not stored, so it has to be set again here.
    FIsProportionAlways = type == TTriangleType::ttEquilateral;
    RepaintCom();
}

void RegisterShapeKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Shape", TVellShape,
                 PLV_SHOWS_TEXT_BLOCK, PLV_SHOWS_BORDER, PLV_SHOWS_SHADOW, "ShapeTypeEnum", "TriangleDirection",
                 "ShowHorizontalScrollBar", "ShowVerticalScrollBar", "Radius", "RadiusIsPercent", "BorderMode",
                 "TextHAlignEnum", "TextVAlignEnum", "VScrollProgress", "HScrollProgress", "Thickness");
    // Names and values have to be spelled as PropertyToXML writes them, down to the brackets and
    // commas of the border sides.
    PLV_COM_DEFAULTS(registry, "Shape", {"textAlign", "HaCenter"}, {"dashMode", "SdSolid"},
                     {"shapeBorderType", "SbRectangle"}, {"triangleType", "TdZero"}, {"thickness", "1"},
                     {"radiusIsPercent", "False"}, {"radius", "0"},
                     {"borderMode", "[bmLeft,bmTop,bmRight,bmBottom]"});
    // The list names no type choice and none of the properties that RefreshInspectorPropStates
    // reserves for rectangles or triangles, since a circle is made as an ellipse.
    PLV_COM_KIND(registry, "Circle", TVellCircle,
                 PLV_SHOWS_TEXT_BLOCK, PLV_SHOWS_BORDER, PLV_SHOWS_SHADOW, "TextHAlignEnum", "TextVAlignEnum",
                 "Thickness");
    // The circle's files are written against the rectangle shape's defaults.
    PLV_COM_DEFAULTS(registry, "Circle", {"textAlign", "HaCenter"}, {"dashMode", "SdSolid"},
                     {"shapeBorderType", "SbRectangle"}, {"triangleType", "TdZero"}, {"thickness", "1"},
                     {"radiusIsPercent", "False"}, {"radius", "0"},
                     {"borderMode", "[bmLeft,bmTop,bmRight,bmBottom]"});
    // Polygons are still made by the component base; their files keep their
    // own entry.
    registry.ElementDefaults<TVellComponent>(QStringLiteral("Polygon"));
    PLV_COM_KIND(registry, "Triangle", TVellTriangle, PLV_SHOWS_BORDER, PLV_SHOWS_SHADOW, "Color", "Thickness");
    // "triangleType" takes a ttNormal kind of value here, while for "Shape" the same name takes a
    // direction such as TdZero.
    PLV_COM_DEFAULTS(registry, "Triangle", {"triangleType", "ttNormal"}, {"triangleDirection", "TdZero"},
                     {"thickness", "1"}, {"dashMode", "SdSolid"});
}
