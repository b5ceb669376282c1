/*
 * Builds a notice panel once and refills it with whatever notice it is given. SetNotice copies the
 * ID and the link, fills the labels and decides from the link and the level which parts show; the
 * picture arrives later through LoadThumb. AllowedWebAddress says whether FURL counts as a link at
 * all, and OpenLink hands it to the opener. The link and the close button both end in Close, which
 * hides the panel and tells the owner through OnClose.
 */
#include "ui/helpviews/FrameNotice.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "base/web/TImageLoader.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TUrlOpener.h"
#include "ui/controls/UClickLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TFrame_Notice::TFrame_Notice(QWidget* parent) : QFrame(parent), FRequests(std::make_unique<Rtl::TFreeNotifier>())
{
    setObjectName(QStringLiteral("Frame_Notice"));
    setFixedSize(PanelWidth, PanelHeight);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#Frame_Notice { background: #FAFAFA; border: 1px solid #D6D6D6; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 8, 8);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    Lab_Title = new TClickLabel(this);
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
    auto* middle = new QHBoxLayout;
    Img_Thumb = new TClickLabel(this);
    Img_Thumb->setObjectName(QStringLiteral("Img_Thumb"));
    Img_Thumb->setFixedSize(ThumbSide, ThumbSide);
    Img_Thumb->setAlignment(Qt::AlignCenter);
    Img_Thumb->hide();
    middle->addWidget(Img_Thumb, 0, Qt::AlignTop);
    Txt_Content = new TClickLabel(this);
    Txt_Content->setObjectName(QStringLiteral("Txt_Content"));
    Txt_Content->setTextFormat(Qt::PlainText);
    Txt_Content->setWordWrap(true);
    Txt_Content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Txt_Content->setStyleSheet(QStringLiteral("color: #808080;"));
    middle->addWidget(Txt_Content, 1);
    column->addLayout(middle, 1);
    // Without a usable link a click here must do nothing: OpenLink closes the panel whatever the
    // opener does, so the notice would vanish under the reader. Lab_Detail needs no such check, as
    // SetNotice hides it then.
    for (TClickLabel* part : {Img_Thumb, Lab_Title, Txt_Content})
        part->OnClick = [this] {
            if (!Rtl::TUrlOpener::AllowedWebAddress(FURL).isEmpty())
                OpenLink();
        };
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
    // The box and the link share the bottom line whole, in any language.
    const QMargins margins = column->contentsMargins();
    const int bottomLine = Chk_NotPromt->sizeHint().width() + bottom->spacing() + Lab_Detail->sizeHint().width() +
                           margins.left() + margins.right() + 2 * frameWidth();
    // With a box 160 wide, a link 170, spacing 6, margins 12 + 8 and no frame the line needs 356,
    // so the panel widens from 320 to 356; a line needing 300 leaves it at 320.
    setFixedSize(std::max(PanelWidth, bottomLine), PanelHeight);
}

// A null notice empties the ID, the link and the texts, and hides the box and the picture.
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
    const bool link = !Rtl::TUrlOpener::AllowedWebAddress(FURL).isEmpty();
    Lab_Detail->setVisible(link);
    for (QLabel* part : {static_cast<QLabel*>(Img_Thumb), static_cast<QLabel*>(Lab_Title), static_cast<QLabel*>(Txt_Content)})
        part->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A notice without a picture gives its text the whole width.
    Img_Thumb->clear();
    Img_Thumb->setVisible(notice && !notice->Image().isEmpty());
    // Image decides whether there is a picture, Thumb only which address is fetched: a notice with
    // just a Thumb shows none.
    if (notice && !notice->Image().isEmpty())
        LoadThumb(notice->Thumb().isEmpty() ? notice->Image() : notice->Thumb());
}

// Defined here, where TFreeNotifier is complete; the header only declares it, and the unique_ptr
// could not delete it there.
TFrame_Notice::~TFrame_Notice() = default;

// A picture that does not load leaves the place empty; nothing is said.
void TFrame_Notice::LoadThumb(const QString& url)
{
    // Each load gets a notifier of its own, and the assignment deletes the previous one, to which
    // the earlier loader was tied.
    FRequests = std::make_unique<Rtl::TFreeNotifier>();
    (new TImageLoader(FRequests.get()))->Load(url, [this](const QImage& image) {
        // A 200 x 100 picture becomes 64 x 32, centred in its square by the label's alignment; a
        // smaller one is enlarged the same way.
        Img_Thumb->setPixmap(QPixmap::fromImage(image.scaled(ThumbSide, ThumbSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }, [](const QString&) {});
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
    // Called last, so the owner finds the panel already hidden and nothing here touches it after
    // the handler returns.
    if (OnClose)
        OnClose(*this);
}
