// Folder and file operations against real folders in the test sandbox.
#include "base/core/FileUtils.h"
#include "base/core/SystemUtils.h"
#include "base/core/WholeFile.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

using TestSupport::NewTempFolder;
using TestSupport::ReadAll;
using TestSupport::WriteAll;

namespace {

// Drops the folders and sorts, so that the listing tests depend neither on the temporary path nor
// on the order in which entries are returned.
QStringList SortedNames(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    names.sort();
    return names;
}

TEST(ForceDirectoryPath, RelativePathLandsUnderDocuments)
{
    const QString cwd = QDir::currentPath();
    // The random part keeps the name from meeting a folder left in the documents folder by an
    // earlier run.
    const QString relative = QStringLiteral("force-%1/inner").arg(RandomString(6));
    ForceDirectoryPath(relative);
    // The documents folder, or the home folder where there is none.
    const QString documents = DocumentsFolder();
    EXPECT_TRUE(documents.startsWith(TestSupport::SandboxFolder()));
    EXPECT_TRUE(QFileInfo(documents + QLatin1Char('/') + relative).isDir());
    // The relative path must be resolved without changing the working folder, which the whole
    // process shares.
    EXPECT_EQ(QDir::currentPath(), cwd);
    EXPECT_EQ(ExpandPathFromDocuments(QStringLiteral("a/../b.txt")), documents + QStringLiteral("/b.txt"));
    EXPECT_EQ(ExpandPathFromDocuments(QStringLiteral("/abs/x")), QStringLiteral("/abs/x"));
}

TEST(ForceDirectoryPath, ExistingFolderIsLeftAlone)
{
    const QString folder = NewTempFolder();
    WriteAll(folder + QStringLiteral("/keep.txt"), "k");
    ForceDirectoryPath(folder);
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/keep.txt")), QByteArray("k"));
}

// The limit lies between 99 and 100 missing levels. The refusal must come before the first folder
// is made, hence the check that not even the topmost "d" exists.
TEST(ForceDirectoryPath, HundredMissingLevelsRaiseAndCreateNothing)
{
    const QString root = NewTempFolder();
    QString deep = root;
    for (int i = 0; i < 100; ++i)
        deep += QStringLiteral("/d");
    try {
        ForceDirectoryPath(deep);
        FAIL() << "no error";
    } catch (const EDirPathError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Dir is Invalid."));
    }
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/d")));

    QString ninetyNine = root;
    for (int i = 0; i < 99; ++i)
        ninetyNine += QStringLiteral("/d");
    ForceDirectoryPath(ninetyNine);
    EXPECT_TRUE(QFileInfo(ninetyNine).isDir());
}

TEST(ForceDirectoryPath, AFileInTheWayRaises)
{
    const QString root = NewTempFolder();
    WriteAll(root + QStringLiteral("/file"), "x");
    EXPECT_THROW(ForceDirectoryPath(root + QStringLiteral("/file/sub")), EDirPathError);
    // Only the folders above the file are made; c.txt itself is taken as a file name and left out.
    EXPECT_NO_THROW(ForceFileDirectory(root + QStringLiteral("/a/b/c.txt")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/a/b")).isDir());
}

TEST(DeleteFileSafe, DeletesReadOnlyFilesAndIgnoresMissingOnes)
{
    const QString root = NewTempFolder();
    const QString file = root + QStringLiteral("/ro.txt");
    WriteAll(file, "x");
    QFile::setPermissions(file, QFile::ReadOwner);
    DeleteFileSafe(file, true);
    EXPECT_FALSE(QFileInfo::exists(file));
    // With true the call raises on failure, but a file that is already gone does not count as one.
    EXPECT_NO_THROW(DeleteFileSafe(file, true));
    // A folder is no file.
    DeleteFileSafe(root, true);
    EXPECT_TRUE(QFileInfo(root).isDir());
}

TEST(DeleteFileSafe, FailureRaisesOnlyWhenAsked)
{
    const QString root = NewTempFolder();
    const QString locked = root + QStringLiteral("/locked");
    QDir().mkdir(locked);
    WriteAll(locked + QStringLiteral("/f"), "x");
    // On a POSIX system, removing an entry needs the write right on its folder, not on the file,
    // so the folder is what gets locked.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // With rights that ignore folder permissions, a kernel file stands in.
    QString undeletable = locked + QStringLiteral("/f");
    // If a file can be created in the locked folder, the process is not bound by its permissions
    // and the file in it could be deleted after all.
    if (QFile(locked + QStringLiteral("/probe")).open(QIODevice::WriteOnly))
        undeletable = QStringLiteral("/proc/version");
    EXPECT_NO_THROW(DeleteFileSafe(undeletable, false));
    EXPECT_THROW(DeleteFileSafe(undeletable, true), EKarvexError);
    EXPECT_TRUE(QFileInfo::exists(undeletable));
    // Gives the write right back, without which the folder's content could not be removed later.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(CopyFileOverwrite, ReplacesTheTargetAndLeavesItWritable)
{
    const QString root = NewTempFolder();
    const QString source = root + QStringLiteral("/src.txt");
    const QString target = root + QStringLiteral("/new/dir/dst.txt");
    WriteAll(source, "new");
    // The copy must not take over the read-only state of its source, or the next overwrite of the
    // target could fail. The folders new/dir do not exist yet, so the call has to make them too.
    QFile::setPermissions(source, QFile::ReadOwner);
    CopyFileOverwrite(source, target);
    EXPECT_EQ(ReadAll(target), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(target).permissions() & QFile::WriteOwner);

    // The second source is a separate file, src.txt2, and this time the target already exists.
    WriteAll(source + QStringLiteral("2"), "second");
    CopyFileOverwrite(source + QStringLiteral("2"), target);
    EXPECT_EQ(ReadAll(target), QByteArray("second"));
}

TEST(CopyFileOverwrite, SameFileIsLeftIntact)
{
    const QString root = NewTempFolder();
    const QString file = root + QStringLiteral("/same.txt");
    WriteAll(file, "data");
    EXPECT_NO_THROW(CopyFileOverwrite(file, file));
    // Another text for the same file must not delete it before copying.
    EXPECT_NO_THROW(CopyFileOverwrite(file, root + QStringLiteral("/./same.txt")));
    EXPECT_EQ(ReadAll(file), QByteArray("data"));
}

// The source has to be checked before the target is touched; otherwise a failed copy would cost
// the old content.
TEST(CopyFileOverwrite, MissingSourceRaisesAndKeepsTheTarget)
{
    const QString root = NewTempFolder();
    const QString target = root + QStringLiteral("/dst.txt");
    WriteAll(target, "old");
    EXPECT_THROW(CopyFileOverwrite(root + QStringLiteral("/none"), target), EFileNotFoundError);
    EXPECT_EQ(ReadAll(target), QByteArray("old"));
}

// root/a.txt, root/sub/b.txt, and links out of the tree.
QString MakeTree()
{
    // The linked folder lies outside the returned root, so an operation that follows links would
    // show up as reaching precious.txt.
    const QString outside = NewTempFolder();
    WriteAll(outside + QStringLiteral("/precious.txt"), "keep me");
    const QString root = NewTempFolder();
    QDir().mkpath(root + QStringLiteral("/sub"));
    WriteAll(root + QStringLiteral("/a.txt"), "a");
    WriteAll(root + QStringLiteral("/sub/b.txt"), "bb");
    QFile::link(outside, root + QStringLiteral("/outside-dir"));
    QFile::link(outside + QStringLiteral("/precious.txt"), root + QStringLiteral("/outside-file"));
    return root;
}

TEST(FolderListing, FilesAndExtensions)
{
    const QString root = MakeTree();
    WriteAll(root + QStringLiteral("/pic.png"), "12345");
    WriteAll(root + QStringLiteral("/b.PNG"), "1");
    // The listing stays on one level: sub and its b.txt are missing. A link counts as a file even
    // where it points to a folder, so outside-dir is listed.
    EXPECT_EQ(SortedNames(GetFolderFiles(root)),
              QStringList({"a.txt", "b.PNG", "outside-dir", "outside-file", "pic.png"}));
    // The extension is given with its dot and matched without regard to case. An empty one does
    // not filter, so all five entries come back.
    EXPECT_EQ(SortedNames(GetFilesByExtension(root, QStringLiteral(".PNG"))), QStringList({"b.PNG", "pic.png"}));
    EXPECT_EQ(GetFilesByExtension(root, QString()).size(), 5);
}

// Several system errors share one kind: a full disk and an exhausted quota are both lack of space.
// A number without a kind of its own, such as ENOENT, becomes ertOther.
TEST(GetLastErrorType, MapsErrorNumbers)
{
    EXPECT_EQ(GetLastErrorType(EACCES), TLastErrorType::ertPermissionError);
    EXPECT_EQ(GetLastErrorType(EPERM), TLastErrorType::ertPermissionError);
    EXPECT_EQ(GetLastErrorType(EBUSY), TLastErrorType::ertIsBeingUsed);
    EXPECT_EQ(GetLastErrorType(ETXTBSY), TLastErrorType::ertIsBeingUsed);
    EXPECT_EQ(GetLastErrorType(ENOSPC), TLastErrorType::ertNotEnoughDiskSpace);
    EXPECT_EQ(GetLastErrorType(EDQUOT), TLastErrorType::ertNotEnoughDiskSpace);
    EXPECT_EQ(GetLastErrorType(ENOMEM), TLastErrorType::ertOutOfMemory);
    EXPECT_EQ(GetLastErrorType(ENOENT), TLastErrorType::ertOther);
}

TEST(MD5, KnownDigestsOfTextsAndFiles)
{
    // An empty text is valid input and gives the MD5 of zero bytes. Digests are written in
    // upper-case hex.
    EXPECT_EQ(StringMD5(QString()), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(StringMD5(QStringLiteral("abc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(StringMD5(QStringLiteral("The quick brown fox jumps over the lazy dog")),
              QStringLiteral("9E107D9D372BB6826BD81D3542A419D6"));
    // UTF-8 bytes, not UTF-16.
    EXPECT_EQ(StringMD5(QString::fromUtf8("\xC3\xA9")), QStringLiteral("66DDCD97CFDEABB2F6FB8A999B4BC76F"));

    const QString file = NewTempFolder() + QStringLiteral("/f.bin");
    WriteAll(file, "abc");
    EXPECT_EQ(FileMD5(file), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_THROW(FileMD5(file + QStringLiteral(".missing")), EFileNotFoundError);
}

TEST(ReadWholeFile, ReadsEveryByteAndRaisesTheCallersErrorOnFailure)
{
    const QString folder = NewTempFolder();
    // The length must be given, since the array would otherwise end at the zero byte after "a".
    // The \r\n and the byte FF show that nothing is translated or decoded on the way.
    const QByteArray bytes("a\0b\r\n\xff", 6);
    WriteAll(folder + QStringLiteral("/f.bin"), bytes);
    EXPECT_EQ(ReadWholeFile(folder + QStringLiteral("/f.bin")), bytes);
    WriteAll(folder + QStringLiteral("/empty"), QByteArray());
    // An empty file is a successful read, not a failure.
    EXPECT_TRUE(ReadWholeFile(folder + QStringLiteral("/empty")).isEmpty());

    // This type is unrelated to EKarvexError, so catching it below proves that the handler's
    // exception passes through unwrapped.
    struct TCallerError {
        QString FileName;
        QString Reason;
    };
    // Two ways to fail: a file that does not exist, and a folder, which exists but cannot be read
    // as a file.
    for (const QString& path : {folder + QStringLiteral("/missing.bin"), folder}) {
        SCOPED_TRACE(path.toStdString());
        try {
            ReadWholeFile(path);
            // ADD_FAILURE records the failure and goes on, where FAIL would leave the test and
            // skip the remaining checks and paths.
            ADD_FAILURE() << "no error without a failure handler";
        } catch (const EKarvexError& e) {
            EXPECT_TRUE(e.Message().startsWith(path + QStringLiteral(" cannot be read: "))) << e.what();
        }
        try {
            ReadWholeFile(path, [](const QString& fileName, const QString& reason) { throw TCallerError{fileName, reason}; });
            ADD_FAILURE() << "the handler's error did not escape";
        } catch (const TCallerError& e) {
            EXPECT_EQ(e.FileName, path);
            EXPECT_FALSE(e.Reason.isEmpty());
        }
        // A handler that only notes the failure still gets no content back.
        bool noted = false;
        // When the handler returns instead of throwing, the function raises its own error, so a
        // caller cannot mistake a failed read for an empty file.
        EXPECT_THROW(ReadWholeFile(path, [&](const QString&, const QString&) { noted = true; }), EKarvexError);
        EXPECT_TRUE(noted);
    }
}

} // namespace
