#pragma once
// The free drawing "Graffiti": strokes of points kept as text
// ("(x,y,type)" joined by "|"; type 1 starts a stroke, 2 continues it) and
// drawn with round ends in the component's colour. The points come from
// files and the clipboard: pieces that do not read, and coordinates that are
// no finite numbers, are dropped without failing the page; the drawing
// bitmap never grows past the component, however far a point lies.
#include "model/components/core/UVellImageFitter.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPaintedProperty.h"

#include <QImage>
#include <QList>
#include <QPointF>

class QPainter;

struct TGraffitiPoint {
    QPointF Point;
    int Type = 1;

    // "(12.5,40,1)".
    QString WriteString() const;
    // False, leaving point unchanged, for text without its brackets, without
    // a readable type, or with a coordinate that is no finite number.
    static bool ReadString(const QString& text, TGraffitiPoint& point);
};

class TVellGraffiti : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* StrokeThickness READ StrokeThickness WRITE SetStrokeThickness)
    PLV_TRAITS(StrokeThickness, "StyleCopy")
    Q_PROPERTY(QString PointListContent READ PointListContent WRITE SetPointListContent)

public:
    static constexpr int MaxPoints = 100000;
    static constexpr float MinThickness = 1;
    static constexpr float MaxThickness = 20;
    // The points are kept this far right of and below where they were drawn
    // in the editor.
    static constexpr float IndentSize = 2;

    TVellGraffiti(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TRange* StrokeThickness() const { return &FStrokeThickness; }
    void SetStrokeThickness(TRange* value);
    QString PointListContent() const { return FPointListContent; }
    void SetPointListContent(const QString& value);
    const QList<TGraffitiPoint>& PointList() const { return FPointList; }
    void SetColor(Fmx::TAlphaColor value) override;
    // The rendered strokes (null until the next paint after a change): the
    // component's size at the painter's scale, at most MaxBitmapSide a side,
    // drawn scaled over the component beyond that.
    const QImage& StrokesBitmap() const { return FBitmap; }
    int MaxBitmapSide() const { return FMaxBitmapSide; }
    // The canvas's largest bitmap; a smaller bound serves tests.
    void SetMaxBitmapSide(int value);
    // The text form of points.
    static QString PointsText(const QList<TGraffitiPoint>& points);
    // The points as the editor shows them, and the editor's points taken
    // back (at most MaxPoints). The caller records the change.
    QList<TGraffitiPoint> EditorPoints() const;
    void SetEditorPoints(const QList<TGraffitiPoint>& points);
    // Strokes points with the painter's pen: a type-1 point starts a stroke
    // and a stroke of one point leaves a round dot.
    static void StrokePoints(QPainter& painter, const QList<TGraffitiPoint>& points);

protected:
    void Resize() override;
    void BeforeDrawContent(Fmx::TCanvas& canvas) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
    void DoDoubleClickAfterSelected(float mouseX, float mouseY) override;

private:
    void DropBitmap();
    void Render(float scale);

    QList<TGraffitiPoint> FPointList;
    mutable TRange FStrokeThickness{6, MinThickness, MaxThickness, 1};
    QString FPointListContent;
    QImage FBitmap;
    float FBitmapScale = 0;
    int FMaxBitmapSide = MaxCanvasBitmapSide;
};

class TVellComKindRegistry;
void RegisterGraffitiComKinds(TVellComKindRegistry& registry);
