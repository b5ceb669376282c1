// Writing the flow chart to PNG files: the pixels of a small real export,
// the transparent background and the line option, a strip that cannot be
// written, and an export asked for while the chart still loads.
#include "FlowChartFixture.h"

#include "ui/flowchart/UFlowChartExporter.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace FlowChartTest;

namespace {

// Exports small charts with TFlowChartExporter and checks the PNG files together with the result
// passed to the callback. TExport joins an exporter to a chart and counts the callbacks, so a test
// can demand exactly one. The usual order is to load the chart, let it settle, start the export
// and advance the chart's clock before reading Result. The last test starts while pages still
// load. Several tests compare with Ground again after the run, since an export must leave the
// chart's own settings as they were.
constexpr QRgb Ground = 0xFFE5E5E5;

struct TExport {
    explicit TExport(TChart& chart, TFlowChartExporter::TWriter writer = nullptr)
        : Exporter(chart.Content(), std::move(writer))
    {
    }
    void Start(const QString& file, TFlowChartExportOptions options = {})
    {
        // The callback holds this, so a TExport has to stay in place until its export has
        // finished.
        Exporter.Start(file, options, [this](const TFlowChartExportResult& r) {
            ++Calls;
            Result = r;
        });
    }
    TFlowChartExporter Exporter;
    int Calls = 0;
    TFlowChartExportResult Result;
};

// Counts exact matches only, so pixels blended at the edge of a line are left out.
int CountColour(const QImage& image, QRgb colour)
{
    return TestSupport::MatchingCount(image, image.rect(), [colour](QRgb c) { return c == colour; });
}

} // namespace

TEST(FlowChartExporterTest, SmallExportShowsPagesAndLinesOnTheGround)
{
    TChart chart;
    chart.Load(chart.AddRing(4));
    chart.Settle();
    QTemporaryDir dir;
    const QString file = dir.filePath("chart.png");
    TExport exp(chart);
    exp.Start(file);
    chart.Clock.Advance(10);
    ASSERT_EQ(exp.Calls, 1);
    ASSERT_TRUE(exp.Result.Success) << exp.Result.Error.toStdString();
    EXPECT_EQ(exp.Result.Files, QStringList{file});
    const QImage image(file);
    // One picture pixel stands for one unit of the chart, which lets chart coordinates be used on
    // the image directly.
    ASSERT_EQ(image.size(), chart.Content().ContentSize());
    TestSupport::SaveImageForReview(image, "flowchart_export_small");
    // The ground, the page pictures and red lines are all there.
    EXPECT_EQ(image.pixel(2, 2), Ground);
    // Not the middle of the page but a point 5 pixels in from its lower right corner.
    const QPoint centre = chart.Content().Item(0).GetContentBoundRect().bottomRight() - QPoint(5, 5);
    EXPECT_EQ(image.pixel(centre), 0xFF3060A0);
    EXPECT_GT(CountColour(image, 0xFFFF0000), 100);
    EXPECT_EQ(chart.Content().Params().BackgroundColor(), Ground);
}

TEST(FlowChartExporterTest, TransparentBackgroundAndNoLines)
{
    TChart chart;
    chart.Load(chart.AddRing(4));
    chart.Settle();
    // Selects a page first, so that the check for a cleared selection at the end means something.
    chart.Click(chart.Centre(1));
    QTemporaryDir dir;
    TExport exp(chart);
    // The first value asks for the transparent background and the second turns the link lines off.
    exp.Start(dir.filePath("bare.png"), {true, false});
    chart.Clock.Advance(10);
    ASSERT_TRUE(exp.Result.Success);
    const QImage image(exp.Result.Files.value(0));
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
    EXPECT_EQ(CountColour(image, 0xFFFF0000), 0) << "no line";
    EXPECT_EQ(CountColour(image, 0xFF3060A0) > 0, true);
    // The chart's own settings come back; the selection stays cleared.
    EXPECT_EQ(chart.Content().Params().BackgroundColor(), Ground);
    EXPECT_EQ(chart.Content().Params().ShowLinkLineMode(), TFlowChartParams::TShowLinkLineMode::lmShowAll);
    EXPECT_EQ(chart.Content().CurrentSelected(), nullptr);
}

TEST(FlowChartExporterTest, FailedStripRemovesTheWrittenOnesAndReportsItsOwnError)
{
    TChart chart;
    chart.Load(chart.AddRing(6));
    chart.Settle();
    QTemporaryDir dir;
    int writes = 0;
    // Three strips: the second cannot be written.
    TExport exp(chart, [&](const QImage& strip, const QString& name) {
        // The returned text is the error. The second call writes no file at all, the others go
        // through to the real writer.
        return ++writes == 2 ? QStringLiteral("disk full") : TFlowChartExporter::WritePng(strip, name);
    });
    const QSize size = chart.Content().ContentSize();
    // The extra row makes up for the integer division. At a height of 901, strips of 300 rows
    // would need a fourth one, while 301 rows fit into three. The cast keeps the product from
    // overflowing an int.
    exp.Exporter.MaxStripPixels = qint64(size.width()) * (size.height() / 3 + 1);
    exp.Exporter.TileSide = 256;
    exp.Start(dir.filePath("chart.png"));
    chart.Clock.Advance(10);
    ASSERT_EQ(exp.Calls, 1);
    EXPECT_FALSE(exp.Result.Success);
    EXPECT_EQ(exp.Result.Error, "disk full");
    EXPECT_EQ(writes, 2) << "nothing is written after the failure";
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "the first strip is gone again";
    EXPECT_EQ(chart.Content().Params().BackgroundColor(), Ground);
}

TEST(FlowChartExporterTest, ExportAskedForWhileLoadingFinishesOnce)
{
    TChart chart;
    chart.Load(chart.AddRing(6));
    QTemporaryDir dir;
    TExport exp(chart);
    // The chart has not settled yet, so the export has to wait for the pages. That is why no
    // callback is expected a few lines below.
    exp.Start(dir.filePath("early.png"));
    // A second waiter (closing) does not replace the export.
    bool closed = false;
    chart.Content().TerminateLoadPages([&]() { closed = true; });
    EXPECT_EQ(exp.Calls, 0);
    chart.Settle();
    // A callback that came twice would raise Calls to 2 here.
    chart.Settle();
    EXPECT_EQ(exp.Calls, 1);
    EXPECT_TRUE(exp.Result.Success);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(QFile::exists(dir.filePath("early.png")));
}
