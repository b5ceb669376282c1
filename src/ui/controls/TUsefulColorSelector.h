#pragma once
// A swatch grid that shows, and edits in place, a list of colour values it
// does not own (the store's recent or favourite colours, or the project's).
#include "ui/controls/TColorSelectorBase.h"
#include "base/options/UColorBoxTypes.h"

#include <functional>

class TQxComboColorBox;

class TUsefulColorSelector : public TColorSelectorBase {
public:
    explicit TUsefulColorSelector(QWidget* parent = nullptr);

    TColorValueList* Colors() const { return FColors; }
    // Keeps the reference (the list must outlive the grid or be replaced)
    // and rebuilds.
    void SetColors(TColorValueList* value);
    int ColorBlockSize() const { return FColorBlockSize; }
    int ColorsColMaxlCount() const { return FColorsColMaxlCount; }
    TQxComboColorBox* ComboColorBox() const { return FComboColorBox; }
    void SetComboColorBox(TQxComboColorBox* value) { FComboColorBox = value; }

    // Reports the hovered colour with its own opacity.
    void SetHoveredColor(Fmx::TAlphaColor value) override;
    // Appends unless the grid already shows two full rows; the value is
    // dropped then.
    void AddColorValue(std::unique_ptr<TColorValue> value);
    // Deletes the list entry of the swatch; a swatch no longer in the grid is
    // ignored.
    void RemoveSwatch(TColorBlock* swatch);
    virtual void RebuildSwatches() = 0;

    // A colour was added to the list or removed from it.
    std::function<void()> OnColorsChanged;

protected:
    void BuildSwatches() override { RebuildSwatches(); }

    int FColorBlockSize = 20;
    int FColorsColMaxlCount = 12;
    TColorValueList* FColors = nullptr;
    TQxComboColorBox* FComboColorBox = nullptr;
};
