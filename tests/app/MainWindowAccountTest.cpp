// The account button of the window's tool bar and its unread-notice badge.
#include "RealWindowFixture.h"

#include "base/web/UNoticeData.h"
#include "app/UUserAvatarButton.h"

#include "MainWindowProbe.h"

#include <QLabel>

#include <pugixml.hpp>

namespace {

// Builds notices from small XML elements, hands them to a real window as a list through the probe,
// and reads the result back from the account button. The single test passes three lists in turn to
// the same button, so each step starts from the badge the step before it left. The badge is
// checked both as a widget and as pixels in a grab of the window.
class MainWindowAccountTest : public TRealWindowTest {
protected:
    MainWindowAccountTest() : TRealWindowTest(QSize(900, 600)) {}

    // The notice is filled by its own XML parser, so the badge is tested with what parsing yields.
    // The ID is "n" for each notice, yet nine such notices must still count as nine.
    static TNoticePtr Notice(const char* level, bool read)
    {
        pugi::xml_document doc;
        pugi::xml_node element = doc.append_child("notice");
        element.append_child("ID").text().set("n");
        element.append_child("level").text().set(level);
        element.append_child("readed").text().set(read ? "true" : "false");
        auto notice = std::make_shared<TCustomNotice>();
        notice->ParseFromXML(element);
        return notice;
    }
};

TEST_F(MainWindowAccountTest, BadgeCountsUnreadNoticesAndImportantOnesBlink)
{
    TUserAvatarButton* avatar = TMainWindowProbe::UserAvatar(*window);
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->isVisible());
    EXPECT_EQ(avatar->toolTip(), "Login");
    EXPECT_EQ(avatar->NoticeBadge(), nullptr) << "made on first use";

    // Ten notices go in, nine unread and one read, and the badge must say 9.
    TCustomNotices notices;
    for (int i = 0; i < 9; ++i)
        notices.Add(Notice("Level1", false));
    notices.Add(Notice("Level2", true));
    TMainWindowProbe::OnNoticesChanged(*window, notices);
    ASSERT_NE(avatar->NoticeBadge(), nullptr);
    EXPECT_TRUE(avatar->NoticeBadge()->isVisible());
    EXPECT_EQ(avatar->NoticeBadge()->text(), "9");
    EXPECT_FALSE(avatar->IsBlinking()) << "a read notice of level 2 does not count";
    QLabel* badge = avatar->NoticeBadge();
    EXPECT_TRUE(avatar->rect().contains(badge->geometry())) << "a badge past the button's edge is cut off";
    const QRect onWindow(badge->mapTo(window.get(), QPoint(0, 0)), badge->size());
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(shot.rect().contains(onWindow)) << "the badge lies inside the window";
    // The sample lies three pixels inside the badge's left edge at half its height. Widget
    // positions are used as image pixels here, which agrees at a device pixel ratio of 1.
    EXPECT_EQ(shot.pixelColor(onWindow.left() + 3, onWindow.center().y()).red(), 0xF9) << "the red badge shows in the window";

    TCustomNotices important;
    important.Add(Notice("Level2", false));
    TMainWindowProbe::OnNoticesChanged(*window, important);
    EXPECT_EQ(avatar->NoticeBadge()->text(), "1");
    EXPECT_TRUE(avatar->IsBlinking());

    // An empty list hides the badge but keeps the label, which is why it can still be
    // dereferenced.
    TMainWindowProbe::OnNoticesChanged(*window, TCustomNotices());
    EXPECT_FALSE(avatar->NoticeBadge()->isVisible());
    EXPECT_FALSE(avatar->IsBlinking());
}

} // namespace
