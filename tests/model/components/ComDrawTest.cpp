/*
 * Pixel tests for painting components. A test paints a component into a transparent image and
 * compares single pixels, so an unpainted pixel reads as 0. The first fixture holds a plain test
 * kind on a layer whose scale the test sets, to check frames, flags and markers at several zooms;
 * the second loads the built-in models first and checks the pictures they give to real kinds. The
 * resource manager and the model manager are shared by the whole program, so each fixture's
 * TearDown puts the pictures back or clears the models.
 */
#include "ComFakeLinks.h"
#include "ComTestKinds.h"

#include "base/utils/UAppRes.h"
#include "model/components/core/UVellComModels.h"
#include "common/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace ComTest;

namespace {

class TZoomLayer : public TFakePageLayer {
public:
    float Zoom = 1;
    float GetScaleValue() const override { return Zoom; }
};

// A flag picture of one colour, as the artwork would give it.
void PutPicture(const QString& name, QRgb colour, int size = 16)
{
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    // Goes into the shared manager, so the picture outlasts the test until TearDown adds the name
    // again.
    GetResourceManager().AddBitmap(name, picture);
}

class ComDrawTest : public ::testing::Test {
protected:
    // The order of these members matters: root is built on the address of layer and com inside
    // root. Destruction runs in reverse, so the group goes while the layer and interactions still
    // exist.
    TListInteractions interactions;
    TZoomLayer layer;
    std::unique_ptr<TFakeGroup> root = NewRoot(&layer);
    TTestKind* com = NewCom<TTestKind>(*root, &layer);

    void SetUp() override { com->SetBounds(0, 0, 60, 40); }
    // The pictures of the program's own artwork come back for the tests
    // after this one.
    void TearDown() override
    {
        // Must list each name this fixture passes to PutPicture; one left out would show its flat
        // colour in later tests.
        for (const char* name : {"linkFlag", "linkedSource", "entryFlag", "remarkFlag"})
            GetResourceManager().Add(name);
    }

    // Gives the layer and PaintTo the same zoom, so both agree on the size of a screen pixel. The
    // image grows with it: 60x40 units become 120x80 pixels at zoom 2 and 30x20 at 0.5.
    QImage Draw(qreal zoom)
    {
        layer.Zoom = float(zoom);
        QImage image(qRound(com->Width() * zoom), qRound(com->Height() * zoom), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; without the fill the checks for 0 would mean
        // nothing.
        image.fill(Qt::transparent);
        com->PaintTo(image, zoom);
        return image;
    }
    static QRgb At(const QImage& image, int x, int y) { return image.pixelColor(x, y).rgba(); }
};

TEST_F(ComDrawTest, SelectionFrameIsOneScreenPixelOnTheEdgeAtEveryZoom)
{
    com->SetIsSelected(true);
    for (qreal zoom : {1.0, 2.0, 0.5}) {
        const QImage image = Draw(zoom);
        // The middle row is away from the corners, so just the left and right edges can colour the
        // pixels read here.
        const int y = image.height() / 2;
        EXPECT_EQ(0xFF41C7D6u, At(image, 0, y)) << zoom;
        EXPECT_EQ(0xFF41C7D6u, At(image, image.width() - 1, y)) << zoom;
        // One screen pixel wide whatever the zoom.
        EXPECT_EQ(0u, At(image, 1, y)) << zoom;
        EXPECT_EQ(0u, At(image, image.width() - 2, y)) << zoom;
    }
}

// A line-like kind: its frames follow a stroke through its middle.
class TStrokeKind : public TTestKind {
public:
    using TTestKind::TTestKind;
    QPainterPath GetSelectionPath() const override
    {
        QPainterPath path;
        path.moveTo(0, 20);
        path.lineTo(60, 20);
        return path;
    }
    float GetSelectionStrokeThickness() const override { return 3; }
};

// At zoom 2 the middle is row 40 and a 3-pixel stroke covers 38.5 to 41.5: rows 39 and 40 fully,
// 38 and 41 by half, 37 not at all.
TEST_F(ComDrawTest, FramesFollowTheKindsOwnOutlineAtItsThickness)
{
    auto* stroke = NewCom<TStrokeKind>(*root, &layer);
    stroke->SetBounds(0, 0, 60, 40);
    // Draw paints whatever com points to, so the fixture's pointer moves to the stroke.
    com = stroke;
    com->SetIsSelected(true);
    for (qreal zoom : {1.0, 2.0}) {
        const QImage image = Draw(zoom);
        const int middle = qRound(20 * zoom), x = qRound(30 * zoom);
        // Three screen pixels wide at every zoom: centred on a pixel edge,
        // two rows are covered whole and the rows beside them by half.
        for (int y : {middle - 1, middle})
            EXPECT_EQ(0xFF41C7D6u, At(image, x, y)) << zoom << " " << y;
        for (int y : {middle - 2, middle + 1})
            EXPECT_EQ(0x7F, qAlpha(At(image, x, y))) << zoom << " " << y;
        EXPECT_EQ(0u, At(image, x, middle - 3)) << zoom;
        // No rectangle around it.
        EXPECT_EQ(0u, At(image, 0, qRound(5 * zoom))) << zoom;
        EXPECT_EQ(0u, At(image, x, 0)) << zoom;
    }
}

// With auto size on, locking the size turns the frame from blue to red, so the lock wins when both
// are set.
TEST_F(ComDrawTest, FrameColourTellsLockAndAutoSize)
{
    struct {
        bool SizeLocked;
        bool AutoSize;
        QRgb Colour;
    } cases[] = {{false, false, 0xFF41C7D6}, {false, true, 0xFF0000FF}, {true, true, 0xFFFF0000}};
    // Hovering alone brings up the frame; nothing is selected in this test.
    com->SetIsHovered(true);
    for (const auto& c : cases) {
        com->SetIsAutoSize(c.AutoSize);
        com->SetSizeLocked(c.SizeLocked);
        EXPECT_EQ(c.Colour, At(Draw(1), 30, 0));
    }
}

// Reads (0, 20), a pixel of the left frame edge. Each state is undone before the next, so a blank
// pixel has one cause at a time.
TEST_F(ComDrawTest, SnapshotRunModeAndPlainComponentsShowNoFrame)
{
    com->SetIsSelected(true);
    com->SetIsMakingSnapShot(true);
    EXPECT_EQ(0u, At(Draw(1), 0, 20));
    com->SetIsMakingSnapShot(false);
    com->SetIsSelected(false);
    EXPECT_EQ(0u, At(Draw(1), 0, 20));
    com->SetIsSelected(true);
    com->SetIsPreview(true);
    EXPECT_EQ(0u, At(Draw(1), 0, 20));
}

TEST_F(ComDrawTest, HiddenComponentShowsTheMarkerOnlyInTheEditor)
{
    com->SetIsShow(false);
    QImage image = Draw(2);
    // The image is 120x80, so this is its middle. The colour is checked by range because at alpha
    // 0x30 a premultiplied channel has just 49 levels, and turning it back loses precision.
    const QColor centre = image.pixelColor(60, 40);
    EXPECT_EQ(0x30, centre.alpha());
    EXPECT_GT(centre.red(), 240);
    EXPECT_GT(centre.green(), 240);
    EXPECT_LT(centre.blue(), 16);
    EXPECT_GT(image.pixelColor(1, 1).alpha(), 0x30); // the dashed outline over the fill
    TestSupport::SaveImageForReview(image, "com_hidden_marker_zoom2");

    // The layer's preview state hides the marker here; the component's own preview flag is not
    // touched.
    layer.Preview = true;
    image = Draw(1);
    EXPECT_EQ(0u, At(image, 30, 20));
}

TEST_F(ComDrawTest, LinkFlagKeepsItsScreenSize)
{
    PutPicture("linkFlag", 0xFFFF00FF);
    com->SetLinkFlagVisible(true);
    TListInteractions::LinksOf(*com).Items[0].TargetPageID = "PAGE";
    // At zoom 1 the 16-pixel flag sits 2 units inside the bottom-right corner.
    QImage image = Draw(1);
    // 60 - 2 - 16 = 42 and 40 - 2 - 16 = 22, so the flag covers columns 42 to 57 and rows 22 to
    // 37.
    EXPECT_EQ(0xFFFF00FFu, At(image, 42, 22));
    EXPECT_EQ(0xFFFF00FFu, At(image, 57, 37));
    EXPECT_NE(0xFFFF00FFu, At(image, 41, 22));
    // At zoom 2 it is 8 units, still 16 pixels.
    image = Draw(2);
    // In units 60 - 2 - 8 = 50 and 40 - 2 - 8 = 30, which doubled give the pixel (100, 60).
    EXPECT_EQ(0xFFFF00FFu, At(image, 100, 60));
    EXPECT_EQ(0xFFFF00FFu, At(image, 115, 75));
    EXPECT_NE(0xFFFF00FFu, At(image, 99, 60));
    EXPECT_NE(0xFFFF00FFu, At(image, 116, 75));
    com->SetIsSelected(true);
    TestSupport::SaveImageForReview(Draw(2), "com_selected_link_flag_zoom2");
}

TEST_F(ComDrawTest, FlagsThatWouldStickOutAreNotDrawnAndBackLinksHaveTheirOwnPicture)
{
    PutPicture("linkFlag", 0xFFFF00FF);
    PutPicture("linkedSource", 0xFF00FF00);
    com->SetLinkFlagVisible(true);
    TListInteractions::LinksOf(*com).Items[0].TargetPageID = "command:back";
    EXPECT_EQ(0xFF00FF00u, At(Draw(1), 50, 30));
    // A 16-pixel flag with its 2-unit margin needs 18 units. In 15 it would start at -3 and reach
    // 12, crossing row 10, which the loop scans.
    com->SetBounds(0, 0, 15, 15);
    const QImage small = Draw(1);
    for (int x = 0; x < small.width(); ++x)
        EXPECT_NE(0xFF00FF00u, At(small, x, 10));
}

TEST_F(ComDrawTest, EntryFlagSitsAtTheTopRightWhenTheEntryHasEvents)
{
    PutPicture("entryFlag", 0xFF00FFFF);
    com->SetInteractiveFlagVisible(true);
    // The visible switch alone is not enough: this pixel lies inside the flag's place, but the
    // entry has no events yet.
    EXPECT_NE(0xFF00FFFFu, At(Draw(1), 50, 10));
    TListInteractions::EntriesOf(*com).Items[0].Events << "atClick";
    const QImage image = Draw(1);
    EXPECT_EQ(0xFF00FFFFu, At(image, 42, 2));
    EXPECT_EQ(0xFF00FFFFu, At(image, 57, 17));
}

TEST_F(ComDrawTest, RunModeFillsLinkAndEntryAreas)
{
    layer.Preview = true;
    com->SetIsPreview(true);
    // Full opacity lets the fills be compared as exact colours.
    com->SetLinkAreaOpacity(1);
    TListLinks& links = TListInteractions::LinksOf(*com);
    links.Items[0] = {"PAGE", QRectF(0, 0, 30, 40)};
    // This link has no target and shares the right half with the entry added below; the pixel at
    // (50, 20) must show the entry's colour.
    links.Items.push_back({{}, QRectF(30, 0, 30, 40)});
    TListEntries& entries = TListInteractions::EntriesOf(*com);
    entries.Items.push_back({QRectF(30, 0, 30, 40), {"atClick"}, {}, {}});
    const QImage image = Draw(1);
    EXPECT_EQ(0xFFFF461Fu, At(image, 10, 20));
    EXPECT_EQ(0xFF0000FFu, At(image, 50, 20));
    TestSupport::SaveImageForReview(image, "com_run_mode_areas");
}

TEST_F(ComDrawTest, DefaultLinkAndEntryFollowThePaddedContent)
{
    com->SetBounds(0, 0, 80, 50);
    Draw(1);
    EXPECT_EQ(com->GetPaddedRect(), TListInteractions::LinksOf(*com).Items[0].Area);
    EXPECT_EQ(com->GetPaddedRect(), TListInteractions::EntriesOf(*com).Items[0].Area);
}

TEST_F(ComDrawTest, NothingIsDrawnWhileSuspended)
{
    com->SetIsSelected(true);
    com->SuspendDrawing();
    EXPECT_EQ(0u, At(Draw(1), 0, 20));
    com->ResumeDrawing();
    EXPECT_TRUE(com->CanDraw());
    EXPECT_EQ(0xFF41C7D6u, At(Draw(1), 0, 20));
}

// With a border of 1 and bars 14 thick, the vertical bar starts at 100 - 1 - 14 = 85 and is 80 - 2
// = 78 high. The second bar takes 14 off its length, leaving 64. Without the border the horizontal
// bar is 100 - 14 = 86 long.
TEST_F(ComDrawTest, OwnScrollBarsLeaveTheCornerFree)
{
    com->SetBounds(0, 0, 100, 80);
    com->SetShowVerticalScrollBar(true);
    EXPECT_EQ(QRectF(85, 1, 14, 78), com->OwnVScrollBarRect());
    com->SetShowHorizontalScrollBar(true);
    EXPECT_EQ(QRectF(85, 1, 14, 64), com->OwnVScrollBarRect());
    EXPECT_EQ(QRectF(1, 65, 84, 14), com->OwnHScrollBarRect());
    com->SetBorderVisible(false);
    EXPECT_EQ(QRectF(0, 66, 86, 14), com->OwnHScrollBarRect());
}

TEST_F(ComDrawTest, RemarkMarkerShowsWithTextAndTogglesOnPress)
{
    PutPicture("remarkFlag", 0xFFFFAA00, 12);
    com->SetRemarkTextFlagVisible(true);
    EXPECT_EQ(nullptr, com->RemarkFlag());
    com->SetRemarkText("check the copy");
    ASSERT_NE(nullptr, com->RemarkFlag());
    EXPECT_TRUE(com->RemarkFlag()->Visible());
    EXPECT_EQ(QSizeF(12, 12), com->RemarkFlag()->Size());
    EXPECT_EQ("check the copy", com->RemarkFlag()->Hint());
    int dispatched = 0;
    com->OnRemarkMouseDownDispatch = [&](TVellComponent*, Fmx::TMouseButton) { ++dispatched; };
    com->RemarkFlagMouseDown(Fmx::TMouseButton::Left, {}, 1, 1);
    EXPECT_TRUE(com->RemarkTextShowed());
    EXPECT_EQ(1, dispatched);
    // Clearing the text hides the marker but keeps the object, so a non-null RemarkFlag does not
    // prove there is a remark.
    com->SetRemarkText("");
    EXPECT_FALSE(com->RemarkFlag()->Visible());
}

} // namespace

namespace {

// The kind pictures of the built-in catalogue.
class ComSkinDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ComModelManager().Init(TVellComponentSkinType::McWireframe);
        ASSERT_TRUE(ComModelManager().Load());
    }
    void TearDown() override
    {
        // The components reach their models through Model(), so they go before the models are
        // cleared.
        root.reset();
        ComModelManager().Clear();
    }

    TZoomLayer layer;
    std::unique_ptr<TFakeGroup> root = NewRoot(&layer);

    // The component stays in root, so the pointer handed out through made is valid until TearDown.
    QImage DrawKind(const QString& typeID, const QSizeF& size, TVellComponent** made = nullptr)
    {
        auto* com = NewCom<TVellComponent>(*root, &layer, typeID);
        com->SetBounds(0, 0, size.width(), size.height());
        if (made)
            *made = com;
        QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        com->PaintTo(image);
        return image;
    }
    // Gives the smallest box around the pixels with any alpha, or a null rectangle if nothing was
    // painted. QRect's right and bottom are the last pixel inside, which is why the callers add 1
    // before comparing with a QRectF edge.
    static QRect Painted(const QImage& image)
    {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
};

TEST_F(ComSkinDrawTest, KindWithoutNinePartsStretchesItsPictureIntoThePaddedRect)
{
    TVellComponent* com = nullptr;
    const QImage image = DrawKind("QRCode", QSizeF(120, 90), &com);
    ASSERT_TRUE(com->Model() && !com->Model()->AssetBmp().isNull());
    const QRectF padded = QRectF(0, 0, 120, 90).marginsRemoved(com->Model()->GetPadding());
    const QRect box = Painted(image);
    EXPECT_NEAR(box.left(), padded.left(), 1);
    EXPECT_NEAR(box.top(), padded.top(), 1);
    EXPECT_NEAR(box.right() + 1, padded.right(), 1);
    EXPECT_NEAR(box.bottom() + 1, padded.bottom(), 1);
    TestSupport::SaveImageForReview(image, "com_skin_stretched");
}

TEST_F(ComSkinDrawTest, NinePartPictureKeepsCornersAndLeavesTheCentreEmpty)
{
    TVellComponent* com = nullptr;
    const QImage image = DrawKind("EditToolbar", QSizeF(300, 40), &com);
    ASSERT_TRUE(com->Model() && !com->Model()->AssetBmp().isNull());
    const TVellComModel& model = *com->Model();
    const QMarginsF pad = model.GetPadding();
    // Brought to the format of the painted image, so that pixels of the two can be compared
    // exactly.
    const QImage picture = model.AssetBmp().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The right-top corner is copied unscaled, moved right by the extra width.
    const int dw = 300 - picture.width();
    const QPoint corner = model.RT().topLeft().toPoint();
    // The place moves right by the extra width less the right padding, and down by the top
    // padding.
    const QPoint at = corner + QPoint(dw - int(pad.right()), int(pad.top()));
    EXPECT_EQ(picture.pixel(corner + QPoint(2, 1)), image.pixel(at + QPoint(2, 1)));
    // Inside the parts lies the centre, which the skin leaves to the kind.
    EXPECT_EQ(0, qAlpha(image.pixel(200, 20)));
    TestSupport::SaveImageForReview(image, "com_skin_nine_parts");
}

} // namespace
