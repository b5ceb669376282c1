#pragma once
// Printing pages: one page picture per sheet, scaled to fit inside margins
// given in centimetres, optionally turned for wide pages, centred and
// zoomed; the whole project or the page on the canvas, a number of times.
// Pictures come from the page picture cache; sheets go to Qt's printer,
// which also writes PDF files.
#include "model/document/UVellAbstractNode.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class TFullScreenAlertWindow;
class TVellCacheManager;
class TVellPage;
class TVellPageWorker;

enum class TPrintType { PtProject, PtCurrentPage, PtMultiPage };

class TPrintPaperSize {
public:
    // code is the paper number printers have long used for the size.
    TPrintPaperSize(int code, const QString& name, QPageSize::PageSizeId id) : FPaperSize(code), FName(name), FId(id) {}
    QString Name() const { return FName; }
    int PaperSize() const { return FPaperSize; }
    QPageSize::PageSizeId PageSizeId() const { return FId; }

    // The sizes the print dialog offers, in its order.
    static const std::vector<TPrintPaperSize>& Table();
    // Null for a name not in the table.
    static const TPrintPaperSize* Find(const QString& name);

private:
    int FPaperSize;
    QString FName;
    QPageSize::PageSizeId FId;
};

class TPrintOption {
public:
    const TPrintPaperSize* PrintPaperSize = TPrintPaperSize::Find(QStringLiteral("A4"));
    int Copies = 1;
    bool AutoRotate = true;
    bool PositionCenter = true;
    // Used when AutoRotate is off.
    QPageLayout::Orientation Orentation = QPageLayout::Portrait;
    float MarginLeft = 1, MarginTop = 1, MarginRight = 1, MarginBottom = 1;
    TPrintType PrintType = TPrintType::PtProject;
    int ZoomScale = 100;
    float ImageScale = 1;

    // The print section of the options: zoom, centring, picture scale,
    // margins and copies.
    void LoadFromHistory();
    void SaveToHistory() const;
};

// Where a picture lands on a sheet, in printer pixels.
class TPrintGeometry {
public:
    // The sheet less its margins; each margin uses its own axis's
    // resolution (dots per inch).
    static QRect PrintableArea(const QSize& sheet, double dpiX, double dpiY, const TPrintOption& option);
    // Wide pictures (wider than 1000 x scale pixels and than high) print
    // turned; a null picture is portrait.
    static QPageLayout::Orientation GetOrientationByBitmap(const QImage& bitmap, float scale);
    // The picture fitted into the area, centred or from its top left, with
    // the zoom; clipped to the area.
    static QRect TargetRect(const QRect& area, const QSize& bitmap, bool center, int zoomScale);
};

class TVellPrinter {
public:
    explicit TVellPrinter(TVellPageWorker* pageWorker);
    virtual ~TVellPrinter();
    TVellPrinter(const TVellPrinter&) = delete;
    TVellPrinter& operator=(const TVellPrinter&) = delete;

    TPrintOption& PrintOption() { return FPrintOption; }
    TVellNodeList Contents;
    // The printer by name; empty for the default one.
    QString PrinterName;
    // When set, the sheets go to this PDF file instead of a printer.
    QString OutputFileName;
    // The dialog's PDF choice: the file name is asked after OK.
    bool ToPdf = false;
    // Dots per inch asked of the printer.
    int Resolution = 1200;
    void SetCacheManager(TVellCacheManager* cache) { FCache = cache; }
    // The given cache, else the program's.
    TVellCacheManager& CacheManager() const;

    // The dialog, then the print on OK. Errors end in an alert.
    virtual void ShowPrintForm(QWidget* parent);
    // Prints with the current options; raises on failure, after aborting.
    virtual void DoPrint();
    static bool IsPrinting();

    // The pages in print order for the print type (copies not repeated).
    QList<TVellPage*> PagesToPrint() const;
    int TotalPageNumbers() const { return FTotalPageNumbers; }
    int SheetCount() const { return FPageNumber; }
    // Titles of pages that gave no picture in the last print; they get no
    // sheet and are named to the user when the print ends.
    const QStringList& FailedPages() const { return FFailedPages; }

private:
    void PrintPage(QPrinter& printer, QPainter& painter, const QRect& area, TVellPage& page);

    TPrintOption FPrintOption;
    TVellPageWorker* FPageWorker;
    TVellCacheManager* FCache = nullptr;
    int FPageNumber = 0;
    int FTotalPageNumbers = 0;
    int FCurrentNumber = 0;
    QStringList FFailedPages;
    std::unique_ptr<TFullScreenAlertWindow> FFullScreenAlert;
};
