// The synchronisation against the real service, as two installations of one
// user would meet it: two data folders with their own copy of the project
// file and their own sync record.
#include "TCloudTestSupport.h"

#include "model/cloud/UCloudStateManager.h"
#include "platform/rtl/TScheduler.h"

#include "base/texts/UMessageID.h"
#include "common/TSlowLink.h"
#include "common/TestSupport.h"
#include "ui/controls/QxComsTestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <httplib.h>

#include <QTimer>

using namespace CloudTest;

namespace {

// One installation: a project file, a sync record, the manager.
struct TInstallation {
    explicit TInstallation(const TEntries& entries)
        : Folder(TestSupport::NewTempFolder()), Host(Folder + QStringLiteral("/Trip.vd")),
          Record(Folder + QStringLiteral("/sync/syncRecord.xml")), Manager(Host, Display, Record)
    {
        WriteProject(Host.File, entries);
    }

    // Runs the user's sync command to its end.
    void Sync(TUserAction action)
    {
        Display.Action = action;
        Display.Messages.clear();
        bool done = false;
        Manager.CheckSyncInfo(TSyncTrigger::stCustom, [&] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 120000));
        ASSERT_FALSE(Manager.IsRuning());
    }
    TCloudCheckedState LastDecision() const { return Display.States.empty() ? TCloudCheckedState::csNone : Display.States.back(); }

    QString Folder;
    TFakeHost Host;
    TScriptedDisplay Display;
    TCloudStateManager Record;
    TCloudProjectSyncManager Manager;
};

class CloudSync : public ::testing::Test {
protected:
    void SetUp() override { QxComsTest::LoadEnglishTexts(); }
    TCloudService Cloud;
};

TEntries Edited(TEntries entries, const QString& name, const QByteArray& bytes)
{
    entries[name] = bytes;
    return entries;
}

// A picture that does not compress, so the patch stays as large as it is.
QByteArray Noise(int size)
{
    QByteArray picture(size, Qt::Uninitialized);
    quint32 seed = 12345;
    for (char& byte : picture)
        byte = char((seed = seed * 1664525u + 1013904223u) >> 24);
    return picture;
}

} // namespace

TEST_F(CloudSync, TwoInstallationsPushPullAndResolveConflictsEitherWay)
{
    ASSERT_TRUE(Cloud.Service->IsRunning());
    TInstallation first(SmallProject());
    first.Sync(TUserAction::Upload);
    EXPECT_EQ(first.LastDecision(), TCloudCheckedState::csPush) << first.Display.Messages.join("|").toStdString();
    EXPECT_EQ(first.Display.Completed, 1);
    EXPECT_EQ(first.Manager.ProjectState(), TCloudProjectState::cpsFinish);
    const QString cloudId = first.Record.GetCloudIDBy(QString::fromLatin1(KProjectID), QStringLiteral("Trip"));
    EXPECT_EQ(cloudId.size(), 36);

    // The second installation has the same file: nothing to do.
    TInstallation second(SmallProject());
    second.Sync(TUserAction::Close);
    EXPECT_TRUE(second.Display.States.empty());
    EXPECT_EQ(second.Display.Messages, QStringList{"The cloud data is already up to date."});

    // A page and a picture edited in the second reach the first.
    const TEntries edited = Edited(Edited(SmallProject(), "VBX/2.vbx", "page two, second edit"), KPicture, QByteArray(500, 'z'));
    WriteProject(second.Host.File, edited);
    second.Sync(TUserAction::Upload);
    EXPECT_EQ(second.LastDecision(), TCloudCheckedState::csPush);
    first.Sync(TUserAction::Download);
    EXPECT_EQ(first.LastDecision(), TCloudCheckedState::csPull);
    EXPECT_EQ(ReadProject(first.Host.File), edited);
    EXPECT_EQ(first.Host.Reloads, 1);

    // Both change: the first takes the cloud state, losing its own edit.
    WriteProject(first.Host.File, Edited(edited, "VBX/1.vbx", "first's conflicting edit"));
    const TEntries secondWins = Edited(edited, "VBX/3.vbx", "second adds a page");
    WriteProject(second.Host.File, secondWins);
    second.Sync(TUserAction::Upload);
    first.Sync(TUserAction::Download);
    EXPECT_EQ(first.LastDecision(), TCloudCheckedState::csConflict);
    EXPECT_EQ(ReadProject(first.Host.File), secondWins);

    // Both change again: this time the first uploads over the cloud, and the second pulls it.
    const TEntries firstWins = Edited(secondWins, "VBX/1.vbx", "first wins");
    WriteProject(first.Host.File, firstWins);
    WriteProject(second.Host.File, Edited(secondWins, "VBX/2.vbx", "second loses"));
    first.Sync(TUserAction::Close); // nothing changed in the cloud: a plain push offered, declined
    second.Sync(TUserAction::Upload);
    first.Sync(TUserAction::Upload);
    EXPECT_EQ(first.LastDecision(), TCloudCheckedState::csConflict);
    second.Sync(TUserAction::Download);
    EXPECT_EQ(second.LastDecision(), TCloudCheckedState::csPull) << "its own push is its base";
    EXPECT_EQ(ReadProject(second.Host.File), firstWins);
    first.Sync(TUserAction::Close);
    EXPECT_EQ(first.Display.Messages, QStringList{"The cloud data is already up to date."});
}

// A large upload moves the progress dialog's bar as the patch goes out,
// ending at 100.
TEST_F(CloudSync, AnUploadReportsItsProgress)
{
    TInstallation first(Edited(SmallProject(), QString::fromLatin1(KPicture), Noise(6 * 1024 * 1024)));
    first.Sync(TUserAction::Upload);
    ASSERT_EQ(first.Display.Completed, 1) << first.Display.Messages.join("|").toStdString();
    const QList<int>& percents = first.Display.Percents;
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.last(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_TRUE(std::any_of(percents.begin(), percents.end(), [](int p) { return p > 0 && p < 100; }))
        << "the bar moves on the way, not only at the end";
}

// A large upload on a link slower than the service's minimum rate: the
// service gives up on it and closes the connection while the program still
// sends, so its 408 never arrives. The user is told the link was too slow,
// not to check a network that works.
TEST(CloudSyncSlowLink, AnUploadTheServiceGaveUpOnIsReportedAsTooSlow)
{
    QxComsTest::LoadEnglishTexts();
    TCloudService cloud({QStringLiteral("--request-deadline"), QStringLiteral("1000"), QStringLiteral("--min-upload-rate"),
                         QString::number(1024 * 1024)});
    ASSERT_TRUE(cloud.Service->IsRunning());
    TSlowLink link(cloud.Service->Port(), 256 * 1024);
    SetServiceBaseURL(link.Address());
    TURLHelper::BuildURLs();
    // Larger than the buffers of both ends, so the program is still sending when the service gives up.
    TInstallation first(Edited(SmallProject(), QString::fromLatin1(KPicture), Noise(12 * 1024 * 1024)));
    first.Sync(TUserAction::Upload);
    EXPECT_EQ(first.LastDecision(), TCloudCheckedState::csPush);
    EXPECT_GE(link.CutWhileSending(), 1) << "the service closed the connection before the upload was read whole";
    EXPECT_EQ(first.Display.Failures, 1);
    EXPECT_EQ(first.Display.Completed, 0);
    ASSERT_TRUE(MessageText(TVellMessageID::msgRequestTooSlow).startsWith(QStringLiteral("The connection was too slow")));
    EXPECT_EQ(first.Display.Messages, QStringList{MessageText(TVellMessageID::msgRequestTooSlow)});
    EXPECT_TRUE(first.Record.GetCloudIDBy(QString::fromLatin1(KProjectID), QStringLiteral("Trip")).isEmpty())
        << "nothing was stored, so the project is not linked";
}

// The service stops while a large upload goes out: the connection is cut as
// when the service gives up on a slow upload, but nothing answers afterwards.
// The connection was lost, and the user is told to check it - not to find a
// faster line.
TEST(CloudSyncSlowLink, AServiceThatStopsDuringAnUploadIsALostConnection)
{
    QxComsTest::LoadEnglishTexts();
    TCloudService cloud;
    ASSERT_TRUE(cloud.Service->IsRunning());
    TSlowLink link(cloud.Service->Port(), 256 * 1024);
    SetServiceBaseURL(link.Address());
    TURLHelper::BuildURLs();
    TInstallation first(Edited(SmallProject(), QString::fromLatin1(KPicture), Noise(12 * 1024 * 1024)));
    // Stopped once the upload is under way.
    QTimer stopper;
    stopper.setInterval(20);
    QObject::connect(&stopper, &QTimer::timeout, &stopper, [&] {
        const QList<int>& percents = first.Display.Percents;
        if (std::none_of(percents.begin(), percents.end(), [](int p) { return p > 0 && p < 100; }))
            return;
        stopper.stop();
        cloud.Service->Stop();
    });
    stopper.start();
    first.Sync(TUserAction::Upload);
    EXPECT_FALSE(cloud.Service->IsRunning());
    EXPECT_GE(link.CutWhileSending(), 1) << "the connection closed before the upload was sent whole";
    EXPECT_EQ(first.Display.Failures, 1);
    EXPECT_EQ(first.Display.Messages, QStringList{MessageText(TVellMessageID::msgCloudSyncErrorByDisconnect)});
}

TEST_F(CloudSync, CancelledDownloadLeavesTheProjectAsItWas)
{
    TInstallation first(SmallProject());
    first.Sync(TUserAction::Upload);
    TInstallation second(SmallProject());
    WriteProject(first.Host.File, Edited(SmallProject(), "VBX/1.vbx", "cloud edit"));
    first.Sync(TUserAction::Upload);

    const QByteArray before = FileBytes(second.Host.File);
    second.Sync(TUserAction::CancelAtOnce);
    EXPECT_EQ(second.LastDecision(), TCloudCheckedState::csPull);
    QTest::qWait(300); // a late reply must find nobody to act on it
    EXPECT_EQ(FileBytes(second.Host.File), before);
    EXPECT_EQ(second.Host.Reloads, 0);
    // The next run still finds the cloud change.
    second.Sync(TUserAction::Download);
    EXPECT_EQ(ReadProject(second.Host.File).at("VBX/1.vbx"), QByteArray("cloud edit"));
}

TEST_F(CloudSync, OneRunAtATimeAndEveryWayOutEndsTheRun)
{
    TInstallation one(SmallProject());
    int calls = 0;
    one.Display.Action = TUserAction::Close;
    EXPECT_TRUE(one.Manager.CheckSyncInfo(TSyncTrigger::stCustom, [&] { ++calls; }));
    int second = 0;
    EXPECT_FALSE(one.Manager.CheckSyncInfo(TSyncTrigger::stClose, [&] { ++second; })) << "a run is in progress";
    EXPECT_EQ(second, 1) << "the refused caller goes on at once";
    EXPECT_TRUE(one.Manager.IsRuning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 120000));
    EXPECT_FALSE(one.Manager.IsRuning());
    QTest::qWait(100);
    EXPECT_EQ(calls, 1) << "the callback runs once per run";

    one.Host.SaveThrows = true;
    one.Manager.CheckSyncInfo(TSyncTrigger::stCustom, [&] { ++calls; });
    EXPECT_FALSE(one.Manager.IsRuning()) << "an exception does not leave the project marked as syncing";
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(one.Display.Messages.size(), 1);
}

TEST_F(CloudSync, OnlyARefusedLoginLogsOutAndFailedChecksKeepTheRecord)
{
    TInstallation one(SmallProject());
    one.Sync(TUserAction::Upload);
    const QString id = QString::fromLatin1(KProjectID);
    ASSERT_FALSE(one.Record.GetCloudIDBy(id, QStringLiteral("Trip")).isEmpty());

    // The service unreachable: three failed checks, the record stays, the login too.
    Cloud.Service->Stop();
    for (int i = 0; i < 3; ++i) {
        one.Manager.DoCheckProjectExistCloud();
        ASSERT_TRUE(QTest::qWaitFor([&] { return one.Manager.FailedChecks() == i + 1; }, 120000));
    }
    EXPECT_FALSE(one.Record.GetCloudIDBy(id, QStringLiteral("Trip")).isEmpty());
    one.Sync(TUserAction::Close);
    EXPECT_EQ(one.Host.LoggedOut, 0);
    EXPECT_EQ(one.Display.Messages.size(), 1) << "the failure is shown, not taken for success";
}

TEST_F(CloudSync, TheServiceSayingTheCopyIsGoneUnlinksTheProjectAndTellsTheUser)
{
    TInstallation one(SmallProject());
    one.Sync(TUserAction::Upload);
    const QString id = QString::fromLatin1(KProjectID);
    const QString cloudId = one.Record.GetCloudIDBy(id, QStringLiteral("Trip"));
    httplib::Client client("127.0.0.1", Cloud.Service->Port());
    ASSERT_TRUE(client.Get(("/v5/sync/delete?ID=" + cloudId + "&Token=" + Cloud.Token).toStdString()));
    one.Manager.DoCheckProjectExistCloud();
    ASSERT_TRUE(QTest::qWaitFor([&] { return one.Record.GetCloudIDBy(id, QStringLiteral("Trip")).isEmpty(); }, 120000));
    EXPECT_EQ(one.Display.Messages.last(),
              QStringLiteral("The cloud copy of this project no longer exists. The project is no longer linked to the cloud."));
}

TEST_F(CloudSync, ARefusedTokenLogsOut)
{
    TInstallation one(SmallProject());
    SetUserTokenProvider([] { return QStringLiteral("revoked"); });
    one.Sync(TUserAction::Close);
    EXPECT_EQ(one.Host.LoggedOut, 1);
    EXPECT_EQ(one.Display.Messages.size(), 1);
}

TEST_F(CloudSync, AFailedExistenceCheckIsTriedAgainEveryFiveMinutesThreeTimesAtMost)
{
    TInstallation one(SmallProject());
    one.Sync(TUserAction::Upload);
    Rtl::TManualClockScope clock;
    Cloud.Service->Stop();
    one.Manager.DoCheckProjectExistCloud();
    ASSERT_TRUE(QTest::qWaitFor([&] { return one.Manager.FailedChecks() == 1; }, 120000));
    // Only the manager's retry waits on the clock.
    const auto retryPending = [] { return Rtl::TScheduler::Instance().NextDueMs().has_value(); };
    for (int failures = 2; failures <= TCloudProjectSyncManager::MaxFailedChecks; ++failures) {
        ASSERT_TRUE(retryPending());
        clock.Advance(TCloudProjectSyncManager::CheckIntervalMs - 1);
        EXPECT_EQ(one.Manager.FailedChecks(), failures - 1) << "not before five minutes";
        clock.Advance(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return one.Manager.FailedChecks() == failures; }, 120000));
    }
    EXPECT_FALSE(retryPending()) << "the third failure ends the retries";
    EXPECT_FALSE(one.Record.GetCloudIDBy(QString::fromLatin1(KProjectID), QStringLiteral("Trip")).isEmpty())
        << "failed checks never unlink the project";

    // The next project starts counting afresh, and closing it stops a pending retry.
    one.Manager.StopExistenceChecks();
    one.Manager.DoCheckProjectExistCloud();
    ASSERT_TRUE(QTest::qWaitFor(retryPending, 120000));
    one.Manager.StopExistenceChecks();
    EXPECT_FALSE(retryPending());
}
