/*
 * Turns a title into a usable file name and stores downloaded bytes as a project file. Save writes
 * to a temporary file, has IsReadableProject examine it and renames it last, so a failure before
 * the rename returns with the target untouched. SafeBaseName stands apart: Save takes its target
 * as given and does not call it.
 */
#include "model/cloud/UCloudDownloadFile.h"

#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectManager.h"
#include "model/document/UZipFileEx.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

QString TCloudDownloadFile::SafeBaseName(const QString& title)
{
    QString name;
    for (const QChar c : title) {
        const bool reserved = c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c);
        name += reserved ? QLatin1Char('_') : c;
    }
    // A run of dots is broken up from the left: "a...b" becomes "a_.b", which holds no ".." and
    // ends the loop.
    while (name.contains(QLatin1String("..")))
        name.replace(QLatin1String(".."), QLatin1String("_"));
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.left(120).trimmed();
    return name.isEmpty() ? QStringLiteral("Cloud project") : name;
}

bool TCloudDownloadFile::IsReadableProject(const QString& fileName)
{
    // A reader that throws on damaged bytes counts as a plain no, so Save needs no handler of its
    // own.
    try {
        return TZipFileEx::IsValid(fileName) && TProjectManager::ValidateFileFormat(fileName);
    } catch (...) {
        return false;
    }
}

bool TCloudDownloadFile::Save(const QByteArray& bytes, const QString& target, bool replaceConfirmed, QString& error)
{
    const QFileInfo info(target);
    if (info.exists() && !replaceConfirmed) {
        error = MessageFormat(TVellMessageID::msgCloudDownloadReplaceFile, {info.fileName()});
        return false;
    }
    // The temporary file shares the target's folder because a rename cannot move a file from one
    // file system to another.
    QTemporaryFile temporary(info.absolutePath() + QStringLiteral("/.download-XXXXXX.vd"));
    if (!temporary.open() || temporary.write(bytes) != bytes.size() || !temporary.flush()) {
        error = MessageText(TVellMessageID::msgCloudProjectDownloadFailedHint);
        return false;
    }
    temporary.close();
    if (!IsReadableProject(temporary.fileName())) {
        error = MessageText(TVellMessageID::msgCloudDownloadNotProject);
        return false;
    }
    // rename() replaces the target in one step: a reader sees the old file or the new one.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
        error = MessageText(TVellMessageID::msgCloudProjectDownloadFailedHint);
        return false;
    }
    temporary.setAutoRemove(false);
    return true;
}
