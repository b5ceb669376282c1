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

#include <functional>
#include <mutex>
#include <string>
#include <optional>

namespace PlvService {

// What a preview is made from: the publication row it belongs to, the
// version it shows, the whole project archive of that version and the
// preview options. Cloud and team projects both come down to this.
struct TPreviewSource {
    qint64 Row = 0;
    qint64 Version = 0;
    std::function<std::optional<std::string>()> Archive;
    QString Config;
};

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
    std::optional<QString> Build(const TPreviewSource& source);
    // Removes a preview folder (after an unpublish or a delete).
    void Discard(const QString& folder);
    QString FolderPath(const QString& folder) const;
    // "MtMobile", "MtPad", …, as the project's index names it; "MtWeb" when unreadable.
    QString PlatformOf(const TSyncProject& project);
    // The same, read from a project index ("Main.vdk") itself.
    static QString PlatformOfIndex(const std::optional<std::string>& xml);

private:
    std::optional<QString> Export(const TPreviewSource& source, const QString& work, QString& packageFolder);

    TSyncStore& FSync;
    TSyncHandler& FSyncHandler;
    TPublishStore& FPublications;
    QString FFolder;
    TPreviewLimits FLimits;
    // One export at a time: each takes a core and much memory.
    std::mutex FExportLock;
};

} // namespace PlvService
