#pragma once
// The account button of the window's tool bar: the user's avatar (or the
// grey default), the account hint, and a red badge with the number of
// unread notices. While an important notice is unread its avatar blinks:
// shown for 600 ms, hidden for the next 600 ms.
#include "ui/iconpanel/UImageBlinker.h"

#include <QImage>
#include <QToolButton>

class QLabel;

class TUserAvatarButton : public QToolButton, private IImageBlinkTarget {
public:
    explicit TUserAvatarButton(QWidget* parent = nullptr);

    // The menu bar places its corner widget by the size hint; a hint
    // narrower than the fixed width would push the button past the edge.
    // The height stays the tool button's own, which sets the bar's height.
    QSize sizeHint() const override { return {minimumWidth(), QToolButton::sizeHint().height()}; }

    void SetAvatar(const QImage& avatar);
    // 0 hides the badge.
    void SetUnreadCount(int count);
    int UnreadCount() const { return FUnreadCount; }
    // Null until the first unread notice.
    QLabel* NoticeBadge() const { return FBadge; }
    void SetBlinking(bool blinking);
    bool IsBlinking() const { return FBlinker.IsPlay(); }

private:
    void ShowBlinkImage(bool shown) override;

    QImage FAvatar;
    QLabel* FBadge = nullptr;
    int FUnreadCount = 0;
    TImageBlinker FBlinker{*this};
};
