#pragma once
// The pictures of a project archive, for painting its pages without opening
// the project. Pages name an imported picture by its key; an open project
// has unpacked its pictures and resolves the keys, an archive read here has
// not. Each picture a page names is written once into a folder of the
// export's own, and the page's references point there while it is painted.
#include <QByteArray>
#include <QHash>
#include <QString>

class TZipFileEx;

class THtmlArchivePictures {
public:
    // folder: an empty folder that lives as long as the painting.
    THtmlArchivePictures(TZipFileEx& source, QString folder);

    // The page's XML with every picture key the archive holds replaced by
    // the path of its copy; anything else as it was. Bytes that are no XML,
    // or name no picture of the archive, come back unchanged.
    QByteArray WithPicturePaths(const QByteArray& pageXml);

private:
    // The copy of the key's picture; empty for a key that is no picture key
    // or that the archive lacks.
    QString PathOf(const QString& key);

    TZipFileEx& FSource;
    QString FFolder;
    QHash<QString, QString> FPaths;
};
