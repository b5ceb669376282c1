#pragma once
// The catalogue entry that holds a kind's pictures. Some kinds (the static
// pictures, the browser frame, the window buttons) are nothing without their
// picture, yet the catalogue lists it for one skin only; in the other skins
// they take the same drawing from that skin's entry rather than show an empty
// box. Every kind draws in the one flat style, so the picture fits any skin.
#include <QImage>
#include <QRectF>

class TVellComModel;
class TVellComponent;

// The component's own catalogue entry when its skin lists pictures for the
// kind; otherwise the entry of the skin that does. Null without an entry.
// Entries made for other skins live for the rest of the program.
TVellComModel* PictureModelOf(const TVellComponent& com);

// The kind picture ("bg") from PictureModelOf, loaded on first use, and its
// stretchable centre (empty when the picture simply scales).
QImage KindPictureOf(const TVellComponent& com, QRectF* centre = nullptr);

// Draws KindPictureOf over rect: nine-grid around its centre, scaled whole
// without one. Nothing without a picture.
namespace Fmx {
class TCanvas;
}
void DrawKindPicture(const TVellComponent& com, Fmx::TCanvas& canvas, const QRectF& rect);
