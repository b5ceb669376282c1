// One run on a small phone prototype and its web twin: the start, links
// with and without transitions, the history through the controller, the
// missing page, steps refused while a page loads, and an end that gives the
// editor back exactly as it was, also in the middle of a transition.
#include "PreviewFixture.h"

#include "base/texts/UMessageID.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageRunMode.h"
#include "ui/editor/UVellShellFrame.h"
#include "model/interactions/UVellInteractiveManager.h"
#include "ui/preview/UPageView.h"
#include "ui/preview/UVellPreviewController.h"

#include <gtest/gtest.h>

using namespace PreviewTest;

namespace {

class PreviewControllerTest : public ::testing::Test {
protected:
    Rtl::TManualClockScope clock;
    TPreviewData options;
    std::unique_ptr<TPrototype> P;
    std::unique_ptr<TVellPreviewController> Ctrl;
    QStringList Toasts, Alerts;

    void Run(TVellPlatform platform, int delay = 0)
    {
        P = std::make_unique<TPrototype>(platform, delay);
        Ctrl = std::make_unique<TVellPreviewController>(options);
        Ctrl->SetPageWorker(&P->W);
        Ctrl->SetDocument(&P->Doc);
        Ctrl->ShowToast = [this](const QString& text) { Toasts << text; };
        Ctrl->ShowAlert = [this](const QString& text) { Alerts << text; };
        Ctrl->Start(1000);
        clock.Advance(1000);
        Ctrl->ReadyContinue();
    }
    void TearDown() override
    {
        Ctrl.reset();
        P.reset();
    }
    TVellPage* Current() const { return P->W.CurrentPage(); }
    void Click(const char* id)
    {
        Ctrl->TriggerLink(*TPreviewLink::OfComponent(*P->Com(id), 0));
    }
    // Waits for the load and any transition.
    void Settle() { clock.Advance(2000); }
};

} // namespace

TEST_F(PreviewControllerTest, LinksAndHistoryStepsMoveThroughThePages)
{
    Run(TVellPlatform::MtWeb);
    ASSERT_TRUE(P->W.GetIsPreview());
    Click("ToB");
    Settle();
    ASSERT_EQ(Current(), P->B);
    Click("ToC");
    Settle();
    ASSERT_EQ(Current(), P->C);
    Click("Back"); // "command:back"
    Settle();
    EXPECT_EQ(Current(), P->B);
    Ctrl->KeyDown(Qt::Key_Left);
    Settle();
    EXPECT_EQ(Current(), P->A);
    EXPECT_EQ(Ctrl->History().NextList(), (QList<TVellPage*>{P->C, P->B}));
    Ctrl->KeyDown(Qt::Key_Left);
    EXPECT_EQ(Toasts, QStringList{MessageText(TVellMessageID::msgPreviewNoPreviousStep)});
    Ctrl->KeyDown(Qt::Key_Right);
    Settle();
    EXPECT_EQ(Current(), P->B);
    Ctrl->KeyDown(Qt::Key_Home);
    Settle();
    EXPECT_EQ(Current(), P->A);
    Ctrl->KeyDown(Qt::Key_Return); // playback: back to B as a Back step
    Settle();
    EXPECT_EQ(Current(), P->B);
}

// The page left goes before the next one is built, so that its memory
// serves the new page. A link taken while an interaction runs loads once the
// interaction has ended, from inside its last report: what it still acts on
// stays until it has returned, a moment later.
TEST_F(PreviewControllerTest, ThePageLeftIsFreedBeforeTheNextOrJustAfterAnEndingInteraction)
{
    Run(TVellPlatform::MtWeb);
    const std::weak_ptr<const void> onA = P->Com("ToB")->LifeToken();
    Click("ToB");
    ASSERT_EQ(Current(), P->B);
    EXPECT_TRUE(onA.expired());
    EXPECT_EQ(P->W.RootGroup()->DelayFreeCount(), 0);

    clock.Advance(100); // B's "atLoad" move is under way
    ASSERT_EQ(GetInteractiveManager().State(), TInteractiveWorkStateType::wsRunning);
    const std::weak_ptr<const void> moving = P->Com("M")->LifeToken();
    Click("ToC");
    ASSERT_EQ(Current(), P->C);
    EXPECT_FALSE(moving.expired());
    clock.Advance(TVellPageRunMode::DelayedFreeMs);
    EXPECT_TRUE(moving.expired());
    EXPECT_EQ(P->W.RootGroup()->DelayFreeCount(), 0);
    Settle();
    EXPECT_EQ(Current(), P->C);
}

TEST_F(PreviewControllerTest, AStepWhileAPageLoadsIsRefusedBeforeTheListsChange)
{
    Run(TVellPlatform::MtWeb);
    Click("ToB");
    ASSERT_TRUE(Ctrl->IsChangingPage());
    const auto back = Ctrl->History().BackList();
    Ctrl->SkipPage(P->C);
    Ctrl->KeyDown(Qt::Key_Left);
    Ctrl->KeyDown(Qt::Key_Home);
    EXPECT_EQ(Ctrl->History().BackList(), back);
    EXPECT_TRUE(Ctrl->History().NextList().isEmpty());
    Settle();
    EXPECT_EQ(Current(), P->B);
    EXPECT_TRUE(Toasts.isEmpty());
}

TEST_F(PreviewControllerTest, AMissingPageIsReportedAndItsLinkKept)
{
    Run(TVellPlatform::MtMobile);
    const QByteArray before = P->PageBytes(P->A);
    Click("Dead");
    Click("Dead");
    Settle();
    EXPECT_EQ(Alerts.size(), 2);
    EXPECT_EQ(Alerts.value(0), MessageText(TVellMessageID::msgPreviewPageNotExist));
    EXPECT_EQ(Current(), P->A);
    EXPECT_TRUE(Ctrl->History().BackList().isEmpty());
    EXPECT_EQ(TPreviewLink::OfComponent(*P->Com("Dead"), 0)->TargetPageID, "deleted-page");
    Ctrl->Stop();
    EXPECT_EQ(P->PageBytes(P->A), before);
}

// A push to the left between two portrait pages of a phone project: the new
// page is under the view at once, the view plays the two stills, and B's
// "atLoad" move starts only when the transition has ended.
TEST_F(PreviewControllerTest, ATransitionPlaysBeforeTheNewPageStartsItsInteractions)
{
    Run(TVellPlatform::MtMobile);
    Click("ToB");
    clock.Advance(0);
    ASSERT_EQ(Current(), P->B);
    TPageView* view = Ctrl->PageView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Visible());
    EXPECT_FALSE(view->CurrentImg()->Bitmap().isNull());
    EXPECT_FALSE(view->NextImg()->Bitmap().isNull());
    clock.Advance(150);
    EXPECT_NEAR(view->NextImg()->Position().x(), 160, 20) << "half-way";
    EXPECT_EQ(P->Com("M")->X(), 150) << "interactions wait for the transition";
    EXPECT_TRUE(Ctrl->IsChangingPage());
    clock.Advance(200);
    EXPECT_FALSE(view->Visible());
    clock.Advance(300);
    EXPECT_EQ(P->Com("M")->X(), 250);
}

TEST_F(PreviewControllerTest, TransitionsPlayOnlyBetweenPhonePagesOfOneOrientation)
{
    const struct {
        TVellPlatform Platform;
        bool Rotated;
        bool Plays;
    } cases[] = {{TVellPlatform::MtMobile, false, true},
                 {TVellPlatform::MtPad, false, true},
                 {TVellPlatform::MtMobile, true, false},
                 {TVellPlatform::MtWeb, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Platform) * 10 + c.Rotated);
        TearDown();
        Run(c.Platform);
        if (c.Rotated)
            P->B->PageDocument()->SetScreenOrientation(TVellScreenOrientation::MoLandscape);
        TPreviewLink link = *TPreviewLink::OfComponent(*P->Com("ToB"), 0);
        EXPECT_EQ(Ctrl->CanPlayTransition(&link, P->B), c.Plays);
        link.Animate = TVellLinkAnimateType::AmIris;
        EXPECT_FALSE(Ctrl->CanPlayTransition(&link, P->B)) << "iris plays as none";
        Click("ToB");
        clock.Advance(0);
        EXPECT_EQ(Ctrl->PageView() && Ctrl->PageView()->Visible(), c.Plays);
        clock.Advance(250);
        EXPECT_EQ(P->Com("M")->X(), c.Plays ? 150 : 250) << "without a transition B's move starts at once";
    }
}

TEST_F(PreviewControllerTest, ADelayedTransitionWaitsItsDelay)
{
    Run(TVellPlatform::MtMobile, 400);
    Click("ToB");
    clock.Advance(390);
    EXPECT_EQ(Ctrl->PageView()->NextImg()->Visible(), false);
    clock.Advance(900);
    EXPECT_FALSE(Ctrl->PageView()->Visible());
}

// The run ends in the middle of a transition (Esc): the editor gets its
// page, zoom and shell back, nothing of the project changed, and nothing
// left over runs later.
TEST_F(PreviewControllerTest, EndingMidTransitionGivesTheEditorBackUntouched)
{
    P = std::make_unique<TPrototype>(TVellPlatform::MtMobile);
    P->W.SetZoomFactor(1.5f);
    P->W.ShellFrame()->SetShellOS(TShellOS::SoAndroid);
    P->W.ShellFrame()->SetShellDrawModel(TShellDrawMode::SmWireframe);
    // The page as the editor writes it (the fixture's text is not in the
    // writer's form).
    P->W.Session().SavePageComsData(true);
    P->MarkSaved();
    ASSERT_FALSE(P->AnyPageModified());
    const QByteArray a = P->PageBytes(P->A), b = P->PageBytes(P->B);
    Ctrl = std::make_unique<TVellPreviewController>(options);
    Ctrl->SetPageWorker(&P->W);
    Ctrl->SetDocument(&P->Doc);
    int ends = 0;
    Ctrl->OnEndPreviewAfter = [&](TVellPreviewController*) { ++ends; };
    Ctrl->Start(1000);
    // F5's run shows the page at 100 % in the options' shell.
    EXPECT_EQ(P->W.GetScaleValue(), 1.0f);
    EXPECT_EQ(P->W.ShellFrame()->ShellOS(), TShellOS::SoIOS);
    clock.Advance(1000);
    Click("ToB");
    clock.Advance(100);
    ASSERT_TRUE(Ctrl->PageView()->Visible());

    Ctrl->Stop();
    Ctrl->Stop();
    EXPECT_EQ(ends, 1);
    clock.Advance(3000);
    EXPECT_FALSE(P->W.GetIsPreview());
    EXPECT_EQ(P->W.CurrentPage(), P->A);
    EXPECT_EQ(P->W.GetScaleValue(), 1.5f);
    EXPECT_EQ(P->W.ShellFrame()->ShellOS(), TShellOS::SoAndroid);
    EXPECT_EQ(P->W.ShellFrame()->ShellDrawModel(), TShellDrawMode::SmWireframe);
    EXPECT_FALSE(P->AnyPageModified());
    EXPECT_EQ(P->PageBytes(P->A), a);
    EXPECT_EQ(P->PageBytes(P->B), b);
    EXPECT_FALSE(P->W.UndoManager()->CanUndo());

    // The window closing in the middle of another run.
    Ctrl = std::make_unique<TVellPreviewController>(options);
    Ctrl->SetPageWorker(&P->W);
    Ctrl->SetDocument(&P->Doc);
    Ctrl->Start(1000);
    clock.Advance(1000);
    Click("ToB");
    clock.Advance(100);
    Ctrl.reset();
    clock.Advance(3000);
    EXPECT_FALSE(P->W.GetIsPreview());
    EXPECT_EQ(P->W.CurrentPage(), P->A);
}

// A click on a component in run mode reaches the controller through the
// page's own event: nothing relays it, the component has no handler of its
// own, and the editing canvas never fires a link.
TEST_F(PreviewControllerTest, AClickedLinkReachesTheControllerThroughThePage)
{
    Run(TVellPlatform::MtWeb);
    TVellComponent* link = P->Com("ToB");
    ASSERT_FALSE(link->OnTriggerLinkEvent);
    int told = 0;
    auto counting = P->W.Events().LinkTriggered.Subscribe([&told](TVellComponent*, int) { ++told; });
    ASSERT_TRUE(link->TriggerInteraction(QStringLiteral("atClick"), TTriggerRecord{0, 0}));
    Settle();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Current(), P->B) << "the controller followed the link";

    // The same page on the editing canvas: the page tells nobody.
    Ctrl.reset();
    ASSERT_FALSE(P->W.GetIsPreview());
    P->W.Session().LoadPage(P->A, false, false);
    static_cast<IVellPageWorker&>(P->W).LinkTriggered(P->Com("ToB"), 0);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Current(), P->A);
}
