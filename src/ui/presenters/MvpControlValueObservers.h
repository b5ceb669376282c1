#pragma once
// The control side of two-way bindings: a control reports that the user
// modified its value and that the change is complete (updated), and the
// observers registered on that control hear of it.
//
// Common Qt controls report on their own once an observer is registered:
// QLineEdit (modified while typing, updated when editing finishes), buttons
// (clicked), combo boxes (activated), sliders and spin boxes (value changed;
// sliders also report tracking while dragged), text edits (text changed), and
// any other control whose USER property has a notify signal. Controls of our
// own may call ControlModified, ControlUpdated and ControlChanged themselves.
class QObject;

class IControlValueObserver {
public:
    virtual ~IControlValueObserver() = default;
    virtual void ValueModified() = 0;
    virtual void ValueUpdate() = 0;
};

class IObserverTrack {
public:
    virtual ~IObserverTrack() = default;
    virtual bool GetTrack() const = 0;
    virtual void SetTrack(bool value) = 0;
};

class TControlValueObservers {
public:
    // An observer registered twice is told once. Observers are not owned; an
    // observer unregisters itself before it dies, and a dying control drops
    // its observers.
    static void AddObserver(QObject* control, IControlValueObserver* observer);
    static void RemoveObserver(QObject* control, IControlValueObserver* observer);
    static void AddTrackObserver(QObject* control, IObserverTrack* observer);
    static void RemoveTrackObserver(QObject* control, IObserverTrack* observer);
    static bool HasObserver(const QObject* control, const IControlValueObserver* observer);
    static int ObserverCount(const QObject* control);

    static void ControlModified(QObject* control);
    static void ControlUpdated(QObject* control);
    // Modified and then updated: the usual report of a finished change.
    static void ControlChanged(QObject* control);
    static void ControlTracking(QObject* control, bool tracking);
};
