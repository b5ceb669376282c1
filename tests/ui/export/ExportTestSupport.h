#pragma once
// A project in memory on a page worker, with a page picture cache of its own
// in a temporary folder: what the exporters and the printer work on.
#include "ui/controls/TScriptedAlertService.h"
#include "model/document/TMemoryDocument.h"
#include "common/TestSupport.h"

#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "ui/editor/UVellCacheAdapter.h"
#include "ui/editor/UVellPageSnapshotCache.h"
#include "ui/editor/UVellPageWorker.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>

#include <memory>

namespace ExportTest {

// A page of w x h with a red rectangle at (10, 10), 60 x 40.
inline QByteArray PageXml(int w, int h)
{
    return QStringLiteral("<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"%1\" measureH=\"%2\" "
                          "defaultW=\"%1\" defaultH=\"%2\"><controls>"
                          "<control controlID=\"S\" controlTypeID=\"Shape\" x=\"10\" y=\"10\" w=\"60\" h=\"40\" "
                          "zOrder=\"0\"><color>4294901760</color></control>"
                          "</controls></vellup>")
            .arg(w)
            .arg(h)
            .toUtf8();
}

// Answers every query with a plain picture of the page's size times the
// asked scale, without painting: for tests about names, counts and scales.
class TPlainPictureAdapter : public ICacheAdapter {
public:
    TPlainPictureAdapter(TVellCacheManager& manager, TVellAbstractDocument& doc) : Manager(manager), Doc(doc) {}
    TVellAbstractNode* GetPage(const QString& id) override { return Doc.FindPageByID(id); }
    std::unique_ptr<TVellPageCache> SnapPageBitmap(const TVellPageCacheQueryParameter& query) override
    {
        TVellPage* page = Doc.FindPageByID(query.PageID);
        if (!page || Refused.contains(page->Title()))
            return nullptr;
        const QSize size = (QSizeF(page->PageDocument()->PageSize()) * query.Scale).toSize();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Fill);
        std::unique_ptr<TVellPageCache> entry = Manager.CreatePageCache(*page);
        entry->Assign(query);
        entry->SetBitmap(image);
        Manager.AddCache(*entry);
        return entry;
    }
    TVellCacheManager& Manager;
    TVellAbstractDocument& Doc;
    // Titles of pages that give no picture.
    QStringList Refused;
    QColor Fill = Qt::transparent;
};

class TExportProject {
public:
    explicit TExportProject(TVellPlatform platform = TVellPlatform::MtWeb, QSize pageSize = QSize(200, 150))
        : Platform(platform), PageSize(pageSize), Worker(Params(platform, pageSize))
    {
        Doc.MainModule()->SetTitle(QStringLiteral("Shop"));
        Cache = std::make_unique<TVellCacheManager>(Folder + QStringLiteral("/cache"), false);
    }
    ~TExportProject() { Cache->SetCacheAdapter(nullptr); }

    static TVellProjectParams Params(TVellPlatform platform, QSize size)
    {
        TVellProjectParams params;
        params.VellPlatform = platform;
        params.FDefaultPageSize = size;
        return params;
    }
    TVellPage* Page(TVellAbstractNode* parent, const QString& title, QSize size = QSize())
    {
        TVellPage* page = Doc.AddPage(parent ? parent : Doc.MainModule(), title);
        const QSize s = size.isEmpty() ? PageSize : size;
        QBuffer buffer;
        buffer.setData(PageXml(s.width(), s.height()));
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        page->PageDocument()->SetVellPlatform(Platform);
        page->PageDocument()->SetPageSize(s);
        return page;
    }
    // Pages painted by the real page worker.
    void UseRealPictures()
    {
        Real = std::make_unique<TVellCacheAdapter>(*Cache, Worker,
                                                   [this](const QString& id) { return Doc.FindPageByID(id); });
        Cache->SetCacheAdapter(Real.get());
    }
    void UsePlainPictures()
    {
        Plain = std::make_unique<TPlainPictureAdapter>(*Cache, Doc);
        Cache->SetCacheAdapter(Plain.get());
    }
    // Every file below the folder, relative to it, sorted.
    static QStringList Files(const QString& folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    QxComsTest::TScriptedAlertService Alerts;
    QString Folder = TestSupport::NewTempFolder();
    TVellPlatform Platform;
    QSize PageSize;
    TMemoryDocument Doc;
    TVellPageWorker Worker;
    std::unique_ptr<TVellCacheManager> Cache;
    std::unique_ptr<TVellCacheAdapter> Real;
    std::unique_ptr<TPlainPictureAdapter> Plain;
};

} // namespace ExportTest
