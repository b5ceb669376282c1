/*
 * Checks the recent-project list both in memory and in the JSON file that keeps it between runs.
 * Each test starts with fresh folders for the configuration and for the project files, then drives
 * one or more managers on that configuration folder. Building another manager on the same folder
 * is how the tests read back what was saved. Project files are really created on disk, because the
 * list is expected to refuse paths with no file behind them.
 */
#include "model/document/UHistoryProjectManager.h"
#include "common/TestSupport.h"
#include "model/components/core/UVellTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using TestSupport::NewTempFolder;
using TestSupport::ReadAll;

namespace {

// Other message types may arrive through the same callback, so the cast lets only history changes
// count.
class TCountingObserver : public IObserver {
public:
    void DoObserverNotify(Rtl::TMessage& message) override
    {
        if (dynamic_cast<THistoryProjectChangeMessage*>(&message))
            ++Count;
    }
    int Count = 0;
};

class RecentProjectsTest : public ::testing::Test {
protected:
    QString Config = NewTempFolder();
    QString Projects = NewTempFolder();

    // The file is created on first use and left alone afterwards, so a test can call this both to
    // add a project and to name the expected entry.
    QString Project(const QString& name)
    {
        const QString path = Projects + "/" + name + ".vd";
        if (!QFile::exists(path))
            TestSupport::WriteAll(path, "project");
        return path;
    }
    QString ListFile() const { return Config + "/RecentProject3.vko"; }
    // Paths go into the JSON unescaped, so they must not contain quotes or backslashes. Two paths
    // a and b give {"history": ["a","b"]}, and an empty list gives {"history": []}.
    void WriteList(const QStringList& paths)
    {
        QByteArray text = "{\"history\": [";
        for (int i = 0; i < paths.size(); ++i)
            text += (i ? ",\"" : "\"") + paths[i].toUtf8() + "\"";
        TestSupport::WriteAll(ListFile(), text + "]}");
    }
};

} // namespace

TEST_F(RecentProjectsTest, NewestFirstWithoutDuplicatesAndAtMostTwenty)
{
    THistoryProjectManager manager(Config);
    for (int i = 0; i < 21; ++i)
        manager.AddProject(Project(QString::number(i)));
    // Projects 0 to 20 make 21 additions, so the oldest, 0, drops out and the list runs from 20
    // down to 1.
    ASSERT_EQ(manager.HistoryList().size(), 20);
    EXPECT_EQ(manager.HistoryList().first(), Project("20"));
    EXPECT_EQ(manager.HistoryList().last(), Project("1"));

    // Project 5 is already listed, so adding it again has to move it to the front and not create a
    // second entry.
    manager.AddProject(Project("5"));
    EXPECT_EQ(manager.HistoryList().first(), Project("5"));
    EXPECT_EQ(manager.HistoryList().count(Project("5")), 1);

    THistoryProjectManager reloaded(Config);
    EXPECT_EQ(reloaded.HistoryList(), manager.HistoryList());
}

TEST_F(RecentProjectsTest, CurrentMissingAndDemoProjectsAreNotMoved)
{
    // The demo file has to exist, or the addition below could be refused merely as a missing file
    // and the demo rule would go untested.
    QDir().mkpath(QFileInfo(DemoProjectFileName()).path());
    TestSupport::WriteAll(DemoProjectFileName(), "demo");
    THistoryProjectManager manager(Config);
    manager.AddProject(Project("a"));
    manager.AddProject(Project("b"));
    const QStringList before = manager.HistoryList();

    // The front entry is b, so adding a would normally move it up; being the current project is
    // what keeps it in place.
    manager.SetCurrentProjectFileName(Project("a"));
    manager.AddProject(Project("a"));
    EXPECT_EQ(manager.HistoryList(), before);

    // A missing file leaves the list alone but still becomes the current project.
    manager.AddProject(Projects + "/gone.vd");
    EXPECT_EQ(manager.HistoryList(), before);
    EXPECT_EQ(manager.CurrentProjectFileName(), Projects + "/gone.vd");

    manager.AddProject(DemoProjectFileName());
    EXPECT_EQ(manager.HistoryList(), before);
    EXPECT_EQ(manager.CurrentProjectFileName(), DemoProjectFileName());
    QFile::remove(DemoProjectFileName());
}

TEST_F(RecentProjectsTest, LoadingSkipsMissingFilesAndRepeats)
{
    // The repeated x keeps its first position and the missing file is dropped, which leaves x, y.
    WriteList({Project("x"), Projects + "/missing.vd", Project("y"), Project("x")});
    THistoryProjectManager manager(Config);
    EXPECT_EQ(manager.HistoryList(), (QStringList{Project("x"), Project("y")}));
}

TEST_F(RecentProjectsTest, ObserversHearEveryChange)
{
    THistoryProjectManager manager(Config);
    TCountingObserver observer;
    manager.Observable().RegObserver(&observer);
    manager.AddProject(Project("a"));
    // By now a is the current project, so this addition changes nothing, and neither does the
    // missing file after it. One notification is expected for the three calls.
    manager.AddProject(Project("a"));
    manager.AddProject(Projects + "/gone.vd");
    EXPECT_EQ(observer.Count, 1);
    // These three calls take the count from 1 to 4.
    manager.SetCurrentProjectFileName(Project("b"));
    manager.Clean(Project("a"));
    manager.CleanAll();
    EXPECT_EQ(observer.Count, 4);
    // The observer is destroyed before the manager, being declared later, so it has to be
    // unregistered while both are alive.
    manager.Observable().UnRegObserver(&observer);
    EXPECT_TRUE(THistoryProjectManager(Config).HistoryList().isEmpty());
}

TEST_F(RecentProjectsTest, AddingKeepsWhatAnotherInstanceAddedButCleaningOverwrites)
{
    THistoryProjectManager first(Config);
    THistoryProjectManager second(Config);
    first.AddProject(Project("a"));
    // The second manager loaded its list before a was added, so it has to take a from the file
    // when saving b.
    second.AddProject(Project("b"));
    EXPECT_EQ(THistoryProjectManager(Config).HistoryList(), (QStringList{Project("b"), Project("a")}));

    // The first manager knows only a. Cleaning writes its own list over the file, so b disappears
    // although c was the path named.
    first.Clean(Project("c"));
    EXPECT_EQ(THistoryProjectManager(Config).HistoryList(), QStringList{Project("a")});
}

TEST_F(RecentProjectsTest, CorruptFileGivesAnEmptyListAndIsKeptAside)
{
    // The first text is cut off and does not parse; the second is valid JSON whose history is a
    // number and not an array.
    for (const QByteArray& broken : {QByteArray("{\"history\": [\"/x\""), QByteArray("{\"history\": 5}")}) {
        SCOPED_TRACE(broken.toStdString());
        // A new folder for each round keeps the file set aside by the previous one from matching
        // the pattern below.
        Config = NewTempFolder();
        TestSupport::WriteAll(ListFile(), broken);
        THistoryProjectManager manager(Config);
        EXPECT_TRUE(manager.HistoryList().isEmpty());
        const QStringList aside = QDir(Config).entryList({"RecentProject3.vko.bad-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(ReadAll(Config + "/" + aside.first()), broken);
        manager.AddProject(Project("a"));
        EXPECT_EQ(THistoryProjectManager(Config).HistoryList(), QStringList{Project("a")});
    }
}

TEST_F(RecentProjectsTest, OldListFileIsTakenOverOnce)
{
    const QByteArray old = "{\"history\": [\"" + Project("old").toUtf8() + "\"]}";
    TestSupport::WriteAll(Config + "/RecentProject.vko", old);
    THistoryProjectManager manager(Config);
    EXPECT_EQ(manager.HistoryList(), QStringList{Project("old")});
    EXPECT_EQ(ReadAll(ListFile()), old);

    // The new list file exists by now, so this change to the old one must have no effect.
    TestSupport::WriteAll(Config + "/RecentProject.vko", "{\"history\": []}");
    EXPECT_EQ(THistoryProjectManager(Config).HistoryList(), QStringList{Project("old")});
}
