// The larger / smaller text keys: one point per press for every selected
// unlocked text component, kept within 8 to 72, and a run of presses is one
// undo step.
#include "UndoTestHarness.h"
#include "ui/editor/UPageAssist.h"
#include "common/ModifiedMarkAccess.h"
#include "common/QtPrinters.h"

#include "platform/rtl/TScheduler.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTextComponent.h"

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

QString SizedLabel(const QString& id, int y, int z, int size, bool locked = false)
{
    // The last two characters, the "/>" that closes the element, are cut off so that child
    // elements and a closing tag can follow.
    return Ctl("Label", id, 10, y, 80, 20, z).chopped(2) + "><textSize>" + QString::number(size) +
           "</textSize><useDefaultTextSize>False</useDefaultTextSize>" +
           (locked ? "<locked>True</locked>" : "") + "</control>";
}

class TextSizeKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sizes sit close to the limits: B is one below 72 and S one above 8, so a single
        // press reaches the bound. L is locked, and D is a border without text.
        H.Load(Controls(SizedLabel("A", 10, 0, 12) + SizedLabel("B", 40, 1, 71) + SizedLabel("L", 70, 2, 20, true) +
                        SizedLabel("S", 100, 3, 9) + Ctl("Border", "D", 10, 130, 40, 40, 4)));
        // Loading must not count as a change, so the mark is cleared and the text saved before any
        // key is pressed.
        SetModifiedMark(H.Page, false);
        Saved = H.PageXml();
    }
    void Select(const QStringList& ids)
    {
        H.Active()->SelNone(false);
        for (const QString& id : ids)
            H.Active()->AddToSelection(H.Com(id));
    }
    // The cast to a reference throws for a component without text, so D must not be asked.
    int Size(const QString& id) { return dynamic_cast<TVellTextComponent&>(*H.Com(id)).TextSize(); }
    int Steps() { return H.Manager().CurrentPage()->Header(); }

    // Declared before the harness, so the manual clock is in place while the harness is built and
    // outlives it.
    Rtl::TManualClockScope Clock;
    TRealHarness H;
    TVellPageWorker& W = H.W;
    QString Saved;
};

} // namespace

TEST_F(TextSizeKeysTest, EachPressStepsEveryUnlockedTextWithinItsBoundsAndARunIsOneStep)
{
    Select({"A", "B", "L", "D"});
    ASSERT_TRUE(W.Assist().CanStepTextSize());
    W.Assist().SetComPropSizeIncrease();
    EXPECT_EQ(Size("A"), 13);
    EXPECT_EQ(Size("B"), 72);
    EXPECT_EQ(Size("L"), 20) << "a locked component keeps its size";
    // Short enough to stay in the same run: both presses end up in one step.
    Clock.Advance(300);
    W.Assist().SetComPropSizeIncrease();
    EXPECT_EQ(Size("A"), 14);
    EXPECT_EQ(Size("B"), 72) << "72 is the largest";
    EXPECT_TRUE(H.Page->IsModified());
    EXPECT_EQ(Steps(), 1);
    const QString afterRun = H.PageXml();

    // After a pause the next press starts a step of its own.
    Clock.Advance(5000);
    W.Assist().SetComPropSizeDecrease();
    EXPECT_EQ(Size("A"), 13);
    // The step down starts from the bounded 72, not from the 73 that two presses would have given.
    EXPECT_EQ(Size("B"), 71);
    EXPECT_EQ(Steps(), 2);
    H.Manager().Undo();
    EXPECT_EQ(H.PageXml(), afterRun);
    // This one undo takes back both presses of the run, A going from 14 straight to 12.
    H.Manager().Undo();
    EXPECT_EQ(H.PageXml(), Saved);
    EXPECT_EQ(Size("A"), 12);
    H.Manager().Redo();
    EXPECT_EQ(H.PageXml(), afterRun);
}

TEST_F(TextSizeKeysTest, EightIsTheSmallestAndAPressThatChangesNothingRecordsNothing)
{
    Select({"S"});
    W.Assist().SetComPropSizeDecrease();
    EXPECT_EQ(Size("S"), 8);
    // The pause ends the first run. Without it, a press wrongly recorded could join the earlier
    // step and the count would still be 1.
    Clock.Advance(5000);
    W.Assist().SetComPropSizeDecrease();
    EXPECT_EQ(Size("S"), 8);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(TextSizeKeysTest, ASelectionWithoutUnlockedTextIsLeftAlone)
{
    // Nothing selected, no text, only locked text, and the last two together. All cases share one
    // page, so a change in one would also show in the next.
    const QStringList cases[] = {{}, {"D"}, {"L"}, {"L", "D"}};
    for (const QStringList& ids : cases) {
        SCOPED_TRACE(ids.join(',').toStdString());
        Select(ids);
        EXPECT_FALSE(W.Assist().CanStepTextSize());
        // Called although stepping was just denied: the method has to do nothing by itself,
        // without relying on the caller to ask first.
        W.Assist().SetComPropSizeIncrease();
        EXPECT_EQ(H.PageXml(), Saved);
        EXPECT_EQ(Steps(), 0);
        EXPECT_FALSE(H.Page->IsModified());
    }
}
