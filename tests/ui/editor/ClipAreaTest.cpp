// The scrolling band of a tall phone page: its two handles beside the page,
// dragged by the pointer through the work area's host, keep the band inside
// the page and at least a screen high, and the manager reports the band
// once per release.
#include "model/document/TMemoryDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "platform/widgethost/TControlHost.h"
#include "platform/fmx/TText.h"
#include "common/TestSupport.h"
#include "ui/editor/UClipScrollControlPoint.h"
#include "ui/editor/UClipScrollWorker.h"
#include "ui/editor/UScrollClipManager.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Fixture that puts a phone page 375 wide on a canvas and drives the band's handles with real
// mouse events. Open builds a new page, worker and area and records what the manager reports in
// Reports; TearDown takes manager and area off the worker. A test that opens twice calls TearDown
// in between, because Open replaces the worker while the old area still exists.
class ClipAreaTest : public ::testing::Test {
protected:
    // A phone page of the height with the band stored in it, on a canvas
    // with the band's manager, laid out as the window does after a load.
    void Open(int pageHeight, const QRectF& stored = QRectF())
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtMobile;
        params.FDefaultPageSize = QSize(375, 667);
        Worker = std::make_unique<TVellPageWorker>(params);
        Page = Doc.AddPage(Doc.MainModule(), "P");
        QBuffer buffer;
        buffer.setData("<vellup version=\"5.0\" minAllowVersion=\"5.0\"><controls/></vellup>");
        buffer.open(QIODevice::ReadOnly);
        TVellPageDocument& document = *Page->PageDocument();
        document.LoadFromStream(buffer);
        document.SetVellPlatform(TVellPlatform::MtMobile);
        document.SetDefaultPageSize(QSize(375, 667));
        document.SetPageSize(QSize(375, pageHeight));
        // A null rectangle stands for a page with no band stored.
        document.SetClipArea(stored);
        Area = std::make_unique<TVellPageWorkScrollArea>();
        Area->resize(700, 1500);
        Area->SetWorker(Worker.get());
        Area->show();
        Manager.SetPageWorker(Worker.get());
        // Set before the page loads, so a report made during loading would be recorded too.
        Manager.OnClipAreaRectChanged = [this](TScrollClipManager*, const QRectF& oldRect, const QRectF& newRect) {
            Reports.append({oldRect, newRect});
        };
        // A failed assertion here leaves only Open; the calling test runs on.
        ASSERT_TRUE(Worker->Session().LoadPage(Page, false, false));
        Manager.Reset();
        // With nothing stored both values passed are 0, and the tests expect the band to come out
        // as the whole page, 0 to 1334.
        Manager.ChangeLayout(true, stored.top(), stored.bottom());
    }
    // gtest runs this once more after a test that has called it by hand, so it has to stand being
    // repeated. Area is null when a test never called Open.
    void TearDown() override
    {
        Manager.SetPageWorker(nullptr);
        if (Area)
            Area->SetWorker(nullptr);
    }

    TClipScrollWorker& Overlay() { return *Manager.ClipScrollWorker(); }
    TClipScrollControlPoint& Top() { return *Overlay().TopCtrlPoint(); }
    TClipScrollControlPoint& Bottom() { return *Overlay().BottomCtrlPoint(); }
    // Delivers the event synchronously, so the effect can be checked on the next line. The point
    // is in the host widget's coordinates.
    void Send(QEvent::Type type, const QPointF& hostPoint, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget& host = *Area->Host();
        QMouseEvent event(type, hostPoint, host.mapToGlobal(hostPoint), button, buttons, {});
        QApplication::sendEvent(&host, &event);
    }
    // Presses inside the handle's tag, moves the pointer by dy page units
    // in steps, and lets go.
    void DragHandle(TClipScrollControlPoint& point, qreal dy)
    {
        // A point in the handle's own coordinates, turned into the host coordinates Send expects.
        // Distances are added to it unscaled, so dy means page units only while one page unit is
        // one host pixel.
        const QPointF start = point.LocalToAbsolute(QPointF(12, 6));
        Send(QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // Each position is measured from the start, not from the last one: a dy of 900 visits 225,
        // 450, 675 and 900.
        for (int i = 1; i <= 4; ++i)
            Send(QEvent::MouseMove, start + QPointF(0, dy * i / 4), Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, start + QPointF(0, dy), Qt::LeftButton, Qt::NoButton);
    }

    TMemoryDocument Doc;
    TVellPage* Page = nullptr;
    std::unique_ptr<TVellPageWorker> Worker;
    std::unique_ptr<TVellPageWorkScrollArea> Area;
    TScrollClipManager Manager;
    // The old and the new band of each report, in the order they came.
    QList<QPair<QRectF, QRectF>> Reports;
};

} // namespace

TEST_F(ClipAreaTest, TheHandlesShowTheStoredBandOnlyOnAPageTallerThanTheScreen)
{
    struct TCase {
        const char* Name;
        int PageHeight;
        QRectF Stored;
        bool Handles;
        qreal TopValue, BottomValue;
    };
    // The screen is 667 high, so only the last page leaves nothing to scroll: its handles are
    // hidden and its band rectangle is empty, yet the two values still read 0 and 667.
    const TCase cases[] = {
        {"nothing stored: the whole page", 1334, QRectF(), true, 0, 1334},
        {"a stored band", 1334, QRectF(QPointF(0, 64), QPointF(375, 1200)), true, 64, 1200},
        {"a page as high as the screen", 667, QRectF(), false, 0, 667},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(c.PageHeight, c.Stored);
        EXPECT_EQ(Top().Visible(), c.Handles);
        EXPECT_EQ(Bottom().Visible(), c.Handles);
        EXPECT_DOUBLE_EQ(Manager.TopValue(), c.TopValue);
        EXPECT_DOUBLE_EQ(Manager.BottomValue(), c.BottomValue);
        EXPECT_EQ(Overlay().Size(), QSizeF(375 + 24, c.PageHeight)) << "over the page and the strip beside it";
        EXPECT_EQ(Manager.ClipAreaRect().isEmpty(), !c.Handles);
        EXPECT_TRUE(Reports.isEmpty()) << "loading reports nothing";
        EXPECT_EQ(Page->PageDocument()->ClipArea(), c.Stored);
        // Detaches this case's worker before the next Open destroys it.
        TearDown();
        Reports.clear();
    }
}

TEST_F(ClipAreaTest, DraggedHandlesKeepTheBandAScreenHighAndReportEachRelease)
{
    Open(1334);
    ASSERT_TRUE(Top().Visible());
    // Asks for 900, but the band must stay 667 high, so the handle stops at 1334 - 667 = 667.
    DragHandle(Top(), 900);
    EXPECT_DOUBLE_EQ(Manager.TopValue(), 1334 - 667) << "stopped a screen above the bottom handle";
    ASSERT_EQ(Reports.size(), 1);
    // The old band is the one from before the press, not from the last of the four moves.
    EXPECT_EQ(Reports[0].first, QRectF(QPointF(0, 0), QPointF(375, 1334)));
    EXPECT_EQ(Reports[0].second, QRectF(QPointF(0, 667), QPointF(375, 1334)));
    EXPECT_FALSE(Overlay().Actived());

    // Would end at 1034, only 367 below the top handle at 667, so the handle does not move.
    DragHandle(Bottom(), -300);
    EXPECT_DOUBLE_EQ(Manager.BottomValue(), 1334) << "the bottom handle cannot come nearer either";
    DragHandle(Top(), -1000);
    EXPECT_DOUBLE_EQ(Manager.TopValue(), 0) << "nor go above the page";
    // The same drag works now that the top is back at 0: a band of 1034 is higher than the screen.
    DragHandle(Bottom(), -300);
    EXPECT_DOUBLE_EQ(Manager.BottomValue(), 1034);
    DragHandle(Bottom(), 1000);
    EXPECT_DOUBLE_EQ(Manager.BottomValue(), 1334) << "nor below it";
    // Five drags so far, five reports; the one that could not move its handle counts as well.
    ASSERT_EQ(Reports.size(), 5);

    // Pressing and letting go where it was reports the band unchanged.
    DragHandle(Top(), 0);
    ASSERT_EQ(Reports.size(), 6);
    EXPECT_EQ(Reports.last().first, Reports.last().second);
}

TEST_F(ClipAreaTest, AHandleShowsItsValueWhilePressedAndTheBandIsPainted)
{
    Open(1334, QRectF(QPointF(0, 100), QPointF(375, 1234)));
    const QPointF start = Top().LocalToAbsolute(QPointF(12, 6));
    // Pressed and not yet released, because the label and the active state last only as long as
    // the press.
    Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(Overlay().Actived());
    EXPECT_TRUE(Top().Label()->Visible());
    EXPECT_EQ(Top().Label()->Text(), "100");
    // The band leaves 100 free at the top and 1334 - 1234 = 100 at the bottom. The view starts at
    // 100 and is 667 - 200 = 467 high.
    EXPECT_EQ(Overlay().ScrollViewRect(), QRectF(0, 100, 375, 667 - (100 + 100)));
    QApplication::processEvents();
    const QImage shot = Area->Host()->grab(QRect(QPoint(0, 0), Area->Host()->size()))
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    // Widened by 100 on the right to take in the strip with the handles, and by 10 on the other
    // sides.
    const QRect page = Worker->Content()->AbsoluteRect().toAlignedRect().adjusted(-10, -10, 100, 10);
    // Halved before it is saved and compared, so the reference picture has to be in this half size
    // too.
    const QImage band = shot.copy(page).scaled(page.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(Top().Label()->Visible());
    // Saved before the reference is looked for, so there is a picture to look at even when none is
    // stored.
    TestSupport::SaveImageForReview(band, "clip_band_handles");
    const QImage reference(TestSupport::FixturePath("editor/clip_band_handles.png"));
    ASSERT_FALSE(reference.isNull()) << "no reference picture; look at the one saved for review";
    EXPECT_LT(TestSupport::DifferingShare(band, reference.convertToFormat(QImage::Format_RGB32), 24), 0.01);
}

TEST_F(ClipAreaTest, ABandStoredInThePageComesBackWithIt)
{
    Open(1334);
    DragHandle(Top(), 120);
    ASSERT_EQ(Reports.size(), 1);
    TVellPageDocument& document = *Page->PageDocument();
    // The test itself puts the reported band into the document, and only then saves it.
    document.SetClipArea(Reports[0].second);
    QBuffer stored;
    stored.open(QIODevice::WriteOnly);
    document.SaveToStream(stored);
    const QString saved = QString::fromUtf8(stored.data());
    // The four numbers are left, top, right and bottom: the last is the lower edge 1334, not the
    // height 1214.
    EXPECT_TRUE(saved.contains("clipArea=\"(0,120,375,1334)\"")) << saved.toStdString();

    // Read back as a project reads its pages, the band is where it was left.
    TVellPageDocument back;
    QBuffer buffer;
    buffer.setData(saved.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    back.LoadFromStream(buffer);
    EXPECT_EQ(back.ClipArea(), QRectF(QPointF(0, 120), QPointF(375, 1334)));
    TearDown();
    Reports.clear();
    // Adds a second page to the same project and gives it the band that was read back.
    Open(1334, back.ClipArea());
    EXPECT_DOUBLE_EQ(Manager.TopValue(), 120);
    EXPECT_DOUBLE_EQ(Manager.BottomValue(), 1334);
}

TEST_F(ClipAreaTest, MovingAHandleBeforeTheScreenSizeIsKnownIsRefused)
{
    Open(1334);
    // An empty size takes the place of the one the page load had set, and the check is then called
    // directly, without a drag.
    Overlay().SetProjectDefaultSize(QSize(0, 0));
    try {
        Overlay().CheckProjectDefaultSize();
        // Reached only when nothing was thrown; it ends the test as failed.
        FAIL();
    } catch (const EKarvexError& error) {
        EXPECT_STREQ(error.what(), "ProjectDefaultSize missed.");
    }
}
