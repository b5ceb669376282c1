#pragma once
// Makes the published preview of a cloud project: the stored state is put
// together as a project file and the project's own HTML export tool turns it
// into the player package, run as a child process with a time and memory
// limit. A new preview replaces the old one only once it is complete; a
// failed export leaves the previous one and says why.
#include "PublishStore.h"
#include "SyncHandler.h"
#include "SyncStore.h"

#include <QString>

#include <mutex>
#include <optional>

namespace PlvService {

struct TPreviewLimits {
    QString ToolPath;
    int TimeoutMs = 120000;
    qint64 MemoryBytes = 0; // 0: none
};

class TPreviewBuilder {
public:
    TPreviewBuilder(TSyncStore& sync, TSyncHandler& syncHandler, TPublishStore& publications, QString previewsFolder,
                    TPreviewLimits limits);

    // The error message, or nothing when the preview of the project's
    // current state is in place.
    std::optional<QString> Build(const TSyncProject& project);
    // Removes a preview folder (after an unpublish or a delete).
    void Discard(const QString& folder);
    QString FolderPath(const QString& folder) const;
    // "MtMobile", "MtPad", …, as the project's index names it; "MtWeb" when unreadable.
    QString PlatformOf(const TSyncProject& project);

private:
    std::optional<QString> Export(const TSyncProject& project, const QString& work, QString& packageFolder);

    TSyncStore& FSync;
    TSyncHandler& FSyncHandler;
    TPublishStore& FPublications;
    QString FFolder;
    TPreviewLimits FLimits;
    // One export at a time: each takes a core and much memory.
    std::mutex FExportLock;
};

} // namespace PlvService
