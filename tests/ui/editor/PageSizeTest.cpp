// The page resized by the strip of its shell and turned sideways, driven by
// the pointer through the work area's host: each gesture is one undo step,
// the page written back holds what the canvas shows, and undo gives back the
// page exactly as it was stored.
#include "ui/controls/TScriptedAlertService.h"
#include "common/ModifiedMarkAccess.h"
#include "model/document/TMemoryDocument.h"
#include "common/TestSupport.h"

#include "base/texts/UMessageID.h"
#include "model/document/UVellPage.h"
#include "platform/widgethost/TControlHost.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UPageRotateButton.h"
#include "ui/editor/UPageWorkerSizer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellShellFrame.h"

#include <QBuffer>
#include <QFile>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

constexpr auto Left = Fmx::TMouseButton::Left;

// Runs a real page worker inside a real scroll area and feeds pointer and key events to the area's
// host, so a gesture travels the same way it does in the editor. A test calls Open first, takes
// StoredPage before its gesture, then drags or clicks and compares the canvas, the document and
// the undo stack. Until Open has run, page, worker and area are null and the other helpers must
// not be called.
class PageSizeTest : public ::testing::Test {
protected:
    // A page of the given platform with the three components of the
    // fixture, shown in a work area large enough for the whole worker.
    void Open(TVellPlatform platform, QSize defaultSize, QSize pageSize = QSize())
    {
        // The worker takes params in its constructor, so the platform and default size have to be
        // set before it is made.
        params.VellPlatform = platform;
        params.FDefaultPageSize = defaultSize;
        worker = std::make_unique<TVellPageWorker>(params);
        page = doc.AddPage(doc.MainModule(), "P");
        QFile file(TestSupport::FixturePath("editor/three_coms_page.xml"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QBuffer buffer;
        // QBuffer refuses setData while it is open, so the bytes go in before the open call.
        buffer.setData(file.readAll());
        buffer.open(QIODevice::ReadOnly);
        TVellPageDocument& document = *page->PageDocument();
        document.LoadFromStream(buffer);
        // The platform and sizes are set after the load so that they win over what the stored
        // fixture says, and before LoadPage so that the canvas is built from them. QSize() is
        // empty, so leaving out pageSize gives a page of the default size.
        document.SetVellPlatform(platform);
        document.SetDefaultPageSize(defaultSize);
        document.SetPageSize(pageSize.isEmpty() ? defaultSize : pageSize);
        area = std::make_unique<TVellPageWorkScrollArea>();
        area->resize(1400, 1100);
        area->SetWorker(worker.get());
        area->show();
        ASSERT_TRUE(worker->Session().LoadPage(page, false, false));
        // Clears the mark after loading, so that a later IsModified speaks of the gesture and not
        // of the setup done here.
        SetModifiedMark(page, false);
    }
    void TearDown() override
    {
        // area is still null when an assertion ended Open early. Otherwise the worker is detached
        // while both objects are alive; afterwards the members go in reverse order, area first,
        // then worker, then doc.
        if (area)
            area->SetWorker(nullptr);
    }

    Fmx::TControlHost& Host() { return *area->Host(); }
    TVellShellFrame& Shell() { return *worker->ShellFrame(); }
    TVellPageDocument& Document() { return *page->PageDocument(); }
    // The page as it would be stored now: components written back first.
    QString StoredPage()
    {
        // This writes the canvas into the document, so the call is not a pure read. Comparing two
        // results therefore compares the components as well as the page's size and settings.
        worker->Session().SavePageComsData(false);
        QBuffer stored;
        stored.open(QIODevice::WriteOnly);
        Document().SaveToStream(stored);
        return QString::fromUtf8(stored.data());
    }
    // A point of the shell, from its bottom-right corner, in host pixels.
    QPointF FromShellCorner(qreal dx, qreal dy)
    {
        // Negative offsets lead into the shell. The corner moves whenever the page is resized, so
        // a point has to be asked for again after each gesture.
        return Shell().LocalToAbsolute(QPointF(Shell().Width() + dx, Shell().Height() + dy));
    }
    void Drag(const QPointF& from, const QPointF& to)
    {
        // The pointer first hovers at the start without a button, then moves in two steps, halfway
        // and to the end. A drag thus holds more than one move, which lets a test see that they
        // are joined into a single undo step.
        Host().HandleMouseMove({}, from);
        Host().HandleMouseDown(Left, {}, from);
        Host().HandleMouseMove(Fmx::TShiftStateFlag::Left, (from + to) / 2);
        Host().HandleMouseMove(Fmx::TShiftStateFlag::Left, to);
        Host().HandleMouseUp(Left, {}, to);
    }
    void Click(const Fmx::TControl& control)
    {
        // The centre is read once before the press, so press and release hit the same point even
        // if the click moves the control.
        const QPointF at = control.AbsoluteRect().center();
        Host().HandleMouseDown(Left, {}, at);
        Host().HandleMouseUp(Left, {}, at);
    }
    // One gesture: one step, the model written back, undo and redo exact.
    void ExpectOneExactStep(const QString& before)
    {
        // Needs an undo stack that held nothing before the gesture, because after one Undo it
        // expects CanUndo to be false. The before text must be taken ahead of the gesture. It ends
        // with Redo, so the caller goes on with the gesture applied and one step to undo.
        const QString after = StoredPage();
        EXPECT_NE(after, before);
        EXPECT_EQ(Document().PageSize(), worker->GetContentSize().toSize()) << "the page stores what the canvas shows";
        EXPECT_TRUE(page->IsModified());
        ASSERT_TRUE(worker->UndoManager()->CanUndo());
        worker->UndoManager()->Undo();
        EXPECT_EQ(StoredPage(), before);
        EXPECT_EQ(worker->GetContentSize().toSize(), Document().PageSize()) << "the canvas follows the undo";
        EXPECT_FALSE(worker->UndoManager()->CanUndo()) << "the whole gesture was a single step";
        worker->UndoManager()->Redo();
        EXPECT_EQ(StoredPage(), after);
        EXPECT_EQ(worker->GetContentSize().toSize(), Document().PageSize());
    }

    // Declared first, so it exists before the document and worker and is destroyed after them.
    QxComsTest::TScriptedAlertService alerts;
    TMemoryDocument doc;
    TVellProjectParams params;
    TVellPage* page = nullptr;
    std::unique_ptr<TVellPageWorker> worker;
    std::unique_ptr<TVellPageWorkScrollArea> area;
};

} // namespace

TEST_F(PageSizeTest, APhonePageGrowsByItsBottomBandButNeverBelowTheScreen)
{
    Open(TVellPlatform::MtMobile, QSize(360, 640));
    ASSERT_EQ(worker->GetContentSize(), QSizeF(360, 640));
    const QString before = StoredPage();
    // Halfway across the shell and half the bottom margin up from its lower edge, which is the
    // middle of the bottom band.
    const QPointF band = FromShellCorner(-Shell().Width() / 2, -Shell().BottomMargin() / 2);
    Host().HandleMouseMove({}, band);
    EXPECT_EQ(worker->Cursor(), Fmx::TCursor::SizeNS) << "the band offers sizing";

    // The drag goes 40 sideways and 120 down. Only the height follows: 640 + 120 = 760.
    Drag(band, band + QPointF(40, 120));
    EXPECT_EQ(worker->GetContentSize(), QSizeF(360, 760)) << "the width stays, the edge keeps its distance";
    EXPECT_FALSE(worker->PageSizer()->Visible());
    EXPECT_EQ(Host().CaptureControl(), nullptr);
    EXPECT_EQ(Shell().ContentRect().size(), QSizeF(360, 760));
    EXPECT_NEAR(Shell().TopMargin(), 61.48, 0.01) << "the device keeps its margins";
    ExpectOneExactStep(before);

    // Up past the device's screen: the page stops at the screen's height.
    const QPointF band2 = FromShellCorner(-Shell().Width() / 2, -Shell().BottomMargin() / 2);
    // From 760 a drag of 400 up would give 360, so the result shows the stop at 640.
    Drag(band2, band2 - QPointF(0, 400));
    EXPECT_EQ(worker->GetContentSize(), QSizeF(360, 640));
    EXPECT_EQ(Document().PageSize(), QSize(360, 640));

    // A press beside the band starts nothing.
    const QPointF side = FromShellCorner(-2, -Shell().Height() / 2);
    // Two pixels inside the right edge, at half height. A desktop window is sized from there, a
    // phone page is not.
    Drag(side, side + QPointF(0, 80));
    EXPECT_EQ(worker->GetContentSize(), QSizeF(360, 640));
}

TEST_F(PageSizeTest, EscapeMidDragPutsThePageBackAndRecordsNothing)
{
    Open(TVellPlatform::MtMobile, QSize(360, 640), QSize(360, 900));
    const QString before = StoredPage();
    const QPointF band = FromShellCorner(-Shell().Width() / 2, -Shell().BottomMargin() / 2);
    Host().HandleMouseDown(Left, {}, band);
    Host().HandleMouseMove(Fmx::TShiftStateFlag::Left, band + QPointF(0, 150));
    ASSERT_EQ(worker->GetContentSize(), QSizeF(360, 1050));
    // HandleKey returns true when the key was used, so the drag in progress has taken Escape. The
    // page drops from 900 + 150 = 1050 back to 900.
    EXPECT_TRUE(Host().HandleKey(true, Qt::Key_Escape, QChar(), {}));
    EXPECT_EQ(worker->GetContentSize(), QSizeF(360, 900));
    EXPECT_FALSE(worker->PageSizer()->Visible());
    EXPECT_EQ(Host().FocusControl(), nullptr) << "the keys go back to the canvas";
    // The button is still down after Escape, so moves and a release keep coming. They must not
    // revive the drag, which would have made the page 1200 high.
    Host().HandleMouseMove(Fmx::TShiftStateFlag::Left, band + QPointF(0, 300));
    Host().HandleMouseUp(Left, {}, band + QPointF(0, 300));
    EXPECT_EQ(worker->GetContentSize(), QSizeF(360, 900));
    EXPECT_EQ(StoredPage(), before);
    EXPECT_FALSE(worker->UndoManager()->CanUndo());
}

TEST_F(PageSizeTest, ADesktopWindowResizesByItsRightBandAndItsCorner)
{
    Open(TVellPlatform::MtDesktop, QSize(800, 600));
    ASSERT_EQ(worker->GetContentSize(), QSizeF(800, 600));
    const QString before = StoredPage();
    const QPointF right = FromShellCorner(-4, -Shell().Height() / 2);
    Host().HandleMouseMove({}, right);
    EXPECT_EQ(worker->Cursor(), Fmx::TCursor::SizeWE);
    // Only the width follows the right band: 800 - 150 = 650, while the 30 down is ignored.
    Drag(right, right + QPointF(-150, 30));
    EXPECT_EQ(worker->GetContentSize(), QSizeF(650, 600));
    ExpectOneExactStep(before);

    const QString middle = StoredPage();
    const QPointF corner = FromShellCorner(-3, -3);
    Host().HandleMouseMove({}, corner);
    EXPECT_EQ(worker->Cursor(), Fmx::TCursor::SizeNWSE);
    Drag(corner, corner + QPointF(50, 40));
    EXPECT_EQ(worker->GetContentSize(), QSizeF(700, 640));
    // The redone first step is still on the stack, so ExpectOneExactStep would not fit here. One
    // Undo must return to the state between the two gestures, 650 by 600.
    worker->UndoManager()->Undo();
    EXPECT_EQ(StoredPage(), middle);

    // Never below 200 by 200 for the whole window.
    const QPointF corner2 = FromShellCorner(-3, -3);
    // The drag is longer than both sides, so both limits apply at once. They hold for the shell
    // with its margins, hence the check on ShellSize and not on the content size.
    Drag(corner2, corner2 - QPointF(900, 900));
    EXPECT_EQ(Shell().ShellSize(), QSizeF(200, 200));
}

TEST_F(PageSizeTest, TurningAPhonePageIsOneStepAndTurnsTheDeviceWithIt)
{
    Open(TVellPlatform::MtMobile, QSize(360, 640));
    const QString before = StoredPage();
    TPageRotateButton& button = *worker->RotateButton();
    ASSERT_TRUE(button.Visible());
    // The hint names the way the next click will turn the page, not the way it lies now.
    EXPECT_EQ(button.Hint(), MessageText(TVellMessageID::msgScreenChangeToLandscape));
    QList<TVellScreenOrientation> told;
    worker->OnOrientationChanged = [&told](TVellPageWorker*, TVellScreenOrientation o) { told << o; };

    Click(button);
    EXPECT_EQ(worker->ScreenOrientation(), TVellScreenOrientation::MoLandscape);
    EXPECT_EQ(worker->GetContentSize(), QSizeF(640, 360));
    EXPECT_EQ(Shell().ScreenOrientation(), TVellScreenOrientation::MoLandscape);
    EXPECT_NEAR(Shell().LeftMargin(), 61.48, 0.01) << "the device lies on its side";
    EXPECT_EQ(button.Hint(), MessageText(TVellMessageID::msgScreenChangeToPortrait));
    // Checked before ExpectOneExactStep undoes and redoes the turn, so the list covers the click
    // alone.
    EXPECT_EQ(told, QList<TVellScreenOrientation>{TVellScreenOrientation::MoLandscape});
    EXPECT_EQ(Document().ScreenOrientation(), TVellScreenOrientation::MoLandscape);
    ExpectOneExactStep(before);
    EXPECT_EQ(Shell().ScreenOrientation(), TVellScreenOrientation::MoLandscape) << "redo turned the device again";

    // Turning a page to the way it already lies changes nothing.
    worker->SetScreenOrientation(TVellScreenOrientation::MoLandscape);
    // One step is on the stack here. Had the call above recorded another, this Undo would take
    // back only that one and the page would stay in landscape.
    worker->UndoManager()->Undo();
    EXPECT_EQ(worker->ScreenOrientation(), TVellScreenOrientation::MoPortrait);
    EXPECT_EQ(StoredPage(), before);
}

TEST_F(PageSizeTest, ALockedTeamPageRefusesBothGestures)
{
    // Set before Open, so the page is created and loaded in a team project from the start.
    doc.ProjectParam().ProjectType = TVellProjectType::ptTeamProject;
    Open(TVellPlatform::MtMobile, QSize(360, 640));
    const QString before = StoredPage();
    const QPointF band = FromShellCorner(-Shell().Width() / 2, -Shell().BottomMargin() / 2);
    Drag(band, band + QPointF(0, 100));
    Click(*worker->RotateButton());
    EXPECT_EQ(StoredPage(), before);
    EXPECT_EQ(worker->GetContentSize(), QSizeF(360, 640));
    EXPECT_FALSE(worker->UndoManager()->CanUndo());
    // One message for each gesture: the drag is refused once, although it sends a press, several
    // moves and a release.
    ASSERT_EQ(alerts.Messages.size(), 2);
    for (const TAlertMessageRequest& message : alerts.Messages)
        EXPECT_EQ(message.Text, MessageText(TVellMessageID::msgEnterpriseProjectCanNotEdit));
}

TEST_F(PageSizeTest, HoldingThePointerBelowTheViewGrowsThePageUntilItMovesUp)
{
    // Taken before the worker is made. Time then passes only through Advance, so the growth can be
    // checked to the pixel.
    Rtl::TManualClockScope clock;
    Open(TVellPlatform::MtMobile, QSize(360, 640), QSize(360, 1400));
    // A view this small cannot show a page 1400 high, so scrolling to the end is needed to bring
    // the bottom band into it.
    area->resize(600, 500);
    const QPointF band = FromShellCorner(-Shell().Width() / 2, -Shell().BottomMargin() / 2);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    const QPointF scroll = area->ScrollValue();
    // The host's pixels are the worker's here: no zoom, the host scrolled.
    Host().HandleMouseDown(Left, {}, band);
    // Kept from before the growth, because the visible part moves down as the view follows the
    // page.
    const qreal viewBottom = worker->VisibleWorkerRect().bottom();
    Host().HandleMouseMove(Fmx::TShiftStateFlag::Left, QPointF(band.x(), viewBottom - 5));
    ASSERT_TRUE(worker->PageSizer()->IsGrowing());
    // Read after the move, which has already resized the page by itself. What follows is growth by
    // time alone: three intervals add 30, so 10 each.
    const qreal height = worker->GetContentSize().height();
    clock.Advance(3 * TPageWorkerSizer::GrowIntervalMs);
    EXPECT_EQ(worker->GetContentSize().height(), height + 30);
    EXPECT_EQ(area->ScrollValue(), scroll + QPointF(0, 30)) << "the view follows the growing page";
    // Growth runs with the pointer 5 above the lower edge of the view and stops at 60 above it.
    Host().HandleMouseMove(Fmx::TShiftStateFlag::Left, QPointF(band.x(), viewBottom - 60));
    EXPECT_FALSE(worker->PageSizer()->IsGrowing());
    clock.Advance(5 * TPageWorkerSizer::GrowIntervalMs);
    Host().HandleMouseUp(Left, {}, QPointF(band.x(), viewBottom - 60));
    EXPECT_EQ(Document().PageSize(), worker->GetContentSize().toSize());
    // The dragging and the timed growth form one step, so a single Undo goes all the way back to
    // 1400.
    worker->UndoManager()->Undo();
    EXPECT_EQ(Document().PageSize(), QSize(360, 1400));
}

TEST_F(PageSizeTest, PageSizesAreCheckedAndTurnedByOrientation)
{
    Open(TVellPlatform::MtWeb, QSize(800, 600));
    // A single zero side is enough for the size to be refused, even though the width of 100 is
    // usable.
    EXPECT_THROW(worker->SetContentSize(QSizeF(100, 0), false), EKarvexError);
    EXPECT_EQ(worker->GetContentSize(), QSizeF(800, 600)) << "a refused size changes nothing";
    using O = TVellScreenOrientation;
    // Sides that disagree with the orientation are swapped, so 640x360 becomes 360x640 in
    // portrait. Sizes that already agree, squares and 0x0 come back as they were given.
    struct TCase {
        O Orientation;
        QSize Given, Expected;
    } const cases[] = {
        {O::MoPortrait, {360, 640}, {360, 640}}, {O::MoPortrait, {640, 360}, {360, 640}},
        {O::MoLandscape, {360, 640}, {640, 360}}, {O::MoLandscape, {500, 500}, {500, 500}},
        {O::MoPortrait, {500, 500}, {500, 500}}, {O::MoLandscape, {0, 0}, {0, 0}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TVellPageWorker::ConvertMobilePageSizeByOrientation(c.Orientation, c.Given), c.Expected)
            << c.Given.width() << "x" << c.Given.height();
}
