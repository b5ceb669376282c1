// The notice record in its JSON and XML forms, and the cache file.
#include "base/web/TJsonReply.h"
#include "base/web/UNoticeCache.h"
#include "base/web/UNoticeData.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TCustomNotice FromJson(const char* json)
{
    TCustomNotice notice;
    notice.ParseFromJSON(TJsonReply::Parse(QByteArray(json)));
    return notice;
}

// The first child of the document is taken as the notice element, so the text must start with it.
// The nodes are freed with the document on return, so the notice may keep only copies of their
// texts.
TCustomNotice FromXml(const char* xml)
{
    pugi::xml_document document;
    document.load_string(xml);
    TCustomNotice notice;
    notice.ParseFromXML(document.first_child());
    return notice;
}

} // namespace

TEST(NoticeData, ReadsTheServiceForm)
{
    // The time is given two hours behind UTC: 23:30 on March 5 is 01:30 on March 6 in UTC, hence
    // the expected 03/06/2024.
    const TCustomNotice notice = FromJson(R"({"ID":"N1","title":"T","content":"C","abstract":"A","image":"http://i/p.png",
        "thumb_image":"http://i/t.png","url":"https://u","level":2,"readed":true,"addTime":"2024-03-05T23:30:00-02:00"})");
    EXPECT_EQ(notice.ID(), QStringLiteral("N1"));
    EXPECT_EQ(notice.Title(), QStringLiteral("T"));
    EXPECT_EQ(notice.Content(), QStringLiteral("C"));
    EXPECT_EQ(notice.AbstractContent(), QStringLiteral("A"));
    EXPECT_EQ(notice.Image(), QStringLiteral("http://i/p.png"));
    EXPECT_EQ(notice.Thumb(), QStringLiteral("http://i/t.png"));
    EXPECT_EQ(notice.URL(), QStringLiteral("https://u"));
    EXPECT_EQ(notice.Level(), TNoticeLevel::Level2);
    EXPECT_TRUE(notice.IsReaded());
    EXPECT_EQ(notice.AddTime(), QStringLiteral("03/06/2024")) << "the UTC date";

    // Members that are absent read as empty texts and false; an empty object is not an error.
    const TCustomNotice empty = FromJson("{}");
    EXPECT_TRUE(empty.ID().isEmpty());
    EXPECT_FALSE(empty.IsReaded());
    EXPECT_TRUE(empty.AddTime().isEmpty());
}

// The two forms treat a bad level differently. In JSON a number outside 1 to 4, such as 7, 0 or
// -3, gives Level4, and so does a missing member. In XML a missing element gives Level4 too, but
// an unknown word gives Level1.
TEST(NoticeData, LevelsOutsideTheFourBecomeTheLeastOrMostImportant)
{
    const struct {
        const char* Json;
        TNoticeLevel Level;
    } jsonCases[] = {
        {R"({"level":1})", TNoticeLevel::Level1}, {R"({"level":4})", TNoticeLevel::Level4},
        {R"({"level":7})", TNoticeLevel::Level4}, {R"({"level":0})", TNoticeLevel::Level4},
        {R"({"level":-3})", TNoticeLevel::Level4}, {R"({})", TNoticeLevel::Level4},
    };
    for (const auto& c : jsonCases)
        EXPECT_EQ(FromJson(c.Json).Level(), c.Level) << c.Json;

    EXPECT_EQ(FromXml("<notice><ID>x</ID></notice>").Level(), TNoticeLevel::Level4);
    EXPECT_EQ(FromXml("<notice><level>Urgent</level></notice>").Level(), TNoticeLevel::Level1);
    EXPECT_EQ(FromXml("<notice><level>Level3</level></notice>").Level(), TNoticeLevel::Level3);
}

TEST(NoticeData, XmlFormKeepsTextsAndUsesItsOwnNames)
{
    // The texts hold an ampersand, a percent sign, markup and characters outside ASCII, the ones
    // that an encoding step is most likely to damage on the way out and back.
    const TCustomNotice notice = FromJson(R"({"ID":"N2","title":"Tips & tricks \u00fcber \u4e2d\u6587","content":"<b>1 < 2</b> 100%",
        "thumb_image":"T","level":3,"readed":false,"addTime":"2024-01-02T03:04:05Z"})");
    pugi::xml_document document;
    // The node is only a handle into the document, so the document has to outlive it, including
    // the later read through ParseFromXML.
    pugi::xml_node element = document.append_child("notice");
    notice.SaveToXML(element);

    QStringList names;
    for (pugi::xml_node child : element.children())
        names << QString::fromUtf8(child.name());
    // The sequence is part of the format. Ten elements are expected although the JSON gave no
    // image, url or abstract, so empty values are written too, and "thumb_image" is stored as
    // "thumb".
    EXPECT_EQ(names, (QStringList{"ID", "thumb", "addTime", "title", "image", "content", "url", "level", "readed", "abstract"}));
    EXPECT_STREQ(element.child_value("thumb"), "T");
    EXPECT_STREQ(element.child_value("level"), "Level3");
    EXPECT_STREQ(element.child_value("readed"), "False");
    // The date is stored in its display form, not as the ISO text that came in. Reading it back
    // must therefore take 01/02/2024 as it stands, which the comparison of AddTime() at the end
    // checks.
    EXPECT_STREQ(element.child_value("addTime"), "01/02/2024");
    // An index of -1 means that no ampersand is left, even after pugixml has resolved entities.
    // Title and content must therefore be decoded on reading, as the round trip below confirms.
    EXPECT_EQ(QString::fromUtf8(element.child_value("title")).indexOf(QLatin1Char('&')), -1) << "stored URL-encoded";

    TCustomNotice back;
    back.ParseFromXML(element);
    EXPECT_EQ(back.Title(), notice.Title());
    EXPECT_EQ(back.Content(), notice.Content());
    EXPECT_EQ(back.Thumb(), QStringLiteral("T"));
    EXPECT_EQ(back.Level(), TNoticeLevel::Level3);
    EXPECT_EQ(back.AddTime(), notice.AddTime());
}

TEST(NoticeList, FindsByExactId)
{
    TCustomNotices notices;
    auto first = std::make_shared<TCustomNotice>();
    first->ParseFromJSON(TJsonReply::Parse(QByteArray(R"({"ID":"abc"})")));
    // Adding a second notice with the same ID is allowed. Lookup returns the one added first, and
    // the comparison is by pointer, so an equal copy would not pass.
    auto twin = std::make_shared<TCustomNotice>();
    twin->ParseFromJSON(TJsonReply::Parse(QByteArray(R"({"ID":"abc","title":"second"})")));
    notices.Add(first);
    notices.Add(twin);
    EXPECT_EQ(notices.GetNoticeByID(QStringLiteral("abc")), first);
    // IDs are compared with case, so "ABC" does not find "abc".
    EXPECT_FALSE(notices.HasNoticeByID(QStringLiteral("ABC")));
    notices.ClearNotices();
    EXPECT_EQ(notices.Count(), 0);
}

TEST(NoticeCache, WritesTheFileFormatAndReadsItBack)
{
    // The test does not create the "notice" subfolder, so saving has to.
    const QString file = TestSupport::NewTempFolder() + QStringLiteral("/notice/notices.xml");
    TCustomNotices notices;
    for (const char* json : {R"({"ID":"1","title":"One & only","level":1})", R"({"ID":"2","readed":true,"level":4})"}) {
        auto notice = std::make_shared<TCustomNotice>();
        notice->ParseFromJSON(TJsonReply::Parse(QByteArray(json)));
        notices.Add(notice);
    }
    // The checks after this need the file, so a failed save ends the test here.
    ASSERT_TRUE(SaveNoticeCache(notices, file));
    const QByteArray text = TestSupport::ReadAll(file);
    EXPECT_TRUE(text.startsWith(R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>)")) << text.constData();
    EXPECT_TRUE(text.contains("\n  <notice>\n    <ID>1</ID>")) << "indented";

    TCustomNotices back;
    ASSERT_TRUE(LoadNoticeCache(file, back));
    // Asserted because the next lines index both entries. The order in the file is the order in
    // the list: "1" comes back first, "2" second.
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back[0]->Title(), QStringLiteral("One & only"));
    EXPECT_TRUE(back[1]->IsReaded());
    EXPECT_EQ(back[1]->Level(), TNoticeLevel::Level4);
}

TEST(NoticeCache, ADamagedFileYieldsWhatCameBeforeTheDamage)
{
    const QString file = TestSupport::NewTempFolder() + QStringLiteral("/notices.xml");
    // The text breaks off inside the closing tag of the third ID, after two complete notices.
    TestSupport::WriteAll(file, "<notices><notice><ID>1</ID></notice><notice><ID>2</ID></notice><notice><ID>3<");
    TCustomNotices notices;
    // The result is deliberately left unchecked, and the count below is only a minimum: the cut
    // third notice may or may not turn up, but the first two must.
    LoadNoticeCache(file, notices);
    ASSERT_GE(notices.Count(), 2);
    EXPECT_EQ(notices[0]->ID(), QStringLiteral("1"));
    EXPECT_EQ(notices[1]->ID(), QStringLiteral("2"));

    // A file that does not exist is reported as false and adds nothing to the list.
    TCustomNotices none;
    EXPECT_FALSE(LoadNoticeCache(file + QStringLiteral(".missing"), none));
    EXPECT_EQ(none.Count(), 0);
}
