/*
 * Keeps a list of colours with the latest first and rebuilds the row of swatches from it.
 * AddRecentColor needs a list to be set and does nothing without one; AddRecentColorTo changes
 * just the list it is given.
 */
#include "ui/controls/TRecentColorSelector.h"

#include "ui/controls/TColorBlock.h"
#include "base/utils/UColorUtils.h"

#include <algorithm>

TRecentColorSelector::TRecentColorSelector(QWidget* parent) : TUsefulColorSelector(parent)
{
    FColorsColMaxlCount = MaxCount;
    FColorBlockSize = 14;
    resize(262, 16);
}

void TRecentColorSelector::AddRecentColor(Fmx::TAlphaColor color)
{
    if (!FColors)
        return;
    AddRecentColorTo(*FColors, color, FColorsColMaxlCount);
    RebuildSwatches();
}

void TRecentColorSelector::AddRecentColorTo(TColorValueList& colors, Fmx::TAlphaColor color, int maxCount)
{
    const Fmx::TAlphaColor rgb = color & 0xFFFFFF;
    const auto same = std::find_if(colors.begin(), colors.end(),
                                   [rgb](const auto& value) { return (value->Color & 0xFFFFFF) == rgb; });
    // Room is made before the insert, so a full list of 20 stays at 20 whether the colour is known
    // or new.
    if (same != colors.end())
        colors.erase(same);
    else if (int(colors.size()) == maxCount)
        colors.pop_back();
    auto value = std::make_unique<TColorValue>();
    value->Color = 0xFF000000 | rgb;
    colors.insert(colors.begin(), std::move(value));
}

void TRecentColorSelector::RebuildSwatches()
{
    ClearSwatches();
    if (!FColors)
        return;
    const int count = std::min<int>(int(FColors->size()), FColorsColMaxlCount);
    for (int n = 0; n < count; ++n) {
        const Fmx::TAlphaColor color = (*FColors)[std::size_t(n)]->Color;
        // The swatch takes red and blue swapped and the alpha apart: 0xFFFF8000 becomes 0x0080FF
        // with opacity 1. A step of 13 lets 14-wide swatches share an edge; the twentieth ends at
        // 261, within the row's 262.
        AddSwatch(new TColorBlock(this, this), SwapRedBlue(color) & 0xFFFFFF, float((color >> 24) / 255.0),
                  {13 * n, 2, FColorBlockSize, FColorBlockSize});
    }
}
