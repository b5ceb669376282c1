// What the program sets up for its web calls as the main window starts, seen
// by a signed-in user against the local service: the proxy saved last time
// carries the requests from the first one on, the busy indicator turns on the
// window the user waits in, failures reach the service's error reports with
// the user's e-mail, and the request layer's own messages show as toasts.
#include "RealWindowFixture.h"
#include "THeldProxy.h"

#include "app/FormErrorFeedback.h"
#include "base/core/Error.h"
#include "app/UErrorFeedbackManager.h"
#include "app/UMainCloudProjects.h"
#include "app/UMainCloudSync.h"
#include "base/options/UOptionSectionsGeneral.h"
#include "base/web/THTTP.h"
#include "base/web/THttpRequestSetting.h"
#include "base/web/UURLHelper.h"
#include "base/web/UVellLoggers.h"
#include "model/cloud/TCloudTestSupport.h"
#include "model/cloud/UCloudStateManager.h"
#include "ui/accounts/UUserInfo.h"
#include "ui/accounts/UUserManager.h"
#include "ui/accounts/UUserProfile.h"
#include "ui/cloud/FormCloudProjects.h"
#include "ui/controls/UFormUtils.h"
#include "ui/controls/UProgressIndicator.h"
#include "ui/controls/UToast.h"
#include "ui/export/FormPrinter.h"
#include "ui/controls/QxModalWatch.h"
#include "ui/export/UFunctionModules.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int KStartupWaitMs = 120000;

// Made before the window, as a user's last start left them: the service
// running and a proxy saved in the options (a small one on this computer
// that passes requests on and lists them).
class TSavedBeforeStart {
protected:
    TSavedBeforeStart()
    {
        TProxyData* saved = AppOption()->Proxy();
        FBefore = {saved->ProxyType, saved->ProxyIpAdress, saved->ProxyPort};
        saved->ProxyType = UPlotvaneOptionsTypes::TProxyType::PtHttpProxy;
        saved->ProxyIpAdress = QStringLiteral("127.0.0.1");
        saved->ProxyPort = Proxy.Port();
    }
    ~TSavedBeforeStart()
    {
        TProxyData* saved = AppOption()->Proxy();
        saved->ProxyType = FBefore.Type;
        saved->ProxyIpAdress = FBefore.Address;
        saved->ProxyPort = FBefore.Port;
        HttpRequestSetting().SetProxyParams(nullptr);
    }

    CloudTest::TCloudService Cloud;
    // The cloud list's request waits in it until released.
    THeldProxy Proxy{0, "/v5/sync/list"};

private:
    struct {
        UPlotvaneOptionsTypes::TProxyType Type;
        QString Address;
        int Port;
    } FBefore;
};

class MainWindowStartupServicesTest : public TSavedBeforeStart, public TRealWindowTest {
protected:
    MainWindowStartupServicesTest() : TRealWindowTest(QSize(1100, 700))
    {
        RememberUser();
        SignInAsAtStart();
    }
    ~MainWindowStartupServicesTest() override
    {
        FunctionModules().SetPrintFileName(QString());
        TVellErrorFeedBackManager::Uninstall();
        window.reset();
        SetMainForm(nullptr);
        FreeUserManager();
        QFile::remove(TUserProfile().GetFileName());
    }

    void RememberUser()
    {
        FreeUserManager();
        TUserProfile profile;
        profile.Open();
        TUserInfo remembered;
        remembered.SetEmail(QStringLiteral("ann@example.com"));
        remembered.SID = Cloud.Token;
        profile.SetLastUser(&remembered);
        ASSERT_TRUE(profile.Save());
    }
    // As the program body does once the window is made.
    void SignInAsAtStart()
    {
        SetMainForm(window.get());
        window->ConnectUserManager();
        GetUserManager().AutoLoginUser();
        ASSERT_NE(GetUserManager().CurrentUser(), nullptr);
    }
    // The program ends and starts again.
    void Restart()
    {
        window.reset();
        SetMainForm(nullptr);
        FreeUserManager();
        window = std::make_unique<TFrm_Main>(std::make_shared<TMainPanelFactory>());
        AnswerDialogsWithOk(*window);
        window->resize(1100, 700);
        window->show();
        SignInAsAtStart();
    }

    bool ProxyPassed(const std::string& path) const
    {
        const std::vector<std::string> seen = Proxy.Seen();
        return std::find(seen.begin(), seen.end(), path) != seen.end();
    }

    // The report the service stored under that number, or empty.
    QByteArray StoredReport(int id) const
    {
        const QString file = Cloud.Service->DataFolder() + QStringLiteral("/reports/%1/report.json").arg(id);
        return QFile::exists(file) ? TestSupport::ReadAll(file) : QByteArray();
    }

    // The spinner has no meta-object of its own: found by its C++ type.
    static TActivityIndicator* SpinnerOn(QWidget& window)
    {
        for (QWidget* child : window.findChildren<QWidget*>())
            if (auto* spinner = dynamic_cast<TActivityIndicator*>(child))
                return spinner;
        return nullptr;
    }

    QAction* MenuAction(const char* menu, const char* name) const
    {
        if (auto* m = window->findChild<QMenu*>(QString::fromLatin1(menu)))
            for (QAction* a : m->actions())
                if (a->objectName() == QString::fromLatin1(name))
                    return a;
        return nullptr;
    }
};

} // namespace

// The user saved a proxy last time: the first request of this start, the
// check of the remembered login, already goes through it.
TEST_F(MainWindowStartupServicesTest, TheSavedProxyCarriesTheRequestsFromTheStart)
{
    ASSERT_TRUE(Cloud.Service->IsRunning());
    TUserInfo* user = GetUserManager().CurrentUser();
    ASSERT_TRUE(QTest::qWaitFor([&] { return user->UserStatus == TUserLoginStatus::OnlineLogin; }, KStartupWaitMs))
        << "the service confirmed the login";
    EXPECT_TRUE(ProxyPassed("/v5/user/userinfo")) << "the login check went through the saved proxy";
}

// "Open cloud project..." waits for the service's list: the spinner turns on
// the dialog meanwhile and goes when the list is there.
TEST_F(MainWindowStartupServicesTest, TheBusyIndicatorTurnsOnTheDialogWhileItsListIsFetched)
{
    const QString dataFolder = TestSupport::NewTempFolder();
    TCloudStateManager record{dataFolder + QStringLiteral("/sync/syncRecord.xml")};
    TMainCloudSync sync(*window, *window, *window, *window, *window, &record);
    TMainCloudProjects projects(*window, *window, *window, *window, *window, sync);
    bool waited = false, spun = false, gone = false, listed = false;
    QImage shot;
    QRect spinnerPlace;
    projects.Publisher().RunDialog = [&](QDialog& dialog) {
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        waited = QTest::qWaitFor([&] { return Proxy.Waiting() == 1; }, KStartupWaitMs);
        QApplication::processEvents();
        if (TActivityIndicator* spinner = SpinnerOn(dialog)) {
            const QImage still = spinner->grab().toImage();
            spun = spinner->isVisible() &&
                   QTest::qWaitFor([&] { return spinner->grab().toImage() != still; }, KStartupWaitMs);
            spinnerPlace = QRect(spinner->mapTo(&dialog, QPoint(0, 0)), spinner->size());
            shot = dialog.grab().toImage();
        }
        Proxy.Release();
        gone = QTest::qWaitFor([&] { return SpinnerOn(dialog) == nullptr; }, KStartupWaitMs);
        listed = !dynamic_cast<TFrm_CloudProjects&>(dialog).MessageLabel()->isVisible();
        dialog.hide();
        return int(QDialog::Rejected);
    };
    QAction* open = window->Action(QStringLiteral("Act_CloudProjectManage"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    ASSERT_TRUE(waited) << "the list request waited in the proxy";
    EXPECT_TRUE(spun) << "a turning spinner on the dialog";
    ASSERT_FALSE(shot.isNull());
    TestSupport::SaveImageForReview(shot, QStringLiteral("busy_indicator_cloud_list"));
    EXPECT_TRUE(shot.rect().contains(spinnerPlace));
    EXPECT_GT(TestSupport::MatchingCount(shot, spinnerPlace, [](QRgb c) { return qRed(c) < 120 && qGreen(c) > 160 && qBlue(c) > 180; }), 10)
        << "its coloured arc shows in the dialog";
    EXPECT_TRUE(gone) << "the spinner goes with the reply";
    EXPECT_TRUE(listed) << "the list came, no failure shown";
}

// Two calls overlap: the list the dialog waits for, and a shorter one. The
// shorter one ending leaves the spinner turning for the list; it goes only
// with the list's reply.
TEST_F(MainWindowStartupServicesTest, TheSpinnerStaysUntilTheLastCallEnds)
{
    const QString dataFolder = TestSupport::NewTempFolder();
    TCloudStateManager record{dataFolder + QStringLiteral("/sync/syncRecord.xml")};
    TMainCloudSync sync(*window, *window, *window, *window, *window, &record);
    TMainCloudProjects projects(*window, *window, *window, *window, *window, sync);
    bool waited = false, shown = false, shorterEnded = false, stayed = false, gone = false;
    projects.Publisher().RunDialog = [&](QDialog& dialog) {
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        waited = QTest::qWaitFor([&] { return Proxy.Waiting() == 1; }, KStartupWaitMs);
        shown = QTest::qWaitFor([&] { return SpinnerOn(dialog) != nullptr; }, KStartupWaitMs);
        // A call of the program's kind, with the indicator, answered at once.
        auto* shorter = new THTTP(nullptr, TURLHelper::CheckNewerVersionURL);
        shorter->SetOnSuccess([&](const TJsonReply&) { shorterEnded = true; });
        shorter->SetOnFail([&](const QString&) { shorterEnded = true; });
        shorter->Get();
        shorterEnded = QTest::qWaitFor([&] { return shorterEnded; }, KStartupWaitMs);
        QTest::qWait(50);
        stayed = SpinnerOn(dialog) != nullptr && SpinnerOn(dialog)->isVisible();
        Proxy.Release();
        gone = QTest::qWaitFor([&] { return SpinnerOn(dialog) == nullptr; }, KStartupWaitMs);
        dialog.hide();
        return int(QDialog::Rejected);
    };
    window->Action(QStringLiteral("Act_CloudProjectManage"))->trigger();
    ASSERT_TRUE(waited) << "the list request waited in the proxy";
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shorterEnded);
    EXPECT_TRUE(stayed) << "the spinner turns while the list is still on its way";
    EXPECT_TRUE(gone) << "and goes with the list";
}

// A print that fails (its file cannot be written) is reported to the
// service at once, naming the signed-in user.
TEST_F(MainWindowStartupServicesTest, AFailureIsReportedToTheServiceWithTheUsersEmail)
{
    OpenFixturePage(QStringLiteral("Designed"));
    window->ActionListUpdate();
    FunctionModules().SetPrintFileName(folder + QStringLiteral("/no such folder/page.pdf"));
    QxComsTest::AnswerModal<TPrintForm>([](TPrintForm& form) { QTest::mouseClick(form.ButtonOK(), Qt::LeftButton); });
    QAction* print = MenuAction("Mu_File", "Act_PrintCurrentPage");
    ASSERT_NE(print, nullptr);
    print->trigger();
    ASSERT_FALSE(alerts.Messages.isEmpty());
    EXPECT_EQ(alerts.Messages.last().Text, MessageText(TVellMessageID::msgPrintError));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !StoredReport(1).isEmpty(); }, KStartupWaitMs)) << "the service has the report";
    const QByteArray report = StoredReport(1);
    EXPECT_TRUE(report.contains(R"("value": "print")")) << report.constData();
    EXPECT_TRUE(report.contains("ann@example.com")) << "the signed-in user's e-mail";
    EXPECT_TRUE(ProxyPassed("/v5/feedback/error"));
}

// The error-report dialog the user fills in sends the signed-in user's
// e-mail with the description.
TEST_F(MainWindowStartupServicesTest, TheErrorReportDialogSendsTheUsersEmail)
{
    TVellErrorFeedBackManager::Install();
    bool submitted = false;
    window->SetDialogRunner([&](QDialog& dialog) {
        if (auto* report = dynamic_cast<TFrm_ErrorFeedback*>(&dialog)) {
            report->show();
            QTest::keyClicks(report->Mem_ErrorScript, QStringLiteral("I pressed Fail."));
            QTest::mouseClick(report->Btn_Submit, Qt::LeftButton);
            submitted = QTest::qWaitFor([&] { return report->result() == mrOk; }, KStartupWaitMs);
            report->hide();
            return report->result();
        }
        dialog.done(mrOk);
        return dialog.result();
    });
    auto* failing = new QAction(QStringLiteral("Fail"), window.get());
    QObject::connect(failing, &QAction::triggered, failing, [] { throw EPlainError(QStringLiteral("The disk went away.")); });
    auto* button = new QToolButton(window.get());
    button->setDefaultAction(failing);
    button->setGeometry(4, 4, 40, 24);
    button->show();
    button->raise();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(submitted);

    const QByteArray report = StoredReport(1);
    EXPECT_TRUE(report.contains("I pressed Fail.")) << report.constData();
    EXPECT_TRUE(report.contains("ann@example.com")) << "the signed-in user's e-mail";
}

// The next start finds the service gone: the login goes on offline, and the
// user reads so on the window.
TEST_F(MainWindowStartupServicesTest, WorkingOfflineAtStartIsShownAsAToast)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return GetUserManager().CurrentUser()->UserStatus == TUserLoginStatus::OnlineLogin; }, KStartupWaitMs));
    Cloud.Service->Stop();
    Restart();
    const QString offline = MessageText(TVellMessageID::msgUserWorkingOffline);
    TToast* shown = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* child : window->findChildren<QWidget*>())
            if (auto* toast = dynamic_cast<TToast*>(child); toast && toast->Text() == offline)
                shown = toast;
        return shown != nullptr;
    }, KStartupWaitMs));
    EXPECT_TRUE(shown->isVisible());
    TestSupport::SaveImageForReview(window->grab().toImage(), QStringLiteral("working_offline_toast"));
}
