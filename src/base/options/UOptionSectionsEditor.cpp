/*
 * Puts fields of five option sections back to their defaults by plain assignment; no change is
 * announced, and the options argument does not alter the outcome. The values repeat the
 * initializers in the class declarations, so a default must be changed in both places, or a new
 * object and a restored one would differ. A field not assigned here keeps its value through a
 * restore.
 */
#include "base/options/UOptionSectionsEditor.h"

// LastLinkAnimateType is left out, like the three remembered maps, so the animation chosen last
// outlives a restore.
void TWorkerData::RestoreDefaultOption(TOptions options)
{
    ImportImageMethod = 0;
    IsImportImageComIsOriginSize = true;
    IsImportImageComIsCompress = false;
    IsDisplayBadLinkFrm = true;
    IsDisplayDragLinkGuide = true;
    IsSnapAlign = true;
    IsSnapToGrid = false;
    IsShowGrid = false;
    GridSize = 10;
    GridLineColor = 0xFF41C7D6;
    SnapLineColor = 0xFF41C7D6;
    IsPageWorkShellFrameDefault = true;
    PageWorkerShellFrameFillColor = 0xFF666666;
    PageWorkerShellFrameStrokeColor = 0xFF707070;
    PageworkerShellMode = UPlotvaneOptionsTypes::TShellOS::SoIOS;
    PageworkerShellDrawMode = UPlotvaneOptionsTypes::TShellDrawMode::SmNormal;
    OldPageWorkerBackground = 0xFFFAFAFA;
    GuideLineColor = 0xFF41C7D6;
    RulerMode = UPlotvaneOptionsTypes::TVellRulerMode::rmPixel;
    IsShowRuler = false;
    IsShowGuideLines = false;
    IsLastShowGuideLines = false;
    // Kept out of the options file but still reset, so a restore undoes a change made during the
    // run.
    IsShowShellFrame = true;
    GroupFreezeBgTransparency = UPlotvaneOptionsTypes::TFreezeState::FsLightVisible;
    IsPasteComAtSamePlace = false;
    IsSelectComIntersect = false;
    IsPromptTransToPopupPanel = true;
    IsShowComLinkFlag = true;
    IsShowComInteractiveTargetFlag = true;
    IsProportionLocked = false;
    MultiComAdjustBoundMode = UPlotvaneOptionsTypes::TMultiComAdjustBoundMode::csmPerCom;
    IsPromptWhenRepeaterEdited = true;
}

// IsCorrectDisplayLinkArea and ControllerQuickToolBarPos are not assigned, so the toolbar position
// survives a restore.
void TPreviewData::RestoreDefaultOption(TOptions options)
{
    IsPreviewDisplayLinkArea = false;
    IsPreviewLinkAreaWhenHover = false;
    IsPreviewDisplayCommentComs = true;
    IsPreviewDisplayRemark = true;
    IsPreviewDisplayPageRemark = false;
    IsPreviewSwitchPanel = false;
    PreviewShellOS = UPlotvaneOptionsTypes::TShellOS::SoIOS;
    PreviewShellDrawMode = UPlotvaneOptionsTypes::TShellDrawMode::SmNormal;
    PreviewBackgroundColor = 0xFFC4C4C4;
    PreviewScale = 1.0f;
    IsControllerQuickToolbarExpanded = true;
    IsShowControllerQuickToolbar = true;
    IsShowControllerPanel = true;
    IsShowRemarkFlag = false;
    IsHintLinksWhenClick = true;
    IsScrollComments = true;
    IsFullScreen = true;
    IsPromptyFullScreen = true;
}

void TPrintData::RestoreDefaultOption(TOptions options)
{
    ZoomScale = 100;
    IsCenterLocation = true;
    ImgScale = 2;
    MarginLeft = 1.0f;
    MarginTop = 1.0f;
    MarginRight = 1.0f;
    MarginBottom = 1.0f;
    Copies = 1;
}

void TPropertiesPanelData::RestoreDefaultOption(TOptions options)
{
    IsExpandLinkPanel = true;
    IsExpandInteractivePanel = false;
    IsShowComProperties = true;
    ComPropertiesShow = UPlotvaneOptionsTypes::TVellComPropPanelType::PtProperty;
}

void TCloudData::RestoreDefaultOption(TOptions options)
{
    // Emptying the map forgets every project whose tips were turned off; NoShowUpgradePolicy is
    // not touched and keeps its value.
    NoShowTips.clear();
    ShowContributorsTips = true;
}
