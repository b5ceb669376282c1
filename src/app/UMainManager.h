#pragma once
// The main window's answers to the editing canvas: what the status bar says,
// what the selection shows, the page error hint, and the shortcuts switched
// off while text is typed. Kept apart from the window's construction; it
// works on the window's own parts and has no state of its own beyond the
// shortcut states it must give back.
#include "base/core/TEvent.h"
#include "model/components/core/UVellTypes.h"
#include "model/history/TEditRefusal.h"
#include "app/UInspectorRowRules.h"
#include "app/USelectionStatus.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;
class QAction;
class IMainDocumentHost;
class IMainCanvasHost;
class IMainCommandHost;
class IMainPanelHost;
class TVellComponent;
class TVellPage;
class TVellPageWorker;

class TMainManager {
public:
    TMainManager(QWidget& window, IMainDocumentHost& document, IMainCanvasHost& canvas, IMainCommandHost& commands,
                 IMainPanelHost& panels);

    // Hooks the worker's events to the handlers below.
    void AttachWorker(TVellPageWorker& worker);
    void DetachWorker(TVellPageWorker& worker);

    void OnPageWorkerAfterPageLoad(TVellPage* page);
    void OnPageWorkerSelectedItemChange(const QList<TVellComponent*>* components);
    void OnPageWorkerContentSizeChanged();
    void OnPageWorkerError(const QString& code);
    void OnPageWorkerEditRefusalChanged(TEditRefusal refusal);
    void OnLibraryListChange(int libType);

    // The status bar's line of the selection, which follows the page itself.
    TSelectionStatus& SelectionStatus() { return FSelectionStatus; }
    // Project, page path and size in the status bar.
    void UpdatePageStatusText(bool repaint, bool saving);
    // The page error hint, only while the worker has no page.
    void ShowPageErrorHint();

    // Switches every shortcut off except those of the named actions, and
    // gives them back; a second call replaces what the first recorded.
    void DisableActionShortCuts(const QStringList& names);
    void RestoreActionShortCuts();

    static QString PageStatusText(const TVellProjectParams& params, const QString& projectName, const QString& treePath,
                                  const QSizeF& contentSize);

private:
    void ReturnKeysToCanvas(bool canvasEscape);

    struct TActionShortCut {
        QPointer<QAction> Action;
        QList<QKeySequence> Keys;
    };
    QWidget& FWindow;
    IMainDocumentHost& FDocument;
    IMainCanvasHost& FCanvas;
    IMainCommandHost& FCommands;
    IMainPanelHost& FPanels;
    TInspectorRowRules FRowRules;
    TSelectionStatus FSelectionStatus;
    // The property area's rows were filled: the row rules follow.
    TEvent<>::TSubscription FPropertiesShown;
    QList<TActionShortCut> FActionEnableList;
    TEvent<TVellPage*>::TSubscription FPageLoaded;
    TEvent<const QList<TVellComponent*>*>::TSubscription FSelectionChanged;
    TEvent<>::TSubscription FContentSizeChanged;
    // The commands that edit the page show themselves off while it refuses edits.
    TEvent<TEditRefusal>::TSubscription FRefusalChanged;

};
