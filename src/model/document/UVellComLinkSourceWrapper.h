#pragma once
// "Config/ComLinkSource.xml": which components link to which pages and
// masters, kept so that the link targets need not load every page.
#include "model/document/UVellDocumentReader.h"

extern const QString CurrentLinkSourceVersion; // "1.02"

class TVellComLinkSourceWrapper : public TAbstractDocumentReader {
public:
    // document must be given; it is not owned.
    explicit TVellComLinkSourceWrapper(TVellAbstractDocument* document);
    // A null stream, or an entry older than the current version, rebuilds
    // the records from the links stored in the pages (loading each page).
    void ReadParams(QIODevice* stream) override;
    // Refuses with EIngoreInfoError, writing nothing, when there are more
    // than 30 records per page and master; the caller then drops the entry.
    void WriteParams(QIODevice& stream) override;

    // The rebuild on its own.
    void RebuildLinkSources();

private:
    void ReadTarget(pugi::xml_node element);

    TVellAbstractDocument* FDocument;
};
