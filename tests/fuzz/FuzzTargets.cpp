/*
 * Pairs the name of each fuzz target with its entry function in one table; the replay test uses
 * the name both as folder name and as test name, so names must be unique and hold only letters,
 * digits or underscores.
 */
#include "FuzzEntries.h"

namespace FuzzEntries {

const std::vector<TTarget>& Targets()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<TTarget> targets = {
        {"zip", ZipEntry},           {"project", ProjectEntry},     {"page", PageEntry},
        {"clipboard", ClipboardEntry}, {"options", OptionsEntry},   {"ini", IniEntry},
        {"pathdata", PathDataEntry}, {"markup", MarkupEntry},       {"urldecode", UrlDecodeEntry},
        {"service", ServiceEntry},
        {"reply", ReplyEntry},       {"update", UpdateEntry},       {"teamlist", TeamListEntry},
        {"teamsync", TeamSyncEntry}, {"templates", TemplatesEntry}, {"library", LibraryEntry},
        {"libsync", LibrarySyncEntry}, {"cloudmerge", CloudMergeEntry},
        {"teamarchive", TeamArchiveEntry},
    };
    return targets;
}

} // namespace FuzzEntries
