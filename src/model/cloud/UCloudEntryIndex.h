#pragma once
// The three archive operations of personal-cloud synchronisation: the entry
// index of a project file (every entry, pictures included, with its MD5),
// the patch of chosen entries that is uploaded, and the merge of a
// downloaded patch. A merge checks the patch against the digests the service
// announced and writes the merged project beside the file, checks it and
// only then renames it over the project: a failed merge leaves the project
// byte for byte as it was.
#include "model/cloud/UCloudDiff.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <memory>

class TCloudEntryIndex {
public:
    // The project's name and ID from the index entry's document element.
    struct TProjectIdentity {
        QString Name;
        QString ID;
    };

    // Raises ECloudSyncError (msgCloudFileIndexError) for an unreadable archive.
    static TCloudEntries Build(const QString& fileName, TProjectIdentity* identity = nullptr);
    // A temporary archive (removed when the pointer goes) with the named
    // entries the project holds; names it lacks are skipped. Raises
    // ECloudSyncError (msgCloudExtractPatchError).
    static std::unique_ptr<QTemporaryFile> BuildPatch(const QString& fileName, const QStringList& names);
    // Replaces the project by itself with the pull's entries and without its
    // removed names. Raises ECloudSyncError (msgCloudMergerPatchError and the
    // reason) when the patch is unreadable, lacks an announced entry, holds
    // one it should not, or would remove the index entry.
    static void MergePatch(const QString& fileName, const QByteArray& patch, const TCloudDiff& pull);
    // The entries of the project's main module that are pages.
    static int PageCount(const QString& fileName);
};
