#pragma once
// A user library's index ("index.xml") as the library endpoints read and
// write it: the root's id, name and description, and per component its
// name, deleted mark, creation time and, when the client writes one, the
// digest of its data. Everything comes from a client, so a component id must
// be a safe file name and may be listed once only.
#include <QMap>
#include <QString>

#include <stdexcept>

namespace PlvService {

class ELibraryIndexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TLibComponent {
    QString Name; // as the client wrote it (URL-encoded)
    bool Deleted = false;
    QString CreateTime;
    QString Md5; // optional; compared as text

    bool operator==(const TLibComponent& other) const = default;
    bool IsLive() const { return !Deleted; }
};

class TLibraryIndex {
public:
    QString LibGuid;
    QString Name;        // URL-encoded, as in the file
    QString Description; // URL-encoded, as in the file
    QMap<QString, TLibComponent> Components;

    static constexpr int MaxComponents = 100000;

    // Raises ELibraryIndexError for text that is no library index, an id that
    // is no safe name, or a component listed twice.
    static TLibraryIndex Parse(const QByteArray& xml);
    // The index text with the version on its root.
    QByteArray Write(qint64 version) const;

    // Letters, digits, "-" and "_", 1 to 64 characters: ids name files.
    static bool IsSafeId(const QString& id);
};

} // namespace PlvService
