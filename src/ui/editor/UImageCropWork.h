#pragma once
// What the crop and split tool does to the page: cuts a picture out of an
// image component and replaces the picture with it, adds it as a new image
// beside the old one or puts it on the clipboard; or cuts the image into two
// or four images at a point. Every new picture is kept as a ".png" file in
// the document's picture folder under a name taken from its content. Each
// operation is all or nothing and one step of the page's history; copying
// records nothing and leaves the page as it was.
#include "ui/editor/UImageCropGeometry.h"

#include <QList>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QImage;
class TVellComponent;
class TVellImage;
class TVellPageWorker;

class TImageCropWork {
public:
    using TCropMode = UImageCropGeometry::TCropMode;
    using TBreakMode = UImageCropGeometry::TBreakMode;
    // Keeps a picture and gives its URL; empty with error set on failure.
    // created tells whether the file was written now (it was not kept yet).
    using TPictureStore = std::function<QString(const QImage& picture, QString& error, bool& created)>;

    explicit TImageCropWork(TVellPageWorker& worker);

    // Tests put a failing store in to see that nothing is left half made.
    void SetPictureStore(TPictureStore store) { FStore = std::move(store); }
    // The default store: PNG bytes written safely into the picture folder.
    static QString StorePng(const QImage& picture, QString& error, bool& created);

    // rect is in the image's local units. False when the rectangle misses
    // the image or the page cannot be edited; raises EKarvexError when the
    // picture cannot be cut or kept (the page is then unchanged).
    bool Crop(TVellImage& image, const QRectF& rect, TCropMode mode);
    // at is in the image's local units. The pieces are selected afterwards;
    // false (nothing made) when the point does not split the image.
    // Raises EKarvexError on failure, after taking back what was made.
    bool Split(TVellImage& image, const QPointF& at, TBreakMode mode);

    // The new image of the last Clone, or the pieces of the last split.
    const QList<TVellComponent*>& Made() const { return FMade; }

private:
    bool CanEdit(TVellImage& image) const;
    // The picture files written now are added to created, so that a step
    // that fails afterwards can take them away again.
    QString CutAndStore(TVellImage& image, const QRectF& localRect, const char* failure, QStringList& created);
    // Removes the files a failed step wrote; files kept before stay, as other
    // components may show them.
    static void DropCreated(const QStringList& created);
    void ReplacePicture(TVellImage& image, const QString& url, const QRectF& rect);
    TVellImage* AddClone(TVellImage& image, const QString& url, const QRectF& rect);
    TVellImage* AddPiece(TVellImage& image, const QString& sheet, const QString& url, const QRectF& rect);
    void SelectAlone(const QList<TVellComponent*>& coms);

    TVellPageWorker& FWorker;
    TPictureStore FStore;
    QList<TVellComponent*> FMade;
};
