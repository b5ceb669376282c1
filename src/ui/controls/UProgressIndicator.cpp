/*
 * Draws a turning spinner and moves it between the controls that are waiting. Show makes the
 * spinner a child of the control, watches that control for resizes and destruction, aligns the
 * spinner and starts it; Hide ends the watching and deletes it. A looping animation feeds the
 * angle to the widget, which repaints itself at each step. The guarded pointers turn null when
 * their widget is freed, so either may be gone before Hide runs.
 */
#include "ui/controls/UProgressIndicator.h"

#include "ui/controls/UDialogStyle.h"
#include "platform/fmx/TAnimation.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr qreal kStroke = 3;
constexpr qreal kTurnSeconds = 0.9;

} // namespace

// ---------------------------------------------------------------- TActivityIndicator

TActivityIndicator::TActivityIndicator(QWidget* parent) : QWidget(parent)
{
    setFixedSize(Side, Side);
    setAttribute(Qt::WA_TranslucentBackground);
    FSpin = std::make_unique<Fmx::TFloatAnimation>();
    FSpin->SetDuration(kTurnSeconds);
    FSpin->SetStartValue(0);
    FSpin->SetStopValue(360);
    FSpin->SetLoop(true);
    FSpin->Setter = [this](double angle) {
        FAngle = angle;
        update();
    };
}

// Defined here because the header only forward-declares the animation type, which the unique_ptr
// needs complete to delete.
TActivityIndicator::~TActivityIndicator() = default;

void TActivityIndicator::SetSpinning(bool on)
{
    // Starts only when stopped, so a repeated Show does not throw a running turn back to 0.
    if (on && !FSpin->Running())
        FSpin->Start();
    else if (!on && FSpin->Running())
        FSpin->StopAtCurrent();
}

void TActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by 5 on each side, 32 becomes a ring of 22, which leaves room for the half stroke
    // outside the outline.
    const QRectF ring = QRectF(rect()).adjusted(kStroke + 2, kStroke + 2, -kStroke - 2, -kStroke - 2);
    painter.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), kStroke));
    painter.drawEllipse(ring);
    // At angle 0 the arc starts at twelve o'clock; at 90 the start is -1440 + 1440 = 0, three
    // o'clock. The negative span runs 100 degrees clockwise.
    QPen arc(QColor::fromRgba(DialogStyle::Accent), kStroke);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    // Qt counts angles anticlockwise in sixteenths of a degree.
    painter.drawArc(ring, int(-FAngle * 16) + 90 * 16, -100 * 16);
}

// ---------------------------------------------------------------- TProgressIndicator

TProgressIndicator::~TProgressIndicator()
{
    disconnect(FParentDestroyed);
}

void TProgressIndicator::Show(QWidget* parent, Fmx::TAlignLayout align)
{
    if (!parent)
        return;
    // Without this, freeing the previous control would hide the spinner on the new one.
    if (FParent && FParent != parent) {
        disconnect(FParentDestroyed);
        FParent->removeEventFilter(this);
    }
    if (FParent != parent) {
        FParent = parent;
        FParentDestroyed = connect(parent, &QObject::destroyed, this, [this] { ParentDestroyed(); });
        parent->installEventFilter(this);
    }
    if (!FAniIndicator)
        FAniIndicator = new TActivityIndicator(parent);
    else if (FAniIndicator->parentWidget() != parent)
        FAniIndicator->setParent(parent);
    FAlign = align;
    ApplyAlign();
    // Needed on a move too, since setParent hides the widget.
    FAniIndicator->show();
    FAniIndicator->raise();
    FAniIndicator->SetSpinning(true);
}

void TProgressIndicator::Hide()
{
    disconnect(FParentDestroyed);
    if (FParent)
        FParent->removeEventFilter(this);
    FParent = nullptr;
    // Already gone when its parent freed it.
    delete FAniIndicator.data();
    FAniIndicator = nullptr;
}

void TProgressIndicator::ParentDestroyed()
{
    // Cleared first so that Hide does not touch an object already in its destructor.
    FParent = nullptr;
    Hide();
}

void TProgressIndicator::ApplyAlign()
{
    if (!FAniIndicator || !FParent)
        return;
    const QSize room = FParent->size();
    const int side = TActivityIndicator::Side;
    // In a 200 x 100 control this gives 84 and 34.
    const int midX = (room.width() - side) / 2;
    const int midY = (room.height() - side) / 2;
    switch (FAlign) {
    case Fmx::TAlignLayout::None: break;
    case Fmx::TAlignLayout::Left:
    case Fmx::TAlignLayout::MostLeft: FAniIndicator->move(0, midY); break;
    case Fmx::TAlignLayout::Right:
    case Fmx::TAlignLayout::MostRight: FAniIndicator->move(room.width() - side, midY); break;
    case Fmx::TAlignLayout::Top:
    case Fmx::TAlignLayout::MostTop: FAniIndicator->move(midX, 0); break;
    case Fmx::TAlignLayout::Bottom:
    case Fmx::TAlignLayout::MostBottom: FAniIndicator->move(midX, room.height() - side); break;
    default: FAniIndicator->move(midX, midY); break;
    }
}

bool TProgressIndicator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FParent && event->type() == QEvent::Resize)
        ApplyAlign();
    // The control must still receive its own events.
    return false;
}

TProgressIndicator& GetProgressIndicator()
{
    static TProgressIndicator indicator;
    return indicator;
}
