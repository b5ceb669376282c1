/*
 * Builds one list row from a stretching address label and a fixed-width delete button, with a thin
 * line painted beneath. A click is passed to the OnDeleteClick callback together with the row's
 * own copy of the account, so the row does the asking and its owner does the work.
 */
#include "ui/userlibs/UUserLibShareUserRow.h"

#include "base/texts/UMessageID.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

TUserLibShareUserRow::TUserLibShareUserRow(const TVellUserLibSync::TShareUser& user, QWidget* parent)
    : QWidget(parent), FUserInfo(user)
{
    setFixedHeight(RowHeight);
    auto* row = new QHBoxLayout(this);
    // The bottom margin of 2 keeps the contents clear of the separator: in a row 40 high they end
    // at y = 37 and the line is drawn at y = 38.
    row->setContentsMargins(10, 0, 10, 2);
    FLabEmail = new QLabel(user.UserEmail, this);
    FLabEmail->setObjectName(QStringLiteral("Lab_Email"));
    // An address is shown as typed, never as markup.
    FLabEmail->setTextFormat(Qt::PlainText);
    QFont font = FLabEmail->font();
    font.setPixelSize(12);
    FLabEmail->setFont(font);
    FLabDelete = new QToolButton(this);
    FLabDelete->setObjectName(QStringLiteral("Lab_Delete"));
    FLabDelete->setText(MessageText(TVellMessageID::msgDelete));
    FLabDelete->setFixedWidth(60);
    FLabDelete->setCursor(Qt::PointingHandCursor);
    FLabDelete->setAutoRaise(true);
    FLabDelete->setStyleSheet(
        QStringLiteral("QToolButton { color: #FF461F; text-decoration: underline; border: none; font-size: 12px; }"));
    row->addWidget(FLabEmail, 1);
    row->addWidget(FLabDelete);
    connect(FLabDelete, &QToolButton::clicked, this, [this] {
        // Looked up at the click, so the callback may be set after construction or left empty. It
        // receives a reference into this row, valid only while the row lives.
        if (OnDeleteClick)
            OnDeleteClick(FUserInfo);
    });
}

void TUserLibShareUserRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QColor(0xE0, 0xE0, 0xE0));
    painter.drawLine(10, height() - 2, width() - 10, height() - 2);
}
