#pragma once
// A component whose typed text takes its look from a part of it (a table
// cell being edited): the in-place text editor then covers exactly that
// part at the canvas's zoom, and the text goes into that part alone.
#include "model/components/core/UVellTypes.h"

class IComTextStylesInputer {
public:
    virtual ~IComTextStylesInputer() = default;
    // The font, colour and alignments of the part being edited, and its size
    // in page units.
    virtual void GetTextStyles(TTextStyles& styles) const = 0;
    // While held, the text read and written is that of the part being
    // edited when the hold began, whatever is selected meanwhile.
    virtual void HoldEditedPart(bool hold) = 0;
};
