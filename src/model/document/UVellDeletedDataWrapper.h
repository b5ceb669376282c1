#pragma once
// "deletes": what a team project must still tell the server about deleted
// pages and masters. Personal projects keep the element empty.
#include "model/document/UVellDocumentReader.h"

class TVellDeletedDataWrapper : public TAbstractDocumentIndexReader {
public:
    // Both must be given; the document is not owned.
    TVellDeletedDataWrapper(TVellAbstractDocument* document, pugi::xml_node xmlNode);
    // The deleted-node lists must be empty before.
    void ReadParams() override;
    void WriteParams() override;

private:
    TVellAbstractDocument* FDocument;
};
