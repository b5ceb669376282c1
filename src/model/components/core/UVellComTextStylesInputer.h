#pragma once
// A component whose typed text takes its look from a part of it (a table
// cell being edited): the in-place text editor then sits exactly on that
// part and is as wide as it at the canvas's zoom.
#include "model/components/core/UVellTypes.h"

class IComTextStylesInputer {
public:
    virtual ~IComTextStylesInputer() = default;
    // The font, colour and alignments of the part being edited, and its size
    // in page units.
    virtual void GetTextStyles(TTextStyles& styles) const = 0;
};
