/*
 * Puts a real chart view over an in-memory project and gives it a fake picture source and a fake
 * route runner. Both fakes write to state held by shared pointers, so a test can read the counts
 * and the waiting work although the view owns the fakes. The order of calls matters: add pages and
 * links, load them, then settle. Settling runs the waiting routing and then moves the manual
 * clock, and until then no line is routed and no picture is delivered.
 */
#pragma once
// A project of pages of known sizes and links shown in the flow chart,
// with a picture source and a route runner that count what the chart asks
// of them and let the test decide when pictures and lines arrive.
#include "ui/flowchart/UFlowChartPictureSource.h"
#include "ui/flowchart/UFlowChartRouteRunner.h"
#include "ui/flowchart/UPageFlowContent.h"
#include "ui/flowchart/UPageFlowItem.h"
#include "ui/flowchart/UPageFlowScrollView.h"

#include "ui/controls/TScriptedAlertService.h"
#include "model/document/TMemoryDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "platform/widgethost/TControlHost.h"
#include "platform/rtl/TScheduler.h"

#include <QBuffer>
#include <QHash>
#include <QSet>

#include <memory>

namespace FlowChartTest {

// Links and Cached are looked up by page ID, so a test can fill them itself before the chart asks.
struct TSourceCounts {
    int Renders = 0;
    int Delivered = 0;
    int CacheHits = 0;
    QSet<QString> Cached;
    QHash<QString, QList<TLinkArea>> Links;
};

// Pictures are flat colours of the page's size; a render arrives on the
// next scheduler turn unless its job was freed first.
class TFakeSource : public IFlowChartPictureSource {
public:
    explicit TFakeSource(std::shared_ptr<TSourceCounts> counts) : C(std::move(counts)) {}

    // A page without an entry gets an empty list, so it has no links until the test adds some.
    QList<TLinkArea> LinkAreas(TVellPage& page) override { return C->Links.value(page.ID()); }
    QImage CachedPicture(TVellPage& page) override
    {
        // A null image stands for "not cached"; CacheHits counts found pictures, not questions.
        if (!C->Cached.contains(page.ID()))
            return QImage();
        ++C->CacheHits;
        return Picture(page);
    }
    std::unique_ptr<IFlowChartPictureJob> Render(TVellPage& page, TDone done) override
    {
        ++C->Renders;
        auto job = std::make_unique<TJob>();
        std::shared_ptr<TSourceCounts> counts = C;
        const QString id = page.ID();
        const QImage picture = Picture(page);
        // The job owns the scheduled call, so freeing it first drops the delivery: Renders has
        // gone up and Delivered has not. The callback carries the ID, the picture and a share of
        // the counts, and so needs neither the page nor this source when it runs.
        Rtl::TScheduler::Instance().CallLater(0, [counts, id, picture, done]() {
            counts->Cached.insert(id);
            ++counts->Delivered;
            done(picture);
        }, job.get());
        return job;
    }
    void Save() override {}

    // Opaque, so premultiplied storage keeps the exact value and a screenshot can be searched for
    // it.
    static constexpr QRgb PageColour = 0xFF3060A0;
    static QImage Picture(TVellPage& page)
    {
        QImage image(page.PageDocument()->PageSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(PageColour);
        return image;
    }

private:
    struct TJob : IFlowChartPictureJob, Rtl::TFreeNotifier {
        ~TJob() override { NotifyFreeing(); }
    };
    std::shared_ptr<TSourceCounts> C;
};

// Pending is empty when nothing waits and holds one routing at most: a second Run replaces a first
// that has not been routed yet, while Runs counts both.
struct TRunnerState {
    int Runs = 0;
    std::function<void()> Pending;
};

// Routing ends when the test says so (Route()).
class TManualRunner : public IFlowChartRouteRunner {
public:
    explicit TManualRunner(std::shared_ptr<TRunnerState> state) : S(std::move(state)) {}
    void Run(TRouteInput input, TDone done, const Rtl::TFreeNotifier* owner) override
    {
        ++S->Runs;
        // The owner must not be null. Its token is held weakly, so waiting work neither keeps the
        // owner alive nor calls back into a freed one.
        std::weak_ptr<const void> life = owner->LifeToken();
        auto shared = std::make_shared<TRouteInput>(std::move(input));
        S->Pending = [shared, done, life]() {
            TRouteOutput output = RouteChart(*shared);
            if (!life.expired())
                done(output);
        };
    }

private:
    std::shared_ptr<TRunnerState> S;
};

struct TChart {
    explicit TChart(QSize pageSize = QSize(300, 500), QSize view = QSize(1000, 700))
        : Counts(std::make_shared<TSourceCounts>()), Runner(std::make_shared<TRunnerState>())
    {
        TVellProjectParams params = Doc.ProjectParam().Params;
        params.FDefaultPageSize = pageSize;
        params.VellPlatform = TVellPlatform::MtMobile;
        Doc.ProjectParam().Params = params;
        View = std::make_unique<TPageFlowScrollView>(nullptr, std::make_unique<TFakeSource>(Counts),
                                                     std::make_unique<TManualRunner>(Runner));
        View->resize(view);
        Content().Params().SetIsShowDeviceShell(false);
        Content().Params().SetPageScale(0.5f);
        View->show();
    }
    ~TChart() { View.reset(); }

    TPageFlowChartContent& Content() { return View->Content(); }
    TVellPage* AddPage(const QString& title, QSize size = QSize(300, 500))
    {
        TVellPage* page = Doc.AddPage(Doc.MainModule(), title);
        QBuffer buffer;
        buffer.setData("<vellup><controls/></vellup>");
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        // Set after the load, so nothing read from the stream can replace the platform or the
        // size.
        page->PageDocument()->SetVellPlatform(TVellPlatform::MtMobile);
        page->PageDocument()->SetPageSize(size);
        return page;
    }
    // Pages that each link to the next one (the last to the first).
    QList<TVellPage*> AddRing(int count)
    {
        QList<TVellPage*> pages;
        for (int i = 0; i < count; ++i)
            pages.append(AddPage(QStringLiteral("Page %1").arg(i + 1)));
        // Needs the first loop finished, because a page links to the ID of the one after it. Three
        // pages link to 2, 3 and 1; a single page links to itself.
        for (int i = 0; i < count; ++i)
            Counts->Links[pages[i]->ID()] = {TLinkArea{{20, 40, 220, 120}, pages[(i + 1) % count]->ID()}};
        return pages;
    }
    void Load(const QList<TVellPage*>& pages) { Content().LoadPages(&Doc, pages); }
    // Routing ends and the pictures in sight arrive.
    void Settle()
    {
        // One pass only: a routing asked for while the clock advances stays pending until the next
        // call.
        Route();
        Clock.Advance(10);
    }
    void Route()
    {
        // Pending is emptied before the call, so a new routing requested from inside it is kept
        // and not wiped afterwards.
        if (auto pending = std::exchange(Runner->Pending, nullptr))
            pending();
    }
    Fmx::TControlHost& Host() { return View->Host(); }
    QPointF Centre(int item) { return QRectF(Content().Item(item).GetContentBoundRect()).center(); }
    void Click(QPointF p, bool twice = false)
    {
        Host().HandleMouseDown(Fmx::TMouseButton::Left, {}, p);
        Host().HandleMouseUp(Fmx::TMouseButton::Left, {}, p);
        if (twice) {
            Host().HandleMouseDown(Fmx::TMouseButton::Left, {}, p, true);
            Host().HandleMouseUp(Fmx::TMouseButton::Left, {}, p);
        }
    }
    void Key(int key) { Host().HandleKey(true, key, QChar(), {}); }

    // Declared first, so the manual clock is in place before the other members are built and
    // outlasts them.
    Rtl::TManualClockScope Clock;
    QxComsTest::TScriptedAlertService Alerts;
    TMemoryDocument Doc;
    std::shared_ptr<TSourceCounts> Counts;
    std::shared_ptr<TRunnerState> Runner;
    std::unique_ptr<TPageFlowScrollView> View;
};

} // namespace FlowChartTest
