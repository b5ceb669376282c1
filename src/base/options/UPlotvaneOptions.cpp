/*
 * Sets the defaults of the application's options object, saves it and manages its single instance.
 * AppOption builds the instance on first use: it lets the migration write the options file if that
 * is needed, and only then has the file loaded, so the order of these two steps matters. Later
 * calls return the same object until FreeAppOption drops it. Changes stay in memory until Save
 * serializes the whole object.
 */
#include "base/options/UPlotvaneOptions.h"

#include "base/core/Logger.h"
#include "base/core/OptionBase.h"
#include "base/serial/SerialJson.h"
#include "base/options/UAppFolders.h"
#include "base/options/UOptionsMigration.h"
#include "base/options/UPlotvaneOptionsFile.h"

TAppOption::TAppOption()
{
    // The sections must all exist before RestoreDefaultOption runs below, because it calls into
    // them without testing for null.
    FProxy = std::make_unique<TProxyData>();
    FUpdate = std::make_unique<TUpdateData>();
    FMobile = std::make_unique<TMobileData>();
    FExportData = std::make_unique<TExportData>();
    FProject = std::make_unique<TProjectData>();
    FAssets = std::make_unique<TAssetsData>();
    FWorker = std::make_unique<TWorkerData>();
    FPreview = std::make_unique<TPreviewData>();
    FPrint = std::make_unique<TPrintData>();
    FProperties = std::make_unique<TPropertiesPanelData>();
    FCloud = std::make_unique<TCloudData>();
    FMainView = std::make_unique<TMainLayoutData>();
    FFlowChart = std::make_unique<TFlowChartData>();
    FPagePropertyData = std::make_unique<TPagePropertyData>();
    FAutoFitData = std::make_unique<TAutoFitData>();
    FMindMap = std::make_unique<TMindMapData>();
    FTemplate = std::make_unique<TTemplateData>();
    RestoreDefaultOption(TOptions::opInitialize);
}

TAppOption::~TAppOption() = default;

// Passes the same options value to the sections and then resets the fields here. Fields not named
// in it, such as NetworkMode and OpenProjectFilename, keep their present value; during
// construction that is their initializer in the class.
void TAppOption::RestoreDefaultOption(TOptions options)
{
    Version = QStringLiteral("1.0");
    FProxy->RestoreDefaultOption(options);
    FUpdate->RestoreDefaultOption(options);
    FMobile->RestoreDefaultOption(options);
    FExportData->RestoreDefaultOption(options);
    FProject->RestoreDefaultOption(options);
    FWorker->RestoreDefaultOption(options);
    FPreview->RestoreDefaultOption(options);
    FPrint->RestoreDefaultOption(options);
    FProperties->RestoreDefaultOption(options);
    FCloud->RestoreDefaultOption(options);
    FMainView->RestoreDefaultOption(options);
    FFlowChart->RestoreDefaultOption(options);
    FPagePropertyData->RestoreDefaultOption(options);
    FAutoFitData->RestoreDefaultOption(options);
    FMindMap->RestoreDefaultOption(options);
    IsUseSingleLetterShortcut = false;
    IsPromptProjectExceptionSave = true;
    IsPromptShowLinkedSourcePage = true;
    IsPromptUseFormatPainter = true;
    IsCreatePageWithLinkByClone = false;
    IsCreatePageAfterOpenPage = true;
    IsPromptySyncWithOpenProject = true;
    IsPromptSyncWithUpload = true;
    IsPromptSyncWithClose = true;
    IsPromptUpdateMaster = true;
    IsLeftPanelVisible = true;
    LeftPanelExpandWidth = 280;
    IsRightPanelVisible = true;
    RightPanelExpandWidth = 280;
    IsShowDownloadAppForm = true;
    IsShowCloudInfoForm = true;
    InteractionPanelHeight = 180;
    IsInteractionPanelExpanded = true;
    ClipImageBreakMode = 0;
    IsPromptLockPage = true;
    IsPromptUnLockPage = true;
    IsPromptUpdateToTeamFile = true;
    IsPromptUpdateToTeamFileSucceed = true;
    IsPromptTeamProjectCloseSync = true;
    IsShowLeftAD = true;
    IsPromptNotices = true;
    // The fields below are reset only at initialization. With another options value a CropSize of
    // 300 by 200, for example, stays as it is.
    if (options != TOptions::opInitialize)
        return;
    IsShowImportOldFavorites = true;
    IsShowBrenkoAD = true;
    IsShowAD = true;
    IsShowHostingAD = true;
    IsShowTeamAD = true;
    IsShowTeam2AD = true;
    IsShowSummer2017AD = true;
    IsShowUX2017AD = true;
    ComponentSkinType = UPlotvaneOptionsTypes::TVellComponentSkinType::McWireframe;
    ComClassifyOpenedIndex = 0;
    IsUserLibMakeOldLibsCompatible = true;
    UserLibAddComLibGuid = QString();
    UserLibOpenedIndex = 0;
    CropSize = QSize(100, 100);
    IsShowTeamADInfo = true;
}

bool TAppOption::Save() const
{
    return SaveToFile(AppOptionFileName());
}

bool TAppOption::SaveToFile(const QString& fileName) const
{
    try {
        TJsonSerializer serializer(QMetaType::fromType<TAppOption>());
        // Serialize finishes before SaveFileAtomically is entered, so an error while serializing
        // leaves the existing file alone.
        SaveFileAtomically(fileName, serializer.Serialize(*this));
        return true;
    } catch (const EPlainError& e) {
        TLogger::GetInstance()->Error(
            QStringLiteral("The options cannot be saved to %1: %2").arg(fileName, e.Message()));
        return false;
    }
}

namespace {

// The static inside the function is created on the first call, so it does not depend on the
// initialization order of other files. Returning a reference lets AppOption fill the pointer and
// FreeAppOption reset it.
std::unique_ptr<TAppOption>& TheAppOption()
{
    static std::unique_ptr<TAppOption> option;
    return option;
}

} // namespace

QString AppOptionFileName()
{
    return GetDataFolder() + QStringLiteral("/options2.vko");
}

TAppOption* AppOption()
{
    std::unique_ptr<TAppOption>& option = TheAppOption();
    if (!option) {
        const QString folder = GetDataFolder();
        if (NeedsOptionsMigration(folder))
            MigrateOldOptions(folder);
        // The pointer is set only after loading has returned. Code run by the loader must not call
        // AppOption, as it would find the pointer still empty and start loading again.
        option = LoadAppOptionFile(AppOptionFileName());
    }
    return option.get();
}

// Nothing is saved here. Pointers obtained earlier from AppOption, or from its section getters,
// are invalid afterwards.
void FreeAppOption()
{
    TheAppOption().reset();
}

