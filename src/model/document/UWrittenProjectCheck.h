#pragma once
// What a save checks in the archive image it is about to put in place of the
// user's file: that the image opens as the project, as far as an open reads
// it at once. Every entry name is held once (the reader takes the first of
// equal names, so a second copy could hide the written one), the index is a
// project index, and the configuration entries the open reads are read the
// same way here. Pages are read lazily by the open, so they are not parsed:
// each was written from its own checked bytes or copied against its CRC.
// What the open does check at once for every page it is told of is that
// its entry is there and can be taken as the open takes it (a known method,
// its bytes inside the archive, within the caps): a page failing that opens
// empty, which is worse than before the save.
#include <QByteArray>
#include <QStringList>

class TZipFileEx;

namespace WrittenProjectCheck {

// Raises EPlainError naming what would keep the image from opening.
// contentEntries: the entries of the project's pages and masters.
void CheckOpensAsProject(const QByteArray& image, const QStringList& contentEntries = {});
void CheckOpensAsProject(TZipFileEx& zip, const QStringList& contentEntries = {});

} // namespace WrittenProjectCheck
