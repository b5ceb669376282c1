/*
 * Keeps the list of swatches with the chosen and the hovered colour. SetColor() selects without
 * notifying, since a notifying Select() would call SetColor() again without end.
 */
#include "ui/controls/TColorSelectorBase.h"

#include "ui/controls/TColorBlock.h"
#include "base/utils/UColorUtils.h"

TColorSelectorBase::TColorSelectorBase(QWidget* parent) : QWidget(parent) {}

void TColorSelectorBase::SetColor(quint32 rgb)
{
    FColor = rgb & 0xFFFFFF;
    for (TColorBlock* block : FItems)
        if (block->BlockColor() == FColor) {
            block->Select(true, false, false);
            return;
        }
}

void TColorSelectorBase::SetHoveredColor(Fmx::TAlphaColor value)
{
    FHoveredColor = value;
    if (OnHovered)
        OnHovered(this, SwapRedBlue(value) & 0xFFFFFF, -1, false);
}

void TColorSelectorBase::ClearSwatches()
{
    for (TColorBlock* block : FItems) {
        // Later: the swatch may be the one whose event asked for this.
        block->hide();
        block->deleteLater();
    }
    // Emptied at once, so Items() does not list swatches that still wait for deletion.
    FItems.clear();
}

TColorBlock* TColorSelectorBase::AddSwatch(TColorBlock* block, quint32 rgb, float alpha, const QRect& bounds)
{
    block->SetBlockColor(rgb);
    block->SetAlpha(alpha);
    block->setGeometry(bounds);
    // A child added to a grid already on screen stays hidden until it is shown.
    block->show();
    FItems.push_back(block);
    return block;
}
