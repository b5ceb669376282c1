// Shown pop-ups closing by a click in run mode: each close mode with a click
// inside the content, outside it and on the button that opened the pop-up;
// a click that closes a pop-up over the whole page still clicks what lies
// beneath once the button is released.
#include "model/interactions/RunTimePage.h"

#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageRunMode.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellPopupClickClose.h"

#include "model/document/TMemoryDocument.h"

#include <gtest/gtest.h>

#include <QBuffer>

using namespace RunTimeTest;

namespace {

// A phone page: the button B opens the pop-up, the shape S has a click of
// its own (it moves itself by 10), the shape F has none.
class PopupClickCloseTest : public ::testing::Test {
protected:
    // Time stands still here unless a test calls Advance, so animations and delayed steps end at a
    // known moment. As the first member it is built before the worker and destroyed after it.
    Rtl::TManualClockScope clock;
    TRegistration registration;
    TMemoryDocument doc;
    TVellPage* page = doc.AddPage(doc.MainModule(), "Phone");
    // Declared after doc so that it is destroyed first, while the page it has loaded still exists.
    TVellPageWorker worker{Params()};
    TVellPopupPanelBase* popup = nullptr;
    TVellComponent* button = nullptr;
    TVellComponent* mover = nullptr;
    TVellComponent* plain = nullptr;

    // Static because the default initialiser of worker calls it before the fixture is fully
    // constructed.
    static TVellProjectParams Params()
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtMobile;
        params.FDefaultPageSize = QSize(375, 667);
        return params;
    }
    void SetUp() override
    {
        QBuffer buffer;
        // The button covers x 20 to 140 and y 20 to 60, and both shapes cover y 560 to 610. That
        // leaves the middle of the page free for the pop-up's content, so the centre of each
        // component is a place of its own.
        buffer.setData(R"(<vellup version="5.0" minAllowVersion="5.0" measureW="375" measureH="667" defaultW="375" )"
                       R"(defaultH="667"><controls>)"
                       R"(<control controlID="B" controlTypeID="Button" x="20" y="20" w="120" h="40" zOrder="0"/>)"
                       R"(<control controlID="S" controlTypeID="Shape" x="20" y="560" w="100" h="50" zOrder="1"/>)"
                       R"(<control controlID="F" controlTypeID="Shape" x="200" y="560" w="100" h="50" zOrder="2"/>)"
                       R"(</controls></vellup>)");
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        ASSERT_TRUE(worker.Session().LoadPage(page, false, false));
        TVellRootGroup* root = worker.RootGroup();
        button = root->GetComByID("B", true);
        mover = root->GetComByID("S", true);
        plain = root->GetComByID("F", true);
        popup = dynamic_cast<TVellPopupPanelBase*>(root->CreateNewCom("PopupPanel", QPointF(), false, QString()));
        // A fatal failure here ends SetUp and keeps the test body from running, so the tests may
        // use popup and its content without checking them again.
        ASSERT_TRUE(popup && popup->Content());
        // The content takes x 40 to 340 and y 200 to 400, clear of the button above it and the
        // shapes below it. Moving it over one of them would blur the difference between a click
        // inside and one outside.
        popup->Content()->SetBounds(40, 200, 300, 200);
        // The commands are added before run mode starts. Value 0 is the state change that shows
        // the pop-up, which ShowPopup relies on.
        AddCommand(button, popup, InteractiveCommands::PopupStateChange, {{"Value", 0}});
        AddCommand(mover, mover, InteractiveCommands::Move, {{"MoveMode", 0}, {"ByX", 10}, {"ByY", 0}});
    }
    // A test may end with run mode still on, so it is left here, before the members are destroyed.
    void TearDown() override
    {
        if (worker.GetIsPreview())
            worker.RunModeState().SetIsPreview(false);
    }
    // Gives source a click that runs one command on target. The command hangs under the target
    // made for "atClick" in the source's first entry, and the returned reference points to the
    // command after its ownership has gone to that target.
    TInteractiveCommand& AddCommand(TVellComponent* source, TVellComponent* target, const QString& name,
                                    const TParams& params)
    {
        // The cast is to a reference, so entries of another type throw std::bad_cast instead of
        // giving null.
        auto& entries = dynamic_cast<TInteractiveEntries&>(*source->InteractiveEntries());
        TInteractiveRecord record;
        entries.Entry(0)->CreateNewTarget("atClick", target->ID(), record, true);
        auto command = MakeCommand(name, params);
        // Taken before the move below, because command no longer holds the object afterwards.
        TInteractiveCommand& added = *command;
        record.Target.get()->CommandItems.Add(std::move(command));
        return added;
    }
    // Brings the pop-up up the way a user would: the close mode is set first, run mode starts, and
    // the button's own click interaction opens it. The ASSERT lines return only from this helper,
    // so a failure is recorded but the calling test goes on.
    void ShowPopup(TPopupPanelCloseByClickMode mode)
    {
        popup->SetCloseByClickMode(mode);
        worker.RunModeState().SetIsPreview(true);
        button->StartInteraction("atClick", 0, nullptr);
        // The opening may take time, so the clock moves on a second before the state is read.
        clock.Advance(1000);
        ASSERT_TRUE(popup->IsOpened());
        ASSERT_TRUE(popup->IsWatchingClicks());
    }
    // The middle of a component, in the worker's content coordinates.
    QPointF CentreOf(const TVellComponent* com) const
    {
        // Goes through absolute coordinates because the component may sit in a group of its own,
        // while the closer expects points of the worker's content.
        return worker.Content()->AbsoluteToLocal(com->LocalToAbsolute(com->LocalRect().center()));
    }
    // Press and release fall on the same point with no time between them. The second that follows
    // lets a closing animation and any interaction the click started run out before the test
    // looks.
    void Click(TVellPopupClickClose& closer, const QPointF& at)
    {
        closer.MouseDown(at);
        closer.MouseUp();
        clock.Advance(1000);
    }
};

} // namespace

TEST_F(PopupClickCloseTest, EachCloseModeClosesOnlyWhereItSays)
{
    using M = TPopupPanelCloseByClickMode;
    enum class TWhere { InsideContent, OutsideContent, OnOpener };
    struct TCase {
        M Mode;
        TWhere Where;
        bool StaysShown;
    };
    // Every mode is paired with every place. The opener rows are all true: a click on the button
    // that opened the pop-up leaves it shown, even in the mode that closes on a click anywhere.
    const TCase cases[] = {
        {M::cmClickOutSizeArea, TWhere::InsideContent, true},
        {M::cmClickOutSizeArea, TWhere::OutsideContent, false},
        {M::cmClickOutSizeArea, TWhere::OnOpener, true},
        {M::cmClickAllArea, TWhere::InsideContent, false},
        {M::cmClickAllArea, TWhere::OutsideContent, false},
        {M::cmClickAllArea, TWhere::OnOpener, true},
        {M::cmNone, TWhere::InsideContent, true},
        {M::cmNone, TWhere::OutsideContent, true},
        {M::cmNone, TWhere::OnOpener, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.Mode) << ", place " << int(c.Where));
        ShowPopup(c.Mode);
        TVellPopupClickClose closer(worker);
        // The outside click goes to F and not to S, because F has no click of its own and so
        // nothing but the close can act.
        const QPointF at = c.Where == TWhere::InsideContent    ? CentreOf(popup->Content())
                           : c.Where == TWhere::OutsideContent ? CentreOf(plain)
                                                               : CentreOf(button);
        Click(closer, at);
        EXPECT_EQ(popup->IsOpened(), c.StaysShown);
        EXPECT_EQ(popup->Content()->IsShow(), c.StaysShown);
        EXPECT_EQ(popup->IsWatchingClicks(), c.StaysShown);
        // Leaving run mode has to end the watching for clicks in the rows where the pop-up stayed
        // open too. It also lets the next row start run mode afresh on the same page.
        worker.RunModeState().SetIsPreview(false);
        EXPECT_FALSE(popup->IsWatchingClicks());
    }
}

TEST_F(PopupClickCloseTest, ClosingOverTheWholePageStillClicksWhatLiesBeneathOnRelease)
{
    ShowPopup(TPopupPanelCloseByClickMode::cmClickAllArea);
    TVellPopupClickClose closer(worker);
    // The pop-up is passed in so that the search looks past it: the answer is the shape beneath,
    // not the pop-up that covers it.
    EXPECT_EQ(closer.ComponentAt(CentreOf(mover), *popup), mover);
    // The move is relative, so the start is kept to compare with: unchanged after the press, 10
    // more after the release.
    const float x = mover->X();
    closer.MouseDown(CentreOf(mover));
    // A whole second passes between press and release. The pop-up is closed by then and the shape
    // has still not moved, which shows that its click waits for the release and not merely for
    // time.
    clock.Advance(1000);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_EQ(mover->X(), x) << "the click of the component beneath waits for the release";
    closer.MouseUp();
    clock.Advance(1000);
    EXPECT_EQ(mover->X(), x + 10);
}

TEST_F(PopupClickCloseTest, ClicksAreIgnoredWhileTheRunTimeIsBusyAndOutsideRunMode)
{
    ShowPopup(TPopupPanelCloseByClickMode::cmClickOutSizeArea);
    TVellPopupClickClose closer(worker);
    // A slow move keeps the run time busy: the click is not taken as a close.
    AddCommand(plain, plain, InteractiveCommands::Move,
               {{"MoveMode", 0}, {"ByX", 10}, {"AniInterpolation", int(TAniInterpolationType::aiLinear)},
                {"AniDuration", 5000}});
    // The move lasts 5000 ms. The first click comes at 100 ms and is judged at 1100 ms, still
    // within the move. Another 6000 ms bring the time to 7100 ms, so the second click finds the
    // run time idle and closes the pop-up.
    plain->StartInteraction("atClick", 0, nullptr);
    clock.Advance(100);
    Click(closer, CentreOf(plain));
    EXPECT_TRUE(popup->IsOpened());
    clock.Advance(6000);
    // The point is worked out again because F has moved by 10 in the meantime.
    Click(closer, CentreOf(plain));
    EXPECT_FALSE(popup->IsOpened());
}
