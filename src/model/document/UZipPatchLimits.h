#pragma once
// What a patch from a service (a cloud or team merge's archive) may carry,
// judged from its directory before any entry is inflated. The archive reader
// lets any archive inflate a gigabyte, which a project the user opens may
// need; a patch is the service's answer to one sync and is held in memory
// whole while it is merged, so it may inflate no further than the text of a
// real project inflates its archive: a reply of a few kilobytes that unpacks
// to tens of megabytes is refused before the work, not after.
#include <QString>
#include <QtGlobal>

class TZipFileEx;

class TZipPatchLimits {
public:
    // What any patch may inflate to, however small it is: a few pages of a
    // large project.
    static constexpr qint64 Floor = 16LL * 1024 * 1024;
    static qint64 CapFor(qint64 carriedBytes);

    // Empty when the patch may be read; otherwise why not: an entry over its
    // kind's cap, a name the archive holds twice (in any letter case, as the
    // archive compares names), or more in all than CapFor(carriedBytes).
    static QString Problem(const TZipFileEx& patch, qint64 carriedBytes);
};
