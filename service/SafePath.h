#pragma once
// Checks of names that come from requests before they may take part in a path.
#include <QString>

namespace PlvService {

// True for a non-empty relative path without "..", "." or empty segments,
// without a drive or root, backslash or control characters.
bool IsSafeRelativePath(const QString& path);

// The last segment of a client's file name (either slash kind), or the empty
// text when that segment is unusable ("", ".", ".." or control characters).
QString SafeBaseName(const QString& fileName);

} // namespace PlvService
