#pragma once
// Lets the component model close an open colour-picker drop-down (a change of
// selection does) without knowing the colour store.
#include "model/components/core/UVellColorsManagerIntf.h"

class TColorsManagerLink : public IVellColorsManager {
public:
    bool IsPopup() const override;
    void Close() override;
};
