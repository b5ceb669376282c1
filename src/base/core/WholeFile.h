#pragma once
// Reading a whole file at once, for callers that want all of it or nothing.
#include <QByteArray>
#include <QString>

#include <functional>

// Called with the system's reason when a file cannot be read; it raises the
// caller's own error, so that each caller keeps the words its user reads.
using TReadFailure = std::function<void(const QString& fileName, const QString& reason)>;

// The whole of a file. When it cannot be opened or read to its end, failed
// raises; without failed, or should it return, EKarvexError
// "<file> cannot be read: <reason>" is raised. Never a partial content.
QByteArray ReadWholeFile(const QString& fileName, const TReadFailure& failed = {});
