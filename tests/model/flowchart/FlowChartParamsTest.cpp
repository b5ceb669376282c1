// The flow chart's settings: what a change asks of the canvas, and the
// values that are clamped or ignored.
#include "model/flowchart/UFlowChartParams.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The handler keeps a pointer to this recorder, so the recorder must not be moved or destroyed
// while the params can still raise OnChange. Changes collect in call order, which lets a test
// compare the whole sequence.
struct TRecorder {
    std::vector<TParamChangeType> Changes;
    void Attach(TFlowChartParams& params)
    {
        params.OnChange = [this](TParamChangeType type) { Changes.push_back(type); };
    }
};

} // namespace

TEST(FlowChartParamsTest, PageScaleIsClampedWithItsTolerance)
{
    // The two limits treat near values differently. Just above the upper limit, 1.0005 is kept as
    // it is and only a clear excess such as 1.5 falls back to 1.0. Just above the lower limit,
    // 0.1005 is pulled down to 0.1.
    const struct {
        float Value;
        float Stored;
    } cases[] = {{1.0005f, 1.0005f}, {1.5f, 1.0f}, {0.1005f, 0.1f}, {0.05f, 0.1f}, {0.5f, 0.5f}};
    for (const auto& c : cases) {
        TFlowChartParams params;
        params.SetPageScale(c.Value);
        EXPECT_FLOAT_EQ(params.PageScale(), c.Stored) << c.Value;
    }
    TFlowChartParams params;
    TRecorder recorder;
    recorder.Attach(params);
    params.SetPageScale(0.5f);
    params.SetPageScale(0.5f);
    // The difference of 0.0009 counts as no change, just like the equal value before it, so the
    // three calls leave a single ctReload.
    params.SetPageScale(0.5009f); // within the tolerance
    EXPECT_EQ(recorder.Changes, std::vector<TParamChangeType>{TParamChangeType::ctReload});
}

TEST(FlowChartParamsTest, RowCountOutsideItsRangeIsIgnored)
{
    TFlowChartParams params;
    TRecorder recorder;
    recorder.Attach(params);
    // 0 and 21 are the nearest misses on either side; 20 below is the largest value taken.
    for (int ignored : {0, 21, -3})
        params.SetFixedRowPageCount(ignored);
    EXPECT_EQ(params.FixedRowPageCount(), 6);
    EXPECT_TRUE(recorder.Changes.empty());
    params.SetFixedRowPageCount(20);
    EXPECT_EQ(params.FixedRowPageCount(), 20);
    EXPECT_EQ(recorder.Changes, std::vector<TParamChangeType>{TParamChangeType::ctReload});
}

TEST(FlowChartParamsTest, LineColourFadesTheSelectedColour)
{
    TFlowChartParams params;
    EXPECT_EQ(params.NoneSecletedPageLinkLineColor(), 0x30FF0000u);
    params.SetPageSelectedLinkLineColor(0xFF0000FF);
    EXPECT_EQ(params.NoneSecletedPageLinkLineColor(), 0x30FF0000u); // not recomputed by itself
    // Setting the line colour triggers the recomputation, but the green passed here does not show
    // in the result: the selected colour 0xFF0000FF keeps its RGB and gets alpha 0x30, giving
    // 0x300000FF.
    params.SetLinkLineColor(0xFF00FF00);
    EXPECT_EQ(params.NoneSecletedPageLinkLineColor(), 0x300000FFu);
}

TEST(FlowChartParamsTest, EachSetterReportsWhatItNeeds)
{
    using C = TParamChangeType;
    TFlowChartParams params;
    TRecorder recorder;
    recorder.Attach(params);
    params.SetShowLinkLineMode(TFlowChartParams::TShowLinkLineMode::lmNone);
    params.SetShellStyle(TFlowChartParams::TShellStyle::sSimulation);
    params.SetIsShowHidePage(false);
    params.SetIsShowDeviceShell(false);
    params.SetPageTitleColor(0xFF112233);
    params.SetIsShowHideChildPage(true);
    // Seven setter calls thus leave six entries, in the order of the calls.
    params.SetBackgroundColor(0xFFE5E5E5); // the default: nothing
    EXPECT_EQ(recorder.Changes, (std::vector<C>{C::ctRepaint, C::ctRefreshShell, C::ctMakeFlow, C::ctReload,
                                                C::ctRefreshPageTitle, C::ctMakeFlow}));
}
