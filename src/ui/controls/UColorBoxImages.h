#pragma once
// The colour picker's button images ("color_box_advColor", "color_box_copy",
// "color_box_nullColor", "color_box_picker", "color_box_angle",
// "color_box_plus", "color_box_up", "color_box_down"), loaded once and kept
// until the program ends. A name without an image gives a null image.
#include <QImage>
#include <QString>

QImage ColorBoxImage(const QString& name);
