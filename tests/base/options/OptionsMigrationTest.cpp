/*
 * Runs the migration of an old options file on real files in a temporary folder and judges the
 * outcome in two ways. PairOf reads raw JSON pairs, which shows what was written and what was left
 * out, while LoadAppOptionFile shows what the options make of the same file, including values that
 * have no pair in it. MigrateOldOptions gets only the folder and finds both files by name, so each
 * test must put its input in place before the call.
 */
#include "base/options/UOptionsMigration.h"

#include "base/options/UPlotvaneOptionsFile.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <gtest/gtest.h>

namespace {

using namespace TestSupport;
using namespace UPlotvaneOptionsTypes;

// The compact JSON of the pair at "section/key" (or "key") of the file;
// "<absent>" when there is none.
std::string PairOf(const QString& file, const QString& path)
{
    const QByteArray text = ReadAll(file);
    rapidjson::Document document;
    document.Parse(text.constData(), size_t(text.size()));
    if (document.HasParseError())
        return "<no JSON>";
    const rapidjson::Value* node = &document;
    // The walk starts at the root and goes one level down for each part of the path:
    // "proxy/ProxyPort" steps into the "proxy" object and then to its 1080.
    for (const QString& key : path.split(QLatin1Char('/'))) {
        const QByteArray name = key.toUtf8();
        // IsObject has to come first, because HasMember asserts on a value that is not an object.
        // A path that leads through a plain value therefore ends as absent.
        if (!node->IsObject() || !node->HasMember(name.constData()))
            return "<absent>";
        node = &(*node)[name.constData()];
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // Texts keep their quotes in this output, so an expectation can tell the number 2 from the
    // text "2".
    node->Accept(writer);
    return buffer.GetString();
}

class OptionsMigrationTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so Folder must stay ahead of the two
    // paths built from it.
    QString Folder = NewTempFolder();
    QString OldFile = Folder + QStringLiteral("/options.vko");
    QString NewFile = Folder + QStringLiteral("/options2.vko");
};

TEST_F(OptionsMigrationTest, CheckAsksForAVersionText)
{
    EXPECT_TRUE(NeedsOptionsMigration(Folder)) << "no options file";
    struct TCase {
        const char* Content;
        bool Needed;
    };
    // The key is found in either letter case, and an empty text counts as no version. Content that
    // is not JSON, or whose root is no object, needs no migration, although a missing file does.
    const TCase cases[] = {
        {R"({"Version":"1.0"})", false},
        {R"({"version":"2"})", false},
        {R"({"Version":""})", true},
        {R"({"NetworkMode":1})", true},
        {"not json", false},
        {R"([{"Version":""}])", false},
    };
    for (const TCase& c : cases) {
        WriteAll(NewFile, c.Content);
        EXPECT_EQ(NeedsOptionsMigration(Folder), c.Needed) << c.Content;
    }
}

TEST_F(OptionsMigrationTest, OldFileIsConvertedAndReadByTheOptions)
{
    QFile::copy(FixturePath(QStringLiteral("options/old-options.vko")), OldFile);
    ASSERT_TRUE(NeedsOptionsMigration(Folder));
    MigrateOldOptions(Folder);
    ASSERT_TRUE(QFile::exists(OldFile)) << "the old file stays";

    struct TPair {
        const char* Path;
        const char* Json;
    };
    // Json is the exact text from PairOf, so Booleans and enum names are quoted and numbers stand
    // bare. Colours are unsigned ARGB: as a signed 32-bit number 4282501078 is -12466218, and
    // adding 2^32 gives the unsigned form, 0xFF41C7D6.
    const TPair expected[] = {
        {"Version", R"("1.0")"},
        {"NetworkMode", "2"}, // found under another letter case
        {"IsShowStartupForm", R"("False")"},
        {"IsShowAD", R"("False")"},
        {"IsUseSingleLetterShortcut", R"("True")"},
        {"OpenProjectFilename", R"("/home/alice/Designs/shop.vp")"},
        {"CropSize", "\"(320,480)\""},
        {"proxy/ProxyType", R"("PtSocksProxy")"},
        {"proxy/ProxyPort", "1080"},
        {"worker/IsShowRuler", R"("True")"},
        {"worker/GridSize", "<absent>"}, // "abc" is no number
        {"worker/GridLineColor", "4282501078"}, // a signed colour of an older version
        {"worker/SnapLineColor", "4278255360"},
        {"worker/RulerMode", R"("rmPercent")"},
        {"worker/LastLinkAnimateType", "<absent>"},
        {"preview/ControllerQuickToolBarPos", "\"(40,-12)\""},
        {"preview/PreviewZoomMode", R"("PzSmall")"},
        {"preview/PreviewShellOS", R"("SoAndroid")"},
        {"preview/PreviewShellDrawMode", R"("SmWireframe")"},
        {"preview/PreviewScale", "1.5"},
        {"project/IsValidateAlertDeleteMorePage", R"("True")"},
        {"export/TreeExportScope", R"("esSelNodes")"},
        {"export/TreeBackgroundColor", "4294967295"},
        {"update", "<absent>"}, // nothing about updates in the old file
    };
    for (const TPair& pair : expected)
        EXPECT_EQ(PairOf(NewFile, QString::fromLatin1(pair.Path)), pair.Json) << pair.Path;
    // The whole text is searched and not a single pair, so the clear password would be found under
    // whatever key it was written.
    EXPECT_FALSE(ReadAll(NewFile).contains("s3cret")) << "the proxy password is not copied in clear";
    EXPECT_FALSE(NeedsOptionsMigration(Folder)) << "a migrated file is not migrated again";

    const auto o = LoadAppOptionFile(NewFile);
    EXPECT_EQ(o->NetworkMode, 2);
    EXPECT_FALSE(o->IsShowImportOldFavorites);
    EXPECT_EQ(o->ComponentSkinType, TVellComponentSkinType::McWireframe);
    EXPECT_EQ(o->CreatePageWithLinkTitle, QStringLiteral("New page"));
    EXPECT_EQ(o->LeftPanelExpandWidth, 310);
    EXPECT_FALSE(o->IsRightPanelVisible);
    EXPECT_EQ(o->InteractionPanelHeight, 240);
    // The stored text "(320,480)" is read as width, then height.
    EXPECT_EQ(o->CropSize, QSize(320, 480));
    EXPECT_EQ(o->Proxy()->ProxyType, TProxyType::PtSocksProxy);
    EXPECT_EQ(o->Proxy()->ProxyIpAdress, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(o->Proxy()->ProxyUsername, QStringLiteral("alice"));
    // The full password comes back although the raw text was just shown not to contain it, so the
    // stored form has to be reversible.
    EXPECT_EQ(o->Proxy()->ProxyPassword, QStringLiteral("s3cret-pw"));
    // The file has no "update" section, so this is the value the options have without one.
    EXPECT_TRUE(o->Update()->IsCheckUpdate);
    EXPECT_EQ(o->Assets()->CustomComLibSortType, TAssetSortType::stSortByDate);
    EXPECT_EQ(o->Assets()->LastImageLibName, QStringLiteral("Icons 2"));
    EXPECT_FALSE(o->Worker()->IsDisplayBadLinkFrm);
    EXPECT_EQ(o->Worker()->PageworkerShellMode, TShellOS::SoAndroid);
    EXPECT_TRUE(o->Worker()->IsShowGrid);
    // No GridSize pair was written, because "abc" is no number, so 10 is what the options hold
    // when the pair is absent.
    EXPECT_EQ(o->Worker()->GridSize, 10);
    EXPECT_EQ(o->Worker()->GroupFreezeBgTransparency, TFreezeState::FsVisible);
    EXPECT_TRUE(o->Preview()->IsPreviewDisplayLinkArea);
    EXPECT_EQ(o->Preview()->ControllerQuickToolBarPos, QPoint(40, -12));
    EXPECT_EQ(o->Preview()->PreviewShellDrawMode, TShellDrawMode::SmWireframe);
    // 1.5 has an exact binary form, so floats can be compared for equality here.
    EXPECT_EQ(o->Preview()->PreviewScale, 1.5f);
    EXPECT_FALSE(o->Project()->IsAutoBackup);
    EXPECT_EQ(o->Project()->CleanBackupDirSize, 500);
    EXPECT_EQ(o->ExportData()->AppTargetDir, QStringLiteral("/home/alice/Export"));
    EXPECT_FALSE(o->ExportData()->IsAppExportMacApp);
    EXPECT_EQ(o->ExportData()->PicZoomScale, 2);
    EXPECT_EQ(o->ExportData()->PicPictureExtension, QStringLiteral("png"));
    EXPECT_TRUE(o->ExportData()->IsPicTransparent);
    EXPECT_EQ(o->ExportData()->HtmlBackgroundColor, 0xFFFFFF00u);
    EXPECT_EQ(o->ExportData()->HtmlShellOS, QStringLiteral("Android"));
    EXPECT_FALSE(o->ExportData()->IsTreeGradient);
}

TEST_F(OptionsMigrationTest, ExistingPairsAreKeptOrReplacedAndOnlyOldKeysCopied)
{
    WriteAll(OldFile, R"({"app":{"networkMode":2,"isShowRuler":true}})");
    // Each pair stands for one outcome: NetworkMode is replaced by the old value,
    // LeftPanelExpandWidth has no old counterpart and stays, the text under "worker" gives way to
    // an object, and the empty "version" makes the migration due.
    WriteAll(NewFile, R"({"NetworkMode":5,"LeftPanelExpandWidth":300,"worker":"broken","version":""})");
    ASSERT_TRUE(NeedsOptionsMigration(Folder));
    MigrateOldOptions(Folder);
    EXPECT_EQ(PairOf(NewFile, QStringLiteral("NetworkMode")), "2");
    EXPECT_EQ(PairOf(NewFile, QStringLiteral("LeftPanelExpandWidth")), "300");
    EXPECT_EQ(PairOf(NewFile, QStringLiteral("worker")), R"({"IsShowRuler":"True"})");
    EXPECT_EQ(PairOf(NewFile, QStringLiteral("update")), "<absent>");
    // PairOf matches names exactly, so this shows that the lower-case key is gone and was not just
    // joined by "Version".
    EXPECT_EQ(PairOf(NewFile, QStringLiteral("version")), "<absent>");
    EXPECT_EQ(PairOf(NewFile, QStringLiteral("Version")), R"("1.0")");
}

TEST_F(OptionsMigrationTest, NothingIsWrittenWithoutAReadableOldFileOrOverAnUnreadableNewOne)
{
    // An empty folder counts as needing migration, yet without a source the call must not leave a
    // new file behind.
    MigrateOldOptions(Folder);
    EXPECT_TRUE(QDir(Folder).isEmpty()) << "no old file";

    WriteAll(OldFile, "{ broken");
    MigrateOldOptions(Folder);
    EXPECT_FALSE(QFile::exists(NewFile));

    // The old file is made readable again so that the unreadable new file is the one reason left
    // for writing nothing.
    WriteAll(OldFile, R"({"app":{"networkMode":2}})");
    WriteAll(NewFile, "not json");
    MigrateOldOptions(Folder);
    EXPECT_EQ(ReadAll(NewFile), "not json");
}

} // namespace
