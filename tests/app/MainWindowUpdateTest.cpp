// "Check for updates" through the real window against the real service,
// which signs its packages with a release key made for the test: a newer
// release opens the update dialog with its notes; "Update now" downloads the
// package and checks it; "Install this program now?" hands it to the window,
// which closes as its close does (asking to save first) and then starts it;
// a package kept for later is offered again; a forged one is refused; a
// failed download offers the release page; Escape during a download asks and
// cancels; an up-to-date program is told so.
#include "RealWindowFixture.h"
#include "ReviewedImage.h"

#include "common/ReleaseRows.h"
#include "app/UMainUpdates.h"
#include "base/instances/UMultiInstanceManager.h"
#include "base/update/UUpdateChecker.h"
#include "base/update/UUpdateInstaller.h"
#include "base/update/UUpdatePackage.h"
#include "base/update/UUpdateSignature.h"
#include "common/TestReleaseKey.h"
#include "base/web/HttpUtils.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"
#include "platform/net/TLocalHttpServer.h"
#include "platform/rtl/TRecordingUrlOpener.h"
#include "service/TServiceProcess.h"
#include "ui/helpviews/FormUpdate.h"
#include "ui/helpviews/FrameMinorVersionUpdate.h"
#include "base/options/UPlotvaneOptions.h"
#include "ui/controls/UClickLabel.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

constexpr int KWaitMs = 120000;

class MainWindowUpdateTest : public TRealWindowTest {
protected:
    MainWindowUpdateTest() : TRealWindowTest(QSize(1200, 800)), savedBase(ServiceBaseURL())
    {
        SetServiceBaseURL(service.Address());
        TURLHelper::BuildURLs();
        Updates().SetUpdateFolder(updateFolder);
        TUpdateSignature::UseKeyForTesting(key.PublicPem);
        TUpdateInstaller::UseStarterForTesting([this](const QString& program, const QStringList& arguments) {
            started.append(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
            return true;
        });
        AppOption()->Update()->MajorAlreadyDownloadVersion.clear();
        AppOption()->Update()->MajorAlreadyDownloadPath.clear();
    }
    ~MainWindowUpdateTest() override
    {
        TUpdateInstaller::UseStarterForTesting({});
        TUpdateSignature::UseKeyForTesting({});
        SetServiceBaseURL(savedBase);
        TURLHelper::BuildURLs();
        AppOption()->Update()->MajorAlreadyDownloadVersion.clear();
        AppOption()->Update()->MajorAlreadyDownloadPath.clear();
    }

    // Runs the update dialog: "Update now", then waits until it ends.
    void DownloadInTheDialog()
    {
        window->SetDialogRunner([this](QDialog& dialog) {
            auto* update = dynamic_cast<TFrm_Update*>(&dialog);
            EXPECT_TRUE(update);
            if (!update)
                return int(QDialog::Rejected);
            ++dialogs;
            dialog.show();
            QTest::mouseClick(update->UpdateNowButton, Qt::LeftButton);
            // It ends by itself once the package is here and checked; after
            // a refusal it stays, and the user closes it.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible() || !alerts.Messages.isEmpty(); }, KWaitMs));
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        });
    }
    // The launch check's or the menu's check has run and what it asks is answered.
    void CheckAndWait(bool isLaunchCheck)
    {
        if (isLaunchCheck)
            Updates().CheckUpdate(true);
        else
            window->Action("Act_CheckForUpdate")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Updates().IsChecking(); }, KWaitMs));
    }
    QStringList AlertTexts() const
    {
        QStringList texts;
        for (const auto& each : alerts.Messages)
            texts << each.Text;
        return texts;
    }

    TMainUpdates& Updates() const { return *window->findChild<TMainUpdates*>(); }

    // A release whose package, were it run, would leave a marker file.
    void AddRelease(const char* version, const QByteArray& bytes, bool automatic = false)
    {
        const QStringList parts = QString::fromLatin1(version).split('.');
        const QString name = QStringLiteral("plotvane-%1.run").arg(QLatin1String(version));
        QDir().mkpath(service.DataFolder() + "/releases");
        QFile file(service.DataFolder() + "/releases/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        PlvService::TSqliteDatabase db(service.DataFolder() + "/service.sqlite");
        PlvService::TReleaseRecord r;
        r.Major = parts[0].toInt();
        r.Minor = parts[1].toInt();
        r.Build = parts[2].toInt();
        r.Notes = QStringLiteral("Exports are twice as fast.\n<b>Pages</b> open sooner.");
        r.Importance = 4;
        r.PackageFile = name;
        r.AddTime = QStringLiteral("2026-11-02T10:00:00Z");
        r.MD5 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
        r.Size = bytes.size();
        r.Automatic = automatic;
        TestSupport::InsertReleaseRow(db, r);
    }
    QByteArray MarkerScript() const { return "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n"; }

    TestSupport::TTestReleaseKey key = TestSupport::TTestReleaseKey::Make();
    TServiceProcess service{TestSupport::NewTempFolder(),
                            {QStringLiteral("--release-key"), key.WritePrivate(TestSupport::NewTempFolder())}};
    QString savedBase;
    QStringList started;
    int dialogs = 0;
    QString updateFolder = folder + QStringLiteral("/update");
    QString marker = folder + QStringLiteral("/package-was-run");
    TestSupport::TRecordingUrlOpener opener;
};

} // namespace

TEST_F(MainWindowUpdateTest, ANewerReleaseIsShownWithItsNotes)
{
    ASSERT_TRUE(service.IsRunning());
    AddRelease("3.10.0", MarkerScript());
    bool shown = false;
    window->SetDialogRunner([&](QDialog& dialog) {
        auto* update = dynamic_cast<TFrm_Update*>(&dialog);
        EXPECT_TRUE(update);
        if (!update)
            return int(QDialog::Rejected);
        shown = true;
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(update->Headline->text(), "Plotvane 3.10.0 is available");
        const QString notes = update->Notes->toPlainText();
        EXPECT_TRUE(notes.startsWith("Plotvane 3.10.0 Update\nDate: 11/02/2026\n\n")) << notes.toStdString();
        EXPECT_TRUE(notes.contains("<b>Pages</b> open sooner.")) << "notes are plain text";
        EXPECT_FALSE(update->DownloadOnlineButton->isVisible()) << "no release page announced";
        TestSupport::SaveImageForReview(dialog.grab().toImage(), QStringLiteral("update_dialog"));
        dialog.reject();
        return dialog.result();
    });
    window->Action("Act_CheckForUpdate")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }, KWaitMs));
}

// The verified package is handed over only with the user's Yes, and only
// through the window's own close: the project's save question comes first,
// and its Cancel keeps the window and starts nothing. A package left for
// later is remembered and offered again by the next check, without the
// dialog, as "Install Plotvane 3.10.0 now?".
TEST_F(MainWindowUpdateTest, ADownloadedReleaseIsInstalledOnlyAfterTheProjectsCloseQuestion)
{
    ASSERT_TRUE(service.IsRunning());
    OpenFixturePage(QStringLiteral("Home"));
    AddRelease("3.10.0", MarkerScript());
    DownloadInTheDialog();
    const QString kept = QFileInfo(updateFolder + "/en_plotvane-3.10.0.run").absoluteFilePath();
    const QString installNow = "Download is done. Install this program now?";
    const QString installKept = "Install Plotvane 3.10.0 now?";
    const QString save = "Would you like to save the current project?";
    const struct {
        const char* Name;
        QList<int> Answers;
        QStringList Asked;
        bool Closes;
    } steps[] = {
        {"left for later", {mrNo}, {installNow}, false},
        {"offered again, the save cancelled", {mrYes, mrCancel}, {installKept, save}, false},
        {"offered again, closed without saving", {mrYes, mrNo}, {installKept, save}, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        alerts.Messages.clear();
        for (int answer : step.Answers)
            alerts.MessageAnswers.push_back(answer);
        CheckAndWait(false);
        EXPECT_EQ(dialogs, 1) << "downloaded once, then offered from the update folder";
        EXPECT_EQ(AlertTexts(), step.Asked);
        EXPECT_EQ(AppOption()->Update()->MajorAlreadyDownloadVersion, "3.10.0");
        EXPECT_EQ(QFileInfo(AppOption()->Update()->MajorAlreadyDownloadPath).absoluteFilePath(), kept);
        EXPECT_EQ(window->isVisible(), !step.Closes);
        if (!step.Closes)
            EXPECT_TRUE(started.isEmpty());
    }
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first(), kept + " --after " + QString::number(QCoreApplication::applicationPid()));
    EXPECT_TRUE(QFileInfo(kept).isExecutable()) << "made runnable as it is started";
}

// At start the quiet check offers the package kept for later while it is
// there and still verifies; No leaves it kept, to be offered again by the
// next check without a second download. One changed since is neither
// offered nor started: the dialog downloads the release again.
TEST_F(MainWindowUpdateTest, ThePackageKeptForLaterIsOfferedAtStartOnlyWhileItVerifies)
{
    ASSERT_TRUE(service.IsRunning());
    AppOption()->Update()->IsCheckUpdate = true;
    AppOption()->Update()->NoneAlertVersion.clear();
    AddRelease("3.10.0", MarkerScript());
    DownloadInTheDialog();
    alerts.MessageAnswers.push_back(mrNo);
    CheckAndWait(false);
    const QString kept = AppOption()->Update()->MajorAlreadyDownloadPath;
    ASSERT_TRUE(QFileInfo::exists(kept));

    for (const char* round : {"first offer declined", "offered again, declined again"}) {
        SCOPED_TRACE(round);
        alerts.Messages.clear();
        alerts.MessageAnswers.push_back(mrNo);
        CheckAndWait(true);
        EXPECT_EQ(AlertTexts(), QStringList{"Install Plotvane 3.10.0 now?"});
        EXPECT_EQ(dialogs, 1) << "not downloaded again";
        EXPECT_EQ(AppOption()->Update()->MajorAlreadyDownloadVersion, "3.10.0") << "still kept";
        EXPECT_EQ(AppOption()->Update()->MajorAlreadyDownloadPath, kept);
    }

    // Changed on disk.
    TestSupport::WriteAll(kept, "#!/bin/sh\necho something else\n");
    alerts.Messages.clear();
    window->SetDialogRunner([this](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    CheckAndWait(true);
    EXPECT_EQ(dialogs, 2) << "offered through the dialog again";
    EXPECT_FALSE(AlertTexts().contains("Install Plotvane 3.10.0 now?"));
    EXPECT_TRUE(AppOption()->Update()->MajorAlreadyDownloadVersion.isEmpty());
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(window->isVisible());
}

// The announcement is signed by a key the program does not trust: the
// package is deleted with a clear message, nothing is offered or started.
TEST_F(MainWindowUpdateTest, APackageSignedByAnotherKeyIsRefusedAndDeleted)
{
    ASSERT_TRUE(service.IsRunning());
    TUpdateSignature::UseKeyForTesting(TestSupport::TTestReleaseKey::Make().PublicPem);
    OpenFixturePage(QStringLiteral("Home"));
    AddRelease("3.10.0", MarkerScript());
    DownloadInTheDialog();
    alerts.MessageAnswers.push_back(mrOk);
    CheckAndWait(false);
    EXPECT_EQ(AlertTexts(), QStringList{MessageText(TVellMessageID::msgUpdatePackageUnsigned)});
    EXPECT_TRUE(QDir(updateFolder).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing left to run";
    EXPECT_TRUE(AppOption()->Update()->MajorAlreadyDownloadVersion.isEmpty());
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(window->isVisible());
}

// A download that breaks off offers the release page the announcement names;
// OK opens it and closes the dialog.
TEST_F(MainWindowUpdateTest, AFailedDownloadOffersTheReleasePage)
{
    TestSupport::TLocalHttpServer stand;
    stand.Server().Get("/software/package/.*", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    // Asked before each signed request, as a service on this computer is:
    // it names the settings file that holds its secret, here the program's
    // own. Answered with anything else, the program's question waits for
    // the signature the reply below is being made with.
    stand.Server().Get(".*/service/secretfile", [](const httplib::Request&, httplib::Response& res) {
        const QJsonObject reply{{"code", 0}, {"message", "OK"}, {"payload", QJsonObject{{"file", QFileInfo(ServiceSettingsFile()).absoluteFilePath()}}}};
        res.set_content(QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString(), "application/json");
    });
    stand.Server().Get(".*", [&](const httplib::Request&, httplib::Response& res) {
        // Signed as the service signs, with the program's shared secret.
        QJsonObject reply{{"code", 0},
                          {"message", "Plotvane 3.10.0 is available"},
                          {"value", QJsonObject{{"version", "3.10.0"},
                                                {"downloadURL", stand.Url(QStringLiteral("/software/package/gone.run"))},
                                                {"pageURL", "https://downloads.example.com/plotvane"},
                                                {"MD5", "0123456789abcdef0123456789abcdef"},
                                                {"size", 10}}}};
        const QString unsigned_ = QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
        reply.insert("sign", "c1:" + TMD5Signature::Signature(TSignature::CanonicalSource(unsigned_), TSignature().Secret()));
        res.set_content(QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString(), "application/json");
    });
    stand.Start();
    SetServiceBaseURL(stand.Url(QString()));
    TURLHelper::BuildURLs();
    DownloadInTheDialog();
    alerts.MessageAnswers.push_back(mrOk);
    CheckAndWait(false);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(AlertTexts(),
              QStringList{"Sorry. File downloading failed. Please go to the official website to download it."});
    ASSERT_EQ(opener.Opened.size(), 1);
    EXPECT_EQ(opener.Opened.first(), QUrl("https://downloads.example.com/plotvane"));
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(MainWindowUpdateTest, EscapeDuringTheDownloadAsksThenCancelsIt)
{
    ASSERT_TRUE(service.IsRunning());
    AddRelease("3.4.0", QByteArray(8 << 20, 'x'));
    alerts.MessageAnswers.push_back(mrYes);
    bool closed = false;
    window->SetDialogRunner([&](QDialog& dialog) {
        auto* update = dynamic_cast<TFrm_Update*>(&dialog);
        if (!update)
            return int(QDialog::Rejected);
        dialog.show();
        QTest::mouseClick(update->UpdateNowButton, Qt::LeftButton);
        EXPECT_TRUE(Updates().Checker().IsDownloading());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        closed = !dialog.isVisible();
        return dialog.result();
    });
    window->Action("Act_CheckForUpdate")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, KWaitMs));
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages.first().Text, "Are you sure to cancel downloading?");
    EXPECT_FALSE(Updates().Checker().IsDownloading());
    QTest::qWait(300);
    EXPECT_TRUE(QDir(updateFolder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(MainWindowUpdateTest, AnUpToDateProgramIsToldOnDemandAndNothingAtStart)
{
    ASSERT_TRUE(service.IsRunning());
    std::optional<TUpdateChecker::TCheckResult> direct;
    Updates().Checker().Check("3.2.8", [&](const TUpdateChecker::TCheckResult& r) { direct = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return direct.has_value(); }, KWaitMs));
    ASSERT_EQ(direct->Outcome, TUpdateChecker::TOutcome::UpToDate) << direct->Detail.toStdString();
    window->Action("Act_CheckForUpdate")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.Messages.isEmpty(); }, KWaitMs));
    EXPECT_EQ(alerts.Messages.first().Text, "You are using the latest version of Plotvane.");
    // An older release is no update either, and the quiet check says nothing.
    AddRelease("3.1.0", "old");
    Updates().CheckUpdate(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Updates().IsChecking(); }, KWaitMs));
    EXPECT_EQ(alerts.Messages.size(), 1);
}

// A reply that arrives but whose signature does not hold is told as such: the
// network worked, so "Network connection error." would send the user looking
// in the wrong place. A service that cannot be reached still says that.
TEST_F(MainWindowUpdateTest, AnUnverifiedReplyIsToldApartFromANetworkFailure)
{
    TestSupport::TLocalHttpServer forged;
    forged.Server().Get(".*", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"code":0,"message":"No newer version","sign":"0123456789ABCDEF0123456789ABCDEF"})",
                        "application/json");
    });
    forged.Start();
    TestSupport::TLocalHttpServer gone;
    gone.Start();
    const QString gonePort = gone.Url(QString());
    gone.Stop();
    const struct {
        QString Base;
        QString Told;
    } cases[] = {
        {forged.Url(QString()), MessageText(TVellMessageID::msgUpdateReplyUnverified)},
        {gonePort, MessageText(TVellMessageID::msgUserNetworkConnectionError)},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Base.toStdString());
        SetServiceBaseURL(each.Base);
        TURLHelper::BuildURLs();
        alerts.Messages.clear();
        window->Action("Act_CheckForUpdate")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.Messages.isEmpty(); }, KWaitMs));
        EXPECT_EQ(alerts.Messages.first().Text, each.Told);
    }
    EXPECT_NE(MessageText(TVellMessageID::msgUpdateReplyUnverified), MessageText(TVellMessageID::msgUserNetworkConnectionError));
    EXPECT_TRUE(QDir(updateFolder).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing was downloaded";
}

// A reply signed over its canonical form is read again to rebuild that form,
// numbers and all: a number with a long mantissa and a far exponent is read
// safely. A forged signature is told as unverified; one made over the
// number's value (a tiny number is zero) holds, and the offer's reader then
// tells the number apart as damaged.
TEST_F(MainWindowUpdateTest, HostileNumbersInASignedReplyAreReadSafely)
{
    const QByteArray tiny = "1.00000000000000000000000000000000000000000000000000000000000001E-350";
    const QString canonicalOfTiny = QStringLiteral(R"({"code":0,"level":0.0,"message":"No newer version"})");
    const QString honest = "c1:" + TMD5Signature::Signature(canonicalOfTiny, TSignature().Secret());
    const QString forged = QStringLiteral("c1:0123456789ABCDEF0123456789ABCDEF");
    const struct {
        QByteArray Number;
        QString Sign;
        QString Told;
    } cases[] = {
        {tiny, forged, MessageText(TVellMessageID::msgUpdateReplyUnverified)},
        {tiny, honest, MessageText(TVellMessageID::msgUpdateReplyInvalid)},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Number.toStdString() + " " + each.Sign.toStdString());
        const std::string body = R"({"code":0,"message":"No newer version","level":)" + each.Number.toStdString() +
                                 R"(,"sign":")" + each.Sign.toStdString() + R"("})";
        TestSupport::TLocalHttpServer fake;
        fake.Server().Get(".*", [&body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
        fake.Start();
        SetServiceBaseURL(fake.Url(QString()));
        TURLHelper::BuildURLs();
        alerts.Messages.clear();
        window->Action("Act_CheckForUpdate")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.Messages.isEmpty(); }, KWaitMs));
        EXPECT_EQ(alerts.Messages.first().Text, each.Told);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Updates().IsChecking(); }, KWaitMs));
    }
    EXPECT_TRUE(QDir(updateFolder).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing was downloaded";
}

// A minor release found by the quiet check is fetched and checked without a
// word, then offered in the corner bar; "Update now" hands the verified file
// to the install step. An important one asks before it is ignored, and an
// ignored version is not offered again at start.
TEST_F(MainWindowUpdateTest, AMinorReleaseIsFetchedQuietlyAndOfferedInTheCornerBar)
{
    ASSERT_TRUE(service.IsRunning());
    AppOption()->Update()->IsCheckUpdate = true;
    AppOption()->Update()->NoneAlertVersion.clear();
    AddRelease("3.2.9", MarkerScript(), true);
    window->SetDialogRunner([&](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    // The window's close and start of the package are another test's.
    QStringList handed;
    Updates().OnInstallNotify = [&](const QString& package) { handed << package; };
    Updates().CheckUpdate(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Updates().MinorBar() != nullptr; }, KWaitMs));
    EXPECT_EQ(dialogs, 0) << "a minor update opens no dialog";
    TFrame_MinorVersionUpdate* bar = Updates().MinorBar();
    const QString file = Updates().MinorFile();
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(updateFolder).absoluteFilePath());
    EXPECT_EQ(TestSupport::ReadAll(file), MarkerScript()) << "the verified package";
    // It slides up to rest 30 from the right and 50 above the bottom.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->pos() == QPoint(1200 - 400 - 30, 800 - 90 - 50); }, KWaitMs));
    EXPECT_EQ(bar->Lab_Recommend->text(), QString::fromUtf8("Recommendation: ★★★★"));
    const QImage shot = window->grab().toImage();
    TestSupport::SaveImageForReview(shot, QStringLiteral("update_minor_bar"));
    EXPECT_EQ(shot.pixelColor(bar->geometry().topLeft() + QPoint(3, 3)), QColor(0x40, 0x40, 0x40));

    // The notes open below, the bar growing upwards.
    QTest::mouseClick(bar->Lab_ViewNotes, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->y() <= 800 - 244 - 50; }, KWaitMs));
    EXPECT_TRUE(bar->Memo_Notes->isVisible());
    EXPECT_TRUE(bar->Memo_Notes->toPlainText().startsWith("Plotvane 3.2.9 Update"));

    // Four stars: ignoring asks; No keeps the bar.
    alerts.MessageAnswers.push_back(mrNo);
    QTest::mouseClick(bar->Lab_IgnoreThis, Qt::LeftButton);
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_TRUE(alerts.Messages.first().Text.startsWith("This is a very important update."));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(AppOption()->Update()->NoneAlertVersion.isEmpty());

    QTest::mouseClick(bar->Rect_UpdateButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Updates().MinorBar() == nullptr; }, KWaitMs));
    EXPECT_EQ(handed, QStringList{file});
    EXPECT_EQ(TUpdatePackage::VerifyRecorded(file), TUpdateSignature::TVerdict::Valid);

    // Ignored (Yes): the next quiet check offers nothing.
    Updates().CheckUpdate(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Updates().MinorBar() != nullptr; }, KWaitMs));
    alerts.MessageAnswers.push_back(mrYes);
    QTest::mouseClick(Updates().MinorBar()->Lab_IgnoreThis, Qt::LeftButton);
    EXPECT_EQ(AppOption()->Update()->NoneAlertVersion, "3.2.9");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Updates().MinorBar() == nullptr; }, KWaitMs));
    Updates().CheckUpdate(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Updates().IsChecking(); }, KWaitMs));
    QTest::qWait(200);
    EXPECT_EQ(Updates().MinorBar(), nullptr);
    EXPECT_EQ(dialogs, 0);
    AppOption()->Update()->NoneAlertVersion.clear();
}

// Two running instances would both fetch the same file and both offer it: the
// quiet minor download waits until this instance runs alone.
TEST_F(MainWindowUpdateTest, AMinorReleaseIsFetchedOnlyByTheOnlyRunningInstance)
{
    ASSERT_TRUE(service.IsRunning());
    AppOption()->Update()->IsCheckUpdate = true;
    AppOption()->Update()->NoneAlertVersion.clear();
    AddRelease("3.2.9", "minor", true);
    const QString records = folder + QStringLiteral("/run");
    TMultiInstanceManager self(records);
    self.IncrementProcessCount();
    SetMultiInstanceManager(&self);
    const std::unique_ptr<void, void (*)(void*)> unset(&self, [](void*) { SetMultiInstanceManager(nullptr); });
    auto other = std::make_unique<TMultiInstanceManager>(records);
    other->IncrementProcessCount();

    Updates().CheckUpdate(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Updates().IsChecking(); }, KWaitMs));
    QTest::qWait(300);
    EXPECT_EQ(Updates().MinorBar(), nullptr);
    EXPECT_FALSE(Updates().Checker().IsDownloading());
    EXPECT_TRUE(QDir(updateFolder).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing was fetched";

    other.reset(); // the other instance quits
    Updates().CheckUpdate(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Updates().MinorBar() != nullptr; }, KWaitMs));
    EXPECT_EQ(TestSupport::ReadAll(Updates().MinorFile()), "minor");
}
