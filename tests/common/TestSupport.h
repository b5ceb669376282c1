#pragma once
// Shared helpers of the test programs.
#include <QString>
#include <QImage>
#include <QRect>

#include <functional>

namespace TestSupport {

// The private folder that the test program points HOME and the XDG folders at.
QString SandboxFolder();

// A fresh empty folder inside the sandbox, unique per call.
QString NewTempFolder();

// A file of tests/fixtures.
QString FixturePath(const QString& name);

// Writes an image to <build>/test-output/<name>.png so that a person can look
// at it; throws when the file could not be written. It checks nothing: a test
// that saves a picture also asserts what the picture must show.
QString SaveImageForReview(const QImage& image, const QString& name);

// The pixels inside area (clipped to the image) whose colour matches: their
// bounding box (null when none matches) and their number.
QRect MatchingBounds(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& matches);
int MatchingCount(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& matches);

// The share of pixels whose colour differs by more than tolerance in any
// channel (alpha included); 1 when the sizes differ. Reviewed pictures are
// compared through it, so that small differences of smoothing pass.
double DifferingShare(const QImage& a, const QImage& b, int tolerance);

// Whole-file helpers.
QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);

} // namespace TestSupport
