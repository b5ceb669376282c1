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

#include <algorithm>

namespace {

constexpr int kBoxWidth = 350;
constexpr int kBoxHeight = 120;
// Room kept between a box grown for a long text and the window's edges.
constexpr int kWindowMargin = 20;
// The stop button's row under the texts: the button and its gaps.
constexpr int kStopRow = 10 + 24 + 10;

// The yellow box with its shadow; the shadow needs room around it, so the
// box is drawn inside the contents margins.
class TAlertBox : public QWidget {
public:
    explicit TAlertBox(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        const int reach = FShadow.Reach();
        setContentsMargins(reach, reach, reach, reach);
        SetBoxSize(QSize(kBoxWidth, kBoxHeight));
    }

    void SetBoxSize(const QSize& box)
    {
        const QMargins reach = contentsMargins();
        setFixedSize(box.grownBy(reach));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF inner(contentsRect());
        QPainterPath box;
        box.addRect(inner);
        FShadow.Paint(painter, box);
        painter.fillPath(box, QColor::fromRgba(0xECFACF4E));
        painter.setPen(QColor::fromRgba(0xFFFACF4E));
        painter.drawRect(inner.adjusted(0.5, 0.5, -0.5, -0.5));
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
    // Inside the box's contents margins, which leave room for its shadow.
    layout->setContentsMargins(20, 0, 10, 0);
    layout->setSpacing(0);
    FInfoTitle = new QLabel(FBox);
    FInfoTitle->setTextFormat(Qt::PlainText);
    FInfoTitle->setWordWrap(true);
    FInfoTitle->setIndent(0);
    // A style sheet replaces a label's contents margins: its padding makes them.
    FInfoTitle->setStyleSheet(QStringLiteral("color: #1A1A1A; background: transparent; font-size: 20px; padding: 30px 0 0 10px;"));
    layout->addWidget(FInfoTitle);
    FPromptDetail = new QLabel(FBox);
    FPromptDetail->setTextFormat(Qt::PlainText);
    FPromptDetail->setWordWrap(true);
    FPromptDetail->setIndent(0);
    FPromptDetail->setStyleSheet(QStringLiteral("color: #1A1A1A; background: transparent; font-size: 12px; padding: 10px 10px 0 10px;"));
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
    FitBox();
}

// The box keeps its usual size for the usual short texts and grows for a
// longer one, first wider (up to the window's width) and then taller, so
// that no text is ever cut; it stays centred.
void TFullScreenAlertWindow::FitBox()
{
    auto* box = static_cast<TAlertBox*>(FBox);
    FInfoTitle->ensurePolished();
    FPromptDetail->ensurePolished();
    // What the box takes around the title's text, measured on the usual box.
    box->SetBoxSize(QSize(kBoxWidth, kBoxHeight));
    FBox->layout()->activate();
    const int chrome = kBoxWidth - FInfoTitle->contentsRect().width();
    // The advance, rounded up: a line exactly as wide as its room may wrap.
    const int titleLine = FInfoTitle->fontMetrics().horizontalAdvance(FInfoTitle->text()) + 2;
    const int widest = std::max(kBoxWidth, width() - 2 * kWindowMargin);
    const int boxWidth = std::clamp(titleLine + chrome, kBoxWidth, widest);
    box->SetBoxSize(QSize(boxWidth, kBoxHeight));
    const QMargins reach = FBox->contentsMargins();
    const int texts = FBox->layout()->totalHeightForWidth(FBox->width()) - reach.top() - reach.bottom();
    const int below = FStopBtn->isVisibleTo(this) ? kStopRow : 10;
    box->SetBoxSize(QSize(boxWidth, std::max(kBoxHeight, texts + below)));
    FBox->layout()->activate();
    const QRect inner = FBox->contentsRect();
    FStopBtn->move(inner.right() - 10 - FStopBtn->width() + 1, inner.bottom() - 10 - FStopBtn->height() + 1);
    FBox->move((width() - FBox->width()) / 2, (height() - FBox->height()) / 2);
}

void TFullScreenAlertWindow::SetPrompt(const QString& promptTitle, const QString& info)
{
    FInfoTitle->setText(promptTitle);
    FPromptDetail->setText(info);
    FitBox();
    update();
}

void TFullScreenAlertWindow::SetCanCancel(bool value)
{
    FCanCancel = value;
    FStopBtn->setVisible(value);
    FitBox();
}

bool TFullScreenAlertWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        FitBox();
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
