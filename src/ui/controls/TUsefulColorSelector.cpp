/*
 * Edits go straight into the borrowed colour list, RebuildSwatches runs next, and the listener is
 * told last. Removal relies on a swatch having the same index in FItems as its colour has in the
 * list. SetColors rebuilds without calling OnColorsChanged.
 */
#include "ui/controls/TUsefulColorSelector.h"

#include "ui/controls/TColorBlock.h"
#include "base/utils/UColorUtils.h"

#include <algorithm>

TUsefulColorSelector::TUsefulColorSelector(QWidget* parent) : TColorSelectorBase(parent)
{
    resize(262, 40);
}

void TUsefulColorSelector::SetColors(TColorValueList* value)
{
    FColors = value;
    RebuildSwatches();
}

void TUsefulColorSelector::SetHoveredColor(Fmx::TAlphaColor value)
{
    SetHoveredColorOnly(value);
    // The top byte becomes the opacity: 0x80 gives 128 / 255, about 0.5.
    if (OnHovered)
        OnHovered(this, SwapRedBlue(value) & 0xFFFFFF, float((value >> 24) / 255.0), false);
}

void TUsefulColorSelector::AddColorValue(std::unique_ptr<TColorValue> value)
{
    // With 12 columns the grid is full at 24 swatches.
    if (!FColors || int(FItems.size()) >= 2 * FColorsColMaxlCount)
        return;
    FColors->push_back(std::move(value));
    RebuildSwatches();
    if (OnColorsChanged)
        OnColorsChanged();
}

void TUsefulColorSelector::RemoveSwatch(TColorBlock* swatch)
{
    const auto found = std::find(FItems.begin(), FItems.end(), swatch);
    if (!FColors || found == FItems.end())
        return;
    const auto index = std::size_t(found - FItems.begin());
    if (index < FColors->size())
        FColors->erase(FColors->begin() + qsizetype(index));
    RebuildSwatches();
    if (OnColorsChanged)
        OnColorsChanged();
}
