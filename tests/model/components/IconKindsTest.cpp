// The icon and avatar kinds: their stored form, their drawing at two zooms
// and the avatar's layout. Icons come from a small finder of our own: the
// icon libraries sit above the component model.
#include "ComTestKinds.h"
#include "common/ComPlacement.h"

#include "model/components/kinds/mobile/UVellComExtsAvatar.h"
#include "model/components/kinds/icons/UVellComExtsIcons.h"
#include "model/components/core/UVellIconFinderIntf.h"
#include "model/components/core/UVellSvgGlyph.h"
#include "base/core/Error.h"

#include <QBuffer>
#include <QDir>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace ComTest;

namespace {

// A square filling its whole box: every pixel of the icon's rectangle is ink.
const QByteArray SquareSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg"><path id="glyph" d="M0 0h100v100h-100z"/></svg>)";
// A bar on the left half only, to see flips.
const QByteArray LeftBarSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg"><path id="glyph" d="M0 0h50v100h-50zM0 0h1v1h-1zM99 99h1v1h-1z"/></svg>)";

// An in-memory icon library. A test fills Svgs and Pngs, and a lookup succeeds only when the name
// it asks for equals a key exactly. The bool argument of both lookups is ignored.
class TFakeFinder : public IVellIconFinder {
public:
    QHash<QString, QByteArray> Svgs;
    QHash<QString, QImage> Pngs;
    // Bitmap and vector lookups share this list. A name goes in before the map is checked, so
    // misses are recorded as well as hits.
    QStringList Asked;

    // On a miss it returns false and leaves found as the caller passed it.
    bool FindPngIcon(const QString& id, TFoundPngIcon& found, bool) override
    {
        Asked << id;
        if (!Pngs.contains(id))
            return false;
        found.ID = id;
        found.Bitmap = Pngs.value(id);
        return true;
    }
    bool FindSvgIcon(const QString& name, TFoundSvgIcon& found, bool) override
    {
        Asked << name;
        if (!Svgs.contains(name))
            return false;
        // The split is at the last underscore, so a font name may hold underscores itself. For
        // kxiconfontB_E900.svg the font is kxiconfontB, and the E900 before the dot, read as
        // hexadecimal, gives code 59648.
        const int underscore = name.lastIndexOf('_');
        found.FontName = name.left(underscore);
        found.Code = name.mid(underscore + 1).section('.', 0, 0).toInt(nullptr, 16);
        found.Svg = Svgs.value(name);
        return true;
    }
};

// Member order matters. The root is built on the layer's address, so the layer must come first,
// and since members are destroyed in reverse the root goes before the layer and the finder. Each
// test gets a fresh fixture and so starts with an empty finder.
class IconKindsTest : public ::testing::Test {
protected:
    TFakeFinder finder;
    TFakePageLayer layer;
    std::unique_ptr<TFakeGroup> root = NewRoot(&layer);

    void SetUp() override { SetVellIconFinder(&finder); }
    // The finder was registered by address and dies with the fixture, so it is unregistered here,
    // before the fixture's members are destroyed.
    void TearDown() override { SetVellIconFinder(nullptr); }

    // The new component is created under the shared root, and the tests never delete the pointer
    // they get. T has to be the class that typeID stands for.
    template <class T>
    T* Make(const char* typeID)
    {
        return TestSupport::CreateCom<T>(root.get(), QString::fromLatin1(typeID), &layer, -1);
    }

    // Draws the component on an image of its size times the zoom, so a 24 pixel icon at zoom 2
    // gives 48 x 48. Probes are therefore in image pixels and must be scaled along with the zoom.
    static QImage Draw(TVellComponent& com, qreal zoom)
    {
        QImage image(qRound(com.Width() * zoom), qRound(com.Height() * zoom), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory. Without this fill, a probe for an unpainted
        // pixel would read chance values.
        image.fill(Qt::transparent);
        com.PaintTo(image, zoom);
        return image;
    }

    static QString ElementText(TVellComponent& com)
    {
        std::ostringstream out;
        // The raw format adds no indents or line breaks, so a run of neighbouring elements can be
        // looked for as one unbroken string.
        com.XmlNode().print(out, "", pugi::format_raw);
        return QString::fromStdString(out.str());
    }
};

TEST_F(IconKindsTest, NewIconIsAGreyRoundedOutlineOfTwentyFourPixels)
{
    auto* icon = Make<TVellIcon>("Icon");
    EXPECT_EQ(24, icon->Width());
    EXPECT_EQ(24, icon->Height());
    const QImage image = Draw(*icon, 1);
    // The outline runs along the edge; the corners are rounded (radius 3).
    EXPECT_EQ(0xFF666666u, image.pixel(12, 0));
    EXPECT_EQ(0xFF666666u, image.pixel(0, 12));
    // The middle is fully transparent: a new icon has an outline but no fill.
    EXPECT_EQ(0u, image.pixel(12, 12));
    EXPECT_EQ(0u, qAlpha(image.pixel(0, 0)));
}

TEST_F(IconKindsTest, ColourIsAlwaysOpaque)
{
    auto* icon = Make<TVellIcon>("Icon");
    // The alpha given is 80 hex, about half. It has to read back as FF with the red channel
    // untouched.
    icon->SetColor(0x80FF0000);
    EXPECT_EQ(0xFFFF0000u, icon->Color());
}

TEST_F(IconKindsTest, VectorAndBitmapIconsReplaceEachOther)
{
    auto* icon = Make<TVellIcon>("Icon");
    TSvgAssetData svg;
    svg.FontName = "kxFontCustom";
    svg.FontCode = 0xE002;
    icon->SetSvgData(&svg);
    EXPECT_FALSE(icon->SvgData().IsEmpty());
    TIconAssetData bitmap;
    bitmap.ID = "home.png";
    icon->SetIconData(&bitmap);
    EXPECT_TRUE(icon->SvgData().IsEmpty());
    EXPECT_EQ("home.png", icon->IconData().ID);
    // The replacement is checked in the other direction too, now that the icon holds a bitmap.
    icon->SetSvgData(&svg);
    EXPECT_TRUE(icon->IconData().IsEmpty());
}

TEST_F(IconKindsTest, VectorGlyphComesFromTheLibraryWhenItsFileIsGoneAndFillsTheIconAtEveryZoom)
{
    finder.Svgs.insert("kxiconfontB_E900.svg", SquareSvg);
    auto* icon = Make<TVellIcon>("Icon");
    icon->SetColor(0xFF2050A0);
    TSvgAssetData svg;
    svg.FontName = "kxiconfontB";
    // 59648 is E900 in hexadecimal, which together with the font name leads to the key put into
    // the finder above.
    svg.FontCode = 59648;
    // The path names a file that should not exist, so the glyph has to come from the finder.
    svg.URL = QDir::tempPath() + "/no-such-glyph.svg";
    icon->SetSvgData(&svg);
    for (qreal zoom : {1.0, 2.0}) {
        const QImage image = Draw(*icon, zoom);
        EXPECT_EQ(0xFF2050A0u, image.pixel(image.width() / 2, image.height() / 2)) << zoom;
        // This probe sits by the bottom left corner, at (1, 22) for zoom 1 and (1, 46) for zoom 2.
        // A glyph still drawn 24 pixels high at zoom 2 would miss it.
        EXPECT_EQ(0xFF2050A0u, image.pixel(1, image.height() - 2)) << zoom;
    }
    EXPECT_TRUE(finder.Asked.contains("kxiconfontB_E900.svg"));
}

TEST_F(IconKindsTest, FlipsMirrorTheGlyph)
{
    // A glyph is scaled by the bounds of its own drawing. The tiny square at 99,99 stretches those
    // bounds to the full 100 x 100; without it the bar would be the whole drawing and there would
    // be no empty right half to probe.
    finder.Svgs.insert("lib_E001.svg", LeftBarSvg);
    auto* icon = Make<TVellIcon>("Icon");
    // At 40 pixels the bar covers x from 0 to 20, so the probes at 5 and 35 lie well inside the
    // two halves and change places when flipped.
    icon->SetBounds(0, 0, 40, 40);
    TSvgAssetData svg;
    svg.FontName = "lib";
    svg.FontCode = 0xE001;
    icon->SetSvgData(&svg);
    QImage image = Draw(*icon, 1);
    EXPECT_EQ(255, qAlpha(image.pixel(5, 20)));
    EXPECT_EQ(0, qAlpha(image.pixel(35, 20)));
    icon->SetFlipHorizontal(true);
    image = Draw(*icon, 1);
    EXPECT_EQ(0, qAlpha(image.pixel(5, 20)));
    EXPECT_EQ(255, qAlpha(image.pixel(35, 20)));
}

TEST_F(IconKindsTest, BitmapIconIsRecolouredAndTurnedByQuarters)
{
    // Left half opaque, right half clear.
    QImage half(20, 20, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            half.setPixel(x, y, 0xFF00FF00);
    finder.Pngs.insert("half.png", half);
    auto* icon = Make<TVellIcon>("Icon");
    icon->SetBounds(0, 0, 20, 20);
    // The bitmap's ink is green and the icon's colour blue, so a blue probe shows that the bitmap
    // gives the shape and the icon the colour.
    icon->SetColor(0xFF0000FF);
    TIconAssetData bitmap;
    bitmap.ID = "half.png";
    icon->SetIconData(&bitmap);
    // At zoom 2 the image is 40 x 40 and the ink ends at x = 20, which puts 5 in the ink and 35 in
    // the clear half.
    QImage image = Draw(*icon, 2);
    EXPECT_EQ(0xFF0000FFu, image.pixel(5, 20));
    EXPECT_EQ(0, qAlpha(image.pixel(35, 20)));
    // A quarter turn clockwise puts the ink on top.
    icon->SetRotationAngle(TRotationAngle::TdNinety);
    image = Draw(*icon, 1);
    // Before the turn (10, 3) lies in the clear right half, so ink there proves the turn. A turn
    // the other way would put the ink at the bottom, where the next probe expects none.
    EXPECT_EQ(0xFF0000FFu, image.pixel(10, 3));
    EXPECT_EQ(0, qAlpha(image.pixel(10, 17)));
}

TEST_F(IconKindsTest, IconElementRoundTrips)
{
    struct Case {
        const char* name;
        std::function<void(TVellIcon&)> set;
        // It is matched as one unbroken piece, so it fixes the order of the elements as well as
        // their values.
        const char* expected; // part of the written element
    };
    const std::vector<Case> cases = {
        {"vector", [](TVellIcon& i) {
             TSvgAssetData d;
             d.FontName = "kxFontAwesome";
             // F000 in hexadecimal is written as the decimal 61440.
             d.FontCode = 0xF000;
             d.URL = "/tmp/g.svg";
             i.SetSvgData(&d);
             i.SetFlipVertical(true);
         }, "<icon><ID/><iconFontName>kxFontAwesome</iconFontName><iconCode>61440</iconCode></icon><URL>/tmp/g.svg</URL><flipVertical>True</flipVertical>"},
        {"bitmap", [](TVellIcon& i) {
             TIconAssetData d;
             d.ID = "glass.png";
             // The finder is empty in this test, so it does not know the id, and the path has to
             // survive the round trip.
             d.URL = "/tmp/glass.png";
             i.SetIconData(&d);
             i.SetRotationAngle(TRotationAngle::TdTwoHundredSeventy);
             i.SetFlipHorizontal(true);
         }, "<rotationAngle>TdTwoHundredSeventy</rotationAngle><icon><ID>glass.png</ID><iconFontName/><iconCode>-1</iconCode></icon><URL>/tmp/glass.png</URL><flipHorizontal>True</flipHorizontal>"},
    };
    for (const Case& c : cases) {
        auto* icon = Make<TVellIcon>("Icon");
        c.set(*icon);
        const QString written = ElementText(*icon);
        EXPECT_TRUE(written.contains(QString::fromLatin1(c.expected))) << c.name << ": " << qPrintable(written);
        auto* copy = Make<TVellIcon>("Icon");
        copy->SetXmlNode(icon->XmlNode());
        EXPECT_EQ(icon->SvgDataValue(), copy->SvgDataValue()) << c.name;
        EXPECT_EQ(icon->IconDataValue(), copy->IconDataValue()) << c.name;
        EXPECT_EQ(icon->RotationAngle(), copy->RotationAngle()) << c.name;
        EXPECT_EQ(icon->FlipHorizontal(), copy->FlipHorizontal()) << c.name;
        EXPECT_EQ(icon->FlipVertical(), copy->FlipVertical()) << c.name;
        // Written once more, the element is the same.
        EXPECT_EQ(written.section("<icon>", 1), ElementText(*copy).section("<icon>", 1)) << c.name;
    }
}

TEST_F(IconKindsTest, StoredBitmapIdOfALibraryIconIgnoresAStaleFile)
{
    // Just the id counts here; the picture is never drawn, so its unset pixels do no harm.
    finder.Pngs.insert("glass.png", QImage(8, 8, QImage::Format_ARGB32));
    auto* icon = Make<TVellIcon>("Icon");
    TIconAssetData d;
    d.ID = "glass.png";
    d.URL = "/gone/glass.png";
    icon->SetIconData(&d);
    auto* copy = Make<TVellIcon>("Icon");
    copy->SetXmlNode(icon->XmlNode());
    // The library has the id, so the stored path is not taken.
    EXPECT_EQ("glass.png", copy->IconData().ID);
    EXPECT_TRUE(copy->IconData().URL.isEmpty());
}

TEST_F(IconKindsTest, AvatarLayoutFollowsPlateBorderAndShape)
{
    auto* avatar = Make<TVellAvatarEx>("AvatarEx2");
    EXPECT_EQ(120, avatar->Width());
    EXPECT_EQ(0xFF999999u, avatar->PlateFill());
    EXPECT_EQ(0xFF666666u, avatar->BorderColor());
    // (120 - 2 x 2) x 0.85, centred, standing on the plate's bottom.
    EXPECT_NEAR(98.6, avatar->GlyphRect().width(), 1e-4);
    // Exact centring would give (120 - 98.6) / 2 = 10.7, yet the left edge expected is the whole
    // number 11, while the width and the top keep their fractions.
    EXPECT_NEAR(11, avatar->GlyphRect().left(), 1e-4);
    EXPECT_NEAR(120 - 98.6 - 2, avatar->GlyphRect().top(), 1e-4);
    avatar->SetAvatarShapeStyle(TVellAvatarShapeStyle::asCircle);
    // In a circle the glyph is the largest square that fits inside the border: the radius is (120
    // - 2 x 2) / 2 = 58 and the side 58 times the root of two, about 82. Here it is centred both
    // ways and no longer stands on the bottom.
    EXPECT_NEAR(std::sqrt(2.0) * 58, avatar->GlyphRect().width(), 1e-4);
    EXPECT_NEAR(60, avatar->GlyphRect().center().x(), 1e-4);
    EXPECT_NEAR(60, avatar->GlyphRect().center().y(), 1e-4);

    TRange sixteen(16, 1, 16, 1);
    avatar->SetThickness(&sixteen);
    // Two borders of 16 take 32, more than the 30 available, so no room is left for a glyph. At 40
    // there are 8 left and it shows again.
    avatar->SetSize(QSizeF(30, 30));
    EXPECT_FALSE(avatar->GlyphVisible());
    avatar->SetSize(QSizeF(40, 40));
    EXPECT_TRUE(avatar->GlyphVisible());
}

TEST_F(IconKindsTest, AvatarColourStylesAndGlyphOfEachStyle)
{
    // Doctor is left out on purpose, for the missing glyph below. The finder is filled before the
    // avatar is made so that its first glyph can be found.
    for (auto style : {TVellAvatarStyle::Contact, TVellAvatarStyle::Secret, TVellAvatarStyle::Profile})
        finder.Svgs.insert(TVellAvatarEx::GlyphName(style), SquareSvg);
    auto* avatar = Make<TVellAvatarEx>("AvatarEx2");
    EXPECT_EQ("kxiconfontB", avatar->Glyph().FontName);
    EXPECT_EQ(0xE904, avatar->Glyph().FontCode);
    avatar->SetAvatarType(TVellAvatarStyle::Profile);
    EXPECT_EQ("KxIonicons", avatar->Glyph().FontName);
    EXPECT_EQ(0xF2D8, avatar->Glyph().FontCode);
    // A style whose glyph is missing keeps the glyph it had.
    avatar->SetAvatarType(TVellAvatarStyle::Doctor);
    EXPECT_EQ(0xF2D8, avatar->Glyph().FontCode);

    avatar->SetIconColorStyle(TVellAvatarColorStyle::asGray);
    // The colour is set while the gray style hides it: plate and glyph keep the fixed gray and
    // white. It must still be remembered, because the normal style shows it below.
    avatar->SetAvatarColor(0xFFFF0000);
    EXPECT_EQ(0xFFCCCCCCu, avatar->PlateFill());
    EXPECT_EQ(0xFFFFFFFFu, avatar->GlyphColor());
    avatar->SetIconColorStyle(TVellAvatarColorStyle::asNormal);
    EXPECT_EQ(0xFFFF0000u, avatar->GlyphColor());
}

TEST_F(IconKindsTest, AvatarDrawsPlateAndGlyphAtTwoZoomsAndRoundTrips)
{
    finder.Svgs.insert(TVellAvatarEx::GlyphName(TVellAvatarStyle::Contact), SquareSvg);
    finder.Svgs.insert(TVellAvatarEx::GlyphName(TVellAvatarStyle::User), SquareSvg);
    auto* avatar = Make<TVellAvatarEx>("AvatarEx2");
    avatar->SetAvatarType(TVellAvatarStyle::User);
    avatar->SetAvatarShapeStyle(TVellAvatarShapeStyle::asCircle);
    avatar->SetAvatarBorderColor(0xFF3366CC);
    for (qreal zoom : {1.0, 2.0}) {
        const QImage image = Draw(*avatar, zoom);
        // The glyph (a square) in the middle, the plate around it, nothing in the corner.
        EXPECT_EQ(0xFFFFFFFFu, image.pixel(image.width() / 2, image.height() / 2)) << zoom;
        // At zoom 1 the glyph starts near x = 19 and the border ends at 2, so 12 hits the plate
        // between them. The colour given to SetAvatarBorderColor is thus the plate's fill here.
        EXPECT_EQ(0xFF3366CCu, image.pixel(int(12 * zoom), image.height() / 2)) << zoom;
        EXPECT_EQ(0, qAlpha(image.pixel(1, 1))) << zoom;
    }
    auto* copy = Make<TVellAvatarEx>("AvatarEx2");
    copy->SetXmlNode(avatar->XmlNode());
    EXPECT_EQ(TVellAvatarStyle::User, copy->AvatarType());
    EXPECT_EQ(TVellAvatarShapeStyle::asCircle, copy->AvatarShapeStyle());
    EXPECT_EQ(0xFF3366CCu, copy->AvatarBorderColor());
    EXPECT_EQ(0xE902, copy->Glyph().FontCode);
    EXPECT_TRUE(ElementText(*avatar).contains("<avatarType>User</avatarType>"));
    EXPECT_FALSE(ElementText(*avatar).contains("<thickness>")) << "the default is not written";
}

TEST(SvgGlyph, StripsSizeAttributesAndDrawsToTheDrawingsOwnBounds)
{
    // The path lies at 500 to 600, far outside the declared view box of 10 x 10, so honouring that
    // box would give an empty image.
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
                           R"(<path id="glyph" d="M500 500h100v100h-100z"/></svg>)";
    const QByteArray stripped = StripSvgSizeAttributes(svg);
    EXPECT_FALSE(stripped.contains("viewBox"));
    EXPECT_FALSE(stripped.contains("width"));
    const QImage image = RenderSvgGlyph(stripped, QSize(16, 16), Qt::red);
    EXPECT_EQ(0xFFFF0000u, image.pixel(0, 0));
    // Ink in both opposite corners means the drawing's 100 x 100 bounds were scaled onto the whole
    // 16 x 16 image.
    EXPECT_EQ(0xFFFF0000u, image.pixel(15, 15));
    // The two functions fail differently: stripping throws on text that is not XML, while
    // rendering returns a null image that the caller has to check for.
    EXPECT_THROW(StripSvgSizeAttributes("not xml <"), EPlainError);
    EXPECT_TRUE(RenderSvgGlyph("not svg", QSize(16, 16), Qt::red).isNull());
}

TEST(IconValues, ParseTheirTextForms)
{
    TIconAssetData icon;
    icon.ParseValue(QStringLiteral("home_24#C:\\icons\\home.png"));
    EXPECT_EQ("home_24", icon.ID);
    EXPECT_EQ("C:\\icons\\home.png", icon.URL);
    // Without a # the whole text is the path. The id from the parse before must be cleared, and a
    // value with a path but no id counts as empty.
    icon.ParseValue(QStringLiteral("/a/b.png"));
    EXPECT_TRUE(icon.IsEmpty());
    EXPECT_EQ("/a/b.png", icon.URL);
    TSvgAssetData svg;
    svg.ParseValue(QStringLiteral("LineIcons#59000#C:\\f\\a.svg"));
    EXPECT_EQ("LineIcons", svg.FontName);
    EXPECT_EQ(59000, svg.FontCode);
    EXPECT_EQ("C:\\f\\a.svg", svg.URL);
    // A code that is no number empties the value, and nothing of the LineIcons glyph parsed before
    // may remain.
    svg.ParseValue(QStringLiteral("LineIcons#x#"));
    EXPECT_TRUE(svg.IsEmpty());
    EXPECT_EQ("kxiconfontB_E900.svg", SvgIconName("kxiconfontB", 59648));
    // A code above FFFF keeps all five digits and is not cut to four.
    EXPECT_EQ("kxiconfontA_F01C9.svg", SvgIconName("kxiconfontA", 0xF01C9));
}

} // namespace
