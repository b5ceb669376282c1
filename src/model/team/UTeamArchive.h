#pragma once
// Cutting pieces out of a team project's archive for the team service and
// merging the service's pieces into it. Every operation takes archives and
// indexes as bytes and returns new bytes: the project file is replaced only
// by its caller, after the whole merge succeeded and the result was checked.
//
// The service knows two forms of the index ("Main.vdk"): the upload form, in
// which deleted pages and masters sit in the regular lists, and its own
// form, in which they sit in the "deletes" lists. The trash is local: it is
// never taken from the service.
#include "base/core/Error.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

// An archive or an index from the service that cannot be used as it is.
class ETeamArchiveError : public EKarvexError {
public:
    using EKarvexError::EKarvexError;
};

class TTeamArchive {
public:
    static const QString IndexEntryName; // "Main.vdk"

    // The index of the project archive in the upload form; empty when the
    // archive has no readable "Main.vdk".
    static QByteArray UploadIndex(const QByteArray& projectArchive);
    // Moves the children of "deletes"/"pages" and "deletes"/"masters" to
    // the ends of the regular lists (last first). An index without such
    // children, or that cannot be read, comes back byte for byte.
    static QByteArray MergeDeletesIntoIndex(const QByteArray& index);

    // A new archive with the data, thumbnails and images of the listed pages
    // and masters and the upload form of the index. IDs the index does not
    // hold are skipped.
    static QByteArray ExtractPages(const QByteArray& projectArchive, const QStringList& pageIDs, const QStringList& masterIDs);

    // The service's form of an index: every deleted page or master moves into
    // "deletes" when it was ever synchronised (non-zero "syncversion"), and
    // is dropped otherwise. Raises ETeamArchiveError when it cannot be read.
    static QByteArray ExtractDeleteData(const QByteArray& index);
    // The service's index with the local trash: a trash the service's index
    // already carries is merged with the local one by ID (the local entry
    // wins), so there is exactly one "trash" element and no local entry is
    // lost.
    static QByteArray MergeLocalTrash(const QByteArray& localIndex, const QByteArray& serviceIndex);

    // The project archive with the service's update applied: an index
    // (isIndex) or a zip archive whose "Main.vdk" becomes the index (with the
    // local trash kept) and whose other entries replace those of the same
    // name; then the data and thumbnails of the removed pages and masters go,
    // unless the node lies in the local trash. Every entry name must be one
    // the new index or the project's index declares. Raises
    // ETeamArchiveError for anything it cannot use; the input is never
    // changed.
    // Pages pulled without an index of their own may be new on the service:
    // they are legitimate when the service's index that comes with them
    // (listingIndex, the merge's new index) lists them, and foreign otherwise.
    static QByteArray ApplyUpdate(const QByteArray& projectArchive, const QByteArray& update, bool isIndex,
                                  const QStringList& removedIDs, const QByteArray& listingIndex = QByteArray());
    // The service's index an update carries: the update itself when it is an
    // index, else the zip's "Main.vdk"; empty when there is none.
    static QByteArray IndexOfUpdate(const QByteArray& update, bool isIndex);

    // The entry names that a node of an index owns: data, thumbnail, images.
    static QSet<QString> DeclaredEntries(const QByteArray& index);
    static QString PageEntry(const QString& id);
    static QString MasterEntry(const QString& id);
    static QString ThumbEntry(const QString& id);
    // Node IDs are GUID texts without braces.
    static bool IsNodeID(const QString& id);
};
