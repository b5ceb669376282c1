// Zoom steps and the canvas settings: which step a zoom goes to, the range
// every zoom is held to, and which setting changes reach the canvas and the
// stored options.
#include "base/options/UPlotvaneOptions.h"
#include "ui/editor/UVellWorkerParams.h"
#include "ui/editor/UVellZoomSteps.h"

#include <gtest/gtest.h>

namespace {

struct StepCase {
    const char* name;
    QStringList steps;
    float current;
    float in;
    float out;
};

TEST(ZoomStepsTest, NextStepsAndBounds)
{
    const QStringList standard = TVellZoomSteps::RangeList();
    const StepCase cases[] = {
        {"between steps", standard, 0.9f, 1.0f, 0.8f},
        {"on a step", standard, 1.0f, 1.25f, 0.8f},
        {"at the top stays", standard, 4.0f, 4.0f, 3.0f},
        {"at the bottom stays", standard, 0.06f, 0.12f, 0.06f},
        // Unsorted: the first entry greater is taken, not the nearest.
        // ZoomOut stops at the first entry not below the zoom: here the first.
        {"unsorted", {"200%", "50%", "150%", "100%"}, 1.0f, 2.0f, 2.0f},
        {"beyond every step", {"25%", "50%"}, 3.0f, 0.5f, 0.25f},
        {"unreadable entries count as the current zoom", {"x", " 150 % "}, 1.0f, 1.5f, 1.0f},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(TVellZoomSteps::NextIn(c.steps, c.current), c.in);
        EXPECT_FLOAT_EQ(TVellZoomSteps::NextOut(c.steps, c.current), c.out);
    }
    EXPECT_FLOAT_EQ(TVellZoomSteps::Clamp(10), 4.0f);
    EXPECT_FLOAT_EQ(TVellZoomSteps::Clamp(0.01f), 0.06f);
    EXPECT_FLOAT_EQ(TVellZoomSteps::ReadEntry(" 25% ", 1), 0.25f);
}

class FakeCanvas : public IPageWorkerParams {
public:
    void ApplyParamChange() override { calls << "change"; }
    void ApplySnapAlignLinesColor() override { calls << "snapColor"; }
    void ApplyFreezeState() override { calls << "freeze"; }
    void ApplyIsDispalyLinkArea() override { calls << "linkArea"; }
    void ApplyIsDisplayLinkAreaWhenHover() override { calls << "linkHover"; }
    void ApplyIsDisplayCommentComs() override { calls << "comments"; }
    QStringList calls;
};

TEST(WorkerParamsTest, ChangesReachTheCanvasTheListenerAndTheOptions)
{
    FakeCanvas canvas;
    TVellWorkerParams params(&canvas);
    QStringList heard;
    params.OnChange = [&](TVellWorkerParams* sender) {
        // The listener already sees the new value.
        heard << QString::number(sender->SnapGridSize());
    };
    TWorkerData& options = *AppOption()->Worker();

    params.SetSnapGridSize(10); // the default: nothing happens
    EXPECT_TRUE(canvas.calls.isEmpty());
    params.SetSnapGridSize(16);
    EXPECT_EQ(canvas.calls, QStringList{"change"});
    EXPECT_EQ(heard, QStringList{"16"});
    EXPECT_EQ(options.GridSize, 16);

    canvas.calls.clear();
    params.SetSnapAlignLineColor(0xFF112233);
    EXPECT_EQ(canvas.calls, (QStringList{"change", "snapColor"}));
    EXPECT_EQ(options.SnapLineColor, 0xFF112233u);

    canvas.calls.clear();
    params.SetIsDisplayLinkArea(false);
    EXPECT_EQ(canvas.calls, (QStringList{"change", "linkArea"}));

    // Stored, but the canvas reads it only when it next resizes.
    canvas.calls.clear();
    heard.clear();
    params.SetMultiComAdjustBoundMode(TVellWorkerParams::TMultiComAdjustBoundMode::csmWhole);
    EXPECT_TRUE(canvas.calls.isEmpty());
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(options.MultiComAdjustBoundMode, UPlotvaneOptionsTypes::TMultiComAdjustBoundMode::csmWhole);

    // Passed on even when unchanged.
    params.SetIsDisplayCommentComs(false);
    EXPECT_EQ(canvas.calls, QStringList{"comments"});

    // The grid snap survives a restart through the options, apart from the
    // grid's visibility.
    params.SetIsSnapToGrid(true);
    TVellWorkerParams restarted(nullptr);
    restarted.LoadFromOptions();
    EXPECT_TRUE(restarted.IsSnapToGrid());
    EXPECT_FALSE(restarted.IsShowGrid());
    EXPECT_EQ(restarted.SnapGridSize(), 16);

    // Without a canvas the writers still store and announce.
    int announced = 0;
    restarted.OnChange = [&](TVellWorkerParams*) { ++announced; };
    restarted.SetIsShowGrid(true);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(options.IsShowGrid);
    const TWorkerData defaults;
    options.GridSize = defaults.GridSize;
    options.SnapLineColor = defaults.SnapLineColor;
    options.MultiComAdjustBoundMode = defaults.MultiComAdjustBoundMode;
    options.IsSnapToGrid = defaults.IsSnapToGrid;
    options.IsShowGrid = defaults.IsShowGrid;
}

} // namespace
