/*
 * Exercises a manager that lets one busy status hold the application at a time and runs an action
 * left with it when that status is given back. The fixture collects the statuses seen in change
 * events, and LeaveAction leaves an action that records its path, so tests compare Changes and
 * Runs after calls of SetAppStatus and RestoreAppStatus. A successful return has a fixed order:
 * the status becomes asNormal, the change event fires, then the action runs. Two tests install
 * actions of their own to see calls made from inside a running action.
 */
#include "base/options/UAppStatus.h"

#include "platform/rtl/TFreeNotifier.h"

#include <QMetaEnum>
#include <gtest/gtest.h>

namespace {

// A fresh manager per test, with its change events and the runs of its status
// action counted.
class AppStatus : public ::testing::Test {
protected:
    AppStatus()
    {
        Manager.SetOnChange([this](TVellAppStatusManager* sender) {
            EXPECT_EQ(sender, &Manager);
            // The status is read from the sender during the event, so Changes also shows that the
            // new status is already in place when the handler runs.
            Changes.push_back(sender->AppStatus());
        });
    }

    // The path is given to the manager apart from the action and comes back as the action's
    // argument. Without an owner the action does not depend on the life of any object.
    void LeaveAction(const QString& path, const Rtl::TFreeNotifier* owner = nullptr)
    {
        Manager.SetFilePath(path);
        Manager.SetStatusProc([this](const QString& filePath) { Runs.append(filePath); }, owner);
    }

    TVellAppStatusManager Manager;
    std::vector<TVellAppStatus> Changes;
    QStringList Runs;
};

TEST_F(AppStatus, BusyStatusIsTakenOnlyWhenFree)
{
    EXPECT_EQ(Manager.AppStatus(), TVellAppStatus::asNormal);
    // Setting the status that is already there raises no event, even when the application is free.
    Manager.SetAppStatus(TVellAppStatus::asNormal);
    EXPECT_TRUE(Changes.empty());

    Manager.SetAppStatus(TVellAppStatus::asOpeningProject);
    Manager.SetAppStatus(TVellAppStatus::asExporting);
    // The held status is refused a second time just as another busy one is. Of the three calls
    // only the first raises an event.
    Manager.SetAppStatus(TVellAppStatus::asOpeningProject);

    EXPECT_EQ(Manager.AppStatus(), TVellAppStatus::asOpeningProject);
    EXPECT_TRUE(Manager.IsAppStatusLocked());
    EXPECT_EQ(Changes, std::vector<TVellAppStatus>{TVellAppStatus::asOpeningProject});
}

TEST_F(AppStatus, OnlyTheHolderGivesTheStatusBackAndTheActionRunsOnce)
{
    Manager.SetAppStatus(TVellAppStatus::asOpeningProject);
    LeaveAction(QStringLiteral("/home/u/next project.vp"));

    // Only the status that is held can be given back. Naming another busy one, or asNormal,
    // changes nothing and leaves the action waiting.
    Manager.RestoreAppStatus(TVellAppStatus::asExporting);
    Manager.RestoreAppStatus(TVellAppStatus::asNormal);
    EXPECT_EQ(Manager.AppStatus(), TVellAppStatus::asOpeningProject);
    EXPECT_TRUE(Runs.isEmpty());

    Manager.RestoreAppStatus(TVellAppStatus::asOpeningProject);
    EXPECT_EQ(Manager.AppStatus(), TVellAppStatus::asNormal);
    EXPECT_FALSE(Manager.IsAppStatusLocked());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Changes, (std::vector<TVellAppStatus>{TVellAppStatus::asOpeningProject, TVellAppStatus::asNormal}));
    EXPECT_EQ(Runs, QStringList{QStringLiteral("/home/u/next project.vp")});
    EXPECT_FALSE(Manager.HasStatusProc());

    // The application is already free, so this return raises no event. The busy turn after it adds
    // two, which makes 2 + 2 = 4, while Runs stays at 1 because the action was used up by its
    // first run.
    Manager.RestoreAppStatus(TVellAppStatus::asOpeningProject);
    Manager.SetAppStatus(TVellAppStatus::asExporting);
    Manager.RestoreAppStatus(TVellAppStatus::asExporting);
    EXPECT_EQ(Runs.size(), 1);
    EXPECT_EQ(Changes.size(), 4u);
}

TEST_F(AppStatus, ActionRunsAfterTheChangeEventWithTheApplicationFree)
{
    QStringList order;
    // Replaces the fixture's handler, so Changes stays empty here and a single list holds events
    // and action in the order they happen.
    Manager.SetOnChange([&order](TVellAppStatusManager* sender) {
        order.append(QStringLiteral("change %1").arg(static_cast<int>(sender->AppStatus())));
    });
    Manager.SetAppStatus(TVellAppStatus::asClosingProject);
    Manager.SetFilePath(QStringLiteral("/p/a.vp"));
    Manager.SetStatusProc([&](const QString& path) {
        order.append(QStringLiteral("open ") + path);
        // What the action typically does: start the next busy operation.
        Manager.SetAppStatus(TVellAppStatus::asOpeningProject);
    });

    Manager.RestoreAppStatus(TVellAppStatus::asClosingProject);

    // The closing status gives "change 2" and its return "change 0". Then the action runs, and its
    // own SetAppStatus gives "change 1", which is accepted only because the status was already
    // asNormal by then.
    EXPECT_EQ(order, (QStringList{"change 2", "change 0", "open /p/a.vp", "change 1"}));
    EXPECT_EQ(Manager.AppStatus(), TVellAppStatus::asOpeningProject);
}

TEST_F(AppStatus, ActionLeftByTheRunningActionWaitsForTheNextReturn)
{
    Manager.SetAppStatus(TVellAppStatus::asClosingProject);
    Manager.SetFilePath(QStringLiteral("/p/a.vp"));
    Manager.SetStatusProc([this](const QString& path) {
        Runs.append(path);
        Manager.SetAppStatus(TVellAppStatus::asOpeningProject);
        // Leaves a second action while the first is still running. If the manager cleared its
        // stored action only after the run, this one would be lost and HasStatusProc below would
        // be false.
        LeaveAction(QStringLiteral("/p/b.vp"));
    });

    Manager.RestoreAppStatus(TVellAppStatus::asClosingProject);
    EXPECT_EQ(Runs, QStringList{"/p/a.vp"});
    EXPECT_TRUE(Manager.HasStatusProc());

    Manager.RestoreAppStatus(TVellAppStatus::asOpeningProject);
    EXPECT_EQ(Runs, (QStringList{"/p/a.vp", "/p/b.vp"}));
}

TEST_F(AppStatus, ActionOfADeadOwnerIsDropped)
{
    Manager.SetAppStatus(TVellAppStatus::asExporting);
    {
        Rtl::TFreeNotifier form;
        // The owner dies at the end of this block, before the status is returned. The action must
        // then be discarded and not kept for a later return.
        LeaveAction(QStringLiteral("/p/x.vp"), &form);
    }
    Manager.RestoreAppStatus(TVellAppStatus::asExporting);
    EXPECT_TRUE(Runs.isEmpty());
    EXPECT_FALSE(Manager.HasStatusProc());

    // The counterpart: this owner is still alive at the return, so naming an owner does not by
    // itself stop the action.
    Rtl::TFreeNotifier form;
    Manager.SetAppStatus(TVellAppStatus::asExporting);
    LeaveAction(QStringLiteral("/p/y.vp"), &form);
    Manager.RestoreAppStatus(TVellAppStatus::asExporting);
    EXPECT_EQ(Runs, QStringList{"/p/y.vp"});
}

TEST(AppStatusManagerTest, OneInstanceAndStatusNamesAsStored)
{
    EXPECT_EQ(AppStatusManager(), AppStatusManager());
    EXPECT_EQ(AppStatusManager()->AppStatus(), TVellAppStatus::asNormal);

    const QMetaEnum names = QMetaEnum::fromType<TVellAppStatus>();
    QStringList keys;
    // Pins the spelling and the order of the names, so renaming, moving or adding a status fails
    // here.
    for (int i = 0; i < names.keyCount(); ++i)
        keys.append(QString::fromLatin1(names.key(i)));
    EXPECT_EQ(keys, (QStringList{"asNormal", "asOpeningProject", "asClosingProject", "asExporting", "asPreview",
                                 "asSuspend", "asQuitApp"}));
}

} // namespace
