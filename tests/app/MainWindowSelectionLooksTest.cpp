// How the canvas shows what the pointer is on and what is selected, for a
// signed-in user: a master instance and a repeater tell themselves apart by
// their frame's colour, a line shows only its handles, and a master instance
// carries its own dashed frame while the pointer rests on it.
#include "ProgramWindowFixture.h"

#include "model/components/core/UVellMaster.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/shapes/UVellComExtsConnectors.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellSelectFrame.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr QRgb SelectionCyan = qRgb(0x41, 0xC7, 0xD6);
constexpr QRgb MasterPink = qRgb(0xFF, 0x33, 0xCC);
constexpr QRgb RepeaterBlue = qRgb(0x00, 0x7F, 0xFF);

bool SameShade(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

class MainWindowSelectionLooksTest : public TProgramWindowTest {
protected:
    MainWindowSelectionLooksTest() : TProgramWindowTest(QSize(1200, 800))
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtDesktop;
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
    }
    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellRootGroup& Root() const { return *Worker().RootGroup(); }
    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    QPoint OnHost(const TVellComponent& com, QPointF local) const
    {
        return Host().mapFrom(window.get(), FormPointOfCom(com, local));
    }
    void Click(const TVellComponent& com, QPointF local)
    {
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, OnHost(com, local));
        QApplication::processEvents();
    }
    // A click on an empty spot of the page, far right of everything placed.
    void ClickBeside() { QTest::mouseClick(&Host(), Qt::LeftButton, {}, OnHost(Root(), QPointF(800, 500))); }
    TVellComponent* Place(const char* kind, QPointF at)
    {
        TVellComponent* com = window->InsertComAtContentPoint(QString::fromLatin1(kind), at);
        EXPECT_NE(com, nullptr) << kind;
        return com;
    }
    // The selection, made into something by one of the canvas's commands.
    TVellComponent* Turn(TVellComponent& com, const char* action)
    {
        Click(com, com.LocalRect().center());
        window->ActionListUpdate();
        window->Action(QString::fromLatin1(action))->trigger();
        QApplication::processEvents();
        return Root().GetSelOneItem();
    }
    // The window's pixels over a rectangle of a control's own coordinates,
    // grown by a margin so that a frame drawn on its edge is inside.
    QImage Shot(const Fmx::TControl& control, QRectF local, int margin = 0) const
    {
        QApplication::processEvents();
        const QPoint topLeft = window->mapFromGlobal(control.LocalToScreen(local.topLeft()).toPoint());
        const QPoint bottomRight = window->mapFromGlobal(control.LocalToScreen(local.bottomRight()).toPoint());
        const QRect rect = QRect(topLeft, bottomRight).adjusted(-margin, -margin, margin, margin);
        return window->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The most pixels of a colour on one row near the top of a picture
    // taken with a margin: the frame's top line.
    static int TopLineCount(const QImage& image, QRgb colour, int margin)
    {
        int best = 0;
        for (int y = 0; y <= 2 * margin && y < image.height(); ++y) {
            int count = 0;
            for (int x = 0; x < image.width(); ++x)
                count += SameShade(image.pixel(x, y), colour) ? 1 : 0;
            best = std::max(best, count);
        }
        return best;
    }
    static int Count(const QImage& image, QRgb colour)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += SameShade(image.pixel(x, y), colour) ? 1 : 0;
        return count;
    }
};

// A click selects each: the frame's line is pink on a master instance, blue
// on a repeater and the usual cyan on anything else, all along its top.
TEST_F(MainWindowSelectionLooksTest, TheSelectionFrameSaysMasterInstanceOrRepeaterByItsColour)
{
    TVellComponent* master = Turn(*Place("Button", {40, 40}), "Act_Master");
    ASSERT_NE(dynamic_cast<TVellMaster*>(master), nullptr);
    TVellComponent* repeater = Turn(*Place("Button", {320, 40}), "Act_TranstoRepeater");
    ASSERT_NE(dynamic_cast<TVellRepeater*>(repeater), nullptr);
    TVellComponent* button = Place("Button", {40, 200});
    const struct {
        const char* Name;
        TVellComponent* Com;
        QRgb Colour;
    } cases[] = {{"master instance", master, MasterPink}, {"repeater", repeater, RepeaterBlue},
                 {"button", button, SelectionCyan}};
    const int margin = 3;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        ClickBeside();
        Click(*each.Com, QPointF(each.Com->Width() / 2, each.Com->Height() - 4));
        ASSERT_EQ(Root().SelItems(), QList<TVellComponent*>{each.Com});
        const TVellSelectFrame& frame = *Worker().SelectionFrame();
        const QImage shot = Shot(frame, frame.LocalRect(), margin);
        TestSupport::SaveImageForReview(Shot(frame, frame.LocalRect(), 40),
                                        QStringLiteral("selected_%1").arg(QString::fromLatin1(each.Name)));
        // All along but where the three grips of the top cover it.
        EXPECT_GE(TopLineCount(shot, each.Colour, margin), int(frame.Width()) - 3 * 7) << "a whole line";
        for (const auto& other : cases)
            if (other.Colour != each.Colour)
                EXPECT_LT(TopLineCount(shot, other.Colour, margin), 4) << other.Name << "'s colour";
    }
}

// A selected line or arrow is shown by its handles at its ends: no box
// around it, so nothing is drawn at the two corners its curve keeps away
// from (lines are made from top left to bottom right).
TEST_F(MainWindowSelectionLooksTest, ASelectedLineShowsOnlyItsHandles)
{
    Place("Button", {400, 300});
    const struct {
        const char* Kind;
        QPointF At;
    } cases[] = {{"Line", {60, 60}}, {"Arrow", {60, 300}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Kind);
        auto* line = dynamic_cast<TVellArrowBase*>(Place(each.Kind, each.At));
        ASSERT_NE(line, nullptr);
        ClickBeside();
        Click(*line, line->CurvePoints().at(line->CurvePoints().size() / 2));
        ASSERT_EQ(Root().SelItems(), QList<TVellComponent*>{line});
        const TVellSelectFrame& frame = *Worker().SelectionFrame();
        const QRectF local = frame.LocalRect();
        TestSupport::SaveImageForReview(Shot(frame, local, 40),
                                        QStringLiteral("selected_%1").arg(QString::fromLatin1(each.Kind)));
        ASSERT_GT(local.width(), 60);
        for (const QPointF corner : {local.topRight(), local.bottomLeft()}) {
            const QImage shot = Shot(frame, QRectF(corner, QSizeF(0, 0)), 6);
            EXPECT_EQ(Count(shot, SelectionCyan), 0) << "no box at " << corner.x() << ", " << corner.y();
        }
    }
}

// The pointer on a master instance outlines it with a dashed pink line;
// selected, the instance is tinted pink.
TEST_F(MainWindowSelectionLooksTest, AMasterInstanceHasItsOwnDashedFrame)
{
    TVellComponent* master = Turn(*Place("Button", {40, 40}), "Act_Master");
    ASSERT_NE(dynamic_cast<TVellMaster*>(master), nullptr);
    ClickBeside();
    ASSERT_TRUE(Root().SelItems().isEmpty());
    const QRectF inside = master->LocalRect().adjusted(2, 2, -2, -2);
    const QImage plain = Shot(*master, inside);

    QTest::mouseMove(&Host(), OnHost(*master, master->LocalRect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return master->IsHovered(); }, 5000));
    const int margin = 2;
    const QImage hovered = Shot(*master, master->LocalRect(), margin);
    TestSupport::SaveImageForReview(Shot(*master, master->LocalRect(), 40), QStringLiteral("hovered_master_instance"));
    const int pink = TopLineCount(hovered, MasterPink, margin);
    EXPECT_GT(pink, int(master->Width()) / 3) << "a pink line along the top";
    EXPECT_LT(pink, int(master->Width()) - 4) << "with gaps: dashed";

    Click(*master, master->LocalRect().center());
    ASSERT_EQ(Root().SelItems(), QList<TVellComponent*>{master});
    const QImage selected = Shot(*master, inside);
    const auto redOverGreen = [](const QImage& image) {
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += qRed(image.pixel(x, y)) - qGreen(image.pixel(x, y));
        return double(sum) / (image.width() * image.height());
    };
    EXPECT_GT(redOverGreen(selected), redOverGreen(plain) + 10) << "tinted pink";
}

} // namespace
