// The picture that stands in for the system cursor while the hand pans.
#include "ui/editor/UCustomCursor.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The checks use only the size; the fill is needed because a new QImage of a given size starts
// with undefined pixels.
QImage Picture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

} // namespace

TEST(CustomCursorTest, FollowsThePointWithItsHotSpotAndNeverTakesTheMouse)
{
    QWidget window;
    window.setGeometry(100, 100, 400, 300);
    window.show();
    TCustomCursor::SetHostWindow(&window);
    TCustomCursor* cursor = TCustomCursor::GetCustomCursor();
    EXPECT_EQ(cursor->parentWidget(), &window);
    EXPECT_FALSE(cursor->isVisible());
    EXPECT_TRUE(cursor->testAttribute(Qt::WA_TransparentForMouseEvents));

    TCustomCursor::SetCursor(Picture(32, 24), 16, 16);
    EXPECT_EQ(cursor->size(), QSize(32, 24));
    // Show takes screen coordinates, while pos() is relative to the host window, so the window's
    // origin is added here and drops out again. The point (50, 60) less the hot spot (16, 16)
    // gives (34, 44).
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    for (const QPoint p : {QPoint(50, 60), QPoint(70, 20)}) {
        TCustomCursor::Show(float(origin.x() + p.x()), float(origin.y() + p.y()));
        EXPECT_TRUE(cursor->isVisible());
        EXPECT_EQ(cursor->pos(), p - QPoint(16, 16));
    }

    // An empty picture keeps the size and takes the new hot spot.
    TCustomCursor::SetCursor(QImage(), 4, 5);
    EXPECT_EQ(cursor->size(), QSize(32, 24));
    TCustomCursor::Show(float(origin.x() + 50), float(origin.y() + 60));
    EXPECT_EQ(cursor->pos(), QPoint(50, 60) - QPoint(4, 5));

    TCustomCursor::Close();
    EXPECT_FALSE(cursor->isVisible());
    TCustomCursor::SetHostWindow(nullptr);
    // The cursor is a child of the window, so deleting it here removes it from the window's
    // children before the window is destroyed.
    delete cursor;
}
