#pragma once
// The archives a library sync exchanges with the service. A patch from the
// service is untrusted: every entry name must be a file a library folder
// holds, sizes are bounded before anything is inflated, and component files
// must belong to components the new index lists live. The files stay in
// memory until the whole sync succeeded; nothing reaches the library folder
// before that. The upload patch holds an index of the components it brings
// and their files, read from the library folder.
#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class TUserLibCloudPatch {
public:
    static constexpr qint64 MaxEntryBytes = 32 * 1024 * 1024;
    static constexpr qint64 MaxTotalBytes = 512 * 1024 * 1024;

    // path -> bytes; false with error set for an archive that breaks a rule.
    static bool Read(const QByteArray& archive, const QSet<QString>& liveComponents, QMap<QString, QByteArray>& files,
                     QString& error);
    // The ids of the components an index lists live, and all it lists.
    static QSet<QString> LiveIds(const QByteArray& indexXml, bool* ok = nullptr);
    static QSet<QString> AllIds(const QByteArray& indexXml);
    // Writes the upload patch of the given components into fileName.
    static bool Write(const QString& libFolder, const QStringList& componentIds, bool withThumb, const QString& fileName);
    // Deletes the data file, thumbnail and pictures of the given components
    // that liveIds does not hold; a picture another live component still
    // names stays.
    static void RemoveComponents(const QString& libFolder, const QStringList& componentIds, const QSet<QString>& liveIds);
    // The pictures ("images/NAME.EXT") a component's data file refers to.
    static QStringList ImagesOf(const QByteArray& data);
};
