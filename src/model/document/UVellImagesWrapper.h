#pragma once
// The document-level list of image keys ("images" of the index).
#include "model/document/UDocumentImageList.h"
#include "model/document/UVellDocumentReader.h"

class TVellImagesWrapper : public TAbstractDocumentIndexReader {
public:
    // Both must be given; neither is owned.
    TVellImagesWrapper(TDocumentImageList* imageList, pugi::xml_node xmlNode);
    // Adds an entry without cache path for each new, non-empty key.
    void ReadParams() override;
    // Keys are written sorted, so an unchanged list writes unchanged XML.
    void WriteParams() override;

private:
    TDocumentImageList* FImageList;
};
