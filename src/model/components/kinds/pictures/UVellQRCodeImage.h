#pragma once
// QR codes drawn from a text: the code's modules as a one-pixel-per-module
// image with the quiet zone around it, ready to be scaled up without
// smoothing.
#include <QImage>
#include <QString>

// Modules of quiet zone on every side of a code.
inline constexpr int QRQuietZone = 4;

// The code of the text in black on white, one pixel per module; a null image
// when the text does not fit into the largest code (or is empty).
QImage MakeQRCodeImage(const QString& text);
