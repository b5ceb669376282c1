// The ruler and the guide lines switched by a signed-in user with Ctrl+R and
// Ctrl+H: the two go together, as the canvas shows them.
#include "ProgramWindowFixture.h"

#include "base/options/UPlotvaneOptions.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellRuler.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <cmath>

namespace {

class MainWindowRulerTest : public TProgramWindowTest {
protected:
    MainWindowRulerTest() : TProgramWindowTest(QSize(1200, 760)) {}
    ~MainWindowRulerTest() override
    {
        Options.IsShowRuler = Before[0];
        Options.IsShowGuideLines = Before[1];
        Options.IsLastShowGuideLines = Before[2];
    }

    TVellPageWorkContainer& Container() const { return *window->WorkContainer(); }
    void Press(Qt::Key key)
    {
        QTest::keyClick(window->WorkScrollArea()->viewport(), key, Qt::ControlModifier);
        QApplication::processEvents();
    }
    // Pixels of the guide line's colour down the column where the line at
    // x 150 of the page shows.
    int GuidePixels() const
    {
        const QImage shot = Container().grab().toImage();
        const int x = int(std::floor(Container().ContentToContainer(QPointF(150, 150)).x()));
        const QColor colour = QColor::fromRgba(Container().GuideLineColor());
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int dx = -1; dx <= 1; ++dx)
                count += shot.pixelColor(x + dx, y) == colour ? 1 : 0;
        return count;
    }
    QString Caption(const char* name) const { return window->Action(QString::fromLatin1(name))->text(); }

    // The options are the program's: each test leaves them as it found them.
    TWorkerData& Options = *AppOption()->Worker();
    const bool Before[3] = {Options.IsShowRuler, Options.IsShowGuideLines, Options.IsLastShowGuideLines};
};

} // namespace

TEST_F(MainWindowRulerTest, HidingTheRulerTakesTheGuideLinesAndShowingItBringsThemBack)
{
    OpenFixturePage(QStringLiteral("Checkout"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_FALSE(Container().IsShowRuler());
    ASSERT_FALSE(Container().IsShowGuideLines());
    Container().AddGuideLine(TGuideLineValue{true, false, 150});
    ASSERT_EQ(GuidePixels(), 0);
    const int shown = Container().height() / 2;

    // Showing the guide lines shows the hidden ruler they are placed from.
    Press(Qt::Key_H);
    EXPECT_TRUE(Container().HoriRuler()->isVisible());
    EXPECT_GT(GuidePixels(), shown);
    EXPECT_EQ(Caption("Act_ShowRuler"), "Hide ruler");
    EXPECT_EQ(Caption("Act_ShowGuideLines"), "Hide all guidelines");
    EXPECT_TRUE(Options.IsShowRuler);

    // Hiding the ruler takes the lines with it, and remembers them.
    Press(Qt::Key_R);
    EXPECT_FALSE(Container().HoriRuler()->isVisible());
    EXPECT_EQ(GuidePixels(), 0);
    EXPECT_EQ(Caption("Act_ShowRuler"), "Display ruler");
    EXPECT_EQ(Caption("Act_ShowGuideLines"), "Display guidelines");
    EXPECT_FALSE(Options.IsShowGuideLines);
    EXPECT_TRUE(Options.IsLastShowGuideLines);

    // Showing it again brings them back.
    Press(Qt::Key_R);
    EXPECT_TRUE(Container().HoriRuler()->isVisible());
    EXPECT_GT(GuidePixels(), shown);
    EXPECT_TRUE(Options.IsShowGuideLines);

    // Lines the user hid stay hidden when the ruler goes and comes back.
    Press(Qt::Key_H);
    EXPECT_EQ(GuidePixels(), 0);
    EXPECT_TRUE(Container().HoriRuler()->isVisible()) << "hiding the lines leaves the ruler";
    Press(Qt::Key_R);
    Press(Qt::Key_R);
    EXPECT_TRUE(Container().HoriRuler()->isVisible());
    EXPECT_EQ(GuidePixels(), 0);
    EXPECT_FALSE(Options.IsLastShowGuideLines);
}
