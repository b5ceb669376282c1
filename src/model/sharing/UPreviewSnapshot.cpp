/*
 * Copies a saved project into a folder of its own and reads the copy into shared memory. The ID is
 * checked before any path is built from it; then the older copy is removed, the new one made and
 * its bytes read. The first step that fails ends the work with a reason in Why, an empty FileName
 * and null Bytes.
 */
#include "model/sharing/UPreviewSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

bool TPreviewSnapshotMaker::IsValidProjectID(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_{}-]{1,80}$"));
    return pattern.match(id).hasMatch();
}

TPreviewSnapshot TPreviewSnapshotMaker::Make(const QString& projectFile, const QString& projectID,
                                             bool isTeamProject, const QString& tempFolder)
{
    TPreviewSnapshot snapshot;
    const auto fail = [&](const QString& why) {
        snapshot.Why = why;
        snapshot.FileName.clear();
        return snapshot;
    };
    if (!IsValidProjectID(projectID))
        return fail(QStringLiteral("the project ID cannot name a folder"));
    const QString folder = QDir(tempFolder).filePath(projectID);
    snapshot.FileName = QDir(folder).filePath(QStringLiteral("mobilepreview.") +
                                              (isTeamProject ? QStringLiteral("vdt") : QStringLiteral("vd")));
    if (QFileInfo::exists(snapshot.FileName)) {
        // QFile::copy refuses to overwrite, so the older copy must go first. A copy takes over the
        // permissions of its source, and on Windows a read-only file cannot be removed until it is
        // made writable.
        QFile::setPermissions(snapshot.FileName, QFile::permissions(snapshot.FileName) | QFile::WriteOwner);
        if (!QFile::remove(snapshot.FileName))
            return fail(QStringLiteral("the older copy cannot be removed"));
    }
    if (!QDir().mkpath(folder) || !QFile::copy(projectFile, snapshot.FileName))
        return fail(QStringLiteral("the project cannot be copied"));
    QFile copy(snapshot.FileName);
    if (!copy.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the copy cannot be read"));
    snapshot.Bytes = std::make_shared<const QByteArray>(copy.readAll());
    // readAll reports no error of its own; a read cut short shows only as fewer bytes than the
    // file holds. Bytes is then reset, because null is the sign of failure.
    if (snapshot.Bytes->size() != copy.size()) {
        snapshot.Bytes.reset();
        return fail(QStringLiteral("the copy cannot be read"));
    }
    return snapshot;
}
