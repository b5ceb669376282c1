#pragma once
// Option sections: main window layout, flow chart, page properties,
// auto-fill, mind map and templates. Field names, their order and defaults are
// those of the options file; only RestoreDefaultOption decides which survive
// a restore.
#include "base/options/UOptionSectionsBase.h"
#include "platform/fmx/TBrush.h"

#include <QString>

class TMainLayoutData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(int ProjectSpliterPosition MEMBER ProjectSpliterPosition)
    Q_PROPERTY(UGlobalTypes::TLibsExpandState LibsPanelExpandState MEMBER LibsPanelExpandState)
    Q_PROPERTY(float OutlinePanelHeightRadio MEMBER OutlinePanelHeightRadio)
    Q_PROPERTY(UGlobalTypes::TLibsExpandState OutlinePanelExpandState MEMBER OutlinePanelExpandState)
    Q_PROPERTY(bool OutlinePanelUseDefaultHeight MEMBER OutlinePanelUseDefaultHeight)
    PLV_OPTION_META

public:
    int ProjectSpliterPosition = 500; // position of the project panel splitter
    // library panel state
    UGlobalTypes::TLibsExpandState LibsPanelExpandState = UGlobalTypes::TLibsExpandState::esNormal;
    float OutlinePanelHeightRadio = 0.3f; // share of the height given to the outline panel
    // outline panel state
    UGlobalTypes::TLibsExpandState OutlinePanelExpandState = UGlobalTypes::TLibsExpandState::esNormal;
    bool OutlinePanelUseDefaultHeight = true; // outline panel at its default height
};

class TFlowChartData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(float PageScale MEMBER PageScale)
    Q_PROPERTY(bool IsUseDefaultPageScale MEMBER IsUseDefaultPageScale)
    Q_PROPERTY(bool IsShowDeviceShell MEMBER IsShowDeviceShell)
    Q_PROPERTY(UPlotvaneOptionsTypes::TFlowChartShowMode PageShowMode MEMBER PageShowMode)
    Q_PROPERTY(int RowPageCount MEMBER RowPageCount)
    Q_PROPERTY(quint32 BackgroundColor MEMBER BackgroundColor)
    Q_PROPERTY(UPlotvaneOptionsTypes::TShowLinkLineMode ShowLinkLineMode MEMBER ShowLinkLineMode)
    Q_PROPERTY(quint32 LinkLineColor MEMBER LinkLineColor)
    Q_PROPERTY(quint32 PageSelectedLinkLineColor MEMBER PageSelectedLinkLineColor)
    Q_PROPERTY(quint32 PageSelectedBorderColor MEMBER PageSelectedBorderColor)
    Q_PROPERTY(bool SelectedPageFreezeLinkLine MEMBER SelectedPageFreezeLinkLine)
    Q_PROPERTY(quint32 ShellBackgroundColor MEMBER ShellBackgroundColor)
    Q_PROPERTY(quint32 ShellBorderColor MEMBER ShellBorderColor)
    Q_PROPERTY(quint32 ShellScreenBorderColor MEMBER ShellScreenBorderColor)
    Q_PROPERTY(bool ShellScreenBorderVisible MEMBER ShellScreenBorderVisible)
    Q_PROPERTY(UPlotvaneOptionsTypes::TShellStyle ShellStyle MEMBER ShellStyle)
    Q_PROPERTY(bool ShellIsShowVolumnButtons MEMBER ShellIsShowVolumnButtons)
    Q_PROPERTY(bool ExportImageBackgroundTransparent MEMBER ExportImageBackgroundTransparent)
    Q_PROPERTY(bool ExportImageContainLinkLine MEMBER ExportImageContainLinkLine)
    Q_PROPERTY(bool IsShowPageRamarkPanel MEMBER IsShowPageRamarkPanel)
    Q_PROPERTY(quint32 PageTitleColor MEMBER PageTitleColor)
    Q_PROPERTY(quint32 PageIndexTitleColor MEMBER PageIndexTitleColor)
    Q_PROPERTY(bool IsShowHideNode MEMBER IsShowHideNode)
    Q_PROPERTY(bool IsShowNodeParentHidden MEMBER IsShowNodeParentHidden)
    PLV_OPTION_META

public:
    float PageScale = 0.5f; // zoom of the page images
    bool IsUseDefaultPageScale = true; // use the default zoom
    bool IsShowDeviceShell = true; // draw device shells around the pages
    // page layout
    UPlotvaneOptionsTypes::TFlowChartShowMode PageShowMode = UPlotvaneOptionsTypes::TFlowChartShowMode::smAutoLineWarp;
    int RowPageCount = 6; // pages per row in the fixed layout
    Fmx::TAlphaColor BackgroundColor = 0xFFE5E5E5; // background
    // which link lines show
    UPlotvaneOptionsTypes::TShowLinkLineMode ShowLinkLineMode = UPlotvaneOptionsTypes::TShowLinkLineMode::lmShowAll;
    Fmx::TAlphaColor LinkLineColor = 0xFFFF0000; // link line colour
    Fmx::TAlphaColor PageSelectedLinkLineColor = 0xFFFF0000; // link lines of the selected page
    Fmx::TAlphaColor PageSelectedBorderColor = 0xFF41C7D6; // border of the selected page
    bool SelectedPageFreezeLinkLine = true; // freeze the link lines of the selected page
    Fmx::TAlphaColor ShellBackgroundColor = 0xFFFAFAFA; // shell background
    Fmx::TAlphaColor ShellBorderColor = 0xFF999999; // shell border
    Fmx::TAlphaColor ShellScreenBorderColor = 0xFFBBBBBB; // border of the shell screen
    bool ShellScreenBorderVisible = true; // screen border drawn
    UPlotvaneOptionsTypes::TShellStyle ShellStyle = UPlotvaneOptionsTypes::TShellStyle::sWireframe; // shell style
    bool ShellIsShowVolumnButtons = true; // shell volume buttons drawn
    bool ExportImageBackgroundTransparent = false; // exported flow-chart image transparent
    bool ExportImageContainLinkLine = true; // exported image contains link lines
    bool IsShowPageRamarkPanel = false; // page remark panel shown
    Fmx::TAlphaColor PageTitleColor = 0xFF000000; // page title colour
    Fmx::TAlphaColor PageIndexTitleColor = 0xFF000000; // page number colour
    bool IsShowHideNode = true; // hidden pages shown
    bool IsShowNodeParentHidden = false; // pages under a hidden parent shown

    void RestoreDefaultOption(TOptions options) override;
};

class TPagePropertyData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(UPlotvaneOptionsTypes::TPagePropsApplyRang ApplyTo MEMBER ApplyTo)
    Q_PROPERTY(bool ApplyPageSize MEMBER ApplyPageSize)
    Q_PROPERTY(bool ApplyPageColor MEMBER ApplyPageColor)
    Q_PROPERTY(bool ApplyFontSize MEMBER ApplyFontSize)
    Q_PROPERTY(bool ApplyFontFamily MEMBER ApplyFontFamily)
    PLV_OPTION_META

public:
    // apply page properties to all pages or the current one
    UPlotvaneOptionsTypes::TPagePropsApplyRang ApplyTo = UPlotvaneOptionsTypes::TPagePropsApplyRang::paAll;
    bool ApplyPageSize = true; // page size applied
    bool ApplyPageColor = true; // page colour applied
    bool ApplyFontSize = true; // font size applied
    bool ApplyFontFamily = true; // font family applied

    void RestoreDefaultOption(TOptions options) override;
};

class TAutoFitData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(int MaxTextLength MEMBER MaxTextLength)
    Q_PROPERTY(int MinTextLength MEMBER MinTextLength)
    Q_PROPERTY(UPlotvaneOptionsTypes::TAutoFitType FitType MEMBER FitType)
    PLV_OPTION_META

public:
    int MaxTextLength = 30; // longest generated sample text
    int MinTextLength = 10; // shortest generated sample text
    // kind of generated content
    UPlotvaneOptionsTypes::TAutoFitType FitType = UPlotvaneOptionsTypes::TAutoFitType::ftText;
};

class TMindMapData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(quint32 BackgroundColor MEMBER BackgroundColor)
    Q_PROPERTY(QString Theme MEMBER Theme)
    Q_PROPERTY(bool IsNodeGradient MEMBER IsNodeGradient)
    PLV_OPTION_META

public:
    Fmx::TAlphaColor BackgroundColor = 0; // background (fully transparent black)
    QString Theme; // theme
    bool IsNodeGradient = false; // nodes drawn with a gradient
};

class TTemplateData : public TAppBase {
    Q_GADGET
    Q_PROPERTY(int PageCategoryID MEMBER PageCategoryID)
    PLV_OPTION_META

public:
    int PageCategoryID = -2; // page template category opened last
};
