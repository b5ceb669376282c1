// "Check for updates" through the real window against the real service: a
// newer release opens the update dialog with its notes; "Update now"
// downloads the package into the update folder, verifies it and shows it,
// never running it; Escape during a download asks and cancels; an up-to-date
// program is told so.
#include "RealWindowFixture.h"
#include "ReviewedImage.h"

#include "ReleaseStore.h"
#include "app/UMainUpdates.h"
#include "base/instances/UMultiInstanceManager.h"
#include "base/update/UUpdateChecker.h"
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
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

constexpr int KWaitMs = 15000;

class MainWindowUpdateTest : public TRealWindowTest {
protected:
    MainWindowUpdateTest() : TRealWindowTest(QSize(1200, 800)), savedBase(ServiceBaseURL())
    {
        SetServiceBaseURL(service.Address());
        TURLHelper::BuildURLs();
        Updates().SetUpdateFolder(updateFolder);
    }
    ~MainWindowUpdateTest() override
    {
        SetServiceBaseURL(savedBase);
        TURLHelper::BuildURLs();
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
        PlvService::TReleaseStore store(db);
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
        store.Add(r);
    }
    QByteArray MarkerScript() const { return "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n"; }

    TServiceProcess service;
    QString savedBase;
    QString updateFolder = folder + QStringLiteral("/update");
    QString marker = folder + QStringLiteral("/package-was-run");
    TestSupport::TRecordingUrlOpener opener;
};

} // namespace

TEST_F(MainWindowUpdateTest, ANewerReleaseIsShownDownloadedAndVerifiedButNeverRun)
{
    ASSERT_TRUE(service.IsRunning());
    AddRelease("3.10.0", MarkerScript());
    bool shown = false;
    QString savedPath;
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
        EXPECT_TRUE(notes.startsWith("Plotvane 3.10.0 Update\nDate：11/02/2026\n\n")) << notes.toStdString();
        EXPECT_TRUE(notes.contains("<b>Pages</b> open sooner.")) << "notes are plain text";
        EXPECT_FALSE(update->DownloadOnlineButton->isVisible()) << "no release page announced";
        TestSupport::SaveImageForReview(dialog.grab().toImage(), QStringLiteral("update_dialog"));

        QTest::mouseClick(update->UpdateNowButton, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return update->CloseButton->isVisible(); }, KWaitMs));
        savedPath = update->SavePath();
        EXPECT_EQ(update->SavedPath->text(), QDir::toNativeSeparators(savedPath));
        TestSupport::SaveImageForReview(dialog.grab().toImage(), QStringLiteral("update_dialog_downloaded"));
        QTest::mouseClick(update->ShowInFolderButton, Qt::LeftButton);
        QTest::mouseClick(update->CloseButton, Qt::LeftButton);
        return dialog.result();
    });
    window->Action("Act_CheckForUpdate")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }, KWaitMs));
    ASSERT_FALSE(savedPath.isEmpty());
    const QFileInfo kept(savedPath);
    EXPECT_EQ(kept.absolutePath(), QFileInfo(updateFolder).absoluteFilePath());
    EXPECT_EQ(kept.fileName(), "en_plotvane-3.10.0.run");
    EXPECT_FALSE(kept.isExecutable());
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(marker)) << "the package was never run";
    ASSERT_EQ(opener.Opened.size(), 1);
    EXPECT_EQ(opener.Opened.first(), QUrl::fromLocalFile(QFileInfo(updateFolder).absoluteFilePath()));
    EXPECT_TRUE(alerts.Messages.isEmpty());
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

// A minor release found by the quiet check is fetched and checked without a
// word, then offered in the corner bar; "Update now" shows the verified file
// in its folder, names it, and runs nothing. An important one asks before it is ignored, and an
// ignored version is not offered again at start.
TEST_F(MainWindowUpdateTest, AMinorReleaseIsFetchedQuietlyAndOfferedInTheCornerBar)
{
    ASSERT_TRUE(service.IsRunning());
    AppOption()->Update()->IsCheckUpdate = true;
    AppOption()->Update()->NoneAlertVersion.clear();
    AddRelease("3.2.9", MarkerScript(), true);
    int dialogs = 0;
    window->SetDialogRunner([&](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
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
    ASSERT_EQ(opener.Opened.size(), 1);
    EXPECT_EQ(opener.Opened.first(), QUrl::fromLocalFile(QFileInfo(updateFolder).absoluteFilePath()));
    ASSERT_EQ(alerts.Messages.size(), 2) << "the user is told where the file is";
    EXPECT_TRUE(alerts.Messages.last().Text.contains(file)) << alerts.Messages.last().Text.toStdString();
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(marker)) << "the package was never run";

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
