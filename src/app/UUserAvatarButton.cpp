/*
 * Draws the account button's avatar and its badge of unread notices. The icon is set in
 * ShowBlinkImage alone, which the blinker drives, so SetAvatar stores the picture and asks the
 * blinker to show it instead of setting the icon itself. The badge is independent of blinking and
 * is created at the first count above zero.
 */
#include "app/UUserAvatarButton.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int AvatarIconSize = 18;
constexpr int NoticeBadgeSize = 16;

QPixmap RoundAvatar(const QImage& avatar)
{
    QPixmap round(AvatarIconSize, AvatarIconSize);
    // A new pixmap has undefined content; without the fill the corners outside the circle would
    // show it.
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addEllipse(0, 0, AvatarIconSize, AvatarIconSize);
    painter.setClipPath(clip);
    // The target rectangle scales the picture to 18 by 18, so an avatar that is not square is
    // stretched.
    painter.drawImage(QRect(0, 0, AvatarIconSize, AvatarIconSize), avatar);
    return round;
}

} // namespace

TUserAvatarButton::TUserAvatarButton(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("Btn_UserAvatar"));
    setAutoRaise(true);
    setIconSize(QSize(AvatarIconSize, AvatarIconSize));
    setFixedSize(30, 26);
}

// A new avatar shows at once, also while blinking.
void TUserAvatarButton::SetAvatar(const QImage& avatar)
{
    FAvatar = avatar;
    FBlinker.ShowNow();
}

void TUserAvatarButton::ShowBlinkImage(bool shown)
{
    // The hidden phase sets an empty icon; the fixed button size keeps the tool bar from shifting.
    setIcon(shown ? QIcon(RoundAvatar(FAvatar)) : QIcon());
}

void TUserAvatarButton::SetUnreadCount(int count)
{
    // A negative count is treated as 0 and hides the badge.
    FUnreadCount = qMax(0, count);
    if (FUnreadCount == 0) {
        if (FBadge)
            FBadge->hide();
        return;
    }
    if (!FBadge) {
        FBadge = new QLabel(this);
        FBadge->setObjectName(QStringLiteral("Rect_NoticeState"));
        FBadge->setFixedSize(NoticeBadgeSize, NoticeBadgeSize);
        FBadge->setAlignment(Qt::AlignCenter);
        // Clicks on the badge reach the button beneath it.
        FBadge->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The radius of 8 is half of NoticeBadgeSize, which makes the badge a circle; change both
        // together.
        FBadge->setStyleSheet(QStringLiteral("background: #F95555; color: #FAFAFA; border-radius: 8px; font-size: 10px;"));
    }
    // Over the avatar's top-right corner, inside the button: a child past
    // the button's edge would be cut off.
    FBadge->move(width() - NoticeBadgeSize, 0);
    FBadge->setText(QString::number(FUnreadCount));
    FBadge->show();
    FBadge->raise();
}

void TUserAvatarButton::SetBlinking(bool blinking)
{
    if (blinking)
        FBlinker.Play();
    else
        FBlinker.Stop();
}
