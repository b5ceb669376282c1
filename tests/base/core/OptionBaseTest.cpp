/*
 * Follows JSON option objects to disk and back: a missing file yields the defaults and is created,
 * a readable one is loaded, and an unusable one is kept under another name before defaults replace
 * it. Two small option classes, one plain and one encrypted, supply a file name and default text
 * and reach their values through the JSON document of their base. Tests that need loading go
 * through Create; direct construction serves the failing save and the encryption of single values.
 * The encrypted cases depend on a process-wide key folder, which the fixture sets before each test
 * and resets afterwards.
 */
#include "base/core/OptionBase.h"

#include "base/core/Appender.h"
#include "base/core/EncryptUtils.h"
#include "base/core/Logger.h"
#include "common/LogAppenders.h"
#include "base/core/LoggingEvent.h"
#include "base/core/SecurityOption.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

using namespace TestSupport;

const char* const kDefaults = R"({"name":"default","count":1})";

// A base constructor can't reach these overrides, so loading has to wait until the object is
// complete; Create takes the path for this constructor and returns the option already loaded.
class TTestOption : public TAppOptionBase {
public:
    explicit TTestOption(QString fileName)
        : FFileName(std::move(fileName))
    {
    }
    QString GetFileName() const override { return FFileName; }
    QString GetDefaultText() const override { return QString::fromLatin1(kDefaults); }

    // The document holds UTF-8. "name" must be present and a string, since RapidJSON asserts on a
    // missing member or another type.
    QString Name() const { return QString::fromUtf8(Data()["name"].GetString()); }
    void SetName(const QString& name)
    {
        const QByteArray utf8 = name.toUtf8();
        // Passing the allocator makes RapidJSON copy the bytes into the document; without the copy
        // the value would point into the local array, which dies on return.
        Data()["name"].SetString(utf8.constData(), rapidjson::SizeType(utf8.size()), Data().GetAllocator());
    }

private:
    QString FFileName;
};

// Has the same file name, defaults and accessors as the plain option, so that only the base class
// makes the difference on disk.
class TTestSecureOption : public TSecurityOptionBase {
public:
    explicit TTestSecureOption(QString fileName)
        : FFileName(std::move(fileName))
    {
    }
    QString GetFileName() const override { return FFileName; }
    QString GetDefaultText() const override { return QString::fromLatin1(kDefaults); }

    QString Name() const { return QString::fromUtf8(Data()["name"].GetString()); }
    void SetName(const QString& name)
    {
        const QByteArray utf8 = name.toUtf8();
        Data()["name"].SetString(utf8.constData(), rapidjson::SizeType(utf8.size()), Data().GetAllocator());
    }

private:
    QString FFileName;
};

class TOptionLogAppender : public TAppender {
public:
    QStringList Messages;

protected:
    void DoAppend(const TLoggingEvent& event) override { Messages << event.Msg(); }
};

QStringList AsideFiles(const QString& folder)
{
    // Gives bare file names without the folder, so callers put the folder in front before reading
    // one.
    return QDir(folder).entryList({QStringLiteral("*.bad-*")}, QDir::Files);
}

TEST(OptionBaseTest, MissingFileCreatesFoldersAndWritesTheDefaults)
{
    const QString file = NewTempFolder() + QStringLiteral("/a/b/option.json");
    const auto option = TAppOptionBase::Create<TTestOption>(file);
    EXPECT_EQ(option->Name(), QStringLiteral("default"));
    EXPECT_EQ(option->Data()["count"].GetInt(), 1);
    // A missing file is a normal first start and leaves no error, unlike an empty or broken one.
    EXPECT_TRUE(option->LoadError().isEmpty());
    ASSERT_TRUE(QFile::exists(file));
    // The one-line defaults are written indented by two blanks, in their own key order and with no
    // final line break.
    EXPECT_EQ(ReadAll(file), QByteArray("{\n  \"name\": \"default\",\n  \"count\": 1\n}"));
}

TEST(OptionBaseTest, SavedValuesAreReadBackAndTextEncodingsHonoured)
{
    const QString folder = NewTempFolder();
    const QString file = folder + QStringLiteral("/option.json");
    {
        const auto option = TAppOptionBase::Create<TTestOption>(file);
        // The literal is split before "e" because a hex escape takes every hex digit that follows:
        // "\x9Fe" would be a single escape.
        option->SetName(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e"));
        ASSERT_TRUE(option->Save());
    }
    EXPECT_EQ(TAppOptionBase::Create<TTestOption>(file)->Name(), QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e"));

    const QString expected = QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e");
    const QString text = QStringLiteral("{\"name\":\"") + expected + QStringLiteral("\"}");
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // Two forms carry a byte order mark. The third has none, and its Latin-1 bytes FC DF are not
    // valid UTF-8, so the reader must fall back to reach the same name.
    const QByteArray variants[] = {QByteArray(utf16.encode(text)), "\xEF\xBB\xBF" + text.toUtf8(), text.toLatin1()};
    for (const QByteArray& bytes : variants) {
        WriteAll(file, bytes);
        const auto option = TAppOptionBase::Create<TTestOption>(file);
        EXPECT_EQ(option->Name(), expected) << bytes.toHex().toStdString();
        EXPECT_TRUE(option->LoadError().isEmpty());
    }
    EXPECT_TRUE(AsideFiles(folder).isEmpty());
}

TEST(OptionBaseTest, UnreadableFileIsKeptAsideBeforeTheDefaultsAreWritten)
{
    // Covers broken text, valid JSON whose root is no object, an empty file and a truncated one;
    // all must end the same way.
    const QByteArray bad[] = {"not json", "[1,2]", "\"text\"", "", "{\"name\":"};
    for (const QByteArray& bytes : bad) {
        // A new folder for each case keeps the count of set-aside files at exactly one.
        const QString folder = NewTempFolder();
        const QString file = folder + QStringLiteral("/option.json");
        WriteAll(file, bytes);
        const auto option = TAppOptionBase::Create<TTestOption>(file);
        EXPECT_EQ(option->Name(), QStringLiteral("default")) << bytes.toStdString();
        EXPECT_FALSE(option->LoadError().isEmpty());
        const QStringList aside = AsideFiles(folder);
        ASSERT_EQ(aside.size(), 1) << bytes.toStdString();
        EXPECT_TRUE(aside.first().startsWith(QStringLiteral("option.json.bad-")));
        // The kept copy must hold the original bytes unchanged, as the file itself now holds the
        // defaults.
        EXPECT_EQ(ReadAll(folder + QLatin1Char('/') + aside.first()), bytes);
        EXPECT_TRUE(ReadAll(file).contains("\"default\""));
    }
}

TEST(OptionBaseTest, KeepFileAsideNeverOverwritesAnEarlierCopy)
{
    const QString folder = NewTempFolder();
    const QString file = folder + QStringLiteral("/x.vko");
    WriteAll(file, "one");
    const QString first = KeepFileAside(file);
    WriteAll(file, "two");
    // Runs right after the first call, so a name made from a coarse clock alone would collide. The
    // result is a full path, or empty when there was no file to keep.
    const QString second = KeepFileAside(file);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadAll(first), "one");
    EXPECT_EQ(ReadAll(second), "two");
    EXPECT_TRUE(KeepFileAside(folder + QStringLiteral("/missing")).isEmpty());
}

TEST(OptionBaseTest, SaveFailureIsLoggedAndLeavesTheFileAlone)
{
    const QString folder = NewTempFolder();
    // A plain file stands where the save needs a folder, so the save fails whatever rights the
    // user has.
    WriteAll(folder + QStringLiteral("/blocker"), "a file where a folder should be");
    TTestOption option(folder + QStringLiteral("/blocker/option.json"));
    auto recorder = std::make_shared<TOptionLogAppender>();
    recorder->SetName(QStringLiteral("OptionBaseTestRecorder"));
    TLogger::GetInstance()->AddAppender(recorder);
    EXPECT_FALSE(option.Save());
    // Removed before the assertions: a failing ASSERT leaves the test at once and would leave the
    // recorder in the shared logger.
    TestSupport::RemoveRootLogAppender(recorder->GetName());
    ASSERT_EQ(recorder->Messages.size(), 1);
    EXPECT_TRUE(recorder->Messages.first().contains(QStringLiteral("cannot be saved")));
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/blocker")), "a file where a folder should be");
}

class SecurityOptionTest : public ::testing::Test {
protected:
    QString Folder = NewTempFolder();
    // Built from Folder, which must stay declared above it because members are initialised in
    // declaration order.
    QString File = Folder + QStringLiteral("/secure.vko");

    // The key folder is process-wide. A fresh one gives each test its own key, and the reset in
    // TearDown keeps later tests from using it.
    void SetUp() override { TInstallKey::SetFolder(NewTempFolder()); }
    void TearDown() override { TInstallKey::SetFolder(QString()); }
};

TEST_F(SecurityOptionTest, RoundTripsWithoutPlainTextOnDiskForTheOwnerOnly)
{
    {
        const auto option = TAppOptionBase::Create<TTestSecureOption>(File);
        option->SetName(QStringLiteral("hunter2-secret"));
        ASSERT_TRUE(option->Save());
    }
    const QByteArray bytes = ReadAll(File);
    // Neither the value nor the key names may show in the raw bytes, so the whole document has to
    // be encrypted and not just its values.
    EXPECT_FALSE(bytes.contains("hunter2"));
    EXPECT_FALSE(bytes.contains("name"));
    EXPECT_FALSE(bytes.contains("count"));
    // Qt also reports the current user's rights, which are masked out here; what remains must be
    // the owner's alone, with nothing for group or others.
    EXPECT_EQ(QFile::permissions(File) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);

    const auto back = TAppOptionBase::Create<TTestSecureOption>(File);
    EXPECT_EQ(back->Name(), QStringLiteral("hunter2-secret"));
    EXPECT_TRUE(back->LoadError().isEmpty());
}

TEST_F(SecurityOptionTest, FileOfAnotherKeyFallsBackClearlyAndIsKept)
{
    {
        const auto option = TAppOptionBase::Create<TTestSecureOption>(File);
        option->SetName(QStringLiteral("mine"));
        option->Save();
    }
    // Read before the next Create, which replaces this file with the defaults.
    const QByteArray written = ReadAll(File);
    // A new key folder stands for another installation: the file is intact but its key is no
    // longer at hand.
    TInstallKey::SetFolder(NewTempFolder());
    const auto other = TAppOptionBase::Create<TTestSecureOption>(File);
    EXPECT_EQ(other->Name(), QStringLiteral("default"));
    EXPECT_EQ(
        other->LoadError(), QStringLiteral("The encrypted data was written with another key or has been changed."));
    const QStringList aside = AsideFiles(Folder);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadAll(Folder + QLatin1Char('/') + aside.first()), written);

    // Valid JSON in the clear is no way round the encryption: it is not loaded, and the defaults
    // apply.
    WriteAll(File, R"({"name":"plain text is refused"})");
    EXPECT_EQ(TAppOptionBase::Create<TTestSecureOption>(File)->Name(), QStringLiteral("default"));
}

TEST_F(SecurityOptionTest, ValuesEncryptToHexAndFailToEmptyText)
{
    TTestSecureOption option(File);
    const QString hex = option.EncryptValue(QStringLiteral("token"));
    EXPECT_FALSE(hex.isEmpty());
    EXPECT_FALSE(hex.contains(QStringLiteral("token")));
    EXPECT_EQ(option.DecryptValue(hex), QStringLiteral("token"));
    // Both failures give empty text instead of an exception: input that is no hex, and proper hex
    // encrypted for another use, which this option can't open.
    EXPECT_EQ(option.DecryptValue(QStringLiteral("not hex")), QString());
    EXPECT_EQ(option.DecryptValue(EncryptTextHex(QStringLiteral("token"), QStringLiteral("another use"))), QString());
}

} // namespace
