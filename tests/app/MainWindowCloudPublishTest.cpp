// Publishing and the cloud project list through the real main window, as a
// new user tries them: a phone project is synced and published (address,
// QR code, access code), the address opens in a browser, a share password
// turns it into a password page, unpublishing makes it refuse; "My cloud
// projects" downloads the project and opens it; after three syncs the
// revision history opens the first; the list deletes the cloud copy and
// leaves the local file.
#include "RealWindowFixture.h"

#include "app/UMainCloudProjects.h"
#include "app/UMainCloudSync.h"
#include "app/UMainPhonePreview.h"
#include "model/sharing/FakeInstanceService.h"
#include "ui/sharing/FormDownloadApp.h"
#include "model/cloud/UCloudProjectSyncManager.h"
#include "model/cloud/UCloudStateManager.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTypes.h"
#include "model/document/UProjectDesktopManagerFactory.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPreviewParam.h"
#include "model/document/UVellDocumentUpgrade.h"
#include "ui/cloud/FormCloudProgress.h"
#include "ui/cloud/FormCloudProjects.h"
#include "ui/cloud/FormCloudRevisions.h"
#include "ui/cloud/FormSetSharePassword.h"
#include "ui/editor/FormImportImage.h"
#include "ui/editor/UImageImportPicker.h"
#include "ui/editor/UVellEditorProcs.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/sharing/FormShareOptions.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "ui/controls/UFormUtils.h"
#include "ui/controls/UToast.h"
#include "ui/sharing/FormReleaseAlert.h"
#include "ui/sharing/UQxQRCode.h"

#include "model/cloud/TCloudTestSupport.h"
#include "ui/controls/QxModalWatch.h"
#include "MainWindowProbe.h"
#include "THeldProxy.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointF>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <QUuid>

#include <httplib.h>

using namespace CloudTest;

namespace {

// Rejects every modal dialog that shows while it lives, and counts them.
struct TModalCounter {
    TModalCounter()
    {
        Timer.setInterval(5);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
                ++Count;
                dialog->reject();
            }
        });
        Timer.start();
    }
    QTimer Timer;
    int Count = 0;
};

class MainWindowCloudPublish : public TRealWindowTest {
protected:
    MainWindowCloudPublish() : TRealWindowTest(QSize(1200, 800)) {}

    void SyncWithUpload()
    {
        QxComsTest::WhenModalShownWithin(30000, [](QDialog* dialog) {
            auto* form = dynamic_cast<TForm_CloudProgress*>(dialog);
            ASSERT_NE(form, nullptr);
            QTest::mouseClick(QxComsTest::Find<QPushButton>(form, "Btn_Upload"), Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([form] { return form->Btn_Finish->isVisible(); }, 120000));
            QTest::mouseClick(form->Btn_Finish, Qt::LeftButton);
        });
    }

    // Publishing uploads a change at once: no buttons to press, and the
    // dialog closes by itself once the upload is done.
    static void UploadsAtOnce(bool* shown)
    {
        QxComsTest::WhenModalShownWithin(30000, [shown](QDialog* dialog) {
            auto* form = dynamic_cast<TForm_CloudProgress*>(dialog);
            ASSERT_NE(form, nullptr);
            EXPECT_TRUE(form->Btn_Upload->isHidden());
            EXPECT_TRUE(form->Btn_Cancel->isHidden());
            *shown = true;
        });
    }

    void WaitForRunEnd(TMainCloudSync& sync)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sync.Manager().IsRuning(); }, 120000));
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

    QStringList AlertTexts() const
    {
        QStringList texts;
        for (const auto& message : alerts.Messages)
            texts << message.Text;
        return texts;
    }

    static void WaitForRows(QTableWidget* list, int rows)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->rowCount() == rows; }, 120000)) << list->rowCount() << " rows, not " << rows;
    }

    static void Click(QWidget* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The share address as a browser without cookies sees it, once the
    // service has made the preview: a publish answers before its preview is
    // made when that takes long (a busy machine), and the address says
    // "being prepared" meanwhile, as a browser would wait past it.
    httplib::Result Fetch(const QString& url, const std::string& cookie = std::string(), const char* password = nullptr)
    {
        const QUrl address(url);
        httplib::Client browser("127.0.0.1", address.port());
        httplib::Headers headers;
        if (!cookie.empty())
            headers.emplace("Cookie", cookie);
        const QDeadlineTimer preparing(PreviewMadeWithinMs);
        for (;;) {
            httplib::Result result = password ? browser.Post(address.path().toStdString(), headers, std::string("password=") + password,
                                                             "application/x-www-form-urlencoded")
                                              : browser.Get(address.path().toStdString(), headers);
            if (!result || result->status != 503 || preparing.hasExpired())
                return result;
            QTest::qWait(500);
        }
    }
    static constexpr int PreviewMadeWithinMs = 300000;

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
        qrShown = !alert->findChild<QWidget*>(QStringLiteral("Lay_QRCode"))->isHidden();
        dialog.grab().save(QStringLiteral("/tmp/publish-complete.png"));
    });
    bool uploaded = false;
    UploadsAtOnce(&uploaded);
    window->Action(QStringLiteral("Act_CloudProjectShare"))->trigger();
    WaitForRunEnd(sync);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !url.isEmpty(); }, 180000)) << "the publish-complete dialog showed";
    EXPECT_TRUE(uploaded);
    EXPECT_TRUE(url.startsWith(Cloud.Service->Address() + QStringLiteral("/v5/share/"))) << url.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{6}$")).match(key).hasMatch()) << key.toStdString();
    EXPECT_TRUE(qrShown);
    const QString cloudId = Record.GetCloudIDBy(window->ProjectManager()->ID(), window->ProjectManager()->Name());
    ASSERT_EQ(cloudId.size(), 36);
    // The first publication looks as the user's preview options say: the
    // phone's frame of the run-mode shell and the player's control panel.
    std::string config;
    const QString configURL = url.section(QLatin1Char('/'), 0, -2) + QStringLiteral("/js/config.js");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const httplib::Result fetched = Fetch(configURL);
        config = fetched && fetched->status == 200 ? fetched->body : std::string();
        return !config.empty();
    }, 180000));
    EXPECT_NE(config.find("\"shell\":\"iPhone\""), std::string::npos) << config;
    EXPECT_NE(config.find("\"showControlPanel\":true"), std::string::npos) << config;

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
            EXPECT_TRUE(QTest::qWaitFor([&] { return form.result() == QDialog::Accepted; }, 120000));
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
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list.Projects()[0].PublishedState; }, 120000));
        EXPECT_EQ(Fetch(url, cookie)->status, 404) << "the address refuses once unpublished";

        alerts.MessageAnswers = {mrYes};
        Click(list.Button("download"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.result() == QDialog::Accepted; }, 120000));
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
        EXPECT_TRUE(QTest::qWaitFor([&] { return revisions.result() == QDialog::Accepted; }, 120000));
    });
    // The revision is a project of its own: opening it offers nothing of
    // the cloud project, whose newest state would replace it.
    const QString cloudProjectID = window->ProjectManager()->ID();
    const QString cloudProjectName = window->ProjectManager()->Name();
    TModalCounter offered;
    window->Action(QStringLiteral("Act_CloudProjectVersion"))->trigger();
    QApplication::processEvents();
    WaitForRunEnd(sync);
    ASSERT_EQ(window->ProjectManager()->FileName(), first);
    EXPECT_EQ(offered.Count, 0) << "no download of the newest version over the revision was offered";
    EXPECT_NE(window->ProjectManager()->ID(), cloudProjectID);
    TEntries revision = ReadProject(first), synced = ReadProject(local);
    revision.erase(QStringLiteral("Main.vdk"));
    synced.erase(QStringLiteral("Main.vdk"));
    EXPECT_EQ(revision, synced) << "revision 1 is the project as first synced";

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
    EXPECT_TRUE(Record.GetCloudIDBy(cloudProjectID, cloudProjectName).isEmpty())
        << "the file is local only: nothing offers to sync it at its close or open";
    EXPECT_TRUE(Record.GetCloudIDBy(window->ProjectManager()->ID(), window->ProjectManager()->Name()).isEmpty())
        << "the open revision was never linked to the cloud project";
}

namespace {

// A new phone project with a few components, saved under that name.
void NewSavedProject(TRealWindowTest& test, TFrm_Main& window, TScriptedFileDialogs::TDialog& save, const QString& file)
{
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtMobile;
    window.DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
    QApplication::processEvents();
    (void)test;
    save.Answer = file;
    window.Action(QStringLiteral("Act_ProjectSave"))->trigger();
}

} // namespace

TEST_F(MainWindowCloudPublish, ANewUnsavedProjectNeitherPublishesNorShowsAnotherProjectsRevisions)
{
    TMainCloudSync sync(*window, *window, *window, *window, *window, &Record);
    TMainCloudProjects projects(*window, *window, *window, *window, *window, sync);
    NewSavedProject(*this, *window, saveDialog, Folder + QStringLiteral("/Alpha"));
    FillMixedPage(4);
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    int dialogs = 0;
    projects.Publisher().RunDialog = [&](QDialog&) { return ++dialogs, int(QDialog::Rejected); };
    bool uploaded = false;
    UploadsAtOnce(&uploaded);
    window->Action(QStringLiteral("Act_CloudProjectShare"))->trigger();
    WaitForRunEnd(sync);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs == 1; }, 180000)) << "Alpha is published";
    ASSERT_FALSE(sync.Manager().ProjectInfo().ID.isEmpty());

    // File > New project, not saved: publishing asks to save first; the
    // user declines, and nothing of Alpha is published or listed.
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    ASSERT_TRUE(window->ProjectManager()->FileName().isEmpty());
    alerts.Messages.clear();
    alerts.MessageAnswers = {mrNo};
    window->Action(QStringLiteral("Act_CloudProjectShare"))->trigger();
    WaitForRunEnd(sync);
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages[0].Text, QStringLiteral("Current project is a new one. Please save and then continue."));
    EXPECT_TRUE(sync.Manager().ProjectInfo().ID.isEmpty()) << "the stopped run hands on no cloud copy to publish";
    EXPECT_FALSE(sync.Manager().IsInStep());

    alerts.Messages.clear();
    window->Action(QStringLiteral("Act_CloudProjectVersion"))->trigger();
    EXPECT_EQ(dialogs, 1) << "no revision history of Alpha under the new project's name";
    ASSERT_EQ(alerts.Messages.size(), 1) << "the user is told why";
    EXPECT_EQ(alerts.Messages[0].Text, QStringLiteral("Current project is a new one. Please save and then continue."));
    EXPECT_EQ(dialogs, 1) << "nothing was published meanwhile";

    // Saved but never synced: the history opens, empty, without asking the service.
    saveDialog.Answer = Folder + QStringLiteral("/Beta");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    QString shown;
    projects.Publisher().RunDialog = Acting([&](QDialog& dialog) {
        auto& revisions = dynamic_cast<TFrm_CloudProjectInfoDlg&>(dialog);
        EXPECT_EQ(revisions.List()->rowCount(), 0);
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->isVisible() && label->text() == QStringLiteral("No revision."))
                shown = label->text();
    });
    window->Action(QStringLiteral("Act_CloudProjectVersion"))->trigger();
    EXPECT_EQ(shown, QStringLiteral("No revision."));
}

// The first publication and its settings take the project's own run-mode
// shell, which may differ from the one the program used last.
TEST_F(MainWindowCloudPublish, SettingsFollowTheProjectsShellAndKeepTheSharePassword)
{
    TMainCloudSync sync(*window, *window, *window, *window, *window, &Record);
    TMainCloudProjects projects(*window, *window, *window, *window, *window, sync);
    NewSavedProject(*this, *window, saveDialog, Folder + QStringLiteral("/Shop"));
    FillMixedPage(4);
    ASSERT_EQ(AppOption()->Preview()->PreviewShellOS, UPlotvaneOptionsTypes::TShellOS::SoIOS);
    window->ProjectManager()->Document()->PreviewParam().SetShellOS(UPlotvaneOptionsTypes::TShellOS::SoAndroid);
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();

    // The publish-complete dialog, then its settings, both as the user does them.
    QString url;
    std::optional<QString> typed;
    QString placeholder, field;
    std::string firstConfig;
    int publishedShown = 0;
    std::function<int(QDialog&)> run;
    run = Acting([&](QDialog& dialog) {
        if (auto* alert = dynamic_cast<TFrm_ReleaseAlert*>(&dialog)) {
            ++publishedShown;
            url = dialog.findChild<QLineEdit*>(QStringLiteral("Edt_HtmlURL"))->text();
            // What the publication shows before any settings are sent.
            if (publishedShown == 1) {
                const httplib::Result fetched = Fetch(url.section(QLatin1Char('/'), 0, -2) + QStringLiteral("/js/config.js"));
                firstConfig = fetched && fetched->status == 200 ? fetched->body : std::string();
            }
            alert->Messages.Toast = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
            Click(alert->OptionSettingButton());
            return;
        }
        auto& options = dynamic_cast<TForm_ShareOptions&>(dialog);
        placeholder = options.PasswordEdit()->placeholderText();
        field = options.PasswordEdit()->text();
        if (typed)
            QTest::keyClicks(options.PasswordEdit(), *typed);
        Click(options.ButtonOK());
        EXPECT_TRUE(QTest::qWaitFor([&] { return options.result() == QDialog::Accepted; }, 120000));
    });
    projects.Publisher().RunDialog = run;

    typed = QStringLiteral("Tulip-42");
    bool uploaded = false;
    UploadsAtOnce(&uploaded);
    window->Action(QStringLiteral("Act_CloudProjectShare"))->trigger();
    WaitForRunEnd(sync);
    ASSERT_TRUE(QTest::qWaitFor([&] { return publishedShown == 1; }, 180000));
    ASSERT_FALSE(url.isEmpty());
    EXPECT_NE(firstConfig.find("\"shell\":\"Android\""), std::string::npos) << "the first publication took the project's shell: " << firstConfig;
    EXPECT_EQ(Fetch(url)->status, 401) << "the address asks for the password";
    const httplib::Result entered = Fetch(url, std::string(), "Tulip-42");
    ASSERT_TRUE(entered);
    ASSERT_EQ(entered->status, 303);
    const std::string cookie = entered->get_header_value("Set-Cookie").substr(0, entered->get_header_value("Set-Cookie").find(';'));
    std::string config;
    const QString configURL = url.section(QLatin1Char('/'), 0, -2) + QStringLiteral("/js/config.js");
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const httplib::Result fetched = Fetch(configURL, cookie);
        config = fetched && fetched->status == 200 ? fetched->body : std::string();
        return config.find("\"shell\":\"Android\"") != std::string::npos;
    }, 180000)) << "the settings sent the project's shell: " << config;

    // "Publish and share" again, "Settings...", OK without touching the field.
    typed.reset();
    window->Action(QStringLiteral("Act_CloudProjectShare"))->trigger();
    WaitForRunEnd(sync);
    ASSERT_TRUE(QTest::qWaitFor([&] { return publishedShown == 2; }, 180000));
    EXPECT_TRUE(field.isEmpty()) << "the service never sends the password back";
    EXPECT_FALSE(placeholder.isEmpty()) << "the field says that a password is set";
    EXPECT_EQ(Fetch(url)->status, 401) << "the password is kept";

    // The list's password dialog, confirmed untouched, keeps it as well.
    projects.Publisher().RunDialog = Acting([&](QDialog& dialog) {
        auto& list = dynamic_cast<TFrm_CloudProjects&>(dialog);
        WaitForRows(list.List(), 1);
        list.Publisher().RunDialog = Acting([&](QDialog& password) {
            auto& form = dynamic_cast<TForm_SetSharePassword&>(password);
            EXPECT_TRUE(form.PasswordEdit()->text().isEmpty());
            EXPECT_FALSE(form.PasswordEdit()->placeholderText().isEmpty());
            QTest::mouseClick(form.SettingButton(), Qt::LeftButton);
            EXPECT_EQ(form.result(), QDialog::Accepted);
        });
        Click(list.Button("key"));
    });
    window->Action(QStringLiteral("Act_CloudProjectManage"))->trigger();
    EXPECT_EQ(Fetch(url)->status, 401) << "still protected";
}

// A cloud copy written by a much older program: publishing it from "My cloud
// projects" first asks whether to open it and upload it again. Cancel stops,
// No publishes as it is, Yes downloads it and opens it in the window without
// a second question: the window shows the downloaded project, upgraded to
// today's format and linked to the cloud project, so that its upload brings
// the same cloud project up to date, which then publishes without the
// question. The service reads the formats
// from the copy itself.
TEST_F(MainWindowCloudPublish, AVeryOldCloudCopyIsOfferedToBeOpenedBeforeItIsPublished)
{
    // The program's own project factory and upgrader: an old project opens
    // upgraded, and what the project manager tells the user reaches the alerts.
    TProjectManagerFactory::FreeCurrentFactory();
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
    RegisterDocumentUpgrader();
    struct TNoUpgraderAfter {
        ~TNoUpgraderAfter() { TVellDocument::RegisterUpgrader(nullptr); }
    } noUpgraderAfter;
    TMainCloudSync sync(*window, *window, *window, *window, *window, &Record);
    TMainCloudProjects projects(*window, *window, *window, *window, *window, sync);
    NewSavedProject(*this, *window, saveDialog, Folder + QStringLiteral("/Shop"));
    FillMixedPage(3);
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();

    // A project an old program wrote (index 1.0, pages 2.0 and 4.5, a 3.3
    // master), uploaded by that program from another computer.
    const auto fixture = [](const char* name) {
        QFile file(TestSupport::FixturePath(QStringLiteral("upgrade/") + QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    };
    const QString home = QStringLiteral("11111111-1111-1111-1111-111111111111");
    const QString cart = QStringLiteral("22222222-2222-2222-2222-222222222222");
    TEntries entries{{QStringLiteral("Main.vdk"), fixture("index-1.0.vdk").replace("ABCDEF01-2345-6789-ABCD-EF0123456789", KProjectID)},
                     {QStringLiteral("VBX/") + home + QStringLiteral(".vbx"), fixture("page-2.0.vbx")},
                     {QStringLiteral("VBX/") + cart + QStringLiteral(".vbx"), fixture("page-4.5.vbx")},
                     {QStringLiteral("Master/44444444-4444-4444-4444-444444444444.vbx"), fixture("master-3.3.vbx")}};
    ASSERT_TRUE(entries[QStringLiteral("Main.vdk")].contains(KProjectID));
    const QString oldFile = Folder + QStringLiteral("/old/Trip.vd");
    QDir().mkpath(Folder + QStringLiteral("/old"));
    WriteProject(oldFile, entries);
    {
        TFakeHost host(oldFile);
        TScriptedDisplay display;
        TCloudStateManager record(Folder + QStringLiteral("/old/syncRecord.xml"));
        TCloudProjectSyncManager uploader(host, display, record);
        bool done = false;
        uploader.CheckSyncInfo(TSyncTrigger::stCustom, [&] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 120000));
        ASSERT_EQ(display.Completed, 1) << display.Messages.join('|').toStdString();
    }

    const QString upgradeText = MessageText(TVellMessageID::msgCloudProjectUpgradeTips);
    const QString downloaded = Folder + QStringLiteral("/Trip-new.vd");
    TCloudProjectDownload::AskSaveFile = [&](QWidget*, const QString&) { return downloaded; };
    projects.Publisher().RunDialog = Acting([&](QDialog& dialog) {
        auto& list = dynamic_cast<TFrm_CloudProjects&>(dialog);
        WaitForRows(list.List(), 1);
        ASSERT_EQ(list.Projects().size(), 1u);
        EXPECT_EQ(list.Projects()[0].FormatVersion, QStringLiteral("1.0"));
        EXPECT_EQ(list.Projects()[0].PageFormatVersion, QStringLiteral("2.0"));

        alerts.Messages.clear();
        alerts.MessageAnswers = {mrCancel};
        Click(list.Button("btn"));
        ASSERT_EQ(alerts.Messages.size(), 1);
        EXPECT_EQ(alerts.Messages[0].Text, upgradeText);
        QApplication::processEvents();
        EXPECT_FALSE(list.Projects()[0].PublishedState) << "Cancel publishes nothing";

        alerts.MessageAnswers = {mrNo};
        Click(list.Button("btn"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.Projects()[0].PublishedState; }, 120000)) << "No publishes it as it is";
        EXPECT_EQ(alerts.Messages.size(), 2);
        Click(list.Button("btn"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list.Projects()[0].PublishedState; }, 120000));
        EXPECT_EQ(alerts.Messages.size(), 2) << "unpublishing asks nothing";

        alerts.MessageAnswers = {mrYes};
        Click(list.Button("btn"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.result() == QDialog::Accepted; }, 120000));
        ASSERT_EQ(alerts.Messages.size(), 3) << "Yes already chose to open it";
        EXPECT_EQ(alerts.Messages[2].Text, upgradeText);
        EXPECT_EQ(list.CurrentDownloadFile(), downloaded);
    });
    // The first sync dialog, whether the check at opening or Ctrl+F5 shows it.
    bool conflict = true;
    QxComsTest::WhenModalShownWithin(120000, [&](QDialog* dialog) {
        auto* form = dynamic_cast<TForm_CloudProgress*>(dialog);
        ASSERT_NE(form, nullptr);
        conflict = form->Lab_Conflict->isVisible() || form->Btn_Download->isVisible();
        QTest::mouseClick(form->Btn_Upload, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([form] { return form->Btn_Finish->isVisible(); }, 120000));
        QTest::mouseClick(form->Btn_Finish, Qt::LeftButton);
    });
    window->Action(QStringLiteral("Act_CloudProjectManage"))->trigger();
    QApplication::processEvents();
    WaitForRunEnd(sync);

    // The window now shows the downloaded project: its file, its name in the
    // title, its pages in the tree, and the file on disk in today's format.
    ASSERT_NE(window->ProjectManager(), nullptr) << AlertTexts().join('\n').toStdString();
    EXPECT_EQ(window->ProjectManager()->FileName(), downloaded);
    EXPECT_EQ(window->ProjectManager()->ID(), QLatin1String(KProjectID));
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Trip-new"))) << window->windowTitle().toStdString();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    ASSERT_NE(document.FindPageByID(home), nullptr);
    ASSERT_NE(document.FindPageByID(cart), nullptr);
    Tree()->OpenPage(document.FindPageByID(cart));
    EXPECT_EQ(window->PageWorker()->CurrentPage(), document.FindPageByID(cart));
    EXPECT_NE(window->PageWorker()->RootGroup()->GetComByID(QStringLiteral("T1"), true), nullptr) << "the old page's text input shows";
    const QByteArray index = ReadProject(downloaded)[QStringLiteral("Main.vdk")];
    EXPECT_TRUE(index.contains("version=\"2.9\"")) << "upgraded on opening, as every old project is";

    // Synced, the copy is linked to the version it came from: its upgrade is
    // a change of its own to upload, not a conflict with the cloud's. The
    // same cloud project is then today's, and publishing it asks nothing.
    window->Action(QStringLiteral("Act_CloudProjectSync"))->trigger();
    WaitForRunEnd(sync);
    EXPECT_FALSE(conflict);
    ASSERT_TRUE(sync.Manager().IsInStep()) << AlertTexts().join('\n').toStdString();
    projects.Publisher().RunDialog = Acting([&](QDialog& dialog) {
        auto& list = dynamic_cast<TFrm_CloudProjects&>(dialog);
        WaitForRows(list.List(), 1);
        ASSERT_EQ(list.Projects().size(), 1u) << "the upload went to the same cloud project";
        EXPECT_EQ(list.Projects()[0].FormatVersion, QStringLiteral("2.9"));
        alerts.Messages.clear();
        list.Publisher().RunDialog = [](QDialog&) { return int(QDialog::Rejected); };
        Click(list.Button("btn"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.Projects()[0].PublishedState; }, 120000));
        EXPECT_TRUE(alerts.Messages.isEmpty()) << alerts.Messages[0].Text.toStdString();

        // "View history" here too opens a revision as a project of its own.
        list.Publisher().RunDialog = Acting([&](QDialog& history) {
            auto& revisions = dynamic_cast<TFrm_CloudProjectInfoDlg&>(history);
            ASSERT_TRUE(QTest::qWaitFor([&] { return revisions.List()->rowCount() == 2; }, 60000));
            revisions.List()->selectRow(1);
            alerts.MessageAnswers = {mrYes};
            Click(revisions.DownloadButton());
            EXPECT_TRUE(QTest::qWaitFor([&] { return history.result() == QDialog::Accepted; }, 60000));
        });
        Click(list.Button("reversion"));
        EXPECT_EQ(list.result(), QDialog::Accepted);
    });
    const QString firstRevision = Folder + QStringLiteral("/Trip-first.vd");
    TCloudProjectDownload::AskSaveFile = [&](QWidget*, const QString&) { return firstRevision; };
    window->Action(QStringLiteral("Act_CloudProjectManage"))->trigger();
    QApplication::processEvents();
    WaitForRunEnd(sync);
    ASSERT_NE(window->ProjectManager(), nullptr);
    EXPECT_EQ(window->ProjectManager()->FileName(), firstRevision);
    EXPECT_NE(window->ProjectManager()->ID(), QLatin1String(KProjectID)) << "not taken for the cloud project";
    EXPECT_TRUE(Record.GetCloudIDBy(window->ProjectManager()->ID(), window->ProjectManager()->Name()).isEmpty());
}

// The built-in demo has never been synced: its revision history shows one
// stand-in revision, and its download is a copy of the installed demo that
// opens as the user's own project. A copy onto the installed demo itself is
// refused and leaves the demo as it was.
TEST_F(MainWindowCloudPublish, TheDemosHistoryOffersACopyOfTheInstalledDemo)
{
    TMainCloudSync sync(*window, *window, *window, *window, *window, &Record);
    TMainCloudProjects projects(*window, *window, *window, *window, *window, sync);
    QFile::remove(DemoProjectFileName());
    ASSERT_TRUE(InstallShippedDemo(QStringLiteral(PLV_DEMO_PROJECT)));
    const QByteArray installed = TestSupport::ReadAll(DemoProjectFileName());
    window->OpenProjectFromFile(DemoProjectFileName(), true);
    ASSERT_NE(window->ProjectManager(), nullptr);
    ASSERT_TRUE(IsDemoProject(window->ProjectManager()));
    ASSERT_EQ(window->ProjectManager()->Display()->GetProjectStatus(), TProjectStatus::psReadonly);
    const QString demoId = window->ProjectManager()->ID();

    const QString copy = Folder + QStringLiteral("/My demo.vd");
    QString target = DemoProjectFileName();
    TCloudProjectDownload::AskSaveFile = [&](QWidget*, const QString& proposed) {
        EXPECT_TRUE(proposed.endsWith(QStringLiteral("Demo (1).vd"))) << proposed.toStdString();
        return target;
    };
    QStringList toasts;
    projects.Publisher().RunDialog = Acting([&](QDialog& dialog) {
        auto& revisions = dynamic_cast<TFrm_CloudProjectInfoDlg&>(dialog);
        ASSERT_TRUE(QTest::qWaitFor([&] { return revisions.List()->isVisible(); }, 20000));
        ASSERT_EQ(revisions.List()->rowCount(), 1);
        EXPECT_EQ(revisions.List()->item(0, 0)->text(), QStringLiteral("1"));
        EXPECT_EQ(revisions.Revisions()[0].SyncTime, QDateTime(QDate(2016, 12, 19), QTime(12, 0), Qt::UTC));
        EXPECT_FALSE(revisions.NoRevisionLabel()->isVisible());
        EXPECT_FALSE(revisions.PreviewButton()->isVisible()) << "no preview address to copy";
        dialog.grab().save(QStringLiteral("/tmp/demo-revision.png"));

        // Onto the installed demo itself: refused, nothing asked, the dialog stays.
        SetMainForm(window.get());
        alerts.Messages.clear();
        alerts.MessageAnswers = {mrYes, mrYes};
        Click(revisions.DownloadButton());
        // TToast has no meta-object of its own: findChildren<TToast*> would
        // match every widget.
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QWidget* widget : top->findChildren<QWidget*>())
                if (const auto* toast = dynamic_cast<const TToast*>(widget))
                    toasts << toast->Text();
        SetMainForm(nullptr);
        EXPECT_EQ(toasts, QStringList{QStringLiteral("Failed to download.")});
        EXPECT_EQ(alerts.Messages.size(), 1) << "only the replace question";
        EXPECT_EQ(dialog.result(), QDialog::Rejected);

        // Into a file of the user's: "Downloaded. Open it now?", Yes.
        target = copy;
        alerts.Messages.clear();
        alerts.MessageAnswers = {mrYes};
        Click(revisions.DownloadButton());
        ASSERT_EQ(alerts.Messages.size(), 1);
        EXPECT_EQ(alerts.Messages[0].Text, QStringLiteral("Downloaded. Open it now?"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    window->Action(QStringLiteral("Act_CloudProjectVersion"))->trigger();
    QApplication::processEvents();
    WaitForRunEnd(sync);

    EXPECT_EQ(TestSupport::ReadAll(DemoProjectFileName()), installed) << "the installed demo is untouched";
    ASSERT_NE(window->ProjectManager(), nullptr);
    EXPECT_EQ(window->ProjectManager()->FileName(), copy);
    EXPECT_NE(window->ProjectManager()->ID(), demoId) << "a project of the user's own";
    EXPECT_FALSE(IsDemoProject(window->ProjectManager()));
    EXPECT_EQ(window->ProjectManager()->VellDocument()->GetAllPages().size(), 3);
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("My demo"))) << window->windowTitle().toStdString();
    EXPECT_EQ(window->ProjectManager()->Display()->GetProjectStatus(), TProjectStatus::psNormal) << "the copy can be edited";
}

TEST_F(MainWindowCloudPublish, CancelAfterAFailedUploadPublishesNothing)
{
    // A service whose storage holds the first upload but not the second.
    TCloudService small(QStringList{QStringLiteral("--upload-quota"), QStringLiteral("60000")});
    ASSERT_TRUE(small.Service->IsRunning());
    TMainCloudSync sync(*window, *window, *window, *window, *window, &Record);
    TMainCloudProjects projects(*window, *window, *window, *window, *window, sync);
    NewSavedProject(*this, *window, saveDialog, Folder + QStringLiteral("/Cart"));
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    SyncWithUpload();
    window->Action(QStringLiteral("Act_CloudProjectSync"))->trigger();
    WaitForRunEnd(sync);
    ASSERT_TRUE(sync.Manager().IsInStep()) << "the first upload fits";

    FillMixedPage(300);
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    int dialogs = 0;
    projects.Publisher().RunDialog = [&](QDialog&) { return ++dialogs, int(QDialog::Rejected); };
    bool failedShown = false;
    QxComsTest::WhenModalShownWithin(30000, [&](QDialog* dialog) {
        auto* form = dynamic_cast<TForm_CloudProgress*>(dialog);
        ASSERT_NE(form, nullptr);
        const QPoint shownCentre = form->geometry().center();
        // The upload fails; the buttons come back, and the user cancels.
        EXPECT_TRUE(QTest::qWaitFor([form] { return form->Btn_Cancel->isVisible() && form->Btn_Cancel->isEnabled(); }, 120000));
        failedShown = form->Btn_Upload->isVisible();
        EXPECT_EQ(form->TitleLabel()->text(), MessageText(TVellMessageID::msgUpload)) << "nothing is uploading now";
        EXPECT_LE(qAbs(form->geometry().center().y() - shownCentre.y()), 1) << "the dialog grew about its centre";
        QTest::mouseClick(form->Btn_Cancel, Qt::LeftButton);
    });
    window->Action(QStringLiteral("Act_CloudProjectShare"))->trigger();
    WaitForRunEnd(sync);
    EXPECT_TRUE(failedShown) << "the user may try the upload again";
    ASSERT_FALSE(alerts.Messages.isEmpty());
    EXPECT_TRUE(alerts.Messages.last().Text.contains(QStringLiteral("full"))) << alerts.Messages.last().Text.toStdString();
    EXPECT_FALSE(sync.Manager().IsInStep());
    // The list says what the service holds: the project is not published.
    projects.Publisher().RunDialog = Acting([&](QDialog& dialog) {
        auto& list = dynamic_cast<TFrm_CloudProjects&>(dialog);
        WaitForRows(list.List(), 1);
        EXPECT_FALSE(list.Projects()[0].PublishedState);
        EXPECT_TRUE(list.List()->item(0, 3)->text().isEmpty());
    });
    window->Action(QStringLiteral("Act_CloudProjectManage"))->trigger();
    EXPECT_EQ(dialogs, 0) << "no publish-complete dialog";
}

TEST_F(MainWindowCloudPublish, ImportedPicturesShowInThePublishedPreview)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        GTEST_SKIP() << "Chromium is not installed; playing the published preview needs it (apt-get install chromium).";
    TMainCloudSync sync(*window, *window, *window, *window, *window, &Record);
    TMainCloudProjects projects(*window, *window, *window, *window, *window, sync);
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtWeb;
    window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
    QApplication::processEvents();

    // An orange picture imported into an image component, as the user does it.
    QImage orange(160, 120, QImage::Format_ARGB32);
    orange.fill(QColor(255, 140, 0));
    openDialog.Answer = Folder + QStringLiteral("/sunset.png");
    ASSERT_TRUE(orange.save(openDialog.Answer, "PNG"));
    auto* image = dynamic_cast<TVellImage*>(window->InsertComAtContentPoint(QStringLiteral("Image"), QPointF(150, 150)));
    ASSERT_NE(image, nullptr);
    TImageImportPicker picker([](QDialog& dialog) {
        auto& import = dynamic_cast<TFrm_ImportImage&>(dialog);
        dialog.show();
        QTest::mouseClick(import.BrowseButton(), Qt::LeftButton);
        QTest::mouseClick(import.OkButton(), Qt::LeftButton);
        dialog.hide();
        return dialog.result();
    });
    QWidget& host = *window->WorkScrollArea()->Host();
    QTest::mouseDClick(&host, Qt::LeftButton, {}, host.mapFrom(window.get(), FormPointOfCom(*image)));
    ASSERT_TRUE(image->IsLoadImage());
    saveDialog.Answer = Folder + QStringLiteral("/Sunset");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();

    QString url;
    projects.Publisher().RunDialog = Acting([&](QDialog& dialog) {
        url = dialog.findChild<QLineEdit*>(QStringLiteral("Edt_HtmlURL"))->text();
    });
    bool uploaded = false;
    UploadsAtOnce(&uploaded);
    window->Action(QStringLiteral("Act_CloudProjectShare"))->trigger();
    WaitForRunEnd(sync);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !url.isEmpty(); }, 180000));
    const httplib::Result page = Fetch(url);
    ASSERT_TRUE(page && page->status == 200) << "the preview was never made: " << (page ? page->status : -1) << " " << (page ? page->body.substr(0, 300) : std::string());

    // The preview the service published, played in Chromium: the picture's
    // own pixels, not a placeholder.
    const QString shot = Folder + QStringLiteral("/published.png");
    const QJsonArray steps{
        QJsonObject{{"op", "wait"}, {"expr", "document.body.dataset.page"}, {"ms", 30000}},
        QJsonObject{{"op", "wait"}, {"expr", "Array.from(document.images).every(i => i.complete && i.naturalWidth > 0)"}},
        QJsonObject{{"op", "shot"}, {"file", shot}, {"w", 800}, {"h", 600}}};
    QProcess driver;
    driver.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(PLV_SOURCE_DIR "/tests/model/htmlexport/drive_player.py"), chromium, url, QStringLiteral("800"),
                  QStringLiteral("600"), QString::fromUtf8(QJsonDocument(steps).toJson(QJsonDocument::Compact))});
    ASSERT_TRUE(driver.waitForFinished(90000));
    const QByteArray reply = driver.readAllStandardOutput();
    ASSERT_FALSE(reply.contains("\"error\"")) << reply.toStdString();
    const QImage played(shot);
    ASSERT_FALSE(played.isNull());
    int orangePixels = 0;
    for (int y = 0; y < played.height(); ++y)
        for (int x = 0; x < played.width(); ++x) {
            const QColor c = played.pixelColor(x, y);
            orangePixels += c.red() > 230 && c.green() > 110 && c.green() < 170 && c.blue() < 40;
        }
    EXPECT_GT(orangePixels, 160 * 120 / 2) << "the imported picture shows in the published preview";
}

// A revision download on a link gone quiet: the dialog's Cancel beside the
// progress stops it, the file chosen to be replaced stays as it was, and
// the list is usable again. The revision comes from the service through a
// stand-in that holds its bytes back until the test lets them go.
TEST_F(MainWindowCloudPublish, ARevisionDownloadCancelledLeavesTheChosenFileAsItWas)
{
    TMainCloudSync sync(*window, *window, *window, *window, *window, &Record);
    TMainCloudProjects projects(*window, *window, *window, *window, *window, sync);
    NewSavedProject(*this, *window, saveDialog, Folder + QStringLiteral("/Cart"));
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    SyncWithUpload();
    window->Action(QStringLiteral("Act_CloudProjectSync"))->trigger();
    WaitForRunEnd(sync);
    ASSERT_TRUE(sync.Manager().IsInStep());

    THeldProxy proxy(Cloud.Service->Port(), "/v5/sync/revision/");
    const QString target = Folder + QStringLiteral("/Older.vd");
    TestSupport::WriteAll(target, QByteArray("the user's own file"));
    TCloudProjectDownload::AskSaveFile = [&](QWidget*, const QString&) { return target; };
    const auto savedConfirm = TCloudProjectDownload::ConfirmReplace;
    TCloudProjectDownload::ConfirmReplace = [](QWidget*, const QString&) { return true; };
    bool cancelled = false;
    projects.Publisher().RunDialog = Acting([&](QDialog& dialog) {
        auto& revisions = dynamic_cast<TFrm_CloudProjectInfoDlg&>(dialog);
        WaitForRows(revisions.List(), 1);
        // The listed address, reached through the stand-in.
        QJsonArray list;
        for (const TCloudRevision& revision : revisions.Revisions())
            list.append(QJsonObject{{QStringLiteral("Version"), revision.Version},
                                    {QStringLiteral("URL"), QString(revision.DownloadURL).replace(Cloud.Service->Address(), proxy.Address())}});
        revisions.ShowRevisions(TJsonReply::Parse(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("revisions"), list}}).toJson())));
        ASSERT_EQ(revisions.List()->rowCount(), 1);
        EXPECT_FALSE(revisions.CancelDownloadButton()->isVisible()) << "nothing to cancel yet";
        Click(revisions.DownloadButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return proxy.Waiting() == 1; }, 20000));
        ASSERT_TRUE(revisions.Progress()->isVisible());
        ASSERT_TRUE(revisions.CancelDownloadButton()->isVisible());
        revisions.grab().save(TestSupport::NewTempFolder() + QStringLiteral("/revision-download.png"));
        Click(revisions.CancelDownloadButton());
        EXPECT_FALSE(revisions.Progress()->isVisible());
        EXPECT_FALSE(revisions.CancelDownloadButton()->isVisible());
        EXPECT_TRUE(revisions.DownloadButton()->isEnabled()) << "the list is usable again";
        proxy.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return proxy.Waiting() == 0; }, 20000));
        cancelled = true;
    });
    window->Action(QStringLiteral("Act_CloudProjectVersion"))->trigger();
    TCloudProjectDownload::ConfirmReplace = savedConfirm;
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(TestSupport::ReadAll(target), QByteArray("the user's own file"));
    EXPECT_NE(window->ProjectManager()->FileName(), target) << "nothing was opened";
}

namespace {

QStringList ShownToasts()
{
    QStringList shown;
    // TToast has no meta-object of its own: findChildren<TToast*> would
    // match every widget.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<QWidget*> widgets = top->findChildren<QWidget*>();
        widgets << top;
        for (QWidget* widget : widgets)
            if (const auto* toast = dynamic_cast<const TToast*>(widget))
                shown << toast->Text();
    }
    return shown;
}

} // namespace

// A service that answers a publication at once, as the set-up script starts
// it: the dialog said "Publish completed." while the preview was still being
// made, and also when the export tool was missing and no preview ever came.
// Now the first says the preview is on its way; the second publishes nothing
// and tells why.
TEST_F(MainWindowCloudPublish, APreviewStillBeingMadeOrNeverToBeMadeIsNotCalledCompleted)
{
    struct TCase {
        const char* Name;
        QStringList Options;
        const char* Dialog;   // the dialog's message; none: no dialog
        const char* Toast;    // a part of the message shown instead
    };
    const QString missing = TestSupport::NewTempFolder() + QStringLiteral("/plotvane-export-html");
    const TCase cases[] = {
        {"preview being made", {QStringLiteral("--preview-wait"), QStringLiteral("0")},
         "Published. The preview is still being made: the address shows it once it is ready.", nullptr},
        {"no export tool", {QStringLiteral("--preview-wait"), QStringLiteral("0"), QStringLiteral("--export-tool"), missing},
         nullptr, "is missing or cannot be run"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCloudService service(c.Options);
        ASSERT_TRUE(service.Service->IsRunning());
        TMainCloudSync sync(*window, *window, *window, *window, *window, &Record);
        TMainCloudProjects projects(*window, *window, *window, *window, *window, sync);
        NewSavedProject(*this, *window, saveDialog, Folder + QLatin1Char('/') + QString::fromLatin1(c.Name).replace(QLatin1Char(' '), QLatin1Char('-')));
        FillMixedPage(3);
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        QString message;
        int dialogs = 0;
        projects.Publisher().RunDialog = Acting([&](QDialog& dialog) {
            ++dialogs;
            const auto* label = dialog.findChild<QLabel*>(QStringLiteral("Lab_Message"));
            message = label && label->isVisible() ? label->text() : QStringLiteral("(no message)");
            dialog.grab().save(QStringLiteral("/tmp/publish-%1.png").arg(QLatin1String(c.Name).size()));
        });
        // Messages show over the program's main form, as in the program.
        SetMainForm(window.get());
        struct TNoMainForm {
            ~TNoMainForm() { SetMainForm(nullptr); }
        } noMainFormAfter;
        bool uploaded = false;
        UploadsAtOnce(&uploaded);
        window->Action(QStringLiteral("Act_CloudProjectShare"))->trigger();
        WaitForRunEnd(sync);
        if (c.Dialog) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs == 1; }, 180000)) << "the publish-complete dialog showed";
            EXPECT_EQ(message, QString::fromUtf8(c.Dialog));
        } else {
            QStringList seen;
            EXPECT_TRUE(QTest::qWaitFor([&] {
                for (const QString& text : ShownToasts())
                    if (!seen.contains(text))
                        seen << text;
                return seen.join(QLatin1Char('\n')).contains(QLatin1String(c.Toast));
            }, 180000)) << (seen + AlertTexts()).join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(dialogs, 0) << "no publish-complete dialog for what was not published";
        }
    }
}

// "Publish and share..." takes the project from the phone first: the
// preview's card goes at once, and the publication follows as usual. The
// built-in demo has no publication to show: the user is told how to publish
// it, and no publication dialog with an address that leads nowhere opens.
TEST_F(MainWindowCloudPublish, PublishingEndsThePhonePreviewAndTheDemoSaysItIsNotPublished)
{
    TMainCloudSync sync(*window, *window, *window, *window, *window, &Record);
    TMainCloudProjects projects(*window, *window, *window, *window, *window, sync);
    int dialogs = 0;
    projects.Publisher().RunDialog = [&](QDialog&) { return ++dialogs, int(QDialog::Rejected); };
    TFakeInstanceService instances;

    NewSavedProject(*this, *window, saveDialog, Folder + QStringLiteral("/Phone"));
    FillMixedPage(4);
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    TMobilePreviewModule& module = TMainWindowProbe::PhonePreview(*window)->Module();
    module.AddressSource = [] { return std::optional<QStringList>(QStringList{QStringLiteral("127.0.0.1")}); };
    module.TempFolder = Folder + QStringLiteral("/temp");
    module.RunDownloadDialog = [](TForm_DownloadApp&) { return int(mrOk); };
    const auto card = [&] { return window->findChild<QWidget*>(QStringLiteral("FrameLocalWebServer")); };
    window->Action(QStringLiteral("Act_Run"))->trigger();
    ASSERT_NE(card(), nullptr) << "the phone preview runs";
    bool uploaded = false;
    UploadsAtOnce(&uploaded);
    window->Action(QStringLiteral("Act_CloudProjectShare"))->trigger();
    EXPECT_EQ(card(), nullptr) << "the phone preview ended before the publication";
    WaitForRunEnd(sync);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs == 1; }, 180000)) << "the project is published";

    QFile::remove(DemoProjectFileName());
    ASSERT_TRUE(InstallShippedDemo(QStringLiteral(PLV_DEMO_PROJECT)));
    window->OpenProjectFromFile(DemoProjectFileName(), true);
    ASSERT_TRUE(IsDemoProject(window->ProjectManager()));
    alerts.Messages.clear();
    window->Action(QStringLiteral("Act_CloudProjectShare"))->trigger();
    WaitForRunEnd(sync);
    ASSERT_EQ(AlertTexts().size(), 1);
    EXPECT_TRUE(AlertTexts()[0].startsWith(QStringLiteral("The demo project is not published."))) << AlertTexts()[0].toStdString();
    EXPECT_EQ(dialogs, 1) << "no publication of the demo is shown";
}
