/*
 * Keeps a hand drawing as a list of points with a matching text form, and paints it through a
 * cached bitmap. Points arrive as text or as a list from the editor; either way list and text are
 * rebuilt together and the bitmap is dropped. On the next paint BeforeDrawContent renders the
 * strokes again if the bitmap is gone or the scale has changed, and DrawContent stretches the
 * bitmap over the component.
 */
#include "model/components/kinds/pictures/UVellComExtsGraffiti.h"

#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellGraffitiEditorIntf.h"
#include "model/components/core/UVellImageFitter.h"
#include "base/core/NumberText.h"
#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr Fmx::TAlphaColor EmptyFrameColor = 0xFF41C7D6;

// Not owned: nothing here deletes it, so whoever installs an editor must set null before
// destroying it.
IVellGraffitiEditor* GraffitiEditorInstalled = nullptr;

// Text that does not read as a number counts as 0 and still succeeds, so "(abc,5,1)" gives a point
// at 0,5. Text that parses to infinity or NaN, such as "nan", is refused.
bool ReadCoordinate(const QString& text, double& value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    if (!ok)
        value = 0;
    return std::isfinite(value);
}


} // namespace

IVellGraffitiEditor* VellGraffitiEditor()
{
    return GraffitiEditorInstalled;
}

void SetVellGraffitiEditor(IVellGraffitiEditor* editor)
{
    GraffitiEditorInstalled = editor;
}

QString TGraffitiPoint::WriteString() const
{
    return QStringLiteral("(%1,%2,%3)")
            .arg(FloatToTextInvariant(Point.x()), FloatToTextInvariant(Point.y()), QString::number(Type));
}

bool TGraffitiPoint::ReadString(const QString& text, TGraffitiPoint& point)
{
    if (!text.startsWith(QLatin1Char('(')) || !text.endsWith(QLatin1Char(')')) || text.size() < 2)
        return false;
    const QStringList parts = text.mid(1, text.size() - 2).split(QLatin1Char(','));
    // Parts after the third are ignored, and any whole number is taken as the type.
    if (parts.size() < 3)
        return false;
    bool typeOk = false;
    const int type = parts[2].trimmed().toInt(&typeOk);
    double x = 0, y = 0;
    if (!typeOk || !ReadCoordinate(parts[0], x) || !ReadCoordinate(parts[1], y))
        return false;
    point.Point = QPointF(x, y);
    point.Type = type;
    return true;
}

TVellGraffiti::TVellGraffiti(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    TVellComponent::SetColor(0xFFFF0000);
    SetSize(QSizeF(400, 400));
}

QString TVellGraffiti::PointsText(const QList<TGraffitiPoint>& points)
{
    QStringList pieces;
    pieces.reserve(points.size());
    for (const TGraffitiPoint& point : points)
        pieces << point.WriteString();
    return pieces.join(QLatin1Char('|'));
}

void TVellGraffiti::SetPointListContent(const QString& value)
{
    FPointList.clear();
    for (const QString& piece : value.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (FPointList.size() >= MaxPoints)
            break;
        TGraffitiPoint point;
        if (TGraffitiPoint::ReadString(piece, point))
            FPointList << point;
    }
    // The text is rebuilt from the accepted points, not kept as given: "(1,2,1)|junk|(3,4,2)"
    // loses its middle piece for good, and text and list agree.
    FPointListContent = PointsText(FPointList);
    DropBitmap();
}

void TVellGraffiti::SetStrokeThickness(TRange* value)
{
    if (value)
        FStrokeThickness.SetValue(std::clamp(value->Value(), MinThickness, MaxThickness));
    DropBitmap();
}

void TVellGraffiti::SetColor(Fmx::TAlphaColor value)
{
    TVellComponent::SetColor(value);
    DropBitmap();
}

// The points keep their coordinates, so a new size shows more or less of the drawing and does not
// stretch it. Only the bitmap, made for the old size, has to go.
void TVellGraffiti::Resize()
{
    TVellComponent::Resize();
    FBitmap = QImage();
}

void TVellGraffiti::DropBitmap()
{
    FBitmap = QImage();
    RepaintCom();
}

void TVellGraffiti::SetMaxBitmapSide(int value)
{
    FMaxBitmapSide = std::clamp(value, 1, MaxCanvasBitmapSide);
    DropBitmap();
}

// The bitmap covers the component only: points beyond it are kept but
// drawn cut at its edges, and a stray huge coordinate costs nothing. A
// large drawing at a high zoom is made at a lower scale, within the bound,
// and drawn scaled.
void TVellGraffiti::Render(float scale)
{
    // The scale asked for is remembered, not the lowered one: BeforeDrawContent compares it with
    // the painter's, and a lowered value would differ on every paint and render again each time.
    FBitmapScale = scale;
    scale = LoweredScale(Size(), scale, FMaxBitmapSide);
    // Rounded up so a fraction of a unit still gets a pixel: a width of 100.2 at scale 1 gives 101
    // pixels. The bound is applied again because rounding up could pass it.
    const QSize size(std::min(int(std::ceil(Width() * scale)), FMaxBitmapSide),
                     std::min(int(std::ceil(Height() * scale)), FMaxBitmapSide));
    if (size.isEmpty()) {
        FBitmap = QImage();
        return;
    }
    FBitmap = QImage(size, QImage::Format_ARGB32_Premultiplied);
    FBitmap.fill(Qt::transparent);
    QPainter painter(&FBitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    QPen pen(QColor::fromRgba(Color()), FStrokeThickness.Value(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    StrokePoints(painter, FPointList);
}

// Collects points into one path until a type-1 point or the end of the list, then flush draws it.
// The brush is left to the caller; one that is set would also fill the strokes.
void TVellGraffiti::StrokePoints(QPainter& painter, const QList<TGraffitiPoint>& points)
{
    QPainterPath path;
    int count = 0;
    const auto flush = [&] {
        if (count == 1) {
            // A single click leaves a round dot. A path drops a line of no
            // length, so the dot is a disc the width of the pen.
            const qreal radius = std::max<qreal>(painter.pen().widthF(), 1) / 2;
            painter.save();
            painter.setBrush(painter.pen().color());
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(path.currentPosition(), radius, radius);
            painter.restore();
        } else if (count > 1) {
            painter.drawPath(path);
        }
        path = QPainterPath();
        count = 0;
    };
    for (const TGraffitiPoint& point : points) {
        if (point.Type == 1) {
            flush();
            // Only the start is shifted by half a unit, so a second point at the same place still
            // leaves a line with length: 10,10 given twice runs from 10.5,10.5 to 10,10.
            path.moveTo(point.Point + QPointF(0.5, 0.5));
        } else {
            path.lineTo(point.Point);
        }
        ++count;
    }
    flush();
}

// Takes off the indent that SetEditorPoints adds: a stored 12,12 goes to the editor as 10,10 and
// comes back as 12,12. Both must use the same shift, or the drawing would creep with each edit.
QList<TGraffitiPoint> TVellGraffiti::EditorPoints() const
{
    QList<TGraffitiPoint> points = FPointList;
    for (TGraffitiPoint& point : points)
        point.Point -= QPointF(IndentSize, IndentSize);
    return points;
}

void TVellGraffiti::SetEditorPoints(const QList<TGraffitiPoint>& points)
{
    FPointList = points.mid(0, MaxPoints);
    for (TGraffitiPoint& point : FPointList)
        point.Point += QPointF(IndentSize, IndentSize);
    FPointListContent = PointsText(FPointList);
    DropBitmap();
}

void TVellGraffiti::DoDoubleClickAfterSelected(float, float)
{
    if (IVellGraffitiEditor* editor = VellGraffitiEditor(); editor && !IsPreview())
        editor->OpenGraffitiEditor(*this);
}

void TVellGraffiti::BeforeDrawContent(Fmx::TCanvas& canvas)
{
    const float scale = BitmapScaleOf(canvas.Painter(), Size());
    if (!FPointList.isEmpty() && (FBitmap.isNull() || scale != FBitmapScale))
        Render(scale);
}

void TVellGraffiti::DrawContent(Fmx::TCanvas& canvas)
{
    if (FPointList.isEmpty()) {
        if (IsPreview())
            return;
        Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, EmptyFrameColor);
        stroke.SetThickness(0.5);
        canvas.DrawRect(CalcContentRect().adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, Opaque, stroke);
        canvas.Font() = Fmx::TFont();
        canvas.Font().Size = 12;
        canvas.Fill().SetColor(0xFF000000);
        canvas.FillText(LocalRect(), MessageText(TVellMessageID::msgComDefaultTextDoubleToEdit), true, Opaque, {},
                        Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
        return;
    }
    if (!FBitmap.isNull())
        canvas.DrawBitmap(FBitmap, QRectF(QPointF(0, 0), FBitmap.size()), LocalRect(), Opaque);
}

void TVellGraffiti::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("strokeThickness", FStrokeThickness.Value());
    WriteXmlPropString("pointList", FPointListContent);
}

void TVellGraffiti::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    // A thickness outside what the panel offers would draw strokes no user
    // could make; it is brought into range.
    FStrokeThickness.SetValue(std::clamp(ReadXmlPropFloat("strokeThickness"), MinThickness,
                                         MaxThickness));
    // Comes after the thickness, which is set on the field directly: this call drops the bitmap
    // for both.
    SetPointListContent(ReadXmlPropString("pointList"));
}

void RegisterGraffitiComKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Graffiti", TVellGraffiti, "Color");
    // The colour and thickness repeat the constructor's colour and the field's initial 6, so
    // change them together.
    PLV_COM_DEFAULTS(registry, "Graffiti", {"color", "0xFFFF0000"}, {"isCommentCom", "True"},
                     {"strokeThickness", "6"}, {"pointList", ""});
}
