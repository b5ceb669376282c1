/*
 * Runs the picture dialogs and hands the result back to the picture components, which reach this
 * object through the global picker it registers in its constructor. PickImage, PickGif and
 * PickCarouselImages follow one path: ask the user, read the bytes, keep them through
 * StorePicture, then fill the out parameters. Those are written only after the steps before them
 * have worked, so a caller that gets false still holds its old values. LoadImageAsEdit starts from
 * the component instead: it checks the page, lets the component load and records the difference
 * for undo.
 */
#include "ui/editor/UImageImportPicker.h"
#include "ui/editor/UPageAssist.h"

#include "model/components/core/UAssistToolbarComIntf.h"
#include "model/components/kinds/pictures/UVellComExtsGif.h"
#include "model/components/core/UVellComponent.h"
#include "ui/editor/TPropertyCmd.h"
#include "ui/editor/FormImportImage.h"
#include "ui/editor/FormMultiImgSelect.h"
#include "ui/editor/UVellPageWorker.h"
#include "base/core/FileUtils.h"
#include "ui/controls/UFormUtils.h"
#include "base/utils/UFileDialogService.h"
#include "base/utils/USysUtils.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UImageCacheStore.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QSizeF>

#include <memory>

TImageImportPicker::TImageImportPicker(TDialogRunner runner) : FRunner(std::move(runner))
{
    // Calling an empty std::function throws, so the default is filled in here and the pickers can
    // call FRunner without a test.
    if (!FRunner)
        FRunner = [](QDialog& dialog) { return dialog.exec(); };
    SetVellImagePicker(this);
}

TImageImportPicker::~TImageImportPicker()
{
    // A picker made later may have taken the global place; clearing it without this test would
    // unregister that one.
    if (VellImagePicker() == this)
        SetVellImagePicker(nullptr);
}

QString TImageImportPicker::PictureKey(const QByteArray& bytes, const QString& suffix)
{
    return TImageCacheStore::PictureKey(bytes, suffix);
}

QString TImageImportPicker::StorePicture(const QByteArray& bytes, const QString& suffix, QString* error, bool* created)
{
    return TImageCacheStore::Keep(bytes, suffix, error, created);
}

bool TImageImportPicker::PickImage(const TImagePickRequest& request, TPickedImage& picked)
{
    TFrm_ImportImage dialog(GetActiveOrMainForm());
    dialog.SetIsMobileProject(request.IsMobile);
    dialog.SetIsCompress(request.IsCompress);
    dialog.SetCompressSize(request.TargetSize);
    if (FRunner(dialog) != QDialog::Accepted || dialog.Picture().isNull())
        return false;
    QString suffix;
    // PictureBytes also sets suffix, so it needs a statement of its own: inside the argument list
    // of StorePicture the order of the two would not be fixed.
    const QByteArray bytes = dialog.PictureBytes(suffix);
    QString error;
    const QString path = StorePicture(bytes, suffix, &error);
    if (path.isEmpty()) {
        TAlert::Ok(MessageFormat(TVellMessageID::msgImageKeepFailed, {error}));
        return false;
    }
    picked.FileName = path;
    picked.KeepSize = dialog.IsOriginSize();
    return true;
}

bool TImageImportPicker::PickGif(TPickedImage& picked)
{
    const QString chosen = FileDialogService().GetOpenFileName(MessageText(TVellMessageID::msgFileFilterGifFiles) + QStringLiteral(" (*.gif)"));
    if (chosen.isEmpty())
        return false;
    QSize size;
    // The switch has no default: a state added to TGIFState without a case here would go on to the
    // copy as if it were normal.
    switch (ValidateGIF(chosen, size)) {
    case TGIFState::gsNormal:
        break;
    case TGIFState::gsNoFile:
        TAlert::Ok(MessageText(TVellMessageID::msgGifLoadFileFailedHint));
        return false;
    case TGIFState::gsFileSizeOut:
        TAlert::Ok(MessageText(TVellMessageID::msgGifMaxFileSizeHint));
        return false;
    case TGIFState::gsCountOut:
        TAlert::Ok(MessageText(TVellMessageID::msgGifMaxFrameCountHint));
        return false;
    case TGIFState::gsScreenOut:
        TAlert::Ok(MessageText(TVellMessageID::msgGifMaxScreenSizeHint));
        return false;
    }
    QFile file(chosen);
    QString error;
    // A file that does not open gives the same empty path as a failed copy, so one test below
    // covers both.
    const QString path = file.open(QIODevice::ReadOnly) ? StorePicture(file.readAll(), QStringLiteral("gif"), &error)
                                                        : QString();
    if (path.isEmpty()) {
        TAlert::Ok(MessageText(TVellMessageID::msgGifLoadFileFailedHint));
        return false;
    }
    picked.FileName = path;
    picked.Size = size;
    return true;
}

// Pictures chosen in the dialog are copied into the document's image folder
// (named by their content) before the carousel sees them; the pictures it
// held already stay as they are. Nothing changes when a copy fails.
bool TImageImportPicker::PickCarouselImages(QStringList& urls, QStringList& names, int& itemIndex)
{
    TForm_MultiImgSelected dialog(GetActiveOrMainForm());
    dialog.SetImages(urls, itemIndex);
    if (FRunner(dialog) != QDialog::Accepted)
        return false;
    const TMultiImageList& list = dialog.List();
    // Both lists grow together, one entry per tile, so an index means the same picture in each. A
    // kept tile a.png followed by a new b.png gives two paths and the names "" and "b.png".
    QStringList kept, chosenNames;
    for (int i = 0; i < list.Count(); ++i) {
        const TMultiImageTile& tile = list.Tile(i);
        if (!tile.IsNew) {
            kept << tile.Path;
            chosenNames << QString();
            continue;
        }
        QFile file(tile.Path);
        // Set beforehand for the case that the file does not open: StorePicture is not called then
        // and could not give a reason.
        QString error = MessageText(TVellMessageID::msgImageFileUnreadable);
        const QString suffix = DetectImageFileType(tile.Path) == iftPng ? QStringLiteral("png") : QStringLiteral("jpg");
        const QString path = file.open(QIODevice::ReadOnly) ? StorePicture(file.readAll(), suffix, &error) : QString();
        if (path.isEmpty()) {
            TAlert::Ok(MessageFormat(TVellMessageID::msgImageKeepFailedNamed,
                                     {QFileInfo(tile.Path).fileName(), error}));
            return false;
        }
        kept << path;
        // The copy is named by its content; the carousel shows the user's name.
        chosenNames << QFileInfo(tile.Path).fileName();
    }
    urls = kept;
    names = chosenNames;
    itemIndex = list.ItemIndex();
    return true;
}

// Kinds with the quick-action bar load through it, which records the
// component's whole element; the other picture kinds record their file and
// size as one step.
void TImageImportPicker::LoadImageAsEdit(TVellComponent& com)
{
    auto* worker = dynamic_cast<TVellPageWorker*>(com.PageWorker());
    if (!worker || worker->IsEditLocked())
        return;
    // This test comes first so that a component offering both interfaces is loaded once, through
    // the bar.
    if (dynamic_cast<IAssistToolbarCom*>(&com)) {
        worker->Assist().ExecuteAssistAction(&com, TVellComAssistActionKind::asImg, {});
        return;
    }
    auto* loadable = dynamic_cast<IVellImageLoadable*>(&com);
    if (!loadable)
        return;
    // LoadImage changes the component in place, so the old values have to be read before it.
    const QVariant url = com.GetComponentPropValue(QStringLiteral("URL"));
    const float width = com.Width(), height = com.Height();
    loadable->LoadImage();
    auto step = std::make_unique<TPropertyCmd>();
    step->AddPropValue(&com, QStringLiteral("URL"), url, com.GetComponentPropValue(QStringLiteral("URL")), false,
                       true);
    step->AddPropValue(&com, QStringLiteral("Width"), width, com.Width(), false, true);
    step->AddPropValue(&com, QStringLiteral("Height"), height, com.Height(), false, true);
    // A cancelled dialog leaves the three values as they were, and no empty step reaches the undo
    // list.
    if (step->HasChange())
        worker->RecordEdit(std::move(step), std::nullopt);
}
