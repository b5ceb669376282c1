// Page pictures built off-screen for the flow chart: the same picture the
// canvas takes of the page, no hot spots, and cancelling while the page
// waits or while it builds.
#include "model/flowchart/UFlowChartPageRender.h"
#include "model/flowchart/UFlowChartImageCache.h"

#include "ui/controls/TScriptedAlertService.h"
#include "model/document/TMemoryDocument.h"
#include "common/ModifiedMarkAccess.h"
#include "common/TestSupport.h"

#include "../../../bench/RealisticPage.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "ui/editor/UExportBitmapUtil.h"
#include "ui/editor/UVellPageWorker.h"
#include "platform/rtl/TScheduler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace {

// Fully opaque, so it can be compared directly with the pixels of the finished picture.
constexpr Fmx::TAlphaColor Ground = 0xFFF4F0E0;

// A page of dozens of components of mixed kinds, a link and a ground colour.
QByteArray MixedPage(const QSize& size, int count)
{
    RealisticPage::TLayout layout;
    layout.Count = count;
    layout.Columns = 6;
    QByteArray xml = RealisticPage::PageXml(layout, RealisticPage::MixedKinds(), size);
    // The generated page has no param element, so one is put in front of the controls. The colour
    // is written as a decimal number, 4294242528 for 0xFFF4F0E0.
    xml.replace("<controls>", "<param><backgroundColor>" + QByteArray::number(Ground) + "</backgroundColor></param><controls>");
    return xml;
}

// A pugixml document cannot be copied, so it travels in a unique_ptr that Start takes over. The
// check is an EXPECT because ASSERT cannot be used in a function that returns a value.
std::unique_ptr<pugi::xml_document> Parse(const QByteArray& xml)
{
    auto doc = std::make_unique<pugi::xml_document>();
    EXPECT_TRUE(doc->load_buffer(xml.constData(), size_t(xml.size())));
    return doc;
}

// The picture is built from calls made through the event loop, so a render started by a test makes
// progress only while this runs.
bool TurnEventsUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Params() reads Size while W is being constructed, so Size must stay declared above W.
struct TCanvas {
    explicit TCanvas(const QSize& size) : Size(size), W(Params()) {}
    TVellProjectParams Params()
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtCustom;
        params.FDefaultPageSize = Size;
        return params;
    }
    TVellPage* AddPage(const QByteArray& xml)
    {
        TVellPage* page = Doc.AddPage(Doc.MainModule(), "P");
        QBuffer buffer;
        // The data has to be set before the buffer is opened; QBuffer ignores setData() while it
        // is open.
        buffer.setData(xml);
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        // Platform and sizes are set after the load, so that they have the last word over what the
        // stream brought.
        page->PageDocument()->SetVellPlatform(TVellPlatform::MtCustom);
        page->PageDocument()->SetDefaultPageSize(Size);
        page->PageDocument()->SetPageSize(Size);
        return page;
    }
    QxComsTest::TScriptedAlertService Alerts;
    QSize Size;
    TMemoryDocument Doc;
    TVellPageWorker W;
};

} // namespace

// The same page is pictured twice, by the canvas export and by the off-screen render, and the two
// must agree almost pixel for pixel.
TEST(FlowChartPageRenderTest, OffScreenPictureEqualsTheCanvasPictureOfThePage)
{
    const QSize size(380, 300);
    TCanvas canvas(size);
    TVellPage* page = canvas.AddPage(MixedPage(size, 42));
    ASSERT_TRUE(canvas.W.Session().LoadPage(page, false, false));
    TExportOptions options;
    // An opaque ground and no border line leave the canvas picture with nothing that the
    // off-screen one does not draw.
    options.SetIsTransparentBackground(false);
    options.IsIncludeBorderLine = false;
    const QImage shot = TExportBitmapUtil::SnapBitmapWithImg(canvas.W, options);

    TFlowChartPageRender render;
    render.SliceSize = 5; // several slices
    std::optional<TPageRenderResult> result;
    render.Start(*page, [&](const TPageRenderResult& r) { result = r; });
    EXPECT_FALSE(result) << "never inside Start";
    ASSERT_TRUE(TurnEventsUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(render.IsRunning());
    ASSERT_EQ(result->Picture.size(), size);
    // A pixel near the lower right corner, at (378, 298), where the ground is expected to show
    // uncovered.
    EXPECT_EQ(result->Picture.pixel(size.width() - 2, size.height() - 2), Ground);
    TestSupport::SaveImageForReview(result->Picture, "flowchart_offscreen_page");
    // Both pictures are brought to the same format first, so a difference means colour and not
    // storage. At 380 by 300 there are 114000 pixels, and 0.005 of them is 570.
    EXPECT_LT(TestSupport::DifferingShare(result->Picture.convertToFormat(QImage::Format_ARGB32),
                                          shot.convertToFormat(QImage::Format_ARGB32), 24),
              0.005);
    // Something was painted besides the ground.
    EXPECT_GT(TestSupport::MatchingCount(result->Picture, result->Picture.rect(), [](QRgb c) { return c != Ground; }),
              1000);
}

TEST(FlowChartPageRenderTest, HotSpotsNeverAppearAndLinkAreasComeBack)
{
    // The hot spot covers the whole 200 by 100 page, so any trace of it would change the picture
    // wherever it was drawn.
    const char* xml = R"x(<vellup measureW="200" measureH="100"><controls>
        <control controlTypeID="HotSpot" controlID="H" x="0" y="0" w="200" h="100" zOrder="0">
            <links><link targetPageID="P9"><area coords="(0,0,200,100)"/></link></links></control>
    </controls></vellup>)x";
    TFlowChartPageRender render;
    std::optional<TPageRenderResult> result;
    // Here Start is given a parsed document instead of a page, so no project or canvas is needed.
    render.Start(Parse(xml), [&](const TPageRenderResult& r) { result = r; });
    ASSERT_TRUE(TurnEventsUntil([&] { return result.has_value(); }));
    // No param: a white page, and nothing of the hot spot on it.
    EXPECT_EQ(TestSupport::MatchingCount(result->Picture, result->Picture.rect(), [](QRgb c) { return c != 0xFFFFFFFF; }), 0);
    // Although the hot spot is not drawn, its link must still be collected, as the chart needs the
    // target page.
    ASSERT_EQ(result->LinkAreas.size(), 1);
    EXPECT_EQ(result->LinkAreas[0].PageID, "P9");
}

TEST(FlowChartPageRenderTest, CancelWhileWaitingOrBuildingDeliversNothing)
{
    const QByteArray xml = MixedPage(QSize(380, 300), 60);
    // 0 cancels while the page still waits for its first slice; 2 cancels after two passes, in the
    // middle of the build.
    for (int turnsBeforeCancel : {0, 2}) {
        // Under the manual clock, scheduled calls run only when the test asks for them, which
        // makes the moment of the cancel exact. The clock is declared before the render, so it is
        // still in place when the render is destroyed.
        Rtl::TManualClockScope clock;
        TFlowChartPageRender render;
        render.SliceSize = 5;
        int done = 0;
        render.Start(Parse(xml), [&](const TPageRenderResult&) { ++done; });
        // One slice per pass: the calls a slice schedules wait for the next.
        for (int i = 0; i < turnsBeforeCancel; ++i)
            Rtl::TScheduler::Instance().RunDue();
        // Confirms that the cancel below meets an unfinished render; if the page were already
        // done, the test would prove nothing.
        EXPECT_TRUE(render.IsRunning());
        render.Cancel();
        // Twenty more turns at the same clock time give any slice left in the schedule the chance
        // to run and deliver.
        for (int i = 0; i < 20; ++i)
            clock.Advance(0);
        EXPECT_EQ(done, 0) << turnsBeforeCancel;
        EXPECT_FALSE(render.IsRunning());
    }
    // Freed while it builds: nothing arrives and nothing is left behind.
    Rtl::TManualClockScope clock;
    // Declared outside the block because the callback refers to it, and a late call after the
    // render is gone would be counted here.
    int done = 0;
    {
        TFlowChartPageRender render;
        render.SliceSize = 5;
        render.Start(Parse(xml), [&](const TPageRenderResult&) { ++done; });
        // One pass gets the build going, so the render is destroyed with work still scheduled.
        Rtl::TScheduler::Instance().RunDue();
        EXPECT_TRUE(render.IsRunning());
    }
    for (int i = 0; i < 20; ++i)
        clock.Advance(0);
    EXPECT_EQ(done, 0);
}

TEST(FlowChartPageRenderTest, BrokenOrEmptyPagesStillFinish)
{
    // Every row must reach the callback, since whoever waits for the picture would otherwise wait
    // for good. A page without a size gives an empty 0 by 0 picture, and a width of 99999999 is
    // cut to 6000 while the height of 10 stays.
    const struct {
        const char* Name;
        const char* Xml;
        QSize Size;
    } cases[] = {
        {"no controls", R"x(<vellup measureW="50" measureH="40"/>)x", {50, 40}},
        {"unknown kind", R"x(<vellup measureW="50" measureH="40"><controls><control controlTypeID="NoSuchKind" x="1" y="1"/></controls></vellup>)x", {50, 40}},
        {"no size", R"x(<vellup><controls/></vellup>)x", QSize(0, 0)},
        {"absurd size is cut", R"x(<vellup measureW="99999999" measureH="10"/>)x", {6000, 10}},
    };
    for (const auto& c : cases) {
        TFlowChartPageRender render;
        std::optional<TPageRenderResult> result;
        render.Start(Parse(c.Xml), [&](const TPageRenderResult& r) { result = r; });
        ASSERT_TRUE(TurnEventsUntil([&] { return result.has_value(); })) << c.Name;
        EXPECT_EQ(result->Picture.size(), c.Size) << c.Name;
    }
}

TEST(FlowChartPageRenderTest, MastersAppearInThePictureAndTheirChangeTokensKeyTheCache)
{
    TCanvas canvas(QSize(200, 100));
    TVellMasterPage* master = canvas.Doc.AddMaster("Header");
    {
        QBuffer buffer;
        // The master holds one shape across the top 30 rows of the page. Its colour 4294901760 is
        // 0xFFFF0000, opaque red.
        buffer.setData(R"x(<vellup measureW="200" measureH="100"><controls><control controlTypeID="__group__" controlID="G">
            <groupChildrenDescriptors><control controlTypeID="Shape" controlID="S" x="0" y="0" w="200" h="30" zOrder="0">
            <color>4294901760</color></control></groupChildrenDescriptors></control></controls></vellup>)x");
        buffer.open(QIODevice::ReadOnly);
        master->MasterDocument()->LoadFromStream(buffer);
    }
    // The master's ID exists only once AddMaster has run, so it is filled into the page's XML
    // here.
    const QByteArray pageXml = QStringLiteral(R"x(<vellup measureW="200" measureH="100"><controls>
        <control controlTypeID="Master" controlID="I" masterID="%1" x="0" y="0" w="200" h="30" zOrder="0"/>
        </controls></vellup>)x").arg(master->ID()).toUtf8();
    TVellPage* page = canvas.AddPage(pageXml);
    TFlowChartPageRender render;
    std::optional<TPageRenderResult> result;
    render.Start(*page, [&](const TPageRenderResult& r) { result = r; });
    ASSERT_TRUE(TurnEventsUntil([&] { return result.has_value(); }));
    // The bounds are loose, so that slightly blended pixels still count as red.
    const auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
    // The band has 200 by 30, or 6000, pixels; asking for more than 4000 leaves room for edges and
    // outlines.
    EXPECT_GT(TestSupport::MatchingCount(result->Picture, QRect(0, 0, 200, 30), red), 4000);
    // Starts at row 40, ten rows below the band, so a soft lower edge cannot disturb the check
    // that the rest of the page holds no red.
    EXPECT_EQ(TestSupport::MatchingCount(result->Picture, QRect(0, 40, 200, 60), red), 0);

    // The query lists the master with its current RandomCode, so a new code makes the stored
    // picture miss.
    const TCacheQuery query = TFlowChartImageCache::QueryOf(*page);
    ASSERT_EQ(query.Masters.size(), 1);
    EXPECT_EQ(query.Masters[0].PageID, master->ID());
    EXPECT_EQ(query.Masters[0].RandomCode, master->RandomCode());
}

namespace {

// A page with a content panel whose layer shows the page of shownID, plus
// the given controls.
QByteArray ShowingPage(const QString& shownID, const QString& more = {})
{
    // The link sits on the ScrollArea layer inside the panel, not on the panel itself. Both texts
    // go in with one arg() call, which replaces in a single pass, so a percent sign followed by a
    // digit inside them is left alone.
    return QStringLiteral(R"x(<vellup measureW="200" measureH="100"><controls>
        <control controlTypeID="ContentPanel" controlID="CP" x="0" y="0" w="200" h="100" zOrder="0">
        <groupChildrenDescriptors><control controlTypeID="ScrollArea" controlID="L1" x="0" y="0" w="200" h="100">
        <links><link linkType="ltIncludePage" isApplyIncludePage="True" targetPageID="%1"/></links>
        </control></groupChildrenDescriptors></control>%2</controls></vellup>)x")
        .arg(shownID, more)
        .toUtf8();
}

} // namespace

// A picture holds what its content panels show, and what those pages show in
// turn: a change anywhere down that chain makes the cached picture stale,
// while a change to a page it does not show leaves it good.
TEST(FlowChartPageRenderTest, PagesShownThroughContentPanelsKeyTheCacheToAnyDepth)
{
    // The pages form a chain: top shows middle, and middle shows deepest and also carries the
    // master. They are created from the far end because each one needs the ID of the page it
    // shows.
    TCanvas canvas(QSize(200, 100));
    TVellMasterPage* master = canvas.Doc.AddMaster("Footer");
    TVellPage* deepest = canvas.AddPage("<vellup measureW=\"200\" measureH=\"100\"><controls/></vellup>");
    TVellPage* middle = canvas.AddPage(ShowingPage(
        deepest->ID(),
        QStringLiteral(R"x(<control controlTypeID="Master" controlID="I" masterID="%1" x="0" y="0" w="20" h="20"/>)x")
            .arg(master->ID())));
    TVellPage* top = canvas.AddPage(ShowingPage(middle->ID()));
    TVellPage* other = canvas.AddPage("<vellup measureW=\"200\" measureH=\"100\"><controls/></vellup>");
    // The deepest page shows the top one back: the walk still ends.
    {
        // The loop can be closed only now, once top has an ID. Deepest is loaded a second time
        // with a panel that shows top, and a walk that did not remember the pages it had visited
        // would go round for ever.
        QBuffer buffer;
        buffer.setData(ShowingPage(top->ID()));
        buffer.open(QIODevice::ReadOnly);
        deepest->PageDocument()->LoadFromStream(buffer);
    }
    // The first four rows lie on the chain and must spoil the picture; the last is the
    // counter-check that an unrelated change does not.
    const struct {
        const char* Changed;
        TVellAbstractNode* Node;
        bool Stale;
    } rows[] = {
        {"the page itself", top, true},
        {"the page it shows", middle, true},
        {"the page shown by the page it shows", deepest, true},
        {"a master of the page it shows", master, true},
        {"a page it does not show", other, false},
    };
    TFlowChartImageCache cache(TestSupport::NewTempFolder());
    cache.Load();
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(0xFF336699);
    for (const auto& row : rows) {
        // The picture is put again for every row, because the row before may have made it stale.
        // The hit confirmed next shows that a later miss comes from this row's change alone.
        ASSERT_TRUE(cache.Put(TFlowChartImageCache::QueryOf(*top), picture, {}));
        ASSERT_NE(cache.Query(TFlowChartImageCache::QueryOf(*top)), nullptr) << row.Changed;
        // The query is built anew after the mark, so a change anywhere on the chain has to reach
        // it through the walk from top. For the unrelated page the new query must still find the
        // picture.
        SetModifiedMark(row.Node, true);
        EXPECT_EQ(cache.Query(TFlowChartImageCache::QueryOf(*top)) == nullptr, row.Stale) << row.Changed;
    }
    // What the index stores tells a shown page from a master.
    const TCacheQuery query = TFlowChartImageCache::QueryOf(*top);
    // The three are middle, deepest and the master. Top is not listed among its own dependencies,
    // although deepest leads back to it, and the unrelated page is absent.
    ASSERT_EQ(query.Masters.size(), 3);
    // IsPage must be true for middle and deepest and false for the master alone.
    for (const TPageItem& item : query.Masters)
        EXPECT_EQ(item.IsPage, item.PageID != master->ID()) << qPrintable(item.PageID);
}
