// Personal cloud sync through the real main window, as a new user tries it
// on one machine: one service, two data folders (each with its own sync
// record) and the same user logged in on both. Ctrl+F5 uploads a saved
// project; the second folder's copy is opened, edited and synced; reopened
// in the first, the cloud state is offered and taken; closing with local
// changes offers the upload.
#include "app/UMainCloudSync.h"
#include "model/cloud/UCloudStateManager.h"
#include "model/document/UProjectManager.h"
#include "ui/cloud/FormCloudProgress.h"

#include "model/cloud/TCloudTestSupport.h"
#include "RealWindowFixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

using namespace CloudTest;

namespace {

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
    // finishes. Returns the steps the dialog showed.
    QStringList WhenProgressShown(const char* button, const QString& shot)
    {
        auto steps = std::make_shared<QStringList>();
        FSteps = steps;
        QxComsTest::WhenModalShown([steps, button, shot](QDialog* dialog) {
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
            EXPECT_TRUE(QTest::qWaitFor([form] { return form->Btn_Finish->isVisible(); }, 20000));
            *steps << form->TitleLabel()->text() << form->Txt_SyncMsg->text();
            form->grab().save(QStringLiteral("/tmp/cloud-window-%1-done.png").arg(shot));
            QTest::mouseClick(form->Btn_Finish, Qt::LeftButton);
        });
        return {};
    }
    QStringList Steps() const { return FSteps ? *FSteps : QStringList(); }

    void WaitForRunEnd(TMainCloudSync& sync)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sync.Manager().IsRuning(); }, 30000));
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

QStringList PushSteps()
{
    return {"Upload", "Uploading...", "Finish", "Upload completed."};
}

} // namespace

TEST_F(MainWindowCloudSync, TwoDataFoldersSyncThroughTheWindow)
{
    ASSERT_TRUE(Cloud.Service->IsRunning());
    TDataFolder first;
    TDataFolder second;
    QString cloudId;
    {
        TMainCloudSync sync(*window, &first.Record);
        window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
        FillMixedPage(6);
        saveDialog.Answer = first.Folder + QStringLiteral("/Trip");
        window->Act_ProjectSave->trigger();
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
        TMainCloudSync sync(*window, &second.Record);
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
        TMainCloudSync sync(*window, &first.Record);
        WhenProgressShown("Btn_Download", "pull");
        OpenIn(first.Project());
        WaitForRunEnd(sync);
        EXPECT_EQ(Steps(), (QStringList{"Download", "Syncing...", "Finish", "Download completed."}));
        EXPECT_EQ(ReadProject(first.Project()), ReadProject(second.Project()));
        EXPECT_EQ(window->ProjectManager()->FileName(), first.Project()) << "the project is open again after the merge";

        // Closing with local changes offers the upload, which goes through before the close.
        window->InsertComAtContentPoint(QStringLiteral("Label"), QPointF(600, 300));
        alerts.PromptAgainAnswers = {{mrYes, true}};
        WhenProgressShown("Btn_Upload", "close");
        ASSERT_TRUE(window->CloseProject(true));
        EXPECT_EQ(alerts.PromptAgains.size(), 1);
        EXPECT_EQ(Steps(), PushSteps());
        EXPECT_EQ(window->ProjectManager(), nullptr);
    }
    {
        TMainCloudSync sync(*window, &second.Record);
        WhenProgressShown("Btn_Download", "pull-second");
        OpenIn(second.Project());
        WaitForRunEnd(sync);
        EXPECT_EQ(ReadProject(first.Project()), ReadProject(second.Project())) << "the close-time upload reached the cloud";
    }
}
