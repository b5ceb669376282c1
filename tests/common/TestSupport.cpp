#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>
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
    image.save(path, "PNG");
    return path;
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
