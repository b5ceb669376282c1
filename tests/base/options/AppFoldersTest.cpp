// Folder names of the program and of the user's data root.
#include "base/utils/UAppRes.h"
#include "base/options/UAppFolders.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The variable is read at each call and not kept, so a test that changes XDG_DATA_HOME gets the
// changed root from here too.
QString DataRoot()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Plotvane2");
}

QString AppDir()
{
    return QCoreApplication::applicationDirPath();
}

// Clears the player's redirections whatever a test does.
class AppFolders : public ::testing::Test {
protected:
    // The redirections outlive a test, and TearDown runs even after a failed assertion. An empty
    // root brings back the default place, as the second half of PlayerRedirectsTempAndIconsOnly
    // shows.
    void TearDown() override
    {
        SetTempRootFolder(QString());
        SetIconsRootFolder(QString());
    }
};

TEST_F(AppFolders, NamesUnderTheTwoRoots)
{
    const QString data = DataRoot();
    const struct {
        QString Actual;
        QString Expected;
    } cases[] = {
        {GetAppFolder(), AppDir()},
        {GetDataFolder(), data},
        {GetLibsFolder(), AppDir() + "/libs"},
        {GetDatFolder(), AppDir() + "/dat"},
        {GetIconsFolder(), AppDir() + "/libs/icons"},
        {GetTempFolder(), data + "/temp"},
        {GetUserLibsFolder(), data + "/user_libs"},
        {GetUpdateFolder(), data + "/update"},
        {GetUserFolder(), data + "/user"},
        {GetBlogFolder(), data + "/blog"},
        {GetDemoFolder(), data + "/demo"},
        {GetBackupFolder(), data + "/backup"},
        {GetTemplatesFolder(), data + "/templates"},
        {GetAutoFitResourceFolder(), data + "/autoFitResource"},
        {GetImageCacheFolder(), data + "/cache/Image"},
        {GetUIFlowCacheFolder(), data + "/cache/UIFlow"},
        {GetConfigFolder(), data + "/config"},
        {GetSyncFolder(), data + "/sync"},
        {GetSyncRecordFile(), data + "/sync/syncRecord.xml"},
        {GetPreviewFolder(), data + "/preview"},
        {GetLanguageFolder(), data + "/language"},
        {GetImageResourcePrefix(), "Resource/images"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong folder.
    for (const auto& c : cases)
        EXPECT_EQ(c.Actual, c.Expected);
}

TEST_F(AppFolders, AskingCreatesNothing)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // The temporary folder exists but its child "fresh" does not, so if "fresh" exists at the end,
    // one of the calls below has made it.
    const QString fresh = TestSupport::NewTempFolder() + QStringLiteral("/fresh");
    qputenv("XDG_DATA_HOME", fresh.toLocal8Bit());
    EXPECT_EQ(GetDataFolder(), fresh + QStringLiteral("/Plotvane2"));
    GetTempFolder();
    GetImageCacheFolder();
    GetSyncRecordFile();
    GetConfigFolder();
    // The environment belongs to the whole process. The checks above are EXPECT ones, so a failure
    // still reaches this line and later tests get their root back.
    qputenv("XDG_DATA_HOME", saved);
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

TEST_F(AppFolders, PlayerRedirectsTempAndIconsOnly)
{
    // One root ends in a slash and the other does not. Both must give a single slash:
    // "/player/res/" becomes "/player/res/icons" and "/player/run" becomes "/player/run/temp".
    SetIconsRootFolder(QStringLiteral("/player/res/"));
    SetTempRootFolder(QStringLiteral("/player/run"));
    EXPECT_EQ(GetIconsFolder(), QStringLiteral("/player/res/icons"));
    EXPECT_EQ(GetTempFolder(), QStringLiteral("/player/run/temp"));
    EXPECT_EQ(GetLibsFolder(), AppDir() + QStringLiteral("/libs"));
    EXPECT_EQ(GetBackupFolder(), DataRoot() + QStringLiteral("/backup"));

    SetIconsRootFolder(QString());
    SetTempRootFolder(QString());
    EXPECT_EQ(GetIconsFolder(), AppDir() + QStringLiteral("/libs/icons"));
    EXPECT_EQ(GetTempFolder(), DataRoot() + QStringLiteral("/temp"));
}

} // namespace
