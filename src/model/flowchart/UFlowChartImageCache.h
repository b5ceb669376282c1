#pragma once
// The flow chart's page pictures kept on disk: one PNG per page and an index
// ("Index.xml") with each page's change token, the change tokens of the
// masters and shown pages its picture holds, and its link areas. A page
// whose content and all it shows have not changed since is shown from its
// file at once, without building its components.
//
// The folder is outside input: an index that cannot be read is dropped and
// rebuilt, a picture that cannot be read is deleted and rendered again, page
// ids become file names only when they are well-formed ids, files are
// replaced through a temporary file and a rename, and clean-ups delete only
// inside the folder and never follow a link.
#include "model/flowchart/UPageLinkLines.h"

#include <QImage>
#include <QList>
#include <QString>

#include <map>
#include <memory>

class TVellPage;

struct TPageItem {
    QString PageID;
    QString RandomCode;
    bool IsPage = false;
    bool operator==(const TPageItem&) const = default;
};

// What the cache compares: the page's id and change token and those of
// everything its picture shows: the masters it places and the pages its
// content panels show (IsPage), theirs in turn, to any depth. A change to any
// of them changes the picture too.
struct TCacheQuery {
    QString PageID;
    QString RandomCode;
    float Scale = 1;
    QList<TPageItem> Masters;
};

class TFlowChartImageItem {
public:
    TCacheQuery Query;
    QList<TLinkArea> LinkAreaList;
    bool IsEqual(const TCacheQuery& query) const;
};

class TFlowChartImageCache {
public:
    // Index files larger than this are taken for garbage: the folder is emptied.
    static constexpr qint64 MaxIndexBytes = 2097152;
    static constexpr int IndexVersion = 2;

    // folder: where the pictures and the index live (created when needed).
    explicit TFlowChartImageCache(const QString& folder);
    // The user's flow-chart cache folder.
    static QString DefaultFolder();
    // The page as the cache compares it: id, change token, and the masters
    // and pages it shows.
    static TCacheQuery QueryOf(TVellPage& page);
    // Page ids that may name a file: letters, digits, "-", "_", "{", "}".
    static bool IsWellFormedID(const QString& id);

    QString Folder() const { return FFolder; }
    bool IsLoaded() const { return FIsLoaded; }
    int Count() const { return int(FEntries.size()); }

    // Replaces the entries with the index's; never raises.
    void Load();
    // Writes the index of the entries whose picture still exists; false
    // when nothing was written (not loaded, or the write failed).
    bool Save();
    void Clear() { FEntries.clear(); }

    // Stores a freshly rendered page: the picture first, then the entry;
    // false (the old entry kept) when the picture cannot be written.
    bool Put(const TCacheQuery& query, const QImage& picture, const QList<TLinkArea>& linkAreas);
    // The entry when it is still valid for the query, else null.
    const TFlowChartImageItem* Query(const TCacheQuery& query) const;
    // The valid entry's picture; null when none, or when its file is gone
    // or cannot be read (a file that cannot be read is deleted).
    QImage QueryBitmap(const TCacheQuery& query) const;
    QString PictureFile(const QString& pageID) const;

private:
    void LoadIndex();
    void EmptyFolder();

    QString FFolder;
    bool FIsLoaded = false;
    std::map<QString, TFlowChartImageItem> FEntries;
};
