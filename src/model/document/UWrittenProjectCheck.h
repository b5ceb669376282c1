#pragma once
// What a save checks in the archive image it is about to put in place of the
// user's file: that the image opens as the project, as far as an open reads
// it at once. Every entry name is held once (the reader takes the first of
// equal names, so a second copy could hide the written one), the index is a
// project index, and the configuration entries the open reads are read the
// same way here. Pages are read lazily by the open, so they are not parsed:
// each was written from its own checked bytes or copied against its CRC.
#include <QByteArray>

class TZipFileEx;

namespace WrittenProjectCheck {

// Raises EPlainError naming what would keep the image from opening.
void CheckOpensAsProject(const QByteArray& image);
void CheckOpensAsProject(TZipFileEx& zip);

} // namespace WrittenProjectCheck
