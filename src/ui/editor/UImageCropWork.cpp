/*
 * Cuts parts out of an image's picture, stores them as new pictures and changes the page to use
 * them. Crop cuts once and then replaces the picture, keeps a clone or sends a clone to the
 * clipboard; Split makes one copy of the image for each piece and deletes the original. Both ask
 * CanEdit first and get their pictures from CutAndStore, which lists newly written files so that a
 * failure can remove them. History is recorded only after the page change has succeeded.
 */
#include "ui/editor/UImageCropWork.h"
#include "ui/editor/UCanvasClipboard.h"

#include "base/core/Error.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/TAddCmd.h"
#include "model/history/TCmdArray.h"
#include "ui/editor/TComponentCommandBase.h"
#include "ui/editor/TPropertyCmd.h"
#include "ui/editor/UImageImportPicker.h"
#include "ui/editor/UVellPageWorker.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <cmath>
#include <memory>
#include <optional>

using namespace UImageCropGeometry;

namespace {

// The component's size and its bitmap's size are independent: a component 200 units wide may show
// a bitmap of 800 pixels. Finding the source pixels under a rectangle therefore needs both, along
// with the rotation and flips.
TPictureView CropViewOf(const TVellImage& image)
{
    TPictureView view;
    view.ComSize = QSizeF(image.Width(), image.Height());
    view.BitmapSize = image.PictureSize();
    view.Rotation = image.RotationAngle();
    view.FlipHorizontal = image.FlipHorizontal();
    view.FlipVertical = image.FlipVertical();
    return view;
}

// The group stops telling its listeners of each new component while pieces
// are made, whatever way the making ends.
class TCropZOrderHold {
public:
    explicit TCropZOrderHold(TVellGroup& group) : FGroup(group) { FGroup.SetIsStopZOrderChangedNotify(true); }
    ~TCropZOrderHold() { FGroup.SetIsStopZOrderChangedNotify(false); }
    // Not copyable, because the end of a copy would switch the notifications back on too early.
    TCropZOrderHold(const TCropZOrderHold&) = delete;
    TCropZOrderHold& operator=(const TCropZOrderHold&) = delete;

private:
    TVellGroup& FGroup;
};

// Split indexes this by piece number, so there must be an entry for each piece BreakPieces can
// return.
const char* const CropPieceFailures[] = {
    "TImageCropManager.DoBreak~~~DoBreak first fail.", "TImageCropManager.DoBreak~~~DoBreak second fail.",
    "TImageCropManager.DoBreak~~~DoBreak third fail.", "TImageCropManager.DoBreak~~~DoBreak fourth fail."};

} // namespace

TImageCropWork::TImageCropWork(TVellPageWorker& worker) : FWorker(worker), FStore(&TImageCropWork::StorePng) {}

QString TImageCropWork::StorePng(const QImage& picture, QString& error, bool& created)
{
    // Set before anything can fail, so that a failed encoding is not taken for a written file.
    created = false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The picture is encoded in memory first; if that fails, nothing has reached the picture
    // folder.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture)) {
        error = writer.errorString();
        return {};
    }
    return TImageImportPicker::StorePicture(bytes, QStringLiteral("png"), &error, &created);
}

bool TImageCropWork::CanEdit(TVellImage& image) const
{
    TVellGroup* group = FWorker.ActiveGroup();
    // Containment is tested by pointer, so an image outside the active group is refused. The later
    // steps rely on this when they use ActiveGroup() unchecked.
    return FWorker.CurrentPage() && group && group->Items().contains(&image) && !FWorker.IsEditLocked() &&
           !FWorker.IsRunMode() && image.SourceBitmap();
}

QString TImageCropWork::CutAndStore(TVellImage& image, const QRectF& localRect, const char* failure,
                                    QStringList& created)
{
    const QImage cut = CutRegion(*image.SourceBitmap(), SourceRegionOf(localRect, CropViewOf(image)));
    QString error;
    bool isNew = false;
    // A cut that yields no pixels takes the same path as a failed store: the URL is empty and the
    // exception carries just the failure text.
    const QString url = cut.isNull() ? QString() : FStore(cut, error, isNew);
    if (url.isEmpty())
        throw EKarvexError(QString::fromLatin1(failure) + (error.isEmpty() ? QString() : QStringLiteral(" ") + error));
    // Two pieces with identical content share one file. The first reports it as new and the second
    // does not, so it is listed once.
    if (isNew)
        created << url;
    return url;
}

void TImageCropWork::DropCreated(const QStringList& created)
{
    // The URLs are used as file paths here, so a replacement store must return a real path
    // whenever it reports a file as created.
    for (const QString& path : created)
        QFile::remove(path);
}

// Needs an active group, which CanEdit has established for the callers.
void TImageCropWork::SelectAlone(const QList<TVellComponent*>& coms)
{
    TVellGroup* group = FWorker.ActiveGroup();
    group->SelNone(false);
    for (TVellComponent* com : coms)
        group->AddComToSelItems(com);
    FWorker.UpdateSelection();
}

// ---- Crop.

bool TImageCropWork::Crop(TVellImage& image, const QRectF& rect, TCropMode mode)
{
    // Cleared before any check, so that Made() never shows an earlier result after a call that did
    // nothing.
    FMade.clear();
    if (mode == TCropMode::cmCancel || !CanEdit(image))
        return false;
    const std::optional<QRectF> clamped = ClampToCom(rect, QSizeF(image.Width(), image.Height()));
    if (!clamped)
        return false;
    // The picture is kept before the page changes: a failure here leaves
    // nothing to take back.
    QStringList created;
    const QString url = CutAndStore(image, *clamped, "TImageCropManager.DoCrop~~~CropBitmap Fail.", created);
    if (mode == TCropMode::cmCrop) {
        ReplacePicture(image, url, *clamped);
        return true;
    }
    TVellGroup& group = *FWorker.ActiveGroup();
    TVellImage* clone = nullptr;
    try {
        clone = AddClone(image, url, *clamped);
    } catch (...) {
        // AddClone has already taken its own component away, so just the file is left to remove.
        DropCreated(created);
        throw;
    }
    if (mode == TCropMode::cmClone) {
        RecordComponentAdd(clone);
        SelectAlone({clone});
        FMade = {clone};
        return true;
    }
    // Copy: the clone lives only as long as the clipboard needs to read it.
    SelectAlone({clone});
    FWorker.Clipboard().CopyComToClipboard();
    // No history step was recorded for the clone, so its removal needs none either. The picture
    // file stays, unlike on the failure path.
    group.DeleteCom2(clone, false, false, false);
    SelectAlone({&image});
    return true;
}

void TImageCropWork::ReplacePicture(TVellImage& image, const QString& url, const QRectF& rect)
{
    const QString oldUrl = image.URL();
    const QRectF old = image.BoundsRect();
    // rect is relative to the image, so its corner is added to the old position. An image at (50,
    // 40) cropped to (20, 10, 80, 60) ends up at (70, 50) with size 80 x 60, and the kept part
    // does not move on the page.
    const QRectF now(old.x() + rect.x(), old.y() + rect.y(), rect.width(), rect.height());
    // All five properties go into one command, so a single undo restores picture and bounds
    // together. The old values must be read before the setters below run.
    auto step = std::make_unique<TPropertyCmd>();
    step->AddPropValue(&image, QStringLiteral("URL"), oldUrl, url, false, true);
    step->AddPropValue(&image, QStringLiteral("X"), float(old.x()), float(now.x()), false, true);
    step->AddPropValue(&image, QStringLiteral("Y"), float(old.y()), float(now.y()), false, true);
    step->AddPropValue(&image, QStringLiteral("Width"), float(old.width()), float(now.width()), false, true);
    step->AddPropValue(&image, QStringLiteral("Height"), float(old.height()), float(now.height()), false, true);
    image.SetURL(url);
    image.SetBoundsRect(now);
    image.RefreshLinkArea();
    image.Repaint();
    SelectAlone({&image});
    FWorker.RecordEdit(std::move(step), std::nullopt);
}

// A new image of the same kind that looks like the old one, without its
// caption, links and interactions.
TVellImage* TImageCropWork::AddClone(TVellImage& image, const QString& url, const QRectF& rect)
{
    TVellGroup& group = *FWorker.ActiveGroup();
    auto* clone = dynamic_cast<TVellImage*>(group.CreateNewCom(image.TypeID(), QPointF(0, 0), false, QString()));
    if (!clone)
        throw EKarvexError(QStringLiteral("TImageCropManager.DoCrop~~~CropBitmap Fail."));
    try {
        clone->SetFitMode(image.FitMode());
        clone->SetFlipHorizontal(image.FlipHorizontal());
        clone->SetFlipVertical(image.FlipVertical());
        clone->SetClipShape(image.ClipShape());
        clone->SetRotationAngle(image.RotationAngle());
        clone->SetRadius(image.Radius());
        clone->SetRadiusIsPercent(image.RadiusIsPercent());
        clone->SetShowText(image.ShowText());
        clone->SetAlpha100(image.Alpha100());
        clone->SetURL(url);
        clone->SetBounds(image.X() + rect.x(), image.Y() + rect.y(), rect.width(), rect.height());
        clone->RefreshLinkArea();
        clone->Repaint();
    } catch (...) {
        // The clone is already in the group, and the caller never receives the pointer, so it has
        // to be removed here.
        group.DeleteCom2(clone, false, false, false);
        throw;
    }
    return clone;
}

// ---- Split.

bool TImageCropWork::Split(TVellImage& image, const QPointF& at, TBreakMode mode)
{
    FMade.clear();
    if (!CanEdit(image))
        return false;
    // Rounds to the nearest whole unit with halves going up, for negative values too: 10.5 becomes
    // 11 and -1.5 becomes -1.
    const QPoint point(int(std::floor(at.x() + 0.5)), int(std::floor(at.y() + 0.5)));
    const std::vector<TBreakPiece> pieces = BreakPieces(mode, point, QSizeF(image.Width(), image.Height()));
    if (pieces.empty()) {
        SelectAlone({&image});
        return false;
    }
    TVellGroup& group = *FWorker.ActiveGroup();
    // Taken once from the unchanged image; AddPiece works on its own copy of this text.
    const QString sheet = QStringLiteral("<controls>%1</controls>").arg(TComponentCommandBase::ComElementXml(image));
    QList<TVellComponent*> made;
    QStringList created;
    {
        // The block ends the hold before NotificationComsAdd, so listeners hear of all the pieces
        // in one call.
        TCropZOrderHold hold(group);
        try {
            for (size_t i = 0; i < pieces.size(); ++i) {
                const QString url = CutAndStore(image, pieces[i].LocalRect, CropPieceFailures[i], created);
                made << AddPiece(image, sheet, url, pieces[i].LocalRect);
            }
        } catch (...) {
            // The pieces go before their files, so that no component is left pointing at a removed
            // picture.
            for (TVellComponent* com : made)
                group.DeleteCom2(com, false, false, false);
            DropCreated(created);
            SelectAlone({&image});
            throw;
        }
    }
    group.NotificationComsAdd(made);
    // Taking the step back removes the pieces, then brings the image back.
    auto gone = std::make_unique<TDeleteCmd>();
    // The XML must be taken before the deletion, as undo rebuilds the image from it.
    gone->AddComponent(&image, TComponentCommandBase::ComElementXml(image));
    group.DeleteCom2(&image, false, false, false);
    auto added = std::make_unique<TAddCmd>();
    for (TVellComponent* com : made)
        added->AddComponent(com, TComponentCommandBase::ComElementXml(*com));
    auto step = std::make_unique<TCmdArray>();
    step->AddCommand(std::move(gone));
    step->AddCommand(std::move(added));
    FWorker.RecordEdit(std::move(step), std::nullopt);
    SelectAlone(made);
    FMade = made;
    return true;
}

// A copy of the image (links and interactions included) under a new ID,
// just above it, showing one piece of the picture.
TVellImage* TImageCropWork::AddPiece(TVellImage& image, const QString& sheet, const QString& url, const QRectF& rect)
{
    TVellGroup& group = *FWorker.ActiveGroup();
    QString xml = sheet;
    // Without new IDs each piece would carry the ID of the original, which is still on the page at
    // this point.
    RenewComIDsInXml(xml, -1);
    QList<TVellComponent*> created;
    group.CreateComItemsByXMLStr(xml, created, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmReferenceEx, false);
    // Exactly one image is expected. Anything else is removed here, because Split cleans up only
    // the pieces that were returned to it.
    auto* piece = created.size() == 1 ? dynamic_cast<TVellImage*>(created.first()) : nullptr;
    if (!piece) {
        for (TVellComponent* com : created)
            group.DeleteCom2(com, false, false, false);
        throw EKarvexError(QStringLiteral("TImageCropManager.DoBreak~~~The image could not be copied."));
    }
    piece->SetURL(url);
    // Piece rectangles are relative to the image: (80, 0, 120, 30) on an image at (50, 40) is
    // placed at (130, 40).
    piece->SetBounds(image.X() + rect.x(), image.Y() + rect.y(), rect.width(), rect.height());
    piece->RefreshLinkArea();
    return piece;
}
