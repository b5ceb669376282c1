// The user libraries without a window: libraries and their components on
// disk, read back by a fresh group as the next start of the program would.
#include "base/options/UPlotvaneOptions.h"
#include "UserLibTestSupport.h"

#include "base/core/Error.h"
#include "common/TestSupport.h"
#include "model/userlibs/UUserLibFormat.h"
#include "model/userlibs/UVellUserLibManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

using namespace UserLibTest;

namespace {

// The same folder opened as the next start would.
std::unique_ptr<TVellUserLibGroup> Reopen(const TVellUserLibGroup& group)
{
    auto again = std::make_unique<TVellUserLibGroup>();
    OpenGroup(*again, group.GetPath());
    return again;
}

QStringList Names(const TVellUserLibGroup& group)
{
    QStringList names;
    for (const auto& lib : group.UserLibList())
        names << lib->Info.Name;
    return names;
}

} // namespace

TEST(UserLibGroupTest, LibrariesAreCreatedRenamedReorderedAndDeletedOnDisk)
{
    TVellUserLibGroup group;
    OpenGroup(group);
    TVellUserLib* buttons = group.CreateLib(QStringLiteral("Buttons & <tabs>"), QStringLiteral("mine"));
    TVellUserLib* forms = group.CreateLib(QStringLiteral("Forms"), QString());
    ASSERT_TRUE(buttons && forms);
    EXPECT_TRUE(QFileInfo(buttons->GetThumbFile()).isFile());
    EXPECT_EQ(buttons->Info.OwnerEmail, QStringLiteral("ann@example.com"));

    ASSERT_TRUE(group.EditLibInfo(forms->Info.ID, QStringLiteral("Forms 2"), QStringLiteral("input + output"), false));
    ASSERT_TRUE(group.MoveLib(forms->Info.ID, 0));
    EXPECT_EQ(Names(group), (QStringList{QStringLiteral("Forms 2"), QStringLiteral("Buttons & <tabs>")}))
        << "a move holds while the group stays loaded";
    auto again = Reopen(group);
    EXPECT_EQ(Names(*again), (QStringList{QStringLiteral("Forms 2"), QStringLiteral("Buttons & <tabs>")}))
        << "loaded again, the libraries keep the order the move gave them";
    EXPECT_EQ(again->UserLibList()[0]->Info.Description, QStringLiteral("input + output"));

    const QString folder = buttons->GetPath();
    ASSERT_TRUE(group.RemoveLib(buttons));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(Names(*Reopen(group)), QStringList{QStringLiteral("Forms 2")});
}

// Names compare code unit by code unit, capitals first, whatever the
// machine's language: on creation, on renaming and when loaded again.
TEST(UserLibGroupTest, LibrariesAreListedInTheOrdinalOrderOfTheirNames)
{
    TVellUserLibGroup group;
    OpenGroup(group);
    for (const char* name : {"b", "a", "B"})
        ASSERT_TRUE(group.CreateLib(QString::fromLatin1(name), QString()));
    const QStringList ordinal{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(Names(group), ordinal);
    EXPECT_EQ(Names(*Reopen(group)), ordinal);
    ASSERT_TRUE(group.EditLibInfo(group.UserLibList()[1]->Info.ID, QStringLiteral("c"), QString(), false));
    EXPECT_EQ(Names(group), (QStringList{QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("c")}));
    std::vector<TVellUserLib*> shown = group.ShowUserLibList();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->Info.Name, QStringLiteral("B"));
}

TEST(UserLibGroupTest, ComponentsAreAddedRenamedSearchedAndRemoved)
{
    TVellUserLibGroup group;
    OpenGroup(group);
    TVellUserLib* lib = group.CreateLib(QStringLiteral("Mine"), QString());
    ASSERT_TRUE(lib);
    TVellUserLibComAsset* card = lib->Add({QStringLiteral("Login card"), Sheet(QStringLiteral("Card")), Thumb(qRgb(200, 0, 0))});
    const QString picture = PictureFile();
    TVellUserLibComAsset* photo = lib->Add({QStringLiteral("Photo group"), Sheet(QStringLiteral("Group"), picture), Thumb(qRgb(0, 0, 200))});
    ASSERT_TRUE(card && photo);
    EXPECT_EQ(lib->AssetList().front().get(), photo) << "the newest comes first";

    // The picture was copied in; the page gets a copy of it, never the
    // library's own file.
    const QString data = photo->Data();
    EXPECT_FALSE(data.contains(picture));
    EXPECT_FALSE(data.contains(lib->GetPath()));
    EXPECT_EQ(QDir(lib->GetPath() + "/images").entryList(QDir::Files).size(), 1);

    ASSERT_TRUE(lib->Rename(photo, QStringLiteral("Holiday")));
    TVellUserLibComAsset* renamed = lib->AssetList().front().get();
    EXPECT_EQ(renamed->Info.Name, QStringLiteral("Holiday"));
    // The page reads a caption from its own child element.
    EXPECT_TRUE(renamed->Data().contains(QStringLiteral("<caption>Holiday</caption>"))) << renamed->Data().toStdString();
    EXPECT_FALSE(renamed->Data().contains(QStringLiteral("caption=")));
    EXPECT_EQ(QDir(lib->GetPath() + "/images").entryList(QDir::Files).size(), 1) << "the old picture went";
    EXPECT_EQ(QDir(lib->GetPath()).entryList({"*.xml"}, QDir::Files).size(), 3) << "index and two data files";

    EXPECT_EQ(lib->Search(QStringLiteral("LOGIN")).size(), 1u);
    EXPECT_TRUE(lib->Search(QStringLiteral("zzz")).empty());

    auto again = Reopen(group);
    TVellUserLib* reread = again->FindLib(lib->Info.ID);
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->GetAvailableComCount(), 2);
    EXPECT_FALSE(QImage(reread->AssetList()[0]->ThumbFile()).isNull());
    ASSERT_TRUE(lib->Remove(lib->FindComAsset(card->Info.ID)));
    EXPECT_EQ(Reopen(group)->FindLib(lib->Info.ID)->GetAvailableComCount(), 1);
}

// What cannot be stored is refused and leaves the library byte for byte.
TEST(UserLibGroupTest, AFailedAddLeavesTheLibraryAsItWas)
{
    TVellUserLibGroup group;
    OpenGroup(group);
    TVellUserLib* lib = group.CreateLib(QStringLiteral("Mine"), QString());
    ASSERT_TRUE(lib && lib->Add({QStringLiteral("One"), Sheet(QStringLiteral("One")), Thumb(qRgb(1, 2, 3))}));
    const auto before = Snapshot(group.GetPath());

    EXPECT_THROW(lib->Add({QStringLiteral("Empty"), QString(), Thumb(qRgb(1, 2, 3))}), EKarvexError);
    EXPECT_THROW(lib->Add({QStringLiteral("Broken"), QStringLiteral("<ComponentLib><control"), QImage()}), EKarvexError);
    EXPECT_THROW(lib->Add({QStringLiteral("Gone"), Sheet(QStringLiteral("G"), QStringLiteral("/nowhere/x.png")), QImage()}),
                 EFileNotFoundError);
    EXPECT_EQ(Snapshot(group.GetPath()), before);

    // A thumbnail folder that cannot be written to.
    QDir(lib->GetPath() + "/thumbs").removeRecursively();
    TestSupport::WriteAll(lib->GetPath() + "/thumbs", "in the way");
    const auto blocked = Snapshot(group.GetPath());
    EXPECT_THROW(lib->Add({QStringLiteral("Two"), Sheet(QStringLiteral("Two"), PictureFile()), Thumb(qRgb(1, 2, 3))}),
                 EKarvexError);
    EXPECT_EQ(Snapshot(group.GetPath()), blocked);
    EXPECT_EQ(lib->GetAvailableComCount(), 1);
}

TEST(UserLibGroupTest, AFolderEditedByHandOpensWithTheReadableItems)
{
    TVellUserLibGroup group;
    OpenGroup(group);
    TVellUserLib* lib = group.CreateLib(QStringLiteral("Hand made"), QString());
    ASSERT_TRUE(lib);
    TVellUserLibComAsset* good = lib->Add({QStringLiteral("Good"), Sheet(QStringLiteral("Good")), Thumb(qRgb(1, 2, 3))});
    TVellUserLibComAsset* bad = lib->Add({QStringLiteral("Bad"), Sheet(QStringLiteral("Bad")), Thumb(qRgb(1, 2, 3))});
    const QString goodID = good->Info.ID;
    QByteArray truncated = TestSupport::ReadAll(bad->DataFile());
    TestSupport::WriteAll(bad->DataFile(), truncated.left(truncated.size() / 2));

    auto again = Reopen(group);
    TVellUserLib* reread = again->FindLib(lib->Info.ID);
    ASSERT_EQ(reread->GetAvailableComCount(), 1);
    EXPECT_EQ(reread->AssetList()[0]->Info.ID, goodID);
    EXPECT_EQ(again->Notices(), QStringList{QStringLiteral("Hand made")});

    // Without its index the library is listed again from its data files.
    QFile::remove(lib->GetIndexPath());
    auto third = Reopen(group);
    ASSERT_TRUE(third->FindLib(lib->Info.ID));
    EXPECT_EQ(third->FindLib(lib->Info.ID)->GetAvailableComCount(), 1);
    EXPECT_EQ(third->FindLib(lib->Info.ID)->AssetList()[0]->Info.Name, QStringLiteral("Good"));
    EXPECT_EQ(third->Notices(), QStringList{QStringLiteral("Hand made")});
}

TEST(UserLibGroupTest, AnUnreadableGroupIndexIsKeptAsideAndTheFoldersStay)
{
    TVellUserLibGroup group;
    OpenGroup(group);
    TVellUserLib* lib = group.CreateLib(QStringLiteral("Kept"), QString());
    ASSERT_TRUE(lib);
    TestSupport::WriteAll(group.IndexPath(), "not xml <");
    auto again = Reopen(group);
    EXPECT_TRUE(again->UserLibList().empty());
    EXPECT_TRUE(QFileInfo(lib->GetPath()).isDir());
    const QStringList backups = QDir(group.GetPath()).entryList({"Index_*.xml"});
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(TestSupport::ReadAll(group.GetPath() + "/" + backups[0]), QByteArray("not xml <"));
}

// The folder layout other versions read: names, attribute order and the
// shape of each file, written out by hand in the fixture.
TEST(UserLibFormatTest, TheWrittenFolderMatchesThePinnedLayout)
{
    TVellUserLibGroup group;
    OpenGroup(group);
    TVellUserLib* lib = group.CreateLib(QStringLiteral("My lib"), QStringLiteral("a+b"));
    ASSERT_TRUE(lib);
    TVellUserLibComAsset* com = lib->Add({QStringLiteral("Card 1"), Sheet(QStringLiteral("Card"), PictureFile()), Thumb(qRgb(1, 2, 3))});
    ASSERT_TRUE(com);
    QString listing;
    for (auto [name, bytes] : Snapshot(group.GetPath()).asKeyValueRange()) {
        QString text = name + QLatin1Char('\n');
        if (name.endsWith(QLatin1String(".xml")))
            text += QString::fromUtf8(bytes);
        listing += text;
    }
    listing.replace(lib->Info.ID, QStringLiteral("LIB")).replace(com->Info.ID, QStringLiteral("COM"));
    listing.replace(QRegularExpression(QStringLiteral("images([\\\\/])[0-9A-F-]{36}")), QStringLiteral("images\\1IMG"));
    listing.replace(QRegularExpression(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ?")), QStringLiteral("TIME"));
    const QString expected = QString::fromUtf8(TestSupport::ReadAll(TestSupport::FixturePath("userlibs/folder_layout.txt")));
    EXPECT_EQ(listing, expected);
}

TEST(UserLibFormatTest, TextsTimesAndNamesKeepTheirRules)
{
    const QDateTime morning(QDate(2024, 5, 6), QTime(10, 20, 30));
    const QDateTime midnight(QDate(2024, 5, 6), QTime(0, 0));
    EXPECT_EQ(TUserLibFormat::TimeText(morning), QStringLiteral("2024-05-06 10:20:30 "));
    EXPECT_EQ(TUserLibFormat::TimeText(midnight), QStringLiteral("2024-05-06 00:00:00"));
    EXPECT_EQ(TUserLibFormat::ParseTime(TUserLibFormat::TimeText(morning)), morning);
    EXPECT_EQ(TUserLibFormat::ParseTime(TUserLibFormat::TimeText(midnight)), midnight);

    const QString longMail = QString(70, QLatin1Char('a')) + QStringLiteral("@example.com");
    const QString folder = TUserLibFormat::GroupFolderName(longMail);
    EXPECT_FALSE(folder.contains(QLatin1Char('/')) || folder.contains(QLatin1Char('\n')) || folder.contains(QLatin1Char('\r')));
    EXPECT_EQ(folder, TUserLibFormat::GroupFolderName(longMail));
    EXPECT_FALSE(TUserLibFormat::GroupFolderName(QStringLiteral("??>>??@x.io")).contains(QLatin1Char('/')));

    for (const char* bad : {"../x", "/etc", "a\\b", "", "a b", "a.b", "x\n"})
        EXPECT_FALSE(TUserLibFormat::IsSafeId(QString::fromLatin1(bad))) << bad;
    for (const char* bad : {"images/../../etc/passwd", "/tmp/x.png", "images/a.png.", "C:\\x.png"})
        EXPECT_FALSE(TUserLibFormat::IsSafeImageRef(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(TUserLibFormat::IsSafeImageRef(QStringLiteral("images\\0A-B.png")));
}

TEST(UserLibManagerTest, LoadsEachAccountOnceAndClears)
{
    TVellUserLibManager manager;
    const QString root = TestSupport::NewTempFolder();
    const TUserLibOwner ann{QStringLiteral("U1"), QStringLiteral("ann@example.com"), QStringLiteral("Ann")};
    ASSERT_TRUE(manager.Load(ann, root));
    TVellUserLib* lib = manager.Group().CreateLib(QStringLiteral("A"), QString());
    ASSERT_TRUE(lib);
    EXPECT_FALSE(manager.Load(ann, root));
    EXPECT_EQ(manager.Group().FindLib(lib->Info.ID), lib) << "nothing reloaded";
    EXPECT_TRUE(manager.CheckPermission(*lib));

    AppOption()->UserLibOpenedIndex = 2;
    manager.Clear();
    EXPECT_TRUE(manager.Group().UserLibList().empty());
    EXPECT_EQ(AppOption()->UserLibOpenedIndex, 0) << "the next account opens at its first library";
    manager.BuildLibrary(true, QString()); // nobody signed in: nothing to do
    ASSERT_TRUE(manager.Load({QStringLiteral("U2"), QStringLiteral("bo@example.com"), QString()}, root));
    EXPECT_TRUE(manager.Group().UserLibList().empty()) << "another account sees none of Ann's";
    manager.Clear();
    ASSERT_TRUE(manager.Load(ann, root));
    EXPECT_EQ(manager.Group().UserLibList().size(), 1u);
}

TEST(UserLibGroupTest, AChineseInterfaceFindsNamesByTheirPinyinInitialsOrSpelling)
{
    TVellUserLibGroup group;
    OpenGroup(group);
    TVellUserLib* lib = group.CreateLib(QStringLiteral("Mine"), QString());
    ASSERT_TRUE(lib);
    for (const char* name : {"我的A1", "Wide card", "数据表格", "绿色按钮", "长城"})
        ASSERT_TRUE(lib->Add({QString::fromUtf8(name), Sheet(QStringLiteral("W")), Thumb(qRgb(1, 1, 1))}));
    const struct {
        const char* Text;
        bool WithSpelling;
        const char* Found; // the names found, joined by "|"
    } cases[] = {
        {"wd", true, "我的A1"},          // 我的 by its initials
        {"card", true, "Wide card"},      // a Latin name by itself
        {"wda1", true, "我的A1"},
        {"WDA", true, "我的A1"},
        {"wode", true, "我的A1"},         // the full spelling
        {"shuju", true, "数据表格"},
        {"biaog", true, "数据表格"},      // from a later syllable, typed part way
        {"sjbg", true, "数据表格"},
        {"lvse", true, "绿色按钮"},
        {"changcheng", true, "长城"},
        {"hang", true, ""},               // not from inside a syllable
        {"shuju", false, ""},             // another interface language: the name alone
        {"wda", false, ""},
        {"我的", false, "我的A1"},
        {"xyz", true, ""},
    };
    for (const auto& c : cases) {
        QStringList found;
        for (const TVellUserLibComAsset* asset : lib->Search(QString::fromUtf8(c.Text), c.WithSpelling))
            found << asset->Info.Name;
        EXPECT_EQ(found.join(u'|'), QString::fromUtf8(c.Found)) << c.Text << " " << c.WithSpelling;
    }
}

TEST(UserLibGroupTest, PicturesAreTakenAHundredAtATimeWhileTheLibraryHasRoom)
{
    TVellUserLibGroup group;
    OpenGroup(group);
    TVellUserLib* lib = group.CreateLib(QStringLiteral("Pictures"), QString());
    ASSERT_TRUE(lib);
    QStringList handed;
    const auto add = [&](const QString& file) {
        handed << file;
        lib->Add({file, Sheet(file), Thumb(qRgb(1, 1, 1))});
    };
    QStringList many;
    for (int i = 0; i < 101; ++i)
        many << QStringLiteral("p%1.png").arg(i);
    const TVellUserLib::TPictureImport refused = lib->ImportPictures(many, add);
    EXPECT_TRUE(refused.TooMany);
    EXPECT_EQ(refused.Handed, 0);
    EXPECT_TRUE(handed.isEmpty()) << "101 files: none is taken";

    // A library of 499 components, written as a hand-made folder so that
    // the test need not add them one by one.
    pugi::xml_document index;
    ASSERT_TRUE(TUserLibFormat::LoadXml(lib->GetIndexPath(), index));
    for (int i = 0; i < 499; ++i) {
        const QString id = QStringLiteral("F-%1").arg(i);
        pugi::xml_node entry = index.document_element().append_child("component");
        TUserLibFormat::SetAttr(entry, "id", id);
        TUserLibFormat::SetAttr(entry, "name", id);
        TUserLibFormat::SetAttr(entry, "isdeleted", QStringLiteral("False"));
        TUserLibFormat::SetAttr(entry, "createtime", QStringLiteral("2020-01-01 10:00:00 "));
        TestSupport::WriteAll(QDir(lib->GetPath()).filePath(id + ".xml"), Sheet(id).toUtf8());
    }
    ASSERT_TRUE(TUserLibFormat::SaveXml(index, lib->GetIndexPath()));
    ASSERT_TRUE(lib->ReLoad());
    ASSERT_EQ(lib->GetAvailableComCount(), 499);
    QList<QPair<int, int>> steps;
    const TVellUserLib::TPictureImport result = lib->ImportPictures(
        {QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")}, add,
        [&](int position, int count) { steps.append({position, count}); });
    EXPECT_FALSE(result.TooMany);
    EXPECT_TRUE(result.LimitReached);
    EXPECT_EQ(result.Handed, 1);
    EXPECT_EQ(handed, QStringList{QStringLiteral("a.png")});
    EXPECT_EQ(lib->GetAvailableComCount(), TVellUserLib::MaxComponents);
    EXPECT_EQ(steps, (QList<QPair<int, int>>{{1, 3}, {2, 3}})) << "the progress names the file being taken";
}

// A sheet from a received project may name any file as a picture: only
// files whose bytes are a picture enter the library, whatever their names
// say, and nothing is left behind by one that is refused.
TEST(UserLibGroupTest, OnlyFilesThatArePicturesAreCopiedIntoTheLibrary)
{
    TVellUserLibGroup group;
    OpenGroup(group);
    TVellUserLib* lib = group.CreateLib(QStringLiteral("Mine"), QString());
    ASSERT_TRUE(lib);
    const QString folder = TestSupport::NewTempFolder();
    const QString secret = QDir(folder).filePath(QStringLiteral("secret.png"));
    TestSupport::WriteAll(secret, "password=hunter2\n");
    const QString disguised = QDir(folder).filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(QFile::copy(PictureFile(), disguised));
    const auto before = Snapshot(group.GetPath());

    EXPECT_THROW(lib->Add({QStringLiteral("Leak"), Sheet(QStringLiteral("L"), secret), Thumb(qRgb(1, 2, 3))}), EFileNotFoundError);
    EXPECT_THROW(lib->Add({QStringLiteral("Folder"), Sheet(QStringLiteral("F"), folder), Thumb(qRgb(1, 2, 3))}), EFileNotFoundError);
    EXPECT_EQ(Snapshot(group.GetPath()), before) << "nothing of a refused file reaches the library";

    // A picture under another name is a picture; it is stored as what it is.
    // The page's inline copy of it is not kept a second time.
    QString sheet = Sheet(QStringLiteral("P"), disguised);
    sheet.replace(QStringLiteral("</ComponentLib>"), QStringLiteral("<carriedImage key=\"k\">AAAA</carriedImage></ComponentLib>"));
    TVellUserLibComAsset* photo = lib->Add({QStringLiteral("Photo"), sheet, Thumb(qRgb(1, 2, 3))});
    ASSERT_TRUE(photo);
    const QStringList images = QDir(lib->GetPath() + "/images").entryList(QDir::Files);
    ASSERT_EQ(images.size(), 1);
    EXPECT_TRUE(images.front().endsWith(QStringLiteral(".png"))) << images.front().toStdString();
    EXPECT_EQ(TestSupport::ReadAll(lib->GetPath() + "/images/" + images.front()), TestSupport::ReadAll(disguised));
    EXPECT_FALSE(TestSupport::ReadAll(photo->DataFile()).contains("carriedImage"));
}

// An older package kept a component as a page ("vellup" with its controls
// under "controls"): what the page gets is a sheet of those controls.
TEST(UserLibGroupTest, AnOlderPageShapedComponentGivesItsControls)
{
    TVellUserLibGroup group;
    OpenGroup(group);
    TVellUserLib* lib = group.CreateLib(QStringLiteral("Old"), QString());
    ASSERT_TRUE(lib);
    TVellUserLibComAsset* asset = lib->Add({QStringLiteral("Card"), Sheet(QStringLiteral("C")), Thumb(qRgb(1, 2, 3))});
    ASSERT_TRUE(asset);
    TestSupport::WriteAll(asset->DataFile(),
                          "<root><vellup version=\"2.9\" platform=\"MtMobile\"><controls>"
                          "<control type=\"Rectangle\" id=\"R1\"/><control type=\"Label\" id=\"L1\"/></controls></vellup></root>");
    const QString data = asset->Data();
    EXPECT_TRUE(data.startsWith(QStringLiteral("<ComponentLib version=\"2.9\" platform=\"MtMobile\"><control type=\"Rectangle\" id=\"R1\""))) << data.toStdString();
    EXPECT_TRUE(data.contains(QStringLiteral("id=\"L1\"")));
    EXPECT_FALSE(data.contains(QStringLiteral("<controls")));
}
