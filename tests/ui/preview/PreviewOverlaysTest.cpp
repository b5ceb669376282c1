// What run mode lays over the page: the remark note under the mouse, the
// box that copies the text inside it, copying all the page's text, and the
// markup components carried above the page for the run.
#include "RunFormFixture.h"

#include "base/texts/UMessageID.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/preview/UPreviewCommontLayer.h"
#include "ui/preview/URemarkLayer.h"
#include "ui/preview/USelectLayer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace RunFormTest;

namespace {

class PreviewOverlaysTest : public TRunForm {
protected:
    TPreviewOverlays& Overlays() const { return Ctrl->Overlays(); }
    TRemarkLayer& Note() const { return Overlays().RemarkLayer(); }
    // The event goes straight to Host with no button held, so the page sees a hover and not a
    // drag. sendEvent returns only after the event is handled, so a check may follow at once.
    void MoveMouse(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, Host()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(Host(), &move);
    }
    // A box drawn on the layer from one absolute point of the page to another.
    void DrawBox(QPointF from, QPointF to)
    {
        // The events go to the layer's own widget. The points are given in Host's coordinates, so
        // Host's position is added to each of them.
        QWidget* layer = static_cast<QWidget*>(Overlays().LayerHost());
        const QPoint offset = Host()->pos();
        QTest::mousePress(layer, Qt::LeftButton, {}, from.toPoint() + offset);
        // A stop halfway makes the gesture a real drag with an intermediate box, not a jump from
        // the press to the end point.
        QTest::mouseMove(layer, ((from + to) / 2).toPoint() + offset);
        QTest::mouseMove(layer, to.toPoint() + offset);
        QTest::mouseRelease(layer, Qt::LeftButton, {}, to.toPoint() + offset);
    }
    QString Copied() const { return MessageText(TVellMessageID::msgPreviewTextHasBeenCopied); }
};

// Numbers the lines from 1 and puts no line break after the last, so Lines(3) is exactly three
// rows.
QString Lines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TEST(RemarkLayerTest, ALongRemarkIsCutAndTheNoteTurnsAwayFromTheEdges)
{
    Fmx::TControl view;
    view.SetSize(QSizeF(800, 600));
    auto& note = view.Add<TRemarkLayer>();

    // A short text at a roomy place is the base case: no cut, so LastRowText stays empty, and the
    // note's corner is exactly at the given point.
    note.ShowLayer(QStringLiteral("short"), 100, 100);
    EXPECT_TRUE(note.Visible());
    EXPECT_EQ(note.LastRowText(), "");
    EXPECT_LT(note.Height(), 100);
    EXPECT_EQ(note.Position(), QPointF(100, 100));

    // Forty lines are more than MaxHeight allows, so the height stops there and the last row
    // becomes "...". The fraction in 100.7 checks that the position is cut to whole pixels and not
    // rounded to 101.
    note.ShowLayer(Lines(40), 100.7f, 100);
    EXPECT_EQ(note.Height(), TRemarkLayer::MaxHeight);
    EXPECT_EQ(note.LastRowText(), "...");
    EXPECT_LE(note.Width(), TRemarkLayer::MaxTextWidth + 50);
    EXPECT_EQ(note.Position(), QPointF(100, 100)) << "the place is truncated";

    // Near the right and bottom edges the note goes to the other side.
    note.ShowLayer(QStringLiteral("short"), 790, 595);
    EXPECT_EQ(note.Position().x(), std::trunc(790 - note.Width()));
    EXPECT_EQ(note.Position().y(), std::trunc(595 - note.Height()));
    // Each axis turns on its own: x is still too close to the right edge, but at y = 10 there is
    // room below, so y stays.
    note.ShowLayer(Lines(3), 790, 10);
    EXPECT_EQ(note.Position().x(), std::trunc(790 - note.Width()));
    EXPECT_EQ(note.Position().y(), 10);
}

TEST_F(PreviewOverlaysTest, TheMouseShowsTheRemarkOfTheComponentOrOfItsGroup)
{
    Run();
    MoveMouse(At("Tip"));
    ASSERT_TRUE(Note().Visible());
    EXPECT_EQ(Note().Text(), "The tip's remark") << "trimmed";
    // The text comes from the group around InGroupB, which shows that the search for a remark goes
    // outwards from the component under the mouse.
    MoveMouse(At("InGroupB"));
    EXPECT_EQ(Note().Text(), "The pair");
    EXPECT_TRUE(Note().Visible());
    MoveMouse(At("Name"));
    EXPECT_FALSE(Note().Visible()) << "no remark on the field nor on a group around it";
    MoveMouse(At("Tip"));
    EXPECT_TRUE(Note().Visible());
    MoveMouse(QPoint(870, 650));
    EXPECT_FALSE(Note().Visible()) << "off the page";

    // The option is changed without a call to ApplyOptions; the next mouse move has to notice it
    // by itself.
    options.IsPreviewDisplayRemark = false;
    MoveMouse(At("Tip"));
    EXPECT_FALSE(Note().Visible());
}

// The note's window follows the mouse over one component and the note in
// it is left as painted; a new text paints it again.
TEST_F(PreviewOverlaysTest, TheNoteWindowFollowsTheMouseWithoutPaintingTheNoteAgain)
{
    // Counts the paint events of the widget it is installed on. Returning false lets each event go
    // on to the widget, so the counting does not change what is painted.
    struct TPaints : QObject {
        int Count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            Count += event->type() == QEvent::Paint;
            return false;
        }
    } paints;
    Run();
    MoveMouse(At("Tip"));
    QApplication::processEvents();
    QWidget* window = Overlays().NoteHost();
    ASSERT_TRUE(window && window->isVisible());
    // Installed only after processEvents has delivered the first paint, so the count starts at
    // zero for a note that is already on screen.
    window->installEventFilter(&paints);
    const QPoint first = window->pos();
    // Leftwards: the screen of the tests keeps a window from leaving it.
    for (int step = 1; step <= 5; ++step) {
        // Each step goes 3 left and 1 down from the first point, so step 5 expects the window 15
        // left and 5 down from where it began. Comparing with the first position keeps errors from
        // adding up unseen.
        MoveMouse(At("Tip", QPointF(30 - step * 3, 10 + step)));
        QApplication::processEvents();
        EXPECT_EQ(window->pos(), first + QPoint(-step * 3, step));
    }
    EXPECT_EQ(paints.Count, 0) << "the same note, only its window moved";
    EXPECT_EQ(Note().Text(), "The tip's remark");

    MoveMouse(At("InGroupB"));
    QApplication::processEvents();
    EXPECT_EQ(Note().Text(), "The pair");
    EXPECT_GT(paints.Count, 0) << "a new text is painted";
}

// The second box ends exactly on the field's left edge, so the two share a border but no area. The
// third has no size at all. Both must leave the clipboard and the toasts empty.
TEST_F(PreviewOverlaysTest, ABoxCopiesTheTextItOverlapsAndNothingItOnlyTouches)
{
    Run();
    const QRectF name = Com("Name")->AbsoluteRect();
    struct TCase {
        const char* Name;
        QPointF From, To;
        QStringList Clipboard;
    };
    const TCase cases[] = {
        {"over the field", name.topLeft() - QPointF(5, 5), name.center(), {"Ann"}},
        {"touching its left edge", name.topLeft() - QPointF(15, 0), name.bottomLeft(), {}},
        {"a click on an empty spot", QPointF(760, 580), QPointF(760, 580), {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The rows share one run, so the results of the row before are cleared first. The copy
        // mode is also started again for each row, because the layer hides after one gesture.
        Clipboard.clear();
        Toasts.clear();
        Ctrl->BeginCopySelectedText();
        ASSERT_TRUE(Overlays().SelectLayer().Visible());
        DrawBox(c.From, c.To);
        EXPECT_FALSE(Overlays().SelectLayer().Visible()) << "one gesture only";
        EXPECT_FALSE(Overlays().IsSelecting());
        EXPECT_EQ(Clipboard, c.Clipboard);
        EXPECT_EQ(Toasts, c.Clipboard.isEmpty() ? QStringList() : QStringList{Copied()});
    }
    // The page takes the mouse again.
    Press(At("Name"));
    EXPECT_NE(Input().ActiveEditor(), nullptr);
}

TEST_F(PreviewOverlaysTest, CopyAllTakesOnlyShownTexts)
{
    // The first run presses the C key and the second calls CopyAllText directly. The first is
    // stopped before another page is run.
    Run(Hidden);
    Ctrl->KeyDown(Qt::Key_C);
    EXPECT_TRUE(Clipboard.isEmpty());
    EXPECT_TRUE(Toasts.isEmpty()) << "nothing copied, nothing said";
    Ctrl->Stop();

    Run(Form);
    // A hidden group hides its texts too.
    Com("Pair")->SetIsShow(false);
    Ctrl->CopyAllText();
    ASSERT_EQ(Clipboard.size(), 1);
    EXPECT_TRUE(Clipboard[0].contains("Ann"));
    EXPECT_FALSE(Clipboard[0].contains("alpha"));
    EXPECT_EQ(Toasts, QStringList{Copied()});
}

TEST_F(PreviewOverlaysTest, MarkupComponentsRideAboveThePageAndComeBackAfterIt)
{
    // Taken before the run, so that the comparison after Stop covers the lifting out, the return
    // in the middle and the final return.
    const QByteArray before = PageBytes(Form);
    Run();
    TPreviewCommontLayer* markup = Overlays().MarkupLayer();
    ASSERT_NE(markup, nullptr);
    TVellComponent* note = Com("Note");
    EXPECT_EQ(note, nullptr) << "lifted out of the page";
    ASSERT_EQ(markup->ComList().size(), 1);
    note = markup->ComList()[0];
    EXPECT_EQ(note->Alias(), "Note");
    EXPECT_TRUE(markup->Visible());
    // Measured while the component is on the layer. After PageLeaving the same object is measured
    // inside the page, and equal rectangles show that it did not jump when its parent changed.
    const QRectF onLayer = note->AbsoluteRect();

    options.IsPreviewDisplayCommentComs = false;
    // The layer is already showing, so the changed option takes effect through this call. Only the
    // visibility changes: the components stay on the layer.
    Overlays().ApplyOptions();
    EXPECT_FALSE(markup->Visible());

    // Before the page changes it gets them back, after its other components.
    Overlays().PageLeaving();
    EXPECT_EQ(Root().Items().last(), note);
    EXPECT_EQ(note->AbsoluteRect(), onLayer) << "the layer shows it where the page does";
    EXPECT_TRUE(markup->ComList().isEmpty());
    Overlays().PageShown();
    EXPECT_EQ(markup->ComList().size(), 1);

    // Stop has to hand the components back before the layer goes, or the page would lose them.
    // Equal bytes and clear marks show that the round trip leaves no trace in the document.
    Ctrl->Stop();
    EXPECT_EQ(Overlays().MarkupLayer(), nullptr);
    ASSERT_NE(Com("Note"), nullptr);
    EXPECT_EQ(PageBytes(Form), before);
    EXPECT_FALSE(Form->IsModified() || Form->IsSpecialModified());
}
