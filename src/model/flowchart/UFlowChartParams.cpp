/*
 * Setters for the chart's display settings: each drops a value that changes nothing and otherwise
 * reports whether a repaint or a reload is needed.
 */
#include "model/flowchart/UFlowChartParams.h"

#include <cmath>

namespace {

// The share of the selected-line colour's alpha that lines of other pages keep.
constexpr double FadedLineAlpha = 0.1882353;

} // namespace

void TFlowChartParams::Notify(TParamChangeType type)
{
    if (OnChange)
        OnChange(type);
}

void TFlowChartParams::SetLinkLineColor(TColor value)
{
    if (FLinkLineColor == value)
        return;
    FLinkLineColor = value;
    // An opaque selected colour has alpha 255, and 255 * 0.1882353 truncates to 48.
    const auto alpha = quint32(std::trunc((FPageSelectedLinkLineColor >> 24) * FadedLineAlpha));
    FNoneSecletedPageLinkLineColor = (FPageSelectedLinkLineColor & 0x00FFFFFFu) | (alpha << 24);
    Notify(TParamChangeType::ctRepaint);
}

void TFlowChartParams::SetFixedRowPageCount(int value)
{
    // Out-of-range counts are ignored, not clamped as SetPageScale does.
    if (value < 1 || value > 20)
        return;
    Change(FFixedRowPageCount, value, TParamChangeType::ctReload);
}

void TFlowChartParams::SetPageScale(float value)
{
    constexpr float Tolerance = 0.001f;
    if (value > 1 + Tolerance)
        value = 1;
    else if (value <= 0.1f + Tolerance)
        value = 0.1f;
    // From 0.5, a value of 0.5005 is ignored, while 0.502 triggers a reload.
    if (std::abs(value - FPageScale) <= Tolerance)
        return;
    FPageScale = value;
    Notify(TParamChangeType::ctReload);
}
