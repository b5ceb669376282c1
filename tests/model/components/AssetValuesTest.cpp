/*
 * Checks the value types behind icon, SVG glyph and corner radius properties. The asset tests feed
 * text into ParseValue, look at the fields it was split into, and compare ToValue with the joined
 * form. The picture test shows that an icon holds on to its decoded image until another path is
 * parsed. The radius tests share a fixture whose component supplies the size that limits the
 * radius, so each resize there is followed by a call that works the limit out again.
 */
#include "ComTestKinds.h"

#include "model/components/core/UWorkerTypes.h"
#include "common/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace ComTest;

TEST(IconAssetValue, ParsesIdAndPathAtTheFirstHash)
{
    TIconAssetData icon;
    icon.ParseValue(QStringLiteral("home_24#/icons/home#1.png"));
    EXPECT_EQ("home_24", icon.ID);
    EXPECT_EQ("/icons/home#1.png", icon.URL);
    EXPECT_EQ(QVariant("home_24#/icons/home#1.png"), icon.ToValue());

    // The same icon is used again, so the empty ID shows that parsing cleared home_24 instead of
    // leaving it behind.
    icon.ParseValue(QStringLiteral("/icons/plain.png"));
    EXPECT_TRUE(icon.IsEmpty()) << "no hash: no id";
    EXPECT_EQ("/icons/plain.png", icon.URL);

    icon.ParseValue(QVariant());
    EXPECT_EQ("/icons/plain.png", icon.URL) << "an empty value changes nothing";
}

TEST(IconAssetValue, ReadsItsPictureOnceAndForgetsItOnANewPath)
{
    const QString folder = TestSupport::NewTempFolder();
    QImage red(4, 3, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder + "/red.png"));
    TestSupport::WriteAll(folder + "/broken.png", "not a picture");

    TIconAssetData icon;
    icon.ParseValue(QString("red#" + folder + "/red.png"));
    const QImage* bitmap = icon.GetBitmap();
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(QSize(4, 3), bitmap->size());
    // With the file gone, a second read from disk could not succeed, so getting the same pointer
    // back proves the image was held.
    QFile::remove(folder + "/red.png");
    EXPECT_EQ(bitmap, icon.GetBitmap()) << "kept, not read again";

    icon.ParseValue(QString("bad#" + folder + "/broken.png"));
    EXPECT_EQ(nullptr, icon.GetBitmap()) << "an undecodable file gives no picture";
    icon.ParseValue(QString("gone#" + folder + "/missing.png"));
    EXPECT_EQ(nullptr, icon.GetBitmap());
}

TEST(SvgAssetValue, ParsesFontCodeAndPath)
{
    // A code that is not a number gives -1. LineIcons#12 has a single hash, so 12 is taken as the
    // path and not as the code, and text without a hash is all path.
    struct {
        const char* text;
        const char* font;
        int code;
        const char* path;
        bool empty;
    } cases[] = {
        {"LineIcons#59000#/f/a.svg", "LineIcons", 59000, "/f/a.svg", false},
        {"LineIcons#x#", "LineIcons", -1, "", true},
        {"LineIcons#12", "LineIcons", -1, "12", true},
        {"/only/path.svg", "", -1, "/only/path.svg", true},
    };
    for (const auto& c : cases) {
        TSvgAssetData glyph;
        glyph.ParseValue(QString::fromLatin1(c.text));
        EXPECT_EQ(c.font, glyph.FontName) << c.text;
        EXPECT_EQ(c.code, glyph.FontCode) << c.text;
        EXPECT_EQ(c.path, glyph.URL) << c.text;
        EXPECT_EQ(c.empty, glyph.IsEmpty()) << c.text;
    }
    const TSvgAssetData glyph(QStringLiteral("Font"), 7, QStringLiteral("/g.svg"));
    EXPECT_EQ(QVariant("Font#7#/g.svg"), glyph.ToValue());
}

class RadiusTest : public ::testing::Test {
protected:
    // Declaration order matters: the layer and root must exist before com is made, and com before
    // radius takes its pointer.
    TFakePageLayer layer;
    std::unique_ptr<TFakeGroup> root = NewRoot(&layer);
    TTestKind* com = NewCom<TTestKind>(*root, &layer);
    TRadiusObject radius{com};
};

TEST_F(RadiusTest, AbsoluteRadiusIsClampedToHalfTheShortSideAndNeverRaisedBack)
{
    com->SetSize(QSizeF(40, 100));
    // Half of the short side 40 is 20, so the requested 30 is cut to 20.
    radius.InitValue(false, 30);
    EXPECT_EQ(20, radius.Radius()->Value());
    EXPECT_EQ(20, radius.Radius()->Max());
    com->SetSize(QSizeF(20, 100));
    radius.VerifyRadius();
    EXPECT_EQ(10, radius.Radius()->Value());
    // The limit grows back to 20 but the value stays at 10, because the earlier, larger radius is
    // not remembered.
    com->SetSize(QSizeF(40, 100));
    radius.VerifyRadius();
    EXPECT_EQ(10, radius.Radius()->Value());
    EXPECT_EQ(20, radius.Radius()->Max());
    // A kind that publishes Radius has its panel row refreshed.
    EXPECT_TRUE(layer.Notified.contains("Radius"));
}

TEST_F(RadiusTest, PercentRadiusDrawsAShareOfHalfTheShortSide)
{
    com->SetSize(QSizeF(40, 100));
    // Half of the short side is 20, and 50 percent of that is 10.
    radius.InitValue(true, 50);
    EXPECT_EQ(10, radius.UsedRadiusValue());
    EXPECT_EQ(100, radius.Radius()->Max());
    radius.InitValue(true, 80);
    com->SetSize(QSizeF(40, 40));
    // The number 80 is kept as it stands and then clamped to 40 / 2 = 20. Converting the
    // percentage would have given 16.
    radius.SetIsPercent(false);
    EXPECT_EQ(20, radius.Radius()->Value()) << "switching to absolute clamps";
    // The value 7 and the step 2 are taken over, while the given maximum of 5000 gives way to the
    // limit of 20 from the component's size.
    TRange given(7, 0, 5000, 2);
    radius.SetRadius(&given);
    EXPECT_EQ(7, radius.UsedRadiusValue());
    EXPECT_EQ(2, radius.Radius()->Frequency());
    EXPECT_EQ(20, radius.Radius()->Max());
}
