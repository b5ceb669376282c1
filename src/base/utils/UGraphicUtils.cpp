#include "base/utils/UGraphicUtils.h"

#include "base/core/SystemUtils.h"
#include "base/utils/UColorUtils.h"
#include "base/utils/UGeometryUtils.h"
#include "base/utils/USysUtils.h"
#include "platform/fmx/TControl.h"

#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

int RoundPixels(qreal value)
{
    return int(std::nearbyint(value));
}

QImage ToBitmapFormat(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied
        ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Draws the source part of the bitmap into the target rectangle of a new
// transparent bitmap of the given size.
QImage DrawIntoNewBitmap(const QImage& bitmap, const QRectF& source, const QRectF& target, const QSize& size)
{
    QImage result = NewBitmap(size.width(), size.height());
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, bitmap, source);
    return result;
}

// The scale of the window that shows the control's tree, 1 without one.
qreal WindowScale(const Fmx::TControl& control)
{
    const Fmx::IControlHost* host = control.Host();
    return host ? host->DevicePixelRatio() : 1;
}

} // namespace

QImage NewBitmap(int width, int height, qreal scale)
{
    QImage bitmap(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    bitmap.setDevicePixelRatio(scale);
    return bitmap;
}

// ---- Painting controls into bitmaps.

QImage ControlToBitmap(Fmx::TControl& control)
{
    return ControlToBitmapScaled(control, 1, 1);
}

QImage ControlToBitmapScaled(Fmx::TControl& control, qreal scaleX, qreal scaleY)
{
    const QSize size(RoundPixels(control.Width() * scaleX), RoundPixels(control.Height() * scaleY));
    if (scaleX == scaleY) {
        QImage bitmap = NewBitmap(size.width(), size.height());
        control.PaintTo(bitmap, scaleX);
        return bitmap;
    }
    // The tree paints at one scale; paint at the larger and fit the result.
    const QImage painted = control.MakeScreenshot(std::max(scaleX, scaleY));
    QImage bitmap = NewBitmap(size.width(), size.height());
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(bitmap.rect()), painted, QRectF(painted.rect()));
    return bitmap;
}

QImage RenderControlBitmap(Fmx::TControl* control, const QRectF& clip, Fmx::TAlphaColor background, qreal scale)
{
    if (!control || scale <= 0)
        return {};
    try {
        QImage bitmap(RoundPixels(control->Width() * scale), RoundPixels(control->Height() * scale),
                      QImage::Format_ARGB32_Premultiplied);
        if (bitmap.isNull())
            return {};
        bitmap.fill(Fmx::AlphaColorToQColor(background));
        control->PaintTo(bitmap, scale);
        if (!clip.isEmpty() && clip != control->LocalRect()) {
            const int left = int(clip.left() * scale), top = int(clip.top() * scale);
            const int right = int(clip.right() * scale), bottom = int(clip.bottom() * scale);
            bitmap = bitmap.copy(left, top, right - left, bottom - top);
        }
        bitmap.setDevicePixelRatio(scale);
        return bitmap;
    } catch (...) {
        return {};
    }
}

QImage RenderControlRegion(Fmx::TControl* control, const QRectF& region, const QSize& targetSize, qreal scale,
                           Fmx::TAlphaColor background)
{
    if (!control || region.isEmpty())
        return {};
    try {
        if (targetSize.width() <= 0 || targetSize.height() <= 0) {
            const QImage whole = RenderControlBitmap(control, QRectF(), background, scale);
            if (whole.isNull())
                return {};
            const QRectF part = ScaleRectF(region, scale);
            const int left = std::max(0, RoundPixels(part.left()));
            const int top = std::max(0, RoundPixels(part.top()));
            const int right = std::min(whole.width(), RoundPixels(part.right()));
            const int bottom = std::min(whole.height(), RoundPixels(part.bottom()));
            if (right <= left || bottom <= top)
                return {};
            QImage result = whole.copy(left, top, right - left, bottom - top);
            result.setDevicePixelRatio(scale);
            return result;
        }
        return FitBitmapIntoSize(ControlToBitmap(*control), region, targetSize);
    } catch (...) {
        return {};
    }
}

QImage RenderControlsBitmap(const QList<Fmx::TControl*>& controls)
{
    if (controls.isEmpty() || !controls.first())
        return {};
    try {
        QRectF area;
        for (const Fmx::TControl* control : controls)
            area = area.isNull() ? control->BoundsRect() : area.united(control->BoundsRect());
        const qreal scale = WindowScale(*controls.first());
        QImage bitmap = NewBitmap(RoundPixels(area.width() * scale), RoundPixels(area.height() * scale));
        if (bitmap.isNull())
            return {};
        for (Fmx::TControl* control : controls)
            control->PaintTo(bitmap, scale, (control->Position() - area.topLeft()) * scale);
        bitmap.setDevicePixelRatio(scale);
        return bitmap;
    } catch (...) {
        return {};
    }
}

// ---- Fitting, cropping and transforming.

QImage FitBitmapIntoSize(const QImage& bitmap, const QRectF& region, const QSize& target)
{
    if (bitmap.isNull() || region.isEmpty() || target.isEmpty())
        return {};
    const qreal ratio = region.width() / region.height();
    QRectF placed;
    if (ratio <= 1) {
        const qreal width = std::nearbyint(ratio * target.height());
        placed = QRectF((target.width() - width) / 2, 0, width, target.height());
    } else {
        const qreal height = std::nearbyint(target.width() / ratio);
        placed = QRectF(0, (target.height() - height) / 2, target.width(), height);
    }
    return DrawIntoNewBitmap(bitmap, region, placed, target);
}

QImage FitBitmapThumbnail(const QImage& bitmap, const QSize& target)
{
    if (bitmap.isNull() || target.isEmpty())
        return {};
    const qreal factor = std::min(qreal(target.width()) / bitmap.width(), qreal(target.height()) / bitmap.height());
    QSizeF drawn = bitmap.size();
    if (factor < 1)
        drawn *= factor;
    const QRectF placed(QPointF((target.width() - drawn.width()) / 2, (target.height() - drawn.height()) / 2), drawn);
    return DrawIntoNewBitmap(bitmap, QRectF(bitmap.rect()), placed, target);
}

void ShrinkBitmap(QImage& bitmap, const QSize& size, bool keepRatio)
{
    if (bitmap.isNull() || size.isEmpty())
        return;
    QSize shrunk = bitmap.size();
    if (keepRatio) {
        const qreal factor = std::min(qreal(size.width()) / bitmap.width(), qreal(size.height()) / bitmap.height());
        if (factor < 1)
            shrunk = QSize(std::max(1, RoundPixels(bitmap.width() * factor)),
                           std::max(1, RoundPixels(bitmap.height() * factor)));
    } else {
        shrunk = bitmap.size().boundedTo(size);
    }
    if (shrunk == bitmap.size())
        return;
    const qreal scale = bitmap.devicePixelRatio();
    bitmap = ToBitmapFormat(bitmap.scaled(shrunk, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    bitmap.setDevicePixelRatio(scale);
}

QImage MakeSquareBitmap(const QImage& bitmap, int side)
{
    if (bitmap.isNull() || side <= 0)
        return {};
    QImage shrunk = bitmap;
    ShrinkBitmap(shrunk, QSize(side, side), true);
    const QRectF placed(QPointF((side - shrunk.width()) / 2.0, (side - shrunk.height()) / 2.0), QSizeF(shrunk.size()));
    return DrawIntoNewBitmap(shrunk, QRectF(shrunk.rect()), placed, QSize(side, side));
}

QImage CropBitmap(const QImage& bitmap, const QRect& region)
{
    if (bitmap.isNull())
        return {};
    QImage result = ToBitmapFormat(bitmap).copy(region);
    result.setDevicePixelRatio(bitmap.devicePixelRatio());
    return result;
}

void RotateBitmap(QImage& bitmap, qreal degrees)
{
    if (bitmap.isNull() || degrees == 0)
        return;
    const QTransform rotation = QTransform().rotate(degrees);
    const QRectF box = rotation.mapRect(QRectF(bitmap.rect()));
    // A hair above a whole pixel (from cos 90 and friends) is still that pixel.
    QImage rotated = NewBitmap(qCeil(box.width() - 1e-6), qCeil(box.height() - 1e-6));
    QPainter painter(&rotated);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    painter.translate(rotated.width() / 2.0, rotated.height() / 2.0);
    painter.setTransform(rotation, true);
    QImage source = bitmap;
    source.setDevicePixelRatio(1);
    painter.drawImage(QPointF(-source.width() / 2.0, -source.height() / 2.0), source);
    painter.end();
    rotated.setDevicePixelRatio(bitmap.devicePixelRatio());
    bitmap = rotated;
}

void FlipBitmap(QImage& bitmap, int mode)
{
    if (bitmap.isNull() || (mode != 1 && mode != 2))
        return;
    bitmap = bitmap.mirrored(mode == 1, mode == 2);
}

QImage RecolorBitmap(const QImage& bitmap, Fmx::TAlphaColor color)
{
    if (bitmap.isNull())
        return {};
    QImage plain = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb rgb = color & 0x00FFFFFF;
    for (int y = 0; y < plain.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(plain.scanLine(y));
        for (int x = 0; x < plain.width(); ++x)
            line[x] = (line[x] & 0xFF000000) | rgb;
    }
    QImage result = plain.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(bitmap.devicePixelRatio());
    return result;
}

QImage ContrastBitmap(const QImage& bitmap, Fmx::TAlphaColor background)
{
    return RecolorBitmap(bitmap, IsLightColor(background) ? 0xFF000000 : 0xFFFFFFFF);
}

bool LoadBitmapFromFile(QImage* bitmap, const QString& fileName)
{
    if (!bitmap)
        RaiseUnknownError();
    QImage loaded;
    if (!QFile::exists(fileName) || !loaded.load(fileName))
        return false;
    *bitmap = ToBitmapFormat(loaded);
    return true;
}

void LoadBitmapFromResource(QImage* bitmap, const QString& key)
{
    if (!bitmap)
        RaiseUnknownError();
    const std::unique_ptr<QIODevice> stream = CreateRCDataStream(key);
    QImage loaded;
    if (!loaded.loadFromData(stream->readAll()))
        throw EPlainError(QStringLiteral("Resource %1 is no image.").arg(key));
    *bitmap = ToBitmapFormat(loaded);
}

bool TryLoadBitmapFromResource(QImage* bitmap, const QString& key)
{
    try {
        if (!bitmap)
            return false;
        LoadBitmapFromResource(bitmap, key);
        return true;
    } catch (...) {
        return false;
    }
}

// ---- Skin drawing.

void DrawNineGridBitmap(Fmx::TCanvas& canvas, const QImage& bitmap, const QRect& centre, int parts,
                        bool drawWholeWhenSmaller, bool highSpeed, bool overlap, bool shrinkEdges, bool drawCentre,
                        const QRectF& target, float opacity)
{
    canvas.DrawNineGridBitmap(bitmap, centre, parts, drawWholeWhenSmaller, highSpeed, overlap, shrinkEdges, drawCentre,
                              target, opacity);
}

void DrawThreeSliceBitmap(Fmx::TCanvas& canvas, const QImage& bitmap, const QRectF& target, bool anchorAtEnd,
                          float opacity, bool vertical, int cutB, int cutA)
{
    canvas.DrawThreeSliceBitmap(bitmap, target, anchorAtEnd, opacity, vertical, cutB, cutA);
}

// ---- Lines, shapes and text.

void DrawCrispLine(Fmx::TCanvas& canvas, Fmx::TAlphaColor color, bool flag, float opacity, QPointF from, QPointF to)
{
    from = RoundPointF(from) + (flag ? QPointF(0.5, -0.5) : QPointF(0.5, 0.5));
    to = RoundPointF(to) + (flag ? QPointF(-0.5, -0.5) : QPointF(0.5, -0.5));
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, color);
    stroke.SetThickness(1);
    canvas.DrawLine(from, to, opacity, stroke);
}

void FillRoundRectBordered(Fmx::TCanvas& canvas, const QRectF& rect, Fmx::TAlphaColor borderColor, bool withBorder,
                           Fmx::TAlphaColor fillColor, float opacity, float radius)
{
    canvas.FillRect(rect, radius, radius, Fmx::AllCorners, opacity, Fmx::TBrush(Fmx::TBrushKind::Solid, fillColor));
    if (!withBorder)
        return;
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, borderColor);
    stroke.SetThickness(1);
    canvas.DrawRect(DeflateRectF(rect, 0.5), radius, radius, Fmx::AllCorners, opacity, stroke);
}

void DrawTextInRect(Fmx::TCanvas& canvas, const QRectF& rect, const QString& text, Fmx::TTextTrimming trimming,
                    Fmx::TTextAlign vertAlign, Fmx::TTextAlign horzAlign, bool rightToLeft, float opacity,
                    bool wordWrap)
{
    const Fmx::TFillTextFlags flags = rightToLeft ? Fmx::TFillTextFlags(Fmx::TFillTextFlag::RightToLeft)
                                                  : Fmx::TFillTextFlags();
    canvas.FillText(rect, text, wordWrap, opacity, flags, horzAlign, vertAlign, trimming);
}

qreal TextWidthPadded(Fmx::TCanvas& canvas, const QString& text)
{
    if (text.isEmpty())
        return 0;
    return std::ceil(canvas.TextWidth(text)) + std::ceil(canvas.Font().Size / 3.0);
}

namespace {

QSizeF MeasureWrapped(Fmx::TCanvas& canvas, const QString& line, qreal width)
{
    const QRectF area(0, 0, std::max<qreal>(width, 1), 1e6);
    return Fmx::TCanvas::MeasureText(canvas.Font(), area, line.isEmpty() ? QStringLiteral("jp") : line, true, {},
                                     Fmx::TTextAlign::Leading, Fmx::TTextAlign::Leading)
        .size();
}

} // namespace

QSizeF MeasureTextBlock(Fmx::TCanvas& canvas, const QString& text, qreal width)
{
    if (width <= 0)
        throw EPlainError(QStringLiteral("Width is too small!"));
    if (text.trimmed().isEmpty())
        return QSizeF(0, 0);
    QStringList lines;
    SplitText(lines, 0, text);
    QSizeF block(0, 0);
    for (const QString& line : lines) {
        const QSizeF size = MeasureWrapped(canvas, line, width - 10);
        block.setWidth(std::max(block.width(), size.width()));
        block.setHeight(block.height() + size.height());
    }
    // The last line once more with a little more room, in case it wrapped
    // only for the margin.
    const QSizeF last = MeasureWrapped(canvas, lines.isEmpty() ? QString() : lines.last(), width - 5);
    return QSizeF(std::ceil(std::max(block.width(), last.width())), std::ceil(std::max(block.height(), last.height())));
}

void ApplySystemCanvasFont(Fmx::TCanvas& canvas, Fmx::TAlphaColor color, Fmx::TFontStyles style, float size)
{
    canvas.Font().Family = GetSystemFontFamily();
    canvas.Font().Style = style;
    canvas.Font().Size = size <= 0 ? float(GetSystemFontSize()) : size;
    SetSolidBrush(canvas.Fill(), color);
}
