#pragma once
// The icon packages of a folder, wherever they stand: files on disk, or
// carried inside the player program and read there (the player writes none
// of them out when it starts).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TIconPackageFiles {
public:
    // True when the folder's packages are carried, not on disk.
    static bool IsCarried(const QString& folder);
    // A folder on disk, or one that carried packages stand in.
    static bool IsFolder(const QString& folder);
    static bool Exists(const QString& path);
    // The packages' paths ("*.vki2"), in name order.
    static QStringList PackagesIn(const QString& folder);
    // The package's bytes; raises EKarvexError when it cannot be read or is
    // larger than maxSize.
    static QByteArray Read(const QString& path, qint64 maxSize);
};
