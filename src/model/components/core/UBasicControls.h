#pragma once
// Plain vector controls that composite kinds build parts of their look from:
// a shape (rectangle with corner radii, or ellipse) and an icon (a glyph of
// an icon font drawn from its SVG, or a recoloured library bitmap, with
// flips and a quarter-turn rotation). They are controls, not components:
// no type id, no XML, no selection.
#include "platform/fmx/TControl.h"
#include "model/components/core/UVellComGraphics.h"
#include "model/components/core/UVellTypes.h"
#include "model/components/core/UWorkerTypes.h"

#include <QByteArray>
#include <QImage>

#include <memory>
#include <optional>

class TAbstractBasicControl : public Fmx::TControl {
protected:
    void Paint(Fmx::TCanvas& canvas) override;
    virtual void BeforePaintContent() {}
    virtual void PaintContent(Fmx::TCanvas& canvas) {}
};

enum class TBasicShapeType { SbRectangle, SbEllipse };

class TBasicShape : public TAbstractBasicControl {
public:
    Fmx::TAlphaColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(Fmx::TAlphaColor value);
    bool BorderVisible() const { return FBorderVisible; }
    void SetBorderVisible(bool value);
    TBasicShapeType ShapeType() const { return FShapeType; }
    void SetShapeType(TBasicShapeType value);
    float RadiusX() const { return FRadiusX; }
    void SetRadiusX(float value);
    float RadiusY() const { return FRadiusY; }
    void SetRadiusY(float value);
    TRange* Thickness() const { return &FThickness; }
    void SetThickness(const TRange* value);

protected:
    void PaintContent(Fmx::TCanvas& canvas) override;

private:
    bool FBorderVisible = false;
    mutable TRange FThickness{0, 0, 0, 0};
    TBasicShapeType FShapeType = TBasicShapeType::SbRectangle;
    Fmx::TAlphaColor FBorderColor = 0xFF000000;
    Fmx::TAlphaColor FBackgroundColor = 0xFFFFFFFF;
    float FRadiusX = 0;
    float FRadiusY = 0;
};

// Where an icon finds what its value names only by id or by font and code:
// the icon libraries. Without a registered source nothing is found.
class IBasicIconSource {
public:
    virtual ~IBasicIconSource() = default;
    // The SVG text of a glyph file name ("Font_E900.svg"), empty when unknown.
    virtual QByteArray FindGlyphSvg(const QString& glyphFileName) = 0;
    // The bitmap icon with that id; false when unknown.
    virtual bool FindBitmapIcon(const QString& id, QImage& bitmap, QString& url) = 0;
};
void SetBasicIconSource(IBasicIconSource* source);
IBasicIconSource* BasicIconSource();

class TBasicIcon : public TAbstractBasicControl {
public:
    Fmx::TAlphaColor Color() const { return FColor; }
    // The icon is always drawn opaque: the alpha is forced to 0xFF.
    void SetColor(Fmx::TAlphaColor value);
    bool FlipHorizontal() const { return FFlipHorizontal; }
    void SetFlipHorizontal(bool value);
    bool FlipVertical() const { return FFlipVertical; }
    void SetFlipVertical(bool value);
    TRotationAngle RotationAngle() const { return FRotationAngle; }
    void SetRotationAngle(TRotationAngle value);
    // Setting one kind of icon clears the other; null clears.
    const TIconAssetData& IconData() const { return FIconData; }
    void SetIconData(IIconAssetData* value);
    const TSvgAssetData& SvgData() const { return FSvgData; }
    void SetSvgData(const ISvgAssetData* value);

    // What the icon shows now (for tests and snapshots).
    bool ShowsSvg() const { return FSvgLoaded && !FSvgData.IsEmpty(); }
    const QImage& DrawingBitmap() const { return FDrawingBmp; }
    static QString GlyphFileName(const QString& fontName, int code);

protected:
    void BeforePaintContent() override;
    void PaintContent(Fmx::TCanvas& canvas) override;

private:
    void Invalidate();
    void LoadSvg();
    void PrepareBitmap();

    QImage FDrawingBmp;
    TIconAssetData FIconData;
    TSvgAssetData FSvgData;
    TRotationAngle FRotationAngle = TRotationAngle::TdZero;
    bool FFlipHorizontal = false;
    bool FFlipVertical = false;
    bool FSvgPending = false;
    bool FSvgLoaded = false;
    QString FLoadedSvgURL;
    QByteArray FSvgText;
    Fmx::TAlphaColor FColor = 0xFF000000;
};
