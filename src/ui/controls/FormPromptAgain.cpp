/*
 * Builds a 520 by 220 dialog body in the constructor: a wrapped text that takes the free height,
 * above a help row that stays hidden until SetHelpText gets a non-empty text. ConfigDlg then adds
 * the buttons and the check box, whose toggles write IsPromptAgain, so the answer can be read from
 * that field. A click on the help link goes through HelpClick to the address in FHelpUrl, and does
 * nothing while that is empty.
 */
#include "ui/controls/FormPromptAgain.h"

#include "ui/controls/TQxlabel.h"
#include "base/utils/UAppRes.h"
#include "base/texts/UMessageID.h"
#include "platform/rtl/TUrlOpener.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr Fmx::TAlphaColor kHelpLinkColor = 0xFFEB6840;

} // namespace

TFrm_PromptAgain::TFrm_PromptAgain(QWidget* parent) : TFrm_Dialog(parent)
{
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Text1 = new QLabel(ClientArea());
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setTextFormat(Qt::PlainText);
    Text1->setWordWrap(true);
    Text1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Text1->setContentsMargins(36, 20, 50, 6);
    // With its size hint ignored in both directions, a long text cannot force the dialog to grow;
    // the label gets whatever height the help row leaves, through its stretch of 1.
    Text1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    QFont font = Text1->font();
    font.setPixelSize(14);
    Text1->setFont(font);
    layout->addWidget(Text1, 1);

    Lay_Help = new QWidget(ClientArea());
    Lay_Help->setFixedHeight(20);
    auto* help = new QHBoxLayout(Lay_Help);
    help->setContentsMargins(15, 0, 20, 0);
    help->setSpacing(4);
    Img_help = new QLabel(Lay_Help);
    Img_help->setFixedSize(16, 16);
    // Without the picture the 16-pixel label stays blank and the link keeps its place.
    if (const QImage* image = GetResourceManager().GetPicRes(QStringLiteral("help")))
        Img_help->setPixmap(QPixmap::fromImage(*image));
    help->addWidget(Img_help);
    auto* link = new TQxlabel(QString(), Lay_Help);
    link->OnClick = [this] { HelpClick(); };
    link->SetFontNormalColor(0xFF000000);
    link->SetLinkColor(kHelpLinkColor);
    link->SetIsUnderLineAlways(true);
    link->SetIsLink(true);
    Lab_Help = link;
    help->addWidget(Lab_Help);
    help->addStretch(1);
    Lay_Help->hide();
    layout->addWidget(Lay_Help);
    resize(520, 220);
}

void TFrm_PromptAgain::LoadLanguageTexts()
{
    setWindowTitle(MessageText(TVellMessageID::msgPrompt));
}

void TFrm_PromptAgain::SetHelpText(const QString& value)
{
    FHelpText = value;
    Lab_Help->setText(value);
    Lay_Help->setVisible(!value.isEmpty());
}

void TFrm_PromptAgain::ConfigDlg(TDialogButtonTypes buttonTypes)
{
    DoCreateInitia(buttonTypes, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    // A repeated call must not leave two check boxes in the button row; on the first call the
    // pointer is null and delete does nothing.
    delete FCheckBox;
    FCheckBox = new QCheckBox(MessageText(TVellMessageID::msgDontPromptAgain));
    FCheckBox->setObjectName(QStringLiteral("CheckBox"));
    connect(FCheckBox, &QCheckBox::toggled, this, [this](bool checked) { IsPromptAgain = !checked; });
    AddToBottomLeft(FCheckBox);
    SetClientSize(520, 220);
}

void TFrm_PromptAgain::HelpClick()
{
    if (!FHelpUrl.isEmpty())
        Rtl::UrlOpener().OpenUrl(FHelpUrl);
}
