#include "ui/accountviews/FormUserInfo.h"

#include "ui/controls/UClickLabel.h"
#include "ui/controls/UProgressIndicator.h"
#include "ui/controls/UToast.h"
#include "ui/accounts/UUserManager.h"
#include "base/texts/UMessageID.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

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
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(30, 20, 30, 10);
    Lay_BaseInfo = new QWidget(ClientArea());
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
    Btn_Refresh = new QPushButton(MessageText(TVellMessageID::msgRefresh), ClientArea());
    Btn_Close = new QPushButton(MessageText(TVellMessageID::msgClose), ClientArea());
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(Btn_Refresh);
    buttons->addWidget(Btn_Close);
    layout->addLayout(buttons);

    QObject::connect(Btn_Refresh, &QPushButton::clicked, this, [this] { StartRefresh(); });
    QObject::connect(Btn_Close, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Img_Avatar->OnClick = [] { GetUserManager().OpenPersonInfoUrl(); };
    Lab_PersonalInfo->OnClick = [] { GetUserManager().OpenPersonInfoUrl(); };
    Lab_SwitchUser->OnClick = [this] {
        if (FPresenter)
            FPresenter->LogoutUser();
    };
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetTitle(MessageText(TVellMessageID::msgUserInfoCaption));
    SetClientSize(460, 240);
}

TFormUserInfo1::~TFormUserInfo1()
{
    ShowBusy(false);
}

void TFormUserInfo1::SetPresenter(OldMvp::IMVPPresenter* presenter)
{
    FPresenter = dynamic_cast<TUserInfoPresenter*>(presenter);
    FillUserInfo();
}

void TFormUserInfo1::FillUserInfo()
{
    const TUserInfo* user = FPresenter ? FPresenter->UserInfo() : nullptr;
    if (!user)
        return;
    ShowBusy(false);
    Lab_Email->setText(user->Email());
    Lab_NickName->setText(user->NickName);
    Img_Avatar->setPixmap(QPixmap::fromImage(user->AvaterBitmap().scaled(Img_Avatar->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFormUserInfo1::ShowBusy(bool on)
{
    if (on)
        GetProgressIndicator().Show(Lay_BaseInfo);
    else if (GetProgressIndicator().Parent() == Lay_BaseInfo)
        GetProgressIndicator().Hide();
}

void TFormUserInfo1::StartRefresh()
{
    if (!FPresenter)
        return;
    ShowBusy(true);
    Btn_Refresh->setEnabled(false);
    FPresenter->RefreshUserInfo();
}

void TFormUserInfo1::RefreshSuccess()
{
    Btn_Refresh->setEnabled(true);
    FillUserInfo();
}

void TFormUserInfo1::RefreshFailure(const QString& failureInfo)
{
    ShowBusy(false);
    Btn_Refresh->setEnabled(true);
    TToast::ShowToast(failureInfo);
}

void TFormUserInfo1::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    FillUserInfo();
    StartRefresh();
}
