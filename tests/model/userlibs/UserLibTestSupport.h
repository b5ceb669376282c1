#pragma once
// Small fixtures of the user-library tests: a group in a fresh folder, a
// component sheet, a picture file, and a zip built entry by entry.
#include "model/userlibs/UVellUserLibGroup.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace UserLibTest {

// A group of a made-up account in a fresh folder, loaded.
void OpenGroup(TVellUserLibGroup& group, const QString& folder = {});
// A "ComponentLib" sheet with one rectangle named caption; with a picture
// path, an image whose URL names it.
QString Sheet(const QString& caption, const QString& picturePath = {});
// A small PNG file written to a fresh path.
QString PictureFile();
QImage Thumb(QRgb colour);
// Every file below folder, relative, sorted, with their bytes.
QMap<QString, QByteArray> Snapshot(const QString& folder);
// A zip of the given entries, in order, written to path.
void WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries);

} // namespace UserLibTest
