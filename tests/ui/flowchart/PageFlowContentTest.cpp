// The flow chart's canvas driven as the user drives it: clicks, double
// clicks and keys through the host, scrolling through the scroll view, and
// settings through the chart's settings. The picture source and the route
// runner are fakes that count what the chart asks of them.
#include "FlowChartFixture.h"

#include "ui/flowchart/ULinkLineDrawingboard.h"
#include "platform/fmx/TImage.h"
#include "common/TestSupport.h"

#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace FlowChartTest;

// Drives a chart of fake pages through real input and checks what comes out: selected and opened
// pages, pictures held, layouts made and lines painted. Each test loads pages, mostly from
// AddRing, and then moves a clock by hand: Route ends the routing, Advance runs posted work such
// as picture deliveries, and Settle brings both to rest. Work is judged by counters read before
// and after an action, so the order of reading, acting and settling matters. Painted results are
// judged by counting the pixels of one exact colour.
TEST(PageFlowContentTest, ClickSelectsPageOrLineButNotTheTitle)
{
    TChart chart;
    const QList<TVellPage*> pages = chart.AddRing(6);
    chart.Load(pages);
    chart.Settle();
    TPageFlowChartContent& content = chart.Content();
    ASSERT_EQ(content.LinkLines().Count(), 6);
    // Each selection change adds an entry, and a cleared selection arrives as nullptr, so the list
    // records both the order and the number of events.
    QList<TVellPage*> changes;
    content.OnSelectedPageChangeEvent = [&](TVellPage* page) { changes.append(page); };

    chart.Click(chart.Centre(1) + QPointF(0, 60)); // below the link area
    EXPECT_EQ(content.CurrentSelected(), &content.Item(1));
    EXPECT_TRUE(content.Item(1).IsSelected());
    EXPECT_EQ(content.Drawingboard().CurrentPage(), pages[1]);

    // A page's link area is its line: the line is selected (its area shows
    // tinted), the page kept.
    const TLinkLinePath& line = content.LinkLines().GetLineListByPage(pages[1])->Item(0);
    // The start rectangle is in content coordinates. The image below has the size of the content,
    // so the same rectangle serves for counting pixels and for aiming the click.
    const QRect area = ToQRect(line.StartRect());
    // The pixels of the area that show the page's picture untinted.
    const auto plain = [&] {
        // Starting from transparent, only what the content paints can match. The comparison is
        // exact, so a page pixel blended with a tint no longer counts.
        QImage image(content.ContentSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        content.PaintTo(image);
        return TestSupport::MatchingCount(image, area, [](QRgb c) { return c == TFakeSource::PageColour; });
    };
    const int before = plain();
    // Guards the later checks: more than half of the area must be plain page at first. With an
    // area of 200 pixels and 150 plain ones, the selected line must leave fewer than 15, and
    // clearing it must bring back more than 75.
    ASSERT_GT(before, area.width() * area.height() / 2);
    chart.Click(QRectF(area).center());
    EXPECT_LT(plain(), before / 10) << "the selected line's area is tinted";
    EXPECT_EQ(content.CurrentSelected(), &content.Item(1));

    // The title is not the page; empty space clears page and line.
    const QRectF title = content.Item(2).BoundsRect();
    // Twenty pixels below the top edge of the item lies in the title strip, above the picture,
    // although it is still inside the item's bounds. A hit test on the bounds alone would select
    // page 2 here.
    chart.Click(title.topLeft() + QPointF(title.width() / 2, 20));
    EXPECT_EQ(content.CurrentSelected(), nullptr);
    EXPECT_GT(plain(), before / 2) << "no line is selected any more";
    // Two events in all: selecting the line reported nothing, because the page stayed the same,
    // and clearing reported nullptr once.
    EXPECT_EQ(changes, (QList<TVellPage*>{pages[1], nullptr}));
}

// Opening takes two steps: the input handler switches the content off and posts the call, and the
// clock then runs it. The checks on both sides of Advance keep these steps apart.
TEST(PageFlowContentTest, EnterAndDoubleClickOpenEscapeClosesNoneWhileRouting)
{
    TChart chart;
    const QList<TVellPage*> pages = chart.AddRing(4);
    chart.Load(pages);
    TPageFlowChartContent& content = chart.Content();
    QList<TVellPage*> opened;
    int closes = 0;
    content.OnPageDbClick = [&](TVellPage* page) { opened.append(page); };
    content.OnCloseEvent = [&]() { ++closes; };

    // Routing runs: selection works, opening and closing do not.
    ASSERT_EQ(content.LoadingState(), TFlowChartLoadingState::wsWorking);
    // The second argument makes this a double click. Its first half may select, but its second
    // half must not open anything yet.
    chart.Click(chart.Centre(2), true);
    EXPECT_EQ(content.CurrentSelected(), &content.Item(2));
    chart.Key(Qt::Key_Return);
    chart.Key(Qt::Key_Escape);
    // Running the clock shows that nothing was queued. Without it, an opening that was merely
    // posted would pass as refused.
    chart.Clock.Advance(10);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(closes, 0);
    // A refused opening must leave the input on, or the chart would stay dead after routing.
    EXPECT_TRUE(content.Enable());

    chart.Settle();
    // Page 2 was selected while routing ran and is still selected now, which gives Return its
    // target.
    chart.Key(Qt::Key_Return);
    EXPECT_TRUE(opened.isEmpty()) << "opened after the key has been handled";
    EXPECT_FALSE(content.Enable());
    // Advancing by zero runs what was posted without a delay.
    chart.Clock.Advance(0);
    EXPECT_EQ(opened, QList<TVellPage*>{pages[2]});
    // Once opening has begun the chart takes no more input.
    chart.Click(chart.Centre(0), true);
    chart.Key(Qt::Key_Escape);
    chart.Clock.Advance(10);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(closes, 0);

    // A fresh chart is needed, because the first one has begun opening and ignores input.
    TChart other;
    other.Load(other.AddRing(3));
    other.Settle();
    int otherCloses = 0;
    QList<TVellPage*> otherOpened;
    other.Content().OnCloseEvent = [&]() { ++otherCloses; };
    other.Content().OnPageDbClick = [&](TVellPage* page) { otherOpened.append(page); };
    other.Key(Qt::Key_Return); // no page selected
    other.Clock.Advance(0);
    EXPECT_TRUE(otherOpened.isEmpty());
    // The same chart still opens on a double click, so the Return without a selected page did not
    // switch its input off.
    other.Click(other.Centre(1), true);
    other.Clock.Advance(0);
    EXPECT_EQ(otherOpened, QList<TVellPage*>{&*other.Content().Item(1).Page()});
    // Escape needs a chart of its own too, since the one before has already opened a page.
    TChart third;
    third.Load(third.AddRing(2));
    third.Settle();
    int thirdCloses = 0;
    third.Content().OnCloseEvent = [&]() { ++thirdCloses; };
    third.Key(Qt::Key_Escape);
    EXPECT_EQ(thirdCloses, 1);
}

TEST(PageFlowContentTest, PicturesAreHeldForThreeScreensAndComeBackFromTheCache)
{
    TChart chart;
    chart.Load(chart.AddRing(60)); // 3 columns of 150 x 298 items, 20 rows
    chart.Settle();
    TPageFlowChartContent& content = chart.Content();
    // The height of one screen, the unit in which the band of held pictures is measured.
    const int client = chart.View->ClientSize().height();
    auto loadedRows = [&]() {
        QSet<int> rows;
        for (int i = 0; i < content.ItemCount(); ++i)
            if (content.Item(i).IsLoaded()) {
                // Being loaded and having a picture must go together, so the rows gathered here
                // are rows that really hold pictures.
                EXPECT_TRUE(content.Item(i).HasPicture());
                rows.insert(content.Item(i).Row());
            } else {
                EXPECT_FALSE(content.Item(i).HasPicture()) << i;
            }
        return rows;
    };
    // An item belongs to the band when it touches the screen above, the visible one or the one
    // below, with a pixel or two of slack. For a client height of 600 and y at 1000, the band runs
    // from 399 to 2202, so an item from 2300 to 2598 is out.
    auto inBand = [&](int item, int y) {
        const QRectF b = content.Item(item).BoundsRect();
        return b.bottom() >= y - client - 1 && b.top() <= y + 2 * client + 2;
    };
    // The chart must be much taller than three screens, or all items would be in the band and the
    // test would prove nothing.
    ASSERT_GT(content.PageRow(), 10);
    const int firstRenders = chart.Counts->Renders;
    for (int i = 0; i < content.ItemCount(); ++i)
        EXPECT_EQ(content.Item(i).IsLoaded(), inBand(i, 0)) << i;
    EXPECT_LT(firstRenders, content.ItemCount());

    // Fast scrolling: a burst of positions ends in one band load.
    const int bottom = content.ContentSize().height() - client;
    // The clock stands still during the loop, so the loads asked for by these positions can
    // collapse into one.
    for (int y = 0; y <= bottom; y += 37)
        chart.View->SetViewportPosition({0, y});
    // The loop stops short of the bottom unless the height is a multiple of 37, and the check
    // below needs the exact end position.
    chart.View->SetViewportPosition({0, bottom});
    chart.Clock.Advance(10);
    for (int i = 0; i < content.ItemCount(); ++i)
        EXPECT_EQ(content.Item(i).IsLoaded(), inBand(i, bottom)) << i;
    // The top row has given up its pictures. Only then does going back show that they are fetched
    // again.
    EXPECT_FALSE(loadedRows().contains(0));

    // Back to the top: the pictures come from the cache, none is built again.
    const int renders = chart.Counts->Renders;
    const int hits = chart.Counts->CacheHits;
    chart.Key(Qt::Key_Home);
    chart.Clock.Advance(10);
    EXPECT_EQ(chart.View->ViewportPosition().y(), 0);
    EXPECT_TRUE(loadedRows().contains(0));
    EXPECT_EQ(chart.Counts->Renders, renders);
    EXPECT_GT(chart.Counts->CacheHits, hits);
}

TEST(PageFlowContentTest, PicturesOfFreedItemsAreDropped)
{
    TChart chart;
    const QList<TVellPage*> pages = chart.AddRing(6);
    chart.Load(pages);
    // Route without Settle leaves the pictures requested but not delivered, which is the state
    // this test needs.
    chart.Route();
    ASSERT_GT(chart.Counts->Renders, 0);
    // A new page list frees every item while their pictures are on the way.
    chart.Load(pages.mid(0, 2));
    // The six old requests come due now as well. Their items are gone, so delivering them would
    // touch freed items.
    chart.Clock.Advance(10);
    EXPECT_EQ(chart.Counts->Delivered, 2) << "only the new items' pictures arrive";
    EXPECT_EQ(chart.Content().ItemCount(), 2);
    EXPECT_TRUE(chart.Content().IsPagesLoadDone() || chart.Content().LoadingState() == TFlowChartLoadingState::wsWorking);
}

TEST(PageFlowContentTest, EachKindOfSettingDoesOnlyItsKindOfWork)
{
    TChart chart;
    const QList<TVellPage*> pages = chart.AddRing(8);
    chart.Load(pages);
    chart.Settle();
    TPageFlowChartContent& content = chart.Content();
    TFlowChartParams& params = content.Params();
    // The counters at one moment. Loading has already raised them, so only differences between two
    // snapshots mean anything.
    struct TCost {
        int Layouts, Routes, Renders;
    };
    auto cost = [&]() { return TCost{content.LayoutCount(), chart.Runner->Runs, chart.Counts->Renders}; };
    auto expectCost = [&](const TCost& before, int layouts, int routes, int renders, const char* what) {
        const TCost after = cost();
        EXPECT_EQ(after.Layouts - before.Layouts, layouts) << what;
        EXPECT_EQ(after.Routes - before.Routes, routes) << what;
        EXPECT_EQ(after.Renders - before.Renders, renders) << what;
    };

    TCost before = cost();
    params.SetShellBackgroundColor(0xFF102030);
    params.SetPageTitleColor(0xFF405060);
    params.SetBackgroundColor(0xFF708090);
    params.SetLinkLineColor(0xFF00FF00);
    // Settling before the comparison lets posted work run, so a late layout or render would show
    // up in the cost.
    chart.Settle();
    expectCost(before, 0, 0, 0, "shell, title and colour changes");

    before = cost();
    const QRectF oldBounds = content.Item(1).BoundsRect();
    params.SetPageScale(0.3f);
    chart.Settle();
    expectCost(before, 1, 1, 0, "a new scale lays out and routes again, pictures come from the cache");
    EXPECT_LT(content.Item(1).BoundsRect().width(), oldBounds.width());
    // A ring of 8 pages has 8 lines, and all are back after the second routing.
    EXPECT_EQ(content.LinkLines().Count(), 8);

    // Hiding a page rebuilds the page list.
    pages[3]->SetIsShowNode(false);
    // The page is marked hidden first, so the list built for the changed setting leaves it out: 8
    // pages become 7 items, and looking up the hidden one gives null.
    params.SetIsShowHidePage(false);
    chart.Settle();
    EXPECT_EQ(content.ItemCount(), 7);
    EXPECT_EQ(content.FindChartItemByPage(pages[3]), nullptr);
}

namespace {

// The pixels of the page picture the item paints (empty without one).
QSize PaintedPictureSize(const Fmx::TControl& control)
{
    // An image answers for itself even when its bitmap is empty. The caller then sees an empty
    // size and moves on to the next child.
    if (const auto* image = dynamic_cast<const Fmx::TImage*>(&control))
        return image->Bitmap().size();
    // Depth first, so the first non-empty picture in child order wins.
    for (const Fmx::TControl* child : control.Children())
        if (const QSize size = PaintedPictureSize(*child); !size.isEmpty())
            return size;
    return {};
}

} // namespace

// A chart of hundreds of pages holds each picture at the size it shows it,
// not at the page's full size; a larger scale takes the pictures again.
TEST(PageFlowContentTest, PicturesAreHeldAtTheSizeShownAndTakenAgainWhenTheChartGrows)
{
    TChart chart; // 300 x 500 pages at 0.5
    chart.Load(chart.AddRing(4));
    chart.Settle();
    TPageFlowChartContent& content = chart.Content();
    ASSERT_TRUE(content.Item(0).HasPicture());
    EXPECT_EQ(PaintedPictureSize(content.Item(0)), QSize(150, 250));

    const int hits = chart.Counts->CacheHits;
    // At 0.3 a page shows at 90 x 150, which the held 150 x 250 picture covers, so no item asks
    // the cache again.
    content.Params().SetPageScale(0.3f);
    chart.Settle();
    EXPECT_EQ(chart.Counts->CacheHits, hits) << "a smaller chart keeps the pictures it holds";
    EXPECT_EQ(PaintedPictureSize(content.Item(0)), QSize(150, 250));

    // At 1.0 a page needs 300 x 500, more than is held, so each of the 4 items takes its picture
    // from the cache once more.
    content.Params().SetPageScale(1.0f);
    chart.Settle();
    EXPECT_EQ(chart.Counts->CacheHits, hits + 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PaintedPictureSize(content.Item(i)), QSize(300, 500)) << i;
    // One render for each page, all from the first load. The cache therefore keeps the full size,
    // not the reduced one.
    EXPECT_EQ(chart.Counts->Renders, 4) << "pictures come from the cache, never rendered again";
}

TEST(PageFlowContentTest, ALayoutAskedForWhileRoutingIsMadeWhenRoutingEnds)
{
    TChart chart;
    chart.Load(chart.AddRing(5));
    TPageFlowChartContent& content = chart.Content();
    ASSERT_EQ(content.LoadingState(), TFlowChartLoadingState::wsWorking);
    const int layouts = content.LayoutCount();
    content.Params().SetPageScale(0.25f);
    EXPECT_EQ(content.LayoutCount(), layouts) << "not while routing reads the items";
    // The end of the first routing makes the postponed layout, and that layout starts another
    // routing, so loading is still at work afterwards.
    chart.Route();
    EXPECT_EQ(content.LayoutCount(), layouts + 1);
    EXPECT_EQ(content.LoadingState(), TFlowChartLoadingState::wsWorking) << "the new layout routes again";
    chart.Settle();
    // 300 pixels of page width at 0.25 give 75, so the postponed layout used the new scale.
    EXPECT_EQ(content.Item(0).GetContentBoundRect().width(), 75);
    EXPECT_EQ(content.LinkLines().Count(), 5);
}

TEST(PageFlowContentTest, EveryWaiterRunsOnceAfterRoutingAndPictures)
{
    TChart chart;
    chart.Load(chart.AddRing(6));
    TPageFlowChartContent& content = chart.Content();
    QStringList calls;
    content.WaitLoadingDone([&]() { calls << "export"; });
    content.WaitLoadingDone([&]() { calls << "second"; });
    // Routing is only half of the wait: the pictures arrive when the clock moves, and the waiters
    // run after that, in the order they were added.
    chart.Route();
    EXPECT_TRUE(calls.isEmpty()) << "pictures still on their way";
    chart.Clock.Advance(10);
    EXPECT_EQ(calls, (QStringList{"export", "second"}));

    // Ending the loading runs the waiters too, once each.
    content.Params().SetPageScale(0.2f);
    content.WaitLoadingDone([&]() { calls << "during"; });
    // Asked for while the new scale is still being worked on, so an ordinary waiter is already
    // queued. It must run before the one given here.
    content.TerminateLoadPages([&]() { calls << "close"; });
    chart.Settle();
    // A second Settle would expose a waiter that stayed in the queue, because its word would
    // appear twice.
    chart.Settle();
    EXPECT_EQ(calls, (QStringList{"export", "second", "during", "close"}));
}

TEST(PageFlowContentTest, EmptyProjectStillEndsLoading)
{
    TChart chart;
    chart.Load({});
    bool done = false;
    chart.Content().WaitLoadingDone([&]() { done = true; });
    // With no items there are no pictures to wait for, so the end of routing alone releases the
    // waiter.
    chart.Route();
    EXPECT_TRUE(done);
    EXPECT_EQ(chart.Content().ContentSize().height(), chart.Content().PageHorizontalInterval() + 200);
}

TEST(PageFlowContentTest, WhichLinesShowFollowsTheModeAndTheSelectedPage)
{
    TChart chart;
    const QList<TVellPage*> pages = chart.AddRing(4);
    chart.Load(pages);
    chart.Settle();
    TPageFlowChartContent& content = chart.Content();
    TFlowChartParams& params = content.Params();
    params.SetLinkLineColor(0xFF00C000);
    params.SetPageSelectedLinkLineColor(0xFFFF0000);
    // Paints afresh on each call and counts exact matches, so a faded or blended line pixel counts
    // as neither colour.
    auto count = [&](QRgb colour) {
        QImage image(content.ContentSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        content.PaintTo(image);
        return TestSupport::MatchingCount(image, image.rect(), [colour](QRgb c) { return c == colour; });
    };
    using Mode = TFlowChartParams::TShowLinkLineMode;
    const int allGreen = count(0xFF00C000);
    EXPECT_GT(allGreen, 400) << "no page selected: every line in the line colour";
    EXPECT_EQ(count(0xFFFF0000), 0);

    chart.Click(chart.Centre(1));
    const int selectedRed = count(0xFFFF0000);
    EXPECT_GT(selectedRed, 50) << "the selected page's lines in the selected colour";
    EXPECT_LT(selectedRed, allGreen);
    EXPECT_EQ(count(0xFF00C000), 0) << "the others are frozen out";
    // Without freezing the other lines are drawn faded. The exact count stays at zero in both
    // cases, so it tells only that the full colour is gone.
    params.SetSelectedPageFreezeLinkLine(false);
    EXPECT_EQ(count(0xFF00C000), 0) << "faded, not the full line colour";

    params.SetShowLinkLineMode(Mode::lmShowSelectPage);
    EXPECT_EQ(count(0xFFFF0000), selectedRed);
    content.SelNone();
    EXPECT_EQ(count(0xFFFF0000) + count(0xFF00C000), 0) << "no selected page: no line";
    params.SetShowLinkLineMode(Mode::lmNone);
    // SelNone cleared the page, so it is selected again. Now only the mode can be the reason that
    // no line shows.
    chart.Click(chart.Centre(1));
    EXPECT_EQ(count(0xFFFF0000) + count(0xFF00C000), 0);
}
