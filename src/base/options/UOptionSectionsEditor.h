#pragma once
// Option sections: page editor, run mode, print, property panel and cloud.
// Field names, their order and defaults are those of the options file; only
// RestoreDefaultOption decides which survive a restore.
#include "base/options/UOptionSectionsBase.h"
#include "base/options/UOptionSectionsMaps.h"
#include "platform/fmx/TBrush.h"

#include <QPoint>
#include <QString>

class TWorkerData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(int ImportImageMethod MEMBER ImportImageMethod)
    Q_PROPERTY(bool IsImportImageComIsOriginSize MEMBER IsImportImageComIsOriginSize)
    Q_PROPERTY(bool IsImportImageComIsCompress MEMBER IsImportImageComIsCompress)
    Q_PROPERTY(UGlobalTypes::TVellLinkAnimateType LastLinkAnimateType MEMBER LastLinkAnimateType)
    Q_PROPERTY(bool IsDisplayBadLinkFrm MEMBER IsDisplayBadLinkFrm)
    Q_PROPERTY(bool IsDisplayDragLinkGuide MEMBER IsDisplayDragLinkGuide)
    Q_PROPERTY(bool IsSnapAlign MEMBER IsSnapAlign)
    Q_PROPERTY(bool IsSnapToGrid MEMBER IsSnapToGrid)
    Q_PROPERTY(bool IsShowGrid MEMBER IsShowGrid)
    Q_PROPERTY(int GridSize MEMBER GridSize)
    Q_PROPERTY(quint32 GridLineColor MEMBER GridLineColor)
    Q_PROPERTY(quint32 SnapLineColor MEMBER SnapLineColor)
    Q_PROPERTY(bool IsPageWorkShellFrameDefault MEMBER IsPageWorkShellFrameDefault)
    Q_PROPERTY(quint32 PageWorkerShellFrameFillColor MEMBER PageWorkerShellFrameFillColor)
    Q_PROPERTY(quint32 PageWorkerShellFrameStrokeColor MEMBER PageWorkerShellFrameStrokeColor)
    Q_PROPERTY(UPlotvaneOptionsTypes::TShellOS PageworkerShellMode MEMBER PageworkerShellMode)
    Q_PROPERTY(UPlotvaneOptionsTypes::TShellDrawMode PageworkerShellDrawMode MEMBER PageworkerShellDrawMode)
    Q_PROPERTY(quint32 OldPageWorkerBackground MEMBER OldPageWorkerBackground)
    Q_PROPERTY(quint32 GuideLineColor MEMBER GuideLineColor)
    Q_PROPERTY(UPlotvaneOptionsTypes::TVellRulerMode RulerMode MEMBER RulerMode)
    Q_PROPERTY(bool IsShowRuler MEMBER IsShowRuler)
    Q_PROPERTY(bool IsShowGuideLines MEMBER IsShowGuideLines)
    Q_PROPERTY(bool IsLastShowGuideLines MEMBER IsLastShowGuideLines)
    Q_PROPERTY(bool IsShowShellFrame MEMBER IsShowShellFrame)
    Q_CLASSINFO("kxIgnore:IsShowShellFrame", "")
    Q_PROPERTY(UPlotvaneOptionsTypes::TFreezeState GroupFreezeBgTransparency MEMBER GroupFreezeBgTransparency)
    Q_PROPERTY(bool IsPasteComAtSamePlace MEMBER IsPasteComAtSamePlace)
    Q_PROPERTY(bool IsSelectComIntersect MEMBER IsSelectComIntersect)
    Q_PROPERTY(bool IsPromptTransToPopupPanel MEMBER IsPromptTransToPopupPanel)
    Q_PROPERTY(bool IsShowComLinkFlag MEMBER IsShowComLinkFlag)
    Q_PROPERTY(bool IsShowComInteractiveTargetFlag MEMBER IsShowComInteractiveTargetFlag)
    Q_PROPERTY(bool IsProportionLocked MEMBER IsProportionLocked)
    Q_PROPERTY(UPlotvaneOptionsTypes::TMultiComAdjustBoundMode MultiComAdjustBoundMode MEMBER MultiComAdjustBoundMode)
    Q_PROPERTY(bool IsPromptWhenRepeaterEdited MEMBER IsPromptWhenRepeaterEdited)
    Q_PROPERTY(TMapEntity InteractiveEventType MEMBER InteractiveEventType)
    Q_PROPERTY(TMapEntity InteractiveCmdName MEMBER InteractiveCmdName)
    Q_PROPERTY(TMapBoolean PropPanelCategoryExpandState MEMBER PropPanelCategoryExpandState)
    PLV_OPTION_META

public:
    int ImportImageMethod = 0; // method of image import
    bool IsImportImageComIsOriginSize = true; // imported images keep their natural size
    bool IsImportImageComIsCompress = false; // imported images are compressed
    // page-link animation chosen last
    UGlobalTypes::TVellLinkAnimateType LastLinkAnimateType = UGlobalTypes::TVellLinkAnimateType::AmNone;
    bool IsDisplayBadLinkFrm = true; // warn about broken links
    bool IsDisplayDragLinkGuide = true; // show the guide for dragging links
    bool IsSnapAlign = true; // snap to other components
    bool IsSnapToGrid = false; // snap to the grid
    bool IsShowGrid = false; // grid shown
    int GridSize = 10; // grid spacing
    Fmx::TAlphaColor GridLineColor = 0xFF41C7D6; // grid line colour
    Fmx::TAlphaColor SnapLineColor = 0xFF41C7D6; // snap line colour
    bool IsPageWorkShellFrameDefault = true; // device shell frame drawn in its default colours
    Fmx::TAlphaColor PageWorkerShellFrameFillColor = 0xFF666666; // fill of the shell frame
    Fmx::TAlphaColor PageWorkerShellFrameStrokeColor = 0xFF707070; // outline of the shell frame
    // shell style of the editor
    UPlotvaneOptionsTypes::TShellOS PageworkerShellMode = UPlotvaneOptionsTypes::TShellOS::SoIOS;
    // shell drawing
    UPlotvaneOptionsTypes::TShellDrawMode PageworkerShellDrawMode = UPlotvaneOptionsTypes::TShellDrawMode::SmNormal;
    Fmx::TAlphaColor OldPageWorkerBackground = 0xFFFAFAFA; // canvas background
    Fmx::TAlphaColor GuideLineColor = 0xFF41C7D6; // guide line colour
    UPlotvaneOptionsTypes::TVellRulerMode RulerMode = UPlotvaneOptionsTypes::TVellRulerMode::rmPixel; // ruler unit
    bool IsShowRuler = false; // rulers shown
    bool IsShowGuideLines = false; // guide lines shown
    bool IsLastShowGuideLines = false; // previous visibility of the guide lines
    bool IsShowShellFrame = true; // shell frame shown; never written or read
    // visibility of the frozen content behind an edited group
    UPlotvaneOptionsTypes::TFreezeState GroupFreezeBgTransparency = UPlotvaneOptionsTypes::TFreezeState::FsLightVisible;
    bool IsPasteComAtSamePlace = false; // paste at the copied position
    bool IsSelectComIntersect = false; // rubber-band selection takes components that it only touches
    bool IsPromptTransToPopupPanel = true; // ask before turning a selection into a pop-up panel
    bool IsShowComLinkFlag = true; // mark components that carry links
    bool IsShowComInteractiveTargetFlag = true; // mark components that are interaction targets
    bool IsProportionLocked = false; // resizing keeps the aspect ratio
    // resizing several components: each (csmPerCom) or as a whole
    UPlotvaneOptionsTypes::TMultiComAdjustBoundMode MultiComAdjustBoundMode =
        UPlotvaneOptionsTypes::TMultiComAdjustBoundMode::csmPerCom;
    bool IsPromptWhenRepeaterEdited = true; // ask when a repeater item is edited
    TMapEntity InteractiveEventType; // interaction event types remembered per key (never reset)
    TMapEntity InteractiveCmdName; // interaction command names remembered per key (never reset)
    TMapBoolean PropPanelCategoryExpandState; // per property category, whether it is expanded (never reset)

    void RestoreDefaultOption(TOptions options) override;
};

class TPreviewData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(bool IsCorrectDisplayLinkArea MEMBER IsCorrectDisplayLinkArea)
    Q_PROPERTY(bool IsPreviewDisplayLinkArea MEMBER IsPreviewDisplayLinkArea)
    Q_PROPERTY(bool IsPreviewLinkAreaWhenHover MEMBER IsPreviewLinkAreaWhenHover)
    Q_PROPERTY(bool IsPreviewDisplayCommentComs MEMBER IsPreviewDisplayCommentComs)
    Q_PROPERTY(bool IsPreviewDisplayRemark MEMBER IsPreviewDisplayRemark)
    Q_PROPERTY(bool IsPreviewDisplayPageRemark MEMBER IsPreviewDisplayPageRemark)
    Q_PROPERTY(bool IsPreviewSwitchPanel MEMBER IsPreviewSwitchPanel)
    Q_PROPERTY(UPlotvaneOptionsTypes::TShellOS PreviewShellOS MEMBER PreviewShellOS)
    Q_PROPERTY(UPlotvaneOptionsTypes::TShellDrawMode PreviewShellDrawMode MEMBER PreviewShellDrawMode)
    Q_PROPERTY(quint32 PreviewBackgroundColor MEMBER PreviewBackgroundColor)
    Q_PROPERTY(float PreviewScale MEMBER PreviewScale)
    Q_PROPERTY(QPoint ControllerQuickToolBarPos MEMBER ControllerQuickToolBarPos)
    Q_PROPERTY(bool IsControllerQuickToolbarExpanded MEMBER IsControllerQuickToolbarExpanded)
    Q_PROPERTY(bool IsShowControllerQuickToolbar MEMBER IsShowControllerQuickToolbar)
    Q_PROPERTY(bool IsShowControllerPanel MEMBER IsShowControllerPanel)
    Q_PROPERTY(bool IsShowRemarkFlag MEMBER IsShowRemarkFlag)
    Q_PROPERTY(bool IsHintLinksWhenClick MEMBER IsHintLinksWhenClick)
    Q_PROPERTY(bool IsScrollComments MEMBER IsScrollComments)
    Q_PROPERTY(bool IsFullScreen MEMBER IsFullScreen)
    Q_PROPERTY(bool IsPromptyFullScreen MEMBER IsPromptyFullScreen)
    PLV_OPTION_META

public:
    bool IsCorrectDisplayLinkArea = false; // link areas drawn corrected
    bool IsPreviewDisplayLinkArea = false; // link areas highlighted in run mode
    bool IsPreviewLinkAreaWhenHover = false; // link areas highlighted on hover
    bool IsPreviewDisplayCommentComs = true; // comment components shown in run mode
    bool IsPreviewDisplayRemark = true; // component remarks shown
    bool IsPreviewDisplayPageRemark = false; // page remarks shown
    bool IsPreviewSwitchPanel = false; // page switch panel shown
    UPlotvaneOptionsTypes::TShellOS PreviewShellOS = UPlotvaneOptionsTypes::TShellOS::SoIOS; // shell style in run mode
    // shell drawing in run mode
    UPlotvaneOptionsTypes::TShellDrawMode PreviewShellDrawMode = UPlotvaneOptionsTypes::TShellDrawMode::SmNormal;
    Fmx::TAlphaColor PreviewBackgroundColor = 0xFFC4C4C4; // background of run mode
    float PreviewScale = 1.0f; // zoom of run mode
    QPoint ControllerQuickToolBarPos; // position of the quick toolbar
    bool IsControllerQuickToolbarExpanded = true; // quick toolbar expanded
    bool IsShowControllerQuickToolbar = true; // quick toolbar shown
    bool IsShowControllerPanel = true; // controller panel shown
    bool IsShowRemarkFlag = false; // remark flags shown
    bool IsHintLinksWhenClick = true; // highlight the link areas on a click
    bool IsScrollComments = true; // comments scroll in run mode
    bool IsFullScreen = true; // run mode in full screen
    bool IsPromptyFullScreen = true; // prompt when entering full screen

    void RestoreDefaultOption(TOptions options) override;
};

class TPrintData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(int ZoomScale MEMBER ZoomScale)
    Q_PROPERTY(bool IsCenterLocation MEMBER IsCenterLocation)
    Q_PROPERTY(int ImgScale MEMBER ImgScale)
    Q_PROPERTY(float MarginLeft MEMBER MarginLeft)
    Q_PROPERTY(float MarginTop MEMBER MarginTop)
    Q_PROPERTY(float MarginRight MEMBER MarginRight)
    Q_PROPERTY(float MarginBottom MEMBER MarginBottom)
    Q_PROPERTY(int Copies MEMBER Copies)
    PLV_OPTION_META

public:
    int ZoomScale = 100; // print zoom in percent
    bool IsCenterLocation = true; // centre the page on the sheet
    int ImgScale = 2; // image scale of printing
    float MarginLeft = 1.0f; // sheet margins
    float MarginTop = 1.0f; // sheet margins
    float MarginRight = 1.0f; // sheet margins
    float MarginBottom = 1.0f; // sheet margins
    int Copies = 1; // number of copies

    void RestoreDefaultOption(TOptions options) override;
};

class TPropertiesPanelData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(bool IsExpandLinkPanel MEMBER IsExpandLinkPanel)
    Q_PROPERTY(bool IsExpandInteractivePanel MEMBER IsExpandInteractivePanel)
    Q_PROPERTY(bool IsShowComProperties MEMBER IsShowComProperties)
    Q_PROPERTY(UPlotvaneOptionsTypes::TVellComPropPanelType ComPropertiesShow MEMBER ComPropertiesShow)
    PLV_OPTION_META

public:
    bool IsExpandLinkPanel = true; // link panel expanded
    bool IsExpandInteractivePanel = false; // interaction panel expanded
    bool IsShowComProperties = true; // component properties shown
    // tab shown
    UPlotvaneOptionsTypes::TVellComPropPanelType ComPropertiesShow =
        UPlotvaneOptionsTypes::TVellComPropPanelType::PtProperty;

    void RestoreDefaultOption(TOptions options) override;
};

class TCloudData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(TMapEntity NoShowTips MEMBER NoShowTips)
    Q_PROPERTY(bool NoShowUpgradePolicy MEMBER NoShowUpgradePolicy)
    Q_PROPERTY(bool ShowContributorsTips MEMBER ShowContributorsTips)
    PLV_OPTION_META

public:
    TMapEntity NoShowTips; // projects whose cloud tips are not to be shown again
    bool NoShowUpgradePolicy = false; // the upgrade policy notice is not to be shown again
    bool ShowContributorsTips = true; // show the tips on contributors

    void RestoreDefaultOption(TOptions options) override;
};
