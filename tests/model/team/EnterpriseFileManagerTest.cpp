// Team files named by title, GUID and sync ID: found again by either, the
// title coming back with its underscores, and the projects never uploaded.
#include "common/TestSupport.h"
#include "model/team/UEnterpriseFileManager.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Checks that team files can be named, looked up, listed and deleted by their file names alone,
// since each file made here holds a single x. The steps share one temporary folder, so their order
// matters.
void Touch(const QString& path)
{
    QFile file(path);
    // A failed assertion leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

TEST(EnterpriseFileManager, NamesFindsAndListsTeamFiles)
{
    const TEnterpriseFileManager files(TestSupport::NewTempFolder() + QStringLiteral("/enterprise"));
    const QString shop = files.MakeFilePath(QStringLiteral("my_shop"), QStringLiteral("G1"), QString(), false);
    // Underscores separate the parts, so the one inside the title is written as {-}{-}{-}; the
    // empty sync ID still leaves its separator after G1.
    EXPECT_TRUE(shop.endsWith(QStringLiteral("/my{-}{-}{-}shop_G1_.vdt")));
    EXPECT_EQ(TEnterpriseFileManager::GetFileTitleName(shop), QStringLiteral("my_shop"));
    Touch(shop);
    const QString synced = files.MakeFilePath(QStringLiteral("Blog"), QString(), QStringLiteral("S9"), false);
    Touch(synced);
    const QString twoParts = files.GetFileFolder() + QStringLiteral("/odd_G2.vdt");
    Touch(twoParts);

    EXPECT_EQ(files.GetFilePathByGuid(QStringLiteral("G1")), shop);
    EXPECT_EQ(files.GetFilePathBySyncID(QStringLiteral("S9")), synced) << "a downloaded project has no GUID part";
    EXPECT_TRUE(files.GetFilePathByGuid(QStringLiteral("G2")).isEmpty()) << "two parts are not a team file";
    EXPECT_EQ(TEnterpriseFileManager::GetFileTitleName(twoParts), QStringLiteral("odd"));
    const QList<TLocalTeamProject> local = files.GetLocalFileProjects();
    // Of three files only my_shop counts: Blog carries sync ID S9, and odd_G2 lacks the third
    // part.
    ASSERT_EQ(local.size(), 1);
    EXPECT_EQ(local.first().Title, QStringLiteral("my_shop"));

    // This removes the G1 file, so it must follow the lookups above.
    const QString renamed = files.MakeFilePath(QStringLiteral("shop"), QStringLiteral("G1"), QStringLiteral("S1"), true);
    EXPECT_FALSE(QFile::exists(shop)) << "the older file of the same project goes";
    // Deleting an unknown sync ID still reports success.
    EXPECT_TRUE(files.DeleteFileBySyncID(QStringLiteral("none")));
    EXPECT_TRUE(files.DeleteFileBySyncID(QStringLiteral("S9")));
    EXPECT_FALSE(QFile::exists(synced));
    EXPECT_TRUE(renamed.endsWith(QStringLiteral("/shop_G1_S1.vdt")));
}
