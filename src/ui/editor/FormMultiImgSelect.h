#pragma once
// The dialog in which the user chooses the pictures of an image carousel: a
// row of tiles, at most eight pictures, reordered by dragging, each with a
// delete button, one marked as the picture to show. New pictures are asked
// for through the file dialog service; files that are no PNG or JPEG picture
// are refused with a note.
#include "ui/controls/UDialogForm.h"
#include "ui/editor/UMultiImageList.h"

#include <QStringList>

class TMultiImageStrip;

class TForm_MultiImgSelected : public TFrm_Dialog {
public:
    explicit TForm_MultiImgSelected(QWidget* parent = nullptr);

    // The pictures the carousel holds and the one it shows.
    void SetImages(const QStringList& paths, int itemIndex);
    // After OK: the pictures in the chosen order, and the marked one.
    int ItemIndex() const { return FList.ItemIndex(); }
    const TMultiImageList& List() const { return FList; }

    // Asks for files and adds them (the add tile's click).
    void AddImages();
    TMultiImageStrip* Strip() const { return FStrip; }

protected:
    void LoadLanguageTexts() override;

private:
    void ShowNote(const QString& text);

    TMultiImageList FList;
    TMultiImageStrip* FStrip = nullptr;
};
