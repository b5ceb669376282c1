#pragma once
// Reads and writes a recent-icon file: root "Assets", one "Asset" element per
// icon, newest first, with the attributes "libName" and "ID".
#include "model/icons/UIconLibTypes.h"

class TIconRecentImp : public IIconRecent {
public:
    static constexpr int MaxRecentCount = 40;

    // fileName must not be empty.
    explicit TIconRecentImp(const QString& fileName);

    // A missing file leaves the list as it was; an unreadable one empties it.
    // Never raises.
    void LoadRecent(TIconRecentList& list) override;
    // Writes the list followed by the file's entries that the list lacks, at
    // most MaxRecentCount, replacing the file atomically. A failed write
    // leaves the old file as it was; nothing is raised.
    void SaveRecent(const TIconRecentList& list) override;

private:
    QString FFilename;
};
