#include "ui/controls/UFullScreenAlertWindow.h"

#include "ui/controls/UDialogStyle.h"
#include "ui/controls/UDropShadow.h"
#include "ui/controls/UFormUtils.h"
#include "base/utils/USysUtils.h"
#include "base/texts/UMessageID.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kBoxWidth = 350;
constexpr int kBoxHeight = 120;

// The yellow box with its shadow; the shadow needs room around it.
class TAlertBox : public QWidget {
public:
    explicit TAlertBox(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        const int reach = FShadow.Reach();
        setFixedSize(kBoxWidth + 2 * reach, kBoxHeight + 2 * reach);
        setContentsMargins(reach, reach, reach, reach);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int reach = FShadow.Reach();
        QPainterPath box;
        box.addRect(QRectF(reach, reach, kBoxWidth, kBoxHeight));
        FShadow.Paint(painter, box);
        painter.fillPath(box, QColor::fromRgba(0xECFACF4E));
        painter.setPen(QColor::fromRgba(0xFFFACF4E));
        painter.drawRect(QRectF(reach + 0.5, reach + 0.5, kBoxWidth - 1, kBoxHeight - 1));
    }

private:
    TDropShadow FShadow{90, 3, 0.3, 0.3};
};

} // namespace

TFullScreenAlertWindow::TFullScreenAlertWindow(QWidget* window) : QWidget(window ? window : MainForm())
{
    QWidget* covered = parentWidget();
    if (covered) {
        FBackground = covered->grab().toImage();
        setGeometry(covered->rect());
        covered->installEventFilter(this);
    }
    setStyleSheet(DialogStyle::StyleSheet());
    CreateBox();
    setFocusPolicy(Qt::StrongFocus);
    show();
    raise();
    setFocus();
}

void TFullScreenAlertWindow::CreateBox()
{
    FBox = new TAlertBox(this);
    auto* layout = new QVBoxLayout(FBox);
    layout->setContentsMargins(FBox->contentsMargins() + QMargins(20, 0, 10, 0));
    layout->setSpacing(0);
    FInfoTitle = new QLabel(FBox);
    FInfoTitle->setTextFormat(Qt::PlainText);
    FInfoTitle->setStyleSheet(QStringLiteral("color: #1A1A1A; background: transparent; font-size: 20px;"));
    FInfoTitle->setContentsMargins(10, 30, 0, 0);
    layout->addWidget(FInfoTitle);
    FPromptDetail = new QLabel(FBox);
    FPromptDetail->setTextFormat(Qt::PlainText);
    FPromptDetail->setWordWrap(true);
    FPromptDetail->setStyleSheet(QStringLiteral("color: #1A1A1A; background: transparent; font-size: 12px;"));
    FPromptDetail->setContentsMargins(10, 10, 10, 0);
    layout->addWidget(FPromptDetail);
    layout->addStretch(1);
    FStopBtn = new QPushButton(MessageText(TVellMessageID::msgCancel), FBox);
    FStopBtn->setFixedSize(66, 24);
    DialogStyle::SetStyleName(FStopBtn, QStringLiteral("buttonstyle"));
    FStopBtn->hide();
    connect(FStopBtn, &QPushButton::clicked, this, [this] {
        if (OnCancel)
            OnCancel();
    });
    const QRect inner = FBox->contentsRect();
    FStopBtn->move(inner.right() - 10 - FStopBtn->width() + 1, inner.bottom() - 10 - FStopBtn->height() + 1);
    FBox->move((width() - FBox->width()) / 2, (height() - FBox->height()) / 2);
}

void TFullScreenAlertWindow::SetPrompt(const QString& promptTitle, const QString& info)
{
    FInfoTitle->setText(promptTitle);
    FPromptDetail->setText(info);
    update();
}

void TFullScreenAlertWindow::SetCanCancel(bool value)
{
    FCanCancel = value;
    FStopBtn->setVisible(value);
}

bool TFullScreenAlertWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        FBox->move((width() - FBox->width()) / 2, (height() - FBox->height()) / 2);
    }
    return false;
}

void TFullScreenAlertWindow::keyPressEvent(QKeyEvent* event)
{
    // The window below must not act on keys while the task runs.
    event->accept();
}

bool TFullScreenAlertWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // Taken here so that it does not pass on to the covered window.
        QWidget::event(event);
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void TFullScreenAlertWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!FBackground.isNull())
        painter.drawImage(rect(), FBackground);
    painter.fillRect(rect(), QColor::fromRgba(DimColor));
}
