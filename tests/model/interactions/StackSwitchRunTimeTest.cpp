// A stack panel switching in run mode: the commands it writes into its own
// entry play the animation its kind names, and leaving run mode gives the
// page back as it was, with none of those commands in it.
#include "RunTimePage.h"
#include "common/SliderPictures.h"

#include "model/components/kinds/containers/UVellContentPanel.h"
#include "model/components/kinds/pictures/UVellImageCarousel.h"
#include "model/components/kinds/pictures/UVellImageSlider.h"
#include "model/components/kinds/containers/UVellStackPanel.h"

#include <gtest/gtest.h>

#include <functional>

using namespace RunTimeTest;

namespace {

// Enters or leaves run mode for the whole page. The worker's flag is set first, then the tree is
// walked from the root, so a group has its own flag before its children get theirs.
void SetSwitchPreview(TRunTimePage& page, bool value)
{
    page.Worker.Preview = value;
    // A std::function and not auto, because the lambda calls itself by name through its reference
    // capture.
    std::function<void(TVellComponent*)> visit = [&](TVellComponent* com) {
        com->SetIsPreview(value);
        if (TVellGroup* group = AsVellGroup(com))
            for (TVellComponent* child : group->Items())
                visit(child);
    };
    visit(page.Worker.Root);
}

// Where a panel stands once the switch has ended: its X and whether it is shown.
struct TSwitchPanelEnd {
    float X;
    bool Shown;
};

} // namespace

TEST(StackSwitchRunTime, SwitchesPlayTheirAnimationAndLeavePageUnchanged)
{
    using A = TStackPanelAniType;
    // The stack is 300 wide, so a pushed-out panel ends at X = -300. It does so for 0 to 2 and for
    // 2 to 0 alike, unlike the content panel in the next test. Slide leaves the outgoing panel
    // shown at 0, while fade and none leave it at 0 but hidden.
    const struct {
        const char* name;
        A ani;
        int from;
        int to;
        TSwitchPanelEnd incoming;
        TSwitchPanelEnd outgoing;
        bool played;
    } cases[] = {
        {"push forwards", A::spaPush, 0, 2, {0, true}, {-300, true}, true},
        {"push backwards", A::spaPush, 2, 0, {0, true}, {-300, true}, true},
        {"slide", A::spaSlide, 0, 2, {0, true}, {0, true}, true},
        {"fade", A::spaFade, 1, 2, {0, true}, {0, false}, true},
        {"none", A::spaNone, 2, 1, {0, true}, {0, false}, true},
        {"to the panel shown", A::spaPush, 1, 1, {0, true}, {0, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page for each case, so no index, command or clock time carries over from the case
        // before.
        TRunTimePage page;
        auto* stack = dynamic_cast<TVellStackPanel*>(
                page.Worker.Root->CreateNewCom(QStringLiteral("StackPanel"), {400, 10}, false, {}));
        // A failed ASSERT leaves the test function, so a null cast is not dereferenced below.
        ASSERT_TRUE(stack);
        stack->SetSize(QSizeF(300, 200));
        stack->AppendItem();
        stack->AppendItem();
        stack->SetAniType(c.ani);
        stack->SetItemIndex(c.from);
        // The parameter is looked up by its text, so the key must keep exactly this spelling.
        page.AddCommand(page.Button, stack, InteractiveCommands::SwitchStackPanel, {{"SelecedIndex", c.to}});
        // Taken after the kind and the start index are set and before run mode begins. It covers
        // the stack alone; the command just added belongs to the button.
        const QString before = GroupTest::TFakeGroupWorker::Text(stack->XmlNode());

        SetSwitchPreview(page, true);
        page.Click(page.Button);
        // Has to outlast the button's command and the switch together, since the checks below look
        // at the end positions and expect an idle manager.
        page.Advance(2000);
        TVellComponent* in = stack->Items()[c.to];
        TVellComponent* out = stack->Items()[c.from];
        EXPECT_EQ(c.to, stack->ItemIndex());
        EXPECT_FLOAT_EQ(c.incoming.X, in->X());
        EXPECT_EQ(c.incoming.Shown, in->IsShow());
        // In the last case both indices are 1, so in and out are the same panel and the incoming
        // checks have covered it.
        if (out != in) {
            EXPECT_FLOAT_EQ(c.outgoing.X, out->X());
            EXPECT_EQ(c.outgoing.Shown, out->IsShow());
        }
        auto& entries = dynamic_cast<TInteractiveEntries&>(*stack->InteractiveEntries());
        EXPECT_EQ(c.played, entries.HasAvailableEntry()) << "commands are built only for a real switch";
        EXPECT_EQ(page.Manager().State(), TInteractiveWorkStateType::wsNone);

        // Leaving run mode has to undo the ends checked above: a panel at X = -300 is back at 0,
        // and one that was hidden is shown again.
        SetSwitchPreview(page, false);
        for (TVellComponent* panel : stack->Items()) {
            EXPECT_EQ(QPointF(0, 0), panel->Position());
            EXPECT_TRUE(panel->IsShow());
            EXPECT_EQ(1, panel->Opacity());
        }
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(before.toStdString(), GroupTest::TFakeGroupWorker::Text(stack->XmlNode()).toStdString())
                << "nothing of the run stays in the page";
    }
}

TEST(StackSwitchRunTime, ContentPanelSwitchesComeFromTheSideOfTheirDirection)
{
    using A = TStackPanelAniType;
    const struct {
        const char* name;
        A ani;
        int from;
        int to;
        // Where the outgoing layer is half way through the switch.
        float outgoingHalfWay;
        // With a width of 300, a push forwards has moved the outgoing layer from 0 to -150 and the
        // incoming one from 300 to 150. Backwards the signs turn round. A slide moves only the
        // incoming layer, here from -300 to -150, and fade and none move neither.
        float incomingHalfWay;
    } cases[] = {
        {"push forwards", A::spaPush, 0, 2, -150, 150},
        {"push backwards", A::spaPush, 2, 0, 150, -150},
        {"slide backwards", A::spaSlide, 2, 1, 0, -150},
        {"fade", A::spaFade, 1, 2, 0, 0},
        {"none", A::spaNone, 2, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRunTimePage page;
        auto* panel = dynamic_cast<TVellContentPanel*>(
                page.Worker.Root->CreateNewCom(QStringLiteral("ContentPanel"), {400, 10}, false, {}));
        ASSERT_TRUE(panel);
        panel->SetSize(QSizeF(300, 200));
        panel->AddChildPanel();
        panel->AddChildPanel();
        // Two layers were added, so three in total means that a new panel starts with one, and
        // that the indices 0 to 2 used by the cases exist.
        ASSERT_EQ(3, panel->Items().size());
        panel->SetAniType(c.ani);
        // Set explicitly because the half-way checks below are timed against it.
        panel->SetAniDuration(400);
        panel->SetSelectedIndex(c.from);
        page.AddCommand(page.Button, panel, InteractiveCommands::SwitchStackPanel, {{"SelecedIndex", c.to}});
        const QString before = GroupTest::TFakeGroupWorker::Text(panel->XmlNode());

        SetSwitchPreview(page, true);
        page.Click(page.Button);
        // Kept apart from the next step so that the switch is already running when the measured
        // time begins.
        page.Advance(30);   // the button's command and the panel's own start
        page.Advance(190);  // about half of the 400 ms
        TVellComponent* in = panel->Items()[c.to];
        TVellComponent* out = panel->Items()[c.from];
        // 190 of 400 ms is 0.475 of the way. At an even pace that is 142.5 of the 300 units, 7.5
        // short of the middle, so a tolerance of 20 also leaves room for the start delay.
        EXPECT_NEAR(c.incomingHalfWay, in->X(), 20);
        EXPECT_NEAR(c.outgoingHalfWay, out->X(), 20);
        page.Advance(2000);
        EXPECT_EQ(c.to, panel->SelectedIndex());
        EXPECT_EQ(QPointF(0, 0), in->Position());
        EXPECT_TRUE(in->IsShow());
        EXPECT_FALSE(out->IsShow()) << "only the shown layer is visible after a switch";
        EXPECT_EQ(page.Manager().State(), TInteractiveWorkStateType::wsNone);

        SetSwitchPreview(page, false);
        // The index changed by the run must not reach the page: a case from 0 to 2 reads 2 while
        // running and 0 again here.
        EXPECT_EQ(c.from, panel->SelectedIndex()) << "the run's index is given back";
        EXPECT_EQ(before.toStdString(), GroupTest::TFakeGroupWorker::Text(panel->XmlNode()).toStdString());
    }
}

// The command is given an index the stack does not have. It has to leave the shown panel alone and
// tell the user once.
TEST(StackSwitchRunTime, AnIndexOutsideThePanelsIsRefusedWithANotice)
{
    TRunTimePage page;
    auto* stack = dynamic_cast<TVellStackPanel*>(
            page.Worker.Root->CreateNewCom(QStringLiteral("StackPanel"), {400, 10}, false, {}));
    ASSERT_TRUE(stack);
    QStringList notices;
    // Set before the click, since the notice comes while the commands run. The page's registration
    // clears the handler when the page is destroyed.
    page.Manager().OnNotice = [&](const QString& text) { notices << text; };
    page.AddCommand(page.Button, stack, InteractiveCommands::SwitchStackPanel, {{"SelecedIndex", 3}});
    SetSwitchPreview(page, true);
    page.Click(page.Button);
    page.Advance(500);
    EXPECT_EQ(1, notices.size());
    EXPECT_EQ(0, stack->ItemIndex());
    SetSwitchPreview(page, false);
}

namespace {

// The times at which the shown item changed, stepping the clock by 10 ms.
QList<qint64> ChangeTimes(TRunTimePage& page, const std::function<int()>& index, qint64 spanMs)
{
    // The values count from the call, not from the clock's zero, and are exact to one step of 10
    // ms. The item shown at the start is not a change, and two changes within one step would count
    // as one.
    QList<qint64> times;
    const qint64 start = page.Clock.Clock().NowMs();
    int last = index();
    for (qint64 t = 0; t < spanMs; t += 10) {
        page.Advance(10);
        if (index() != last) {
            last = index();
            times << page.Clock.Clock().NowMs() - start;
        }
    }
    return times;
}

} // namespace

// The two parts sit in blocks of their own so that the first page, with its registration and
// clock, is gone before the second is made.
TEST(StackSwitchRunTime, SliderAndCarouselPlayOnTheirIntervalFromTheEndOfEachSwitch)
{
    {
        SCOPED_TRACE("slider");
        TRunTimePage page;
        auto* slider = dynamic_cast<TVellImageSlider*>(
                page.Worker.Root->CreateNewCom(QStringLiteral("ImageSlider"), {10, 300}, false, {}));
        ASSERT_TRUE(slider);
        QStringList files = {"a.png", "b.png", "c.png"};
        TestSupport::FillSlider(*slider, files);
        slider->SetAniType(TStackPanelAniType::spaPush);
        SetSwitchPreview(page, true);
        EXPECT_TRUE(slider->IsPlaying());
        QList<int> shown;
        // The handler may be called more than once for the same index, so neighbouring repeats are
        // dropped and the list holds the order of the pictures.
        slider->OnPreviewItemIndexChange = [&](TVellStackPanel* s) {
            if (shown.isEmpty() || shown.back() != s->ItemIndex())
                shown << s->ItemIndex();
        };
        // Long enough for three changes, which is what the two gaps below need; each gap has to
        // stay under 4000 ms.
        const QList<qint64> times = ChangeTimes(page, [slider] { return slider->ItemIndex(); }, 11000);
        ASSERT_GE(times.size(), 3);
        // Differences between changes leave out any delay before the first one, which the slider
        // part does not check.
        const qint64 first = times[1] - times[0], second = times[2] - times[1];
        EXPECT_GT(first, 3000) << "the interval runs from the end of the switch";
        EXPECT_LT(first, 3000 + 1000);
        EXPECT_EQ(first, second);
        EXPECT_EQ(1, slider->Indicator() ? 1 : 0);
        ASSERT_GE(shown.size(), 3);
        // The run starts at picture 0, which is no change, so the list begins with 1 and comes to
        // 0 only after the last picture.
        EXPECT_EQ(QList<int>({1, 2, 0}), shown.mid(0, 3)) << "after the last comes the first";
        SetSwitchPreview(page, false);
        EXPECT_FALSE(slider->IsPlaying());
        // The run may have stopped at another picture; leaving run mode gives back the first one
        // and removes the indicator.
        EXPECT_EQ(0, slider->ItemIndex());
        EXPECT_FALSE(slider->Indicator());
    }
    {
        SCOPED_TRACE("carousel");
        TRunTimePage page;
        auto* carousel = dynamic_cast<TVellImageCarousel*>(
                page.Worker.Root->CreateNewCom(QStringLiteral("ImageCarousel"), {10, 300}, false, {}));
        ASSERT_TRUE(carousel);
        carousel->ApplyImageList({"a.png", "b.png"});
        carousel->SetSelectedIndex(0);
        carousel->SetAniType(TStackPanelAniType::spaPush); // a switch of 200 ms
        SetSwitchPreview(page, true);
        EXPECT_TRUE(carousel->IsPlaying());
        // By the limits below the third change comes before 6000 + 2 * 6400 = 18800 ms, so 20000
        // ms is enough for three.
        const QList<qint64> times = ChangeTimes(page, [carousel] { return carousel->SelectedIndex(); }, 20000);
        ASSERT_GE(times.size(), 3);
        // No switch comes before the first change, so it falls exactly on the interval. The
        // equality can hold because 6000 is a multiple of the 10 ms step.
        EXPECT_EQ(6000, times[0]);
        EXPECT_GE(times[1] - times[0], 6000 + 200) << "6000 ms after the 200 ms switch ended";
        EXPECT_LT(times[1] - times[0], 6000 + 400);
        EXPECT_EQ(times[1] - times[0], times[2] - times[1]);
        SetSwitchPreview(page, false);
        EXPECT_FALSE(carousel->IsPlaying());
    }
}

// With one picture there is nothing to switch to, so run mode must leave both players stopped.
TEST(StackSwitchRunTime, ASinglePictureNeverStartsTheTimer)
{
    TRunTimePage page;
    auto* slider = dynamic_cast<TVellImageSlider*>(
            page.Worker.Root->CreateNewCom(QStringLiteral("ImageSlider"), {10, 300}, false, {}));
    auto* carousel = dynamic_cast<TVellImageCarousel*>(
            page.Worker.Root->CreateNewCom(QStringLiteral("ImageCarousel"), {10, 500}, false, {}));
    ASSERT_TRUE(slider && carousel);
    QStringList files = {"a.png"};
    TestSupport::FillSlider(*slider, files);
    carousel->ApplyImageList({"a.png"});
    SetSwitchPreview(page, true);
    EXPECT_FALSE(slider->IsPlaying());
    EXPECT_FALSE(carousel->IsPlaying());
    // Longer than three carousel intervals of 6000 ms, and than six of the slider's 3000 ms, so a
    // timer started by mistake would have fired.
    page.Advance(20000);
    EXPECT_EQ(0, slider->ItemIndex());
    EXPECT_EQ(0, carousel->SelectedIndex());
    SetSwitchPreview(page, false);
}
