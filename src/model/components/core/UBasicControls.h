#pragma once
// Plain vector controls that composite kinds build parts of their look from:
// a shape (rectangle or ellipse, filled, optionally outlined) and an icon (a
// glyph of an icon font drawn from its SVG in one colour). They are
// controls, not components: no type id, no XML, no selection.
#include "platform/fmx/TControl.h"
#include "model/components/core/UVellTypes.h"
#include "model/components/core/UWorkerTypes.h"

#include <QByteArray>
#include <QString>

class TAbstractBasicControl : public Fmx::TControl {
protected:
    void Paint(Fmx::TCanvas& canvas) override;
    virtual void BeforePaintContent() {}
    virtual void PaintContent(Fmx::TCanvas& canvas) = 0;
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
};

// A glyph of the vector icons in one colour. The drawing comes from the
// value's file when it has one that can be read, else from the icon
// libraries by font and code (see VellIconFinder).
class TBasicIcon : public TAbstractBasicControl {
public:
    Fmx::TAlphaColor Color() const { return FColor; }
    // The icon is always drawn opaque: the alpha is forced to 0xFF.
    void SetColor(Fmx::TAlphaColor value);
    // Null clears.
    const TSvgAssetData& SvgData() const { return FSvgData; }
    void SetSvgData(const ISvgAssetData* value);

    // Whether a drawing was found for the value (after a paint).
    bool ShowsSvg() const { return FSvgLoaded && !FSvgData.IsEmpty(); }

protected:
    void BeforePaintContent() override;
    void PaintContent(Fmx::TCanvas& canvas) override;

private:
    void LoadSvg();

    TSvgAssetData FSvgData;
    bool FSvgPending = false;
    bool FSvgLoaded = false;
    QString FLoadedSvgURL;
    QByteArray FSvgText;
    Fmx::TAlphaColor FColor = 0xFF000000;
};
