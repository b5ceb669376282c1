/*
 * Imports picture files the user picks into one library. The library's right to be changed and the
 * size of the choice are checked first, so a refusal costs nothing. The import then runs on the
 * calling thread behind a veil: the library walks the files and calls back once to add a picture
 * through the worker's clipboard and once to report progress. The result decides which messages
 * show and whether the panel is rebuilt.
 */
#include "app/UMainUserLibPictures.h"
#include "ui/editor/UCanvasClipboard.h"

#include "base/core/Logger.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UFileDialogService.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/controls/UToast.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/userlibs/UUserLibAddTarget.h"
#include "ui/userlibs/UUserLibImportOverlay.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Replaces each "%d" in the text, so "%d of %d" with 3 would give "3 of 3"; a text with two
// different numbers needs another way.
QString Filled(TVellMessageID id, int number)
{
    QString text = MessageText(id);
    return text.replace(QStringLiteral("%d"), QString::number(number));
}

// Runs the import behind the veil; the veil goes before any message shows.
TVellUserLib::TPictureImport RunBehindOverlay(TVellUserLib& lib, TVellPageWorker& worker, QWidget& window,
                                              const QStringList& files)
{
    // The veil is the window's child and events run during the import, so it may be deleted early;
    // the QPointer then turns null, and deleting null is harmless.
    QPointer<TUserLibImportOverlay> overlay = new TUserLibImportOverlay(&window);
    QString title = MessageText(TVellMessageID::msgImportImageTitle);
    overlay->SetTexts(title.remove(QStringLiteral("%d")), QString());
    TUserLibAddTarget target(lib);
    TVellUserLib::TPictureImport result;
    try {
        result = lib.ImportPictures(
            files, [&](const QString& file) { worker.Clipboard().AddImageToUserLib(target, file); },
            [&](int position, int count) {
                if (overlay)
                    overlay->SetTexts(Filled(TVellMessageID::msgImportImageCount, count),
                                      Filled(TVellMessageID::msgImportImageProgress, position));
                // The import holds this thread, so the veil repaints only here. User input stays
                // queued, or a click could start a second import meanwhile.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
    } catch (...) {
        delete overlay;
        throw;
    }
    delete overlay;
    return result;
}

} // namespace

void TMainUserLibPictures::Import(TVellUserLibManager& manager, TVellUserLib& lib, TVellPageWorker& worker,
                                  QWidget& window)
{
    if (!manager.CheckPermission(lib))
        return;
    const QStringList files =
        FileDialogService().GetOpenFileNames(MessageText(TVellMessageID::msgFileFilterImageFiles) +
                                             QStringLiteral(" (*.jpg *.png *.jpeg *.JPG *.PNG *.JPEG)"));
    if (files.isEmpty())
        return;
    // Too large a choice is refused whole, not cut down to the limit.
    if (files.size() > TVellUserLib::MaxPicturesPerImport) {
        TAlert::Ok(MessageText(TVellMessageID::msgUserLibImportMaxPicturesHint));
        return;
    }
    try {
        const TVellUserLib::TPictureImport result = RunBehindOverlay(lib, worker, window, files);
        if (result.LimitReached)
            TAlert::Ok(MessageText(TVellMessageID::msgUserLibExceedMaxComsHint));
        // A library that fills up midway gives both the limit message and the completed toast,
        // since some pictures did go in.
        if (result.Handed > 0) {
            manager.BuildLibrary(true, lib.Info.ID);
            TToast::ShowToast(MessageText(TVellMessageID::msgImportCompleted));
        } else if (result.LimitReached) {
            TToast::ShowToast(MessageText(TVellMessageID::msgImportFail));
        }
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("Importing pictures: %1").arg(QString::fromUtf8(e.what())));
        TAlert::Ok(MessageText(TVellMessageID::msgAssetImportImagesError));
    }
}
