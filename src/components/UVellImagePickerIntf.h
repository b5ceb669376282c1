#pragma once
// How a picture component asks the user for a picture. Declared here, below
// the widgets; the editor implements it with the import-image dialog and
// installs it at start, tests install one that answers from a script.
#include <QSizeF>
#include <QString>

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
};

class IVellImagePicker {
public:
    virtual ~IVellImagePicker() = default;
    // Shows the dialog; false when the user cancelled or the picture could
    // not be kept (the picker has told the user why).
    virtual bool PickImage(const TImagePickRequest& request, TPickedImage& picked) = 0;
    // Runs the component's picture loading as one recorded edit of its page
    // (double-click and Return reach the component outside any edit).
    virtual void LoadImageAsEdit(TVellComponent& com) = 0;
};

// Null while none is installed: the components then offer no dialog.
IVellImagePicker* VellImagePicker();
void SetVellImagePicker(IVellImagePicker* picker);
