#pragma once
// Writes the HTML package as its files come, into a zip file or into a
// folder, so that the package is never held whole in memory: the project's
// entries and the pictures go out as soon as they are added. Nothing the
// user had is replaced before Finish: a zip file is written to a temporary
// file beside it, and the files of a folder are staged in a temporary folder
// beside it and each renamed into place on Finish. A writer destroyed
// unfinished removes what it wrote and leaves everything as it was.
#include "model/document/UZipFileEx.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>

class THtmlPackageWriter {
public:
    // target: the zip file, or the folder the package is unpacked into.
    // Raises EKarvexError when it cannot be started.
    THtmlPackageWriter(const QString& target, bool isZip);
    ~THtmlPackageWriter();
    THtmlPackageWriter(const THtmlPackageWriter&) = delete;
    THtmlPackageWriter& operator=(const THtmlPackageWriter&) = delete;

    // Written now. A name written already keeps its first content, as the
    // project reader takes the first of two entries of one name.
    void Add(const QString& name, const QByteArray& bytes);
    // The entry index of the project archive source, whose bytes are given:
    // a zip package copies it as it is stored there, without compressing it
    // again.
    void AddCopy(const QString& name, const QByteArray& bytes, TZipFileEx& source, int sourceIndex);
    // Small files that a later one of the same name replaces (the template's
    // files, the configuration): held until Finish, and dropped there when
    // Add wrote their name meanwhile.
    void Keep(const QString& name, const QByteArray& bytes);
    // Writes the files kept and puts the package in place.
    void Finish();

    // The path of name inside folder; raises EKarvexError when the name
    // leads out of it.
    static QString InsideFolder(const QString& folder, const QString& name);

private:
    void CheckName(const QString& name) const;
    // The path of a file of the package in the staging folder.
    QString StagedPath(const QString& name) const;
    void StageFile(const QString& name, const QByteArray& bytes);
    void MoveStagedFiles();

    QString FTarget;
    bool FIsZip;
    TZipFileEx FZip;
    std::unique_ptr<QTemporaryDir> FStaging;
    QSet<QString> FWritten;
    std::map<QString, QByteArray> FKept;
};
