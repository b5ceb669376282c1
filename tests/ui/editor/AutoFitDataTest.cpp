// The auto-fill data: the category store read from its configuration, the
// unpacking of the resource archive, and the text and picture values.
#include "AutoFitTestSupport.h"
#include "TestPaths.h"

#include "ui/editor/UAutoFitCategorySet.h"
#include "ui/editor/UAutoFitImageResourceBuilder.h"
#include "ui/editor/UAutoFitPlaceholderText.h"
#include "ui/editor/UAutoFitResourceExtractor.h"
#include "ui/editor/UAutoFitStringResourceBuilder.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace AutoFitTest;

namespace {

// The info argument depends on the kind, as the tests below use it: 0, 1 or 2 picks the male list,
// the female list or both for names, and for dates it is the format string. Fill type and text
// length keep the defaults of TAutoFitParams.
TAutoFitParams TextRequest(TAutoFitTextDataType kind, const QVariant& info = {})
{
    TAutoFitParams params;
    params.StringDataType = kind;
    params.AdditionalInfo = info;
    return params;
}

QStringList NameList(const QString& list)
{
    return list.split(',');
}

// Builders drawing from the configuration with a seeded generator.
std::unique_ptr<TAutoFitResourceBuilder> SeededBuilder(TAutoFitType type, quint32 seed)
{
    // The lambda owns a share of the generator, which therefore outlives this function and serves
    // copies of the lambda from one sequence. bounded(n) returns 0 to n - 1, so the result fits as
    // an index into a list of n values. A fixed seed makes a run repeatable.
    auto generator = std::make_shared<QRandomGenerator>(seed);
    return CreateAutoFitResourceBuilder(type, TAutoFitCategorySet::Parse(Config),
                                        [generator](int n) { return int(generator->bounded(n)); });
}

} // namespace

TEST(AutoFitStore, ReadsCategoriesEntriesAndTheirKeys)
{
    const auto set = TAutoFitCategorySet::Parse(Config);
    EXPECT_EQ(set->Count(), 2);
    EXPECT_EQ(set->Version(), 4);
    const TStringResourceCategory* text = set->TextCategory();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Title(), "Text");
    ASSERT_EQ(text->Count(), 4);
    const TStringResourceChildCategory* names = text->GetItem(TAutoFitTextDataType::dtPeopleName);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->GetItem(int(TAutoFitPeopleNameType::ptFamale))->Info(), "Eve,Fiona,Gwen,Helen");
    EXPECT_EQ(names->GetItem(int(TAutoFitPeopleNameType::ptBoth))->Title(), "Both");
    // An unknown kind of names counts as male names; the first entry wins.
    EXPECT_EQ(names->Item(3).AdditionlInfo().toInt(), int(TAutoFitPeopleNameType::ptMale));
    // Entry 3 carries the male key as well, so two entries match this lookup. Getting the Adam
    // list shows that the earlier one is returned.
    EXPECT_EQ(names->GetItem(int(TAutoFitPeopleNameType::ptMale))->Info(), "Adam,Brian,Carl,Dennis");
    EXPECT_EQ(text->GetItem(TAutoFitTextDataType::dtEmail)->GetItem(QStringLiteral("domain"))->Info(),
              "%s@example.com,%s@example.org");
    const TImageResourceCategory* images = set->ImageCategory();
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->Count(), 2);
    EXPECT_EQ(images->ImageItem(0).Category(), "avatar");
    EXPECT_EQ(images->ImageItem(0).Title(), "Avatars");
}

TEST(AutoFitStore, DamagedConfigurationsGiveAnEmptyStore)
{
    QByteArray noTitle = Config;
    // Only the picture category loses its title here, yet the loop expects Count() to be 0: one
    // bad category empties the whole set, text included. The replaced text must match Config
    // exactly, since replace changes nothing when it finds no match, and the set would then still
    // have two categories.
    noTitle.replace(R"("title": {"en": "Picture"},)", "");
    // The second input is well-formed JSON, but with an array at the top instead of an object.
    for (const QByteArray& text : {QByteArray("not json"), QByteArray("[1,2]"), noTitle, QByteArray()}) {
        const auto set = TAutoFitCategorySet::Parse(text);
        EXPECT_EQ(set->Count(), 0) << text.left(40).constData();
        EXPECT_EQ(set->Version(), 0);
    }
    EXPECT_EQ(TAutoFitCategorySet::Load("/nonexistent/resource.cfg")->Count(), 0);
}

// A reader keeps the set it took while another thread installs new ones.
TEST(AutoFitStore, ReloadsOnAnotherThreadLeaveReadersTheirSet)
{
    InstallResources();
    TAutoFitCategorys& store = TAutoFitCategorys::I();
    const auto kept = store.Snapshot();
    std::atomic<bool> done{false};
    std::thread reloader([&] {
        for (int i = 0; i < 100; ++i)
            store.Reload();
        done = true;
    });
    int reads = 0;
    // The second condition makes sure of at least one read when the reloads finish before the loop
    // starts.
    while (!done || reads == 0) {
        const auto set = store.Snapshot();
        // Count() is tested first because && stops there: an empty set may have no text category
        // to dereference.
        const bool whole = set->Count() == 2 &&
                           set->TextCategory()->GetItem(TAutoFitTextDataType::dtDates)->Title() == "Dates";
        EXPECT_TRUE(whole);
        ++reads;
        // Leaves the loop, not the test: the thread still has to be joined, as destroying a
        // joinable std::thread ends the program. For the same reason the check above is an EXPECT,
        // which goes on, and not an ASSERT, which would return.
        if (!whole)
            break;
    }
    reloader.join();
    EXPECT_EQ(kept->ImageCategory()->ImageItem(0).Category(), "avatar");
}

// ---- Unpacking.

class AutoFitUnpackTest : public ::testing::Test {
protected:
    // Starts without a resource folder, so a test that needs an older one installs it itself. The
    // process id in the archive name keeps test runs in parallel processes apart.
    void SetUp() override
    {
        QDir(Folder()).removeRecursively();
        Archive = QDir::tempPath() + "/plv_autofit_" + QString::number(QCoreApplication::applicationPid()) + ".zip";
        QByteArray config = Config;
        // The packed configuration says 2, although the tests expect 4 on disk after an unpack.
        // The 4 can therefore not come from the archive; the extractor has to write it.
        config.replace("\"version\": 4", "\"version\": 2");
        WriteFile(Archive, Zip({{"resource.cfg", config}, {"image/avatar/new.png", Png(0xFF0000FF)}}));
    }
    void TearDown() override
    {
        QFile::remove(Archive);
        TAutoFitCategorys::I().Reload();
    }
    // Reads the file itself rather than the shared store, so that the version on disk can be
    // checked apart from what the store has loaded.
    static int FileVersion() { return TAutoFitCategorySet::Load(Folder() + "/resource.cfg")->Version(); }

    QString Archive;
};

TEST_F(AutoFitUnpackTest, UnpacksIntoAMissingFolderAndRaisesTheVersion)
{
    ASSERT_TRUE(TAutoFitResourceExtractor::DoExtractResource(Archive));
    EXPECT_EQ(FileVersion(), 4);
    EXPECT_TRUE(QFile::exists(Folder() + "/image/avatar/new.png"));
    EXPECT_EQ(TAutoFitCategorys::I().Count(), 2) << "the store took the new configuration";
    EXPECT_EQ(TAutoFitCategorys::I().Version(), 4);
}

// Version 3 is older than the program's: unpacked again. Version 4 is kept.
TEST_F(AutoFitUnpackTest, UnpacksAgainOnlyOverAnOlderVersion)
{
    for (const int version : {3, 4}) {
        QByteArray config = Config;
        config.replace("\"version\": 4", "\"version\": " + QByteArray::number(version));
        InstallResources(config);
        const bool unpacked = TAutoFitResourceExtractor::DoExtractResource(Archive);
        // False stands for two outcomes, a folder that is current and an unpack that failed; with
        // version 4 it is the first. Of the two pictures below, new.png comes from the archive and
        // a1.png from the installed samples, so the pair shows whose folder is in place.
        EXPECT_EQ(unpacked, version == 3) << version;
        EXPECT_EQ(QFile::exists(Folder() + "/image/avatar/new.png"), version == 3) << version;
        EXPECT_EQ(QFile::exists(Folder() + "/image/avatar/a1.png"), version == 4)
            << "an unpack replaces the folder as a whole";
        EXPECT_EQ(FileVersion(), 4);
    }
}

// A damaged or missing archive leaves the old folder and its version as they
// were, so that the next start tries again.
TEST_F(AutoFitUnpackTest, AFailedUnpackKeepsTheOldFolderAndVersion)
{
    QByteArray config = Config;
    // The installed folder and the archives that have a configuration say 3, older than the 4 that
    // an unpack writes. Unpacking is thus due in each round, and a version still at 3 shows that
    // the failed try did not raise it.
    config.replace("\"version\": 4", "\"version\": 3");
    const QByteArray valid = Zip({{"resource.cfg", config}, {"image/avatar/new.png", Png(0xFF0000FF)}});
    // The rows fail for different reasons. Half a zip loses the central directory, which stands at
    // the end of the file. The escaping row has a configuration too, so its path alone must cause
    // the refusal, and outside.txt would land beside the resource folder. The last row is a whole
    // zip that lacks resource.cfg.
    const struct {
        const char* Name;
        QByteArray Bytes;
    } archives[] = {
        {"not a zip", QByteArray("PK\x03\x04 but nothing more")},
        {"cut short", valid.left(valid.size() / 2)},
        {"entry escaping the folder", Zip({{"../outside.txt", "x"}, {"resource.cfg", config}})},
        {"no configuration", Zip({{"image/avatar/new.png", Png(0xFF0000FF)}})},
    };
    for (const auto& archive : archives) {
        InstallResources(config);
        WriteFile(Archive, archive.Bytes);
        EXPECT_FALSE(TAutoFitResourceExtractor::DoExtractResource(Archive)) << archive.Name;
        EXPECT_EQ(FileVersion(), 3) << archive.Name;
        EXPECT_TRUE(QFile::exists(Folder() + "/image/avatar/a1.png")) << archive.Name;
        EXPECT_FALSE(QFile::exists(Folder() + "/image/avatar/new.png")) << archive.Name;
        EXPECT_FALSE(QFileInfo::exists(Folder() + ".unpacking")) << archive.Name;
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(Folder()).absolutePath() + "/outside.txt")) << archive.Name;
    }
    QFile::remove(Archive);
    EXPECT_FALSE(TAutoFitResourceExtractor::DoExtractResource(Archive));
    EXPECT_EQ(FileVersion(), 3);
}

// The archive the program ships unpacks whole and offers every kind of
// value the panel shows.
TEST_F(AutoFitUnpackTest, TheProgramsArchiveOffersEveryKindOfValue)
{
    // Depends on SetUp having removed the folder: with version 4 already installed the call would
    // return false.
    ASSERT_TRUE(TAutoFitResourceExtractor::DoExtractResource(PLV_AUTOFIT_ARCHIVE));
    const auto set = TAutoFitCategorys::I().Snapshot();
    ASSERT_EQ(set->Count(), 2);
    EXPECT_EQ(set->Version(), TAutoFitResourceExtractor::ResourceVersion);
    ASSERT_EQ(set->TextCategory()->Count(), 4);
    const auto text = CreateAutoFitResourceBuilder(TAutoFitType::ftText);
    const QString formats =
        set->TextCategory()->GetItem(TAutoFitTextDataType::dtDates)->Item(0).Info();
    for (const TAutoFitParams& params :
         {TextRequest(TAutoFitTextDataType::dtPeopleName, 0), TextRequest(TAutoFitTextDataType::dtPeopleName, 1),
          TextRequest(TAutoFitTextDataType::dtPeopleName, 2), TextRequest(TAutoFitTextDataType::dtEmail),
          TextRequest(TAutoFitTextDataType::dtDates, formats.section('|', 0, 0))})
        EXPECT_FALSE(text->GetResource(params).isEmpty()) << int(params.StringDataType);
    const auto pictures = CreateAutoFitResourceBuilder(TAutoFitType::ftImage);
    const TImageResourceCategory* images = set->ImageCategory();
    ASSERT_GE(images->Count(), 1);
    for (int i = 0; i < images->Count(); ++i) {
        TAutoFitParams params;
        params.FitType = TAutoFitType::ftImage;
        params.ImageCategory = images->ImageItem(i).Category();
        const QString file = pictures->GetResource(params);
        EXPECT_FALSE(QImage(file).isNull()) << params.ImageCategory.toStdString();
    }
}

// ---- Text values.

TEST(AutoFitTextValues, EachKindDrawsFromItsEntries)
{
    const QStringList male = NameList("Adam,Brian,Carl,Dennis");
    const QStringList female = NameList("Eve,Fiona,Gwen,Helen");
    const auto builder = SeededBuilder(TAutoFitType::ftText, 7);
    QSet<QString> both;
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(male.contains(builder->GetResource(TextRequest(TAutoFitTextDataType::dtPeopleName, 0))));
        EXPECT_TRUE(female.contains(builder->GetResource(TextRequest(TAutoFitTextDataType::dtPeopleName, 1))));
        both << builder->GetResource(TextRequest(TAutoFitTextDataType::dtPeopleName, 2));
        const QString mail = builder->GetResource(TextRequest(TAutoFitTextDataType::dtEmail));
        EXPECT_TRUE(QRegularExpression("^(anna|bert|cleo)@example\\.(com|org)$").match(mail).hasMatch())
            << mail.toStdString();
    }
    // Equality needs all eight names to turn up in the 200 draws, not just names from the right
    // lists. The fixed seed keeps the outcome the same from run to run.
    EXPECT_EQ(both, QSet<QString>(male.begin(), male.end()) + QSet<QString>(female.begin(), female.end()))
        << "both kinds draw from the male and the female list";
}

TEST(AutoFitTextValues, DateFormatsFollowTheirLetters)
{
    const QDateTime at(QDate(2021, 3, 4), QTime(5, 6, 7));
    EXPECT_EQ(TAutoFitStringResourceBuilder::FormatDate(at, "HH:mm"), "05:06") << "no year: a time";
    EXPECT_EQ(TAutoFitStringResourceBuilder::FormatDate(at, "yyyy-MM-dd"), "2021-03-04");
    EXPECT_EQ(TAutoFitStringResourceBuilder::FormatDate(at, "yyyy-MM-dd hh:mm"),
              QLocale::system().toString(at, QLocale::ShortFormat))
        << "a year and an hour: the locale's own form";

    const auto builder = SeededBuilder(TAutoFitType::ftText, 3);
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 50; ++i) {
        const QDate date = QDate::fromString(
            builder->GetResource(TextRequest(TAutoFitTextDataType::dtDates, QStringLiteral("yyyy-MM-dd"))),
            "yyyy-MM-dd");
        ASSERT_TRUE(date.isValid());
        EXPECT_LE(date, today);
        // Dates go back about ten years from today; eleven leaves a margin of a year at the old
        // end, while today itself is the newest date allowed.
        EXPECT_GT(date, today.addYears(-11));
    }
}

TEST(AutoFitTextValues, PlaceholderTextKeepsItsLengthLimits)
{
    for (const bool multi : {false, true})
        for (quint32 seed = 1; seed <= 300; ++seed) {
            // A fresh generator per seed means that a seed named in a failure can be run by
            // itself.
            auto generator = std::make_shared<QRandomGenerator>(seed);
            TAutoFitPlaceholderText text([generator](int n) { return int(generator->bounded(n)); });
            const QString value = text.Text(10, 30, multi);
            ASSERT_LE(value.size(), 30) << seed;
            ASSERT_FALSE(value.isEmpty()) << seed;
            EXPECT_EQ(value, value.trimmed());
            // Double blanks are refused for single-line text only; with multi set this check
            // cannot fail.
            EXPECT_FALSE(value.contains("  ") && !multi) << value.toStdString();
        }
    auto generator = std::make_shared<QRandomGenerator>(5u);
    TAutoFitPlaceholderText text([generator](int n) { return int(generator->bounded(n)); });
    EXPECT_GE(text.Text(200, 400, true).size(), 150) << "long requests come close to their length";
}

// Distinct values while the source has them; a source of fewer values than
// asked for still gives a full list.
TEST(AutoFitTextValues, ListsHoldDistinctValuesAsFarAsTheSourceAllows)
{
    const auto builder = SeededBuilder(TAutoFitType::ftText, 11);
    const QStringList four = builder->GetResources(TextRequest(TAutoFitTextDataType::dtPeopleName, 0), 4);
    EXPECT_EQ(QSet<QString>(four.begin(), four.end()).size(), 4);
    // Six from four names: the list is filled up with two repeats, while the request for four had
    // to give four different names.
    const QStringList six = builder->GetResources(TextRequest(TAutoFitTextDataType::dtPeopleName, 0), 6);
    EXPECT_EQ(six.size(), 6);
    EXPECT_EQ(QSet<QString>(six.begin(), six.end()).size(), 4);
}

// ---- Picture values.

TEST(AutoFitPictureValues, FilesOfTheCategoryFolderRepeatOnlyWhenAllWereTaken)
{
    InstallResources();
    TAutoFitImageResourceBuilder builder;
    TAutoFitParams params;
    params.FitType = TAutoFitType::ftImage;
    params.ImageCategory = "avatar";
    const QStringList files = {Folder() + "/image/avatar/a1.png", Folder() + "/image/avatar/a2.png"};
    for (int i = 0; i < 20; ++i) {
        const QStringList three = builder.GetResources(params, 3);
        ASSERT_EQ(three.size(), 3);
        // With two files and three places, the first two hold both files in either order, and only
        // the third repeats one.
        EXPECT_EQ(QSet<QString>(three.begin(), three.begin() + 2), QSet<QString>(files.begin(), files.end()));
        EXPECT_TRUE(files.contains(three[2]));
        EXPECT_TRUE(files.contains(builder.GetResource(params)));
    }
    // A category is taken as the name of a folder below image. Paths that lead elsewhere, an
    // absolute path and an empty name give an empty result, like a folder without files, and not
    // an exception.
    for (const char* category : {"empty", "missing", "..", "../avatar", "/etc", ""}) {
        params.ImageCategory = category;
        EXPECT_TRUE(builder.GetResource(params).isEmpty()) << category;
        EXPECT_TRUE(builder.GetResources(params, 2).isEmpty()) << category;
    }
}

TEST(AutoFitPictureValues, UnknownFillTypeIsRefused)
{
    EXPECT_THROW(CreateAutoFitResourceBuilder(TAutoFitType(7)), EKarvexError);
}
