#pragma once
// Files carried inside another file: the player program carries its icon
// packages after its own bytes. Each is known under a path in a folder that
// holds nothing on disk and is read where it stands, so a start writes none
// of them out. One set at most, for the whole program.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <optional>

struct TCarriedFile {
    // The file that holds the bytes, and where they stand in it.
    QString Container;
    qint64 Offset = 0;
    qint64 Size = 0;
    // The CRC-32 of the bytes, checked each time they are read.
    uint32_t Crc = 0;
};

// Replaces the whole set; the keys are the paths the files are known under.
void SetCarriedFiles(const QHash<QString, TCarriedFile>& files);
void ClearCarriedFiles();
std::optional<TCarriedFile> CarriedFileAt(const QString& path);
// The paths of the carried files directly inside folder, in name order.
QStringList CarriedFilesIn(const QString& folder);
// The file's bytes, checked against its size and CRC; raises EKarvexError
// when they cannot be read or do not match.
QByteArray ReadCarriedFile(const TCarriedFile& file);
