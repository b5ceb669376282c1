#pragma once
// The last 48 bytes of a player executable: six little-endian signed 64-bit
// integers giving the sizes of what was appended to the plain executable (the
// executable itself E, the icon archive I, the project's name N, its
// extension X, the project P) and a key that marks the file as a player.
//
// The reader trusts nothing in the file: every check that fails says why, so
// that the program can log it and start as a normal editor.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

inline constexpr qint64 PlayerTrailerKey = 1234567890;
inline constexpr qint64 PlayerTrailerSize = 48;
// A name longer than this (in UTF-8 bytes) is refused: it is a file name.
inline constexpr qint64 PlayerNameMaxBytes = 255;

struct TPlayerTrailer {
    qint64 ExeSize = 0;
    qint64 IconLibSize = 0;
    qint64 NameSize = 0;
    qint64 ExtensionSize = 0;
    qint64 ProjectSize = 0;
};

QByteArray EncodePlayerTrailer(const TPlayerTrailer& trailer);

// The key in the last eight bytes, all 64 bits of it. False for a file too
// short to hold it or one that cannot be read.
bool HasPlayerTrailerKey(QIODevice& file);

// Decodes and checks the trailer of a file of fileSize bytes: Why is empty
// exactly when every size is non-negative, the sizes with the trailer add up
// to the file size without overflowing, and the name fits its limit.
struct TPlayerTrailerCheck {
    TPlayerTrailer Trailer;
    QString Why;
    bool Ok() const { return Why.isEmpty(); }
};
TPlayerTrailerCheck CheckPlayerTrailer(const QByteArray& trailerBytes, qint64 fileSize);
TPlayerTrailerCheck ReadPlayerTrailer(QIODevice& file);

// The name and extension as the payload carries them. Why is empty when the
// name is valid UTF-8, is a single safe file name (no folder separators, no
// "." or "..", no control characters) and the extension is "vd" or "vdt".
struct TPlayerProjectName {
    QString Name;
    QString Extension;
    QString Why;
};
TPlayerProjectName CheckPlayerProjectName(const QByteArray& name, const QByteArray& extension);

// True when an archive entry name stays inside the folder it is unpacked to.
bool IsContainedEntryName(const QString& entryName);

// The project's name made into a name the reader accepts: folder separators
// and control characters become "_", and it is cut to the byte limit.
QString MakePlayerProjectName(const QString& projectName);
