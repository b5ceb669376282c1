#pragma once
// Hover hints: a small bubble with a control's hint text that shows when the
// mouse rests on the control and hides after a while, when the mouse leaves or
// when the control is pressed. One manager serves the whole program, with one
// bubble and one timer, so at most one hint shows at a time. Controls are
// watched through an event filter; their own handlers run as before.
#include "ui/controls/UCalloutWidget.h"
#include "platform/rtl/TScheduler.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class THelpButton;

// What the manager keeps of one registered control.
struct TOldEvents {
    QPointer<QWidget> Control;
    QString Hint;
    // A help id widens the bubble by the help image and keeps it open while
    // the mouse moves into it.
    QString HelpID;
    // Milliseconds the mouse must rest before the hint shows.
    int Delay = 0;
    QMetaObject::Connection Destroyed;
};

class THintManager : public QObject {
public:
    static constexpr int MaxTextWidth = 600;

    THintManager();
    ~THintManager() override;

    // A positive timeBeforeShow or timeToShow replaces the common delay or
    // the showing time; the rest always replace theirs.
    void Init(int timeBeforeShow, int timeToShow, bool dynamicShow, Fmx::TAlphaColor fillColor,
              Fmx::TAlphaColor strokeColor, Fmx::TAlphaColor fontColor);
    // Registers (or registers again) a control; beforeTime -1 is the common
    // delay.
    void SetHint(QWidget* control, const QString& text, const QString& helpID = {}, int beforeTime = -1);
    void CancelHint(QWidget* control);
    void ClearHint();

    bool IsRegistered(const QWidget* control) const { return Find(control) != nullptr; }
    int RegisteredCount() const { return int(FOldEventsList.size()); }
    // The record of a registered control, or nullptr.
    const TOldEvents* Find(const QWidget* control) const;

    int TimeShow() const { return FTimeShow; }
    int CommonTimeBefore() const { return FCommonTimeBefore; }
    bool DynamicTime() const { return FDynamicTime; }
    // The bubble (nullptr before the first hint) and the control it is for.
    TCalloutWidget* Bubble() const { return FCallHint; }
    QWidget* BubbleControl() const { return FBubbleControl; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ControlEnter(QWidget* control);
    void ControlLeave(QWidget* control);
    void ControlDestroyed(QObject* control);
    void EnsureBubble(QWidget* form);
    void PlaceBubble(const TOldEvents& record);
    void TimerFired();
    void StartTimer(int ms);
    void StopTimer();
    void HideBubble();

    QPointer<TCalloutWidget> FCallHint;
    // The same bubble for comparing events' targets with: while it is being
    // destroyed it is no TCalloutWidget any more, and a typed pointer to it
    // would be a bad cast.
    QPointer<QObject> FCallHintObject;
    QPointer<QWidget> FBubbleControl;
    QPointer<THelpButton> FHelpButton;
    std::vector<std::unique_ptr<TOldEvents>> FOldEventsList;
    Rtl::TScheduler& FScheduler;
    Rtl::TScheduler::TCallId FTimer = 0;
    bool FDynamicTime = false;
    int FTimeShow = 2000;
    int FCommonTimeBefore = 400;
    Fmx::TAlphaColor FFillColor = 0xFFFFFFFF;
    Fmx::TAlphaColor FStrokeColor = 0xFF000000;
    Fmx::TAlphaColor FFontColor = 0xFF000000;
    bool FLeaveWatchesBubble = false;
};

// The program's one manager, created on first use (after the scheduler, which
// it outlives never).
THintManager& GetHintManager();
