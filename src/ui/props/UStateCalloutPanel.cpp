/*
 * Shows a dark rounded panel with an arrow pointing at the button it belongs to. PlaceAt chooses
 * the side and the arrow's offset, and both the layout margins and paintEvent follow these two
 * values. While the panel is shown, a filter on the whole application watches for Escape and for
 * presses outside. The panel does not close itself on either: it calls OnEscape or OnPressOutside
 * and leaves the hiding to the handler.
 */
#include "ui/props/UStateCalloutPanel.h"

#include "base/utils/UAppRes.h"
#include "platform/rtl/TRounding.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor Fill(0xFF505050u);
const QColor Outline(0xFF393939u);

// A picture that is not found leaves the button without an icon but still working.
QToolButton* TitleButton(QWidget* parent, const char* picture, int width, int pictureSize)
{
    auto* button = new QToolButton(parent);
    button->setFixedSize(width, 20);
    button->setAutoRaise(true);
    button->setIconSize(QSize(pictureSize, pictureSize));
    if (const QImage* image = GetResourceManager().GetPicRes(QLatin1String(picture)))
        button->setIcon(QPixmap::fromImage(*image));
    return button;
}

} // namespace

TStateCalloutPanel::TStateCalloutPanel(QWidget* window) : QFrame(window)
{
    setObjectName(QStringLiteral("PropStatePanel"));
    setFixedSize(PanelWidth, PanelHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QLabel, QCheckBox { color: white; }"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);

    auto* titleBar = new QWidget(this);
    titleBar->setFixedHeight(20);
    auto* bar = new QHBoxLayout(titleBar);
    bar->setContentsMargins(6, 0, 0, 0);
    bar->setSpacing(0);
    FTitle = new QLabel(titleBar);
    FTitle->setObjectName(QStringLiteral("StateTitle"));
    bar->addWidget(FTitle, 1);
    FHelpButton = TitleButton(titleBar, "help", 22, 12);
    FHelpButton->setObjectName(QStringLiteral("StateHelp"));
    bar->addWidget(FHelpButton);
    bar->addSpacing(2);
    FCloseButton = TitleButton(titleBar, "winClose_b_small", 22, 11);
    FCloseButton->setObjectName(QStringLiteral("StateClose"));
    bar->addWidget(FCloseButton);
    column->addWidget(titleBar);
    column->addSpacing(6);

    FBody = new QWidget(this);
    auto* rows = new QVBoxLayout(FBody);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    column->addWidget(FBody, 1);
    ApplyBodyMargins();
    // Hidden explicitly, so showing the parent window does not show the panel with it.
    hide();
}

TStateCalloutPanel::~TStateCalloutPanel()
{
    qApp->removeEventFilter(this);
}

void TStateCalloutPanel::ApplyBodyMargins()
{
    // The arrow's side gets 6 + 1 = 7, the arrow's length plus the outline; the other sides get 1
    // for the outline.
    const int callout = CalloutLength + 1;
    layout()->setContentsMargins(1, FCalloutAtBottom ? 1 : callout, 1, FCalloutAtBottom ? callout : 1);
}

void TStateCalloutPanel::PlaceAt(const QPoint& anchor, const QSize& buttonSize)
{
    const QWidget* window = parentWidget();
    const int clientWidth = window ? window->width() : width();
    const int clientHeight = window ? window->height() : height();
    int x = anchor.x();
    int y = anchor.y();
    // In a window 600 high, an anchor at y = 520 gives 98 + 520 = 618, over 598, so the panel goes
    // above. With a button 24 high its top is 520 - 98 - 24 = 398 and its bottom, 496, meets the
    // button's top.
    FCalloutAtBottom = height() + y > clientHeight - 2;
    if (FCalloutAtBottom)
        y = anchor.y() - height() - buttonSize.height();
    if (width() + x > clientWidth - 4)
        x = clientWidth - width() - 4;
    // A callout in the very corner would point past the rounded edge.
    int base = anchor.x() - x;
    // Zero means the panel was not pushed left by the window's right edge. Moving it 12 left and
    // adding 12 to base keeps the arrow on the button.
    if (base == 0) {
        base = 12;
        x -= 12;
    }
    move(x, y);
    // For a button 30 wide this is (30 - 10) / 2 = 10, plus base 12 = 22; the tip is then at 27,
    // the button's middle at 12 + 15. In a window 800 wide an anchor at x = 700 moves the panel to
    // 516, so base is 184 and the offset 194.
    FCalloutOffset = RoundEven((buttonSize.width() - CalloutWidth) / 2.0) + base;
    // The arrow may have changed sides, and the body must make room for it there.
    ApplyBodyMargins();
    update();
}

void TStateCalloutPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF box = FCalloutAtBottom ? r.adjusted(0, 0, 0, -CalloutLength) : r.adjusted(0, CalloutLength, 0, 0);
    QPainterPath path;
    path.addRoundedRect(box, 3, 3);
    QPolygonF tip;
    const qreal left = FCalloutOffset + 0.5;
    if (FCalloutAtBottom)
        tip << QPointF(left, box.bottom()) << QPointF(left + CalloutWidth / 2.0, r.bottom())
            << QPointF(left + CalloutWidth, box.bottom());
    else
        tip << QPointF(left, box.top()) << QPointF(left + CalloutWidth / 2.0, r.top())
            << QPointF(left + CalloutWidth, box.top());
    QPainterPath arrow;
    arrow.addPolygon(tip);
    arrow.closeSubpath();
    // Uniting the shapes gives one outline, with no line drawn between the box and the arrow.
    path = path.united(arrow);
    painter.setPen(QPen(Outline, 1));
    painter.setBrush(Fill);
    painter.drawPath(path);
}

bool TStateCalloutPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Without an OnEscape handler the key goes on as usual.
    if (IsEscapeKey(*event) && isVisible() && OnEscape) {
        // Claimed before any shortcut takes it, then eaten where it lands.
        event->accept();
        // Qt may send a ShortcutOverride before the KeyPress; both are eaten, but the handler runs
        // only for the press.
        if (event->type() == QEvent::KeyPress)
            OnEscape();
        return true;
    }
    // Qt delivers a press to the window object as well as to a widget; only the widget delivery
    // counts here.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && isVisible()) {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        const bool onPanel = QRect(mapToGlobal(QPoint()), size()).contains(at);
        if (!onPanel && !FKeepRect.contains(at) && OnPressOutside)
            OnPressOutside();
    }
    // An outside press is not eaten, so the widget under it still gets it.
    return QFrame::eventFilter(watched, event);
}

bool TStateCalloutPanel::IsEscapeKey(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::ShortcutOverride)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    // The keypad flag is ignored, but Escape with Shift, Ctrl or Alt is not claimed.
    return key.key() == Qt::Key_Escape && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void TStateCalloutPanel::showEvent(QShowEvent* event)
{
    // Installed only while shown, so a hidden panel does not look at the application's events.
    qApp->installEventFilter(this);
    QFrame::showEvent(event);
}

void TStateCalloutPanel::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QFrame::hideEvent(event);
}
