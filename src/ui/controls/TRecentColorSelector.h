#pragma once
// The row of recently used colours, most recent first, at most twenty shown.
#include "ui/controls/TUsefulColorSelector.h"
#include "base/options/UColorBoxTypes.h"

class TRecentColorSelector : public TUsefulColorSelector {
public:
    static constexpr int MaxCount = 20;

    explicit TRecentColorSelector(QWidget* parent = nullptr);

    // Moves the colour (compared by red, green and blue) to the front of the
    // list as an opaque solid colour; a new colour drops the oldest when the
    // list holds exactly twenty. A longer list (from the store's file) is not
    // shortened.
    void AddRecentColor(Fmx::TAlphaColor color);
    // The same on a list no row shows (the row's drop-down may be gone while
    // the list lives on with its caller).
    static void AddRecentColorTo(TColorValueList& colors, Fmx::TAlphaColor color, int maxCount = MaxCount);
    void RebuildSwatches() override;
};
