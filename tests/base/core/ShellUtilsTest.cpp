// Shell calls go through the URL opener; a recording opener stands in for the
// desktop so nothing is launched.
#include "base/core/SystemUtils.h"
#include "platform/rtl/TUrlOpener.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QUrl>

namespace {

class TRecordingOpener : public Rtl::TUrlOpener {
public:
    QList<QUrl> Launched;

protected:
    bool Launch(const QUrl& url) override
    {
        Launched.append(url);
        // Reporting success lets ShellOpenWindow return ShellOpenSucceeded, so a failure in these
        // tests comes from the checks before the launch.
        return true;
    }
};

class ShellUtils : public ::testing::Test {
protected:
    void SetUp() override { Rtl::SetUrlOpener(&FOpener); }
    // The opener is a member of the fixture and dies with it, so the global pointer must be
    // cleared first.
    void TearDown() override { Rtl::SetUrlOpener(nullptr); }
    TRecordingOpener FOpener;
};

TEST_F(ShellUtils, WebAddressesPassOnlyForSafeSchemes)
{
    ShellOpen(QStringLiteral("https://example.com/a?b=c"));
    EXPECT_EQ(ShellOpenWindow(QStringLiteral("www.example.com"), true), ShellOpenSucceeded);
    EXPECT_EQ(ShellOpenWindow(QStringLiteral("mailto:someone@example.com"), false), ShellOpenSucceeded);
    for (const char* refused : {"javascript:alert(1)", "ftp://example.com/x", "relative/missing.txt", "", "/no/such/file"})
        EXPECT_EQ(ShellOpenWindow(QString::fromLatin1(refused), false), ShellOpenFailed) << refused;
    ASSERT_EQ(FOpener.Launched.size(), 3);
    EXPECT_EQ(FOpener.Launched[0], QUrl(QStringLiteral("https://example.com/a?b=c")));
    EXPECT_EQ(FOpener.Launched[1], QUrl(QStringLiteral("http://www.example.com")));
    EXPECT_EQ(FOpener.Launched[2].scheme(), QStringLiteral("mailto"));
}

TEST_F(ShellUtils, LocalFilesAndFolders)
{
    const QString folder = TestSupport::NewTempFolder();
    const QString file = folder + QStringLiteral("/with blank.txt");
    TestSupport::WriteAll(file, "x");
    ShellOpen(file);
    // The same file as a "file:" URL must lead to the same local path as the plain name, blank
    // included.
    ShellOpen(QUrl::fromLocalFile(file).toString());
    // For a file its folder is opened, for a folder the folder itself.
    ShowInExplorer(file);
    ShowInExplorer(folder);
    ASSERT_EQ(FOpener.Launched.size(), 4);
    EXPECT_EQ(FOpener.Launched[0].toLocalFile(), file);
    EXPECT_EQ(FOpener.Launched[1].toLocalFile(), file);
    EXPECT_EQ(FOpener.Launched[2].toLocalFile(), folder);
    EXPECT_EQ(FOpener.Launched[3].toLocalFile(), folder);
}

} // namespace
