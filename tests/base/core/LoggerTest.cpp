/*
 * Checks the loggers through the files they write: naming, line format, level filter, behaviour on
 * failure, and what reaches the disk when the program ends or crashes. TLogger::GetInstance finds
 * or creates a logger by name, and the logger takes its folder and level from global settings at
 * that moment. The fixture therefore frees the loggers before it changes the settings. Lines are
 * written by a separate thread, so a test has to flush, free the loggers or log a warning or worse
 * before it reads a file.
 */
#include "base/core/Logger.h"

#include "common/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

class LoggerFileTest : public ::testing::Test {
protected:
    // The loggers are freed first, because one left from an earlier test would keep its old folder
    // and level. The "logs" folder is only named here and not created, which the test of the
    // folder's creation relies on.
    void SetUp() override
    {
        FreeAllLoggers();
        Folder = TestSupport::NewTempFolder() + "/logs";
        SetLogFolder(Folder);
        SetDefaultLogLevel(TLevel::Info());
        SetLogProcessId(0);
    }

    // The settings are global to the process, so they are put back for tests that run later
    // without this fixture.
    void TearDown() override
    {
        FreeAllLoggers();
        SetDefaultLogLevel(TLevel::All());
        SetLogProcessId(0);
    }

    static QString Today() { return QDate::currentDate().toString("yyyy-MM-dd"); }
    QString RootFile() const { return Folder + "/" + Today() + ".log"; }

    // Lines are written off the logging thread: this returns once the
    // logger's lines are in their files.
    static void Flush(TLogger* logger)
    {
        for (int i = 0; i < logger->GetAllAppenders().GetCount(); ++i)
            logger->GetAllAppenders().GetAppender(i)->Flush();
    }

    // What is in the file once the logger (the root logger when none is
    // given) has flushed.
    static QStringList Lines(const QString& path, TLogger* logger = nullptr)
    {
        // GetInstance creates the root logger when there is none, so this also works after
        // FreeAllLoggers; the new logger then has nothing to write.
        Flush(logger ? logger : TLogger::GetInstance());
        // A file that was never written counts as no lines, so callers compare sizes without
        // checking first that it exists.
        if (!QFileInfo(path).isFile())
            return {};
        QString text = QString::fromUtf8(TestSupport::ReadAll(path));
        EXPECT_TRUE(text.isEmpty() || text.endsWith("\r\n")) << text.toStdString();
        // Every line ends in CR LF, so the split leaves an empty piece at the end: "a\r\nb\r\n"
        // gives "a", "b" and "". Removing the last piece leaves the real lines, and none for an
        // empty file.
        QStringList lines = text.split("\r\n");
        lines.removeLast();
        return lines;
    }

    QString Folder;
};

TEST_F(LoggerFileTest, RegistryFindsLoggersWithoutRegardToCase)
{
    TLogger* root = TLogger::GetInstance();
    EXPECT_EQ(root, TLogger::GetInstance("ROOT"));
    EXPECT_EQ(root, TLogger::GetInstance("root"));
    EXPECT_EQ("ROOT", root->GetName());

    TLogger* sync = TLogger::GetInstance("sync");
    EXPECT_NE(root, sync);
    EXPECT_EQ(sync, TLogger::GetInstance("SYNC"));
}

TEST_F(LoggerFileTest, FilesAreNamedByDateAndLoggerName)
{
    TLogger::GetInstance()->Info("root line");
    TLogger* sync = TLogger::GetInstance("sync");
    sync->Info("sync line");

    EXPECT_EQ(QStringList{"root line"}, Lines(RootFile()).replaceInStrings(QRegularExpression("^.*Info: "), ""));
    const QString syncFile = Folder + "/" + Today() + "_sync.log";
    EXPECT_EQ(QStringList{"sync line"}, Lines(syncFile, sync).replaceInStrings(QRegularExpression("^.*Info: "), ""));
    // Counting the files shows that the named logger did not write to a third one.
    EXPECT_EQ(2, QDir(Folder).entryList(QDir::Files).size());
}

TEST_F(LoggerFileTest, LineCarriesProcessNumberTimeLevelAndMessage)
{
    struct Case {
        int pid;
        const char* pattern;
    };
    // Process number 0 means that no number is written: the line then starts directly with the
    // date, without a leading blank.
    const Case cases[] = {
        {4242, R"(^4242 (\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) Warn: disk full$)"},
        {0, R"(^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) Warn: disk full$)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pid);
        // Each case starts with new loggers and without the old file, otherwise the line of the
        // previous case would be counted too.
        FreeAllLoggers();
        QFile::remove(RootFile());
        SetLogProcessId(c.pid);
        // The stamp has whole seconds only, so a line logged at 10:00:05.7 reads 10:00:05 and
        // would seem older than a start taken at 10:00:05.6. One second of slack on either side
        // absorbs this.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        TLogger::GetInstance()->Warn("disk full");
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);

        const QStringList lines = Lines(RootFile());
        ASSERT_EQ(1, lines.size());
        const auto match = QRegularExpression(c.pattern).match(lines[0]);
        ASSERT_TRUE(match.hasMatch()) << lines[0].toStdString();
        const QDateTime stamp = QDateTime::fromString(match.captured(1), "yyyy-MM-dd HH:mm:ss");
        EXPECT_LE(before, stamp);
        EXPECT_GE(after, stamp);
    }
}

TEST_F(LoggerFileTest, LevelInfoDropsDebug)
{
    TLogger* logger = TLogger::GetInstance();
    logger->Debug("d");
    logger->Info("i");
    logger->Warn("w");
    logger->Error("e");
    logger->Fatal("f");

    // The pattern covers two words, the date and the time. That is enough because the fixture sets
    // the process number to 0; any other number would add a word in front.
    QStringList tails = Lines(RootFile()).replaceInStrings(QRegularExpression("^\\S+ \\S+ "), "");
    EXPECT_EQ((QStringList{"Info: i", "Warn: w", "Error: e", "Fatal: f"}), tails);
}

TEST_F(LoggerFileTest, LoggerKeepsTheSettingsOfItsCreation)
{
    TLogger* first = TLogger::GetInstance("first");
    const QString otherFolder = TestSupport::NewTempFolder() + "/other";
    // The settings change while "first" exists. It must go on writing to the old folder at level
    // Info, and only "second", created afterwards, takes the new folder and level.
    SetLogFolder(otherFolder);
    SetDefaultLogLevel(TLevel::Error());
    TLogger* second = TLogger::GetInstance("second");

    EXPECT_EQ(TLevel::Info(), first->GetLevel());
    EXPECT_EQ(TLevel::Error(), second->GetLevel());
    first->Info("a");
    second->Error("b");
    EXPECT_EQ(1, Lines(Folder + "/" + Today() + "_first.log", first).size());
    EXPECT_EQ(1, Lines(otherFolder + "/" + Today() + "_second.log", second).size());
}

TEST_F(LoggerFileTest, FolderIsCreatedWithTheFirstLine)
{
    TLogger* logger = TLogger::GetInstance();
    // Creating the logger alone must not touch the disk.
    EXPECT_FALSE(QFileInfo::exists(Folder));
    logger->Info("first");
    Flush(logger);
    EXPECT_TRUE(QFileInfo(Folder).isDir());
    EXPECT_EQ(1, Lines(RootFile()).size());
}

TEST_F(LoggerFileTest, UnwritableFileLosesTheLineQuietlyAndLaterLinesArrive)
{
    // A directory with the name of the log file makes it impossible to open, whatever rights the
    // user has.
    ASSERT_TRUE(QDir().mkpath(RootFile()));
    TLogger* logger = TLogger::GetInstance();
    EXPECT_NO_THROW(logger->Error("lost"));
    Flush(logger);
    EXPECT_TRUE(QFileInfo(RootFile()).isDir());

    ASSERT_TRUE(QDir(RootFile()).removeRecursively());
    logger->Error("kept");
    // The same logger recovers once the path is free, but the lost line is not written again: only
    // "kept" is there.
    const QStringList lines = Lines(RootFile());
    ASSERT_EQ(1, lines.size());
    EXPECT_TRUE(lines[0].endsWith("Error: kept"));
}

TEST_F(LoggerFileTest, SameAppenderAddedTwiceWritesOnce)
{
    TLogger* logger = TLogger::GetInstance();
    ASSERT_EQ(1, logger->GetAllAppenders().GetCount());
    logger->AddAppender(logger->GetAllAppenders().GetAppender(0));
    EXPECT_EQ(1, logger->GetAllAppenders().GetCount());
    logger->Info("once");
    EXPECT_EQ(1, Lines(RootFile()).size());
}

TEST_F(LoggerFileTest, TextIsUtf8WithoutByteOrderMark)
{
    TLogger* logger = TLogger::GetInstance();
    logger->Info(QString::fromUtf8("Grüße 你好"));
    Flush(logger);
    // Read as raw bytes, since decoding could hide a byte order mark. With process number 0 the
    // date has to be the very first thing in the file.
    const QByteArray bytes = TestSupport::ReadAll(RootFile());
    EXPECT_TRUE(bytes.startsWith(Today().toUtf8()));
    EXPECT_TRUE(bytes.endsWith(QString::fromUtf8("Info: Grüße 你好\r\n").toUtf8()));
}

TEST_F(LoggerFileTest, LinesOfManyThreadsStayWhole)
{
    const int threadCount = 8;
    const int linesPerThread = 50;
    TLogger* logger = TLogger::GetInstance();
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([logger, t] {
            // The long tail of 200 characters makes it likelier that mixed writes show up. Each
            // line must match the whole pattern; the order between the threads is left open.
            for (int i = 0; i < linesPerThread; ++i)
                logger->Info(QString("thread %1 line %2 %3").arg(t).arg(i).arg(QString(200, 'x')));
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    const QStringList lines = Lines(RootFile());
    ASSERT_EQ(threadCount * linesPerThread, lines.size());
    const QRegularExpression whole(R"(^\S+ \S+ Info: thread \d+ line \d+ x{200}$)");
    for (const QString& line : lines)
        ASSERT_TRUE(whole.match(line).hasMatch()) << line.toStdString();
}

// Lines queued for the writer thread are all written, in the order they were
// logged, when the loggers end without a flush (the program's exit), and
// before a warning, an error or a fatal line returns (the program may end at
// once, and these are the lines that tell why).
TEST_F(LoggerFileTest, QueuedLinesReachTheFileInOrderAtTheEndAndBeforeAWarningReturns)
{
    const int count = 2000;
    TLogger* logger = TLogger::GetInstance();
    for (int i = 0; i < count; ++i)
        logger->Info(QString("line %1").arg(i));
    FreeAllLoggers();
    // The flush inside Lines goes to a newly created root logger with an empty queue, so all 2000
    // lines must have been written by FreeAllLoggers.
    QStringList lines = Lines(RootFile()).replaceInStrings(QRegularExpression("^.*Info: "), "");
    ASSERT_EQ(count, lines.size());
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(QString("line %1").arg(i), lines[i]);

    const struct {
        const TLevel* Level;
        const char* Name;
    } levels[] = {{TLevel::Warn(), "Warn"}, {TLevel::Error(), "Error"}, {TLevel::Fatal(), "Fatal"}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.Name);
        // Several rounds, so that a writer thread that happens to keep up
        // once cannot hide a line that did not wait.
        for (int round = 0; round < 20; ++round) {
            FreeAllLoggers();
            QFile::remove(RootFile());
            logger = TLogger::GetInstance();
            for (int i = 0; i < 100; ++i)
                logger->Info(QString("before %1").arg(i));
            // Nothing may wait for the writer after this call except the call itself. It also has
            // to bring the 100 queued Info lines with it, in front of its own: indexes 0 to 99,
            // then 100.
            logger->Log(level.Level, "the end");
            // Read without a flush.
            lines = QString::fromUtf8(TestSupport::ReadAll(RootFile())).split("\r\n", Qt::SkipEmptyParts);
            ASSERT_EQ(101, lines.size()) << "round " << round;
            EXPECT_TRUE(lines[99].endsWith("Info: before 99"));
            EXPECT_TRUE(lines[100].endsWith(QString(level.Name) + ": the end"));
        }
    }
}

// A crash ends the program before the writer's thread has caught up (here
// before it has even started): the lines logged before it still reach the
// file, and the crash goes on to end the program. An abort is what a failed
// assertion and an escaped exception end in.
TEST_F(LoggerFileTest, LinesLoggedJustBeforeACrashReachTheFile)
{
    // Lambdas without captures convert to plain function pointers, so each way to crash fits into
    // the table.
    const struct {
        const char* Name;
        void (*Crash)();
    } crashes[] = {
        {"abort", [] { std::abort(); }},
        {"segmentation fault", [] { std::raise(SIGSEGV); }},
    };
    for (const auto& crash : crashes) {
        // Rounds, so that a writer that happens to be quick once hides nothing.
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(std::string(crash.Name) + " round " + std::to_string(round));
            FreeAllLoggers();
            QFile::remove(RootFile());
            // The statement runs in a child process, which creates the logger itself and so owns
            // the writer thread when it crashes. The parent survives, has no root logger at this
            // point and judges only by the file left behind.
            EXPECT_DEATH(
                    {
                        TLogger* logger = TLogger::GetInstance();
                        logger->Info("the first line");
                        logger->Info("the last line");
                        crash.Crash();
                    },
                    "");
            const QStringList lines = QString::fromUtf8(TestSupport::ReadAll(RootFile())).split("\r\n", Qt::SkipEmptyParts);
            // The file was removed before the round, so these two lines can only come from the
            // child that has just crashed.
            ASSERT_EQ(2, lines.size());
            EXPECT_TRUE(lines[0].endsWith("Info: the first line"));
            EXPECT_TRUE(lines[1].endsWith("Info: the last line"));
        }
    }
}

} // namespace
