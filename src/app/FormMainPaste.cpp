// Pictures and the system clipboard on the page being edited: picture files
// dropped on the window or pasted, a picture or text on the clipboard, and
// copied components. Each insertion is one undo step and leaves what it made
// selected; a picture that cannot be shown leaves no component behind.
#include "app/FormMain.h"
#include "ui/editor/UCanvasClipboard.h"

#include "base/core/Logger.h"
#include "base/core/TextCoding.h"
#include "ui/controls/UToast.h"
#include "base/utils/USysUtils.h"
#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/TAddCmd.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "model/components/core/UVellPageWorkerCopyHelper.h"
#include "model/components/core/UVellImageCache.h"
#include "model/components/kinds/pictures/UVellComExtsGif.h"
#include "ui/editor/UImageImportPicker.h"
#include "model/document/UVellDocument.h"

#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <cmath>

namespace {

constexpr int MaxPastedImageFiles = 5;
constexpr int MaxPastedTextLength = 5120;
constexpr double PastedImageStep = 12;
constexpr qint64 MaxGifFileSize = 500 * 1024;
constexpr int MaxGifFrameCount = 50;

bool IsDroppableImageType(int type)
{
    return type == iftJpeg || type == iftGif || type == iftPng;
}

// A copy of the picture in the document's image folder, named by its content
// and type (never by the user's file name), so that the page keeps it whatever
// happens to the original and saving puts it into the project. Empty on
// failure; fresh tells whether this call made the file, so that only such a
// file is removed again when the picture is refused.
QString CopyToTempPicture(const QString& path, int type, bool& fresh)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > TVellImageCache::MaxDecodedBytes)
        return {};
    const QByteArray bytes = file.readAll();
    const QString suffix = type == iftJpeg ? QStringLiteral("jpg") : type == iftGif ? QStringLiteral("gif")
                                                                                     : QStringLiteral("png");
    fresh = !QFile::exists(TVellDocument::ImageCachePath(TImageImportPicker::PictureKey(bytes, suffix)));
    return TImageImportPicker::StorePicture(bytes, suffix, nullptr);
}

// A GIF the animated-image kind cannot take: the message, or empty.
QString RefuseGif(const QString& path, QSize& size)
{
    if (QFileInfo(path).size() > MaxGifFileSize)
        return MessageText(TVellMessageID::msgGifMaxFileSizeHint);
    QImageReader reader(path);
    if (reader.imageCount() > MaxGifFrameCount)
        return MessageText(TVellMessageID::msgGifMaxFrameCountHint);
    if (!TVellGif::ScreenFits(TVellGif::DeclaredScreen(path)))
        return MessageText(TVellMessageID::msgGifMaxScreenSizeHint);
    size = reader.size();
    if (!size.isValid())
        return MessageText(TVellMessageID::msgComImageLoadFailed);
    return {};
}

// Phone and tablet pages: a picture wider or taller than the device shrinks
// into it with its proportions kept.
void FitIntoDevice(TVellPageWorker& worker, TVellComponent& com)
{
    const TVellPlatform platform = worker.ProjectParams().VellPlatform;
    if (platform != TVellPlatform::MtMobile && platform != TVellPlatform::MtPad)
        return;
    const QSizeF device = worker.GetContentSize();
    if (com.Width() <= 0 || com.Height() <= 0)
        return;
    const double ratio = qMin(device.width() / com.Width(), device.height() / com.Height());
    if (ratio < 1)
        com.SetSize(QSizeF(std::round(com.Width() * ratio), std::round(com.Height() * ratio)));
}

QStringList ClipboardFileNames(const QMimeData* data)
{
    QStringList names;
    if (!data || !data->hasUrls())
        return names;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            names << url.toLocalFile();
    return names;
}

} // namespace

bool TFrm_Main::CanDropFiles(const QStringList& files) const
{
    TVellPageWorker* worker = FPageWorker.get();
    if (!worker || !worker->CurrentPage() || worker->Status() == TPageWorkerStatus::WsPreview ||
        worker->IsEditLocked())
        return false;
    for (const QString& file : files)
        if (IsDroppableImageType(DetectImageFileType(file)))
            return true;
    return false;
}

// Creates the picture component at point and gives it the copied file; the
// component is deleted again when it cannot show the picture.
TVellComponent* TFrm_Main::ImportDroppedImageFile(const QString& path, const QPointF& point, QString& message)
{
    TVellPageWorker* worker = FPageWorker.get();
    const int type = DetectImageFileType(path);
    if (!worker || !worker->ActiveGroup() || !IsDroppableImageType(type))
        return nullptr;
    QSize gifSize;
    if (type == iftGif) {
        message = RefuseGif(path, gifSize);
        if (!message.isEmpty())
            return nullptr;
    }
    bool fresh = false;
    const QString copy = CopyToTempPicture(path, type, fresh);
    if (copy.isEmpty()) {
        message = MessageText(TVellMessageID::msgComImageLoadFailed);
        return nullptr;
    }
    TVellGroup& group = *worker->ActiveGroup();
    TVellComponent* com = nullptr;
    try {
        com = CreateComponentAt(type == iftGif ? QStringLiteral("Gif") : QStringLiteral("Image"), point, false);
        const bool shown = com && com->TrySetComponentPropValue(QStringLiteral("URL"), copy) &&
                           (type == iftGif || (dynamic_cast<IImageFit*>(com) &&
                                               dynamic_cast<IImageFit*>(com)->IsLoadImage()));
        if (com && !shown) {
            group.DeleteCom2(com, false, false, false);
            com = nullptr;
        }
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("Importing %1 failed: %2").arg(path, QString::fromUtf8(e.what())));
        if (com)
            group.DeleteCom2(com, false, false, false);
        com = nullptr;
    }
    if (!com) {
        if (fresh)
            QFile::remove(copy);
        if (message.isEmpty())
            message = MessageText(TVellMessageID::msgComImageLoadFailed);
        return nullptr;
    }
    if (auto* fit = dynamic_cast<IImageFit*>(com))
        fit->ActualSize();
    else if (gifSize.width() > 0 && gifSize.height() > 0)
        com->SetSize(QSizeF(gifSize));
    FitIntoDevice(*worker, *com);
    return com;
}

int TFrm_Main::InsertImageFiles(const QStringList& files, const QPointF& contentPoint)
{
    TVellPageWorker* worker = FPageWorker.get();
    if (!CanDropFiles(files) || !worker->ActiveGroup())
        return 0;
    TVellGroup& group = *worker->ActiveGroup();
    QPointF at = group.AbsoluteToLocal(worker->Content()->LocalToAbsolute(contentPoint));
    at = QPointF(std::round(at.x()), std::round(at.y()));
    QList<TVellComponent*> added;
    QString firstMessage;
    for (const QString& file : files) {
        QString message;
        if (TVellComponent* com = ImportDroppedImageFile(file, at, message)) {
            added << com;
            at += QPointF(PastedImageStep, PastedImageStep);
        } else if (firstMessage.isEmpty()) {
            firstMessage = message;
        }
    }
    if (!added.isEmpty()) {
        RecordComponentsAdd(added);
        group.SelNone(false);
        for (TVellComponent* com : added)
            group.AddComToSelItems(com);
        worker->UpdateSelection();
        UpdateCaption();
    }
    if (!firstMessage.isEmpty())
        Alert(firstMessage);
    return int(added.size());
}

void TFrm_Main::PasteAt(const QPointF& point)
{
    TVellPageWorker* worker = FPageWorker.get();
    if (!worker || !worker->CurrentPage() || !worker->ActiveGroup() || worker->IsEditLocked())
        return;
    TVellGroup& group = *worker->ActiveGroup();
    const QPointF contentPoint =
            point.isNull() ? Lay_WorkContainer->ContainerToContent(Lay_WorkContainer->mapFromGlobal(QCursor::pos()))
                           : point;
    QPointF at = group.AbsoluteToLocal(worker->Content()->LocalToAbsolute(contentPoint));
    at = QPointF(std::round(at.x()), std::round(at.y()));
    const QMimeData* data = qGuiApp ? QGuiApplication::clipboard()->mimeData() : nullptr;
    try {
        if (PastePictureFiles(ClipboardFileNames(data), at))
            return;
        group.SelNone(true);
        if (!TCopyHelper::IsWellFormedSheet(CopyHelper().GetClipboartValidXML())) {
            if (data && data->hasImage())
                PastePicture(qvariant_cast<QImage>(data->imageData()), at);
            else if (data && data->hasText())
                PasteText(data->text(), at);
            return;
        }
        const bool samePlace = AppOption()->Worker()->IsPasteComAtSamePlace;
        if (!point.isNull())
            worker->Clipboard().PasteComFromClipboard(nullptr, false, at);
        else
            worker->Clipboard().PasteComFromClipboard(nullptr, !samePlace, QPointF());
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("Paste failed: %1").arg(QString::fromUtf8(e.what())));
        Alert(QString::fromUtf8(e.what()));
    }
    UpdateCaption();
}

// JPEG and PNG files named on the clipboard, at most five, 12 units apart;
// true when any became a component (the paste ends there).
bool TFrm_Main::PastePictureFiles(const QStringList& files, QPointF at)
{
    if (files.isEmpty())
        return false;
    TVellGroup& group = *FPageWorker->ActiveGroup();
    QList<TVellComponent*> added;
    int failed = 0;
    bool tooMany = false;
    int counted = 0;
    for (const QString& file : files) {
        const int type = DetectImageFileType(file);
        if (type != iftJpeg && type != iftPng)
            continue;
        if (++counted > MaxPastedImageFiles) {
            tooMany = true;
            break;
        }
        QString message;
        if (TVellComponent* com = ImportDroppedImageFile(file, at, message)) {
            added << com;
            at += QPointF(PastedImageStep, PastedImageStep);
        } else {
            ++failed;
        }
    }
    group.SelNone(false);
    if (!added.isEmpty()) {
        RecordComponentsAdd(added);
        for (TVellComponent* com : added)
            group.AddComToSelItems(com);
    }
    FPageWorker->UpdateSelection();
    if (tooMany)
        TToast::ShowToast(QString(MessageText(TVellMessageID::msgMaxPasteImageHint))
                                  .replace(QStringLiteral("%s"), QString::number(MaxPastedImageFiles)));
    // A file that could not be shown is told rather than skipped in silence.
    if (failed > 0)
        Alert(MessageText(TVellMessageID::msgComImageLoadFailed));
    UpdateCaption();
    return !added.isEmpty();
}

// The picture shrinks into the page (never grows) and is kept as a new PNG
// file that the image component shows.
void TFrm_Main::PastePicture(QImage picture, const QPointF& at)
{
    if (picture.isNull())
        return;
    const QSizeF page = FPageWorker->GetContentSize();
    if (picture.width() > page.width() || picture.height() > page.height())
        picture = picture.scaled(page.toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QString folder = GetTempFolder();
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(NewGUIDText() + QStringLiteral(".png"));
    if (!picture.save(file, "PNG")) {
        TToast::ShowToast(MessageText(TVellMessageID::msgPasteImageFromClipboardError));
        return;
    }
    QString message;
    TVellComponent* com = ImportDroppedImageFile(file, at, message);
    QFile::remove(file);
    if (!com) {
        TToast::ShowToast(MessageText(TVellMessageID::msgPasteImageFromClipboardError));
        return;
    }
    RecordComponentAdd(com);
    FPageWorker->ActiveGroup()->SelOneItem(com);
}

void TFrm_Main::PasteText(const QString& text, const QPointF& at)
{
    TVellComponent* com = CreateComponentAt(QStringLiteral("TextArea"), at, false);
    if (!com)
        return;
    com->SetComponentPropValue(QStringLiteral("MultilineText"), text.left(MaxPastedTextLength));
    RecordComponentAdd(com);
    FPageWorker->ActiveGroup()->SelOneItem(com);
}
