#pragma once
// Loads pictures into picture components through the import-image dialog.
// The chosen picture is written as a new file of the document's image
// folder, named by its content, so that saving keeps it in the project;
// the component then shows that file. Loading runs as one recorded edit of
// the component's page.
#include "model/components/core/UVellImagePickerIntf.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QDialog;
class TFrm_ImportImage;

class TImageImportPicker : public IVellImagePicker {
public:
    // Runs a dialog and returns its result; tests drive the dialog here.
    using TDialogRunner = std::function<int(QDialog&)>;

    // Installs itself as the components' picker for its lifetime.
    explicit TImageImportPicker(TDialogRunner runner = {});
    ~TImageImportPicker() override;
    TImageImportPicker(const TImageImportPicker&) = delete;
    TImageImportPicker& operator=(const TImageImportPicker&) = delete;

    bool PickImage(const TImagePickRequest& request, TPickedImage& picked) override;
    bool PickGif(TPickedImage& picked) override;
    bool PickCarouselImages(QStringList& urls, QStringList& names, int& itemIndex) override;
    void LoadImageAsEdit(TVellComponent& com) override;

    // "<MD5 of the bytes>.<suffix>": the name a kept picture gets.
    static QString PictureKey(const QByteArray& bytes, const QString& suffix);
    // Writes the bytes through a temporary file as "<MD5>.<suffix>" in the
    // document's image folder; the path, or empty with the reason in error
    // (in the current language, fit to follow "could not be kept: ").
    // created, when given, tells whether the file was written now rather
    // than found kept already.
    static QString StorePicture(const QByteArray& bytes, const QString& suffix, QString* error,
                                bool* created = nullptr);

private:
    TDialogRunner FRunner;
};
