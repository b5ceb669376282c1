#pragma once
// The standard colours: the 216-colour cube, a column of twelve pure and grey
// colours and a row of twenty greys. Its swatches have no opacity of their
// own, so choosing one keeps the picker's opacity.
#include "ui/controls/TColorSelectorBase.h"

class TColorSelector : public TColorSelectorBase {
public:
    explicit TColorSelector(QWidget* parent = nullptr);

protected:
    void BuildSwatches() override;
};
