// The scroll area shows the page worker at its size and keeps each page's
// scroll position across page switches.
#include "model/document/TMemoryDocument.h"
#include "common/TestSupport.h"

#include "model/document/UVellPage.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/editor/UVellPageWorkScrollArea.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// Web pages have no device around them, so the worker is the page plus its
// margin.
void SetPageSize(TVellPage& page, QSize size)
{
    page.PageDocument()->SetVellPlatform(TVellPlatform::MtWeb);
    page.PageDocument()->SetPageSize(size);
}

} // namespace

TEST(PageWorkScrollAreaTest, EachPageComesBackWhereItWasScrolledTo)
{
    TMemoryDocument doc;
    TVellPage* big = doc.AddPage(doc.MainModule(), "Big");
    TVellPage* other = doc.AddPage(doc.MainModule(), "Other");
    SetPageSize(*big, QSize(900, 700));
    SetPageSize(*other, QSize(1000, 800));
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtWeb;
    TVellPageWorker worker(params);
    TVellPageWorkScrollArea area;
    area.resize(300, 200);
    area.show();
    area.SetWorker(&worker);

    ASSERT_TRUE(worker.Session().LoadPage(big, false, false));
    // The host is the worker: the page plus the margin around it.
    EXPECT_EQ(area.Host()->size(), QSize(940, 740));
    area.SetScrollValue(QPointF(120, 90));
    EXPECT_EQ(area.ScrollValue(), QPointF(120, 90));
    EXPECT_EQ(worker.GetActualVisualWorkContentRect().topLeft(), QPointF(100, 70));

    ASSERT_TRUE(worker.Session().LoadPage(other, false, false));
    EXPECT_EQ(area.ScrollValue(), QPointF(0, 0));
    area.SetScrollValue(QPointF(30, 40));

    ASSERT_TRUE(worker.Session().LoadPage(big, false, false));
    EXPECT_EQ(area.ScrollValue(), QPointF(120, 90));
    EXPECT_EQ(other->LastPagePosition(), QPointF(30, 40));

    // Beyond the range, a bar goes back to 0.
    area.SetScrollValue(QPointF(5000, 50));
    EXPECT_EQ(area.ScrollValue(), QPointF(0, 50));

    area.SetWorker(nullptr);
    EXPECT_EQ(area.Host()->Root(), nullptr);
}
