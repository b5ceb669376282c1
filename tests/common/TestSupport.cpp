#include "TestSupport.h"
#include "TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace TestSupport {

QString SandboxFolder()
{
    return QString::fromLocal8Bit(qgetenv("PLV_TEST_SANDBOX"));
}

QString NewTempFolder()
{
    const QString path = SandboxFolder() + "/tmp-" + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(path);
    return path;
}

QString FixturePath(const QString& name)
{
    QString root = QString::fromLocal8Bit(qgetenv("PLV_FIXTURES"));
    if (root.isEmpty())
        root = QStringLiteral(PLV_SOURCE_DIR "/tests/fixtures");
    return root + "/" + name;
}

QString SaveImageForReview(const QImage& image, const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + "/test-output";
    QDir().mkpath(folder);
    const QString path = folder + "/" + name + ".png";
    if (!image.save(path, "PNG"))
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

QRect MatchingBounds(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& matches)
{
    const QRect inside = area & image.rect();
    QRect box;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (matches(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

int MatchingCount(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& matches)
{
    const QRect inside = area & image.rect();
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += matches(image.pixel(x, y));
    return count;
}

double DifferingShare(const QImage& a, const QImage& b, int tolerance)
{
    if (a.size() != b.size())
        return 1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            differing += most > tolerance;
        }
    return double(differing) / (qint64(x.width()) * x.height());
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(bytes);
}

} // namespace TestSupport
