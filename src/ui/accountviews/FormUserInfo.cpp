/*
 * Builds a dialog whose profile and notices pages share one client area under a tab bar. Showing
 * the form fills the profile from the presenter's user and then starts a refresh, whose outcome
 * comes back through RefreshSuccess or RefreshFailure. Separately, the notices manager calls
 * NoticesChanged, which updates the unread counter and reloads the list. The presenter has to be
 * set before the form is shown, otherwise neither the filling nor the refresh does anything.
 */
#include "ui/accountviews/FormUserInfo.h"

#include "ui/controls/UClickLabel.h"
#include "ui/controls/UProgressIndicator.h"
#include "ui/controls/UToast.h"
#include "ui/accounts/UUserManager.h"
#include "base/notices/UNoticesManager.h"
#include "base/texts/UMessageID.h"
#include "ui/accountviews/FrameNotices.h"
#include "ui/controls/QxTabButtons.h"
#include "ui/controls/TQxTabButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives the label only the look of a link; a click does nothing until the caller sets OnClick.
TClickLabel* Link(QWidget* parent, const QString& text)
{
    auto* label = new TClickLabel(text, parent);
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(QStringLiteral("color: #41C7D6;"));
    return label;
}

} // namespace

TFormUserInfo1::TFormUserInfo1(QWidget* parent) : TFrm_Dialog(parent)
{
    auto* page = new QWidget(ClientArea());
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(30, 20, 30, 10);
    Lay_BaseInfo = new QWidget(page);
    auto* grid = new QGridLayout(Lay_BaseInfo);
    Img_Avatar = new TClickLabel(Lay_BaseInfo);
    Img_Avatar->setFixedSize(80, 80);
    Img_Avatar->setCursor(Qt::PointingHandCursor);
    Lab_NickName = new QLabel(Lay_BaseInfo);
    QFont font = Lab_NickName->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    Lab_NickName->setFont(font);
    Lab_Email = new QLabel(Lay_BaseInfo);
    Lab_PersonalInfo = Link(Lay_BaseInfo, MessageText(TVellMessageID::msgUserInfoProfile));
    Lab_SwitchUser = Link(Lay_BaseInfo, MessageText(TVellMessageID::msgAccountLogout));
    auto* links = new QHBoxLayout();
    links->addWidget(Lab_PersonalInfo);
    links->addSpacing(16);
    links->addWidget(Lab_SwitchUser);
    links->addStretch(1);
    grid->addWidget(Img_Avatar, 0, 0, 3, 1);
    grid->addWidget(Lab_NickName, 0, 1);
    grid->addWidget(Lab_Email, 1, 1);
    grid->addLayout(links, 2, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(Lay_BaseInfo);
    layout->addStretch(1);
    Btn_Refresh = new QPushButton(MessageText(TVellMessageID::msgRefresh), page);
    Btn_Close = new QPushButton(MessageText(TVellMessageID::msgClose), page);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(Btn_Refresh);
    buttons->addWidget(Btn_Close);
    layout->addLayout(buttons);
    // Needs Lay_BaseInfo to exist already, since ShowTab reaches the page through that widget's
    // parent.
    CreateTabs(page);

    QObject::connect(Btn_Refresh, &QPushButton::clicked, this, [this] { StartRefresh(); });
    QObject::connect(Btn_Close, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Img_Avatar->OnClick = [] { GetUserManager().OpenPersonInfoUrl(); };
    Lab_PersonalInfo->OnClick = [] { GetUserManager().OpenPersonInfoUrl(); };
    // The presenter arrives through SetPresenter after construction, so it is looked up at the
    // click.
    Lab_SwitchUser->OnClick = [this] {
        if (FPresenter)
            FPresenter->LogoutUser();
    };
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetTitle(MessageText(TVellMessageID::msgUserInfoCaption));
    SetClientSize(640, 380);
    // NoticesChanged is also called directly, so that the counter and the list show what the
    // manager already holds. It uses the tab bar and the counter label, so this has to stay after
    // CreateTabs.
    if (TNoticesManager* notices = TNoticesManager::Active()) {
        FNotification = notices->RegisterNotification([this] { NoticesChanged(); });
        NoticesChanged();
    }
}

TFormUserInfo1::~TFormUserInfo1()
{
    // The callback captures this form, so it must be unregistered before the form is gone. An id
    // of 0 means that the constructor registered nothing.
    if (TNoticesManager* notices = TNoticesManager::Active(); notices && FNotification)
        notices->UnregisterNotification(FNotification);
    // Runs while Lay_BaseInfo still exists; the child widgets are destroyed only after this body.
    ShowBusy(false);
}

void TFormUserInfo1::CreateTabs(QWidget* profile)
{
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(ClientArea());
    header->setFixedHeight(34);
    Tab_Bar = new TQxTabButtonBar(header);
    Tab_Bar->setObjectName(QStringLiteral("Tab_Bar"));
    Tab_Bar->SetStyle(TQxTabButtonBarStyle::tsFlat);
    Tab_Bar->SetItemWidth(86);
    Tab_Bar->SetBottomLineVisible(true);
    Tab_Bar->SetSelColor(0xFFE0E0E0);
    // The bar is in no layout and is placed by hand: 4 above it plus its height of 30 fill the
    // header's 34, and two tabs of 86 take 172 of its 200.
    Tab_Bar->setGeometry(10, 4, 200, 30);
    // The order of the captions fixes the indexes that ShowTab and NoticesChanged rely on: 0 is
    // the profile, 1 the notices.
    Tab_Bar->SetText(MessageText(TVellMessageID::msgUserInfoProfile) + QLatin1Char(',') +
                     MessageText(TVellMessageID::msgUserInfoNoticesTab));
    Rect_NotReadCount = new QLabel(header);
    Rect_NotReadCount->setObjectName(QStringLiteral("Rect_NotReadCount"));
    Rect_NotReadCount->setAlignment(Qt::AlignCenter);
    Rect_NotReadCount->setFixedSize(18, 18);
    Rect_NotReadCount->setStyleSheet(QStringLiteral("background: #F95555; color: white; border-radius: 9px; font-size: 10px;"));
    Rect_NotReadCount->hide();
    Lay_Notices = new QWidget(ClientArea());
    auto* notices = new QVBoxLayout(Lay_Notices);
    notices->setContentsMargins(10, 10, 10, 10);
    if (TNoticesManager* manager = TNoticesManager::Active()) {
        Frame_Notices = new TFrame_Notices(*manager, Lay_Notices);
        notices->addWidget(Frame_Notices);
    }
    column->addWidget(header);
    column->addWidget(profile, 1);
    column->addWidget(Lay_Notices, 1);
    // The selection handler is set only afterwards, so the first page is brought up by calling
    // ShowTab directly.
    Tab_Bar->SetSelectedIndex(0);
    ShowTab(0);
    Tab_Bar->SetOnSelected([this](QObject*, int index) { ShowTab(index); });
}

void TFormUserInfo1::ShowTab(int index)
{
    // The parent of Lay_BaseInfo is the whole profile page, so the Refresh and Close buttons
    // disappear with it.
    Lay_BaseInfo->parentWidget()->setVisible(index == 0);
    Lay_Notices->setVisible(index != 0);
}

// The counter sits at the right end of the "Notices" tab; the first news of
// unread notices brings that tab forward, later news never switches tabs.
void TFormUserInfo1::NoticesChanged()
{
    TNoticesManager* manager = TNoticesManager::Active();
    const int unread = manager ? manager->NotReadedCount() : 0;
    Rect_NotReadCount->setVisible(unread > 0);
    Rect_NotReadCount->setText(QString::number(unread));
    const QList<TQxTabButton*> tabs = Tab_Bar->findChildren<TQxTabButton*>();
    if (tabs.size() > 1) {
        const QRect tab = tabs[1]->geometry();
        // Moves from the bar's coordinates to the header's. A second tab at 86 with a width of 86
        // has right() 171, so the counter lands at 10 + 171 - 15 = 166 and sticks out 2 pixels
        // past the tab.
        Rect_NotReadCount->move(Tab_Bar->x() + tab.right() - 15, 0);
        Rect_NotReadCount->raise();
    }
    if (FAutoSwitch && unread > 0) {
        Tab_Bar->SetSelectedIndex(1);
        ShowTab(1);
    }
    // Cleared even when nothing is unread, so only the count at construction can switch tabs: with
    // 0 then and 3 later, the counter shows 3 and the tab stays. It is cleared before the list
    // loads, because loading may mark a notice read and lead back here.
    FAutoSwitch = false;
    if (Frame_Notices)
        Frame_Notices->LoadNotices();
}

void TFormUserInfo1::SetPresenter(OldMvp::IMVPPresenter* presenter)
{
    // A presenter of another type becomes null, which the other methods treat as having none.
    FPresenter = dynamic_cast<TUserInfoPresenter*>(presenter);
    FillUserInfo();
}

void TFormUserInfo1::FillUserInfo()
{
    // Without a user the labels keep their former content and the busy indicator is left as it is.
    const TUserInfo* user = FPresenter ? FPresenter->UserInfo() : nullptr;
    if (!user)
        return;
    ShowBusy(false);
    Lab_Email->setText(user->Email());
    Lab_NickName->setText(user->NickName);
    // Fits the picture into the 80 by 80 label with its shape kept: 200 by 100 becomes 80 by 40.
    Img_Avatar->setPixmap(QPixmap::fromImage(user->AvaterBitmap().scaled(Img_Avatar->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFormUserInfo1::ShowBusy(bool on)
{
    // The indicator is shared, so it is hidden only while it sits on this form's panel; another
    // window's indicator is left running.
    if (on)
        GetProgressIndicator().Show(Lay_BaseInfo);
    else if (GetProgressIndicator().Parent() == Lay_BaseInfo)
        GetProgressIndicator().Hide();
}

void TFormUserInfo1::StartRefresh()
{
    if (!FPresenter)
        return;
    // The busy state is set before the request, so even an answer given during the call would find
    // it in place and undo it. The button stays disabled until one of the two answers arrives.
    ShowBusy(true);
    Btn_Refresh->setEnabled(false);
    FPresenter->RefreshUserInfo();
}

void TFormUserInfo1::RefreshSuccess()
{
    Btn_Refresh->setEnabled(true);
    FillUserInfo();
}

// The profile shown before the refresh stays; only the busy state ends and the reason appears as a
// toast.
void TFormUserInfo1::RefreshFailure(const QString& failureInfo)
{
    ShowBusy(false);
    Btn_Refresh->setEnabled(true);
    TToast::ShowToast(failureInfo);
}

void TFormUserInfo1::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    // Must come before StartRefresh: filling hides the busy indicator, and in the reverse order it
    // would remove the one just shown. Until the answer comes, the user sees the data already
    // known.
    FillUserInfo();
    StartRefresh();
}
