#include "app/UProgramBody.h"
#include "app/UErrorFeedbackManager.h"

#include "ui/editor/UAutoFitManager.h"

#include "base/core/EncryptUtils.h"
#include "ui/presenters/UVellServices.h"
#include "base/web/ServiceSettings.h"
#include "base/core/Logger.h"
#include "ui/controls/FormLanguageStringError.h"
#include "ui/controls/UFormUtils.h"
#include "base/utils/USysUtils.h"
#include "ui/accountviews/UDesktopUserDisplay.h"
#include "ui/accounts/UUserManager.h"
#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/instances/UMultiInstanceManager.h"
#include "base/texts/UVellLanguage.h"
#include "model/document/UProjectDesktopManagerFactory.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "app/FormMain.h"
#include "app/UMainPanelFactory.h"
#include "app/UMainCloudProjects.h"
#include "app/UMainCloudSync.h"
#include "app/UMainSharingCommands.h"
#include "app/UMainStartFailure.h"
#include "app/UMainTeamProjects.h"
#include "app/UMainTeamPublish.h"
#include "app/UMainTeamSync.h"
#include "app/UPlayerAppResource.h"
#include "app/UStandalonePlayer.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

TLogger* Log()
{
    return TLogger::GetInstance();
}

// The log, the fonts, the request callback and the project-manager factory
// are in place before anything else can log or open a project.
void StartDesktop()
{
    RegisterDesktopClasses();
    // The account views show through the desktop display.
    TDesktopUserDisplay::Register();
    // Components read from a page get real links and interaction entries.
    RegisterInteractions();
    Log()->Info(QStringLiteral("Plotvane %1 started.").arg(QStringLiteral(PLV_VERSION_TEXT)));
}

// Secrets at rest are keyed by this install's own key under the data root;
// the options and the service address are known before any window opens.
void LoadSettings()
{
    TInstallKey::SetFolder(GetDataFolder());
    AppOption();
    ApplyServiceBaseURLSetting();
}

// Registered with the service registry for as long as it lives, so that the
// user manager and the preview server find it.
class TInstanceRegistration {
public:
    explicit TInstanceRegistration(TMultiInstanceManager& manager) : FManager(manager)
    {
        SetMultiInstanceManager(&FManager);
        TVellServices::RegisterService(&FManager);
    }
    ~TInstanceRegistration()
    {
        TVellServices::UnRegisterService(&FManager);
        SetMultiInstanceManager(nullptr);
    }
    TInstanceRegistration(const TInstanceRegistration&) = delete;
    TInstanceRegistration& operator=(const TInstanceRegistration&) = delete;

private:
    TMultiInstanceManager& FManager;
};

class TFolderRemoval {
public:
    explicit TFolderRemoval(QString folder) : FFolder(std::move(folder)) {}
    ~TFolderRemoval()
    {
        if (!FFolder.isEmpty())
            QDir(FFolder).removeRecursively();
    }
    TFolderRemoval(const TFolderRemoval&) = delete;
    TFolderRemoval& operator=(const TFolderRemoval&) = delete;

private:
    QString FFolder;
};

int FailStart(TMultiInstanceManager& instances, const QString& reason)
{
    // The program ends here: the last line it writes is a fatal one.
    Log()->Fatal(QStringLiteral("Plotvane cannot start: %1").arg(reason));
    instances.Leave();
    return TProgramBody::ExitStartFailed;
}

} // namespace

QString TProgramBody::CommandLineFile() const
{
    return FArguments.size() > 1 ? FArguments.at(1) : QString();
}

int TProgramBody::Run()
{
    StartDesktop();
    LoadSettings();
    // The auto-fill resources unpack while the window comes up.
    TAutoFitManager::I().ExtractResource();
    TMultiInstanceManager instances;
    TInstanceRegistration registration(instances);

    // Without the texts of some language no window can show anything; the
    // language manager has already told the user why.
    LanguageManager().SetLanguageUi(std::make_shared<TLanguageUi>());
    if (!LanguageManager().LoadDefaultLanguage())
        return FailStart(instances, QStringLiteral("the language texts cannot be loaded."));
    // From here on an operation that fails unforeseen tells the user.
    TVellErrorFeedBackManager::Install();

    TPlayerAppResource::Register();
    RestoreStandalonePlayer(&instances);
    // The player's unpacked folder goes however the run ends.
    const TFolderRemoval unpackedFolder(IsStandalonePlayer() ? AppRestoreParams().PreviewDir : QString());
    const QString file = CommandLineFile();
    if (!IsStandalonePlayer() && !file.isEmpty() && QFileInfo(file).isFile() && instances.IsProjectOpened(file)) {
        if (instances.HandOffProject(file)) {
            Log()->Info(QStringLiteral("The project was handed to the instance that has it open."));
            return ExitOk;
        }
        Log()->Warn(QStringLiteral("The instance that has the project open does not answer."));
    }

    int result = ExitOk;
    // Until the window and its glue stand, a failure is a failed start.
    bool built = false;
    try {
        TFrm_Main window(std::make_shared<TMainPanelFactory>());
        SetMainForm(&window);
        TMainSharingCommands sharing(window, window, window);
        TMainCloudSync cloudSync(window, window, window, window, window);
        TMainCloudProjects cloudProjects(window, window, window, window, window, cloudSync);
        TMainTeamSync teamSync(window, window, window, window);
        TMainTeamProjects teamProjects(window, window, window, window);
        teamSync.ConvertToTeamFile = [&teamProjects](const QString&) { teamProjects.ConvertQuietly(); };
        TMainTeamPublish teamPublish(window, window, window, window, teamSync);
        window.AttachInstanceService();
        window.ConnectUserManager();
        // The last user is back at once, and confirmed with the service meanwhile.
        GetUserManager().AutoLoginUser();
        built = true;
        window.StartUp(file);
        result = QApplication::exec();
        SetMainForm(nullptr);
    } catch (const std::exception& e) {
        SetMainForm(nullptr);
        if (!built)
            TMainStartFailure::Tell(e);
        return FailStart(instances, QString::fromUtf8(e.what()));
    }
    // The last instance to end clears what the instances shared.
    if (instances.IsNeedCleanTemp() || instances.GetProcessCount() == 0) {
        DeleteOldFiles(GetTempFolder());
        DeleteOldFiles(GetUpdateFolder());
    }
    instances.DecrementProcessCount();
    // Saves the profile with the user who is logged in now.
    FreeUserManager();
    TProjectManagerFactory::FreeCurrentFactory();
    ResetStandalonePlayer();
    TVellErrorFeedBackManager::Uninstall();
    Log()->Info(QStringLiteral("Plotvane ended."));
    return result;
}

void TProgramBody::DeleteOldFiles(const QString& folder, int days)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const QDateTime limit = QDateTime::currentDateTime().addDays(-days);
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        if (files.fileInfo().lastModified() <= limit)
            QFile::remove(files.filePath());
    }
    // Deepest first, so a folder emptied by its children goes too.
    QStringList folders;
    QDirIterator dirs(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (dirs.hasNext())
        folders.prepend(dirs.next());
    for (const QString& dir : folders)
        QDir().rmdir(dir);
}
