/*
 * Turns SVG icon drawings into one-colour images. RenderSvgGlyph parses the drawing, finds its
 * bounds, scales them into the requested size, then replaces the colours while keeping
 * transparency; a drawing it cannot use gives a null image. DrawSvgGlyph works out the pixel size
 * from the painter's transform, calls RenderSvgGlyph and draws the result, or nothing for a null
 * image.
 */
#include "model/components/core/UVellSvgGlyph.h"

#include "base/core/Error.h"

#include <QPainter>
#include <QSvgRenderer>

#include <pugixml.hpp>

#include <cmath>
#include <sstream>

QByteArray StripSvgSizeAttributes(const QByteArray& svg)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(svg.constData(), size_t(svg.size())))
        throw EKarvexError(QStringLiteral("The SVG drawing is not well formed."));
    pugi::xml_node root = doc.document_element();
    for (const char* name : {"width", "height", "viewBox"})
        root.remove_attribute(name);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return QByteArray::fromStdString(out.str());
}

bool IsValidSvg(const QByteArray& svg)
{
    QSvgRenderer renderer(svg);
    return renderer.isValid();
}

namespace {

QRectF DrawingBounds(QSvgRenderer& renderer)
{
    if (renderer.elementExists(QStringLiteral("glyph"))) {
        const QRectF bounds = renderer.boundsOnElement(QStringLiteral("glyph"));
        // A glyph element without area falls through to the view box.
        if (bounds.isValid() && !bounds.isEmpty())
            return bounds;
    }
    return renderer.viewBoxF();
}

} // namespace

QImage RenderSvgGlyph(const QByteArray& svg, const QSize& size, const QColor& color, bool flipHorizontal,
                      bool flipVertical)
{
    if (size.isEmpty())
        return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    const QRectF bounds = DrawingBounds(renderer);
    if (bounds.isEmpty())
        return {};
    renderer.setViewBox(bounds);
    // The smaller ratio fits both sides: bounds of 10 by 20 in a 40 by 40 image give scale 2, a 20
    // by 40 drawing and a left margin of 10.
    const qreal scale = std::min(size.width() / bounds.width(), size.height() / bounds.height());
    const QSizeF drawn(bounds.width() * scale, bounds.height() * scale);
    const QRectF target(QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn);

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        if (flipHorizontal || flipVertical) {
            // Mirrors about the centre: in a width of 40, x 10 lands at 30.
            p.translate(size.width() / 2.0, size.height() / 2.0);
            p.scale(flipHorizontal ? -1 : 1, flipVertical ? -1 : 1);
            p.translate(-size.width() / 2.0, -size.height() / 2.0);
        }
        renderer.render(&p, target);
        // One colour whatever the drawing's own fills: the coverage stays.
        p.resetTransform();
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
    }
    return image;
}

void DrawSvgGlyph(QPainter& painter, const QByteArray& svg, const QRectF& rect, const QColor& color,
                  bool flipHorizontal, bool flipVertical, qreal opacity)
{
    const QTransform t = painter.worldTransform();
    // The determinant is the area scale, so its root is the length scale: zoom 2 gives 4, then 2,
    // and a 16 by 16 rect is rendered at 32 by 32 pixels.
    const qreal scale = std::sqrt(std::abs(t.determinant()));
    const QSize pixels(int(std::ceil(rect.width() * scale)), int(std::ceil(rect.height() * scale)));
    const QImage image = RenderSvgGlyph(svg, pixels, color, flipHorizontal, flipVertical);
    if (image.isNull())
        return;
    const qreal old = painter.opacity();
    painter.setOpacity(old * opacity);
    painter.drawImage(rect, image);
    painter.setOpacity(old);
}
