// The entries of archives, projects, pages and pasted components.
#include "FuzzEntries.h"

#include "FuzzSupport.h"

#include "model/document/TMemoryDocument.h"
#include "model/document/UProjectManager.h"

#include "base/utils/UClipboardText.h"
#include "model/document/UProjectDesktopManagerFactory.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellDocumentUpgrade.h"
#include "model/document/UVellPage.h"
#include "model/document/UZipFileEx.h"
#include "model/components/core/UVellCopyPasteIntf.h"
#include "model/components/core/UVellPageWorkerCopyHelper.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTextDrawing.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractionsRegistry.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace FuzzEntries {

namespace {

// Opening projects needs the program's document classes, the upgrader and
// real interaction entries, as at start-up.
void PrepareDocuments()
{
    static const bool prepared = [] {
        RegisterDesktopClasses();
        RegisterDocumentUpgrader();
        RegisterInteractions();
        return true;
    }();
    (void)prepared;
}

TVellProjectParams WorkerParams()
{
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtWeb;
    params.FDefaultPageSize = QSize(800, 600);
    return params;
}

// Draws what the canvas shows of the worker's page, into an image of a
// bounded size (a fuzzed page may be any size).
void Paint(TVellPageWorker& worker)
{
    const QSize size = worker.Size().toSize().boundedTo(QSize(1000, 1000));
    if (size.isEmpty())
        return;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    worker.PaintTo(image);
}

// What opening a page in the editor does: build its components, draw them
// and write them back. A few pages only: a fuzzed index may list thousands.
void BuildAndPaintPages(TVellDocument& doc)
{
    int left = 6;
    for (TVellPage* page : doc.GetAllPages()) {
        if (left-- == 0)
            break;
        Quietly([&] {
            TVellPageWorker worker(WorkerParams());
            if (!worker.Session().LoadPage(page, false, false))
                return;
            Paint(worker);
            worker.Session().SavePageComsData(true);
        });
    }
}

// The project manager around the same archive, as the program uses it:
// open from a file, work on the pages, save over the file, open it again in
// the same manager (which closes the first document) and close.
void ThroughProjectManager(const QByteArray& archive)
{
    static QTemporaryDir folder;
    const QString fileName = folder.path() + QStringLiteral("/fuzz.vd");
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(archive) != archive.size())
        return;
    file.close();
    TProjectManager manager;
    if (!manager.OpenProject(nullptr, nullptr, fileName, false) || !manager.VellDocument())
        return;
    BuildAndPaintPages(*manager.VellDocument());
    if (TVellPage* first = manager.VellDocument()->GetFirstPage())
        TVellAbstractDocument::KeepEditWithoutStep(first);
    Quietly([&] { manager.Save(); });
    if (manager.OpenProject(nullptr, nullptr, fileName, false))
        manager.CloseProject();
}

void LoadContent(TVellPage& page, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    page.PageDocument()->LoadFromStream(buffer);
}

// Paste as the canvas does it, onto the worker's root group.
class TPasteTarget : public IVellCopyPasteWorker {
public:
    explicit TPasteTarget(TVellPageWorker& worker) : FWorker(worker) {}
    IVellPasteGroup* ActiveGroup() override { return FWorker.RootGroup(); }
    QString CurrentPageID() const override { return QStringLiteral("PAGE"); }
    QString ProjectID() const override { return QStringLiteral("PROJECT"); }
    TVellPlatform VellPlatform() const override { return TVellPlatform::MtWeb; }
    QSizeF ContentSize() const override { return {800, 600}; }
    bool HasScrollArea() const override { return true; }
    QRectF ScrollViewRect() const override { return {0, 0, 800, 600}; }
    QRectF VisibleContentRect() const override { return {0, 0, 800, 600}; }
    QRectF GetComsAvailablePositionArea() const override { return {0, 0, 800, 600}; }
    QPointF VerifyComPos(float x, float y, float, float) const override { return {x, y}; }
    void ClearInvalidInteractiveTarget(const QList<TVellComponent*>&) override {}

private:
    TVellPageWorker& FWorker;
};

} // namespace

void ZipEntry(const uint8_t* data, size_t size)
{
    QByteArray archive = Bytes(data, size);
    Quietly([&] {
        QBuffer buffer(&archive);
        buffer.open(QIODevice::ReadOnly);
        TZipFileEx zip;
        zip.Open(&buffer, TZipMode::zmRead);
        for (int i = 0; i < zip.FileCount(); ++i) {
            Quietly([&] { zip.Read(i); });
        }
    });
    // Replacing an entry deletes the old one first, unread.
    Quietly([&] {
        QBuffer buffer(&archive);
        buffer.open(QIODevice::ReadWrite);
        TZipFileEx zip;
        zip.Open(&buffer, TZipMode::zmReadWrite);
        if (zip.FileCount() > 0)
            zip.Delete(zip.GetFileName(0));
        zip.Add(QByteArray("fuzz"), QStringLiteral("added.txt"));
        zip.Close();
    });
}

void ProjectEntry(const uint8_t* data, size_t size)
{
    PrepareDocuments();
    QByteArray archive = Bytes(data, size);
    Quietly([&] {
        QBuffer buffer(&archive);
        buffer.open(QIODevice::ReadWrite);
        TVellDocument doc;
        doc.Open(buffer, TDocumentOpenMode::omReadWrite, QStringLiteral("Fuzz"));
        BuildAndPaintPages(doc);
        QByteArray saved;
        QBuffer out(&saved);
        out.open(QIODevice::ReadWrite);
        doc.Write(out, true, true);
    });
    Quietly([&] { ThroughProjectManager(Bytes(data, size)); });
}

void PageEntry(const uint8_t* data, size_t size)
{
    PrepareDocuments();
    Quietly([&] {
        TMemoryDocument doc;
        TVellPage* page = doc.AddPage(doc.MainModule(), QStringLiteral("Fuzz"));
        LoadContent(*page, Bytes(data, size));
        TVellPageWorker worker(WorkerParams());
        if (!worker.Session().LoadPage(page, false, false))
            return;
        Paint(worker);
        worker.Session().SavePageComsData(true);
    });
}

void ClipboardEntry(const uint8_t* data, size_t size)
{
    PrepareDocuments();
    Quietly([&] {
        TMemoryDocument doc;
        TVellPage* page = doc.AddPage(doc.MainModule(), QStringLiteral("Fuzz"));
        LoadContent(*page, QByteArray("<page><controls/></page>"));
        TVellPageWorker worker(WorkerParams());
        if (!worker.Session().LoadPage(page, false, false))
            return;
        SetClipboardText(QString::fromUtf8(Bytes(data, size)));
        TPasteTarget target(worker);
        QList<TVellComponent*> pasted;
        CopyHelper().PasteSheet(target, CopyHelper().GetClipboartValidXML(), pasted, true, QPointF(0, 0));
        Paint(worker);
        worker.Session().SavePageComsData(true);
    });
}

void MarkupEntry(const uint8_t* data, size_t size)
{
    Quietly([&] { ParseTextMarkup(QString::fromUtf8(Bytes(data, size))); });
}

} // namespace FuzzEntries
