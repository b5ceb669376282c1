#pragma once
// A template catalogue for the local service, written as the folder that
// "plotvane-service --import-templates" reads, and small zip archives built
// by hand (stored entries) so that tests can make sound and broken packages.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <zlib.h>

#include <utility>
#include <vector>

namespace TemplateFixture {

inline void Put16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

inline void Put32(QByteArray& out, quint32 v)
{
    Put16(out, quint16(v & 0xFFFF));
    Put16(out, quint16(v >> 16));
}

// A zip archive of stored entries, in order.
inline QByteArray Zip(const std::vector<std::pair<QByteArray, QByteArray>>& entries)
{
    QByteArray out;
    QByteArray directory;
    for (const auto& [name, data] : entries) {
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        const quint32 offset = quint32(out.size());
        Put32(out, 0x04034b50);
        Put16(out, 20); Put16(out, 0); Put16(out, 0); Put16(out, 0); Put16(out, 0);
        Put32(out, crc); Put32(out, quint32(data.size())); Put32(out, quint32(data.size()));
        Put16(out, quint16(name.size())); Put16(out, 0);
        out += name;
        out += data;
        Put32(directory, 0x02014b50);
        Put16(directory, 20); Put16(directory, 20); Put16(directory, 0); Put16(directory, 0);
        Put16(directory, 0); Put16(directory, 0);
        Put32(directory, crc); Put32(directory, quint32(data.size())); Put32(directory, quint32(data.size()));
        Put16(directory, quint16(name.size())); Put16(directory, 0); Put16(directory, 0);
        Put16(directory, 0); Put16(directory, 0); Put32(directory, 0); Put32(directory, offset);
        directory += name;
    }
    const quint32 dirOffset = quint32(out.size());
    out += directory;
    Put32(out, 0x06054b50);
    Put16(out, 0); Put16(out, 0);
    Put16(out, quint16(entries.size())); Put16(out, quint16(entries.size()));
    Put32(out, quint32(directory.size())); Put32(out, dirOffset); Put16(out, 0);
    return out;
}

// A picture for thumbnails: a PNG of one colour.
inline QByteArray ColourPng(quint32 argb, int width = 40, int height = 30)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(argb);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct TTemplateSpec {
    QString Kind = QStringLiteral("project"); // "project", "sample", "page"
    QString Name;
    QString Platform = QStringLiteral("MtMobile");
    int Width = 375;
    int Height = 667;
    int Landscape = 0;
    int CategoryID = 1;
    QString ProjectVersion = QStringLiteral("2.9");
    QString PageVersion = QStringLiteral("5.0");
    QByteArray File; // empty: a small zip
    QByteArray Thumb; // empty: no thumbnail
    QString Author = QStringLiteral("Tester");
};

// Writes the import folder and runs the service's import into dataFolder.
// Returns the service's exit code.
inline int ImportCatalogue(const QString& serviceBin, const QString& dataFolder, const QString& importFolder,
                           const std::vector<TTemplateSpec>& templates,
                           const QJsonObject& categories)
{
    QDir().mkpath(importFolder);
    QJsonArray items;
    int n = 0;
    for (const TTemplateSpec& t : templates) {
        const QString file = QStringLiteral("t%1.bin").arg(n);
        QFile out(importFolder + QLatin1Char('/') + file);
        out.open(QIODevice::WriteOnly);
        out.write(t.File.isEmpty() ? Zip({{"Main.vdk", "<project/>"}}) : t.File);
        out.close();
        QJsonObject item{{"kind", t.Kind}, {"name", t.Name}, {"platform", t.Platform}, {"width", t.Width},
                         {"height", t.Height}, {"is_landscape", t.Landscape}, {"category_id", t.CategoryID},
                         {"project_version", t.ProjectVersion}, {"page_version", t.PageVersion},
                         {"file", file}, {"author", t.Author}, {"page_count", 1}};
        if (t.Kind == QLatin1String("page"))
            item[QStringLiteral("category_id")] = t.CategoryID;
        if (!t.Thumb.isEmpty()) {
            const QString thumb = QStringLiteral("t%1.png").arg(n);
            QFile png(importFolder + QLatin1Char('/') + thumb);
            png.open(QIODevice::WriteOnly);
            png.write(t.Thumb);
            item[QStringLiteral("thumb")] = thumb;
        }
        items.append(item);
        ++n;
    }
    QFile catalogue(importFolder + QStringLiteral("/catalogue.json"));
    catalogue.open(QIODevice::WriteOnly);
    catalogue.write(QJsonDocument(QJsonObject{{"categories", categories}, {"templates", items}}).toJson());
    catalogue.close();
    QProcess import;
    import.start(serviceBin, {QStringLiteral("--data"), dataFolder, QStringLiteral("--import-templates"), importFolder});
    import.waitForFinished(30000);
    return import.exitStatus() == QProcess::NormalExit ? import.exitCode() : -1;
}

} // namespace TemplateFixture
