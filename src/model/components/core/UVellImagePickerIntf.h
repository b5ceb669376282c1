#pragma once
// How a picture component asks the user for a picture. Declared here, below
// the widgets; the editor implements it with the import-image dialog and
// installs it at start, tests install one that answers from a script.
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

class TVellComponent;

struct TImagePickRequest {
    // Offer to shrink the picture to fit the page (mobile and pad pages).
    bool IsCompress = false;
    bool IsMobile = false;
    // The page's size: what a compressed picture must fit into.
    QSizeF TargetSize;
};

struct TPickedImage {
    // A new file in the document's image folder that holds the picture.
    QString FileName;
    // The component takes the picture's pixel size.
    bool KeepSize = false;
    // The picture's pixel size, where the picker knows it.
    QSize Size;
};

class IVellImagePicker {
public:
    virtual ~IVellImagePicker() = default;
    // Shows the dialog; false when the user cancelled or the picture could
    // not be kept (the picker has told the user why).
    virtual bool PickImage(const TImagePickRequest& request, TPickedImage& picked) = 0;
    // Asks for a GIF file, checks it against the animated kind's limits and
    // keeps a copy; false when cancelled or refused (told to the user).
    // picked.Size gets the GIF's size.
    virtual bool PickGif(TPickedImage& picked) { return false; }
    // The pictures of an image carousel: urls and itemIndex come in as the
    // carousel holds them and go back as the user chose them, every file a
    // copy in the document's image folder (named by its content, not by the
    // user's file). names gets one entry per url: the name of the file the
    // user chose for a picture added now, empty for a picture the carousel
    // held already. false when cancelled.
    virtual bool PickCarouselImages(QStringList& urls, QStringList& names, int& itemIndex) { return false; }
    // Runs the component's picture loading as one recorded edit of its page
    // (double-click and Return reach the component outside any edit).
    virtual void LoadImageAsEdit(TVellComponent& com) = 0;
};

// Picture kinds that load their picture through the picker.
class IVellImageLoadable {
public:
    virtual ~IVellImageLoadable() = default;
    // Asks the picker and takes the answer; nothing without a picker or
    // when the user cancels.
    virtual void LoadImage() = 0;
};

// Null while none is installed: the components then offer no dialog.
IVellImagePicker* VellImagePicker();
void SetVellImagePicker(IVellImagePicker* picker);
