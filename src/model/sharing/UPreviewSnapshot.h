#pragma once
// The copy of the project that the phone-preview server offers: the saved
// project file copied to "mobilepreview.vd" (".vdt" for a team project) in a
// folder named after the project's ID inside the temp folder, then read
// whole, so that later saves do not change what is served until the user
// asks for a fresh copy.
#include <QByteArray>
#include <QString>

#include <memory>

struct TPreviewSnapshot {
    QString FileName;
    // Null when the copy failed.
    std::shared_ptr<const QByteArray> Bytes;
    QString Why;
};

class TPreviewSnapshotMaker {
public:
    // A project ID names a folder: only letters, digits, "-", "_" and braces.
    static bool IsValidProjectID(const QString& id);
    static TPreviewSnapshot Make(const QString& projectFile, const QString& projectID, bool isTeamProject,
                                 const QString& tempFolder);
};
