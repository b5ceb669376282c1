/*
 * Checks the component catalogue: reading it from the built-in resource or from JSON text, cutting
 * and finding pictures, filtering by platform, quick search, history and display names. A manager
 * is given a skin with Init and is then loaded; a locale source, where one is needed, is set
 * before that. AllModels holds the kinds as read, while Models, GetCount and GetItem follow the
 * chosen platform. FindModel only looks a kind up, whereas GetModel also loads its picture. Titles
 * come from the global message table and are cached in the models, so tests that depend on a title
 * set the text before loading or reset the cache.
 */
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellComModelsPictures.h"
#include "model/components/core/UVellComDefaultDataJson.h"

#include "base/core/Error.h"
#include "base/utils/USysUtils.h"
#include "base/texts/UMessageID.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// The order matches the six columns of "width" and "height" in the expected table, which are read
// by the same index. Reordering one without the other compares the wrong platforms.
const TVellPlatform Platforms[] = {TVellPlatform::MtMobile, TVellPlatform::MtPad,   TVellPlatform::MtWeb,
                                   TVellPlatform::MtDesktop, TVellPlatform::MtBlank, TVellPlatform::MtCustom};

// Init comes before Load because the skin decides which assets are read. The locale is fixed to
// English so that results do not depend on the machine. A failed load is recorded as a test
// failure, but the manager is still returned.
std::unique_ptr<TVellComModelManager> Catalogue(TVellComponentSkinType skin = TVellComponentSkinType::McWireframe)
{
    auto manager = std::make_unique<TVellComModelManager>();
    manager->SetLocaleSource([] { return TVellLanguageLocale::mslEnglish; });
    manager->Init(skin);
    EXPECT_TRUE(manager->Load());
    return manager;
}

// The result of the load is not checked here, so callers have to test what was read, as they do
// with the number of models.
std::unique_ptr<TVellComModelManager> CatalogueFromText(const char* json)
{
    auto manager = std::make_unique<TVellComModelManager>();
    manager->SetLocaleSource([] { return TVellLanguageLocale::mslEnglish; });
    manager->Init(TVellComponentSkinType::McWireframe);
    manager->LoadFromText(QByteArray(json));
    return manager;
}

QStringList IdsOf(const QList<TVellComModel*>& models)
{
    QStringList ids;
    for (const TVellComModel* model : models)
        ids << model->TypeID();
    return ids;
}

// Sets the current-language text of one message for the length of a test.
class MessageTextScope {
public:
    // The old text is read in the initialiser list, before the body overwrites it. Scopes for the
    // same message can be nested, since they end in reverse order and each puts back what it
    // found.
    MessageTextScope(TVellMessageID id, const QString& text)
        : FId(id)
        , FOld(MessageText(id))
    {
        MessageTexts[MessageIndex(id)] = text;
    }
    // Runs as well when a failed ASSERT returns from the test early, so a changed text does not
    // reach the next test.
    ~MessageTextScope() { MessageTexts[MessageIndex(FId)] = FOld; }

private:
    TVellMessageID FId;
    QString FOld;
};

// An unknown name fails the test but still returns a zero ID, so the caller carries on.
TVellMessageID MessageIdOf(const char* name)
{
    TVellMessageID id{};
    EXPECT_TRUE(MessageIdFromName(QString::fromLatin1(name), id)) << name;
    return id;
}

// ---- The built-in catalogue, pinned kind by kind ----

TEST(ComModelsBuiltin, EveryKindMatchesTheExpectedTable)
{
    const auto manager = Catalogue();
    const rapidjson::Document expected =
        ComJson::Parse(TestSupport::ReadAll(TestSupport::FixturePath("components/catalogue_expected.json")));
    // Stops the test if the sizes differ, because the loop indexes both lists by the same
    // position. Comparing by position also pins the order of the catalogue.
    ASSERT_EQ(manager->AllModels().size(), expected.Size());
    for (rapidjson::SizeType i = 0; i < expected.Size(); ++i) {
        const rapidjson::Value& want = expected[i];
        TVellComModel& model = *manager->AllModels()[i];
        SCOPED_TRACE(model.TypeID().toStdString());
        EXPECT_EQ(model.TypeID(), ComJson::Text(want, "ID"));
        // A kind without a category is compared as an empty string.
        EXPECT_EQ(model.ComClassify() ? EnumToText(*model.ComClassify()) : QString(), ComJson::Text(want, "category"));

        TVellPlatforms platforms;
        for (const auto& name : want["platforms"].GetArray()) {
            TVellPlatform platform{};
            ASSERT_TRUE(EnumFromText(ComJson::ToQString(name), platform));
            platforms.Include(platform);
        }
        EXPECT_EQ(model.SupportPlatforms(), platforms);
        for (int p = 0; p < 6; ++p) {
            EXPECT_EQ(model.GetMeasureWidthByPlatform(Platforms[p]), want["width"][p].GetInt()) << p;
            EXPECT_EQ(model.GetMeasureHeightByPlatform(Platforms[p]), want["height"][p].GetInt()) << p;
        }
        // Colours, alphas and flags are picked by their position in the table's arrays, and not
        // every position is compared here.
        EXPECT_EQ(model.GetTextColor(), want["colors"][2].GetUint());
        EXPECT_EQ(model.GetInterlaceColor(), want["colors"][3].GetUint());
        EXPECT_DOUBLE_EQ(model.GetTextAlpha(), want["alphas"][2].GetDouble());
        EXPECT_EQ(model.GetIsParseText(), want["flags"][0].GetBool());
        EXPECT_EQ(!model.ThumbBmp2x().isNull(), want["flags"][2].GetBool());
        EXPECT_EQ(model.GetPadding(), QMarginsF());

        const auto& assets = want["assets"];
        ASSERT_EQ(model.ImageAssetData().size(), assets.Size());
        for (rapidjson::SizeType a = 0; a < assets.Size(); ++a) {
            const TVellModelAssetData& asset = *model.ImageAssetData()[a];
            EXPECT_EQ(asset.ID(), ComJson::ToQString(assets[a][0]));
            // The four numbers are left, top, right and bottom. They are passed as two corner
            // points because the four-number QRectF constructor would take the last two as width
            // and height.
            EXPECT_EQ(asset.Scale9(), QRectF(QPointF(assets[a][1].GetDouble(), assets[a][2].GetDouble()),
                                             QPointF(assets[a][3].GetDouble(), assets[a][4].GetDouble())));
        }
        const auto& bg = want["bg"];
        // The corners start at index 1, and an empty "bg" stands for a kind without a centre
        // rectangle.
        const QRectF content = bg.Empty() ? QRectF()
                                          : QRectF(QPointF(bg[1].GetDouble(), bg[2].GetDouble()),
                                                   QPointF(bg[3].GetDouble(), bg[4].GetDouble()));
        EXPECT_EQ(model.GetScale9ContentRect(), content);
    }
}

TEST(ComModelsBuiltin, KindsReadTheirOwnExtraMembersThroughData)
{
    const auto manager = Catalogue();
    const TVellComModel* keyboard = manager->FindModel("Keyboard");
    ASSERT_NE(keyboard, nullptr);
    // Data() gives access to the kind's JSON, so a member that only one kind has needs no accessor
    // in the model.
    EXPECT_EQ(ComJson::Int(keyboard->Data(), "landscapeWidth"), 522);
    const TVellComModel* browser = manager->FindModel("BrowserWindow");
    ASSERT_NE(browser, nullptr);
    const rapidjson::Value* wireframe = ComJson::Array(browser->Data(), "wireframe");
    ASSERT_NE(wireframe, nullptr);
    // Index 1 is the second object of the array. The rectangle is still plain text at this level
    // and is not parsed.
    EXPECT_EQ(ComJson::Text((*wireframe)[1], "url_rect"), "(148,42,38,60)");
    // Only "textAlpha" is read; the resource's "textColorAlpha" leaves it at 1.
    EXPECT_EQ(manager->FindModel("Shape")->GetTextAlpha(), 1);
    EXPECT_EQ(manager->FindModel("Link")->GetTextColor(), 0xFF9C6C0Eu);
}

// ---- Pictures ----

class ComModelsPictures : public ::testing::TestWithParam<TVellComponentSkinType> {};

TEST_P(ComModelsPictures, EveryKindResolvesToItsPictures)
{
    const auto manager = Catalogue(GetParam());
    for (const QImage* shared : {&manager->SeparatorBmp(), &manager->CheckMarkBmp(), &manager->DotBmp(),
                                 &manager->HLineBmp(), &manager->VLineBmp()})
        EXPECT_FALSE(shared->isNull());
    for (const auto& owned : manager->AllModels()) {
        TVellComModel* model = manager->GetModel(owned->TypeID());
        // GetModel must hand out the manager's own object and not a copy, since the pictures it
        // loads are kept in the model.
        ASSERT_EQ(model, owned.get());
        SCOPED_TRACE(model->TypeID().toStdString());
        const QString thumb = ComThumbsFolder(GetParam()) + "/" + model->TypeID().toLower();
        EXPECT_TRUE(ComPictureExists(thumb)) << "no picture of its own";
        EXPECT_FALSE(model->ThumbBmp().isNull());
        // The double-size thumbnail is optional, but where there is one it must be exactly twice
        // the plain one in both directions.
        if (!model->ThumbBmp2x().isNull()) {
            EXPECT_EQ(model->ThumbBmp2x().size(), model->ThumbBmp().size() * 2);
        }

        const QRectF content = model->GetScale9ContentRect();
        // The centre rectangle is measured in pixels of the kind's picture, so it has to lie
        // within it. This is checked for the wireframe skin only.
        if (GetParam() == TVellComponentSkinType::McWireframe && !content.isNull()) {
            ASSERT_FALSE(model->AssetBmp().isNull());
            EXPECT_TRUE(QRectF(QPointF(), QSizeF(model->AssetBmp().size())).contains(content));
        }
        for (const auto& asset : model->ImageAssetData()) {
            const QImage bitmap = asset->GetResourceBitmap();
            ASSERT_FALSE(bitmap.isNull()) << asset->ID().toStdString();
            // With a centre that ended past the bitmap, the right or bottom parts would get a
            // negative size. A right edge of 150 on a picture 146 wide would leave -4.
            EXPECT_LE(asset->Scale9().right(), bitmap.width()) << asset->ID().toStdString();
            EXPECT_LE(asset->Scale9().bottom(), bitmap.height()) << asset->ID().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, ComModelsPictures,
                         ::testing::Values(TVellComponentSkinType::McWireframe, TVellComponentSkinType::McSketch));

TEST(ComModelsPictures, KindPictureIsCutIntoNineParts)
{
    const auto manager = Catalogue();
    const TVellComModel* found = manager->FindModel("EditToolbar");
    ASSERT_NE(found, nullptr);
    // Has to be checked before GetModel below, which loads the picture.
    EXPECT_FALSE(found->IsAssetLoaded());
    TVellComModel* model = manager->GetModel("EditToolbar");
    ASSERT_TRUE(model->IsAssetLoaded());
    // The parts below follow from this size and the centre. The columns are 140, 1 and 5 wide,
    // together 146, and the rows are 2, 23 and 2 high, together 27. A picture of another size
    // would change the right and bottom parts.
    ASSERT_EQ(model->AssetBmp().size(), QSize(146, 27));
    // Centre (140, 2) - (141, 25).
    EXPECT_EQ(model->LT(), QRectF(0, 0, 140, 2));
    EXPECT_EQ(model->T(), QRectF(140, 0, 1, 2));
    EXPECT_EQ(model->RT(), QRectF(141, 0, 5, 2));
    EXPECT_EQ(model->L(), QRectF(0, 2, 140, 23));
    EXPECT_EQ(model->R(), QRectF(141, 2, 5, 23));
    EXPECT_EQ(model->LB(), QRectF(0, 25, 140, 2));
    EXPECT_EQ(model->B(), QRectF(140, 25, 1, 2));
    EXPECT_EQ(model->RB(), QRectF(141, 25, 5, 2));

    // A kind picture without a centre rectangle is drawn whole.
    TVellComModel* qr = manager->GetModel("QRCode");
    EXPECT_FALSE(qr->AssetBmp().isNull());
    EXPECT_EQ(qr->L(), QRectF());
    // No "bg": no kind picture.
    EXPECT_TRUE(manager->GetModel("Button")->AssetBmp().isNull());
}

TEST(ComModelsPictures, NamesIgnoreLetterCaseAndDoubleSizeDoublesThePicture)
{
    // Differs in both letter case and skin folder, yet must lead to the same file, so the two
    // skins share this drawing.
    EXPECT_EQ(ComPictureSource("components/wireframe/StatusBar(IOS)").FileName,
              ComPictureSource("components/sketch/statusbar(ios)").FileName);
    EXPECT_EQ(ComPictureSource("components/wireframe/commons/Dot").FileName, ":/pictures/commons/dot.svg");
    // The "_2x" ending is turned into a scale of 2, which is why the loaded picture below is twice
    // as wide and high as the plain one.
    EXPECT_EQ(ComPictureSource("thumbs/wireframe/button_2x").Scale, 2);
    const QImage one = LoadComPicture("thumbs/wireframe/button");
    EXPECT_EQ(LoadComPicture("thumbs/sketch/BUTTON_2x").size(), one.size() * 2);
    // The two loaders differ on a missing picture: LoadComPicture throws, while TryLoadComPicture
    // returns a null image that the caller has to test for.
    EXPECT_THROW(LoadComPicture("thumbs/wireframe/nosuchkind"), EPlainError);
    EXPECT_TRUE(TryLoadComPicture("components/wireframe/nosuchpicture").isNull());
    EXPECT_EQ(RemoveFileExt("iphone.png"), "iphone");
    // A dot counts as the start of an extension only after the last slash, so the one in the
    // folder name is left alone.
    EXPECT_EQ(RemoveFileExt("dir.x/name"), "dir.x/name");
}

// Every kind shows a thumbnail and every picture of the catalogue has ink;
// both sheets are written for a person to look at.
TEST(ComModelsPictures, EveryKindShowsItsThumbnailAndPictures)
{
    const auto manager = Catalogue();
    // Counts a pixel that is not fully clear and is darker than grey 240, so the white ground of
    // the sheet never counts as ink.
    const auto ink = [](QRgb p) { return qAlpha(p) > 0 && qGray(p) < 240; };
    const int columns = 16, cell = 56;
    // Rounds up so that a partly filled last row gets its space: 17 kinds give (17 + 15) / 16 = 2
    // rows.
    const int rows = int(manager->AllModels().size() + columns - 1) / columns;
    QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int i = 0;
    for (const auto& model : manager->AllModels()) {
        // Leaves a margin of 4 pixels on each side of a 56 pixel cell, so 48 by 48 remain. Item 17
        // is in column 1 of row 1 and starts at (60, 60). The counting loop below must use the
        // same formula.
        const QRect place((i % columns) * cell + 4, (i / columns) * cell + 4, cell - 8, cell - 8);
        painter.drawImage(place.topLeft(), model->ThumbBmp());
        ++i;
    }
    // Painting has to be finished before the sheet is saved and its pixels are counted.
    painter.end();
    TestSupport::SaveImageForReview(sheet, "catalogue_thumbnails");
    i = 0;
    for (const auto& model : manager->AllModels()) {
        const QRect place((i % columns) * cell + 4, (i / columns) * cell + 4, cell - 8, cell - 8);
        EXPECT_GT(TestSupport::MatchingCount(sheet, place, ink), 20) << model->TypeID().toStdString();
        ++i;
    }

    QList<QImage> pictures;
    QStringList owners;
    for (const auto& owned : manager->AllModels()) {
        // Goes through GetModel because the kind picture is loaded on demand; the owned model
        // alone might still have a null one.
        TVellComModel* model = manager->GetModel(owned->TypeID());
        if (!model->AssetBmp().isNull()) {
            pictures << model->AssetBmp();
            owners << model->TypeID();
        }
        for (const auto& asset : model->ImageAssetData()) {
            // The catalogue names a picture left blank on purpose "Empty".
            if (asset->ID().startsWith(QStringLiteral("Empty"), Qt::CaseInsensitive))
                continue;
            pictures << asset->GetResourceBitmap();
            owners << model->TypeID() + QStringLiteral(" ") + asset->ID();
        }
    }
    const int big = 128;
    // Eight columns of 128 pixels. The division comes before the multiplication, so whole rows are
    // counted first: 9 pictures give 16 / 8 = 2 rows and a height of 256.
    QImage assets(columns / 2 * big, int(pictures.size() + columns / 2 - 1) / (columns / 2) * big,
                  QImage::Format_ARGB32_Premultiplied);
    assets.fill(Qt::white);
    QPainter assetPainter(&assets);
    for (int k = 0; k < pictures.size(); ++k) {
        // Pictures are only ever shrunk, to fit 120 by 120 with their proportions kept. Smaller
        // ones are drawn at their own size. The ink check below uses the unscaled picture.
        const QImage fitted = pictures[k].width() > big - 8 || pictures[k].height() > big - 8
                                  ? pictures[k].scaled(big - 8, big - 8, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                  : pictures[k];
        assetPainter.drawImage(QPoint((k % (columns / 2)) * big + 4, (k / (columns / 2)) * big + 4), fitted);
        // A picture may be white on clear (drawn on a coloured plate); it
        // still has to cover some of its own area.
        EXPECT_GT(TestSupport::MatchingCount(pictures[k], pictures[k].rect(), [](QRgb p) { return qAlpha(p) > 127; }), 0)
            << owners[k].toStdString();
    }
    assetPainter.end();
    TestSupport::SaveImageForReview(assets, "catalogue_pictures");
}

// ---- Platforms, quick search and history ----

TEST(ComModelsManager, PlatformFiltersKeepResourceOrder)
{
    const auto manager = Catalogue();
    manager->SetPlatforms(TVellPlatform::MtMobile);
    QStringList mobile = IdsOf(manager->Models());
    EXPECT_TRUE(mobile.contains("PopupMenu"));
    EXPECT_TRUE(mobile.contains("TopField"));
    EXPECT_FALSE(mobile.contains("IPhone"));
    EXPECT_FALSE(mobile.contains("PageControl"));
    EXPECT_EQ(mobile.front(), "Button");

    manager->SetPlatforms(TVellPlatform::MtDesktop);
    const QStringList desktop = IdsOf(manager->Models());
    EXPECT_FALSE(desktop.contains("PopupMenu"));
    EXPECT_TRUE(desktop.contains("IPhone"));
    EXPECT_EQ(manager->Platforms(), TVellPlatform::MtDesktop);
    // The count is that of the filtered list, not of the whole catalogue.
    EXPECT_EQ(manager->GetCount(), desktop.size());
    EXPECT_LT(desktop.indexOf("IPhone"), desktop.indexOf("TableView"));

    manager->SetPlatforms(TVellPlatform::MtPad);
    EXPECT_TRUE(IdsOf(manager->Models()).contains("SlidingDrawer"));
    manager->SetPlatforms(TVellPlatform::MtCustom);
    EXPECT_TRUE(IdsOf(manager->Models()).contains("Button"));
    EXPECT_FALSE(IdsOf(manager->Models()).contains("AlertWindow"));
}

TEST(ComModelsManager, OnlyKindsWithACategoryHaveASearchEntry)
{
    // Must stand before the catalogue is loaded, because loading reads the titles of kinds with a
    // category for their search entries.
    const MessageTextScope button(MessageIdOf("msgComTitleButton"), "Button");
    const auto manager = Catalogue();
    manager->SetPlatforms(TVellPlatform::MtMobile);
    const QStringList ids = IdsOf(manager->Models());
    for (const char* without : {"Triangle", "TopField", "BigTitle", "ComboBox"})
        EXPECT_EQ(manager->GetItem(int(ids.indexOf(without))), nullptr) << without;
    // GetItem takes a position in the filtered list, so the index is looked up among the mobile
    // IDs and would be wrong after another SetPlatforms.
    const auto entry = manager->GetItem(int(ids.indexOf("Button")));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetKey(), "Button");
    EXPECT_EQ(entry->GetDisplayName(), "Button");
    // In English the match text is just this one word, without the initials that the Chinese
    // locale adds.
    EXPECT_EQ(entry->GetMatchContent(), "Button");
    EXPECT_FALSE(entry->GetBitmap().isNull());
    // Positions before the start and just past the end both give null instead of failing.
    EXPECT_EQ(manager->GetItem(-1), nullptr);
    EXPECT_EQ(manager->GetItem(manager->GetCount()), nullptr);
}

TEST(ComModelsManager, ChineseMatchTextJoinsIdInitialsNameAndSearchText)
{
    const MessageTextScope dot(MessageIdOf("msgComTitleDataGrid"), "Data grid");
    auto manager = std::make_unique<TVellComModelManager>();
    manager->SetLocaleSource([] { return TVellLanguageLocale::mslChinese; });
    manager->Init(TVellComponentSkinType::McWireframe);
    // The kind needs a category to get a search entry, and "all" offers it on every platform, so
    // it is found at position 0.
    ASSERT_TRUE(manager->LoadFromText(R"({"comModels":[
        {"ID":"DataGrid","classify":{"owner":"McBasic"},"platform":[{"owner":"all"}],"searchText":"wenzibiaoge"}]})"));
    const auto entry = manager->GetItem(0);
    ASSERT_NE(entry, nullptr);
    const QString initials = TextToPinyinInitials("Data grid");
    // The initials appear twice, the second time with their first letter replaced by "t": initials
    // "xyz" would give "xyz,tyz". The ID comes first, and the title and the search text follow.
    EXPECT_EQ(entry->GetMatchContent(),
              "DataGrid," + initials + ",t" + initials.mid(1) + ",Data grid,wenzibiaoge");
}

TEST(ComModelsManager, HistoryKeepsTheTwelveNewest)
{
    const auto manager = Catalogue();
    QStringList added;
    // Adds one more than the history holds, so the very first kind must drop out.
    for (int i = 0; i < 13; ++i) {
        added << manager->AllModels()[i]->TypeID();
        manager->AddHistory(added.back());
    }
    // Skips the dropped kind and reverses the rest, since the history lists the newest first.
    QStringList newest = added.mid(1);
    std::reverse(newest.begin(), newest.end());
    EXPECT_EQ(IdsOf(manager->HistoryModels()), newest);

    // Adding the kind that is already in front changes nothing.
    manager->AddHistory(added.back());
    EXPECT_EQ(IdsOf(manager->HistoryModels()), newest);

    // A kind already in the history is moved to the front and not listed twice, so the size stays
    // the same.
    manager->AddHistory(added[3]);
    EXPECT_EQ(IdsOf(manager->HistoryModels()).front(), added[3]);
    EXPECT_EQ(manager->HistoryModels().size(), ComHistoryCapacity);
    EXPECT_EQ(IdsOf(manager->HistoryModels()).count(added[3]), 1);

    // The history stores names, and an unknown one takes a place and pushes out the oldest. It has
    // no model to show, so 11 of the 12 places are listed.
    manager->AddHistory("NoSuchKind");
    EXPECT_EQ(manager->HistoryModels().size(), ComHistoryCapacity - 1);
    manager->AddHistory("Timer");
    EXPECT_EQ(IdsOf(manager->HistoryModels()).front(), "Timer");
    // Neither adding a kind to the history nor listing it loads its picture.
    EXPECT_FALSE(manager->FindModel("Timer")->IsAssetLoaded());
}

TEST(ComModelsManager, FontFamilyAndSelectedColourFollowTheSkin)
{
    auto manager = std::make_unique<TVellComModelManager>();
    TVellLanguageLocale locale = TVellLanguageLocale::mslEnglish;
    // The variable is captured by reference, so assigning to it later changes what the manager
    // sees without setting a new source.
    manager->SetLocaleSource([&locale] { return locale; });
    manager->Init(TVellComponentSkinType::McSketch);
    // The handwriting font needs both the sketch skin and the English locale. The checks below
    // change one of these at a time, and each falls back to the system font.
    EXPECT_EQ(manager->FontFamily(), "Segoe Print");
    EXPECT_EQ(manager->DefaultSelectedColor(), 0xFFCCCCCCu);
    locale = TVellLanguageLocale::mslChinese;
    EXPECT_EQ(manager->FontFamily(), GetSystemFontFamily());
    locale = TVellLanguageLocale::mslEnglish;
    // A second Init switches the skin of an existing manager. The locale is put back to English
    // first, so the skin alone explains the change of font.
    manager->Init(TVellComponentSkinType::McWireframe);
    EXPECT_EQ(manager->FontFamily(), GetSystemFontFamily());
    EXPECT_EQ(manager->DefaultSelectedColor(), 0xFF41C7DBu);
}

// ---- Display names ----

TEST(ComModelsDisplayName, EveryKindHasAnEnglishTitle)
{
    // Titles are read from the message table, so a language has to be loaded before the catalogue.
    ASSERT_TRUE(LanguageManager().LoadDefaultLanguage());
    const auto manager = Catalogue();
    for (const auto& model : manager->AllModels())
        EXPECT_FALSE(model->GetDisplayName().isEmpty()) << model->TypeID().toStdString();
    // The message name is formed from the ID without its space or brackets: "Top ActionBar" leads
    // to "msgComTitleTopActionBar" and "StatusBar(IOS)" to "msgComTitleStatusBarIOS".
    EXPECT_EQ(manager->FindModel("Top ActionBar")->GetDisplayName(), MessageText(MessageIdOf("msgComTitleTopActionBar")));
    EXPECT_EQ(manager->FindModel("StatusBar(IOS)")->GetDisplayName(),
              MessageText(MessageIdOf("msgComTitleStatusBarIOS")));
}

TEST(ComModelsDisplayName, IsCachedUntilReset)
{
    const auto manager = Catalogue();
    TVellComModel* model = manager->FindModel("Button");
    {
        const MessageTextScope first(MessageIdOf("msgComTitleButton"), "First");
        // Needed because loading has already asked for this title for the quick search, so an
        // older text may be cached.
        manager->ResetComModelDispalyName();
        EXPECT_EQ(model->GetDisplayName(), "First");
    }
    const MessageTextScope second(MessageIdOf("msgComTitleButton"), "Second");
    // The message now says "Second", but the model answers from its cache until the reset below.
    EXPECT_EQ(model->GetDisplayName(), "First");
    manager->ResetComModelDispalyName();
    EXPECT_EQ(model->GetDisplayName(), "Second");
    // Before a language is loaded the title is empty, and asked for again
    // once there is one.
    {
        const MessageTextScope none(MessageIdOf("msgComTitleButton"), "");
        manager->ResetComModelDispalyName();
        EXPECT_EQ(model->GetDisplayName(), "");
    }
    const MessageTextScope third(MessageIdOf("msgComTitleButton"), "Third");
    // No reset comes before this, so the empty title from the block above cannot have been cached.
    EXPECT_EQ(model->GetDisplayName(), "Third");
}

TEST(ComModelsDisplayName, KindWithoutTitleMessageRaises)
{
    // Has no "classify", so loading does not ask for the title and succeeds. The error appears
    // only when the name is requested.
    const auto manager = CatalogueFromText(R"({"comModels":[{"ID":"NoTitle","platform":[{"owner":"all"}]}]})");
    ASSERT_EQ(manager->AllModels().size(), 1u);
    try {
        manager->AllModels()[0]->GetDisplayName();
        FAIL() << "no error";
    } catch (const EPlainError& e) {
        EXPECT_EQ(e.Message(), "Display name is null.");
    }
    // With a category the quick search needs the name, so loading fails.
    auto failing = std::make_unique<TVellComModelManager>();
    failing->Init(TVellComponentSkinType::McWireframe);
    // The same ID with a category fails while loading. The error is turned into a false result and
    // does not reach the caller as an exception.
    EXPECT_FALSE(failing->LoadFromText(R"({"comModels":[{"ID":"NoTitle","classify":{"owner":"McBasic"}}]})"));
}

// ---- Reading the resource ----

TEST(ComModelsLoad, MemberNamesIgnoreCaseAndTheFirstOneCounts)
{
    // Each doubled member differs from its twin in case and value, so the checks show which was
    // taken: "id" gives "Button" and "MeasureWidth" gives 5. The bad colour values do not keep the
    // kind from being read.
    const auto manager = CatalogueFromText(R"({"COMMODELS":[
        {"id":"Button","ID":"Label","MeasureWidth":5,"measureWidth":7,
         "Platform":[{"owner":"MtWeb"},{"owner":"Nowhere"},{"owner":"all"},{"owner":"MtPad"}],
         "platform":[{"owner":"MtPad"}],
         "classify":{"owner":"mcbasic"},"textAlpha":0,"backgroundColor":"","borderColor":"zz",
         "mobile":{"measureWidth":0,"textSize":0}, "paddingLeft":3,"paddingBottom":4}]})");
    ASSERT_EQ(manager->AllModels().size(), 1u);
    const TVellComModel& model = *manager->AllModels()[0];
    EXPECT_EQ(model.TypeID(), "Button");
    EXPECT_EQ(model.GetMeasureWidthByPlatform(TVellPlatform::MtWeb), 5);
    // The mobile block gives a width of 0, which counts as not set, so the general width of 5 is
    // used.
    EXPECT_EQ(model.GetMeasureWidthByPlatform(TVellPlatform::MtMobile), 5);
    // The scan stops at "all", which offers the kind everywhere.
    for (const TVellPlatform platform : Platforms)
        EXPECT_TRUE(model.SupportPlatforms().Contains(platform));
    // Category names are matched as written.
    EXPECT_FALSE(model.ComClassify().has_value());
    // The resource says 0, which is also taken as not set and gives the default of 1.
    EXPECT_EQ(model.GetTextAlpha(), 1);
    // The margins are in the order left, top, right, bottom, and the sides that are not given are
    // 0.
    EXPECT_EQ(model.GetPadding(), QMarginsF(3, 0, 0, 4));
}

TEST(ComModelsLoad, UnknownPlatformNamesAreSkipped)
{
    // The unknown name stands between two known ones to show that it does not end the scan:
    // "MtPad" after it is still read.
    const auto manager = CatalogueFromText(R"({"comModels":[
        {"ID":"Button","platform":[{"owner":"MtMobile"},{"owner":"Tablet"},{"owner":"MtPad"}]}]})");
    const TVellPlatforms platforms = manager->AllModels()[0]->SupportPlatforms();
    EXPECT_EQ(platforms, TVellPlatforms({TVellPlatform::MtMobile, TVellPlatform::MtPad}));
}

TEST(ComModelsLoad, FailureKeepsTheModelsReadBeforeIt)
{
    auto manager = std::make_unique<TVellComModelManager>();
    manager->Init(TVellComponentSkinType::McWireframe);
    // Reading stops at the number 5, which is not an object. "Button" before it is kept, and
    // "Label" after it is never reached.
    EXPECT_FALSE(manager->LoadFromText(R"({"comModels":[{"ID":"Button"}, 5, {"ID":"Label"}]})"));
    ASSERT_EQ(manager->AllModels().size(), 1u);
    EXPECT_EQ(manager->AllModels()[0]->TypeID(), "Button");
    EXPECT_FALSE(manager->LoadFromText("not json"));
    EXPECT_FALSE(manager->LoadFromText(R"({"models":[]})"));

    // Init empties the catalogue, so a manager can be used again after a failed load. Asking for a
    // kind then gives null.
    manager->Init(TVellComponentSkinType::McWireframe);
    EXPECT_TRUE(manager->AllModels().empty());
    EXPECT_EQ(manager->GetModel("Button"), nullptr);
}

TEST(ComModelsLoad, SkinSelectsTheAssetArray)
{
    // The raw string needs its own delimiter because the text contains a closing bracket followed
    // by a quote, which would end a plain one. The second wireframe object has no "source" and so
    // must not become an asset.
    const char* json = R"json({"comModels":[{"ID":"Button",
        "sketch":[{"source":"gt.png"}],
        "wireframe":[{"source":"Plus.png","left":1,"top":2,"right":3,"bottom":4},{"url_rect":"(1,2,3,4)"}]}]})json";
    for (const auto skin : {TVellComponentSkinType::McSketch, TVellComponentSkinType::McWireframe,
                            TVellComponentSkinType::McNone}) {
        auto manager = std::make_unique<TVellComModelManager>();
        manager->Init(skin);
        ASSERT_TRUE(manager->LoadFromText(json));
        const auto& assets = manager->AllModels()[0]->ImageAssetData();
        // Without a skin neither array is read, although the load itself succeeds.
        if (skin == TVellComponentSkinType::McNone) {
            EXPECT_TRUE(assets.empty());
            continue;
        }
        ASSERT_EQ(assets.size(), 1u);
        EXPECT_EQ(assets[0]->ID(), skin == TVellComponentSkinType::McSketch ? "gt.png" : "Plus.png");
    }
}

} // namespace
