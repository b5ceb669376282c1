/*
 * Draws a radio button by hand and lets buttons that share a group name and window exclude each
 * other by messages. Mouse, Space and a linked action all end in SetIsChecked, which hands the
 * state to the action or, without one, tells the group when the button becomes checked. Each
 * button listens from constructor to destructor and unchecks itself when another one's message
 * matches. Caption changes and resizes pass through Fit, which holds the width at the size hint
 * while auto-size is on.
 */
#include "ui/controls/TQxRadioButton.h"

#include <QAction>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

const QColor RadioAccentColor(0x41, 0xC7, 0xD6);

bool SameGroup(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TQxRadioButton::TQxRadioButton(QWidget* parent)
    : TQxRadioButton(QString(), parent)
{
}

TQxRadioButton::TQxRadioButton(const QString& text, QWidget* parent)
    : QWidget(parent)
    , FText(text)
{
    setFocusPolicy(Qt::StrongFocus);
    resize(120, 19);
    FSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TRadioGroupMessage>(
        [this](const TRadioGroupMessage& message, const void* sender) { GroupMessage(message, sender); });
}

TQxRadioButton::~TQxRadioButton()
{
    // The subscribed handler captures this, so it must not outlive the button.
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FSubscription);
}

void TQxRadioButton::SetText(const QString& value)
{
    FText = value;
    Fit();
    update();
}

void TQxRadioButton::SetIsAutoSize(bool value)
{
    FIsAutoSize = value;
    Fit();
}

void TQxRadioButton::SetAction(QAction* action)
{
    // Cut first, so the former action can no longer change this button. A null action then leaves
    // the button unlinked, with its checked state as it was.
    disconnect(FActionLink);
    FAction = action;
    if (!action)
        return;
    SetIsChecked(action->isChecked());
    FActionLink = connect(action, &QAction::toggled, this, [this](bool checked) { SetIsChecked(checked); });
}

void TQxRadioButton::SetIsChecked(bool value)
{
    // Besides sparing a needless OnChange, this ends the round trip with a linked action: its
    // toggled signal comes back here with the value already stored.
    if (FIsChecked == value)
        return;
    FIsChecked = value;
    if (FAction)
        FAction->setChecked(value);
    else if (value)
        Rtl::TMessageManager::DefaultManager().SendMessage(this, TRadioGroupMessage(FGroupName, window()));
    update();
    if (FOnChange)
        FOnChange(this);
}

void TQxRadioButton::GroupMessage(const TRadioGroupMessage& message, const void* sender)
{
    // The manager also delivers the message to its sender, which must stay checked.
    if (sender == this || !SameGroup(message.GroupName(), FGroupName))
        return;
    // A message without a window reaches the group in every window. Unchecking sends no message of
    // its own, so one check causes a single round.
    if (!message.Window() || message.Window() == window())
        SetIsChecked(false);
}

QSize TQxRadioButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounded up so the last letter is not cut: a caption 50.3 wide gives 20 + 51 = 71.
    return QSize(TextLeft + int(std::ceil(metrics.horizontalAdvance(FText))), qMax(19, int(std::ceil(metrics.height()))));
}

void TQxRadioButton::Fit()
{
    if (!FIsAutoSize)
        return;
    const int w = sizeHint().width();
    // A resize leads through resizeEvent back to Fit; the comparison ends that loop once the width
    // is right.
    if (w != width())
        resize(w, height());
    updateGeometry();
    update();
}

void TQxRadioButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Fit();
}

void TQxRadioButton::SetPressed(bool value)
{
    if (FIsPressed == value)
        return;
    FIsPressed = value;
    update();
}

void TQxRadioButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        FPressing = true;
        SetPressed(true);
    }
    QWidget::mousePressEvent(event);
}

void TQxRadioButton::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging off the button lifts the pressed look and dragging back restores it, while
    // FPressing remembers where the press began.
    if (FPressing && (event->buttons() & Qt::LeftButton))
        SetPressed(rect().contains(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void TQxRadioButton::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (!FPressing)
        return;
    FPressing = false;
    SetPressed(false);
    const bool inside = rect().contains(event->position().toPoint());
    // OnClick comes before the check, so its handler still sees the old state. A click on a
    // checked button raises it too, unlike Space.
    if (inside && FOnClick)
        FOnClick(this);
    // A release never unchecks: a radio button is left by checking another.
    if (inside && !FIsChecked)
        SetIsChecked(true);
}

void TQxRadioButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        if (!FIsChecked) {
            if (FOnClick)
                FOnClick(this);
            SetIsChecked(true);
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TQxRadioButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal top = (height() - IndicatorSize) / 2.0;
    // At a height of 19 the ring starts at y 3.5 and is 12 across; the half pixels put the thin
    // pen on whole pixels.
    const QRectF ring(2.5, top + 0.5, IndicatorSize - 1, IndicatorSize - 1);
    painter.setPen(QPen(FIsChecked || FIsPressed ? RadioAccentColor : QColor(0x99, 0x99, 0x99), 1));
    painter.setBrush(isEnabled() ? Qt::white : QColor(0xF0, 0xF0, 0xF0));
    painter.drawEllipse(ring);
    if (FIsChecked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(RadioAccentColor);
        painter.drawEllipse(ring.center(), 3.5, 3.5);
    }
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(QRectF(TextLeft, 0, width() - TextLeft, height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FText);
    if (hasFocus()) {
        painter.setPen(QPen(RadioAccentColor, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
