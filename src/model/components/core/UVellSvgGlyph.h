#pragma once
// Drawing one-colour SVG icons (icon-font glyphs and the SVG files that
// stand for them). Icon drawings are stored without their size attributes,
// so a drawing is scaled to its own bounds: the element with the id "glyph"
// when there is one, else the document's view box.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

// The SVG document with the attributes "width", "height" and "viewBox" of
// its root element removed. Raises EKarvexError when the text is no XML.
QByteArray StripSvgSizeAttributes(const QByteArray& svg);

// Whether Qt's renderer accepts the drawing.
bool IsValidSvg(const QByteArray& svg);

// The drawing in one colour, fitted into size with its aspect ratio kept and
// centred, mirrored as asked. A null image for an invalid drawing or an
// empty size.
QImage RenderSvgGlyph(const QByteArray& svg, const QSize& size, const QColor& color, bool flipHorizontal = false,
                      bool flipVertical = false);

// Draws the glyph into rect at the painter's current scale, so that it stays
// sharp at every zoom.
void DrawSvgGlyph(QPainter& painter, const QByteArray& svg, const QRectF& rect, const QColor& color,
                  bool flipHorizontal = false, bool flipVertical = false, qreal opacity = 1);
