#include "ui/helpviews/FrameNotice.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "platform/rtl/TUrlOpener.h"
#include "ui/controls/UClickLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TFrame_Notice::TFrame_Notice(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame_Notice"));
    setFixedSize(PanelWidth, PanelHeight);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#Frame_Notice { background: #FAFAFA; border: 1px solid #D6D6D6; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 8, 8);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    Lab_Title = new QLabel(this);
    Lab_Title->setObjectName(QStringLiteral("Lab_Title"));
    Lab_Title->setTextFormat(Qt::PlainText);
    Lab_Title->setStyleSheet(QStringLiteral("font-weight: bold; color: #333333;"));
    top->addWidget(Lab_Title, 1);
    Btn_Close = new QToolButton(this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setText(QStringLiteral("×"));
    Btn_Close->setAutoRaise(true);
    connect(Btn_Close, &QToolButton::clicked, this, [this] { Close(); });
    top->addWidget(Btn_Close);
    column->addLayout(top);
    Txt_Content = new QLabel(this);
    Txt_Content->setObjectName(QStringLiteral("Txt_Content"));
    Txt_Content->setTextFormat(Qt::PlainText);
    Txt_Content->setWordWrap(true);
    Txt_Content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Txt_Content->setStyleSheet(QStringLiteral("color: #808080;"));
    column->addWidget(Txt_Content, 1);
    auto* bottom = new QHBoxLayout;
    Chk_NotPromt = new QCheckBox(MessageText(TVellMessageID::msgDontPromptAgain), this);
    Chk_NotPromt->setObjectName(QStringLiteral("Chk_NotPromt"));
    connect(Chk_NotPromt, &QCheckBox::toggled, this, [](bool on) { AppOption()->IsPromptNotices = !on; });
    bottom->addWidget(Chk_NotPromt);
    bottom->addStretch(1);
    auto* detail = new TClickLabel(this);
    detail->setObjectName(QStringLiteral("Lab_Detail"));
    detail->setText(MessageText(TVellMessageID::msgLearnMore));
    detail->setCursor(Qt::PointingHandCursor);
    detail->setStyleSheet(QStringLiteral("color: #F95555; text-decoration: underline;"));
    detail->OnClick = [this] { OpenLink(); };
    Lab_Detail = detail;
    bottom->addWidget(Lab_Detail);
    column->addLayout(bottom);
}

void TFrame_Notice::SetNotice(const TNoticePtr& notice)
{
    FID = notice ? notice->ID() : QString();
    FURL = notice ? notice->URL() : QString();
    Lab_Title->setText(notice ? notice->Title() : QString());
    const QString text = notice && !notice->AbstractContent().isEmpty() ? notice->AbstractContent()
                         : notice                                    ? notice->Content()
                                                                     : QString();
    Txt_Content->setText(text);
    Chk_NotPromt->setVisible(notice && notice->Level() == TNoticeLevel::Level2);
    Lab_Detail->setVisible(!Rtl::TUrlOpener::AllowedWebAddress(FURL).isEmpty());
}

// The opener refuses any scheme but http, https and mailto.
void TFrame_Notice::OpenLink()
{
    Rtl::UrlOpener().OpenUrl(FURL);
    Close();
}

void TFrame_Notice::Close()
{
    hide();
    if (OnClose)
        OnClose(*this);
}
