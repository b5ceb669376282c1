/*
 * Checks artwork lookup by name and the helpers that turn text into colours. Most image tests make
 * a TResourceManager of their own, so what they find comes from their own calls: GetPicRes loads
 * on demand, GetBmpData looks only at what is already held, and AddBitmap stores an image under a
 * name. ReviewArtwork instead draws from the shared manager and saves a sheet for a person to look
 * at. The colour tests run tables of inputs against exact values.
 */
#include "base/utils/UAppRes.h"

#include "common/TestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Stops at the first pixel that is not fully transparent. A null image has no rows, so it gives
// false too.
bool HasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

TEST(AppResTest, ImagesLoadOnceFromTheCompiledArtwork)
{
    TResourceManager manager;
    // Has to come before GetPicRes: once that has loaded the image, the same call returns it, as
    // checked below.
    EXPECT_EQ(manager.GetBmpData("winClose"), nullptr); // never loads
    const QImage* first = manager.GetPicRes("winClose");
    ASSERT_NE(first, nullptr);
    // Equal pointers, not just equal pictures, show that the second request reused the stored
    // image.
    EXPECT_EQ(manager.GetPicRes("winClose"), first);
    EXPECT_EQ(manager.GetBmpData("winClose"), first);
    // The size is divided by the device pixel ratio, so 32 pixels at a ratio of 2 would also read
    // as 16.
    EXPECT_EQ(first->deviceIndependentSize().toSize(), QSize(16, 16));
    EXPECT_TRUE(HasInk(*first));
    // Names are the resource names, whatever their letter case in the call.
    ASSERT_NE(manager.GetPicRes("tips_hover"), nullptr);
    EXPECT_EQ(manager.GetPicRes("tips_hover")->deviceIndependentSize().toSize(), QSize(20, 20));
    // Two names were loaded; asking for them again added nothing.
    EXPECT_EQ(manager.Count(), 2);
}

// The editor's marks are stored in mixed case and asked for so; the other
// artwork is stored in lower case and found whatever the case of the call.
TEST(AppResTest, ArtworkIsFoundByItsNameAsWrittenOrInLowerCase)
{
    TResourceManager manager;
    for (const char* name : {"linkFlag", "entryFlag", "remarkFlag", "linkedSource", "winClose", "WINMIN", "tips"}) {
        const QImage* image = manager.GetPicRes(name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_TRUE(HasInk(*image)) << name;
    }
}

// A missing name stays missing until the program puts its own image under
// that name.
TEST(AppResTest, MissingImagesStayMissingUntilOneIsAdded)
{
    TResourceManager manager;
    EXPECT_EQ(manager.GetPicRes("no_such_picture"), nullptr);
    // Asked twice so that a remembered miss also has to answer null and stay out of the count.
    EXPECT_EQ(manager.GetPicRes("no_such_picture"), nullptr);
    EXPECT_EQ(manager.Count(), 0);

    QImage drawn(3, 3, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::red);
    const QImage* added = manager.AddBitmap("no_such_picture", drawn);
    EXPECT_EQ(manager.GetPicRes("no_such_picture"), added);
    EXPECT_EQ(added->size(), QSize(3, 3));
}

TEST(AppResTest, AddedBitmapReplacesTheEntry)
{
    TResourceManager manager;
    QImage red(4, 4, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    QImage blue(8, 8, QImage::Format_ARGB32_Premultiplied);
    blue.fill(Qt::blue);
    manager.AddBitmap("shell", red);
    // The second add must win: a size of 4 by 4 or a count of 2 would mean the red image was still
    // held.
    const QImage* stored = manager.AddBitmap("shell", blue);
    EXPECT_EQ(manager.GetBmpData("shell"), stored);
    EXPECT_EQ(stored->size(), QSize(8, 8));
    EXPECT_EQ(manager.Count(), 1);
}

TEST(AppResTest, ReviewArtwork)
{
    const char* names[] = {"winClose", "winClose_b", "winMin", "winMenuDown", "help",
                           "tips", "tips_hover", "tips_down"};
    // Ten cells of 44 pixels: eight names and two sync images. Another image needs a wider sheet.
    QImage sheet(10 * 44, 44, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xF4, 0xF4, 0xF4));
    QPainter painter(&sheet);
    int x = 0;
    for (const char* name : names) {
        const QImage* image = GetResourceManager().GetPicRes(name);
        ASSERT_NE(image, nullptr) << name;
        if (QString(name).endsWith("_b") || QString(name) == "winMenuDown")
            painter.fillRect(QRect(x, 0, 44, 44), QColor(0x40, 0x40, 0x40));
        painter.drawImage(QRect(x + 2, 2, 40, 40), *image);
        x += 44;
    }
    for (const QImage* image : {&SyncStateNoneImage(), &SyncStateExceptImage()}) {
        ASSERT_FALSE(image->isNull());
        painter.drawImage(QRect(x + 2, 2, 40, 40), *image);
        x += 44;
    }
    // The painter must let go of the sheet before it is saved.
    painter.end();
    TestSupport::SaveImageForReview(sheet, "artwork");
}

TEST(AppResTest, ColoursAreFoundByNameOrHexText)
{
    struct Case {
        QString Text;
        Fmx::TAlphaColor Expected;
    };
    // Blanks around the text and letter case are ignored, and found colours are opaque. Three
    // digits are doubled one by one, so #abc gives AABBCC; hex without a prefix or with four
    // digits gives 0.
    const Case cases[] = {
        {"blue", 0xFF5D9CEC},
        {QString::fromUtf8("藍色"), 0xFF5D9CEC},
        {QString::fromUtf8("兰"), 0xFF5D9CEC},
        {" RED\t", 0xFFED5555},
        {"#5d9cec", 0xFF5D9CEC},
        {"$ED5555", 0xFFED5555},
        {"grey", 0xFFA0A0A0},
        {"#abc", 0xFFAABBCC},
        {"#1a2", 0xFF11AA22},
        {"#123456", 0xFF123456},
        {"#abcd", 0},
        {"abc", 0},
        {"", 0},
        {"#ggg", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorFromText(c.Text), c.Expected) << c.Text.toStdString();
    EXPECT_EQ(ColorTable().size(), 12u);
    EXPECT_FALSE(IsHexColorText("#12345"));
    EXPECT_TRUE(IsHexColorText(" #ABCDEF "));
}

TEST(AppResTest, NextTableColorSkipsExclusionsWithoutWrapping)
{
    struct Case {
        Fmx::TAlphaColor Exclude1, Exclude2;
        int Index;
        Fmx::TAlphaColor Expected;
        int IndexAfter;
    };
    // The index ends one past the entry returned: with red excluded at 0, entry 1 is returned and
    // the index becomes 2.
    const Case cases[] = {
        {0xFFED5555, 0, 0, 0xFFFC8D52, 2},          // red excluded: orange
        {0, 0, 12, 0xFFED5555, 1},                   // past the end: from the top
        {0, 0, 3, 0xFFA0D468, 4},                    // green at 3
        {0xFFA0A0A0, 0, 11, 0xFFA0A0A0, 12},         // last entry excluded: no wrap
        {0xFFC0C0C0, 0xFFA0A0A0, 10, 0xFFC0C0C0, 11}, // all left excluded: the start colour
    };
    for (const Case& c : cases) {
        // A copy, because the call moves the index it is given.
        int index = c.Index;
        EXPECT_EQ(NextTableColor(c.Exclude1, c.Exclude2, index), c.Expected) << c.Index;
        EXPECT_EQ(index, c.IndexAfter) << c.Index;
    }
}
