// Property assignment from the property panel through the real page worker:
// one undo step for the whole selection, all components or none, bound values
// kept on the canvas, colours left to the colour editor's own recording.
#include "UndoTestHarness.h"
#include "ui/editor/UPageComponentEdits.h"
#include "common/ModifiedMarkAccess.h"

#include "platform/rtl/TPublished.h"
#include "model/components/core/UVellComState.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/interactions/RunTimePage.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "model/interactions/UVellLinksData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "common/QtPrinters.h"


using namespace GroupTest;
using namespace UndoTest;

namespace {

class PropertyAssignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A covers x 10 to 60 and y 10 to 30, B covers x 100 to 150 and y 40 to 60. The image C is
        // the odd one out, needed where one component lacks a property.
        H.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) + Ctl("Button", "B", 100, 40, 50, 20, 1) +
                        Ctl("Image", "C", 30, 200, 40, 20, 2)));
        // Cleared after loading, so that a modified page later on can only come from the
        // assignment under test.
        SetModifiedMark(H.Page, false);
        W.OnError = [this](TVellPageWorker*, const QString& message) { Errors << message; };
        // The names of one notification are joined into one entry, so the length of Changes counts
        // notifications and not properties.
        PropertiesChanged = W.Events().PropertiesChanged.Subscribe([this](const QStringList& names) { Changes << names.join(','); });
    }
    // The undo position of the current page serves as the number of recorded steps: 0 when nothing
    // was recorded, 1 after a single step.
    int Steps() { return H.Manager().CurrentPage()->Header(); }
    QList<TVellComponent*> Coms(const QStringList& ids)
    {
        QList<TVellComponent*> coms;
        for (const QString& id : ids)
            coms << H.Com(id);
        return coms;
    }

    TRealHarness H;
    TVellPageWorker& W = H.W;
    QStringList Errors;
    QStringList Changes;
    // Declared last and so destroyed first, while Changes, which its handler writes to, and the
    // worker still exist.
    TEvent<const QStringList&>::TSubscription PropertiesChanged;
};

} // namespace

TEST_F(PropertyAssignTest, ASelectionTakesTheValueAsOneStep)
{
    const std::string before = H.PageXml().toStdString();
    // The three components start with different widths (50, 50 and 40), so undo has to give each
    // its own old value back; comparing the whole page XML shows that nothing else changed either.
    ASSERT_TRUE(W.AssignComPropValue(Coms({"A", "B", "C"}), "Width", 70));
    for (const char* id : {"A", "B", "C"})
        EXPECT_EQ(H.Com(id)->Width(), 70) << id;
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(H.Page->IsModified());
    // The flag must be down again once the assignment is over, after a failure as well as after a
    // success.
    EXPECT_FALSE(W.IsValueFromInspectorFlag());
    const std::string after = H.PageXml().toStdString();
    H.Manager().Undo();
    EXPECT_EQ(H.PageXml().toStdString(), before);
    H.Manager().Redo();
    EXPECT_EQ(H.PageXml().toStdString(), after);
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(PropertyAssignTest, AValueOneComponentCannotTakeChangesNoneAndIsReported)
{
    // The image has no text: the buttons before it must get theirs back.
    ASSERT_FALSE(Rtl::HasPublishedProperty(*H.Com("C"), "Text"));
    struct Case {
        QStringList Ids;
        const char* Prop;
        QVariant Value;
    };
    // Three ways to fail: a property that the last component lacks, a value that cannot be
    // converted, and a name that no component knows.
    const Case cases[] = {
        {{"A", "B", "C"}, "Text", QStringLiteral("changed")},
        {{"A", "C"}, "X", QStringLiteral("not a number")},
        {{"A"}, "NoSuchProperty", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Prop);
        // Called by hand to load a fresh page for every row, as the fixture sets up only once per
        // test. It does not empty Errors, so that is done separately.
        SetUp();
        Errors.clear();
        const std::string before = H.PageXml().toStdString();
        EXPECT_FALSE(W.AssignComPropValue(Coms(c.Ids), c.Prop, c.Value));
        EXPECT_EQ(H.PageXml().toStdString(), before);
        EXPECT_EQ(Steps(), 0);
        EXPECT_FALSE(H.Page->IsModified());
        EXPECT_FALSE(W.IsValueFromInspectorFlag());
        // One failed assignment gives one message however many components were selected, and the
        // message names the property.
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_TRUE(Errors.first().contains(c.Prop)) << Errors.first().toStdString();
    }
}

TEST_F(PropertyAssignTest, BoundValuesStayOnTheCanvas)
{
    const QRectF area = W.GetComsAvailablePositionArea();
    // Makes sure that -100000 really lies outside the area; otherwise the next lines would not
    // test clamping at all.
    ASSERT_GT(area.left(), -100000);
    ASSERT_TRUE(W.AssignComPropValue(Coms({"A"}), "X", -100000));
    EXPECT_EQ(H.Com("A")->X(), area.left());
    EXPECT_EQ(Changes.last(), "X,Y,Width,Height") << "clamping tells the panel the bounds changed";
    ASSERT_TRUE(W.AssignComPropValue(Coms({"B"}), "Width", 100000));
    // A width that is too large is cut where the right edge of the component meets the right edge
    // of the area.
    EXPECT_EQ(H.Com("B")->X() + H.Com("B")->Width(), area.right());
    // A value inside the area is taken as it is.
    Changes.clear();
    ASSERT_TRUE(W.AssignComPropValue(Coms({"C"}), "Y", 120));
    EXPECT_EQ(H.Com("C")->Y(), 120);
    // A value taken unchanged sends no notification, since the panel already shows it.
    EXPECT_TRUE(Changes.isEmpty());
}

TEST_F(PropertyAssignTest, ColoursAreRecordedOnlyWithTheirOldValues)
{
    TVellComponent* a = H.Com("A");
    const QVariant original = a->GetComponentPropValue("Color");
    ASSERT_TRUE(W.AssignComPropValue({a}, "Color", 0xFF112233u));
    EXPECT_EQ(Steps(), 0) << "the colour editor records what it changed itself";

    // The editor hands over the value the colour had before it started.
    TUndoValueImpl undo;
    // The old value is listed for the one component being assigned. It is the colour from before
    // the first assignment, not the 0xFF112233 the component holds now.
    undo.SetPropName("Color");
    undo.AddValue(original);
    ASSERT_TRUE(W.AssignComPropValue({a}, "Color", 0xFF445566u, &undo));
    EXPECT_EQ(Steps(), 1);
    H.Manager().Undo();
    // Undo goes by the value handed over: the colour jumps from 0xFF445566 back to the original
    // and skips the unrecorded 0xFF112233 in between.
    EXPECT_EQ(a->GetComponentPropValue("Color"), original);
}

TEST_F(PropertyAssignTest, AStateTakesTheValueInsteadOfTheComponent)
{
    TVellComponent* a = H.Com("A");
    TVellComponent* b = H.Com("B");
    const QVariant colour = a->GetComponentPropValue("Color");
    const QString before = H.PageXml();
    TVellComState hover("Color", StateMouseOver);
    // A checked state means that the component shall hold a value of its own for it; the last part
    // of the test passes the same state unchecked to remove that value.
    hover.SetIsChecked(true);
    ASSERT_TRUE(W.ComEdits().AssignComPropValue({a, b}, "Color", 0xFF112233u, hover));
    EXPECT_EQ(a->GetComponentPropValue("Color"), colour) << "the component itself keeps its value";
    for (TVellComponent* com : {a, b}) {
        const TVellComState* held = com->States().FindItem("Color", StateMouseOver);
        ASSERT_NE(held, nullptr);
        EXPECT_TRUE(held->IsChecked());
        EXPECT_EQ(held->Value().toUInt(), 0xFF112233u);
    }
    // Both components are covered by a single step, and the XML comparisons below show that undo
    // removes the stored states completely.
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(H.Page->IsModified());
    const QString after = H.PageXml();
    EXPECT_TRUE(after.contains("state_mouseOver"));
    H.Manager().Undo();
    EXPECT_EQ(H.PageXml(), before);
    H.Manager().Redo();
    EXPECT_EQ(H.PageXml(), after);

    // Unchecking the state takes it away again.
    hover.SetIsChecked(false);
    ASSERT_TRUE(W.ComEdits().AssignComPropValue({a}, "Color", 0, hover));
    // The entry itself is gone, not just unchecked, and the 0 passed along is not kept.
    EXPECT_EQ(a->States().FindItem("Color", StateMouseOver), nullptr);
}

TEST_F(PropertyAssignTest, AStateKeepsEnumerationsByName)
{
    TVellComState pressed("LinkEvent", StateMouseDown);
    pressed.SetIsChecked(true);
    // The panel passes the enumeration as the number 1, but the state stores its name, so what is
    // held does not depend on the numbering.
    ASSERT_TRUE(W.ComEdits().AssignComPropValue({H.Com("A")}, "LinkEvent", 1, pressed));
    const TVellComState* held = H.Com("A")->States().FindItem("LinkEvent", StateMouseDown);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Value(), QVariant(QStringLiteral("AtRightClick")));
}

TEST_F(PropertyAssignTest, AStateOfAPropertyOneComponentLacksChangesNone)
{
    const QString before = H.PageXml();
    TVellComState hover("Text", StateMouseOver);
    hover.SetIsChecked(true);
    // A has a text and comes first, C has none. A must not be left with a state when C refuses, so
    // the XML stays the same and no step is recorded.
    EXPECT_FALSE(W.ComEdits().AssignComPropValue(Coms({"A", "C"}), "Text", QStringLiteral("over"), hover));
    EXPECT_EQ(H.PageXml(), before);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Errors.size(), 1);
}

TEST_F(PropertyAssignTest, ABoundValueSizesTheSelectionAsAWholeWhenSetSo)
{
    struct Restore {
        // Runs on every way out of the test, also when an ASSERT returns early, so the mode never
        // stays at csmWhole.
        ~Restore() { W.WorkerParams().SetMultiComAdjustBoundMode(TMultiComAdjustBoundMode::csmPerCom); }
        TVellPageWorker& W;
    } restore{W};
    W.WorkerParams().SetMultiComAdjustBoundMode(TMultiComAdjustBoundMode::csmWhole);
    // A and B span x 10..150 (width 140); doubling it doubles offsets and widths.
    const QString before = H.PageXml();
    // From 140 to 280 is a factor of 2 measured from the left edge at 10: A grows to 100, B's
    // offset of 90 becomes 180 and puts it at 190, and its width becomes 100. The fraction .7
    // leaves no trace in the expected whole-pixel bounds.
    ASSERT_TRUE(W.AssignComPropValue(Coms({"A", "B"}), "Width", 280.7));
    EXPECT_EQ(H.Com("A")->BoundsRect(), QRectF(10, 10, 100, 20));
    EXPECT_EQ(H.Com("B")->BoundsRect(), QRectF(190, 40, 100, 20));
    EXPECT_EQ(Steps(), 1);
    H.Manager().Undo();
    EXPECT_EQ(H.PageXml(), before);

    // Moving the block keeps the gap between its members.
    ASSERT_TRUE(W.AssignComPropValue(Coms({"A", "B"}), "X", 50));
    // The left edge of the block goes from 10 to 50, so both members move by 40 and B goes from
    // 100 to 140.
    EXPECT_EQ(H.Com("A")->X(), 50);
    EXPECT_EQ(H.Com("B")->X(), 140);
    // The block, not each member, is kept inside the area.
    const QRectF area = W.GetComsAvailablePositionArea();
    // The value asks for the left edge of the block at the right end of the area, which would push
    // all of it outside. It is moved back until its right edge, that of B, fits on a whole pixel,
    // and the distance of 90 between A and B stays.
    ASSERT_TRUE(W.AssignComPropValue(Coms({"A", "B"}), "X", area.right()));
    EXPECT_EQ(H.Com("B")->X() + H.Com("B")->Width(), std::trunc(area.right()));
    EXPECT_EQ(H.Com("B")->X() - H.Com("A")->X(), 90);
    EXPECT_EQ(Changes.last(), "X,Y,Width,Height");

    // With one component, or per component, each takes the value itself.
    W.WorkerParams().SetMultiComAdjustBoundMode(TMultiComAdjustBoundMode::csmPerCom);
    ASSERT_TRUE(W.AssignComPropValue(Coms({"A", "B"}), "Height", 35));
    EXPECT_EQ(H.Com("A")->Height(), 35);
    EXPECT_EQ(H.Com("B")->Height(), 35);
    // Per component, each height is set on its own and the positions are left alone: B stays at y
    // 40.
    EXPECT_EQ(H.Com("B")->Y(), 40);
}

// A list's text that drops rows drops their page links and interaction
// entries; taking the step back gives them back.
TEST(PropertyAssignItems, ATextThatDropsRowsIsTakenBackWithTheirLinksAndInteractions)
{
    RunTimeTest::TRegistration registration;
    TRealHarness H;
    H.Load(Controls(Ctl("List", "L", 10, 10, 160, 200, 0) + Ctl("Button", "B", 200, 10, 60, 20, 1)));
    TVellComponent* list = H.Com("L");
    dynamic_cast<TVellTextComponent&>(*list).SetText(QStringLiteral("A\r\nB\r\nC\r\nD"));
    // Each row of the text has its own interaction entry, counted from 0, so index 3 below is the
    // row "D", one of those the shorter text drops.
    ASSERT_EQ(list->InteractiveEntries()->Count(), 4);
    dynamic_cast<TVellLinks&>(*list->Links()).Link(3)->ChangeTargetPageID(QStringLiteral("page-2"));
    TInteractiveRecord record;
    dynamic_cast<TInteractiveEntries&>(*list->InteractiveEntries())
            .Entry(3)
            ->CreateNewTarget(QStringLiteral("atClick"), QStringLiteral("B"), record, true);

    ASSERT_TRUE(H.W.AssignComPropValue({list}, "MultilineText", QStringLiteral("One\r\nTwo")));
    EXPECT_EQ(list->Links()->Count(), 2);
    EXPECT_EQ(list->InteractiveEntries()->Count(), 2);
    // The text, the dropped links and the dropped entries form one step, and the preparations
    // above have recorded none.
    EXPECT_EQ(H.Manager().CurrentPage()->Header(), 1);

    H.Manager().Undo();
    // The list is fetched again after undo, because the step may have rebuilt the component and
    // the old pointer must not be relied on.
    list = H.Com("L");
    ASSERT_EQ(list->Links()->Count(), 4);
    EXPECT_EQ(list->Links()->TargetPageID(3), "page-2");
    ASSERT_EQ(list->InteractiveEntries()->Count(), 4);
    // Getting the count back is not enough: the restored last row must also carry its page link
    // and its click target.
    EXPECT_TRUE(list->InteractiveEntries()->HasTarget(3, QStringLiteral("atClick"), QStringLiteral("B")));
    H.Manager().Redo();
    EXPECT_EQ(H.Com("L")->Links()->Count(), 2);
    EXPECT_EQ(H.Com("L")->InteractiveEntries()->Count(), 2);
}
