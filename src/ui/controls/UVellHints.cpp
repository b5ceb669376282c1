/*
 * Shows hint bubbles for registered controls, using one shared bubble and one timer. SetHint
 * records a control's text and filters its events; on Enter the bubble is filled, placed and left
 * hidden while the delay runs. TimerFired then shows it and starts the timer again for the time it
 * stays. Leaving the control or pressing a mouse button stops the timer and hides the bubble,
 * except that a control with a help id may hand the wait for Leave over to the bubble itself.
 */
#include "ui/controls/UVellHints.h"

#include "ui/controls/UHintHelpButton.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr qreal kCalloutOffset = 8;
constexpr qreal kCalloutLength = 6;
constexpr qreal kCalloutWidth = 12;
constexpr int kMinCalloutOffset = 12;
constexpr int kTextSide = 6;
constexpr int kTextGap = 2;
constexpr int kHelpMargin = 6;
constexpr int kCharMs = 45;

// Where the mouse must be for the bubble of a control with a help id to stay.
QRect StayZone(QWidget* control, const QSize& bubble)
{
    QWidget* parent = control->parentWidget() ? control->parentWidget() : control;
    const QPoint origin = parent->mapTo(control->window(), QPoint(0, 0));
    return QRect(origin.x(), origin.y() + control->height() - 6, bubble.width() + origin.x(), bubble.height() + 12);
}

} // namespace

// The scheduler is made before the manager is: the program's one manager is a
// static, and statics end in the reverse order of their making, so the
// scheduler it cancels its timer with at exit is still there.
THintManager::THintManager() : FScheduler(Rtl::TScheduler::Instance()) {}

THintManager::~THintManager()
{
    StopTimer();
    // The bubble lives on a window; without an application left it is gone
    // with its window or needs no freeing.
    if (QCoreApplication::instance())
        delete FCallHint.data();
    ClearHint();
}

void THintManager::Init(int timeBeforeShow, int timeToShow, bool dynamicShow, Fmx::TAlphaColor fillColor,
                        Fmx::TAlphaColor strokeColor, Fmx::TAlphaColor fontColor)
{
    // A time of zero or less keeps the present value.
    if (timeBeforeShow > 0)
        FCommonTimeBefore = timeBeforeShow;
    if (timeToShow > 0)
        FTimeShow = timeToShow;
    FDynamicTime = dynamicShow;
    FFillColor = fillColor;
    FStrokeColor = strokeColor;
    FFontColor = fontColor;
    // A bubble that already exists takes the new colours at once; a later one gets them in
    // EnsureBubble.
    if (FCallHint) {
        FCallHint->SetFillColor(fillColor);
        FCallHint->SetStrokeColor(strokeColor);
        FCallHint->SetTextColor(fontColor);
    }
}

const TOldEvents* THintManager::Find(const QWidget* control) const
{
    for (const auto& record : FOldEventsList)
        if (record->Control == control)
            return record.get();
    return nullptr;
}

void THintManager::SetHint(QWidget* control, const QString& text, const QString& helpID, int beforeTime)
{
    if (!control)
        return;
    // Keeps one record for each control: setting a hint again replaces the old text, delay and
    // connection instead of adding to them.
    CancelHint(control);
    auto record = std::make_unique<TOldEvents>();
    record->Control = control;
    record->Hint = text;
    record->HelpID = helpID;
    // Just -1 means the common delay; 0 is passed on as a delay of 0.
    record->Delay = beforeTime == -1 ? FCommonTimeBefore : beforeTime;
    record->Destroyed = connect(control, &QObject::destroyed, this, [this](QObject* dead) { ControlDestroyed(dead); });
    control->installEventFilter(this);
    FOldEventsList.push_back(std::move(record));
    FTimeShow = 5000;
}

void THintManager::CancelHint(QWidget* control)
{
    for (auto it = FOldEventsList.begin(); it != FOldEventsList.end(); ++it) {
        if ((*it)->Control != control)
            continue;
        disconnect((*it)->Destroyed);
        // The control is null when ClearHint comes upon a record whose control is gone; the record
        // still has to be erased.
        if (control)
            control->removeEventFilter(this);
        FOldEventsList.erase(it);
        return;
    }
}

void THintManager::ClearHint()
{
    // Each pass erases one record, even for a null control, since null matches a record whose
    // pointer was cleared. So the loop ends.
    while (!FOldEventsList.empty())
        CancelHint(FOldEventsList.back()->Control);
}

void THintManager::ControlDestroyed(QObject* control)
{
    // A widget tells of its end while its pointers still hold it.
    std::erase_if(FOldEventsList, [control](const std::unique_ptr<TOldEvents>& record) {
        return record->Control.isNull() || static_cast<QObject*>(record->Control.data()) == control;
    });
    // The bubble may be waiting for this control or showing its hint, so neither the timer nor the
    // bubble may go on.
    if (FBubbleControl.isNull() || static_cast<QObject*>(FBubbleControl.data()) == control) {
        StopTimer();
        HideBubble();
    }
}

bool THintManager::eventFilter(QObject* watched, QEvent* event)
{
    // ControlLeave sets the flag when the mouse may be on its way to the bubble; leaving the
    // bubble then does what leaving the control would have done.
    if (watched == FCallHintObject && event->type() == QEvent::Leave && FLeaveWatchesBubble) {
        FLeaveWatchesBubble = false;
        HideBubble();
        return false;
    }
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control || !Find(control))
        return false;
    switch (event->type()) {
    case QEvent::Enter: ControlEnter(control); break;
    case QEvent::Leave: ControlLeave(control); break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press also drops a hint that is still waiting, and the next one needs a new Enter.
        StopTimer();
        HideBubble();
        break;
    default: break;
    }
    // The manager just watches: the control still receives each of these events.
    return false;
}

void THintManager::EnsureBubble(QWidget* form)
{
    if (!FCallHint) {
        auto* bubble = new TCalloutWidget(form);
        bubble->hide();
        bubble->SetCalloutOffset(kCalloutOffset);
        bubble->SetCalloutLength(kCalloutLength);
        bubble->SetCalloutWidth(kCalloutWidth);
        bubble->SetCornerRadius(0);
        bubble->SetShadow(90, 6, 0.15, 0.5);
        bubble->SetTextFlags(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
        // The bubble needs mouse events of its own, or its Leave would never reach eventFilter.
        bubble->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        QFont hintFont = bubble->font();
        hintFont.setPixelSize(12);
        bubble->setFont(hintFont);
        bubble->installEventFilter(this);
        FCallHint = bubble;
        FCallHintObject = bubble;
        // A bubble that goes with its window leaves no timer running for it.
        connect(bubble, &QObject::destroyed, this, [this] { StopTimer(); });
    }
    FCallHint->SetFillColor(FFillColor);
    FCallHint->SetStrokeColor(FStrokeColor);
    FCallHint->SetTextColor(FFontColor);
    if (!FHelpButton)
        FHelpButton = new THelpButton(FCallHint, FCallHint);
    // What a help id should open is not settled, so the image stays hidden.
    FHelpButton->hide();
}

void THintManager::ControlEnter(QWidget* control)
{
    const TOldEvents* record = Find(control);
    EnsureBubble(control->window());
    if (FCallHint->isVisible())
        HideBubble();
    // The bubble is a child of one window at a time, so it moves to the window of the control
    // entered, where PlaceBubble's coordinates apply.
    if (FCallHint->parentWidget() != control->window()) {
        FCallHint->setParent(control->window());
        FCallHint->hide();
    }
    // Set after HideBubble, which clears it; while it is null, TimerFired shows nothing.
    FBubbleControl = control;
    if (!record->HelpID.isEmpty())
        FHelpButton->SetContextID(record->HelpID);
    FCallHint->SetText(record->Hint);
    PlaceBubble(*record);
    StartTimer(record->Delay);
}

void THintManager::PlaceBubble(const TOldEvents& record)
{
    QWidget* control = record.Control;
    QWidget* form = control->window();
    const bool withHelp = !record.HelpID.isEmpty();
    const QFontMetricsF metrics(FCallHint->font());
    int w = int(std::lround(metrics.horizontalAdvance(record.Hint)));
    const int h = int(std::lround(metrics.height()));
    if (withHelp)
        w += THelpButton::Side;
    // A longer text does not widen the bubble beyond this, and being single-line it does not wrap
    // either.
    w = std::min(w, MaxTextWidth);
    const int bubbleWidth = kTextSide + w + kTextSide + (withHelp ? kHelpMargin : 0);
    const int bubbleHeight = int(kCalloutLength) + kTextGap + h + kTextGap;

    const QRect r(control->mapTo(form, QPoint(0, 0)), control->size());
    const int rightEdge = r.left() + r.width();
    int x = r.left();
    int y = r.top() + r.height() + 2;
    // In a form 800 wide, a bubble 162 wide for a control at 700 would end at 862, so x becomes
    // 800 - 162 - 5 = 633. The offset below is then 700 - 633 = 67, which keeps the arrow at the
    // control's left edge.
    if (x + bubbleWidth > form->width())
        x = form->width() - bubbleWidth - 5;
    const int offset = std::max(r.left() - x, kMinCalloutOffset);
    // For a narrow control the arrow would miss it. With left 100 and width 10, 100 + 12 + 6 = 118
    // lies past 110, so x becomes 105 - 6 - 12 = 87 and the arrow's middle falls on 105, the
    // control's centre.
    if (x + offset + kCalloutWidth / 2 > rightEdge)
        x = int(std::lround(r.left() + r.width() / 2.0 - kCalloutWidth / 2 - offset));
    FCallHint->SetCalloutOffset(offset);

    const int textLeft = kTextSide + (withHelp ? kHelpMargin + THelpButton::Side : 0);
    // With a text height of 15 the bubble is 6 + 2 + 15 + 2 = 25 high. In a form 600 high, a
    // control from 570 to 590 gives y = 592, which does not fit, so y becomes 570 - 25 - 2 = 543.
    if (y + bubbleHeight > form->height()) {
        // No room below: above the control, pointing down at it.
        y = r.top() - bubbleHeight - 2;
        FCallHint->SetCalloutPosition(Fmx::TCalloutPosition::Bottom);
        FCallHint->SetTextMargins(Fmx::TBounds(textLeft, kTextGap, kTextSide, kCalloutLength + kTextGap));
    } else {
        FCallHint->SetCalloutPosition(Fmx::TCalloutPosition::Top);
        FCallHint->SetTextMargins(Fmx::TBounds(textLeft, kCalloutLength + kTextGap, kTextSide, kTextGap));
    }
    FCallHint->SetBubbleGeometry(QRect(x, y, bubbleWidth, bubbleHeight));
}

void THintManager::ControlLeave(QWidget* control)
{
    if (!FCallHint)
        return;
    const TOldEvents* record = Find(control);
    QWidget* form = control->window();
    const QPoint mouse = form->mapFromGlobal(QCursor::pos());
    if (record && !record->HelpID.isEmpty() && StayZone(control, FCallHint->BubbleSize()).contains(mouse)) {
        // The user may be heading for the help image: stay until the mouse
        // leaves the bubble.
        StopTimer();
        FLeaveWatchesBubble = true;
        return;
    }
    StopTimer();
    HideBubble();
}

void THintManager::TimerFired()
{
    FTimer = 0;
    if (!FCallHint)
        return;
    // One timer serves both phases, and the bubble's visibility tells them apart: visible means
    // its time is up, hidden means the delay has passed.
    if (FCallHint->isVisible()) {
        HideBubble();
        return;
    }
    if (!FBubbleControl)
        return;
    FCallHint->show();
    FCallHint->raise();
    // With dynamic time a text of 20 characters adds 20 * 45 = 900 ms to FTimeShow.
    const int textTime = FDynamicTime ? int(FCallHint->Text().size()) * kCharMs : 0;
    StartTimer(textTime + FTimeShow);
}

void THintManager::StartTimer(int ms)
{
    // At most one call is pending, so a new delay replaces the old one.
    StopTimer();
    FTimer = FScheduler.CallLater(ms, [this] { TimerFired(); });
}

void THintManager::StopTimer()
{
    FScheduler.Cancel(std::exchange(FTimer, 0));
}

void THintManager::HideBubble()
{
    // With no control set, a timer that still fires does not bring the bubble back.
    FBubbleControl = nullptr;
    if (!FCallHint)
        return;
    // It stays on its window, hidden, rather than becoming a window itself.
    FCallHint->hide();
}

THintManager& GetHintManager()
{
    // Made on the first call and shared by all callers until the program ends.
    static THintManager manager;
    return manager;
}
