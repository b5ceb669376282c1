// Publishing and the cloud project list through the real main window, as a
// new user tries them: a phone project is synced and published (address,
// QR code, access code), the address opens in a browser, a share password
// turns it into a password page, unpublishing makes it refuse; "My cloud
// projects" downloads the project and opens it; after three syncs the
// revision history opens the first; the list deletes the cloud copy and
// leaves the local file.
#include "app/UMainCloudProjects.h"
#include "app/UMainCloudSync.h"
#include "model/cloud/UCloudStateManager.h"
#include "model/document/UProjectManager.h"
#include "ui/cloud/FormCloudProgress.h"
#include "ui/cloud/FormCloudProjects.h"
#include "ui/cloud/FormCloudRevisions.h"
#include "ui/cloud/FormSetSharePassword.h"
#include "ui/controls/UFormUtils.h"
#include "ui/controls/UToast.h"
#include "ui/sharing/FormReleaseAlert.h"
#include "ui/sharing/UQxQRCode.h"

#include "model/cloud/TCloudTestSupport.h"
#include "ui/controls/QxModalWatch.h"
#include "RealWindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>

#include <httplib.h>

using namespace CloudTest;

namespace {

class MainWindowCloudPublish : public TRealWindowTest {
protected:
    MainWindowCloudPublish() : TRealWindowTest(QSize(1200, 800)) {}

    void SyncWithUpload()
    {
        QxComsTest::WhenModalShownWithin(30000, [](QDialog* dialog) {
            auto* form = dynamic_cast<TForm_CloudProgress*>(dialog);
            ASSERT_NE(form, nullptr);
            QTest::mouseClick(QxComsTest::Find<QPushButton>(form, "Btn_Upload"), Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([form] { return form->Btn_Finish->isVisible(); }, 30000));
            QTest::mouseClick(form->Btn_Finish, Qt::LeftButton);
        });
    }

    void WaitForRunEnd(TMainCloudSync& sync)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sync.Manager().IsRuning(); }, 30000));
        QApplication::processEvents();
    }

    // Shows a dialog the commands would run modally, lets the test act in it
    // with real clicks, and returns its result.
    static std::function<int(QDialog&)> Acting(std::function<void(QDialog&)> act)
    {
        return [act = std::move(act)](QDialog& dialog) {
            dialog.setResult(QDialog::Rejected);
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            act(dialog);
            dialog.hide();
            return dialog.result();
        };
    }

    static void WaitForRows(QTableWidget* list, int rows)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == rows; }, 20000)) << list->rowCount() << " rows, not " << rows;
    }

    static void Click(QWidget* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The share address as a browser without cookies sees it.
    httplib::Result Fetch(const QString& url, const std::string& cookie = std::string(), const char* password = nullptr)
    {
        const QUrl address(url);
        httplib::Client browser("127.0.0.1", address.port());
        httplib::Headers headers;
        if (!cookie.empty())
            headers.emplace("Cookie", cookie);
        if (password)
            return browser.Post(address.path().toStdString(), headers, std::string("password=") + password, "application/x-www-form-urlencoded");
        return browser.Get(address.path().toStdString(), headers);
    }

    // The save dialog is the program's again after the test.
    struct TRestoreAskSaveFile {
        decltype(TCloudProjectDownload::AskSaveFile) Saved = TCloudProjectDownload::AskSaveFile;
        ~TRestoreAskSaveFile() { TCloudProjectDownload::AskSaveFile = Saved; }
    } restoreAskSaveFile;
    TCloudService Cloud;
    QString Folder = TestSupport::NewTempFolder();
    TCloudStateManager Record{Folder + QStringLiteral("/sync/syncRecord.xml")};
};

} // namespace

TEST_F(MainWindowCloudPublish, PublishListDownloadRevisionsAndDeleteAsANewUser)
{
    ASSERT_TRUE(Cloud.Service->IsRunning());
    TMainCloudSync sync(*window, *window, *window, *window, *window, &Record);
    TMainCloudProjects projects(*window, *window, *window, *window, *window, sync);
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtMobile;
    window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
    QApplication::processEvents();
    FillMixedPage(6);
    saveDialog.Answer = Folder + QStringLiteral("/Shop");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    const QString local = window->ProjectManager()->FileName();
    ASSERT_FALSE(local.isEmpty());

    // Publish: the sync runs first, then the publish-complete dialog shows.
    QString url, key;
    bool qrShown = false;
    projects.Publisher().RunDialog = Acting([&](QDialog& dialog) {
        auto* alert = dynamic_cast<TFrm_ReleaseAlert*>(&dialog);
        ASSERT_NE(alert, nullptr);
        url = dialog.findChild<QLineEdit*>(QStringLiteral("Edt_HtmlURL")) ? dialog.findChild<QLineEdit*>(QStringLiteral("Edt_HtmlURL"))->text() : QString();
        key = dialog.findChild<QLineEdit*>(QStringLiteral("Edt_Key")) ? dialog.findChild<QLineEdit*>(QStringLiteral("Edt_Key"))->text() : QString();
        qrShown = alert->IsQRCodeShown();
        dialog.grab().save(QStringLiteral("/tmp/publish-complete.png"));
    });
    SyncWithUpload();
    window->Action(QStringLiteral("Act_CloudProjectShare"))->trigger();
    WaitForRunEnd(sync);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !url.isEmpty(); }, 60000)) << "the publish-complete dialog showed";
    EXPECT_TRUE(url.startsWith(Cloud.Service->Address() + QStringLiteral("/v5/share/"))) << url.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{6}$")).match(key).hasMatch()) << key.toStdString();
    EXPECT_TRUE(qrShown);
    const QString cloudId = Record.GetCloudIDBy(window->ProjectManager()->ID(), window->ProjectManager()->Name());
    ASSERT_EQ(cloudId.size(), 36);

    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty()) {
        std::cout << "[ SKIPPED  ] opening the address in headless Chromium: no chromium on this machine\n";
    } else {
        QProcess browser;
        browser.start(chromium, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                                 QStringLiteral("--user-data-dir=") + TestSupport::NewTempFolder(), QStringLiteral("--dump-dom"), url});
        ASSERT_TRUE(browser.waitForFinished(60000));
        EXPECT_TRUE(browser.readAllStandardOutput().contains("plv-pictures")) << "the player's start page loaded";
    }

    // "My cloud projects": password on, the password page, unpublish, download and open.
    const QString downloaded = Folder + QStringLiteral("/Downloaded.vd");
    TCloudProjectDownload::AskSaveFile = [&](QWidget*, const QString& proposed) {
        EXPECT_TRUE(proposed.endsWith(QStringLiteral("/Shop.vd")) || proposed.endsWith(QStringLiteral(").vd")));
        return downloaded;
    };
    projects.Publisher().RunDialog = Acting([&](QDialog& dialog) {
        auto& list = dynamic_cast<TFrm_CloudProjects&>(dialog);
        WaitForRows(list.List(), 1);
        EXPECT_EQ(list.List()->item(0, 3)->text(), url);
        list.grab().save(QStringLiteral("/tmp/cloud-project-list.png"));
        list.Publisher().RunDialog = Acting([](QDialog& password) {
            auto& form = dynamic_cast<TForm_SetSharePassword&>(password);
            form.PasswordEdit()->clear();
            QTest::keyClicks(form.PasswordEdit(), QStringLiteral(" Tulip-42 "));
            QTest::mouseClick(form.SettingButton(), Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return form.result() == QDialog::Accepted; }, 20000));
        });
        Click(list.Button("key"));
        auto page = Fetch(url);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 401);
        EXPECT_NE(page->body.find("type=\"password\""), std::string::npos);
        auto entered = Fetch(url, std::string(), "Tulip-42");
        ASSERT_TRUE(entered);
        ASSERT_EQ(entered->status, 303) << "the trimmed password opens it";
        const std::string cookie = entered->get_header_value("Set-Cookie").substr(0, entered->get_header_value("Set-Cookie").find(';'));
        EXPECT_EQ(Fetch(url, cookie)->status, 200);

        Click(list.Button("btn"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list.Projects()[0].PublishedState; }, 20000));
        EXPECT_EQ(Fetch(url, cookie)->status, 404) << "the address refuses once unpublished";

        alerts.MessageAnswers = {mrYes};
        Click(list.Button("download"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.result() == QDialog::Accepted; }, 30000));
    });
    window->Action(QStringLiteral("Act_CloudProjectManage"))->trigger();
    QApplication::processEvents();
    WaitForRunEnd(sync);
    ASSERT_EQ(window->ProjectManager()->FileName(), downloaded) << "the downloaded project is open";

    // Three syncs in all; the first revision opens as a project of its own.
    for (const QPointF at : {QPointF(400, 500), QPointF(300, 300)}) {
        window->InsertComAtContentPoint(QStringLiteral("Button"), at);
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        SyncWithUpload();
        window->Action(QStringLiteral("Act_CloudProjectSync"))->trigger();
        WaitForRunEnd(sync);
    }
    const QString first = Folder + QStringLiteral("/First.vd");
    TCloudProjectDownload::AskSaveFile = [&](QWidget*, const QString&) { return first; };
    projects.Publisher().RunDialog = Acting([&](QDialog& dialog) {
        auto& revisions = dynamic_cast<TFrm_CloudProjectInfoDlg&>(dialog);
        WaitForRows(revisions.List(), 3);
        EXPECT_EQ(revisions.List()->item(0, 0)->text(), QStringLiteral("3"));
        revisions.grab().save(QStringLiteral("/tmp/cloud-revisions.png"));
        QTest::mouseClick(revisions.List()->viewport(), Qt::LeftButton, {}, revisions.List()->visualItemRect(revisions.List()->item(2, 0)).center());
        alerts.MessageAnswers = {mrYes};
        Click(revisions.DownloadButton());
        EXPECT_TRUE(QTest::qWaitFor([&] { return revisions.result() == QDialog::Accepted; }, 30000));
    });
    // The revision is behind the cloud: opening it offers the cloud's
    // state, which this user declines.
    QxComsTest::WhenModalShownWithin(30000, [](QDialog* dialog) {
        EXPECT_NE(dynamic_cast<TForm_CloudProgress*>(dialog), nullptr);
        dialog->reject();
    });
    window->Action(QStringLiteral("Act_CloudProjectVersion"))->trigger();
    QApplication::processEvents();
    WaitForRunEnd(sync);
    ASSERT_EQ(window->ProjectManager()->FileName(), first);
    EXPECT_EQ(ReadProject(first), ReadProject(local)) << "revision 1 is the project as first synced";

    // Delete from the list: asked, gone from the cloud, the local file kept.
    projects.Publisher().RunDialog = Acting([&](QDialog& dialog) {
        auto& list = dynamic_cast<TFrm_CloudProjects&>(dialog);
        WaitForRows(list.List(), 1);
        int asked = 0;
        list.ConfirmRemove = [&] { return ++asked > 0; };
        // A toast shows on the active window, else on the main window, which
        // the program names at start.
        SetMainForm(window.get());
        list.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&list));
        QTest::keyClick(list.List(), Qt::Key_Delete);
        WaitForRows(list.List(), 0);
        EXPECT_EQ(asked, 1);
        // The user learns the file stays, unlinked from the cloud.
        QStringList shown;
        // TToast has no meta-object of its own: findChildren<TToast*> would
        // match every widget.
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QWidget* widget : top->findChildren<QWidget*>())
                if (const auto* toast = dynamic_cast<const TToast*>(widget))
                    shown << toast->Text();
        EXPECT_TRUE(shown.join(QLatin1Char('\n')).contains(QStringLiteral("it is now a local project only")))
            << shown.join(QLatin1Char('\n')).toStdString();
        SetMainForm(nullptr);
    });
    window->Action(QStringLiteral("Act_CloudProjectManage"))->trigger();
    EXPECT_TRUE(QFile::exists(downloaded));
    EXPECT_EQ(Record.GetCloudIDBy(window->ProjectManager()->ID(), window->ProjectManager()->Name()), cloudId)
        << "the sync record is left as it was";
}
