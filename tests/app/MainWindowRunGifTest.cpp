// An animated picture hidden when the run starts and shown by a button's
// interaction plays from then on, as one shown from the start does.
#include "model/components/kinds/pictures/UVellComExtsGif.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveTypes.h"

#include "common/TestSupport.h"
#include "RunWindowFixture.h"

namespace {

using PreviewTest::Control;
using PreviewTest::Filler;

class MainWindowRunGifTest : public TRunWindowTest {
protected:
    TVellGif* PlaceGif(QPointF at, bool shown)
    {
        auto* gif = dynamic_cast<TVellGif*>(
                Worker().RootGroup()->CreateNewCom(QStringLiteral("Gif"), at, false, QString()));
        EXPECT_NE(gif, nullptr);
        if (!gif)
            return nullptr;
        gif->SetURL(TestSupport::FixturePath("components/gif/frames50.gif"));
        gif->SetBounds(float(at.x()), float(at.y()), 100, 80);
        gif->SetIsShow(shown);
        return gif;
    }
};

TEST_F(MainWindowRunGifTest, AGifShownByAnInteractionPlays)
{
    OpenPage(TVellPlatform::MtWeb, QSize(800, 600), QSize(800, 600), Control("Show", 420, 420) + Filler());
    const QString lateID = PlaceGif({420, 40}, false)->ID();
    const QString earlyID = PlaceGif({560, 40}, true)->ID();
    AddInteraction(*Com(QStringLiteral("Show")), "atClick", lateID,
                   RunTimeTest::MakeCommand(InteractiveCommands::ChangeVisibility,
                                            {{"Value", int(TCommandVisibility::vbShow)}}));
    StartRun();
    const auto gif = [&](const QString& id) { return dynamic_cast<TVellGif*>(Com(id)); };
    ASSERT_TRUE(gif(lateID) && gif(earlyID));
    EXPECT_TRUE(gif(earlyID)->IsPlaying()) << "shown from the start";
    EXPECT_FALSE(gif(lateID)->IsPlaying()) << "hidden";

    ClickAt(*Com(QStringLiteral("Show")), {20, 20});
    Wait(500);
    TVellGif* late = gif(lateID);
    ASSERT_TRUE(late && late->IsShow());
    EXPECT_TRUE(late->IsPlaying()) << "shown by the button";

    EndRun();
    EXPECT_FALSE(gif(lateID)->IsPlaying()) << "the editor plays nothing";
}

} // namespace
