// An animated picture hidden when the run starts and shown by a button's
// interaction plays from then on, as one shown from the start does.
#include "RunWindowFixture.h"

#include "model/components/kinds/pictures/UVellComExtsGif.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveTypes.h"

#include "common/TestSupport.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSet>
#include <QTest>

#include <algorithm>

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
        // Red, blue and green frames of 100 ms each, every one over the
        // whole picture: a frame shown is told from the next by its colour.
        gif->SetURL(TestSupport::FixturePath("components/gif/three_colours.gif"));
        gif->SetBounds(float(at.x()), float(at.y()), 100, 80);
        gif->SetIsShow(shown);
        return gif;
    }

    // How many of the three frame colours the window shows in the middle of
    // the GIF within a few frame times (grabbed again and again until two
    // were seen).
    int FrameColoursPainted(const TVellGif& gif) const
    {
        const QRect middle(OnHost(gif, gif.LocalRect().center()), QSize(1, 1));
        QSet<int> seen;
        QTest::qWaitFor(
                [&] {
                    const QRgb pixel = Host()->grab(middle).toImage().pixel(0, 0);
                    const int strongest = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
                    if (strongest > 150 && qRed(pixel) + qGreen(pixel) + qBlue(pixel) < strongest + 150)
                        seen << (strongest == qRed(pixel) ? 0 : strongest == qGreen(pixel) ? 1 : 2);
                    return seen.size() >= 2;
                },
                3000);
        return int(seen.size());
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
    EXPECT_EQ(FrameColoursPainted(*gif(earlyID)), 2) << "the GIF shown from the start plays on the screen";

    ClickAt(*Com(QStringLiteral("Show")), {20, 20});
    Wait(500);
    TVellGif* late = gif(lateID);
    ASSERT_TRUE(late && late->IsShow());
    EXPECT_TRUE(late->IsPlaying()) << "shown by the button";
    EXPECT_EQ(FrameColoursPainted(*late), 2) << "the frames the window paints change";

    EndRun();
    EXPECT_FALSE(gif(lateID)->IsPlaying()) << "the editor plays nothing";
}

} // namespace
