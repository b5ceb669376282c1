#pragma once
// Lets the main window hear one kind of event of a widget it does not own
// the class of (a splitter handle, a list's viewport, the page tree) without
// subclassing it. The hook lives as long as the watched object.
#include <QEvent>
#include <QObject>

#include <functional>

class TMainEventHook : public QObject {
public:
    // Returns true to stop the event there.
    using THandler = std::function<bool(QEvent&)>;

    TMainEventHook(QObject& watched, QEvent::Type type, THandler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QEvent::Type FType;
    THandler FHandler;
};
