// The photo search's reply: the picture addresses it names, in order, and
// nothing at all for a reply that is unwrapped, cut short or of another
// shape.
#include "ui/editor/UPhotoSearch.h"

#include <gtest/gtest.h>

TEST(PhotoSearchReply, ReadsThePictureAddressesOrNothing)
{
    const QString pattern = TPhotoSearch::PictureURLPattern();
    TPhotoSearch::SetPictureURLPattern(QStringLiteral("http://farm%1.pictures.test/%2/%3_%4.jpg"));
    const struct {
        const char* what;
        QByteArray reply;
        std::optional<QStringList> urls;
    } cases[] = {
        {"two photos",
         R"(jsonFlickrApi({"photos":{"photo":[{"farm":5,"server":"65","id":"901","secret":"ab"},)"
         R"({"farm":1,"server":"7","id":"2","secret":"cd"}]},"stat":"ok"}))",
         QStringList{"http://farm5.pictures.test/65/901_ab.jpg", "http://farm1.pictures.test/7/2_cd.jpg"}},
        {"the wrapper in other letters", R"(JSONFLICKRAPI({"photos":{"photo":[]}}))", QStringList{}},
        {"no wrapper", R"({"photos":{"photo":[]}})", std::nullopt},
        {"cut short", R"(jsonFlickrApi({"photos":{"photo":[)", std::nullopt},
        {"no photos", R"(jsonFlickrApi({"stat":"fail"}))", std::nullopt},
        {"a farm that is no number", R"(jsonFlickrApi({"photos":{"photo":[{"farm":"x"}]}}))", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.urls, TPhotoSearch::ReadReply(c.reply)) << c.what;
    TPhotoSearch::SetPictureURLPattern(pattern);
}
