/*
 * Checks how a mind map node style takes its colours from a theme. A new style names a theme but
 * holds zero colours until SetTheme writes them, and a value that is no theme must raise before
 * anything is changed. The colour table is compared in full for the themes listed.
 */
#include "base/utils/UMindMapTypes.h"

#include "base/core/Error.h"

#include <QFontDatabase>
#include <QMetaEnum>
#include <gtest/gtest.h>

namespace {

using UMindMapTypes::TNodeStyle;
using UMindMapTypes::TWorkerTheme;

TEST(MindMapTypesTest, NewStyleHasNoColoursUntilAThemeIsWritten)
{
    TNodeStyle style;
    EXPECT_EQ(style.Theme(), TWorkerTheme::wtBlue);
    for (Fmx::TAlphaColor color : {style.BackgroundColor, style.ModulColor, style.ModulStrokeColor,
                                   style.ModulFontColor, style.PageColor, style.PageStrokeColor,
                                   style.PageFontColor, style.LinkColor})
        EXPECT_EQ(color, 0u);
    EXPECT_TRUE(style.IsGradient);
    EXPECT_EQ(style.FontSize, 12.0f);
    EXPECT_EQ(style.FontName, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_EQ(style.StrokeThickness, 1u);
    EXPECT_EQ(style.StrokeDash, Fmx::TStrokeDash::Solid);
    EXPECT_TRUE(style.BorderVisible);

    // Sets the theme the style already reports. SetTheme therefore must not return early when the
    // theme is unchanged, or the colours would stay zero.
    style.SetTheme(TWorkerTheme::wtBlue);
    EXPECT_EQ(style.ModulColor, 0xFF73A1BFu);
}

TEST(MindMapTypesTest, ThemeColours)
{
    // Main serves four fields at once: node fill, node stroke, page stroke and link. Page is the
    // pale background that goes with it.
    const struct {
        TWorkerTheme Theme;
        const char* Name;
        Fmx::TAlphaColor Main;
        Fmx::TAlphaColor Page;
    } cases[] = {
        {TWorkerTheme::wtBlue, "wtBlue", 0xFF73A1BF, 0xFFEEF3F6},
        {TWorkerTheme::wtGreen, "wtGreen", 0xFF73BF76, 0xFFEEF6EE},
        {TWorkerTheme::wtYellow, "wtYellow", 0xFFB08D00, 0xFFFBF7E5},
        {TWorkerTheme::wtRed, "wtRed", 0xFFBF7373, 0xFFF6EEEE},
        {TWorkerTheme::wtGrey, "wtGrey", 0xFF8A8A8A, 0xFFDFDFDF},
        {TWorkerTheme::wtBlack, "wtBlack", 0xFF000000, 0xFFE6E6E6},
    };
    const QMetaEnum names = QMetaEnum::fromType<TWorkerTheme>();
    // One style is reused for the whole table, so a colour that SetTheme failed to write would
    // still show the previous theme's value.
    TNodeStyle style;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_STREQ(names.valueToKey(static_cast<int>(c.Theme)), c.Name);
        style.SetTheme(c.Theme);
        EXPECT_EQ(style.Theme(), c.Theme);
        EXPECT_EQ(style.BackgroundColor, 0xFFFFFFFFu);
        EXPECT_EQ(style.ModulColor, c.Main);
        EXPECT_EQ(style.ModulStrokeColor, c.Main);
        EXPECT_EQ(style.PageStrokeColor, c.Main);
        EXPECT_EQ(style.LinkColor, c.Main);
        EXPECT_EQ(style.ModulFontColor, 0xFFFFFFFFu);
        EXPECT_EQ(style.PageColor, c.Page);
        EXPECT_EQ(style.PageFontColor, 0xFF000000u);
    }
}

TEST(MindMapTypesTest, UnknownThemeRaisesAndChangesNothing)
{
    TNodeStyle style;
    // Red differs from the starting theme, so both a partial change and a fall back to the default
    // would show up in the checks after the error.
    style.SetTheme(TWorkerTheme::wtRed);
    try {
        style.SetTheme(static_cast<TWorkerTheme>(6));
        // Reached only if nothing was thrown; it leaves the test at once.
        FAIL() << "no error";
    } catch (const EPlainError& error) {
        EXPECT_EQ(error.Message(), "UnKnown Error.");
    }
    EXPECT_EQ(style.Theme(), TWorkerTheme::wtRed);
    EXPECT_EQ(style.ModulColor, 0xFFBF7373u);
}

} // namespace
