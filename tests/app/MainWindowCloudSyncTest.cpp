// Personal cloud sync through the real main window, as a new user tries it
// on one machine: one service, two data folders (each with its own sync
// record) and the same user logged in on both. Ctrl+F5 uploads a saved
// project; the second folder's copy is opened, edited and synced; reopened
// in the first, the cloud state is offered and taken; closing with local
// changes offers the upload.
#include "RealWindowFixture.h"

#include "app/UMainCloudSync.h"
#include "base/web/UURLHelper.h"
#include "base/web/UVellLoggers.h"
#include "base/utils/UAppRes.h"
#include "ui/panels/USyncButton.h"
#include "model/cloud/UCloudStateManager.h"
#include "model/document/UProjectManager.h"
#include "ui/cloud/FormCloudProgress.h"

#include "model/cloud/TCloudTestSupport.h"
#include "ui/controls/QxModalWatch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

using namespace CloudTest;

namespace {

QStringList PushSteps()
{
    return {"Upload", "Uploading...", "Finish", "Upload completed."};
}

class MainWindowCloudSync : public TRealWindowTest {
protected:
    MainWindowCloudSync() : TRealWindowTest(QSize(1200, 800)) {}

    // One installation's data: its folder and its sync record.
    struct TDataFolder {
        QString Folder = TestSupport::NewTempFolder();
        TCloudStateManager Record{Folder + QStringLiteral("/sync/syncRecord.xml")};
        QString Project() const { return Folder + QStringLiteral("/Trip.vd"); }
    };

    // Acts in the progress dialog when it shows: checks the decision it
    // offers, clicks the button, waits for the transfer, takes a picture and
    // finishes. The dialog comes after the service's reply, at closing from
    // inside the window's own wait: the watch counts time, not loop turns.
    void WhenProgressShown(const char* button, const QString& shot)
    {
        auto steps = std::make_shared<QStringList>();
        FSteps = steps;
        QxComsTest::WhenModalShownWithin(30000, [steps, button, shot](QDialog* dialog) {
            auto* form = dynamic_cast<TForm_CloudProgress*>(dialog);
            if (!form) {
                ADD_FAILURE() << "another dialog: " << dialog->objectName().toStdString();
                dialog->reject();
                return;
            }
            *steps << form->TitleLabel()->text();
            form->grab().save(QStringLiteral("/tmp/cloud-window-%1-offer.png").arg(shot));
            QTest::mouseClick(QxComsTest::Find<QPushButton>(form, button), Qt::LeftButton);
            *steps << form->TitleLabel()->text();
            EXPECT_TRUE(QTest::qWaitFor([form] { return form->Btn_Finish->isVisible(); }, 120000));
            *steps << form->TitleLabel()->text() << form->Txt_SyncMsg->text();
            form->grab().save(QStringLiteral("/tmp/cloud-window-%1-done.png").arg(shot));
            QTest::mouseClick(form->Btn_Finish, Qt::LeftButton);
        });
    }
    QStringList Steps() const { return FSteps ? *FSteps : QStringList(); }

    // Acts in the progress dialog when it shows, as the test says.
    void WhenProgressShownDo(std::function<void(TForm_CloudProgress&)> act)
    {
        QxComsTest::WhenModalShownWithin(30000, [act = std::move(act)](QDialog* dialog) {
            if (auto* form = dynamic_cast<TForm_CloudProgress*>(dialog)) {
                act(*form);
                return;
            }
            ADD_FAILURE() << "another dialog: " << dialog->objectName().toStdString();
            dialog->reject();
        });
    }

    // One project in the cloud from the first folder, copied to the second,
    // whose edit is uploaded: the first is now behind the cloud.
    void ShareAndEditInSecond(TDataFolder& first, TDataFolder& second)
    {
        {
            TMainCloudSync sync(*window, *window, *window, *window, *window, &first.Record);
            ShareNewProject(sync, first, "share");
            ASSERT_TRUE(window->CloseProject(true));
        }
        ASSERT_TRUE(QFile::copy(first.Project(), second.Project()));
        TMainCloudSync sync(*window, *window, *window, *window, *window, &second.Record);
        OpenIn(second.Project());
        WaitForRunEnd(sync);
        window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(400, 500));
        WhenProgressShown("Btn_Upload", "share-second");
        PressCtrlF5();
        WaitForRunEnd(sync);
        ASSERT_EQ(Steps(), PushSteps());
        ASSERT_TRUE(window->CloseProject(true));
    }

    // A new project of a few components, saved in the folder and uploaded
    // with Ctrl+F5 as a new cloud project; it stays open.
    void ShareNewProject(TMainCloudSync& sync, const TDataFolder& folder, const char* shot)
    {
        window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
        FillMixedPage(4);
        saveDialog.Answer = folder.Folder + QStringLiteral("/Trip");
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        WhenProgressShown("Btn_Upload", shot);
        PressCtrlF5();
        WaitForRunEnd(sync);
        ASSERT_EQ(Steps(), PushSteps());
    }

    void WaitForRunEnd(TMainCloudSync& sync)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sync.Manager().IsRuning(); }, 120000));
        QApplication::processEvents();
    }

    // The window comes back to the front after a dialog, as it does for the user.
    void PressCtrlF5()
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_F5, Qt::ControlModifier);
    }

    void OpenIn(const QString& file)
    {
        window->DoOpenProjectFromFile(file, false);
        ASSERT_EQ(window->ProjectManager()->FileName(), file);
    }

    TCloudService Cloud;

private:
    std::shared_ptr<QStringList> FSteps;
};

} // namespace

TEST_F(MainWindowCloudSync, TwoDataFoldersSyncThroughTheWindow)
{
    ASSERT_TRUE(Cloud.Service->IsRunning());
    TDataFolder first;
    TDataFolder second;
    QString cloudId;
    {
        TMainCloudSync sync(*window, *window, *window, *window, *window, &first.Record);
        window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
        FillMixedPage(6);
        saveDialog.Answer = first.Folder + QStringLiteral("/Trip");
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        ASSERT_EQ(window->ProjectManager()->FileName(), first.Project());

        WhenProgressShown("Btn_Upload", "push");
        PressCtrlF5();
        WaitForRunEnd(sync);
        EXPECT_EQ(Steps(), PushSteps());
        cloudId = first.Record.GetCloudIDBy(window->ProjectManager()->ID(), window->ProjectManager()->Name());
        EXPECT_EQ(cloudId.size(), 36);
        ASSERT_TRUE(window->CloseProject(true));
    }
    QFile::copy(first.Project(), second.Project());
    {
        // The second folder: opening finds the cloud copy the same; an edit is uploaded.
        TMainCloudSync sync(*window, *window, *window, *window, *window, &second.Record);
        OpenIn(second.Project());
        WaitForRunEnd(sync);
        EXPECT_EQ(second.Record.GetCloudIDBy(window->ProjectManager()->ID(), window->ProjectManager()->Name()), cloudId);
        window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(400, 500));
        WhenProgressShown("Btn_Upload", "push-second");
        PressCtrlF5();
        WaitForRunEnd(sync);
        EXPECT_EQ(Steps(), PushSteps());
        ASSERT_TRUE(window->CloseProject(true));
    }
    {
        // Back in the first: opening offers the cloud's state, and takes it.
        TMainCloudSync sync(*window, *window, *window, *window, *window, &first.Record);
        WhenProgressShown("Btn_Download", "pull");
        OpenIn(first.Project());
        WaitForRunEnd(sync);
        EXPECT_EQ(Steps(), (QStringList{"Download", "Syncing...", "Finish", "Download completed."}));
        EXPECT_EQ(ReadProject(first.Project()), ReadProject(second.Project()));
        EXPECT_EQ(window->ProjectManager()->FileName(), first.Project()) << "the project is open again after the merge";

        // Closing with local changes asks to save them, then offers the
        // upload, which goes through before the close.
        window->InsertComAtContentPoint(QStringLiteral("Label"), QPointF(600, 300));
        alerts.MessageAnswers = {mrYes};
        alerts.PromptAgainAnswers = {{mrYes, true}};
        WhenProgressShown("Btn_Upload", "close");
        ASSERT_TRUE(window->CloseProject(true));
        ASSERT_EQ(alerts.Messages.size(), 1);
        EXPECT_EQ(alerts.Messages.first().Text, MessageText(TVellMessageID::msgMainSaveProjectQuery));
        EXPECT_EQ(alerts.PromptAgains.size(), 1);
        EXPECT_EQ(Steps(), PushSteps());
        EXPECT_EQ(window->ProjectManager(), nullptr);
    }
    {
        TMainCloudSync sync(*window, *window, *window, *window, *window, &second.Record);
        WhenProgressShown("Btn_Download", "pull-second");
        OpenIn(second.Project());
        WaitForRunEnd(sync);
        EXPECT_EQ(ReadProject(first.Project()), ReadProject(second.Project())) << "the close-time upload reached the cloud";

        // An edit saved before closing is still a change the cloud lacks:
        // the close offers it though the document no longer looks modified.
        window->InsertComAtContentPoint(QStringLiteral("Shape"), QPointF(300, 700));
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        const auto asked = alerts.PromptAgains.size();
        alerts.PromptAgainAnswers = {{mrYes, true}};
        WhenProgressShown("Btn_Upload", "close-after-save");
        ASSERT_TRUE(window->CloseProject(true));
        EXPECT_EQ(alerts.PromptAgains.size(), asked + 1);
        EXPECT_EQ(Steps(), PushSteps());
    }
    {
        TMainCloudSync sync(*window, *window, *window, *window, *window, &first.Record);
        WhenProgressShown("Btn_Download", "pull-saved");
        OpenIn(first.Project());
        WaitForRunEnd(sync);
        EXPECT_EQ(ReadProject(first.Project()), ReadProject(second.Project())) << "the edit saved before closing reached the cloud";
    }
}

// A sync is routine: its start goes to the log, and the service keeps no
// error report of it (each would count against the user's report quota).
// A report made after the sync shows the reports reach the service.
TEST_F(MainWindowCloudSync, ASyncSendsNoErrorReport)
{
    ASSERT_TRUE(Cloud.Service->IsRunning());
    const QString reportURLBefore = TVellLogger::ReportURL();
    TVellLogger::SetURL(TURLHelper::FeedbackErrorURL);
    TDataFolder first;
    {
        TMainCloudSync sync(*window, *window, *window, *window, *window, &first.Record);
        ShareNewProject(sync, first, "no-report");
    }
    TVellLogger::Submit(QStringLiteral("Test.Marker"), QStringLiteral("after the sync"));
    const QString reports = Cloud.Service->DataFolder() + QStringLiteral("/reports");
    const auto stored = [&] { return QDir(reports).entryList(QDir::Dirs | QDir::NoDotAndDotDot); };
    const bool markerArrived = QTest::qWaitFor([&] {
        // A report's folder comes before its summary file.
        for (const QString& id : stored())
            if (const QString summary = reports + "/" + id + "/report.json";
                QFile::exists(summary) && TestSupport::ReadAll(summary).contains("Test.Marker"))
                return true;
        return false;
    }, 30000);
    TVellLogger::SetURL(reportURLBefore);
    ASSERT_TRUE(markerArrived);
    EXPECT_EQ(stored().size(), 1) << "only the marker is a report";
}

// Both sides edited: the dialog offers both ways, and either way both
// installations end with the same project.
TEST_F(MainWindowCloudSync, AConflictIsResolvedEitherWay)
{
    struct TCase {
        const char* Button;
        QStringList Steps;
    };
    const std::vector<TCase> cases = {
        {"Btn_Upload", {"Cloud sync", "Uploading...", "Finish", "Upload completed."}},
        {"Btn_Download", {"Cloud sync", "Syncing...", "Finish", "Download completed."}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Button);
        TDataFolder first;
        TDataFolder second;
        ShareAndEditInSecond(first, second);
        {
            // Opening offers the cloud's state; the user declines and edits.
            TMainCloudSync sync(*window, *window, *window, *window, *window, &first.Record);
            WhenProgressShownDo([](TForm_CloudProgress& form) { QTest::mouseClick(form.Btn_Cancel, Qt::LeftButton); });
            OpenIn(first.Project());
            WaitForRunEnd(sync);
            window->InsertComAtContentPoint(QStringLiteral("Label"), QPointF(600, 300));
            WhenProgressShown(c.Button, QStringLiteral("conflict-%1").arg(QLatin1String(c.Button)));
            PressCtrlF5();
            WaitForRunEnd(sync);
            EXPECT_EQ(Steps(), c.Steps);
            ASSERT_TRUE(window->CloseProject(true));
        }
        const TEntries firstEntries = ReadProject(first.Project());
        if (QLatin1String(c.Button) == QLatin1String("Btn_Download")) {
            EXPECT_EQ(firstEntries, ReadProject(second.Project())) << "the cloud's state replaced the local edit";
            continue;
        }
        // The upload won: the second installation is offered the first's state.
        TMainCloudSync sync(*window, *window, *window, *window, *window, &second.Record);
        WhenProgressShown("Btn_Download", "conflict-upload-second");
        OpenIn(second.Project());
        WaitForRunEnd(sync);
        EXPECT_EQ(ReadProject(second.Project()), firstEntries);
        ASSERT_TRUE(window->CloseProject(true));
    }
}

// Cancelled while the download runs: the project is as it was, the cloud's
// copy too, and the next sync brings it over whole.
TEST_F(MainWindowCloudSync, CancellingADownloadHalfWayLeavesBothSidesWhole)
{
    TDataFolder first;
    TDataFolder second;
    ShareAndEditInSecond(first, second);
    const QByteArray before = FileBytes(first.Project());
    TMainCloudSync sync(*window, *window, *window, *window, *window, &first.Record);
    WhenProgressShownDo([](TForm_CloudProgress& form) {
        QTest::mouseClick(form.Btn_Download, Qt::LeftButton);
        ASSERT_TRUE(form.Pb_Percent->isVisible()) << "the download runs";
        QTest::mouseClick(form.Btn_Cancel, Qt::LeftButton);
    });
    OpenIn(first.Project());
    WaitForRunEnd(sync);
    QTest::qWait(300); // a reply that still arrived would land now
    EXPECT_EQ(FileBytes(first.Project()), before);

    WhenProgressShown("Btn_Download", "after-cancel");
    PressCtrlF5();
    WaitForRunEnd(sync);
    EXPECT_EQ(Steps(), (QStringList{"Download", "Syncing...", "Finish", "Download completed."}));
    EXPECT_EQ(ReadProject(first.Project()), ReadProject(second.Project()));
}

TEST_F(MainWindowCloudSync, TheBadgeFollowsTheCloudCopyAndRunWaitsForTheSync)
{
    TDataFolder data;
    TMainCloudSync sync(*window, *window, *window, *window, *window, &data.Record);
    auto* button = window->findChild<QToolButton*>(QStringLiteral("Btn_SyncProject"));
    ASSERT_NE(button, nullptr) << "the sync button sits in the status bar";
    auto* shown = button->findChild<TSyncButton*>(QStringLiteral("SyncStateBadge"));
    ASSERT_NE(shown, nullptr) << "the badge sits on the button";
    const auto badge = [&] { return shown->Picture(); };
    QAction* run = window->Action(QStringLiteral("Act_Preview"));

    window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
    QApplication::processEvents();
    FillMixedPage(4);
    saveDialog.Answer = data.Folder + QStringLiteral("/Trip");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    window->ActionListUpdate();
    EXPECT_TRUE(badge().isNull()) << "no cloud copy yet";
    EXPECT_TRUE(run->isEnabled());

    // The button runs the sync; while it runs, the project cannot be run.
    bool runWhileSyncing = true, buttonWhileSyncing = true;
    WhenProgressShownDo([&](TForm_CloudProgress& form) {
        runWhileSyncing = run->isEnabled();
        buttonWhileSyncing = window->findChild<QToolButton*>(QStringLiteral("Btn_Run"))->isEnabled();
        QTest::mouseClick(form.Btn_Upload, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.Btn_Finish->isVisible(); }, 120000));
        QTest::mouseClick(form.Btn_Finish, Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    WaitForRunEnd(sync);
    EXPECT_FALSE(runWhileSyncing) << "F5 is disabled during the sync";
    EXPECT_FALSE(buttonWhileSyncing);
    EXPECT_TRUE(run->isEnabled()) << "and enabled again after it";
    EXPECT_EQ(badge(), SyncStateNoneImage()) << "in step with the cloud: the tick";
    const QImage inStep = button->grab().toImage();

    // An edit, saved: the badge says there is something to sync.
    window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(400, 500));
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    window->ActionListUpdate();
    EXPECT_EQ(badge(), SyncStateExceptImage()) << "the mark";
    EXPECT_NE(button->grab().toImage(), inStep) << "the badge's picture changed";
}
