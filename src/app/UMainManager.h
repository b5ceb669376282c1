#pragma once
// The main window's answers to the editing canvas: what the status bar says,
// what the selection shows and the page error hint. Kept apart from the
// window's construction; it works on the window's own parts and has no
// state of its own.
#include "base/core/TEvent.h"
#include "model/components/core/UVellTypes.h"
#include "model/history/TEditRefusal.h"
#include "app/UInspectorRowRules.h"
#include "app/USelectionStatus.h"

#include <QList>
#include <QScopeGuard>
#include <QSizeF>
#include <QString>

#include <functional>

class IMainDocumentHost;
class IMainCanvasHost;
class IMainCommandHost;
class IMainPanelHost;
class TVellComponent;
class TVellPage;
class TVellPageWorker;

class TMainManager {
public:
    TMainManager(IMainDocumentHost& document, IMainCanvasHost& canvas, IMainCommandHost& commands,
                 IMainPanelHost& panels);

    // Hooks the worker's events to the handlers below.
    void AttachWorker(TVellPageWorker& worker);
    void DetachWorker(TVellPageWorker& worker);

    void OnPageWorkerAfterPageLoad(TVellPage* page);
    void OnPageWorkerSelectedItemChange(const QList<TVellComponent*>* components);
    void OnPageWorkerContentSizeChanged();
    void OnPageWorkerCanvasEmptied();
    void OnPageWorkerError(const QString& code);
    void OnPageWorkerEditRefusalChanged(TEditRefusal refusal);

    // The status bar's line of the selection, which follows the page itself.
    TSelectionStatus& SelectionStatus() { return FSelectionStatus; }
    // Project, page path and size in the status bar.
    void UpdatePageStatusText(bool repaint, bool saving);
    // While the guard lives the status bar says a large project is being
    // saved (shown at once, as the save holds the event loop); when it goes,
    // the page's status again, which names the project as the save left it.
    [[nodiscard]] QScopeGuard<std::function<void()>> SavingStatus();
    // The page error hint, only while the worker has no page.
    void ShowPageErrorHint();

    static QString PageStatusText(const TVellProjectParams& params, const QString& projectName, const QString& treePath,
                                  const QSizeF& contentSize);

private:
    void ReturnKeysToCanvas(bool canvasEscape);

    IMainDocumentHost& FDocument;
    IMainCanvasHost& FCanvas;
    IMainCommandHost& FCommands;
    IMainPanelHost& FPanels;
    TInspectorRowRules FRowRules;
    TSelectionStatus FSelectionStatus;
    // The property area's rows were filled: the row rules follow.
    TEvent<>::TSubscription FPropertiesShown;
    TEvent<TVellPage*>::TSubscription FPageLoaded;
    TEvent<const QList<TVellComponent*>*>::TSubscription FSelectionChanged;
    TEvent<>::TSubscription FContentSizeChanged;
    TEvent<>::TSubscription FCanvasEmptied;
    // The commands that edit the page show themselves off while it refuses edits.
    TEvent<TEditRefusal>::TSubscription FRefusalChanged;

};
