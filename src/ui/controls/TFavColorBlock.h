#pragma once
// A swatch of a favourite grid: a right-button release opens the grid's menu
// to remove it.
#include "ui/controls/TColorBlock.h"

class TFavColorSelector;

class TFavColorBlock : public TColorBlock {
public:
    TFavColorBlock(TFavColorSelector* master, QWidget* parent);

    TFavColorSelector* FavColorSelector() const { return FFavColorSelector; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TFavColorSelector* FFavColorSelector;
};
