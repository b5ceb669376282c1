#pragma once
// Auto-fill: fills the selected components with sample data. The manager
// owns the floating panel, follows the current page worker, starts the
// unpacking of the auto-fill resources at program start and fills the
// components that accept the requested kind of data, each with a different
// value, as one undo step.
#include "model/components/core/UVellComInterface.h"
#include "ui/editor/UAutoFitResourceExtractor.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <utility>

class QWidget;
class TPropertyCmd;
class TVellComponent;
class TVellPageWorker;
class TFrame_AutoFitSetting;

class TAutoFitManager {
public:
    // The one manager, created on first use.
    static TAutoFitManager& I();
    ~TAutoFitManager();

    // Starts the unpacking of the auto-fill resources (once per program).
    void ExtractResource();
    // Waits for the unpacking started by ExtractResource.
    void WaitForResource() { FExtractor.Wait(); }

    // Shows the panel below master (made on first use, owned by master's
    // window); above it when the window has no room below.
    void Show(QWidget* master);
    void Hide();
    bool IsPanelVisible() const;
    // The number of loaded categories; the window offers auto-fill only
    // when there is any.
    static int ResourceCount();

    // The worker whose selection is filled; forgotten when it is freed.
    void AttachPageWorker(TVellPageWorker* worker);
    TVellPageWorker* PageWorker() const { return FPageWorker; }
    // Enables the panel's pages for the fill types the selection accepts.
    void RefreshUIState();

    // Fills the active group's selected components that accept the request's
    // fill type, in selection order, with distinct values; one undo step.
    void DoAutoFitSelComs(TAutoFitParams params);
    // Fills one component with a fresh value; records a step when addUndo.
    void DoAutoFitOneCom(IAutoFitCom* com, const TAutoFitParams& params, bool addUndo);

private:
    TAutoFitManager();
    QList<IAutoFitCom*> FillableSelection(TAutoFitType type) const;
    // The values of the properties a fill may change, before it.
    using TFitBefore = QList<std::pair<QString, QVariant>>;
    static TFitBefore FitBefore(const IAutoFitCom& fit, TVellComponent& com);
    static void RecordFit(TPropertyCmd& command, TVellComponent& com, const TFitBefore& before);

    TVellPageWorker* FPageWorker = nullptr;
    int FWorkerNotifyId = -1;
    QPointer<TFrame_AutoFitSetting> FPanel;
    TAutoFitResourceExtractor FExtractor;
};
