/*
 * Checks that program instances sharing one record folder agree on who holds a project file, which
 * preview ports are taken and whether the user is logged in. Several managers built on the
 * fixture's folder stand for separate instances inside one process; what one writes, another must
 * read back. Races, crashes and hand-offs use real child processes, which report on their standard
 * output. A child's first line has to be read before anything is asserted about its claim, because
 * only then is the claim known to be decided.
 */
#include "base/utils/UUserInfoChange.h"
#include "TestPaths.h"
#include "base/instances/UInstanceChannel.h"
#include "base/instances/UMultiInstanceManager.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <future>
#include <memory>
#include <vector>

namespace {

// Counts the reloads instead of doing one, so a test can tell a single wake-up from a repeated
// one.
class TUserReload : public IUserInfoChange {
public:
    void ReloadUserInfo() override { ++Calls; }
    int Calls = 0;
};

class InstanceServiceTest : public ::testing::Test {
protected:
    // Puts a real file on disk, since an open request is accepted only for a file that exists. The
    // QFile closes when it goes out of scope, before a caller uses the path.
    QString NewProject(const QString& name)
    {
        const QString path = folder + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("project");
        return path;
    }

    // A child instance that claims the path and serves its socket until killed.
    std::unique_ptr<QProcess> StartChild(const QString& project)
    {
        // The argument order matters: the child reads the record folder first and the project
        // second, and exits with 2 if either is absent.
        auto child = std::make_unique<QProcess>();
        child->start(QStringLiteral(PLV_INSTANCE_CHILD), {records, project});
        EXPECT_TRUE(child->waitForStarted());
        return child;
    }

    // Output may arrive in pieces, so this loops until a whole line is there. The 10 seconds apply
    // to each wait, not to the total. On a timeout or an ended child it returns an empty string,
    // which matches none of the expected answers and so fails the caller's check.
    static QString ReadLine(QProcess& child)
    {
        while (!child.canReadLine())
            if (!child.waitForReadyRead(10000))
                return {};
        return QString::fromUtf8(child.readLine()).trimmed();
    }

    // kill() ends the child without letting it tidy up, so the record is left as after a crash.
    // Waiting makes sure the process is gone before a test asks who is alive.
    static void Kill(QProcess& child)
    {
        child.kill();
        child.waitForFinished();
    }

    // records is built from folder, so folder must stay declared first. Each test gets a new
    // fixture and with it a record of its own.
    QString folder = TestSupport::NewTempFolder();
    QString records = folder + QStringLiteral("/run");
};

TEST_F(InstanceServiceTest, OneFileIsHeldByOneInstanceAtATime)
{
    const QString project = NewProject(QStringLiteral("a.vd"));
    TMultiInstanceManager first(records), second(records);
    ASSERT_TRUE(first.ClaimProject(project));
    EXPECT_TRUE(first.ClaimProject(project)) << "claiming one's own file again";
    // IsProjectOpened asks about the other instances, so the holder itself gets false while second
    // gets true for the same file.
    EXPECT_FALSE(first.IsProjectOpened(project)) << "a file held by the asking instance itself";

    EXPECT_TRUE(second.IsProjectOpened(project));
    EXPECT_FALSE(second.ClaimProject(project));
    EXPECT_FALSE(second.ClaimProject(folder + QStringLiteral("/./a.vd"))) << "another name of the same file";
    second.SetCloseProject(project);
    EXPECT_TRUE(second.IsProjectOpened(project)) << "only the holder releases a file";

    first.SetCloseProject(project);
    EXPECT_FALSE(second.IsProjectOpened(project));
    EXPECT_TRUE(second.ClaimProject(project));
    EXPECT_TRUE(first.IsProjectOpened(project));
}

// Processes started together race for one file: the claim is one step under
// the lock, so exactly one of them wins.
TEST_F(InstanceServiceTest, RacingInstancesNeverBothClaimOneFile)
{
    const QString project = NewProject(QStringLiteral("race.vd"));
    std::vector<std::unique_ptr<QProcess>> children;
    // All four are started before any answer is read, so that their claims can overlap.
    for (int i = 0; i < 4; ++i)
        children.push_back(StartChild(project));
    int claimed = 0;
    for (auto& child : children) {
        const QString answer = ReadLine(*child);
        ASSERT_TRUE(answer == QStringLiteral("claimed") || answer == QStringLiteral("refused")) << answer.toStdString();
        claimed += answer == QStringLiteral("claimed");
    }
    EXPECT_EQ(claimed, 1);
    // The observer never lists itself, so the 4 are the children alone. The refused ones count
    // too, because a child lists itself before it claims. They are killed only afterwards, since
    // dead instances are not counted.
    TMultiInstanceManager observer(records);
    EXPECT_EQ(observer.GetProcessCount(), 4);
    for (auto& child : children)
        Kill(*child);
}

TEST_F(InstanceServiceTest, KilledInstanceLeavesNothingHeldAndTheRecordIntact)
{
    const QString mine = NewProject(QStringLiteral("mine.vd"));
    const QString theirs = NewProject(QStringLiteral("theirs.vd"));
    TMultiInstanceManager self(records);
    self.IncrementProcessCount();
    ASSERT_TRUE(self.ClaimProject(mine));
    // Taking 6568 leaves a trace in the record that is checked after the crash: the next free port
    // must then be 6569.
    self.SetUsePort(6568);

    auto child = StartChild(theirs);
    ASSERT_EQ(ReadLine(*child), QStringLiteral("claimed"));
    EXPECT_EQ(self.GetProcessCount(), 2);
    EXPECT_TRUE(self.IsProjectOpened(theirs));

    // The child takes no part in what follows: the others must notice by themselves that its
    // process has gone, drop the count from 2 to 1 and treat its file as free.
    Kill(*child);
    EXPECT_EQ(self.GetProcessCount(), 1);
    EXPECT_TRUE(self.IsNeedCleanTemp());
    EXPECT_FALSE(self.IsProjectOpened(theirs));

    TMultiInstanceManager next(records);
    EXPECT_TRUE(next.ClaimProject(theirs)) << "a crashed instance's file is free again";
    EXPECT_TRUE(next.IsProjectOpened(mine)) << "the survivor's entries are kept";
    EXPECT_EQ(next.GetAvailablePort(), 6569);
}

TEST_F(InstanceServiceTest, PathIsHandedToTheInstanceHoldingIt)
{
    const QString project = NewProject(QStringLiteral("shared.vd"));
    auto child = StartChild(project);
    ASSERT_EQ(ReadLine(*child), QStringLiteral("claimed"));

    TMultiInstanceManager starting(records);
    EXPECT_FALSE(starting.HandOffProject(NewProject(QStringLiteral("other.vd")))) << "held by nobody";
    ASSERT_TRUE(starting.HandOffProject(project));
    // The holder receives the path in its normal form, so the expected line is built with
    // NormalPath and not with the spelling passed in.
    EXPECT_EQ(ReadLine(*child), QStringLiteral("open ") + TMultiInstanceManager::NormalPath(project));
    Kill(*child);
    EXPECT_FALSE(starting.HandOffProject(project)) << "nobody holds it after the holder died";
}

// The receiver takes only an existing regular file, whatever a peer sends.
TEST_F(InstanceServiceTest, ReceiverRefusesWhatIsNoFile)
{
    TInstanceChannel channel;
    const QString socket = folder + QStringLiteral("/test.sock");
    ASSERT_TRUE(channel.Listen(socket));
    QStringList taken;
    channel.OnOpenRequest = [&taken](const QString& path) { taken << path; };
    const QString file = NewProject(QStringLiteral("real.vd"));
    struct TCase {
        QString Path;
        bool Accepted;
    };
    // One path per kind of refusal: a folder, a missing file, a relative name, and a device that
    // exists but is no regular file. "real.vd" is refused although a file of that name lies in the
    // test folder.
    const TCase cases[] = {{file, true},
                           {folder, false},
                           {folder + QStringLiteral("/missing.vd"), false},
                           {QStringLiteral("real.vd"), false},
                           {QStringLiteral("/dev/null"), false}};
    for (const TCase& c : cases) {
        // The sender blocks, so it runs beside the receiver's event loop.
        auto sent = std::async(std::launch::async, [&] { return TInstanceChannel::SendOpenRequest(socket, c.Path); });
        // wait_for(0) only polls, so the loop keeps returning to the event loop. Blocking on the
        // future here would stop the receiver from answering, and the sender would wait in vain.
        while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(sent.get(), c.Accepted) << c.Path.toStdString();
    }
    // A refused path must not reach OnOpenRequest either, so only the first case is recorded.
    EXPECT_EQ(taken, QStringList{file});
}

TEST_F(InstanceServiceTest, LoginInOneInstanceReloadsTheOthersOnce)
{
    TMultiInstanceManager first(records), second(records);
    TUserReload firstReload, secondReload;
    first.RegisterUserNotification(&firstReload);
    second.RegisterUserNotification(&secondReload);

    first.SetUserLogin(true);
    // second learns of the login when it checks the shared record; CheckService is called by hand
    // here to make that moment definite.
    second.CheckService();
    EXPECT_EQ(secondReload.Calls, 1);
    // The reload logs the user in here too; that must not wake the first.
    second.SetUserLogin(true);
    first.CheckService();
    second.CheckService();
    EXPECT_EQ(firstReload.Calls, 0);
    EXPECT_EQ(secondReload.Calls, 1);

    // A logout is a change like a login, so second reloads again, its count goes from 1 to 2, and
    // it now reports no user.
    first.SetUserLogin(false);
    second.CheckService();
    EXPECT_EQ(secondReload.Calls, 2);
    EXPECT_FALSE(second.GetUserLogin());
}

TEST_F(InstanceServiceTest, PreviewPortsFollowTheCandidateTable)
{
    TMultiInstanceManager first(records), second(records);
    first.IncrementProcessCount();
    second.IncrementProcessCount();
    const int a = first.GetAvailablePort();
    // The port is marked as used before second asks, which is why second gets the next candidate.
    first.SetUsePort(a);
    const int b = second.GetAvailablePort();
    second.SetUsePort(b);
    EXPECT_EQ(a, 6568);
    EXPECT_EQ(b, 6569);
    // Candidates are tried in table order, not by number: after 6568 and 6569 comes 6560.
    EXPECT_EQ(first.GetAvailablePort(), 6560);
    for (int port : TMultiInstanceManager::PreviewPortCandidates())
        first.SetUsePort(port);
    EXPECT_EQ(second.GetAvailablePort(), TMultiInstanceManager::FallbackPreviewPort);
    // second set 6569 for itself, so a release by first does not free it. Once second leaves, it
    // is the one candidate free again, as first still holds the others.
    first.ReleaseProt(6569);
    EXPECT_EQ(second.GetAvailablePort(), TMultiInstanceManager::FallbackPreviewPort) << "not first's to release";
    second.Leave();
    EXPECT_EQ(first.GetAvailablePort(), 6569);
}

TEST_F(InstanceServiceTest, UnreadableRecordIsReplacedAndADisabledInstanceTouchesNothing)
{
    TMultiInstanceManager first(records);
    // The manager is built before this because QFile creates no folders: the record folder must
    // exist for the open to succeed.
    QFile garbage(records + QStringLiteral("/instances.xml"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("<Plotvane><multiProcess><process pid=");
    // Closing flushes the text, which breaks off inside an attribute, so the manager meets it on
    // its next read. It then counts as an empty record, and the next write puts a good one in its
    // place.
    garbage.close();
    EXPECT_EQ(first.GetProcessCount(), 0);
    first.IncrementProcessCount();
    EXPECT_EQ(first.GetProcessCount(), 1);

    TMultiInstanceManager player(records);
    // Disabling comes before any other call, so nothing of this instance gets into the record. Its
    // claim still returns true, letting it go on with the file, while first sees one process and
    // no projects.
    player.SetEnable(false);
    player.IncrementProcessCount();
    EXPECT_TRUE(player.ClaimProject(NewProject(QStringLiteral("p.vd"))));
    EXPECT_EQ(first.GetProcessCount(), 1);
    EXPECT_TRUE(first.LastRecord().Projects.isEmpty());
}

} // namespace
