// A run's paint stays bounded by the screen: pictures blown up by the scale
// interactions of nested groups, and a tiled picture on a component far
// larger than the screen, are drawn from bitmaps no larger than what the
// window shows. The bounds are the bitmap sizes built, not the time taken:
// before, the first case built a bitmap larger than the window, the second
// a 16,384 pixel square tiled one sub-pixel tile at a time, and scales past
// 2^24 never finished stepping down.
#include "RunWindowFixture.h"

#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

const QRgb PaintQuarter[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};

class MainWindowRunPaintTest : public TRunWindowTest {
protected:
    // A square picture in four coloured quarters.
    QString WriteQuarters(int side)
    {
        QImage picture(side, side, QImage::Format_ARGB32);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                picture.setPixel(x, y, PaintQuarter[(y >= side / 2 ? 2 : 0) + (x >= side / 2 ? 1 : 0)]);
        const QString path = folder + QStringLiteral("/quarters%1.png").arg(side);
        EXPECT_TRUE(picture.save(path));
        return path;
    }
    // The longest side of what the page is painted on.
    int ScreenSide() const
    {
        return std::max({window->width(), window->height(), Host()->width(), Host()->height()});
    }
    static int LongerSide(const QImage& image) { return std::max(image.width(), image.height()); }
};

// Groups nested in groups, each scaled up when the page loads, and the
// picture inside them scaled too: the scales multiply on the screen.
TEST_F(MainWindowRunPaintTest, PicturesInsideNestedScaledGroupsGetBitmapsNoLargerThanTheWindow)
{
    struct TCase {
        const char* What;
        int Groups;
        double GroupScale;
        double PictureScale;
    };
    const TCase cases[] = {
            {"two groups at 10: a picture 100 times its size", 2, 10, 1},
            {"three groups and the picture at 100: a scale past 2^24", 3, 100, 100},
    };
    const QString picture = WriteQuarters(20);
    for (const TCase& c : cases) {
        // Group G0 holds G1 ... holds the picture, all at the same corner.
        QString controls = QStringLiteral(R"(<control controlID="Pic" controlTypeID="Image" x="0" y="0" w="20" h="20" zOrder="1"/>)");
        for (int g = c.Groups - 1; g >= 0; --g)
            controls = QStringLiteral(R"(<control controlID="G%1" controlTypeID="__group__" x="%2" y="%2" w="20" h="20" zOrder="1">)"
                                      R"(<groupChildrenDescriptors>%3</groupChildrenDescriptors></control>)")
                               .arg(g)
                               .arg(g == 0 ? 200 : 0)
                               .arg(controls);
        OpenPage(TVellPlatform::MtWeb, QSize(800, 600), QSize(800, 600), controls);
        auto* image = dynamic_cast<TVellImage*>(Com(QStringLiteral("Pic")));
        ASSERT_NE(image, nullptr) << c.What;
        image->SetURL(picture);
        const auto scaleTo = [](double factor) {
            return RunTimeTest::MakeCommand(InteractiveCommands::Scale, {{"ValueMode", 1},
                                                                         {"ScaleDirection", 1},
                                                                         {"ToScaleX", factor},
                                                                         {"ToScaleY", factor},
                                                                         {"AniDuration", 0}});
        };
        for (int g = 0; g < c.Groups; ++g) {
            TVellComponent* group = Com(QStringLiteral("G%1").arg(g));
            ASSERT_NE(group, nullptr) << c.What;
            AddInteraction(*group, "atLoad", group->ID(), scaleTo(c.GroupScale));
        }
        if (c.PictureScale != 1)
            AddInteraction(*image, "atLoad", image->ID(), scaleTo(c.PictureScale));

        StartRun();
        Wait(1000);
        image = dynamic_cast<TVellImage*>(Com(QStringLiteral("Pic")));
        ASSERT_NE(image, nullptr) << c.What;
        ASSERT_NE(Com(QStringLiteral("G0"))->ScaleX(), 1.0f) << c.What << ": the groups were scaled";
        const QImage shot = window->grab().toImage();
        EXPECT_LE(LongerSide(image->DrawingBitmap()), ScreenSide() + 20) << c.What;
        // The picture's top-left quarter fills the window's part of the page.
        const QPoint inside = window->mapFromGlobal(image->LocalToScreen(QPointF(0, 0)).toPoint()) + QPoint(4, 4);
        EXPECT_EQ(shot.pixel(inside), PaintQuarter[0]) << c.What;
        EndRun();
    }
}

// A 20,000 unit square tiled with a 4 x 4 picture: the bitmap holds the part
// the window shows, and that part shows the tiles where they belong.
TEST_F(MainWindowRunPaintTest, AHugeTiledPictureBuildsOnlyThePartTheWindowShows)
{
    OpenPage(TVellPlatform::MtWeb, QSize(800, 600), QSize(800, 600),
             QStringLiteral(R"(<control controlID="Tiles" controlTypeID="Image" x="0" y="0" w="20000" h="20000" zOrder="1"/>)"));
    auto* image = dynamic_cast<TVellImage*>(Com(QStringLiteral("Tiles")));
    ASSERT_NE(image, nullptr);
    image->SetURL(WriteQuarters(4));
    image->SetFitMode(TImageFitMode::fmTile);

    StartRun();
    image = dynamic_cast<TVellImage*>(Com(QStringLiteral("Tiles")));
    ASSERT_NE(image, nullptr);
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(image->DrawingBitmap().isNull());
    EXPECT_LE(LongerSide(image->DrawingBitmap()), ScreenSide() + 4);
    // Each 2 x 2 unit quarter of each tile, at points of the page that the
    // run's bars leave in view.
    for (const QPoint local : {QPoint(0, 200), QPoint(2, 200), QPoint(0, 202), QPoint(2, 202), QPoint(102, 300),
                               QPoint(300, 498)}) {
        const QPointF screen = image->LocalToScreen(QPointF(local) + QPointF(1, 1));
        const QPoint at = window->mapFromGlobal(QPoint(int(std::floor(screen.x())), int(std::floor(screen.y()))));
        const int quarter = (local.y() % 4 >= 2 ? 2 : 0) + (local.x() % 4 >= 2 ? 1 : 0);
        EXPECT_EQ(shot.pixel(at), PaintQuarter[quarter]) << local.x() << "," << local.y();
    }
    EndRun();
}

} // namespace
