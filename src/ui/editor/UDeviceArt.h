#pragma once
// Our own drawings of the devices shown around a page: a phone or tablet of
// either family as its whole body, the part above the screen (speaker and
// camera) and the part below it (home button or navigation keys), each
// plain or as a light outline. They are drawn with vector paths into images
// on first use, at the size in which the shell's metrics give where the
// screen lies, so the shell can stretch them like any picture.
#include "model/components/core/UVellTypes.h"

#include <QImage>
#include <QString>

namespace DeviceArt {

enum class TPiece { Whole, Top, Bottom };

// The picture's name: "iphone_whole", "android_top_center_wireframe"...
QString PictureKey(TShellOS os, bool phone, TPiece piece, bool wireframe);
// The drawing for a name; a null image for a name that has none (a whole
// body exists only in the plain mode). Drawn once, then kept.
QImage Picture(const QString& key);

} // namespace DeviceArt
