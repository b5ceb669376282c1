#pragma once
// Writes the whole flow chart as PNG files, strip by strip and tile by
// tile (see FlowChartExport::Plan): each tile waits until the pictures of
// its band are loaded, is painted and copied into its strip; a finished
// strip is written through a temporary file and a rename.
//
// While it runs the chart shows the export's background and lines and no
// selection; both come back at the end. A failed export removes the strips
// it has written and reports the error of the step that failed; success is
// reported only after the last strip is on disk.
#include "model/flowchart/UFlowChartParams.h"
#include "ui/flowchart/UFlowChartExportPlan.h"
#include "platform/rtl/TFreeNotifier.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TPageFlowChartContent;

struct TFlowChartExportResult {
    bool Success = false;
    QStringList Files;
    QString Error;
};

struct TFlowChartExportOptions {
    bool TransparentBackground = false;
    bool WithLinkLines = true;
};

class TFlowChartExporter : public Rtl::TFreeNotifier {
public:
    // Writes one strip; returns an error text, empty on success.
    using TWriter = std::function<QString(const QImage& strip, const QString& fileName)>;
    using TDone = std::function<void(const TFlowChartExportResult& result)>;

    explicit TFlowChartExporter(TPageFlowChartContent& content, TWriter writer = nullptr);
    ~TFlowChartExporter() override;

    // The default writer: PNG through a temporary file and a rename.
    static QString WritePng(const QImage& strip, const QString& fileName);

    // Starts once loading is over; done runs once, on the main thread.
    void Start(const QString& fileName, const TFlowChartExportOptions& options, TDone done);
    bool IsRunning() const { return FRunning; }

    // The plan's limits (smaller ones let tests write many strips).
    qint64 MaxStripPixels = FlowChartExport::MaxStripPixels;
    int TileSide = FlowChartExport::TileSide;

private:
    void Begin();
    void NextTile();
    void PaintTile(const QRect& tile);
    void StripDone();
    void Finish(bool success, const QString& error);

    TPageFlowChartContent& FContent;
    TWriter FWriter;
    TDone FDone;
    QString FFileName;
    TFlowChartExportOptions FOptions;
    bool FRunning = false;
    Fmx::TAlphaColor FSavedBackground = 0;
    TFlowChartParams::TShowLinkLineMode FSavedMode = TFlowChartParams::TShowLinkLineMode::lmShowAll;
    QList<FlowChartExport::TStrip> FStrips;
    int FStrip = 0;
    int FTile = 0;
    QImage FSurface;
    QStringList FWritten;
};
