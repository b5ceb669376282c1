#pragma once
// Makes the published preview of a cloud project: the stored state is put
// together as a project file and the project's own HTML export tool turns it
// into the player package, run as a child process with a time and memory
// limit. A new preview replaces the old one only once it is complete; a
// failed export leaves the previous one and says why. Previews are made off
// the request threads, one at a time (each export takes a core and much
// memory), by a queue of their own.
#include "PreviewQueue.h"
#include "PublishStore.h"
#include "SyncHandler.h"
#include "SyncStore.h"

#include <QString>

#include <functional>
#include <string>
#include <optional>
#include <utility>

namespace PlvService {

// What a preview is made from: the publication row it belongs to, the
// version it shows, the whole project archive of that version and the
// preview options. Cloud and team projects both come down to this.
struct TPreviewSource {
    qint64 Row = 0;
    qint64 Version = 0;
    std::function<std::optional<std::string>()> Archive;
    QString Config;
    // Whose previews these are, for the queue's bound: an account, a team project.
    QString Owner;
};

struct TPreviewLimits {
    QString ToolPath;
    int TimeoutMs = 120000;
    qint64 MemoryBytes = 0; // 0: none
    // How long a request waits for the preview it asked for before it
    // answers that the preview is being made; 0: it answers at once.
    int WaitMs = 0;
    // How many projects of one owner may wait for a preview at once.
    int MaxPerOwner = 2;
    // Where the tool writes its own log (empty: where the tool chooses), and
    // how much of it is kept: every rebuild of every account's previews
    // writes there.
    QString LogFolder;
    qint64 LogFolderBytes = 8 * 1024 * 1024;
};

class TPreviewBuilder {
public:
    TPreviewBuilder(TSyncStore& sync, TSyncHandler& syncHandler, TPublishStore& publications, QString previewsFolder,
                    TPreviewLimits limits);

    // Asks for the preview of the project's current state. The error
    // message, or nothing when the preview is in place or being made (see
    // IsPending); an owner with too many previews waiting is refused.
    std::optional<QString> Build(const TSyncProject& project);
    // wait false: the preview is only queued, whatever the limits' WaitMs
    // (a member's sync does not wait for an export).
    std::optional<QString> Build(const TPreviewSource& source, bool wait = true);
    // Whether a preview of the publication row waits or is being made.
    bool IsPending(qint64 row) const { return FQueue.IsPending(row); }
    // At start: removes what exports cut short by a crash left behind.
    void RemoveLeftOvers();
    // Why no preview can be made at all (the export tool is missing or
    // cannot be run); nothing when the tool is there.
    std::optional<QString> ToolProblem() const;
    // Removes a preview folder (after an unpublish or a delete).
    void Discard(const QString& folder);
    QString FolderPath(const QString& folder) const;
    // "MtMobile", "MtPad", …, as the project's index names it; "MtWeb" when unreadable.
    QString PlatformOf(const TSyncProject& project);
    // The same, read from a project index ("Main.vdk") itself.
    static QString PlatformOfIndex(const std::optional<std::string>& xml);
    // The formats the project's index says it was written in: the
    // project's and its pages' version texts ("2.9", "5.0"), "1.0" for one
    // it leaves out, as the program reads them; both empty when unreadable.
    std::pair<QString, QString> VersionsOf(const TSyncProject& project);
    static std::pair<QString, QString> VersionsOfIndex(const std::optional<std::string>& xml);

private:
    std::optional<QString> Make(const TPreviewSource& source);
    std::optional<QString> Export(const TPreviewSource& source, const QString& work, QString& packageFolder);

    TSyncStore& FSync;
    TSyncHandler& FSyncHandler;
    TPublishStore& FPublications;
    QString FFolder;
    TPreviewLimits FLimits;
    // Last: its thread uses everything above.
    TPreviewQueue FQueue;
};

} // namespace PlvService
