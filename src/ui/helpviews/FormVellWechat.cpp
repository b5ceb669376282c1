/*
 * Lays out a drawn picture above two centred lines of text in a dialog with an OK button. The
 * picture is computed at construction from the digest of a fixed string, so it needs no image file
 * and comes out the same each time. LoadLanguageTexts supplies the title and both lines.
 */
#include "ui/helpviews/FormVellWechat.h"

#include "base/texts/UMessageID.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

TFrm_VellWechat::TFrm_VellWechat(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("Frm_VellWechat"));
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(20, 10, 20, 10);
    column->setSpacing(8);
    Image1 = new QLabel(ClientArea());
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap::fromImage(AccountPicture()));
    // The same side as the drawn picture, so it is shown without being cropped.
    Image1->setFixedSize(258, 258);
    column->addWidget(Image1, 0, Qt::AlignHCenter);
    Text1 = new QLabel(ClientArea());
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setStyleSheet(QStringLiteral("font-size: 14px; color: #333333;"));
    column->addWidget(Text1, 0, Qt::AlignHCenter);
    Text2 = new QLabel(ClientArea());
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setStyleSheet(QStringLiteral("color: #8C8C8C;"));
    column->addWidget(Text2, 0, Qt::AlignHCenter);
    column->addStretch(1);
    DoCreateInitia({TDialogButtonType::BtOk}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(700, 450);
}

void TFrm_VellWechat::LoadLanguageTexts()
{
    SetTitle(MessageText(TVellMessageID::msgWechatID));
    Text1->setText(MessageText(TVellMessageID::msgWechatID) + QStringLiteral(": Plotvane"));
    Text2->setText(MessageText(TVellMessageID::msgWechatWatchword));
}

// A code-like pattern of our own: three finder squares and cells that
// follow the bits of the account name's digest.
QImage TFrm_VellWechat::AccountPicture()
{
    // The cells take 29 * 8 = 232 pixels, which leaves a white margin of (258 - 232) / 2 = 13 on
    // each side.
    constexpr int cells = 29, cell = 8, margin = (258 - cells * cell) / 2;
    QImage image(258, 258, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QByteArray bits = QCryptographicHash::hash("Plotvane", QCryptographicHash::Sha512);
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            // The finder squares sit in three corners, 7 cells wide.
            const bool left = x < 7, top = y < 7, right = x >= cells - 7, bottom = y >= cells - 7;
            const bool inFinder = (left && top) || (right && top) || (left && bottom);
            bool dark;
            if (inFinder) {
                // Columns 22 to 28 and rows 22 to 28 are brought back to 0 to 6, so one formula
                // serves all three corners. Measured from the centre (3, 3), distances 0 and 1
                // form a dark 3 by 3 core, 2 a light ring and 3 the dark border.
                const int lx = right ? x - (cells - 7) : x, ly = bottom ? y - (cells - 7) : y;
                dark = std::max(std::abs(lx - 3), std::abs(ly - 3)) != 2;
            } else {
                // Cell x = 5, y = 10 has n = 295 and takes bit 7 of byte 36. The digest has 512
                // bits for 841 cells, so the remainder starts it over from n = 512.
                const int n = y * cells + x;
                dark = (bits.at(n / 8 % bits.size()) >> (n % 8)) & 1;
            }
            if (dark)
                painter.fillRect(margin + x * cell, margin + y * cell, cell, cell, QColor(0x2B, 0x31, 0x38));
        }
    return image;
}
