/*
 * Turns a theme into the full set of node colours. Each theme supplies a strong and a pale colour,
 * which are spread over the style's fields together with fixed black and white. Until a theme is
 * set, the colours stay 0, which is fully transparent, though the style already reports the blue
 * theme.
 */
#include "base/utils/UMindMapTypes.h"

#include "base/core/SystemUtils.h"
#include "base/utils/USysUtils.h"

namespace UMindMapTypes {

namespace {

struct TThemeColors {
    Fmx::TAlphaColor Main;
    Fmx::TAlphaColor Page;
};

TThemeColors ThemeColors(TWorkerTheme theme)
{
    switch (theme) {
    case TWorkerTheme::wtBlue:
        return {0xFF73A1BF, 0xFFEEF3F6};
    case TWorkerTheme::wtGreen:
        return {0xFF73BF76, 0xFFEEF6EE};
    case TWorkerTheme::wtYellow:
        return {0xFFB08D00, 0xFFFBF7E5};
    case TWorkerTheme::wtRed:
        return {0xFFBF7373, 0xFFF6EEEE};
    case TWorkerTheme::wtGrey:
        return {0xFF8A8A8A, 0xFFDFDFDF};
    case TWorkerTheme::wtBlack:
        return {0xFF000000, 0xFFE6E6E6};
    }
    RaiseUnknownError();
}

} // namespace

TNodeStyle::TNodeStyle() : FontName(GetSystemFontFamily()) {}

void TNodeStyle::SetTheme(TWorkerTheme theme)
{
    // Looked up before any field is written, so an unknown theme that raises leaves the style as
    // it was.
    const TThemeColors colors = ThemeColors(theme);
    FTheme = theme;
    BackgroundColor = 0xFFFFFFFF;
    ModulColor = colors.Main;
    ModulStrokeColor = colors.Main;
    PageStrokeColor = colors.Main;
    LinkColor = colors.Main;
    ModulFontColor = 0xFFFFFFFF;
    PageColor = colors.Page;
    PageFontColor = 0xFF000000;
}

} // namespace UMindMapTypes
