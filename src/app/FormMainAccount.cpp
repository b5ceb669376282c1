// The account in the window's tool bar: the avatar button follows the user
// manager (login, logout, new avatar) and shows the unread notices.
#include "app/FormMain.h"

#include "base/web/UNoticeData.h"
#include "base/utils/USysUtils.h"
#include "ui/accounts/UUserInfo.h"
#include "ui/accounts/UUserManager.h"
#include "base/texts/UMessageID.h"
#include "app/UUserAvatarButton.h"

#include <QMenuBar>

void TFrm_Main::InitUserAvatar()
{
    Btn_UserAvatar = new TUserAvatarButton(this);
    menuBar()->setCornerWidget(Btn_UserAvatar, Qt::TopRightCorner);
    connect(Btn_UserAvatar, &QToolButton::clicked, this, [this] { OnUserAvatarClick(); });
    // Nobody is logged in yet: the account manager reports the user later.
    Btn_UserAvatar->SetAvatar(LoadBitmapFromResourceKey(QStringLiteral("images/defaultAvatar_grey_s.svg")));
    Btn_UserAvatar->setToolTip(MessageText(TVellMessageID::msgLogin));
}

// The current user's avatar and e-mail, or the grey default and "Login".
void TFrm_Main::UpdateUserAvatar()
{
    if (!Btn_UserAvatar)
        return;
    TUserManager& users = GetUserManager();
    const TUserInfo* user = users.CurrentUser();
    const bool loggedIn = user && !user->Email().isEmpty();
    QImage avatar = loggedIn ? user->AvaterBitmap() : QImage();
    if (avatar.isNull())
        avatar = loggedIn ? users.GetDefaultAvatar() : users.GetDefaultAvatarGreySmall();
    Btn_UserAvatar->SetAvatar(avatar);
    Btn_UserAvatar->setToolTip(loggedIn ? user->Email() : MessageText(TVellMessageID::msgLogin));
    if (!loggedIn) {
        Btn_UserAvatar->SetBlinking(false);
        Btn_UserAvatar->SetUnreadCount(0);
    }
}

void TFrm_Main::OnUserAvatarClick()
{
    TUserManager& users = GetUserManager();
    if (!users.CheckLogin(true))
        return;
    // A blinking button only asks to look at the notices.
    if (Btn_UserAvatar->IsBlinking()) {
        Btn_UserAvatar->SetBlinking(false);
        return;
    }
    users.ShowUserInfo();
}

void TFrm_Main::OnNoticesChanged(const TCustomNotices& notices)
{
    if (!Btn_UserAvatar)
        return;
    int unread = 0;
    bool important = false;
    for (const TNoticePtr& notice : notices) {
        if (!notice || notice->IsReaded())
            continue;
        ++unread;
        important = important || notice->Level() == TNoticeLevel::Level2 || notice->Level() == TNoticeLevel::Level3;
    }
    Btn_UserAvatar->SetUnreadCount(unread);
    Btn_UserAvatar->SetBlinking(unread > 0 && important);
}
