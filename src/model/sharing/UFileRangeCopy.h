#pragma once
// Copies a range of one open file into another at the other's position,
// inside the kernel where the file systems allow it (no pass through this
// process's memory), and through a buffer where they do not. The player's
// package and its unpacking move tens of megabytes this way.
#include <QtGlobal>

class QFile;

// Copies count bytes of in, from inOffset, to out at its current position;
// out's position ends after them. False when in ends early or a write fails.
bool CopyFileRange(QFile& in, qint64 inOffset, QFile& out, qint64 count);
