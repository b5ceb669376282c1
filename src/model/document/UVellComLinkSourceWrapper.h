#pragma once
// "Config/ComLinkSource.xml": which components link to which pages and
// masters, kept so that the link targets need not load every page.
#include "model/document/UVellAbstractPageDocument.h"
#include "model/document/UVellDocumentReader.h"

#include <QList>

class TVellAbstractPage;

extern const QString CurrentLinkSourceVersion; // "1.02"

class TVellComLinkSourceWrapper : public TAbstractDocumentReader {
public:
    // document must be given; it is not owned.
    explicit TVellComLinkSourceWrapper(TVellAbstractDocument* document);
    // A null stream, or an entry older than the current version, rebuilds
    // the records from the links stored in the pages: a page not loaded is
    // read from the data store without being loaded, so the open stays
    // lazy, and one that cannot be read is left out and listed in
    // UnreadPages, so that it does not stop the open.
    void ReadParams(QIODevice* stream) override;
    // Refuses with EIngoreInfoError, writing nothing, when there are more
    // than 30 records per page and master; the caller then drops the entry.
    void WriteParams(QIODevice& stream) override;

    // The rebuild on its own.
    void RebuildLinkSources();
    // The pages and masters whose links the rebuild could not read.
    const QList<TVellAbstractPage*>& UnreadPages() const { return FUnreadPages; }

private:
    void ReadTarget(pugi::xml_node element);
    void TraverseStoredLinks(TVellAbstractPage& page, const TVellLinkTraversalProc& proc);

    TVellAbstractDocument* FDocument;
    QList<TVellAbstractPage*> FUnreadPages;
};
