/*
 * Builds an alert with a wrapping text and an underlined link below it. The constructor creates
 * the widgets once, while ConfigDlg supplies buttons, texts, title and address and so has to run
 * before the box is shown. A click travels from the label's OnClick to LinkClick, which opens the
 * address ConfigDlg stored.
 */
#include "ui/controls/FormAlert.h"

#include "ui/controls/UClickLabel.h"
#include "base/texts/UMessageID.h"
#include "platform/rtl/TUrlOpener.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr Fmx::TAlphaColor kLinkColor = 0xFFF95555;

} // namespace

TFrmAlert::TFrmAlert(QWidget* parent) : TFrm_Dialog(parent)
{
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(50, 20, 50, 0);
    layout->setSpacing(0);
    Lab_Content = new QLabel(ClientArea());
    Lab_Content->setObjectName(QStringLiteral("Lab_Content"));
    Lab_Content->setWordWrap(true);
    // Plain text keeps markup in a message literal: "<b>" appears as three characters.
    Lab_Content->setTextFormat(Qt::PlainText);
    QFont font = Lab_Content->font();
    font.setPixelSize(14);
    Lab_Content->setFont(font);
    layout->addWidget(Lab_Content);
    Layout2 = new QWidget(ClientArea());
    Layout2->setFixedHeight(30);
    auto* linkRow = new QHBoxLayout(Layout2);
    linkRow->setContentsMargins(0, 8, 0, 0);
    auto* link = new TClickLabel(Layout2);
    link->OnClick = [this] { LinkClick(); };
    Text_Link = link;
    Text_Link->setObjectName(QStringLiteral("Text_Link"));
    Text_Link->setTextFormat(Qt::PlainText);
    Text_Link->setCursor(Qt::PointingHandCursor);
    QFont linkFont = font;
    linkFont.setUnderline(true);
    Text_Link->setFont(linkFont);
    // QColor::name() leaves out the alpha byte, so 0xFFF95555 becomes "#f95555" in the style
    // sheet.
    Text_Link->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(kLinkColor).name()));
    linkRow->addWidget(Text_Link);
    linkRow->addStretch(1);
    layout->addWidget(Layout2);
    layout->addStretch(1);
    resize(500, 200);
}

void TFrmAlert::LoadLanguageTexts()
{
    setWindowTitle(MessageText(TVellMessageID::msgPrompt));
}

void TFrmAlert::ConfigDlg(TDialogButtonTypes buttonTypes, const QString& text, const QString& title,
                          const QString& linkText, const QString& linkURL)
{
    Lab_Content->setText(text);
    // The whole row is hidden, not just the label, so its 30 pixels go back to the layout. The
    // link text alone decides: with a text but no address the row shows and a click does nothing.
    Layout2->setVisible(!linkText.isEmpty());
    Text_Link->setText(linkText);
    FLinkURL = linkURL;
    DoCreateInitia(buttonTypes, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetTitle(title.isEmpty() ? MessageText(TVellMessageID::msgPrompt) : title);
}

void TFrmAlert::LinkClick()
{
    if (!FLinkURL.isEmpty())
        Rtl::UrlOpener().OpenUrl(FLinkURL);
}
