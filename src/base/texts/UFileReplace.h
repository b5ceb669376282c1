#pragma once
// The one question asked before a file the user chose is written over.
#include <QString>

// True when no file is there, or when the user answers Yes to replacing it.
bool MayReplaceFile(const QString& fileName);
