#pragma once
// The application's user settings: top-level fields and seventeen sections,
// kept in the options file "options2.vko" of the data root and read and
// written by the JSON serializer under the fields' own names. Callers change
// fields directly and call Save to keep them.
#include "base/options/UOptionSectionsEditor.h"
#include "base/options/UOptionSectionsGeneral.h"
#include "base/options/UOptionSectionsViews.h"

#include <QBuffer>
#include <QIODevice>
#include <QSize>
#include <QString>
#include <memory>

class TAppOption : public TAppBase {
    Q_GADGET
    Q_CLASSINFO("kxElement:Proxy", "proxy")
    Q_CLASSINFO("kxElement:Update", "update")
    Q_CLASSINFO("kxElement:Mobile", "mobile")
    Q_CLASSINFO("kxElement:ExportData", "export")
    Q_CLASSINFO("kxElement:Project", "project")
    Q_CLASSINFO("kxElement:Assets", "assets")
    Q_CLASSINFO("kxElement:Worker", "worker")
    Q_CLASSINFO("kxElement:Preview", "preview")
    Q_CLASSINFO("kxElement:Print", "print")
    Q_CLASSINFO("kxElement:Properties", "propertyPanel")
    Q_CLASSINFO("kxElement:Cloud", "cloud")
    Q_CLASSINFO("kxElement:MainView", "main")
    Q_CLASSINFO("kxElement:FlowChart", "flowChart")
    Q_CLASSINFO("kxElement:PagePropertyData", "pageProperty")
    Q_CLASSINFO("kxElement:AutoFitData", "autoFit")
    Q_CLASSINFO("kxElement:MindMap", "mindmap")
    Q_CLASSINFO("kxElement:Template", "template")
    Q_PROPERTY(QString Version MEMBER Version)
    Q_PROPERTY(QString OpenProjectFilename MEMBER OpenProjectFilename)
    Q_PROPERTY(int NetworkMode MEMBER NetworkMode)
    Q_PROPERTY(bool IsShowImportOldFavorites MEMBER IsShowImportOldFavorites)
    Q_PROPERTY(bool IsUseSingleLetterShortcut MEMBER IsUseSingleLetterShortcut)
    Q_PROPERTY(bool IsShowBrenkoAD MEMBER IsShowBrenkoAD)
    Q_PROPERTY(bool IsShowAD MEMBER IsShowAD)
    Q_PROPERTY(bool IsShowHostingAD MEMBER IsShowHostingAD)
    Q_PROPERTY(bool IsShowTeamAD MEMBER IsShowTeamAD)
    Q_PROPERTY(bool IsShowTeam2AD MEMBER IsShowTeam2AD)
    Q_PROPERTY(bool IsShowSummer2017AD MEMBER IsShowSummer2017AD)
    Q_PROPERTY(bool IsShowUX2017AD MEMBER IsShowUX2017AD)
    Q_PROPERTY(bool IsPromptProjectExceptionSave MEMBER IsPromptProjectExceptionSave)
    Q_PROPERTY(bool IsPromptShowLinkedSourcePage MEMBER IsPromptShowLinkedSourcePage)
    Q_PROPERTY(bool IsPromptUseFormatPainter MEMBER IsPromptUseFormatPainter)
    Q_PROPERTY(bool IsCreatePageWithLinkByClone MEMBER IsCreatePageWithLinkByClone)
    Q_PROPERTY(QString CreatePageWithLinkTitle MEMBER CreatePageWithLinkTitle)
    Q_PROPERTY(bool IsCreatePageAfterOpenPage MEMBER IsCreatePageAfterOpenPage)
    Q_PROPERTY(UPlotvaneOptionsTypes::TVellComponentSkinType ComponentSkinType MEMBER ComponentSkinType)
    Q_PROPERTY(int ComClassifyOpenedIndex MEMBER ComClassifyOpenedIndex)
    Q_PROPERTY(bool IsUserLibMakeOldLibsCompatible MEMBER IsUserLibMakeOldLibsCompatible)
    Q_PROPERTY(QString UserLibAddComLibGuid MEMBER UserLibAddComLibGuid)
    Q_PROPERTY(int UserLibOpenedIndex MEMBER UserLibOpenedIndex)
    Q_PROPERTY(QSize CropSize MEMBER CropSize)
    Q_PROPERTY(bool IsPromptySyncWithOpenProject MEMBER IsPromptySyncWithOpenProject)
    Q_PROPERTY(bool IsPromptSyncWithUpload MEMBER IsPromptSyncWithUpload)
    Q_PROPERTY(bool IsPromptSyncWithClose MEMBER IsPromptSyncWithClose)
    Q_PROPERTY(bool IsPromptUpdateMaster MEMBER IsPromptUpdateMaster)
    Q_PROPERTY(bool IsLeftPanelVisible MEMBER IsLeftPanelVisible)
    Q_PROPERTY(int LeftPanelExpandWidth MEMBER LeftPanelExpandWidth)
    Q_PROPERTY(bool IsRightPanelVisible MEMBER IsRightPanelVisible)
    Q_PROPERTY(int RightPanelExpandWidth MEMBER RightPanelExpandWidth)
    Q_PROPERTY(int PropertyWindowEmbedHeight MEMBER PropertyWindowEmbedHeight)
    Q_PROPERTY(bool IsShowDownloadAppForm MEMBER IsShowDownloadAppForm)
    Q_PROPERTY(bool IsShowCloudInfoForm MEMBER IsShowCloudInfoForm)
    Q_PROPERTY(int InteractionPanelHeight MEMBER InteractionPanelHeight)
    Q_PROPERTY(bool IsInteractionPanelExpanded MEMBER IsInteractionPanelExpanded)
    Q_PROPERTY(int ClipImageBreakMode MEMBER ClipImageBreakMode)
    Q_PROPERTY(bool IsPromptLockPage MEMBER IsPromptLockPage)
    Q_PROPERTY(bool IsPromptUnLockPage MEMBER IsPromptUnLockPage)
    Q_PROPERTY(bool IsPromptUpdateToTeamFile MEMBER IsPromptUpdateToTeamFile)
    Q_PROPERTY(bool IsPromptUpdateToTeamFileSucceed MEMBER IsPromptUpdateToTeamFileSucceed)
    Q_PROPERTY(bool IsPromptTeamProjectCloseSync MEMBER IsPromptTeamProjectCloseSync)
    Q_PROPERTY(bool IsShowTeamADInfo MEMBER IsShowTeamADInfo)
    Q_PROPERTY(bool IsShowLeftAD MEMBER IsShowLeftAD)
    Q_PROPERTY(bool IsPromptNotices MEMBER IsPromptNotices)
    Q_PROPERTY(TProxyData* Proxy READ Proxy)
    Q_PROPERTY(TUpdateData* Update READ Update)
    Q_PROPERTY(TMobileData* Mobile READ Mobile)
    Q_PROPERTY(TExportData* ExportData READ ExportData)
    Q_PROPERTY(TProjectData* Project READ Project)
    Q_PROPERTY(TAssetsData* Assets READ Assets)
    Q_PROPERTY(TWorkerData* Worker READ Worker)
    Q_PROPERTY(TPreviewData* Preview READ Preview)
    Q_PROPERTY(TPrintData* Print READ Print)
    Q_PROPERTY(TPropertiesPanelData* Properties READ Properties)
    Q_PROPERTY(TCloudData* Cloud READ Cloud)
    Q_PROPERTY(TMainLayoutData* MainView READ MainView)
    Q_PROPERTY(TFlowChartData* FlowChart READ FlowChart)
    Q_PROPERTY(TPagePropertyData* PagePropertyData READ PagePropertyData)
    Q_PROPERTY(TAutoFitData* AutoFitData READ AutoFitData)
    Q_PROPERTY(TMindMapData* MindMap READ MindMap)
    Q_PROPERTY(TTemplateData* Template READ Template)
    PLV_OPTION_META

public:
    // Creates the sections and sets every default (opInitialize).
    TAppOption();
    ~TAppOption() override;

    QString Version = QStringLiteral("1.0"); // version of the settings format; its presence marks a migrated file
    QString OpenProjectFilename; // project file last opened
    int NetworkMode = 0; // network mode of the program
    bool IsShowImportOldFavorites = true; // offer to import favourites of an older version
    bool IsUseSingleLetterShortcut = false; // single-letter keyboard shortcuts enabled
    bool IsShowBrenkoAD = true; // show the partner promotion banner
    bool IsShowAD = true; // show the promotion banner
    bool IsShowHostingAD = true; // show the hosting promotion banner
    bool IsShowTeamAD = true; // show the promotion banner for team projects
    bool IsShowTeam2AD = true; // show the second promotion banner for team projects
    bool IsShowSummer2017AD = true; // show the seasonal promotion banner
    bool IsShowUX2017AD = true; // show the UX promotion banner
    bool IsPromptProjectExceptionSave = true; // prompt for saving a project after an exception
    bool IsPromptShowLinkedSourcePage = true; // prompt for showing the linked source page
    bool IsPromptUseFormatPainter = true; // show the hint on using the format painter
    bool IsCreatePageWithLinkByClone = false; // a page created from a link is a clone of the current page
    QString CreatePageWithLinkTitle; // title given to a page created from a link
    bool IsCreatePageAfterOpenPage = true; // open the page created from a link
    // skin of the component catalogue; set to McWireframe after every load
    UPlotvaneOptionsTypes::TVellComponentSkinType ComponentSkinType =
        UPlotvaneOptionsTypes::TVellComponentSkinType::McWireframe;
    int ComClassifyOpenedIndex = 0; // component category opened last
    bool IsUserLibMakeOldLibsCompatible = true; // convert user libraries of an older version
    QString UserLibAddComLibGuid; // user library that receives added components
    int UserLibOpenedIndex = 0; // user library opened last
    QSize CropSize = QSize(100, 100); // size last used by the crop tool
    bool IsPromptySyncWithOpenProject = true; // ask to synchronise when a cloud project is opened
    bool IsPromptSyncWithUpload = true; // ask to save before uploading for synchronisation
    bool IsPromptSyncWithClose = true; // ask to synchronise when a cloud project is closed
    bool IsPromptUpdateMaster = true; // ask before updating a master
    bool IsLeftPanelVisible = true; // left side panel shown
    int LeftPanelExpandWidth = 280; // width of the expanded left panel
    bool IsRightPanelVisible = true; // right side panel shown
    int RightPanelExpandWidth = 280; // width of the expanded right panel
    int PropertyWindowEmbedHeight = 0; // height of the embedded property window
    bool IsShowDownloadAppForm = true; // show the download-the-mobile-client form
    bool IsShowCloudInfoForm = true; // show the cloud information form
    int InteractionPanelHeight = 180; // height of the interaction panel
    bool IsInteractionPanelExpanded = true; // interaction panel expanded
    int ClipImageBreakMode = 0; // split mode of the crop and split tool
    bool IsPromptLockPage = true; // ask before locking a team page
    bool IsPromptUnLockPage = true; // ask before unlocking a team page
    bool IsPromptUpdateToTeamFile = true; // ask before uploading to a team project
    bool IsPromptUpdateToTeamFileSucceed = true; // report a successful upload to a team project
    bool IsPromptTeamProjectCloseSync = true; // ask to synchronise when a team project is closed
    bool IsShowTeamADInfo = true; // show the information banner on team projects
    bool IsShowLeftAD = true; // show the banner of the left panel
    bool IsPromptNotices = true; // pop up new notices

    TProxyData* Proxy() const { return FProxy.get(); }
    TUpdateData* Update() const { return FUpdate.get(); }
    TMobileData* Mobile() const { return FMobile.get(); }
    TExportData* ExportData() const { return FExportData.get(); }
    TProjectData* Project() const { return FProject.get(); }
    TAssetsData* Assets() const { return FAssets.get(); }
    TWorkerData* Worker() const { return FWorker.get(); }
    TPreviewData* Preview() const { return FPreview.get(); }
    TPrintData* Print() const { return FPrint.get(); }
    TPropertiesPanelData* Properties() const { return FProperties.get(); }
    TCloudData* Cloud() const { return FCloud.get(); }
    TMainLayoutData* MainView() const { return FMainView.get(); }
    TFlowChartData* FlowChart() const { return FFlowChart.get(); }
    TPagePropertyData* PagePropertyData() const { return FPagePropertyData.get(); }
    TAutoFitData* AutoFitData() const { return FAutoFitData.get(); }
    TMindMapData* MindMap() const { return FMindMap.get(); }
    TTemplateData* Template() const { return FTemplate.get(); }

    // Version first, then the sections (all but Assets and Template, whose
    // values only their constructors set), then the top-level fields.
    void RestoreDefaultOption(TOptions options) override;

    // Writes the whole object to the options file (see AppOptionFileName);
    // false when that failed, which is logged; the previous file then stays.
    bool Save() const;
    bool SaveToFile(const QString& fileName) const;

private:
    std::unique_ptr<TProxyData> FProxy;
    std::unique_ptr<TUpdateData> FUpdate;
    std::unique_ptr<TMobileData> FMobile;
    std::unique_ptr<TExportData> FExportData;
    std::unique_ptr<TProjectData> FProject;
    std::unique_ptr<TAssetsData> FAssets;
    std::unique_ptr<TWorkerData> FWorker;
    std::unique_ptr<TPreviewData> FPreview;
    std::unique_ptr<TPrintData> FPrint;
    std::unique_ptr<TPropertiesPanelData> FProperties;
    std::unique_ptr<TCloudData> FCloud;
    std::unique_ptr<TMainLayoutData> FMainView;
    std::unique_ptr<TFlowChartData> FFlowChart;
    std::unique_ptr<TPagePropertyData> FPagePropertyData;
    std::unique_ptr<TAutoFitData> FAutoFitData;
    std::unique_ptr<TMindMapData> FMindMap;
    std::unique_ptr<TTemplateData> FTemplate;
};

// The data root and "options2.vko".
QString AppOptionFileName();
// The one options object, built on first use: the old options are migrated
// first when needed, then the options file is read (see LoadAppOptionFile).
// Never null; used from the main thread only.
TAppOption* AppOption();
// Frees the object (end of the program, tests); the next AppOption call
// builds it afresh.
void FreeAppOption();

