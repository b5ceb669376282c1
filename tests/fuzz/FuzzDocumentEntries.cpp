// The entries of archives, projects, pages and pasted components.
#include "FuzzEntries.h"

#include "FuzzSupport.h"

#include "PCommon/Pages/TMemoryDocument.h"

#include "Libs/QxLib/UClipboardText.h"
#include "PCommon/Pages/UProjectDesktopManagerFactory.h"
#include "PCommon/Pages/UVellDocument.h"
#include "PCommon/Pages/UVellDocumentUpgrade.h"
#include "PCommon/Pages/UVellPage.h"
#include "PCommon/Pages/UZipFileEx.h"
#include "components/UVellCopyPasteIntf.h"
#include "components/UVellPageWorkerCopyHelper.h"
#include "components/UVellRootGroup.h"
#include "components/UVellTextDrawing.h"
#include "editor/UVellPageWorker.h"
#include "interactions/UVellInteractionsRegistry.h"

#include <QBuffer>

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
            Quietly([&] {
                TZipHeader local;
                std::unique_ptr<QIODevice> stream = zip.Read(i, local);
                while (stream->read(4096).size() > 0) {
                }
            });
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
        QByteArray saved;
        QBuffer out(&saved);
        out.open(QIODevice::ReadWrite);
        doc.Write(out, true, true);
    });
}

void PageEntry(const uint8_t* data, size_t size)
{
    PrepareDocuments();
    Quietly([&] {
        TMemoryDocument doc;
        TVellPage* page = doc.AddPage(doc.MainModule(), QStringLiteral("Fuzz"));
        LoadContent(*page, Bytes(data, size));
        TVellPageWorker worker(WorkerParams());
        if (worker.LoadPage(page, false, false))
            worker.SavePageComsData(true);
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
        if (!worker.LoadPage(page, false, false))
            return;
        SetClipboardText(QString::fromUtf8(Bytes(data, size)));
        TPasteTarget target(worker);
        QList<TVellComponent*> pasted;
        CopyHelper().Paste(target, pasted, true, QPointF(0, 0));
        worker.SavePageComsData(true);
    });
}

void MarkupEntry(const uint8_t* data, size_t size)
{
    Quietly([&] { ParseTextMarkup(QString::fromUtf8(Bytes(data, size))); });
}

} // namespace FuzzEntries
