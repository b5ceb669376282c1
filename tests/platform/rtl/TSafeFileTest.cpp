/*
 * Checks that replacing a file gives either the complete new content or the untouched old file,
 * and leaves no temporary file in the folder. The tests work on real files in temporary folders
 * and rely on POSIX permissions, umask and resource limits. A typical one writes an old file,
 * attempts a replacement, then compares the content and the folder listing. TSafeFile is driven in
 * the order Open, Write, optionally Sync, then Commit; WriteFileSafely does the job in one call.
 */
#include <gtest/gtest.h>

#include "platform/rtl/TSafeFile.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

using Rtl::TSafeFile;
using Rtl::TSafeWriteOptions;
using Rtl::WriteFileSafely;
using TestSupport::NewTempFolder;
using TestSupport::ReadAll;
using TestSupport::WriteAll;

namespace {

// Includes hidden and system files, so a leftover temporary file is found even if its name starts
// with a dot. Subfolders are not listed.
QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// 300 bytes in steps of 7, wrapping at 256, cover every byte value including zero. Content that
// was cut at a null or converted as text would not compare equal.
QByteArray OldContent()
{
    QByteArray bytes;
    for (int i = 0; i < 300; ++i)
        bytes.append(char(i * 7));
    return bytes;
}

// Files may grow to limit bytes while alive: a write beyond fails with EFBIG,
// as on a full disk, instead of raising SIGXFSZ.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t limit)
    {
        // Must come before the limit is lowered, since the default action of SIGXFSZ ends the
        // process.
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit lowered = FOld;
        // Lowers only the soft limit. An unprivileged process could not raise the hard limit
        // again, and the destructor has to restore the old state.
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~TFileSizeLimit()
    {
        // Undoes the constructor in reverse order, so the signal is still ignored while the low
        // limit applies.
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

} // namespace

TEST(TSafeFile, ReplacesTheFileAndLeavesNothingBeside)
{
    const QString folder = NewTempFolder();
    const QString target = folder + "/settings.ini";
    WriteAll(target, OldContent());
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    QString error;
    ASSERT_TRUE(WriteFileSafely(target, "new", &error)) << error.toStdString();

    EXPECT_EQ(ReadAll(target), "new");
    // The mask leaves out Qt's bits for the current user, which depend on who runs the test, and
    // keeps those for owner, group and others.
    EXPECT_EQ(QFileInfo(target).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup)
        << "an existing file keeps its permissions";
    EXPECT_EQ(FolderEntries(folder), QStringList{"settings.ini"});
}

TEST(TSafeFile, PermissionsOfNewAndForcedFiles)
{
    const QString fresh = NewTempFolder() + "/fresh.txt";
    // Fixes the umask at a known value, since the result depends on it: 0666 without 022 is 0644.
    // It belongs to the whole process, so the old one is put back straight after the write.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(WriteFileSafely(fresh, "a"));
    ::umask(mask);
    EXPECT_EQ(QFileInfo(fresh).permissions() & 0x7077,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)
        << "a new file is 0666 less the umask, not the temporary file's 0600";

    TSafeWriteOptions ownerOnly;
    // Explicit permissions win over those of the existing file, which was 0644 until here.
    ownerOnly.Permissions = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(WriteFileSafely(fresh, "secret", nullptr, ownerOnly));
    EXPECT_EQ(QFileInfo(fresh).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
}

TEST(TSafeFile, AFailedWriteLeavesTheOldFileByteForByte)
{
    const QString folder = NewTempFolder();
    const QString target = folder + "/project.vd";
    WriteAll(target, OldContent());
    const QByteArray large(256 * 1024, 'x');

    QString error;
    {
        // The limit covers the whole process, so it is confined to a block and lifted before the
        // results are checked.
        TFileSizeLimit limit(4096);
        EXPECT_FALSE(WriteFileSafely(target, large, &error));
    }
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(strerror(EFBIG)))) << error.toStdString();
    EXPECT_EQ(ReadAll(target), OldContent());
    EXPECT_EQ(FolderEntries(folder), QStringList{"project.vd"}) << "the temporary file is removed";

    // Streamed in pieces, the failure may show only when the buffer is flushed.
    {
        TFileSizeLimit limit(4096);
        TSafeFile file(target);
        ASSERT_TRUE(file.Open());
        bool written = true;
        // Up to 64,000 bytes against a limit of 4096. The loop stops at the first refused piece;
        // if buffering hides the failure, Commit has to report it.
        for (int i = 0; i < 64 && written; ++i)
            written = file.Write(QByteArray(1000, char('a' + i % 26)));
        EXPECT_FALSE(written && file.Commit());
        EXPECT_EQ(file.SystemError(), EFBIG);
    }
    EXPECT_EQ(ReadAll(target), OldContent());
    EXPECT_EQ(FolderEntries(folder), QStringList{"project.vd"});
}

TEST(TSafeFile, RefusalsKeepTheTarget)
{
    const QString folder = NewTempFolder();
    const QString readOnly = folder + "/locked.txt";
    WriteAll(readOnly, "old");
    // On POSIX, write access to the folder is enough to replace a file in it, so the refusal has
    // to come from looking at the target's own permissions.
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    TSafeFile locked(readOnly);
    EXPECT_FALSE(locked.Open());
    EXPECT_EQ(locked.SystemError(), EACCES);
    EXPECT_EQ(ReadAll(readOnly), "old");

    // A folder standing where the file should go.
    const QString blocked = folder + "/blocked";
    QDir().mkpath(blocked + "/inside");
    TSafeFile folderInTheWay(blocked);
    EXPECT_FALSE(folderInTheWay.Open());
    EXPECT_EQ(folderInTheWay.SystemError(), EISDIR);
    EXPECT_TRUE(QFileInfo(blocked + "/inside").isDir());
    // Both TSafeFile objects are still alive here, so a refused Open must not leave a temporary
    // file waiting for the destructor.
    EXPECT_EQ(FolderEntries(folder), QStringList{"locked.txt"});
}

TEST(TSafeFile, ExclusiveCreationKeepsTheFirstFile)
{
    const QString target = NewTempFolder() + "/install.key";
    TSafeWriteOptions exclusive;
    exclusive.Exclusive = true;
    ASSERT_TRUE(WriteFileSafely(target, "first", nullptr, exclusive));
    TSafeFile second(target, exclusive);
    // Opening and writing succeed although the target exists. The conflict is reported by Commit,
    // which also has to remove the temporary file itself, because the object outlives the folder
    // check.
    ASSERT_TRUE(second.Open());
    ASSERT_TRUE(second.Write("second"));
    EXPECT_FALSE(second.Commit());
    EXPECT_EQ(second.SystemError(), EEXIST);
    EXPECT_EQ(ReadAll(target), "first");
    EXPECT_EQ(FolderEntries(QFileInfo(target).absolutePath()), QStringList{"install.key"});
}

TEST(TSafeFile, ALinkStaysAndTheFileItNamesIsReplaced)
{
    const QString folder = NewTempFolder();
    WriteAll(folder + "/real.txt", "old");
    ASSERT_TRUE(QFile::link(folder + "/real.txt", folder + "/link.txt"));
    ASSERT_TRUE(WriteFileSafely(folder + "/link.txt", "new"));
    // The path given is the link's, yet the link must survive and the new content must arrive in
    // the file it points to.
    EXPECT_TRUE(QFileInfo(folder + "/link.txt").isSymLink());
    EXPECT_EQ(ReadAll(folder + "/real.txt"), "new");
}

TEST(TSafeFile, ContentCanBeCheckedBeforeCommitAndDroppedUnseen)
{
    const QString folder = NewTempFolder();
    const QString target = folder + "/archive.zip";
    WriteAll(target, "old");
    {
        TSafeFile file(target);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("checked"));
        // Brings the written bytes into the temporary file, so that a check can read them by name
        // while the target still holds the old content.
        ASSERT_TRUE(file.Sync());
        EXPECT_EQ(ReadAll(file.TempFileName()), "checked");
        EXPECT_EQ(ReadAll(target), "old");
        // Leaving without Commit, as after a failed check.
    }
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(FolderEntries(folder), QStringList{"archive.zip"});
}
