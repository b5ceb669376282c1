// The main window between start and end: the file named at start, the
// question about unsaved work when it closes, the commands while the
// application is busy, and the project files it shares with other instances.
#include "RealWindowFixture.h"

#include "ui/accounts/UUserManager.h"
#include "common/ModifiedMarkAccess.h"
#include "base/options/UAppStatus.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UVellAbstractDocument.h"
#include "base/instances/UMultiInstanceManager.h"
#include "platform/rtl/TScheduler.h"
#include "base/texts/UMessageID.h"
#include "base/update/UUpdateInstaller.h"
#include "base/update/UUpdatePackage.h"
#include "base/update/UUpdateSignature.h"
#include "common/TestReleaseKey.h"
#include "common/TestSupport.h"
#include "base/web/UURLHelper.h"
#include "ui/controls/FormAlert.h"
#include "ui/controls/QxModalWatch.h"
#include "ui/controls/UDialogAlertService.h"

#include "MainWindowProbe.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <future>

namespace {

class MainWindowLifecycleTest : public TRealWindowTest {
protected:
    MainWindowLifecycleTest() : TRealWindowTest(QSize(1000, 640)) { SetMultiInstanceManager(&instances); }
    ~MainWindowLifecycleTest() override
    {
        window.reset();
        SetMultiInstanceManager(nullptr);
    }

    QString SavedProject(const QString& name)
    {
        window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
        saveDialog.Answer = folder + "/" + name + ".vd";
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        return saveDialog.Answer;
    }

    void NewWindow()
    {
        window = std::make_unique<TFrm_Main>(std::make_shared<TMainPanelFactory>());
        window->SetManagerSetup([](TProjectManager& manager) {
            manager.SetBackupManagerFactory([](TProjectManager&) { return std::make_unique<TYesBackups>(); });
        });
        window->show();
    }

    bool IsModified() const
    {
        return window->ProjectManager() && window->ProjectManager()->Document() &&
               window->ProjectManager()->Document()->IsModified();
    }

    QStringList AlertTexts() const
    {
        QStringList texts;
        for (const auto& message : alerts.Messages)
            texts << message.Text;
        return texts;
    }

    // Another running instance, in the same record.
    QString records = folder + "/run";
    TMultiInstanceManager instances{records};
};

TEST_F(MainWindowLifecycleTest, FileNamedAtStartOpensAndAMissingOneIsIgnored)
{
    const QString file = SavedProject("Started");
    window->CloseProject(false);

    NewWindow();
    window->StartUp(folder + "/missing.vd");
    EXPECT_EQ(window->ProjectManager(), nullptr);
    EXPECT_TRUE(alerts.Messages.isEmpty()) << "a missing file at start is not worth a message";

    NewWindow();
    window->StartUp(file);
    ASSERT_NE(window->ProjectManager(), nullptr);
    EXPECT_EQ(window->ProjectManager()->FileName(), file);
    EXPECT_EQ(TMainWindowProbe::ClaimedFile(*window), file);
    EXPECT_EQ(AppOption()->OpenProjectFilename, file) << "remembered until the project closes";
    TMultiInstanceManager other(records);
    EXPECT_TRUE(other.IsProjectOpened(file));
}

// A save that fails for a reason the program cannot name (here a file
// stands where the chosen folder should be) shows the user the prompt box,
// titled "Prompt", with the help page's link; the project keeps its
// unsaved work and no file name.
TEST_F(MainWindowLifecycleTest, ASaveFailingForAnUnnamedReasonShowsThePromptBoxWithTheHelpLink)
{
    window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
    ASSERT_TRUE(IsModified());
    const QString notAFolder = folder + QStringLiteral("/NotAFolder");
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    saveDialog.Answer = notAFolder + QStringLiteral("/Project.vd");

    // The box itself, as the program shows it, not a record of the request.
    TDialogAlertService boxes;
    SetAlertService(&boxes);
    struct TBackToScripted {
        QxComsTest::TScriptedAlertService& Alerts;
        ~TBackToScripted() { SetAlertService(&Alerts); }
    } backToScripted{alerts};
    int shown = 0;
    QString title, text, linkText, linkURL;
    bool linkVisible = false;
    QxComsTest::AnswerModal<TFrmAlert>([&](TFrmAlert& box) {
        ++shown;
        title = box.TitleLabel()->text();
        text = box.Lab_Content->text();
        linkVisible = box.Layout2->isVisible();
        linkText = box.Text_Link->text();
        linkURL = box.LinkURL();
        QTest::mouseClick(box.ButtonOK(), Qt::LeftButton);
    });
    window->activateWindow();
    QCoreApplication::processEvents();
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);

    ASSERT_EQ(shown, 1);
    EXPECT_EQ(title.toStdString(), "Prompt");
    EXPECT_EQ(text.toStdString(), MessageText(TVellMessageID::msgProjectSaveError).toStdString());
    EXPECT_TRUE(linkVisible) << "the box shows its link";
    EXPECT_EQ(linkText.toStdString(), MessageText(TVellMessageID::msgScanViewHelp).toStdString());
    EXPECT_EQ(linkURL.toStdString(), (TURLHelper::SiteURL + QStringLiteral("/support/question/28")).toStdString());
    EXPECT_TRUE(IsModified());
    EXPECT_TRUE(window->ProjectManager()->FileName().isEmpty()) << qPrintable(window->ProjectManager()->FileName());
}

// Yes saves then closes, No closes without saving, Cancel keeps everything.
TEST_F(MainWindowLifecycleTest, ClosingTheWindowAsksAboutUnsavedWork)
{
    struct TCase {
        int Answer;
        bool Closes;
        bool Saved;
    };
    const TCase cases[] = {{mrYes, true, true}, {mrNo, true, false}, {mrCancel, false, false}};
    int round = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Answer);
        NewWindow();
        window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
        ASSERT_TRUE(IsModified());
        const QString target = folder + QStringLiteral("/Unsaved%1.vd").arg(++round);
        saveDialog.Answer = target;
        alerts.Messages.clear();
        alerts.MessageAnswers = {c.Answer};

        EXPECT_EQ(window->close(), c.Closes);
        ASSERT_EQ(alerts.Messages.size(), 1);
        EXPECT_EQ(alerts.Messages.at(0).Text, MessageText(TVellMessageID::msgMainSaveProjectQuery));
        EXPECT_EQ(QFileInfo::exists(target), c.Saved);
        EXPECT_EQ(window->ProjectManager() == nullptr, c.Closes);
        EXPECT_EQ(AppStatusManager()->AppStatus(),
                  c.Closes ? TVellAppStatus::asQuitApp : TVellAppStatus::asNormal);
        TMultiInstanceManager other(records);
        EXPECT_FALSE(other.IsProjectOpened(target)) << "nothing stays held after the close";
        window.reset();
        EXPECT_EQ(AppStatusManager()->AppStatus(), TVellAppStatus::asNormal);
    }
}

// The window closes for an update only when the package still verifies at
// that moment; a package changed or unsigned is deleted and the window
// stays. One that then cannot start is left where it is, and said so.
TEST_F(MainWindowLifecycleTest, OnlyAVerifiedUpdateClosesTheWindowToBeStarted)
{
    const TestSupport::TTestReleaseKey key = TestSupport::TTestReleaseKey::Make();
    TUpdateSignature::UseKeyForTesting(key.PublicPem);
    QStringList started;
    TUpdateInstaller::UseStarterForTesting([&](const QString& program, const QStringList&) {
        started << program;
        return false;
    });
    const std::unique_ptr<void, void (*)(void*)> reset(this, [](void*) {
        TUpdateSignature::UseKeyForTesting({});
        TUpdateInstaller::UseStarterForTesting({});
    });
    const QString installer = folder + "/setup.run";
    const QByteArray script = "#!/bin/sh\ntouch " + (folder + "/ran").toUtf8() + "\n";

    window->OnUpdateInstallNotify(folder + "/gone.run");
    EXPECT_TRUE(window->isVisible()) << "no installer, no close";
    TestSupport::WriteAll(installer, script);
    window->OnUpdateInstallNotify(installer);
    EXPECT_TRUE(window->isVisible()) << "an unsigned file is no update";
    EXPECT_FALSE(QFileInfo::exists(installer));
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages.at(0).Text, MessageText(TVellMessageID::msgUpdatePackageUnsigned));
    EXPECT_TRUE(started.isEmpty());

    TestSupport::WriteAll(installer, script);
    const QByteArray digest = TUpdateSignature::FileSha256Hex(installer).value();
    ASSERT_EQ(TUpdatePackage::KeepOnlyIfSigned(installer, "3.10.0", key.Sign(TUpdateSignature::SignedText("3.10.0", digest))),
              TUpdateSignature::TVerdict::Valid);
    window->OnUpdateInstallNotify(installer);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(started, QStringList{installer});
    ASSERT_EQ(alerts.Messages.size(), 2);
    EXPECT_TRUE(alerts.Messages.at(1).Text.startsWith("The update could not be started."));
    EXPECT_TRUE(alerts.Messages.at(1).Text.contains(installer));
    EXPECT_FALSE(QFileInfo::exists(folder + "/ran"));
}

// While the application is busy a command must not pull the project away
// under the running operation.
TEST_F(MainWindowLifecycleTest, ProjectCommandsWaitOrRefuseWhileBusy)
{
    const QString first = SavedProject("First");
    const QString second = SavedProject("Second");
    window->CloseProject(false);
    TVellAppStatusManager* status = AppStatusManager();

    status->SetAppStatus(TVellAppStatus::asExporting);
    window->OpenProjectFromFile(first, true);
    EXPECT_EQ(window->ProjectManager(), nullptr);
    EXPECT_EQ(AlertTexts(), QStringList{MessageText(TVellMessageID::msgMainIsExportingStatus)});
    EXPECT_FALSE(window->close()) << "the window stays while an export runs";
    status->RestoreAppStatus(TVellAppStatus::asExporting);

    status->SetAppStatus(TVellAppStatus::asPreview);
    window->OpenProjectFromFile(first, true);
    EXPECT_EQ(window->ProjectManager(), nullptr) << "run mode ignores opens";
    status->RestoreAppStatus(TVellAppStatus::asPreview);

    // An open that arrives while another opens waits for it, and only the
    // last one asked for is carried out.
    status->SetAppStatus(TVellAppStatus::asOpeningProject);
    window->OpenProjectFromFile(first, true);
    window->OpenProjectFromFile(second, true);
    EXPECT_EQ(window->ProjectManager(), nullptr);
    HistoryProjectManager().CleanAll();
    status->RestoreAppStatus(TVellAppStatus::asOpeningProject);
    ASSERT_NE(window->ProjectManager(), nullptr);
    EXPECT_EQ(window->ProjectManager()->FileName(), second);
    EXPECT_TRUE(HistoryProjectManager().HistoryList().contains(second));
    EXPECT_EQ(status->AppStatus(), TVellAppStatus::asNormal);

    // Saving while busy writes nothing.
    SetModifiedMark(window->ProjectManager()->Document(), true);
    const QDateTime written = QFileInfo(second).lastModified();
    status->SetAppStatus(TVellAppStatus::asSuspend);
    window->SaveProject();
    status->RestoreAppStatus(TVellAppStatus::asSuspend);
    EXPECT_TRUE(IsModified());
    EXPECT_EQ(QFileInfo(second).lastModified(), written);
    EXPECT_EQ(alerts.Messages.size(), 1);
}

TEST_F(MainWindowLifecycleTest, AFileHeldByAnotherInstanceIsNeitherOpenedNorSavedOver)
{
    const QString mine = SavedProject("Mine");
    const QString theirs = SavedProject("Theirs");
    window->CloseProject(false);
    TMultiInstanceManager other(records);
    ASSERT_TRUE(other.ClaimProject(theirs));

    window->OpenProjectFromFile(theirs, true);
    EXPECT_EQ(window->ProjectManager(), nullptr);
    const QString refused = QString(MessageText(TVellMessageID::msgProjectIsOpenedError)).replace("%s", "Theirs");
    EXPECT_EQ(AlertTexts(), QStringList{refused});

    window->OpenProjectFromFile(mine, true);
    ASSERT_NE(window->ProjectManager(), nullptr);
    EXPECT_FALSE(other.ClaimProject(mine)) << "the other instance cannot take the open file";
    saveDialog.Answer = theirs;
    alerts.MessageAnswers = {mrYes}; // replace the file on disk: yes
    window->SaveProjectAs();
    EXPECT_EQ(window->ProjectManager()->FileName(), mine) << "save as onto a held file is refused";
    EXPECT_EQ(AlertTexts().last(),
              QString(MessageText(TVellMessageID::msgProjectIsOpenedError)).replace("%s", "Theirs.vd"));

    const QString renamed = folder + "/Renamed.vd";
    saveDialog.Answer = renamed;
    window->SaveProjectAs();
    ASSERT_EQ(window->ProjectManager()->FileName(), renamed);
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("Lab_PageWokeStatus"))->text().startsWith("Renamed - ")) << window->findChild<QLabel*>(QStringLiteral("Lab_PageWokeStatus"))->text().toStdString();
    EXPECT_TRUE(other.ClaimProject(mine)) << "the old name is free after the save under a new one";
    EXPECT_TRUE(other.IsProjectOpened(renamed));
}

// The second instance's path reaches this window through the local socket:
// the window comes forward and keeps its project.
TEST_F(MainWindowLifecycleTest, ASecondInstanceHandsItsPathToTheWindowThatHasItOpen)
{
    window->AttachInstanceService();
    const QString file = SavedProject("Handed");
    window->CloseProject(false);
    window->OpenProjectFromFile(file, true);
    ASSERT_EQ(TMainWindowProbe::ClaimedFile(*window), file);
    window->showMinimized();

    TMultiInstanceManager starting(records);
    ASSERT_TRUE(starting.IsProjectOpened(file));
    auto handed = std::async(std::launch::async, [&] { return starting.HandOffProject(file); });
    while (handed.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(handed.get());
    EXPECT_FALSE(window->isMinimized());
    ASSERT_NE(window->ProjectManager(), nullptr);
    EXPECT_EQ(window->ProjectManager()->FileName(), file);
    EXPECT_TRUE(alerts.Messages.isEmpty());
}

// Only the first instance asks for a login; a later one without a user says
// so and closes, leaving the first alone.
TEST_F(MainWindowLifecycleTest, ALaterInstanceWithoutAUserClosesAfterSayingWhy)
{
    Rtl::TManualClockScope clock;
    window->AttachInstanceService();
    TMultiInstanceManager first(records);
    first.IncrementProcessCount();
    window->StartUp(QString());
    EXPECT_TRUE(window->isVisible()) << "the login check waits until the window shows";
    clock.Advance(0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(AlertTexts(), QStringList{MessageText(TVellMessageID::msgMainLoginPlotvaneAlert)});
    EXPECT_EQ(first.GetProcessCount(), 2);
    FreeUserManager();
}

// A sample (or a template) opens as a new project: an ID of its own, so that
// the cloud and the backups never take it for the sample's project, and the
// sample file held by nobody, while the project is open and after its first
// save under a name, so that another instance choosing it opens it too.
TEST_F(MainWindowLifecycleTest, ASampleOpensAsANewProjectOfItsOwnAndStaysFreeForOtherInstances)
{
    const QString sample = SavedProject("Sample");
    const QString sampleID = window->ProjectManager()->ID();
    window->CloseProject(false);
    QFile sampleFile(sample);
    ASSERT_TRUE(sampleFile.open(QIODevice::ReadOnly));
    const QByteArray sampleBytes = sampleFile.readAll();
    sampleFile.close();
    TMultiInstanceManager other(records);

    window->OpenTemplateAsNewProject(sample);
    ASSERT_NE(window->ProjectManager(), nullptr);
    EXPECT_TRUE(window->ProjectManager()->FileName().isEmpty());
    EXPECT_TRUE(IsModified());
    const QString madeID = window->ProjectManager()->ID();
    EXPECT_FALSE(madeID.isEmpty());
    EXPECT_NE(madeID, sampleID);
    EXPECT_FALSE(other.IsProjectOpened(sample)) << "the sample is not held while the new project is open";
    EXPECT_TRUE(AppOption()->OpenProjectFilename.isEmpty());

    const QString mine = folder + "/Mine.vd";
    saveDialog.Answer = mine;
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    ASSERT_EQ(window->ProjectManager()->FileName(), mine);
    EXPECT_TRUE(other.IsProjectOpened(mine));
    EXPECT_FALSE(other.IsProjectOpened(sample)) << "nor after the first save under a name";
    ASSERT_TRUE(sampleFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(sampleFile.readAll(), sampleBytes) << "the sample itself is never written";
    sampleFile.close();

    // The other instance takes the same sample while this one works on its
    // copy: nothing tells it the sample is open elsewhere.
    EXPECT_TRUE(other.ClaimProject(sample));
    other.SetCloseProject(sample);
    EXPECT_TRUE(alerts.Messages.isEmpty());

    // The saved file carries the new project's ID.
    window->CloseProject(false);
    window->OpenProjectFromFile(mine, true);
    ASSERT_NE(window->ProjectManager(), nullptr);
    EXPECT_EQ(window->ProjectManager()->ID(), madeID);
}

} // namespace
