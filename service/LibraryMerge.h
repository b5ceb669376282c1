#pragma once
// The three-way comparison behind "/lib/sync": the client's index (L), the
// index of the version the client last agreed with (B) and the stored one
// (C), component by component. A side changed a component when its state
// differs from B. What one side changed wins; when both changed it
// differently, a live component beats a deleted one (nothing is lost) and
// otherwise the client's change wins, since the client syncing now is the
// latest writer. A reader (a shared or public library) never changes the
// service: the stored state wins for every component it holds.
#include "LibraryIndex.h"

#include <QStringList>

namespace PlvService {

struct TLibMerge {
    TLibraryIndex Merged;   // the new index once the uploads arrived
    QStringList ToUpload;   // live components whose client state wins
    QStringList ToDelete;   // components the client has live and the service removed
    QStringList ToDownload; // live components the client lacks or holds older
    bool ChangesService = false; // the merged index differs from the stored one
};

class TLibraryMerger {
public:
    static TLibMerge Merge(const TLibraryIndex& local, const TLibraryIndex& base, const TLibraryIndex& stored, bool mayWrite);
};

} // namespace PlvService
