#pragma once
// The status bar's selection line follows the open page by itself: the
// selected component's name, the count of a multi-selection, or the page's
// title when nothing is selected. It listens to the page's own events, so
// no window passes the selection on.
#include "base/core/TEvent.h"

#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class TVellComponent;
class TVellPage;
class TVellPageWorker;

class TSelectionStatus {
public:
    // The label shows the worker's page until Detach or another Attach.
    void Attach(TVellPageWorker& worker, QLabel* label);
    void Detach();
    // Shows the line again (the page was renamed).
    void Update();

    static QString SelectionText(const QList<TVellComponent*>& components, const QString& pageTitle);

private:
    QPointer<QLabel> FLabel;
    TVellPageWorker* FWorker = nullptr;
    TEvent<TVellPage*>::TSubscription FPageLoaded;
    TEvent<const QList<TVellComponent*>*>::TSubscription FSelectionChanged;
    TEvent<>::TSubscription FCanvasEmptied;
};
