/*
 * Drives a TQXListBox with hand-made mouse events and checks when a drag starts, what it carries,
 * how its thumb is drawn and how a context click changes the selection. The fixture fills the list
 * with five rows and installs a drag runner that copies the QDrag into FDrag instead of executing
 * it, so no platform drag loop blocks the test. Drag tests go through PressAndMove and then read
 * FDrag; thumb tests call BuildThumb directly and look at single pixels.
 */
#include "ui/controls/TQXListBox.h"
#include "ui/controls/UVellDragData.h"

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Opaque, since qRgb sets alpha to 255; a translucent pixel has to lose its alpha before it can
// equal this.
const QRgb Accent = qRgb(0x41, 0xC7, 0xD6);

// Delivers the event synchronously, so its effects can be checked on return. `button` is the one
// that changed and `buttons` those held, which is why a move passes NoButton for the first.
void SendMouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// What a drag outside the main window handed to the platform.
struct TRecordedDrag {
    int Count = 0;
    QImage Thumb;
    QPoint HotSpot;
    // A variant, because the source is either the item pointer or the item's own data.
    QVariant Source;
};

// Returns the same picture whatever the item, so the thumb built from it can be compared pixel by
// pixel.
class TFixedThumb : public IListBoxItemDragThumb {
public:
    explicit TFixedThumb(QImage image) : FImage(std::move(image)) {}
    QImage GetThumb(QListWidgetItem*) override { return FImage; }

private:
    QImage FImage;
};

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override { Build(&FPlainWindow); }

    void Build(QWidget* window)
    {
        FList = new TQXListBox(window);
        // Without a frame the viewport keeps the full 100 pixels, the width of a row.
        FList->setFrameShape(QFrame::NoFrame);
        FList->setGeometry(0, 0, 100, 300);
        for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta", "Echo"}) {
            auto* item = new QListWidgetItem(QString::fromLatin1(name), FList);
            // Five rows of 40 pixels end at y 200 of 300, which leaves blank space below for the
            // context click that hits no item.
            item->setSizeHint(QSize(100, 40));
            // Lower case tells the data apart from the caption in the drag source.
            item->setData(TQXListBox::ItemDataRole, QString::fromLatin1(name).toLower());
        }
        // Everything is copied while the QDrag is still alive; the reference is not kept beyond
        // the call.
        FList->SetDragRunner([this](QDrag& drag) {
            ++FDrag.Count;
            FDrag.Thumb = drag.pixmap().toImage();
            FDrag.HotSpot = drag.hotSpot();
            FDrag.Source = TVellDragData::SourceOf(drag.mimeData());
        });
        window->resize(300, 300);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    QPoint ItemCentre(int row) const { return FList->visualItemRect(FList->item(row)).center(); }

    // Leaves the button down: a caller that wants another independent press sends the release
    // itself.
    void PressAndMove(int row, const QPoint& travel)
    {
        const QPoint start = ItemCentre(row);
        SendMouse(FList->viewport(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        SendMouse(FList->viewport(), QEvent::MouseMove, start + travel, Qt::NoButton, Qt::LeftButton);
    }

    QWidget FPlainWindow;
    TQXListBox* FList = nullptr;
    TRecordedDrag FDrag;
};

TEST_F(ListBoxTest, DragStartsOnlyOnceThePointerLeavesTheFourPixelSquare)
{
    struct TCase {
        QPoint Travel;
        int Drags;
    };
    // The axes are judged separately: (4, 4) is still inside although it is farther away than 4
    // pixels in a straight line, while 5 on one axis is enough.
    for (const TCase& c : {TCase{{3, 0}, 0}, TCase{{0, -3}, 0}, TCase{{4, 4}, 0}, TCase{{5, 0}, 1}, TCase{{0, 5}, 1}}) {
        FDrag = {};
        PressAndMove(1, c.Travel);
        EXPECT_EQ(FDrag.Count, c.Drags) << c.Travel.x() << "," << c.Travel.y();
        SendMouse(FList->viewport(), QEvent::MouseButtonRelease, ItemCentre(1), Qt::LeftButton, Qt::NoButton);
    }
}

TEST_F(ListBoxTest, NoDragWithoutASelectionOrWithoutTheLeftButtonOrWhenNotAllowed)
{
    FList->setSelectionMode(QAbstractItemView::NoSelection);
    PressAndMove(0, {20, 0});
    EXPECT_EQ(FDrag.Count, 0);

    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    const QPoint start = ItemCentre(0);
    SendMouse(FList->viewport(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // The press was made with the left button, but the move reports the right one as held, and
    // that alone prevents the drag.
    SendMouse(FList->viewport(), QEvent::MouseMove, start + QPoint(20, 0), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(FDrag.Count, 0);

    FList->SetAllowDrag(false);
    PressAndMove(0, {20, 0});
    EXPECT_EQ(FDrag.Count, 0);
}

TEST_F(ListBoxTest, PlatformDragCarriesItemOrItsDataAndHoldsTheThumbAtTheChosenPoint)
{
    PressAndMove(2, {0, 10});
    ASSERT_EQ(FDrag.Count, 1);
    EXPECT_EQ(FDrag.Source.value<QListWidgetItem*>(), FList->item(2));
    const QRect itemRect = FList->visualItemRect(FList->item(2));
    // For a 100 x 40 item this is (50, 20), and the window's TagString then reads "(50,20)".
    EXPECT_EQ(FDrag.HotSpot, QPoint(itemRect.width() / 2, itemRect.height() / 2));
    EXPECT_EQ(FDrag.Thumb.size(), itemRect.size());
    EXPECT_TRUE(FList->item(2)->isSelected());
    EXPECT_EQ(FPlainWindow.property("TagString").toString(),
        QStringLiteral("(%1,%2)").arg(itemRect.width() / 2).arg(itemRect.height() / 2));
    EXPECT_FALSE(FList->IsDragging());

    // From here the source is the item's data and there is no thumb, so the hot spot follows the
    // press. QRect::center() rounds down, giving (49, 19) rather than the (50, 20) above.
    FList->SetIsUseItemDataToDragSource(true);
    FList->SetDragThumbType(TDragThumbType::TbNone);
    PressAndMove(3, {8, 0});
    ASSERT_EQ(FDrag.Count, 2);
    EXPECT_EQ(FDrag.Source.toString(), QStringLiteral("delta"));
    // Held where the press was, in the item's own coordinates.
    EXPECT_EQ(FDrag.HotSpot, ItemCentre(3) - FList->visualItemRect(FList->item(3)).topLeft());
}

TEST_F(ListBoxTest, ProviderThumbIsCopiedOrFramedWithGuideLines)
{
    QImage picture(30, 20, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    FList->RegisterItemDragThumb(std::make_shared<TFixedThumb>(picture));
    EXPECT_EQ(FList->BuildThumb(FList->item(0)), picture);

    FList->SetIsShowSnapToGuide(true);
    const QImage framed = FList->BuildThumb(FList->item(0));
    ASSERT_EQ(framed.size(), picture.size());
    // The guide lines show on the left column and the top row; the middle and the bottom right
    // corner keep the picture's red.
    EXPECT_EQ(framed.pixel(0, 10), Accent);
    EXPECT_EQ(framed.pixel(15, 0), Accent);
    EXPECT_EQ(framed.pixel(15, 10), qRgb(255, 0, 0));
    EXPECT_EQ(framed.pixel(29, 19), qRgb(255, 0, 0));
}

TEST_F(ListBoxTest, CroppedSnapshotIsHalfOpaqueInADashedFrameAndSqueezedWhenItReachesTheEdge)
{
    const QImage snapshot = FList->ItemSnapshot(FList->item(0));
    ASSERT_EQ(snapshot.size(), QSize(100, 40));

    // A crop from 10 to 30 fits both the width of 100 and the height of 40, so it is cut out
    // unscaled.
    FList->SetDragThumbOffset(QPointF(10, 10));
    FList->SetThumbSize(QSize(20, 20));
    const QImage inside = FList->BuildThumb(FList->item(0));
    ASSERT_EQ(inside.size(), QSize(20, 20));
    EXPECT_NEAR(qAlpha(inside.pixel(10, 10)), 128, 1);
    // Rebuilt from its three channels because the frame pixel may be translucent.
    EXPECT_EQ(qRgb(qRed(inside.pixel(0, 0)), qGreen(inside.pixel(0, 0)), qBlue(inside.pixel(0, 0))), Accent);

    // From x 85 a 20-wide crop passes the 100-wide snapshot: the whole item,
    // caption included, is squeezed in instead of the blank right end.
    FList->SetDragThumbOffset(QPointF(85, 10));
    const QImage squeezed = FList->BuildThumb(FList->item(0));
    ASSERT_EQ(squeezed.size(), QSize(20, 20));
    bool hasCaptionInk = false;
    // Two pixels are left out on all sides so that the frame is not taken for caption ink.
    for (int y = 2; y < 18; ++y) {
        for (int x = 2; x < 18; ++x)
            hasCaptionInk = hasCaptionInk || qGray(squeezed.pixel(x, y)) < 160;
    }
    EXPECT_TRUE(hasCaptionInk);
    EXPECT_NEAR(qAlpha(squeezed.pixel(10, 1)), 128, 1);

    FList->SetThumbSize(QSize(0, 0));
    EXPECT_TRUE(FList->BuildThumb(FList->item(0)).isNull());
}

TEST_F(ListBoxTest, ContextClickSelectsTheItemUnlessItIsPartOfTheSelection)
{
    FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FList->item(0)->setSelected(true);
    FList->item(2)->setSelected(true);
    FList->item(4)->setSelected(true);
    EXPECT_EQ(FList->selectedItems().size(), 3);

    // Row 2 is already selected, so the three rows stay selected and only the current row moves.
    FList->SelectForContextMenu(ItemCentre(2));
    EXPECT_EQ(FList->selectedItems().size(), 3);
    EXPECT_EQ(FList->currentRow(), 2);

    FList->SelectForContextMenu(ItemCentre(1));
    EXPECT_EQ(FList->selectedItems().size(), 1);
    EXPECT_TRUE(FList->item(1)->isSelected());

    // Below the last row: both the selection and the current row are cleared.
    FList->SelectForContextMenu(QPoint(50, 290));
    EXPECT_EQ(FList->selectedItems().size(), 0);
    EXPECT_EQ(FList->currentRow(), -1);
}

TEST_F(ListBoxTest, ThingsDraggedOverTheListAreRefused)
{
    // Qt offers a drag to the widget under the pointer and then to its parents, so both flags have
    // to be off.
    EXPECT_FALSE(FList->acceptDrops());
    EXPECT_FALSE(FList->viewport()->acceptDrops());
}

} // namespace
