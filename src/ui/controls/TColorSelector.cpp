/*
 * Lays out the fixed swatches of the standard grid at pixel positions. Each goes through
 * AddSwatch(), which appends it to the list that SetColor() searches from the front.
 */
#include "ui/controls/TColorSelector.h"

#include "ui/controls/TColorBlock.h"
#include "base/utils/UColorUtils.h"

#include <cmath>

namespace {

const int Size = 14;
// Neighbours overlap by one pixel.
const int Step = 13;

} // namespace

TColorSelector::TColorSelector(QWidget* parent) : TColorSelectorBase(parent)
{
    resize(262, 180);
    // A call in the base constructor would not reach this override.
    BuildSwatches();
}

// The creation order decides which swatch a colour that occurs twice selects:
// black is the cube's first swatch.
void TColorSelector::BuildSwatches()
{
    const auto add = [this](quint32 rgb, int x, int y) { AddSwatch(new TColorBlock(this, this), rgb, -1, {x, y, Size, Size}); };
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            // Each block of 36 has one red level; i = 1, j = 2, k = 3, l = 4 gives red 255, green
            // 204, blue 153 at x = 234, y = 117.
            const int c = 3 * i + j;
            for (int k = 0; k < 6; ++k)
                for (int l = 0; l < 6; ++l)
                    add(MakeRGB(quint8(51 * c), quint8(51 * l), quint8(51 * k)), 26 + 78 * j + Step * l, 78 * i + Step * k);
        }
    // Written with red in the high byte; the loop below swaps them to red-low.
    const quint32 column[] = {0x000000, 0x333333, 0x666666, 0x999999, 0xCCCCCC, 0xFFFFFF,
                              0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF};
    for (int n = 0; n < 12; ++n)
        add(SwapRedBlue(column[n]) & 0xFFFFFF, 0, Step * n);
    for (int n = 0; n < 20; ++n) {
        // Spreads twenty greys from 0 to 255: n = 1 gives 13, n = 10 gives 134.
        const auto grey = quint8(std::nearbyint(n * 255.0 / 19));
        add(MakeRGB(grey, grey, grey), Step * n, 166);
    }
}
