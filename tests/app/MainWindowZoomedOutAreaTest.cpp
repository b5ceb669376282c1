// Zoomed out below the page's actual size, the view outlines the area that
// components may be placed in with a faint white line; at the actual size
// and above there is none. Real keys on the window the program builds.
#include "ProgramPageWindowFixture.h"

#include "ui/editor/UVellPageWorkerContent.h"

#include <QAction>

namespace {

class MainWindowZoomedOutAreaTest : public TProgramPageWindowTest {
protected:
    MainWindowZoomedOutAreaTest() : TProgramPageWindowTest(QSize(1400, 1000), QSize(1000, 1200)) {}

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        Host().setFocus();
        QTest::keyClick(&Host(), key, modifiers);
        QApplication::processEvents();
    }
    // The canvas's own area (the page with its margin) in the view, as the
    // outline should show it.
    QRectF CanvasInArea() const
    {
        const QRectF onHost = Worker().Content()->LocalToAbsolute(Worker().ComsAvailableArea());
        return QRectF(Area().HostToArea(onHost.topLeft()), onHost.size());
    }
    // A pixel of the view in the window's shot.
    static QRgb At(const QImage& shot, const QWidget& area, const QWidget& window, QPointF inArea)
    {
        const QPoint p = area.mapTo(&window, inArea.toPoint());
        return shot.pixel(p);
    }
};

// The line lies half-white over the grey around the page: lighter than it.
bool Outlined(QRgb c)
{
    return qRed(c) >= 238 && qRed(c) <= 246 && qGreen(c) == qRed(c) && qBlue(c) == qRed(c);
}

} // namespace

TEST_F(MainWindowZoomedOutAreaTest, BelowTheActualSizeTheViewOutlinesWhereComponentsGo)
{
    FillRows({20, 40});
    ASSERT_FLOAT_EQ(Worker().GetScaleValue(), 1);
    // Ctrl+- three times: 80 %, 66 %, 50 %; the whole page in view with
    // grey around it.
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Minus, Qt::ControlModifier);
    ASSERT_FLOAT_EQ(Worker().GetScaleValue(), 0.5f);
    const QRgb grey = At(Shot(), Area(), *window, QPointF(4, 4));
    ASSERT_FALSE(Outlined(grey));
    // Two pixels above and below the canvas's area, along its whole width;
    // beside it only the grey.
    const auto lineAt = [&](const QImage& shot, const QRectF& area) {
        const qreal top = std::round(area.top()) - 2;
        const qreal bottom = std::round(area.top()) + std::round(area.height()) + 1;
        int lit = 0, spots = 0;
        for (qreal y : {top, bottom})
            for (qreal x = area.left() + 4; x < area.right() - 4; x += 7, ++spots)
                lit += Outlined(At(shot, Area(), *window, QPointF(x, y))) ? 1 : 0;
        EXPECT_EQ(At(shot, Area(), *window, QPointF(area.left() - 6, area.center().y())), grey) << "only the line";
        EXPECT_EQ(At(shot, Area(), *window, QPointF(area.center().x(), top - 3)), grey);
        return lit == spots && spots > 0;
    };
    const QRectF area = CanvasInArea();
    ASSERT_GT(area.top(), 6);
    ASSERT_LT(area.bottom(), Area().viewport()->height() - 6);
    EXPECT_TRUE(lineAt(Shot(), area));

    // Ctrl+1: the actual size, no line.
    Key(Qt::Key_1, Qt::ControlModifier);
    ASSERT_FLOAT_EQ(Worker().GetScaleValue(), 1);
    const QWidget* outline = Area().viewport()->findChild<QWidget*>(QStringLiteral("ComAreaOutline"));
    EXPECT_TRUE(!outline || !outline->isVisible());
}
