// Collections of older versions become libraries: made here by a helper in
// the older shape (a folder of XML files with "name" and "createDate" on
// their roots), never copied from anywhere.
#include "UserLibTestSupport.h"

#include "common/TestSupport.h"
#include "model/userlibs/UUserAssetsCompatible.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace UserLibTest;

namespace {

// Creates the folders above the file first, so the helpers below can name deep paths without
// preparing them.
void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    TestSupport::WriteAll(path, bytes);
}

// An older collection: two components, a broken file and one in capitals.
void MakeCollection(const QString& folder)
{
    Write(folder + "/vellup.property", "LibType=LtCustomCom\n");
    // Name and date stand on the outer root, the sheet is one level further in. The upgrade has to
    // join the two, and to accept the blank at the end of the date.
    Write(folder + "/C1.xml", R"(<root name="Card one" createDate="2019-03-04 05:06:07 "><ComponentLib version="4.0" platform="MtWeb"><control type="Rectangle" id="R"/></ComponentLib></root>)");
    // Has no date and no controls, yet still counts as a component: the test expects two items
    // from each such folder, C1 and this one.
    Write(folder + "/C2.xml", R"(<root name="Second"><vellup version="3.0" platform="MtMobile"/></root>)");
    Write(folder + "/BROKEN.xml", "not xml");
    Write(folder + "/C3.XML", R"(<root name="Capitals"/>)");
}

// Unlike a collection, a template folder gets no "vellup.property"; here its place below
// "templates" is what tells the kind.
void MakeTemplate(const QString& folder)
{
    Write(folder + "/T1.xml", R"(<root name="Login"><vellup version="2.9" platform="MtMobile"><controls><control id="a"/><control id="b"/><control id="c"/></controls></vellup></root>)");
}

} // namespace

// Two generations of old folders are upgraded into one group. Collections of the oldest tree are
// first copied into the middle tree under a new name, then the folders of the middle tree become
// libraries. A second run must find nothing to do.
TEST(UserLibUpgradeTest, OldCollectionsBecomeLibrariesOnceAndTheOriginalsStay)
{
    const QString home = TestSupport::NewTempFolder();
    const QString oldest = home + "/Plotvane/libs";
    const QString middle = home + "/Plotvane2/libs";
    TVellUserLibGroup group;
    // The group lies beside "libs" and not inside it, so the new libraries do not show up in the
    // snapshots of the old trees.
    OpenGroup(group, home + "/Plotvane2/user_libs/group");
    {
        // Neither old tree exists yet. That must count as nothing to upgrade, not as a failure.
        TUserAssetsCompatible nothing(oldest, middle, group);
        EXPECT_FALSE(nothing.CanUpdateAsset());
        EXPECT_EQ(nothing.ExecUpdateAsset(), 0);
        EXPECT_TRUE(group.UserLibList().empty());
    }
    MakeCollection(oldest + "/coms/Buttons");
    MakeCollection(oldest + "/coms/my.lib");
    MakeCollection(middle + "/coms/Buttons Merge"); // taken: the copy becomes "Buttons Merge1"
    MakeTemplate(middle + "/templates/Pages");
    // Taken after the collections are made and before the upgrade, so that they hold exactly the
    // files that must survive.
    const auto oldestBefore = Snapshot(oldest);
    const auto middleBefore = Snapshot(middle);

    TUserAssetsCompatible upgrade(oldest, middle, group);
    ASSERT_TRUE(upgrade.CanUpdateAsset());
    // Four libraries: "Buttons" and "my.lib" from the oldest tree by way of their copies, and
    // "Buttons Merge" and "Pages", which were in the middle tree from the start.
    EXPECT_EQ(upgrade.ExecUpdateAsset(), 4);
    EXPECT_TRUE(QFileInfo(middle + "/coms/Buttons Merge1/C1.xml").isFile());
    EXPECT_TRUE(QFileInfo(middle + "/coms/my Merge/C1.xml").isFile()) << "the part from the last dot is dropped";

    QStringList names;
    for (const auto& lib : group.UserLibList())
        names << lib->Info.Name;
    // The order of the libraries in the group is not part of the test. Sorting goes by character
    // code, which puts capitals first and "my Merge" last.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Buttons Merge", "Buttons Merge1", "Pages", "my Merge"}));
    TVellUserLib* buttons = nullptr;
    TVellUserLib* pages = nullptr;
    for (const auto& lib : group.UserLibList()) {
        if (lib->Info.Name == "Buttons Merge")
            buttons = lib.get();
        if (lib->Info.Name == "Pages")
            pages = lib.get();
    }
    ASSERT_TRUE(buttons && pages);
    ASSERT_EQ(buttons->GetAvailableComCount(), 2) << "the broken file and the one in capitals stay out";
    TVellUserLibComAsset* card = buttons->FindComAsset("C1");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Info.Name, QStringLiteral("Card one"));
    EXPECT_EQ(card->Info.CreateTime, QDateTime(QDate(2019, 3, 4), QTime(5, 6, 7)));
    EXPECT_TRUE(card->Data().startsWith(QStringLiteral("<ComponentLib")));
    ASSERT_EQ(pages->GetAvailableComCount(), 1);
    const QString sheet = pages->AssetList()[0]->Data();
    // The template states version and platform, but neither "minAllowVersion" nor "pageID": these
    // two have to be added by the upgrade.
    EXPECT_TRUE(sheet.contains(QStringLiteral("version=\"2.9\"")) && sheet.contains(QStringLiteral("minAllowVersion=\"4.3\"")) &&
                sheet.contains(QStringLiteral("platform=\"MtMobile\"")) && sheet.contains(QStringLiteral("pageID=")));
    // There is no blank in the search text, so a "<controls>" element would be counted too. A
    // result of 3 also shows that this wrapper is gone.
    EXPECT_EQ(sheet.count(QStringLiteral("<control")), 3);

    // The originals are all still there, each with its marker and nothing else new.
    for (const auto& [tree, before] : {std::pair{oldest, oldestBefore}, std::pair{middle, middleBefore}})
        for (auto [name, bytes] : before.asKeyValueRange())
            EXPECT_EQ(TestSupport::ReadAll(tree + "/" + name), bytes) << name.toStdString();
    EXPECT_TRUE(QFileInfo(middle + "/coms/Buttons Merge/compatible.dat").isFile());
    EXPECT_TRUE(QFileInfo(oldest + "/coms/Buttons/compatible.dat").isFile());

    // A new object, so that the refusal cannot rest on something the first one kept in memory.
    TUserAssetsCompatible again(oldest, middle, group);
    EXPECT_FALSE(again.CanUpdateAsset());
    EXPECT_EQ(again.ExecUpdateAsset(), 0);
    EXPECT_EQ(group.UserLibList().size(), 4u);
}
