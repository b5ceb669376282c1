#pragma once
// Puts a downloaded cloud project or revision on disk the safe way: the
// bytes go to a temporary file beside the target, the project reader checks
// it, and only then is it renamed into place. A file name made from a title
// the service sent is cleaned of folders and odd characters first, and an
// existing file is replaced only when the caller has asked the user.
#include <QByteArray>
#include <QString>

class TCloudDownloadFile {
public:
    // A file name (without extension) from a title: no "/", "\", "..",
    // control or reserved characters, no leading dots, at most 120 characters.
    static QString SafeBaseName(const QString& title);
    // Whether the file is a project the program can open (a whole archive
    // with the project's index).
    static bool IsReadableProject(const QString& fileName);
    // Writes, checks and renames; false with a message when anything fails,
    // and then the target is as it was.
    static bool Save(const QByteArray& bytes, const QString& target, bool replaceConfirmed, QString& error);
};
