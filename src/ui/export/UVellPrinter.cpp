/*
 * Prints page pictures to a printer or a PDF file. ShowPrintForm runs the dialog, settles the PDF
 * name and calls DoPrint, which lists the pages, sets up the printer and hands each page of each
 * copy to PrintPage. TPrintGeometry does the arithmetic of margins, turning and fitting without
 * touching the printer. The counters and the list of failed pages are reset at the start of each
 * print and filled page by page, while one flag for the whole process marks a print as running.
 */
#include "ui/export/UVellPrinter.h"

#include "ui/export/FormPrinter.h"

#include "base/core/Error.h"
#include "base/core/FileUtils.h"
#include "base/web/UVellLoggers.h"
#include "ui/controls/UFullScreenAlertWindow.h"
#include "base/utils/UFileDialogService.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageSnapshotCache.h"
#include "ui/editor/UVellPageWorker.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Shared by all printer objects. DoPrint sets it and clears it on both its normal and its failing
// exit; ShowPrintForm refuses to open while it is set. DoPrint itself does not test it.
bool PrintRunning = false;

// The pages below a node in tree order: each page, then its children.
void CollectPages(const TVellAbstractNode& node, QList<TVellPage*>& pages)
{
    // The starting node itself is not added. Below it, A with child A1, followed by B, gives A,
    // A1, B.
    for (TVellAbstractNode* child : node.NodeItems()) {
        if (auto* page = dynamic_cast<TVellPage*>(child))
            pages << page;
        // Outside the type test on purpose of reach: pages lying under a node that is not a page
        // are found too.
        CollectPages(*child, pages);
    }
}

} // namespace

// ---- Paper.

const std::vector<TPrintPaperSize>& TPrintPaperSize::Table()
{
    // Built on first use and never changed, so the pointers Find hands out, including the default
    // in TPrintOption, stay valid until the program ends.
    static const std::vector<TPrintPaperSize> table = {
            {8, QStringLiteral("A3"), QPageSize::A3},
            {9, QStringLiteral("A4"), QPageSize::A4},
            {11, QStringLiteral("A5"), QPageSize::A5},
            {70, QStringLiteral("A6"), QPageSize::A6},
            {6, QStringLiteral("Statement"), QPageSize::Statement},
            {1, QStringLiteral("Letter"), QPageSize::Letter},
            {5, QStringLiteral("Legal"), QPageSize::Legal},
            {34, QStringLiteral("EVN_B5"), QPageSize::EnvelopeB5},
            {28, QStringLiteral("ENV_C5"), QPageSize::EnvelopeC5},
            {20, QStringLiteral("ENV_10"), QPageSize::Envelope10},
            {27, QStringLiteral("ENV_DL"), QPageSize::EnvelopeDL},
            {37, QStringLiteral("ENV_Monarch"), QPageSize::EnvelopeMonarch},
    };
    return table;
}

const TPrintPaperSize* TPrintPaperSize::Find(const QString& name)
{
    // The name must match exactly, case included: "A4" is found, "a4" gives null.
    for (const TPrintPaperSize& paper : Table())
        if (paper.Name() == name)
            return &paper;
    return nullptr;
}

// ---- Options.

void TPrintOption::LoadFromHistory()
{
    const TPrintData& p = *AppOption()->Print();
    // Stored values are forced into usable ranges: a zoom of 5 becomes 10 and one of 1000 becomes
    // 400, a negative margin becomes 0, and there is at least one copy. Margins have no upper
    // bound here; PrintableArea deals with ones that leave no room. Paper, rotation, orientation
    // and print type keep their present values.
    ZoomScale = std::clamp(p.ZoomScale, 10, 400);
    PositionCenter = p.IsCenterLocation;
    ImageScale = float(std::clamp(p.ImgScale, 1, 3));
    MarginLeft = std::max(0.0f, p.MarginLeft);
    MarginTop = std::max(0.0f, p.MarginTop);
    MarginRight = std::max(0.0f, p.MarginRight);
    MarginBottom = std::max(0.0f, p.MarginBottom);
    Copies = std::max(1, p.Copies);
}

void TPrintOption::SaveToHistory() const
{
    TPrintData& p = *AppOption()->Print();
    p.ZoomScale = ZoomScale;
    p.IsCenterLocation = PositionCenter;
    // The stored scale is a whole number, so a fraction is cut off: 2.5 is kept as 2.
    p.ImgScale = int(ImageScale);
    p.MarginLeft = MarginLeft;
    p.MarginTop = MarginTop;
    p.MarginRight = MarginRight;
    p.MarginBottom = MarginBottom;
    p.Copies = Copies;
}

// ---- Geometry.

QRect TPrintGeometry::PrintableArea(const QSize& sheet, double dpiX, double dpiY, const TPrintOption& o)
{
    // Dots per centimetre, as an inch is 2.54 cm. At 254 dpi this is 100, so 1 cm margins on a
    // sheet 2100 dots wide give left 100 and right 2000.
    const double dx = dpiX / 2.54;
    const double dy = dpiY / 2.54;
    const int left = int(std::lround(dx * o.MarginLeft));
    const int top = int(std::lround(dy * o.MarginTop));
    const int right = int(std::lround(sheet.width() - dx * o.MarginRight));
    const int bottom = int(std::lround(sheet.height() - dy * o.MarginBottom));
    // Margins that meet or cross leave no area; the null rectangle makes TargetRect return an
    // empty one as well.
    if (right <= left || bottom <= top)
        return QRect();
    // QRect includes its bottom right corner, hence the minus one: 100 to 1999 is 1900 dots wide.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QPageLayout::Orientation TPrintGeometry::GetOrientationByBitmap(const QImage& bitmap, float scale)
{
    // Both tests must hold. At scale 1 a picture of 1200 x 800 is landscape, while 900 x 600 is
    // too narrow and 1500 x 1500 is not wider than high.
    if (!bitmap.isNull() && bitmap.width() > 1000 * scale && bitmap.width() > bitmap.height())
        return QPageLayout::Landscape;
    return QPageLayout::Portrait;
}

QRect TPrintGeometry::TargetRect(const QRect& area, const QSize& bitmap, bool center, int zoomScale)
{
    if (area.isEmpty() || bitmap.isEmpty())
        return QRect();
    // The largest factor at which both sides fit. For an area of 1000 x 2000, a 500 x 500 picture
    // gives min(2, 4) = 2; with zoom 50 and centring it is drawn 500 x 500 at an offset of 250,
    // 750.
    const double r = std::min(double(area.width()) / bitmap.width(), double(area.height()) / bitmap.height());
    const double z = zoomScale / 100.0;
    QRectF target;
    if (center) {
        // A picture smaller than the area is zoomed; a larger one only fits.
        const double f = r > 1 ? r * z : r;
        const double w = bitmap.width() * f;
        const double h = bitmap.height() * f;
        target = QRectF(area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2, w, h);
    } else {
        // Here the zoom applies to large pictures too: 2000 x 1000 in the same area has r = 0.5,
        // so zoom 50 gives 500 x 250, where centring would keep 1000 x 500.
        target = QRectF(area.left(), area.top(), bitmap.width() * r * z, bitmap.height() * r * z);
    }
    return target.toRect().intersected(area);
}

// ---- Printer.

TVellPrinter::TVellPrinter(TVellPageWorker* pageWorker) : FPageWorker(pageWorker) {}

TVellPrinter::~TVellPrinter() = default;

TVellCacheManager& TVellPrinter::CacheManager() const
{
    return FCache ? *FCache : GetCacheManager();
}

bool TVellPrinter::IsPrinting()
{
    return PrintRunning;
}

QList<TVellPage*> TVellPrinter::PagesToPrint() const
{
    QList<TVellPage*> pages;
    switch (FPrintOption.PrintType) {
    case TPrintType::PtProject:
        // The first node only serves to reach the root; the whole tree is then printed, whatever
        // else Contents holds. With Contents empty the list stays empty.
        if (!Contents.isEmpty() && Contents.first()->Document())
            if (TVellAbstractNode* main = Contents.first()->RootNode())
                CollectPages(*main, pages);
        break;
    case TPrintType::PtCurrentPage:
        if (FPageWorker && FPageWorker->CurrentPage())
            pages << FPageWorker->CurrentPage();
        break;
    case TPrintType::PtMultiPage:
        throw EPlainError(QStringLiteral("not support!"));
    }
    return pages;
}

void TVellPrinter::DoPrint()
{
    // Comes before the resets, so an unsupported print type throws with the results of the last
    // print still in place.
    const QList<TVellPage*> pages = PagesToPrint();
    // Counts attempts, not sheets: 3 pages in 2 copies make 6, even if some give no picture.
    FTotalPageNumbers = int(pages.size()) * FPrintOption.Copies;
    FCurrentNumber = 0;
    FPageNumber = 0;
    FFailedPages.clear();

    QPrinter printer(QPrinter::HighResolution);
    if (!OutputFileName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(OutputFileName);
    } else if (!ToPdf && !PrinterName.isEmpty()) {
        printer.setPrinterName(PrinterName);
    }
    printer.setResolution(Resolution);
    // Puts the origin at the paper's edge, from which PrintableArea measures the margins;
    // otherwise the printer's own margins would be added to them.
    printer.setFullPage(true);
    const TPrintPaperSize* paper = FPrintOption.PrintPaperSize ? FPrintOption.PrintPaperSize
                                                               : TPrintPaperSize::Find(QStringLiteral("A4"));
    printer.setPageSize(QPageSize(paper->PageSizeId()));
    // With AutoRotate the sheet stays portrait and PrintPage turns the wide pictures instead.
    printer.setPageOrientation(FPrintOption.AutoRotate ? QPageLayout::Portrait : FPrintOption.Orentation);
    // The loop below makes the copies, so the printer must not multiply them. Two copies of A and
    // B come out as A, B, A, B.
    printer.setCopyCount(1);

    // Without a widget application or an active window there is no prompt, and FFullScreenAlert
    // stays null, which PrintPage allows for. Events are processed once so that the prompt can
    // appear before the long loop.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeWindow()) {
        FFullScreenAlert = std::make_unique<TFullScreenAlertWindow>();
        FFullScreenAlert->SetPrompt(MessageText(TVellMessageID::msgPrintPromptPrepare), QString());
        FFullScreenAlert->show();
        QCoreApplication::processEvents();
    }
    PrintRunning = true;
    QPainter painter;
    try {
        if (!painter.begin(&printer))
            throw EKarvexError(MessageText(TVellMessageID::msgPrintCannotGetPrinterInfo));
        const QSize sheet(printer.width(), printer.height());
        const QRect area = TPrintGeometry::PrintableArea(sheet, printer.logicalDpiX(), printer.logicalDpiY(),
                                                         FPrintOption);
        for (int copy = 0; copy < FPrintOption.Copies; ++copy)
            for (TVellPage* page : pages)
                PrintPage(printer, painter, area, *page);
        CacheManager().Save();
        painter.end();
    } catch (...) {
        // Aborts the job before the painter is ended, then clears the flag and the prompt, since a
        // flag left set would block every later ShowPrintForm. The painter is inactive if begin
        // failed, hence the test. The error then goes on to the caller.
        FTotalPageNumbers = 0;
        FCurrentNumber = 0;
        printer.abort();
        if (painter.isActive())
            painter.end();
        PrintRunning = false;
        FFullScreenAlert.reset();
        throw;
    }
    PrintRunning = false;
    FFullScreenAlert.reset();
    if (!FFailedPages.isEmpty()) {
        // Each copy adds its failed titles again, so three copies would name the same page three
        // times.
        FFailedPages.removeDuplicates();
        TAlert::Ok(MessageText(TVellMessageID::msgCreateBitmapError) + u' ' + FFailedPages.join(QStringLiteral(", ")));
    }
}

void TVellPrinter::PrintPage(QPrinter& printer, QPainter& painter, const QRect& area, TVellPage& page)
{
    // Counted before the picture is looked up, so the progress moves on for failed pages too.
    ++FCurrentNumber;
    if (FFullScreenAlert)
        FFullScreenAlert->SetPrompt(
                MessageFormat(TVellMessageID::msgPrintPromptPageCount, {QString::number(FTotalPageNumbers)}),
                MessageFormat(TVellMessageID::msgPrintPromptPageProgress, {QString::number(FCurrentNumber)}));
    std::unique_ptr<TVellPageCache> entry = TPrintForm::FindPicture(CacheManager(), page, FPrintOption.ImageScale);
    QImage bitmap = entry ? entry->Bitmap() : QImage();
    if (bitmap.isNull()) {
        // No blank sheet: the page is named when the print ends.
        FFailedPages << page.Title();
        return;
    }
    if (FPrintOption.AutoRotate && TPrintGeometry::GetOrientationByBitmap(bitmap, 1) == QPageLayout::Landscape)
        bitmap = bitmap.transformed(QTransform().rotate(90));
    // Uses the size after turning: a 1600 x 900 picture is fitted as 900 x 1600.
    const QRect target = TPrintGeometry::TargetRect(area, bitmap.size(), FPrintOption.PositionCenter,
                                                    FPrintOption.ZoomScale);
    // The painter starts on a first sheet, so only later pictures ask for a new one. FPageNumber
    // counts drawn sheets: if the first page fails, the second still goes on the first sheet.
    if (FPageNumber > 0 && !printer.newPage())
        throw EKarvexError(MessageText(TVellMessageID::msgPrintError));
    painter.drawImage(target, bitmap);
    ++FPageNumber;
}

void TVellPrinter::ShowPrintForm(QWidget* parent)
{
    if (IsPrinting()) {
        TAlert::Ok(MessageText(TVellMessageID::msgPrintCurrentPrinting));
        return;
    }
    try {
        if (FPrintOption.PrintType == TPrintType::PtMultiPage)
            throw EPlainError(QStringLiteral("not support!"));
        TPrintForm form(parent, FPageWorker, *this);
        if (form.exec() != QDialog::Accepted)
            return;
        // A file name set beforehand is used without asking. Cancelling the file dialog ends the
        // flow with nothing printed.
        if (ToPdf && OutputFileName.isEmpty()) {
            QString name = FileDialogService().GetSaveFileName(QDir(DocumentsFolder()).filePath(QStringLiteral("Plotvane.pdf")),
                                                                QStringLiteral("PDF (*.pdf)"));
            if (name.isEmpty())
                return;
            // "plan" becomes "plan.pdf", while "plan.PDF" is kept.
            if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                name += QStringLiteral(".pdf");
            OutputFileName = name;
        }
        DoPrint();
    } catch (const std::exception& error) {
        TVellLogger::Submit(QStringLiteral("print"));
        TAlert::Ok(MessageText(TVellMessageID::msgPrintError));
    }
}
