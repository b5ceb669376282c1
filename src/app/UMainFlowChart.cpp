/*
 * Builds the flow chart on a cover widget over the central widget and takes it down again. Open
 * creates the presenter, the cover and the layer; the presenter's callbacks lead to Leave, which
 * queues Close and then the opening of the chosen page. FPresenter doubles as the open flag, so
 * Open does nothing while it is set.
 */
#include "app/UMainFlowChart.h"

#include "ui/editor/UAutoFitManager.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/flowchart/UFlowChartPresenter.h"
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "platform/rtl/TScheduler.h"

#include <QMainWindow>
#include "app/UMainDocumentHost.h"
#include "app/UMainCanvasHost.h"
#include "app/UMainCommandHost.h"

#include <QAction>

TMainFlowChart::TMainFlowChart(QMainWindow& window, IMainDocumentHost& document, IMainCanvasHost& canvas,
                               IMainCommandHost& commands)
    : QObject(&window), FWindow(window), FDocument(document), FCanvas(canvas), FCommands(commands)
{
    setObjectName(QStringLiteral("MainFlowChart"));
    if (QAction* action = FCommands.Action(QStringLiteral("Act_ShowFlowChart")))
        connect(action, &QAction::triggered, this, [this]() { Open(); });
}

TMainFlowChart::~TMainFlowChart()
{
    // Leave queues its call with this object as the notifier, so the notice goes out while the
    // members still exist.
    NotifyFreeing();
    FPresenter.reset();
    FLayer.reset();
    // The cover is a child of the central widget, which may have deleted it already; the QPointer
    // is then null and the delete does nothing.
    delete FCover.data();
}

void TMainFlowChart::Open()
{
    TProjectManager* manager = FDocument.ProjectManager();
    TVellAbstractDocument* document = manager ? manager->Document() : nullptr;
    if (FPresenter || !document)
        return;
    // The panel would stand over the chart and edit the page behind it.
    TAutoFitManager::I().Hide();
    // The chart draws pages from the project: the page being edited goes
    // back into it first.
    if (TVellPageWorker* worker = FCanvas.PageWorker(); worker && worker->CurrentPage())
        worker->Session().SavePageComsData(true);
    // Without a display there is no current page, and the chart opens with null in its place.
    IProjectDisplay* display = manager->Display();
    TVellPage* open = display ? display->GetCurrentOpenPage() : nullptr;
    FPresenter = std::make_unique<TFlowChartPresenter>(nullptr, document, open, manager->Name());
    FPresenter->OnCloseProc = [this]() { Leave(nullptr); };
    FPresenter->OnDoubleClickPage = [this](TVellPage* page) { Leave(page); };
    QWidget* area = FWindow.centralWidget();
    FCover = new QWidget(area);
    FCover->setObjectName(QStringLiteral("FlowChartCover"));
    FLayer = std::make_unique<TMainMapLayer>(*area);
    FLayer->Cover(FCover);
    FPresenter->CreateBinding(FCover);
    FPresenter->Show();
    FPresenter->LoadPages();
}

void TMainFlowChart::Close()
{
    // The presenter and layer both use the cover, so it goes last. Calling this again finds
    // everything null and does nothing.
    FPresenter.reset();
    FLayer.reset();
    delete FCover.data();
}

void TMainFlowChart::Leave(TVellPage* pageToOpen)
{
    // The project manager is looked up when the call runs, not when it is queued. A null page only
    // closes the chart.
    Rtl::TScheduler::Instance().CallLater(0, [this, pageToOpen]() {
        Close();
        TProjectManager* manager = FDocument.ProjectManager();
        if (pageToOpen && manager && manager->Display())
            manager->Display()->OpenPage(pageToOpen);
    }, this);
}
