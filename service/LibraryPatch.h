#pragma once
// The archives a client uploads to the library endpoints (a whole library or
// the patch of a sync), read defensively: only the names a library folder
// holds may appear ("index.xml", "thumb.png", "ID.xml", "thumbs/ID.png",
// "images/NAME.EXT"), each once, and the inflated bytes stay within the
// room the caller gives. Each file is told to its component by its name.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace PlvService {

struct TLibPatchEntry {
    QString Component; // empty for the library's own files
    QString Path;
    std::string Bytes;
};

struct TLibPatchContent {
    std::optional<QByteArray> Index; // "index.xml", when present
    std::vector<TLibPatchEntry> Files;
    qint64 Bytes = 0;
};

class TLibraryPatch {
public:
    // Raises TLibRefusal: 1035 for an archive that is damaged or holds a name
    // outside the library's folder or twice, 1009 when it inflates beyond room.
    static TLibPatchContent Read(const std::string& archive, qint64 room);
    // The pictures ("images/NAME.EXT") a component's data file refers to.
    static QStringList ImagesOf(const std::string& data);
    static QString DataPath(const QString& component) { return component + QStringLiteral(".xml"); }
};

} // namespace PlvService
