/*
 * Puts the flow chart and page property sections back to their defaults. Both resets ignore the
 * options value and assign every field of their section, so nothing in it survives. The values
 * repeat the header's initialisers, and the two must be changed together.
 */
#include "base/options/UOptionSectionsViews.h"

void TFlowChartData::RestoreDefaultOption(TOptions options)
{
    PageScale = 0.5f;
    IsUseDefaultPageScale = true;
    IsShowDeviceShell = true;
    PageShowMode = UPlotvaneOptionsTypes::TFlowChartShowMode::smAutoLineWarp;
    RowPageCount = 6;
    BackgroundColor = 0xFFE5E5E5;
    ShowLinkLineMode = UPlotvaneOptionsTypes::TShowLinkLineMode::lmShowAll;
    LinkLineColor = 0xFFFF0000;
    PageSelectedLinkLineColor = 0xFFFF0000;
    // Opaque, with red 65, green 199 and blue 214, which sets the border apart from the red link
    // lines.
    PageSelectedBorderColor = 0xFF41C7D6;
    SelectedPageFreezeLinkLine = true;
    ShellBackgroundColor = 0xFFFAFAFA;
    ShellBorderColor = 0xFF999999;
    ShellScreenBorderColor = 0xFFBBBBBB;
    ShellScreenBorderVisible = true;
    ShellStyle = UPlotvaneOptionsTypes::TShellStyle::sWireframe;
    ShellIsShowVolumnButtons = true;
    ExportImageBackgroundTransparent = false;
    ExportImageContainLinkLine = true;
    IsShowPageRamarkPanel = false;
    PageTitleColor = 0xFF000000;
    PageIndexTitleColor = 0xFF000000;
    IsShowHideNode = true;
    IsShowNodeParentHidden = false;
}

void TPagePropertyData::RestoreDefaultOption(TOptions options)
{
    ApplyTo = UPlotvaneOptionsTypes::TPagePropsApplyRang::paAll;
    ApplyPageSize = true;
    ApplyPageColor = true;
    ApplyFontSize = true;
    ApplyFontFamily = true;
}
