#pragma once
// The flow chart over the editor: builds the chart's view and canvas, copies
// the chart's settings between the options and the canvas, shows the
// project's pages, keeps the remark panel on the selected page, exports the
// chart to PNG files, and tells its opener when a page is to be opened or
// the chart closed.
#include "ui/presenters/MvpFramework.h"
#include "model/flowchart/UFlowChartParams.h"
#include "ui/flowchart/UFlowChartExporter.h"
#include "ui/flowchart/UPageFlowScrollView.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class TPageFlowChartContent;
class TFlowChartPageRemarkPresenter;
class TFullScreenAlertWindow;
class TVellAbstractDocument;
class TVellPage;

// The view as the presenter sees it.
class IFlowChart {
public:
    virtual ~IFlowChart() = default;
    virtual QWidget* GetScrollViewParent() = 0;
    // The panel that holds the remark view; its visibility is the panel's.
    virtual QWidget* GetPageRemarkParent() = 0;
    virtual void BindDataSource() = 0;
    virtual void SetBackgroundColor(Fmx::TAlphaColor color) = 0;
};

class TFlowChartPresenter : public Mvp::TMvpPresenter {
public:
    using TScrollViewFactory = std::function<TPageFlowScrollView*(QWidget* parent)>;
    using TShowLinkLineMode = TFlowChartParams::TShowLinkLineMode;

    // document: the project shown; openPage: the page open in the editor
    // (scrolled into sight); projectName: the export's proposed file name.
    // factory: null for the user's picture cache and a routing thread.
    TFlowChartPresenter(QObject* owner, TVellAbstractDocument* document, TVellPage* openPage,
                        const QString& projectName, TScrollViewFactory factory = nullptr);
    ~TFlowChartPresenter() override;

    void LoadPages();
    void CallShowPageRemark();
    // Asks for a file and exports once the chart has loaded.
    void CallExportBitmap();
    void DoExportFlowChartBitmap(const QString& fileName);
    void DoCloseEvent();
    void DoDbClickEvent(TVellPage* page);

    TPageFlowChartContent* Content() const;
    TPageFlowScrollView* ScrollView() const { return FScrollView; }
    TFlowChartPageRemarkPresenter* PageRemark() const { return FPageRemarkPresenter.get(); }
    IFlowChart* ChartView() const { return FChartView; }
    bool IsContentWorking() const;
    bool IsExporting() const { return FExporter && FExporter->IsRunning(); }

    std::function<void()> OnCloseProc;
    std::function<void(TVellPage* page)> OnDoubleClickPage;
    // Told once an export has ended, after its message (tests, the shell).
    std::function<void(const TFlowChartExportResult& result)> OnExportDone;

    // The chart's settings, as the toolbar and the settings dialog edit them.
    TFlowChartParams* Params() const;
    float PageScale() const;
    void SetPageScale(float value);
    bool IsLineWrap() const;
    void SetIsLineWrap(bool value);
    int FixedRowCount() const;
    void SetFixedRowCount(int value);
    void SetBackgroundColor(Fmx::TAlphaColor value);

private:
    void CreateViews(QWidget* parent) override;
    void CreateScrollView();
    void LoadSettings();
    void SaveSettings();
    void DoCreatePageRemark();
    void ScrollToOpenPage();
    void ExportDone(const TFlowChartExportResult& result);
    QList<TVellPage*> PagesToShow() const;

    TVellAbstractDocument* FDocument;
    TVellPage* FOpenPage;
    QString FProjectName;
    TScrollViewFactory FFactory;
    IFlowChart* FChartView = nullptr;
    QPointer<TPageFlowScrollView> FScrollView;
    std::unique_ptr<TFlowChartPageRemarkPresenter> FPageRemarkPresenter;
    std::unique_ptr<TFlowChartExporter> FExporter;
    std::unique_ptr<TFullScreenAlertWindow> FOverlay;
    QPoint FViewport;
    bool FClosing = false;
};
