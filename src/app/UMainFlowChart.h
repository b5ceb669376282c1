#pragma once
// The flow chart command of the main window: saves the page being edited,
// lays the chart over the whole window, and when the user opens a page from
// it or closes it, takes the chart away (on the next turn, since the chart
// asks from inside its own handlers) and opens the page in the editor.
#include "platform/rtl/TFreeNotifier.h"
#include "app/UMainMapLayer.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class QMainWindow;
class IMainDocumentHost;
class IMainCanvasHost;
class IMainCommandHost;
class TFlowChartPresenter;
class TVellPage;

class TMainFlowChart : public QObject, public Rtl::TFreeNotifier {
public:
    // A child of the main window; binds the window's flow chart command.
    TMainFlowChart(QMainWindow& window, IMainDocumentHost& document, IMainCanvasHost& canvas, IMainCommandHost& commands);
    ~TMainFlowChart() override;

    void Open();
    // Takes the chart away at once (the window closing); nothing to write back.
    void Close();
    TFlowChartPresenter* Presenter() const { return FPresenter.get(); }
    bool IsOpen() const { return FPresenter != nullptr; }

private:
    void Leave(TVellPage* pageToOpen);

    QMainWindow& FWindow;
    IMainDocumentHost& FDocument;
    IMainCanvasHost& FCanvas;
    IMainCommandHost& FCommands;
    std::unique_ptr<TFlowChartPresenter> FPresenter;
    // The chart's own layer over the work area, in front of every panel.
    QPointer<QWidget> FCover;
    std::unique_ptr<TMainMapLayer> FLayer;
};
