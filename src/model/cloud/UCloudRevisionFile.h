#pragma once
// A revision downloaded from a cloud project's history is a project of its
// own: it gets a project ID of its own, so that neither the check at opening
// nor a sync takes it for the cloud project (which would offer to download
// the newest version over it, or upload the old state as the newest).
#include <QString>

class TCloudRevisionFile {
public:
    // Gives the project file a new project ID; the rest of the archive is
    // carried over as it is. The file is replaced only by a complete copy.
    // Raises ECloudSyncError when the file is no project or cannot be written.
    static void MakeOwnProject(const QString& fileName);
};
