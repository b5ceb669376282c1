#pragma once
// Watches the mouse over the page area during a run and hands presses and
// releases to the closer of shown pop-ups, in the page's coordinates. It
// only listens: the page gets every click as before.
#include "ui/editor/UVellPopupClickClose.h"

#include <QEvent>
#include <QObject>
#include <QPointer>

class TVellPageWorkContainer;
class TVellPageWorker;

class TPopupClickWatch : public QObject {
public:
    TPopupClickWatch(TVellPageWorker& worker, TVellPageWorkContainer& container);
    ~TPopupClickWatch() override;

    TVellPopupClickClose& Closer() { return FCloser; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsOverPageArea(QObject* watched) const;

    TVellPopupClickClose FCloser;
    QPointer<TVellPageWorkContainer> FContainer;
    // A press a child leaves alone goes on to its parents: once is enough.
    QEvent::Type FLastType = QEvent::None;
    quint64 FLastTimestamp = 0;
};
