#include "ImageKindSamples.h"
#include "LayoutKindSamples.h"

#include "model/components/kinds/pictures/UVellComExtsPictures.h"
#include "model/components/kinds/pictures/UVellQRCodeImage.h"

#include <gtest/gtest.h>

using namespace KindTest;

TEST(PictureKinds, NewPicturesTakeTheirSizeAndResizeModes)
{
    TKindPage page;
    const TComSizeModes both{TComSizeMode::SmHori, TComSizeMode::SmVert}, across{TComSizeMode::SmHori};
    const struct {
        const char* typeID;
        QSizeF size;
        TComSizeModes modes;
    } cases[] = {
        {"QRCode", {120, 120}, both},         {"Calendar", {180, 150}, both},
        {"VolumeSlider", {68, 18}, across},   {"VideoPlayer", {295, 195}, both},
        {"Media_Control", {108, 34}, both},   {"Map", {200, 180}, both},
        {"EditToolbar", {146, 27}, across},   {"FormattingToolbar", {270, 27}, across},
        {"Image", {150, 150}, both},          {"Gif", {150, 150}, both},
        {"CoverFlow", {482, 197}, both},      {"Graffiti", {400, 400}, both},
    };
    for (const auto& c : cases) {
        TVellComponent* com = page.New(c.typeID);
        ASSERT_TRUE(com) << c.typeID;
        EXPECT_EQ(c.size, QSizeF(com->Width(), com->Height())) << c.typeID;
        EXPECT_EQ(c.modes, com->SizeModes()) << c.typeID;
        // Nothing of their own is stored before they are given a picture.
        const QStringList names = ChildNames(com->XmlNode());
        EXPECT_FALSE(names.contains("thickness")) << c.typeID;
        ExpectSameElementAfterReadBack(page, *com);
    }
}

TEST(PictureKinds, ToolbarsNeverShrinkBelowTheirPicture)
{
    TKindPage page;
    TVellComponent* bar = page.New("EditToolbar");
    bar->SetWidth(40);
    bar->SetHeight(10);
    EXPECT_EQ(QSizeF(146, 27), QSizeF(bar->Width(), bar->Height()));
}

TEST(PictureKinds, StretchingKeepsEndsAndCorners)
{
    TKindPage page;
    TVellComponent* volume = page.New("VolumeSlider");
    const QImage narrow = Draw(*volume, 1);
    volume->SetWidth(200);
    const QImage wide = Draw(*volume, 1);
    // The speaker (left of x = 49) and the right end (from x = 65) keep their pixels.
    EXPECT_EQ(narrow.copy(0, 0, 48, 18), wide.copy(0, 0, 48, 18));
    EXPECT_EQ(narrow.copy(66, 0, 2, 18), wide.copy(198, 0, 2, 18));

    auto* video = dynamic_cast<TVellVideoPlayer*>(page.New("VideoPlayer"));
    ASSERT_TRUE(video);
    const QRectF screen = video->ScreenRect();
    EXPECT_EQ(QRectF(QPointF(2, 2), QPointF(293, 166)), screen);
    const QImage small = Draw(*video, 1);
    video->SetSize(QSizeF(400, 300));
    EXPECT_EQ(QRectF(QPointF(2, 2), QPointF(398, 271)), video->ScreenRect()) << "the screen widens";
    const QImage large = Draw(*video, 1);
    // The picture's top left corner is 146 x 2, its bottom right one 147 x 29.
    EXPECT_EQ(small.copy(0, 0, 140, 2), large.copy(0, 0, 140, 2)) << "top left corner kept";
    EXPECT_EQ(small.copy(275, 175, 20, 20), large.copy(380, 280, 20, 20)) << "bottom right corner kept";
}

TEST(PictureKinds, QRCodeEncodesTheAddressWithAQuietZone)
{
    const QImage code = MakeQRCodeImage("https://plotvane.example/p/42");
    ASSERT_FALSE(code.isNull());
    // 29 bytes at level M need version 3 (version 2 holds 26): 29 modules.
    EXPECT_EQ(29 + 2 * QRQuietZone, code.width());
    EXPECT_EQ(code.width(), code.height());
    for (int i = 0; i < code.width(); ++i)
        EXPECT_EQ(qRgb(255, 255, 255), code.pixel(i, 1)) << "quiet zone";
    // A finder pattern: the corner module and the ring around the centre.
    EXPECT_EQ(qRgb(0, 0, 0), code.pixel(QRQuietZone, QRQuietZone));
    EXPECT_EQ(qRgb(255, 255, 255), code.pixel(QRQuietZone + 1, QRQuietZone + 1));
    EXPECT_EQ(qRgb(0, 0, 0), code.pixel(QRQuietZone + 3, QRQuietZone + 3));

    EXPECT_TRUE(MakeQRCodeImage("").isNull());
    EXPECT_TRUE(MakeQRCodeImage(QString(3000, QLatin1Char('x'))).isNull()) << "more than any code holds";
}

TEST(PictureKinds, QRCodeTooLongForAnyCodeStillDraws)
{
    TKindPage page;
    auto* sample = dynamic_cast<TVellQRCode*>(page.New("QRCode"));
    auto* code = dynamic_cast<TVellQRCode*>(page.New("QRCode"));
    auto* tooLong = dynamic_cast<TVellQRCode*>(page.New("QRCode"));
    code->SetExternalURL("https://plotvane.example/p/42");
    tooLong->SetExternalURL(QString(3000, QLatin1Char('x')));
    const QImage sampleImage = Draw(*sample, 1);
    const QImage codeImage = Draw(*code, 1);
    QImage longImage;
    ASSERT_NO_THROW(longImage = Draw(*tooLong, 1));
    EXPECT_TRUE(sample->CodeImage().isNull());
    EXPECT_FALSE(code->CodeImage().isNull());
    EXPECT_TRUE(tooLong->IsTooLong());
    EXPECT_NE(sampleImage, codeImage) << "a real code replaces the sample picture";
    // Crossed out: the mark runs through the middle.
    EXPECT_EQ(qRgb(0xD3, 0x2F, 0x2F), longImage.pixel(60, 60) | 0xFF000000);
    ExpectSameElementAfterReadBack(page, *tooLong);
}

TEST(PictureKinds, LookInEachSkinAtZoomOneAndTwo)
{
    // Reviewed by eye when first rendered by these kinds (the sample QR
    // picture, a real code, a crossed-out empty code, the calendar, a widened
    // volume slider, an enlarged video player, the media bar, the map and the
    // two toolbars). Reviewed again once every skin showed the pictures:
    // all three columns alike.
    ExpectLooksLike(FamilySheet(TVellPlatform::MtDesktop, BuildPictureKinds), QStringLiteral("pictures"));
}

TEST(PictureKinds, PictureFileKindsLookInEachSkinAtZoomOneAndTwo)
{
    // Reviewed by eye when first rendered, in all three skins alike: the
    // quarters fitted inside a border, filled into a circle, stretched with
    // rounded corners, mirrored and turned a quarter, tiled upside down and
    // centred; the placeholder of a missing file with its red mark and an
    // empty placeholder without its caption; the GIF's first frame (orange);
    // the cover flow with the quarters in its front slot; a blue zigzag with
    // a dot, and an empty drawing with its hint. Rendered and reviewed again
    // once a new picture started without a border: only the first (border
    // on) is framed, the circle, rounded, tiled and centred pictures show to
    // their edges; the placeholders keep their own frame.
    ExpectLooksLike(FamilySheet(TVellPlatform::MtDesktop, BuildImageKinds), QStringLiteral("images"));
}
