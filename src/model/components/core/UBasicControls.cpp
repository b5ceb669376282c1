#include "model/components/core/UBasicControls.h"

#include "base/utils/UGraphicUtils.h"
#include "platform/fmx/TCanvas.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {
IBasicIconSource* GIconSource = nullptr;
}

void SetBasicIconSource(IBasicIconSource* source)
{
    GIconSource = source;
}

IBasicIconSource* BasicIconSource()
{
    return GIconSource;
}

void TAbstractBasicControl::Paint(Fmx::TCanvas& canvas)
{
    Fmx::TControl::Paint(canvas);
    BeforePaintContent();
    PaintContent(canvas);
}

// ---------------------------------------------------------------- shape

void TBasicShape::SetBackgroundColor(Fmx::TAlphaColor value)
{
    if (FBackgroundColor == value)
        return;
    FBackgroundColor = value;
    Repaint();
}

void TBasicShape::SetBorderColor(Fmx::TAlphaColor value)
{
    if (FBorderColor == value)
        return;
    FBorderColor = value;
    Repaint();
}

void TBasicShape::SetBorderVisible(bool value)
{
    if (FBorderVisible == value)
        return;
    FBorderVisible = value;
    Repaint();
}

void TBasicShape::SetShapeType(TBasicShapeType value)
{
    if (FShapeType == value)
        return;
    FShapeType = value;
    Repaint();
}

void TBasicShape::SetRadiusX(float value)
{
    if (FRadiusX == value)
        return;
    FRadiusX = value;
    Repaint();
}

void TBasicShape::SetRadiusY(float value)
{
    if (FRadiusY == value)
        return;
    FRadiusY = value;
    Repaint();
}

void TBasicShape::SetThickness(const TRange* value)
{
    FThickness.CopyFrom(value);
    Repaint();
}

void TBasicShape::PaintContent(Fmx::TCanvas& canvas)
{
    const Fmx::TBrush fill(Fmx::TBrushKind::Solid, FBackgroundColor);
    const QRectF local = LocalRect();
    if (FShapeType == TBasicShapeType::SbEllipse)
        canvas.FillEllipse(local, 1, fill);
    else
        canvas.FillRect(local, FRadiusX, FRadiusY, Fmx::AllCorners, 1, fill);
    if (!FBorderVisible)
        return;
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, FBorderColor);
    const float thickness = FThickness.Value();
    stroke.SetThickness(thickness);
    // Half the stroke inside: the border stays within the bounds.
    const QRectF inner = local.adjusted(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2);
    if (FShapeType == TBasicShapeType::SbEllipse)
        canvas.DrawEllipse(inner, 1, stroke);
    else
        canvas.DrawRect(inner, FRadiusX, FRadiusY, Fmx::AllCorners, 1, stroke);
}

// ---------------------------------------------------------------- icon

QString TBasicIcon::GlyphFileName(const QString& fontName, int code)
{
    return fontName + QLatin1Char('_') + QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper() +
           QStringLiteral(".svg");
}

void TBasicIcon::SetColor(Fmx::TAlphaColor value)
{
    FColor = (value & 0x00FFFFFF) | 0xFF000000;
    Invalidate();
}

void TBasicIcon::SetFlipHorizontal(bool value)
{
    if (FFlipHorizontal == value)
        return;
    FFlipHorizontal = value;
    Invalidate();
}

void TBasicIcon::SetFlipVertical(bool value)
{
    if (FFlipVertical == value)
        return;
    FFlipVertical = value;
    Invalidate();
}

void TBasicIcon::SetRotationAngle(TRotationAngle value)
{
    if (FRotationAngle == value)
        return;
    FRotationAngle = value;
    Invalidate();
}

void TBasicIcon::SetIconData(IIconAssetData* value)
{
    if (value) {
        FSvgData.Clear();
        FIconData.Assign(value);
    } else {
        FIconData.Clear();
    }
    Invalidate();
}

void TBasicIcon::SetSvgData(const ISvgAssetData* value)
{
    FSvgPending = true;
    if (value) {
        FIconData.Clear();
        FSvgData.Assign(value);
    } else {
        FSvgData.Clear();
    }
    Invalidate();
}

void TBasicIcon::Invalidate()
{
    // The prepared picture bakes colour, flips and rotation in.
    FDrawingBmp = QImage();
    if (FSvgData.IsEmpty())
        FSvgLoaded = false;
    Repaint();
}

void TBasicIcon::LoadSvg()
{
    FSvgPending = false;
    const QString url = FSvgData.URL;
    if (!url.isEmpty() && url != FLoadedSvgURL && QFile::exists(url)) {
        QFile file(url);
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray text = file.readAll();
            if (QSvgRenderer(text).isValid()) {
                FSvgText = text;
                FLoadedSvgURL = url;
                FSvgLoaded = true;
                return;
            }
        }
    }
    if (url == FLoadedSvgURL && FSvgLoaded)
        return;
    // The glyph of the library font, found by font and code.
    if (GIconSource) {
        const QByteArray text = GIconSource->FindGlyphSvg(GlyphFileName(FSvgData.FontName, FSvgData.FontCode));
        if (!text.isEmpty()) {
            FSvgText = text;
            FLoadedSvgURL.clear();
            FSvgLoaded = true;
        }
    }
}

void TBasicIcon::PrepareBitmap()
{
    const QImage* source = FIconData.GetBitmap();
    if (!source && GIconSource) {
        QImage bitmap;
        QString url;
        if (GIconSource->FindBitmapIcon(FIconData.ID, bitmap, url)) {
            FIconData.SetBitmap(bitmap);
            FIconData.URL = url;
            source = FIconData.GetBitmap();
        }
    }
    if (!source || source->isNull())
        return;
    QImage prepared = RecolorBitmap(*source, FColor);
    if (FFlipHorizontal)
        FlipBitmap(prepared, 1);
    if (FFlipVertical)
        FlipBitmap(prepared, 2);
    // Flipped first, then rotated.
    const qreal degrees[] = {0, 90, 180, 270};
    if (FRotationAngle != TRotationAngle::TdZero)
        RotateBitmap(prepared, degrees[int(FRotationAngle)]);
    FDrawingBmp = prepared;
}

void TBasicIcon::BeforePaintContent()
{
    if (!FSvgData.IsEmpty()) {
        if (FSvgPending || !FSvgLoaded)
            LoadSvg();
        return;
    }
    if (FDrawingBmp.isNull() && !FIconData.IsEmpty())
        PrepareBitmap();
}

void TBasicIcon::PaintContent(Fmx::TCanvas& canvas)
{
    const QRectF local = LocalRect();
    if (!FSvgData.IsEmpty() && FSvgLoaded) {
        // The glyph in the icon's colour: drawn as a mask and filled. A
        // rotation does not apply to glyphs.
        QSvgRenderer renderer(FSvgText);
        QImage mask(qMax(1, qRound(local.width() * 4)), qMax(1, qRound(local.height() * 4)),
                    QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            QPainter p(&mask);
            p.scale(FFlipHorizontal ? -1 : 1, FFlipVertical ? -1 : 1);
            p.translate(FFlipHorizontal ? -mask.width() : 0, FFlipVertical ? -mask.height() : 0);
            renderer.render(&p, QRectF(QPointF(0, 0), mask.size()));
        }
        canvas.DrawBitmap(RecolorBitmap(mask, FColor), QRectF(QPointF(0, 0), mask.size()), local, 1);
        return;
    }
    if (FDrawingBmp.isNull()) {
        // No picture: a rounded outline marks the place.
        const float thickness = local.width() > 64 ? 2 : 1;
        Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, FColor);
        stroke.SetThickness(thickness);
        const QRectF inner = local.adjusted(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2);
        const float radius = float(local.width() / 8);
        canvas.DrawRect(inner, radius, radius, Fmx::AllCorners, 1, stroke);
        return;
    }
    if (FDrawingBmp.width() > 0)
        canvas.DrawBitmap(FDrawingBmp, QRectF(QPointF(0, 0), FDrawingBmp.size()), local, 1);
}
