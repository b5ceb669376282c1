#pragma once
// A bitmap icon (PNG in its package). QImage needs no main thread, so the
// bitmap is decoded on whichever thread first asks for it.
#include "model/icons/UVellBaseIconAsset.h"

#include <QImage>

class TVellIconAsset : public TVellBaseIconAsset {
public:
    using TVellBaseIconAsset::TVellBaseIconAsset;

    // Loads the package entry on first use; null when there is no id, no
    // library, or the entry is missing, damaged or no image.
    QImage Bitmap();
    // A PNG file of the bitmap in the projects' image cache, written once and
    // again only when it has gone; empty when it cannot be written.
    QString URL();

    void Load(QIODevice* stream) override;
    void Assign(const TVellBaseIconAsset& source) override;
    void Clear() override;

private:
    QImage FBitmap;
    bool FLoadTried = false;
    QString FURL;
};
